#pragma once
// Identities of the screens and pop-ups outside the mini-game scenes, and the
// layers views are placed in. The thousands group the views: 10000 loading,
// 20000 sign-in and opening story, 30000 tutorials, 40000 HUD, menus and
// shops, 41000 special-customer encounters, 42000 staff introductions, 43000
// special-customer comics, 44000 special-customer dialogs, 50000 island
// views, 60000 system views, 70000 toast. The names are the views' identity
// everywhere (logs, tutorial data), so they keep their spelling.

#include <string>

enum class ViewId : int {
  None = -1,

  EnterGameVideo = 10000,
  Loading_RumbleGame = 10001,
  Loading_IslandToRestaurant = 10002,
  Loading_RestaurantToIslandMap = 10003,
  Loading_MapToIsland = 10004,
  Loading_MiniGameToRestaurant = 10005,
  Loading_Splash = 10006,

  LoginSignUpView = 20000,
  EnterEmailView = 20001,
  OtpView = 20002,
  StoryLineViewBeginning = 20003,

  Tutorial_BuyFurnitureIngredient = 30000,
  Tutorial_MiniGame = 30001,
  TutorialHarvesting = 30002,
  TutorialIslandTraveling = 30003,
  TutorialUnlockingRecipe = 30004,
  Tutorial_FishRace = 30005,
  Tutorial_Cabin = 30006,
  Tutorial_Chirashi = 30007,

  ShipMenuView = 40000,
  ShowPlayerLevelView = 40001,
  MainSettingView = 40002,
  RestaurantFurnitureView = 40003,
  KitchenFurnitureView = 40004,
  ShopRecipeView = 40005,
  PremiumShop = 40006,
  OfflineEarningsView = 40010,
  GoldenShellsView = 40011,
  WikiView = 40012,
  MissionView = 40013,
  ListMiniGames = 40014,
  PopupTravel = 40015,
  DailySignReward = 40016,
  StaffBearDialog = 40017,

  SkipperTheMusicianView = 41000,
  OwlbertView = 41001,
  PostBirdView = 41002,

  IntroStaffView_Sailor = 42000,
  IntroStaffView_Sweeper = 42001,
  IntroStaffView_GusTheServer = 42002,
  IntroStaffView_Cashier = 42003,
  IntroStaffView_Influencer = 42004,

  IntroSCustomer_Skipper_Commic = 43000,
  IntroSCustomer_DivaDaisy_Commic = 43001,
  IntroSCustomer_Dravsy_Commic = 43002,
  IntroSCustomer_Cranky_Commic = 43003,
  IntroSCustomer_Bully_Commic = 43004,
  IntroSCustomer_Greedy_Commic = 43005,
  IntroSCustomer_GullyThePostBird_Commic = 43006,
  IntroSCustomer_Owlbert_Commic = 43007,

  IntroSCustomer_Skipper_Dialog = 44000,
  IntroSCustomer_DivaDaisy_Dialog = 44001,
  IntroSCustomer_Dravsy_Dialog = 44002,
  IntroSCustomer_Cranky_Dialog = 44003,
  IntroSCustomer_Bully_Dialog = 44004,
  IntroSCustomer_Greedy_Dialog = 44005,

  StartJourneyView = 50000,
  HarvestRefreshView = 50001,
  IslandStoreView = 50002,

  UnauthenticatedView = 60000,
  LevelUpView = 60001,
  NotificationView = 60003,
  NotificationView_NoInternet = 60004,

  ToastView = 70000,
};

// Every id in declaration order (None first), for authoring the catalogue.
inline constexpr ViewId kAllViewIds[] = {
    ViewId::None,
    ViewId::EnterGameVideo,
    ViewId::Loading_RumbleGame,
    ViewId::Loading_IslandToRestaurant,
    ViewId::Loading_RestaurantToIslandMap,
    ViewId::Loading_MapToIsland,
    ViewId::Loading_MiniGameToRestaurant,
    ViewId::Loading_Splash,
    ViewId::LoginSignUpView,
    ViewId::EnterEmailView,
    ViewId::OtpView,
    ViewId::StoryLineViewBeginning,
    ViewId::Tutorial_BuyFurnitureIngredient,
    ViewId::Tutorial_MiniGame,
    ViewId::TutorialHarvesting,
    ViewId::TutorialIslandTraveling,
    ViewId::TutorialUnlockingRecipe,
    ViewId::Tutorial_FishRace,
    ViewId::Tutorial_Cabin,
    ViewId::Tutorial_Chirashi,
    ViewId::ShipMenuView,
    ViewId::ShowPlayerLevelView,
    ViewId::MainSettingView,
    ViewId::RestaurantFurnitureView,
    ViewId::KitchenFurnitureView,
    ViewId::ShopRecipeView,
    ViewId::PremiumShop,
    ViewId::OfflineEarningsView,
    ViewId::GoldenShellsView,
    ViewId::WikiView,
    ViewId::MissionView,
    ViewId::ListMiniGames,
    ViewId::PopupTravel,
    ViewId::DailySignReward,
    ViewId::StaffBearDialog,
    ViewId::SkipperTheMusicianView,
    ViewId::OwlbertView,
    ViewId::PostBirdView,
    ViewId::IntroStaffView_Sailor,
    ViewId::IntroStaffView_Sweeper,
    ViewId::IntroStaffView_GusTheServer,
    ViewId::IntroStaffView_Cashier,
    ViewId::IntroStaffView_Influencer,
    ViewId::IntroSCustomer_Skipper_Commic,
    ViewId::IntroSCustomer_DivaDaisy_Commic,
    ViewId::IntroSCustomer_Dravsy_Commic,
    ViewId::IntroSCustomer_Cranky_Commic,
    ViewId::IntroSCustomer_Bully_Commic,
    ViewId::IntroSCustomer_Greedy_Commic,
    ViewId::IntroSCustomer_GullyThePostBird_Commic,
    ViewId::IntroSCustomer_Owlbert_Commic,
    ViewId::IntroSCustomer_Skipper_Dialog,
    ViewId::IntroSCustomer_DivaDaisy_Dialog,
    ViewId::IntroSCustomer_Dravsy_Dialog,
    ViewId::IntroSCustomer_Cranky_Dialog,
    ViewId::IntroSCustomer_Bully_Dialog,
    ViewId::IntroSCustomer_Greedy_Dialog,
    ViewId::StartJourneyView,
    ViewId::HarvestRefreshView,
    ViewId::IslandStoreView,
    ViewId::UnauthenticatedView,
    ViewId::LevelUpView,
    ViewId::NotificationView,
    ViewId::NotificationView_NoInternet,
    ViewId::ToastView,
};

// The id's name, as log lines and tutorial data write it; the number for an unknown value.
inline std::string ToString(ViewId id) {
  switch (id) {
    case ViewId::None: return "None";
    case ViewId::EnterGameVideo: return "EnterGameVideo";
    case ViewId::Loading_RumbleGame: return "Loading_RumbleGame";
    case ViewId::Loading_IslandToRestaurant: return "Loading_IslandToRestaurant";
    case ViewId::Loading_RestaurantToIslandMap: return "Loading_RestaurantToIslandMap";
    case ViewId::Loading_MapToIsland: return "Loading_MapToIsland";
    case ViewId::Loading_MiniGameToRestaurant: return "Loading_MiniGameToRestaurant";
    case ViewId::Loading_Splash: return "Loading_Splash";
    case ViewId::LoginSignUpView: return "LoginSignUpView";
    case ViewId::EnterEmailView: return "EnterEmailView";
    case ViewId::OtpView: return "OtpView";
    case ViewId::StoryLineViewBeginning: return "StoryLineViewBeginning";
    case ViewId::Tutorial_BuyFurnitureIngredient: return "Tutorial_BuyFurnitureIngredient";
    case ViewId::Tutorial_MiniGame: return "Tutorial_MiniGame";
    case ViewId::TutorialHarvesting: return "TutorialHarvesting";
    case ViewId::TutorialIslandTraveling: return "TutorialIslandTraveling";
    case ViewId::TutorialUnlockingRecipe: return "TutorialUnlockingRecipe";
    case ViewId::Tutorial_FishRace: return "Tutorial_FishRace";
    case ViewId::Tutorial_Cabin: return "Tutorial_Cabin";
    case ViewId::Tutorial_Chirashi: return "Tutorial_Chirashi";
    case ViewId::ShipMenuView: return "ShipMenuView";
    case ViewId::ShowPlayerLevelView: return "ShowPlayerLevelView";
    case ViewId::MainSettingView: return "MainSettingView";
    case ViewId::RestaurantFurnitureView: return "RestaurantFurnitureView";
    case ViewId::KitchenFurnitureView: return "KitchenFurnitureView";
    case ViewId::ShopRecipeView: return "ShopRecipeView";
    case ViewId::PremiumShop: return "PremiumShop";
    case ViewId::OfflineEarningsView: return "OfflineEarningsView";
    case ViewId::GoldenShellsView: return "GoldenShellsView";
    case ViewId::WikiView: return "WikiView";
    case ViewId::MissionView: return "MissionView";
    case ViewId::ListMiniGames: return "ListMiniGames";
    case ViewId::PopupTravel: return "PopupTravel";
    case ViewId::DailySignReward: return "DailySignReward";
    case ViewId::StaffBearDialog: return "StaffBearDialog";
    case ViewId::SkipperTheMusicianView: return "SkipperTheMusicianView";
    case ViewId::OwlbertView: return "OwlbertView";
    case ViewId::PostBirdView: return "PostBirdView";
    case ViewId::IntroStaffView_Sailor: return "IntroStaffView_Sailor";
    case ViewId::IntroStaffView_Sweeper: return "IntroStaffView_Sweeper";
    case ViewId::IntroStaffView_GusTheServer: return "IntroStaffView_GusTheServer";
    case ViewId::IntroStaffView_Cashier: return "IntroStaffView_Cashier";
    case ViewId::IntroStaffView_Influencer: return "IntroStaffView_Influencer";
    case ViewId::IntroSCustomer_Skipper_Commic: return "IntroSCustomer_Skipper_Commic";
    case ViewId::IntroSCustomer_DivaDaisy_Commic: return "IntroSCustomer_DivaDaisy_Commic";
    case ViewId::IntroSCustomer_Dravsy_Commic: return "IntroSCustomer_Dravsy_Commic";
    case ViewId::IntroSCustomer_Cranky_Commic: return "IntroSCustomer_Cranky_Commic";
    case ViewId::IntroSCustomer_Bully_Commic: return "IntroSCustomer_Bully_Commic";
    case ViewId::IntroSCustomer_Greedy_Commic: return "IntroSCustomer_Greedy_Commic";
    case ViewId::IntroSCustomer_GullyThePostBird_Commic: return "IntroSCustomer_GullyThePostBird_Commic";
    case ViewId::IntroSCustomer_Owlbert_Commic: return "IntroSCustomer_Owlbert_Commic";
    case ViewId::IntroSCustomer_Skipper_Dialog: return "IntroSCustomer_Skipper_Dialog";
    case ViewId::IntroSCustomer_DivaDaisy_Dialog: return "IntroSCustomer_DivaDaisy_Dialog";
    case ViewId::IntroSCustomer_Dravsy_Dialog: return "IntroSCustomer_Dravsy_Dialog";
    case ViewId::IntroSCustomer_Cranky_Dialog: return "IntroSCustomer_Cranky_Dialog";
    case ViewId::IntroSCustomer_Bully_Dialog: return "IntroSCustomer_Bully_Dialog";
    case ViewId::IntroSCustomer_Greedy_Dialog: return "IntroSCustomer_Greedy_Dialog";
    case ViewId::StartJourneyView: return "StartJourneyView";
    case ViewId::HarvestRefreshView: return "HarvestRefreshView";
    case ViewId::IslandStoreView: return "IslandStoreView";
    case ViewId::UnauthenticatedView: return "UnauthenticatedView";
    case ViewId::LevelUpView: return "LevelUpView";
    case ViewId::NotificationView: return "NotificationView";
    case ViewId::NotificationView_NoInternet: return "NotificationView_NoInternet";
    case ViewId::ToastView: return "ToastView";
  }
  return std::to_string(static_cast<int>(id));
}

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
