#pragma once
// Identities of the screens and pop-ups outside the mini-game scenes, and the
// layers views are placed in. The thousands group the views: 10000 loading,
// 20000 sign-in and opening story, 30000 tutorials, 40000 HUD, menus and
// shops, 41000 special-customer encounters, 42000 staff introductions, 43000
// special-customer comics, 44000 special-customer dialogs, 50000 island
// views, 60000 system views, 70000 toast. The names are the views' identity
// everywhere (logs, tutorial data), so they keep their spelling.

#include <string>

#include "frame/Utilities/EnumTable.h"

#define KAVRA_VIEW_IDS(X)                          \
  X(None, -1)                                      \
  X(EnterGameVideo, 10000)                         \
  X(Loading_RumbleGame, 10001)                     \
  X(Loading_IslandToRestaurant, 10002)             \
  X(Loading_RestaurantToIslandMap, 10003)          \
  X(Loading_MapToIsland, 10004)                    \
  X(Loading_MiniGameToRestaurant, 10005)           \
  X(Loading_Splash, 10006)                         \
  X(LoginSignUpView, 20000)                        \
  X(EnterEmailView, 20001)                         \
  X(OtpView, 20002)                                \
  X(StoryLineViewBeginning, 20003)                 \
  X(Tutorial_BuyFurnitureIngredient, 30000)        \
  X(Tutorial_MiniGame, 30001)                      \
  X(TutorialHarvesting, 30002)                     \
  X(TutorialIslandTraveling, 30003)                \
  X(TutorialUnlockingRecipe, 30004)                \
  X(Tutorial_FishRace, 30005)                      \
  X(Tutorial_Cabin, 30006)                         \
  X(Tutorial_Chirashi, 30007)                      \
  X(ShipMenuView, 40000)                           \
  X(ShowPlayerLevelView, 40001)                    \
  X(MainSettingView, 40002)                        \
  X(RestaurantFurnitureView, 40003)                \
  X(KitchenFurnitureView, 40004)                   \
  X(ShopRecipeView, 40005)                         \
  X(PremiumShop, 40006)                            \
  X(OfflineEarningsView, 40010)                    \
  X(GoldenShellsView, 40011)                       \
  X(WikiView, 40012)                               \
  X(MissionView, 40013)                            \
  X(ListMiniGames, 40014)                          \
  X(PopupTravel, 40015)                            \
  X(DailySignReward, 40016)                        \
  X(StaffBearDialog, 40017)                        \
  X(SkipperTheMusicianView, 41000)                 \
  X(OwlbertView, 41001)                            \
  X(PostBirdView, 41002)                           \
  X(IntroStaffView_Sailor, 42000)                  \
  X(IntroStaffView_Sweeper, 42001)                 \
  X(IntroStaffView_GusTheServer, 42002)            \
  X(IntroStaffView_Cashier, 42003)                 \
  X(IntroStaffView_Influencer, 42004)              \
  X(IntroSCustomer_Skipper_Commic, 43000)          \
  X(IntroSCustomer_DivaDaisy_Commic, 43001)        \
  X(IntroSCustomer_Dravsy_Commic, 43002)           \
  X(IntroSCustomer_Cranky_Commic, 43003)           \
  X(IntroSCustomer_Bully_Commic, 43004)            \
  X(IntroSCustomer_Greedy_Commic, 43005)           \
  X(IntroSCustomer_GullyThePostBird_Commic, 43006) \
  X(IntroSCustomer_Owlbert_Commic, 43007)          \
  X(IntroSCustomer_Skipper_Dialog, 44000)          \
  X(IntroSCustomer_DivaDaisy_Dialog, 44001)        \
  X(IntroSCustomer_Dravsy_Dialog, 44002)           \
  X(IntroSCustomer_Cranky_Dialog, 44003)           \
  X(IntroSCustomer_Bully_Dialog, 44004)            \
  X(IntroSCustomer_Greedy_Dialog, 44005)           \
  X(StartJourneyView, 50000)                       \
  X(HarvestRefreshView, 50001)                     \
  X(IslandStoreView, 50002)                        \
  X(UnauthenticatedView, 60000)                    \
  X(LevelUpView, 60001)                            \
  X(NotificationView, 60003)                       \
  X(NotificationView_NoInternet, 60004)            \
  X(ToastView, 70000)

enum class ViewId : int { KAVRA_VIEW_IDS(KAVRA_ENUM_VALUE) };

KAVRA_ENUM_TABLE(ViewId, KAVRA_VIEW_IDS)

// Every id in declaration order (None first), for authoring the catalogue.
inline constexpr auto kAllViewIds = Utilities::EnumValues<ViewId>();

// The id's name, as log lines and tutorial data write it; the number for an unknown value.
inline std::string ToString(ViewId id) { return Utilities::EnumName(id); }

namespace UI_Manager_System {

// The layer a view lives in; each layer has its own parent object.
enum class ViewType : int {
  Menu = 0,
  Unknown = 1,
  Intro_Tutorial_Dialog = 2,
  Tutorial = 3,
  Loading = 4,
  Alert = 5,
  AlertImportant = 6,
  Toast = 7,
};

}  // namespace UI_Manager_System
