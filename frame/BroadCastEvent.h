#pragma once
// Typed senders of bus messages: each broadcasts one id with its arguments in
// the order of its parameters, so the argument types are fixed in one place.
#include <string>

namespace Utilities {

class BroadCastEvent {
 public:
  BroadCastEvent() = delete;

  // Furniture and decoration.
  static void ChangeFurnitureStyle(int furnitureId, const std::string& styleName, bool isStayInRestaurant, int styleID,
                                   int incentiveShellReward);
  static void ShowFurnitureAfterBuying(int furnitureID, const std::string& currFurnitureStyleName,
                                       int itemIncentiveStyleID, int incentiveShellReward);
  static void Decorate_ChangeStyle_InUI(int furnitureID, const std::string& styleName);
  static void ShowMessage_NotEnoughShell_InView();

  // Alerts.
  static void Broadcast_GoodAlert(bool show);
  static void Broadcast_BadAlert(bool show);

  // Missions, tickets and the premium shop.
  static void RefreshMissionView();
  static void MiniGameTicketWasChanged();
  static void SkipAdTicketWasChanged();
  static void RewardableMission(bool isReward);
  static void BroadcastEvent_PremiumShopBuySuccess(int premiumShopPackageID);
  static void BroadcastEvent_PremiumShopBuyComplete();

  // Kitchen and staff.
  static void EventStoveUpgradeSuccess(int stoveID, int star);
  static void EventStaffRestStateChanged(int staffID, bool isResting);
  static void EventTo_StaffLevelUp(int staffID, int newLevelID);

  // Islands and the map.
  static void Event_CostPaid_DoRefreshHarvestItem();
  static void Event_SetRefresh_ToPreventClicking();
  static void Event_DoCooldownHarvestItem();
  static void Event_ResetClickOnHarvestItem_OrStoreItem();
  static void RefreshNotiIsland();
  static void MapDataLoaded_SetShipPosition_IslandState();

  // Restaurant floor, special customers and the day.
  static void PostBirdClosingHisView(bool isAngry);
  static void EventPlayShellAnimation();
  static void EventNewTrashSpawned();
  static void EventIntroPlayedDone_Skipper();
  static void EventIntroPlayedDone_DivaDaisyStartsToHangout();
  static void EventIntroPlayedDone_CrankyStartsToHangout();
  static void EventIntroPlayedDone_GreedyStartsToHangout();
  static void EventIntroPlayedDone_BullyStartsToHangout();
  static void EventIntroPlayedDone_TomDravsyStartsToHangout();
  static void EventTo_DecreaseNumberTapToChaseOfTroubleMaker(int decreaseNumberTapToChaseCustomer);
  static void EventTo_NewShellSpawnedInRestaurant();
  static void EventTo_ResetNumberTapToChaseOfTroubleMaker(int decreaseNumberTapToChaseCustomer);
  static void EventNewDay();
};

}  // namespace Utilities
