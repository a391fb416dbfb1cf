#pragma once
// Identities of the screens and pop-ups outside the mini-game scenes, and the
// layers views are placed in. The thousands group the views: 10000 loading,
// 20000 sign-in and opening story, 30000 tutorials, 40000 HUD, menus and
// shops, 41000 special-customer encounters, 42000 staff introductions, 43000
// special-customer comics, 44000 special-customer dialogs, 50000 island
// views, 60000 system views, 70000 toast. The names are the views' identity
// everywhere (logs, tutorial data), so they keep their spelling.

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
