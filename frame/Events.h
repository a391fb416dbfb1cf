#pragma once
// The message ids of the app-wide bus (engine::Messenger), one fixed argument
// list each, written after every id as the listener's parameter list; "()"
// means none. Ids are exact strings: spaces and case count. A listener or a
// broadcast must use exactly these types (std::string for text, float not
// double), or the bus throws.
//
// Argument types: ViewId (frame/ViewId.h), API::MiniGame::Id
// (frame/MiniGameId.h), Listener::*ChangeAction (frame/ChangeActions.h).

// Screens, views, intros and the player's level.
struct UIEvent {
  UIEvent() = delete;
  static constexpr const char* CheckDailySignInReward = "CheckDailySignInReward";  // ()
  static constexpr const char* HideAPIProcessingView = "HideAPIProcessingView";  // ()
  static constexpr const char* ChangeWikiType = "ChangeWikiType";  // ()
  static constexpr const char* ShowRecipeWikiDetail = "ShowRecipeWikiDetail";  // ()
  static constexpr const char* ShowIngredientWikiDetail = "ShowIngredientWikiDetail";  // ()
  static constexpr const char* ShowCustomerWikiDetail = "ShowCustomerWikiDetail";  // ()
  static constexpr const char* PressShowRecipeTipBtn = "PressShowRecipeTipBtn";  // ()
  static constexpr const char* PressCloseRecipeTipPanel = "PressCloseRecipeTipPanel";  // ()
  static constexpr const char* ShowCrewInfoOnShipView = "ShowCrewInfoOnShipView";  // ()
  static constexpr const char* ShowShipInfoOnShipView = "ShowShipInfoOnShipView";  // ()
  static constexpr const char* CloseStatementView = "CloseStatementView";  // ()
  static constexpr const char* PressShowPostCardWikiDetail = "PressShowPostCardWikiDetail";  // ()
  static constexpr const char* HideCannotGetConnectionView = "HideCannotGetConnectionView";  // ()
  static constexpr const char* KillAnimationSequence = "KillAnimationSequence";  // ()
  // (bool block)
  static constexpr const char* BlockKavraMiniCanvasRayCaster = "BlockKavraMiniCanvasRayCaster";
  static constexpr const char* MoveToKitchen = "MoveToKitchen";  // ()
  static constexpr const char* MoveToRestaurant = "MoveToRestaurant";  // ()
  static constexpr const char* EventLevelUpdated = "EventLevelUpdated";  // ()
  static constexpr const char* GainXP = "UserGainXp";  // ()
  static constexpr const char* EndLevel = "UserEndLevel";  // ()
  static constexpr const char* ClosingPostBirdView = "ClosingPostBirdView";  // (bool isAngry)
  static constexpr const char* ClosingOwlbertView = "ClosingOwlbertView";  // ()
  static constexpr const char* PremiumShopBuySuccess = "PremiumShopBuySuccess";  // (int premiumShopPackageID)
  static constexpr const char* PremiumShopBuyProcess = "PremiumShopBuyProcess";  // (std::string)
  static constexpr const char* PremiumShopBuyError = "PremiumShopBuyError";  // ()
  static constexpr const char* PremiumShopBuyComplete = "PremiumShopBuyComplete";  // ()
  static constexpr const char* WeakConnect = "WeakConnect";  // (bool weak)
  static constexpr const char* RefreshNotiIsland = "RefreshNotiIsland";  // ()
  static constexpr const char* RewardableMission = "RewardableMission";  // (bool isReward)
  static constexpr const char* CheckGachaponFree = "GachaponFree";  // ()
  static constexpr const char* StartIntro = "StartIntro";  // (ViewId)
  static constexpr const char* EndIntro = "EndAnIntro";  // ()
  static constexpr const char* EventDialog34 = "Dialog_34";  // ()
  static constexpr const char* EventDialog51 = "Dialog_51";  // ()
  static constexpr const char* Logout = "logout";  // ()
  static constexpr const char* ChangeScene = "ChangeScene";  // ()
};

// Tutorial steps and the parts they drive.
struct TutorialEvent {
  TutorialEvent() = delete;
  static constexpr const char* MappingViewDone = "Map view done";  // (std::string targetName)
  static constexpr const char* MiniGame_PlayLevel = "MiniGame_PlayLevel";  // (API::MiniGame::Id, int level)
  static constexpr const char* OnNextStep = "OnNextStep";  // ()
  static constexpr const char* FishRace_EnableHarvestForce = "FishRace_EnableHarvestForce";  // ()
  // ()
  static constexpr const char* FishRace_SelectFirstAvailableFish = "FishRace_Select_Fish_First_Available";
  static constexpr const char* FishRace_Detail_Back = "FishRace_Detail_Back";  // ()
  static constexpr const char* FishRace_TapToStart = "FishRace_TapToStart";  // ()
  static constexpr const char* Cabin_CloseInfoPopupInShop = "Cabin_Buy_CloseInfo";  // ()
  static constexpr const char* Cabin_AskBearMove = "Cabin _ ask a bear to move";  // ()
  static constexpr const char* HarvestTutorial_ShowDialog38 = "ShowDialog38";  // ()
  static constexpr const char* HarvestTutorial_ShowDialog41 = "ShowDialog41";  // ()
};

// Purchases, furniture styles and the currency counters.
struct BuyItemEvent {
  BuyItemEvent() = delete;
  // (int furnitureID, std::string currFurnitureStyleName, int itemIncentiveStyleID, int incentiveShellReward)
  static constexpr const char* ShowFurnitureItemAfterBuy = "ShowFurnitureItemAfterBuy";
  // (int furnitureId, std::string styleName, bool isStayInRestaurant, int styleID, int incentiveShellReward)
  static constexpr const char* ChangeFurnitureStyle = "ChangeFurnitureStyle";
  // (int furnitureID, std::string styleName)
  static constexpr const char* ChangeDecorateStyleButtonView = "ChangeDecorateStyleButtonView";
  static constexpr const char* NotEnoughMoney = "NotEnoughMoney";  // ()
  static constexpr const char* ShellChanged = "ShellChanged";  // (Listener::ShellChangeAction)
  static constexpr const char* MiniGameTicketChanged = "MiniGameTicketChanged";  // ()
  static constexpr const char* StoveUpgradeSuccess = "StoveUpgradeSuccess";  // (int stoveID, int star)
  static constexpr const char* SkipAdTicketChanged = "SkipAdTicketChanged";  // ()
  static constexpr const char* Tutorial_ShellChanged = "Tutorial_ShellChanged";  // ()
  static constexpr const char* PearlChanged = "PearlChanged";  // (Listener::PearlChangeAction)
  // (int, int, bool)
  static constexpr const char* UpdateStarAfterUpgrade_ItemShop = "UpdateStarAfterUpgrade_ItemShop";
  static constexpr const char* HideLockIcon_InStyleCell = "HideLockIcon_InStyleCell";  // ()
  static constexpr const char* GachaTokenChanged = "GachaTokenChanged";  // (Listener::GachaponChangeAction)
};

// The world map, the ship and the islands.
struct MapEvent {
  MapEvent() = delete;
  static constexpr const char* RecenterMapToShipPos = "MoveMapCameraToShip";  // ()
  static constexpr const char* SpeedUpShip = "SpeedUpShip";  // ()
  static constexpr const char* WorldMapGoToKavraMiniScene = "WorldMapGoToKavraMiniScene";  // ()
  static constexpr const char* CanInteractWithHarvest = "CanInteractWithHarvest";  // ()
  static constexpr const char* JourneyNameTag = "JourneyNameTag";  // (int cellId)
  static constexpr const char* TutorialHarvesting_Step39 = "TutorialHarvesting_Step39";  // ()
  static constexpr const char* CostPaid_DoRefreshHarvestItem = "CostPaid_DoRefreshHarvestItem";  // ()
  static constexpr const char* SetRefresh_ToPreventClicking = "SetRefresh_ToPreventClicking";  // ()
  static constexpr const char* HarvestItem_DoCooldown = "HarvestItem_DoCooldown";  // ()
  static constexpr const char* Island_ResetClickOnHarvestItem_OrStoreItem =
      "Island_ResetClickOnHarvestOrStoreItem";  // ()
  // A paid harvest refresh did not happen (the ad failed or was skipped, or
  // the server refused): the spot takes taps again and stays as it was. ()
  static constexpr const char* HarvestRefreshFailed = "HarvestRefreshFailed";
  static constexpr const char* MapDataLoaded_SetShipPosition_SetIslandState =
      "MapDataLoaded_SetShipPosition_SetIslandState";  // ()
};

// The restaurant: customers, staff, alerts and leaving it.
struct RestaurantEvent {
  RestaurantEvent() = delete;
  static constexpr const char* MissionViewChange = "MissionViewChange";  // ()
  static constexpr const char* LeaveRestaurant = "Leave Restaurant";  // ()
  static constexpr const char* FillPromoteBar = "FillPromoteBar";  // (float fill, 0 to 1)
  static constexpr const char* GoodAlert = "GoodAlert";  // (bool show)
  static constexpr const char* BadAlert = "BadAlert";  // (bool show)
  static constexpr const char* NewTrashSpawned = "NewTrashSpawned";  // ()
  static constexpr const char* BadCustomerHangout = "Bad Customer is hanging out";  // ()
  // (int staffID, bool isResting)
  static constexpr const char* StaffRestStateChanged = "StaffRestStateChanged";
  static constexpr const char* DivaDaisyLivestream = "DivaDaisyLivestream";  // ()
  static constexpr const char* DivaDaisyLeft = "DivaDaisyLeft";  // ()
  static constexpr const char* CustomerServed = "Customer is Served successfully";  // ()
  static constexpr const char* IntroDoneSkipper = "IntroDone_Skipper";  // ()
  static constexpr const char* IntroDoneDiva = "IntroDoneDiva";  // (bool, always true)
  static constexpr const char* IntroDoneDravsy = "IntroDoneDravsy";  // (bool, always true)
  static constexpr const char* IntroDoneCranky = "IntroDoneCranky";  // (bool, always true)
  static constexpr const char* IntroDoneBrutus = "IntroDoneBrutus";  // (bool, always true)
  static constexpr const char* IntroDoneGreedyCrowly = "IntroDoneGreedyCrowly";  // (bool, always true)
  // (int)
  static constexpr const char* DecreaseNumberTabToChaseTroubleMaker = "DecreaseNumberTabToChaseTroubleMaker";
  static constexpr const char* NewShellSpawnedInRestaurant = "NewShellSpawnedInRestaurant";  // ()
  static constexpr const char* StaffLevelUp = "StaffLevelUp";  // (int staffID, int newLevelID)
  // (int)
  static constexpr const char* ResetNumberTapToChaseOfTroubleMaker = "ResetNumberTapToChaseOfTroubleMaker";
  // ()
  static constexpr const char* SweeperSuccessChasingOutTroubleMaker = "SweeperSuccessChasingOutTroubleMaker";
  static constexpr const char* NewDay = "NewDay";  // ()
  static constexpr const char* PlayShellAnimation = "PlayShellAnimation";  // ()
};

// Ids that the game writes as plain literals at every sender and listener;
// the constants name them in one place for our own code.
struct LiteralEvent {
  LiteralEvent() = delete;
  static constexpr const char* InternetIsBack = "InternetIsBack";              // ()
  static constexpr const char* RumbleHideHighlight = "RumbleHideHighlight";    // ()
  static constexpr const char* RumblePlayPawHandAnim = "RumblePlayPawHandAnim";  // (bool)
  static constexpr const char* ShowLabel = "ShowLabel";                        // (std::string key)
};
