#pragma once
// The message ids of the app-wide bus (engine::Messenger). Each is a typed id
// (engine::MessageId): its type is the argument list its listeners take and
// its broadcasts carry, so a listener or a broadcast of other types fails to
// compile; its text is the id on the bus, an exact string (spaces and case
// count). A message of several fields is one named struct, declared above its
// id; a single argument's name is in the comment after the id.
#include <string>

#include "engine/MessageBus.h"
#include "frame/ChangeActions.h"
#include "frame/MiniGameId.h"
#include "frame/ViewId.h"

// Screens, views, intros and the player's level.
struct UIEvent {
  UIEvent() = delete;
  static constexpr engine::MessageId<> CheckDailySignInReward{"CheckDailySignInReward"};
  static constexpr engine::MessageId<> HideAPIProcessingView{"HideAPIProcessingView"};
  static constexpr engine::MessageId<> ChangeWikiType{"ChangeWikiType"};
  static constexpr engine::MessageId<> ShowRecipeWikiDetail{"ShowRecipeWikiDetail"};
  static constexpr engine::MessageId<> ShowIngredientWikiDetail{"ShowIngredientWikiDetail"};
  static constexpr engine::MessageId<> ShowCustomerWikiDetail{"ShowCustomerWikiDetail"};
  static constexpr engine::MessageId<> PressShowRecipeTipBtn{"PressShowRecipeTipBtn"};
  static constexpr engine::MessageId<> PressCloseRecipeTipPanel{"PressCloseRecipeTipPanel"};
  static constexpr engine::MessageId<> ShowCrewInfoOnShipView{"ShowCrewInfoOnShipView"};
  static constexpr engine::MessageId<> ShowShipInfoOnShipView{"ShowShipInfoOnShipView"};
  static constexpr engine::MessageId<> CloseStatementView{"CloseStatementView"};
  static constexpr engine::MessageId<> PressShowPostCardWikiDetail{"PressShowPostCardWikiDetail"};
  static constexpr engine::MessageId<> HideCannotGetConnectionView{"HideCannotGetConnectionView"};
  static constexpr engine::MessageId<> KillAnimationSequence{"KillAnimationSequence"};
  // (bool block)
  static constexpr engine::MessageId<bool> BlockKavraMiniCanvasRayCaster{"BlockKavraMiniCanvasRayCaster"};
  static constexpr engine::MessageId<> MoveToKitchen{"MoveToKitchen"};
  static constexpr engine::MessageId<> MoveToRestaurant{"MoveToRestaurant"};
  static constexpr engine::MessageId<> EventLevelUpdated{"EventLevelUpdated"};
  static constexpr engine::MessageId<> GainXP{"UserGainXp"};
  static constexpr engine::MessageId<> EndLevel{"UserEndLevel"};
  static constexpr engine::MessageId<bool> ClosingPostBirdView{"ClosingPostBirdView"};  // (bool isAngry)
  static constexpr engine::MessageId<> ClosingOwlbertView{"ClosingOwlbertView"};
  static constexpr engine::MessageId<int> PremiumShopBuySuccess{"PremiumShopBuySuccess"};  // (int premiumShopPackageID)
  static constexpr engine::MessageId<std::string> PremiumShopBuyProcess{"PremiumShopBuyProcess"};
  static constexpr engine::MessageId<> PremiumShopBuyError{"PremiumShopBuyError"};
  static constexpr engine::MessageId<> PremiumShopBuyComplete{"PremiumShopBuyComplete"};
  static constexpr engine::MessageId<bool> WeakConnect{"WeakConnect"};  // (bool weak)
  static constexpr engine::MessageId<> RefreshNotiIsland{"RefreshNotiIsland"};
  static constexpr engine::MessageId<bool> RewardableMission{"RewardableMission"};  // (bool isReward)
  static constexpr engine::MessageId<> CheckGachaponFree{"GachaponFree"};
  static constexpr engine::MessageId<ViewId> StartIntro{"StartIntro"};
  static constexpr engine::MessageId<> EndIntro{"EndAnIntro"};
  static constexpr engine::MessageId<> EventDialog34{"Dialog_34"};
  static constexpr engine::MessageId<> EventDialog51{"Dialog_51"};
  static constexpr engine::MessageId<> Logout{"logout"};
  static constexpr engine::MessageId<> ChangeScene{"ChangeScene"};
};

// A mini-game started a level (round) of its own.
struct MiniGameLevelStart {
  API::MiniGame::Id game{};
  int level = 0;
};

// Tutorial steps and the parts they drive.
struct TutorialEvent {
  TutorialEvent() = delete;
  static constexpr engine::MessageId<std::string> MappingViewDone{"Map view done"};  // (std::string targetName)
  static constexpr engine::MessageId<MiniGameLevelStart> MiniGame_PlayLevel{"MiniGame_PlayLevel"};
  static constexpr engine::MessageId<> OnNextStep{"OnNextStep"};
  static constexpr engine::MessageId<> FishRace_EnableHarvestForce{"FishRace_EnableHarvestForce"};
  static constexpr engine::MessageId<> FishRace_SelectFirstAvailableFish{"FishRace_Select_Fish_First_Available"};
  static constexpr engine::MessageId<> FishRace_Detail_Back{"FishRace_Detail_Back"};
  static constexpr engine::MessageId<> FishRace_TapToStart{"FishRace_TapToStart"};
  static constexpr engine::MessageId<> Cabin_CloseInfoPopupInShop{"Cabin_Buy_CloseInfo"};
  static constexpr engine::MessageId<> Cabin_AskBearMove{"Cabin _ ask a bear to move"};
  static constexpr engine::MessageId<> HarvestTutorial_ShowDialog38{"ShowDialog38"};
  static constexpr engine::MessageId<> HarvestTutorial_ShowDialog41{"ShowDialog41"};
};

// A piece of furniture took another style (of the dining room when
// isStayInRestaurant, else of the kitchen).
struct FurnitureStyleChange {
  int furnitureId = 0;
  std::string styleName;
  bool isStayInRestaurant = false;
  int styleID = 0;
  int incentiveShellReward = 0;
};

// A piece of furniture was bought in the style currFurnitureStyleName.
struct FurnitureBought {
  int furnitureID = 0;
  std::string currFurnitureStyleName;
  int itemIncentiveStyleID = 0;
  int incentiveShellReward = 0;
};

// A style cell of a piece of furniture was chosen in a shop's style list.
struct DecorateStyleChoice {
  int furnitureID = 0;
  std::string styleName;
};

// A stove of the kitchen has this many stars now.
struct StoveUpgrade {
  int stoveID = 0;
  int star = 0;
};

// An item of the recipe shop was upgraded to newStar.
struct ItemStarUpgrade {
  int itemId = 0;
  int newStar = 0;
  bool canUpgrade = false;
};

// Purchases, furniture styles and the currency counters.
struct BuyItemEvent {
  BuyItemEvent() = delete;
  static constexpr engine::MessageId<FurnitureBought> ShowFurnitureItemAfterBuy{"ShowFurnitureItemAfterBuy"};
  static constexpr engine::MessageId<FurnitureStyleChange> ChangeFurnitureStyle{"ChangeFurnitureStyle"};
  static constexpr engine::MessageId<DecorateStyleChoice> ChangeDecorateStyleButtonView{"ChangeDecorateStyleButtonView"};
  static constexpr engine::MessageId<> NotEnoughMoney{"NotEnoughMoney"};
  static constexpr engine::MessageId<Listener::ShellChangeAction> ShellChanged{"ShellChanged"};
  static constexpr engine::MessageId<> MiniGameTicketChanged{"MiniGameTicketChanged"};
  static constexpr engine::MessageId<StoveUpgrade> StoveUpgradeSuccess{"StoveUpgradeSuccess"};
  static constexpr engine::MessageId<> SkipAdTicketChanged{"SkipAdTicketChanged"};
  static constexpr engine::MessageId<> Tutorial_ShellChanged{"Tutorial_ShellChanged"};
  static constexpr engine::MessageId<Listener::PearlChangeAction> PearlChanged{"PearlChanged"};
  static constexpr engine::MessageId<ItemStarUpgrade> UpdateStarAfterUpgrade_ItemShop{"UpdateStarAfterUpgrade_ItemShop"};
  static constexpr engine::MessageId<> HideLockIcon_InStyleCell{"HideLockIcon_InStyleCell"};
  static constexpr engine::MessageId<Listener::GachaponChangeAction> GachaTokenChanged{"GachaTokenChanged"};
};

// The world map, the ship and the islands.
struct MapEvent {
  MapEvent() = delete;
  static constexpr engine::MessageId<> RecenterMapToShipPos{"MoveMapCameraToShip"};
  static constexpr engine::MessageId<> SpeedUpShip{"SpeedUpShip"};
  static constexpr engine::MessageId<> WorldMapGoToKavraMiniScene{"WorldMapGoToKavraMiniScene"};
  static constexpr engine::MessageId<> CanInteractWithHarvest{"CanInteractWithHarvest"};
  static constexpr engine::MessageId<int> JourneyNameTag{"JourneyNameTag"};  // (int cellId)
  static constexpr engine::MessageId<> TutorialHarvesting_Step39{"TutorialHarvesting_Step39"};
  static constexpr engine::MessageId<> CostPaid_DoRefreshHarvestItem{"CostPaid_DoRefreshHarvestItem"};
  static constexpr engine::MessageId<> SetRefresh_ToPreventClicking{"SetRefresh_ToPreventClicking"};
  static constexpr engine::MessageId<> HarvestItem_DoCooldown{"HarvestItem_DoCooldown"};
  static constexpr engine::MessageId<> Island_ResetClickOnHarvestItem_OrStoreItem{
      "Island_ResetClickOnHarvestOrStoreItem"};
  // A paid harvest refresh did not happen (the ad failed or was skipped, or
  // the server refused): the spot takes taps again and stays as it was.
  static constexpr engine::MessageId<> HarvestRefreshFailed{"HarvestRefreshFailed"};
  static constexpr engine::MessageId<> MapDataLoaded_SetShipPosition_SetIslandState{
      "MapDataLoaded_SetShipPosition_SetIslandState"};
  // The HUD's Refill on the world map: the map offers the refresh of the
  // harvest of the island the ship is at.
  static constexpr engine::MessageId<> PressRefill{"PressRefill"};
};

// A bear of the staff went to rest or came back to work.
struct StaffRestChange {
  int staffID = 0;
  bool isResting = false;
};

// A bear of the staff reached a new level.
struct StaffLevelChange {
  int staffID = 0;
  int newLevelID = 0;
};

// The restaurant: customers, staff, alerts and leaving it.
struct RestaurantEvent {
  RestaurantEvent() = delete;
  static constexpr engine::MessageId<> MissionViewChange{"MissionViewChange"};
  static constexpr engine::MessageId<> LeaveRestaurant{"Leave Restaurant"};
  static constexpr engine::MessageId<float> FillPromoteBar{"FillPromoteBar"};  // (float fill, 0 to 1)
  static constexpr engine::MessageId<bool> GoodAlert{"GoodAlert"};  // (bool show)
  static constexpr engine::MessageId<bool> BadAlert{"BadAlert"};  // (bool show)
  static constexpr engine::MessageId<> NewTrashSpawned{"NewTrashSpawned"};
  static constexpr engine::MessageId<> BadCustomerHangout{"Bad Customer is hanging out"};
  static constexpr engine::MessageId<StaffRestChange> StaffRestStateChanged{"StaffRestStateChanged"};
  static constexpr engine::MessageId<> DivaDaisyLivestream{"DivaDaisyLivestream"};
  static constexpr engine::MessageId<> DivaDaisyLeft{"DivaDaisyLeft"};
  static constexpr engine::MessageId<> CustomerServed{"Customer is Served successfully"};
  static constexpr engine::MessageId<> IntroDoneSkipper{"IntroDone_Skipper"};
  static constexpr engine::MessageId<bool> IntroDoneDiva{"IntroDoneDiva"};  // (bool, always true)
  static constexpr engine::MessageId<bool> IntroDoneDravsy{"IntroDoneDravsy"};  // (bool, always true)
  static constexpr engine::MessageId<bool> IntroDoneCranky{"IntroDoneCranky"};  // (bool, always true)
  static constexpr engine::MessageId<bool> IntroDoneBrutus{"IntroDoneBrutus"};  // (bool, always true)
  static constexpr engine::MessageId<bool> IntroDoneGreedyCrowly{"IntroDoneGreedyCrowly"};  // (bool, always true)
  static constexpr engine::MessageId<int> DecreaseNumberTabToChaseTroubleMaker{"DecreaseNumberTabToChaseTroubleMaker"};
  static constexpr engine::MessageId<> NewShellSpawnedInRestaurant{"NewShellSpawnedInRestaurant"};
  static constexpr engine::MessageId<StaffLevelChange> StaffLevelUp{"StaffLevelUp"};
  static constexpr engine::MessageId<int> ResetNumberTapToChaseOfTroubleMaker{"ResetNumberTapToChaseOfTroubleMaker"};
  static constexpr engine::MessageId<> SweeperSuccessChasingOutTroubleMaker{"SweeperSuccessChasingOutTroubleMaker"};
  static constexpr engine::MessageId<> NewDay{"NewDay"};
  static constexpr engine::MessageId<> PlayShellAnimation{"PlayShellAnimation"};
};

// Ids that the game writes as plain literals at every sender and listener;
// the constants name them in one place for our own code.
struct LiteralEvent {
  LiteralEvent() = delete;
  static constexpr engine::MessageId<> InternetIsBack{"InternetIsBack"};
  static constexpr engine::MessageId<> RumbleHideHighlight{"RumbleHideHighlight"};
  static constexpr engine::MessageId<bool> RumblePlayPawHandAnim{"RumblePlayPawHandAnim"};
  static constexpr engine::MessageId<std::string> ShowLabel{"ShowLabel"};  // (std::string key)
};
