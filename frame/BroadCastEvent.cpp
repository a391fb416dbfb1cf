/*
 * Turns plain function calls into messages on engine::Messenger. Each function makes a single
 * Broadcast under a fixed id and keeps no state. Several values travel packed in one struct, a
 * single value goes with an explicit template type, and the other messages carry nothing. The ids
 * are spread over BuyItemEvent, RestaurantEvent, UIEvent and MapEvent, and the group does not
 * always follow from the function's name.
 */
#include "frame/BroadCastEvent.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"

namespace Utilities {

using engine::Messenger;

void BroadCastEvent::ChangeFurnitureStyle(int furnitureId, const std::string& styleName, bool isStayInRestaurant,
                                          int styleID, int incentiveShellReward) {
  // The braces fill the struct by position. styleID and incentiveShellReward are both int, so
  // swapping them would still compile and send the wrong numbers.
  Messenger::Broadcast(BuyItemEvent::ChangeFurnitureStyle,
                       FurnitureStyleChange{furnitureId, styleName, isStayInRestaurant, styleID, incentiveShellReward});
}

void BroadCastEvent::ShowFurnitureAfterBuying(int furnitureID, const std::string& currFurnitureStyleName,
                                              int itemIncentiveStyleID, int incentiveShellReward) {
  // Carries no stay-in-restaurant flag, unlike the style change message; the last two ints are
  // again told apart by position alone.
  Messenger::Broadcast(
      BuyItemEvent::ShowFurnitureItemAfterBuy,
      FurnitureBought{furnitureID, currFurnitureStyleName, itemIncentiveStyleID, incentiveShellReward});
}

void BroadCastEvent::Decorate_ChangeStyle_InUI(int furnitureID, const std::string& styleName) {
  // Uses a different id from ChangeFurnitureStyle and carries neither a style ID nor a reward.
  Messenger::Broadcast(BuyItemEvent::ChangeDecorateStyleButtonView, DecorateStyleChoice{furnitureID, styleName});
}

// The id speaks of money where the function speaks of shells; search for NotEnoughMoney to find
// the listeners.
void BroadCastEvent::ShowMessage_NotEnoughShell_InView() { Messenger::Broadcast(BuyItemEvent::NotEnoughMoney); }

// One id covers both cases: true and false travel as the argument, so a listener must read it
// rather than take the message itself as a request to show.
void BroadCastEvent::Broadcast_GoodAlert(bool show) { Messenger::Broadcast<bool>(RestaurantEvent::GoodAlert, show); }

void BroadCastEvent::Broadcast_BadAlert(bool show) { Messenger::Broadcast<bool>(RestaurantEvent::BadAlert, show); }

void BroadCastEvent::RefreshMissionView() { Messenger::Broadcast(RestaurantEvent::MissionViewChange); }

void BroadCastEvent::MiniGameTicketWasChanged() { Messenger::Broadcast(BuyItemEvent::MiniGameTicketChanged); }

void BroadCastEvent::SkipAdTicketWasChanged() { Messenger::Broadcast(BuyItemEvent::SkipAdTicketChanged); }

void BroadCastEvent::RewardableMission(bool isReward) {
  Messenger::Broadcast<bool>(UIEvent::RewardableMission, isReward);
}

// Success carries the package ID while the Complete message below carries nothing, so a listener
// that needs the package has to use this one.
void BroadCastEvent::BroadcastEvent_PremiumShopBuySuccess(int premiumShopPackageID) {
  Messenger::Broadcast<int>(UIEvent::PremiumShopBuySuccess, premiumShopPackageID);
}

void BroadCastEvent::BroadcastEvent_PremiumShopBuyComplete() {
  Messenger::Broadcast(UIEvent::PremiumShopBuyComplete);
}

void BroadCastEvent::EventStoveUpgradeSuccess(int stoveID, int star) {
  Messenger::Broadcast(BuyItemEvent::StoveUpgradeSuccess, StoveUpgrade{stoveID, star});
}

void BroadCastEvent::EventStaffRestStateChanged(int staffID, bool isResting) {
  Messenger::Broadcast(RestaurantEvent::StaffRestStateChanged, StaffRestChange{staffID, isResting});
}

// Staff ID first, then level ID; both are ints, so the compiler would not catch a swap.
void BroadCastEvent::EventTo_StaffLevelUp(int staffID, int newLevelID) {
  Messenger::Broadcast(RestaurantEvent::StaffLevelUp, StaffLevelChange{staffID, newLevelID});
}

void BroadCastEvent::Event_CostPaid_DoRefreshHarvestItem() {
  Messenger::Broadcast(MapEvent::CostPaid_DoRefreshHarvestItem);
}

void BroadCastEvent::Event_SetRefresh_ToPreventClicking() {
  Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
}

void BroadCastEvent::Event_DoCooldownHarvestItem() { Messenger::Broadcast(MapEvent::HarvestItem_DoCooldown); }

void BroadCastEvent::Event_ResetClickOnHarvestItem_OrStoreItem() {
  Messenger::Broadcast(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem);
}

// Goes out under UIEvent, while the neighbouring island functions use MapEvent.
void BroadCastEvent::RefreshNotiIsland() { Messenger::Broadcast(UIEvent::RefreshNotiIsland); }

void BroadCastEvent::MapDataLoaded_SetShipPosition_IslandState() {
  Messenger::Broadcast(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState);
}

void BroadCastEvent::PostBirdClosingHisView(bool isAngry) {
  Messenger::Broadcast<bool>(UIEvent::ClosingPostBirdView, isAngry);
}

void BroadCastEvent::EventPlayShellAnimation() { Messenger::Broadcast(RestaurantEvent::PlayShellAnimation); }

void BroadCastEvent::EventNewTrashSpawned() { Messenger::Broadcast(RestaurantEvent::NewTrashSpawned); }

// Sends no argument, while the five intro messages below carry a bool.
void BroadCastEvent::EventIntroPlayedDone_Skipper() { Messenger::Broadcast(RestaurantEvent::IntroDoneSkipper); }

void BroadCastEvent::EventIntroPlayedDone_DivaDaisyStartsToHangout() {
  // The bool is fixed here, so callers cannot send false through this function.
  Messenger::Broadcast<bool>(RestaurantEvent::IntroDoneDiva, true);
}

void BroadCastEvent::EventIntroPlayedDone_CrankyStartsToHangout() {
  Messenger::Broadcast<bool>(RestaurantEvent::IntroDoneCranky, true);
}

void BroadCastEvent::EventIntroPlayedDone_GreedyStartsToHangout() {
  Messenger::Broadcast<bool>(RestaurantEvent::IntroDoneGreedyCrowly, true);
}

void BroadCastEvent::EventIntroPlayedDone_BullyStartsToHangout() {
  // The id says Brutus where the function says Bully.
  Messenger::Broadcast<bool>(RestaurantEvent::IntroDoneBrutus, true);
}

void BroadCastEvent::EventIntroPlayedDone_TomDravsyStartsToHangout() {
  Messenger::Broadcast<bool>(RestaurantEvent::IntroDoneDravsy, true);
}

void BroadCastEvent::EventTo_DecreaseNumberTapToChaseOfTroubleMaker(int decreaseNumberTapToChaseCustomer) {
  Messenger::Broadcast<int>(RestaurantEvent::DecreaseNumberTabToChaseTroubleMaker, decreaseNumberTapToChaseCustomer);
}

void BroadCastEvent::EventTo_NewShellSpawnedInRestaurant() {
  Messenger::Broadcast(RestaurantEvent::NewShellSpawnedInRestaurant);
}

// Shares its parameter name and int payload with the decrease message; the id alone tells a reset
// from a decrease.
void BroadCastEvent::EventTo_ResetNumberTapToChaseOfTroubleMaker(int decreaseNumberTapToChaseCustomer) {
  Messenger::Broadcast<int>(RestaurantEvent::ResetNumberTapToChaseOfTroubleMaker, decreaseNumberTapToChaseCustomer);
}

void BroadCastEvent::EventNewDay() { Messenger::Broadcast(RestaurantEvent::NewDay); }

}  // namespace Utilities
