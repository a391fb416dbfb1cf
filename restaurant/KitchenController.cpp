/*
 * Turns furniture records and shop events into visible kitchen pieces. Awake hides every piece;
 * the records of the profile or the tutorial then switch on the ones that are owned, a purchase
 * switches one on with an animation, and a style change redresses it. These three routes meet in
 * ChangeStyle_AndSetupIncentive, which shows one style child and stores the incentive numbers.
 * Wall and floor are not pieces of this list: their styles go to the style manager. The shop
 * events are heard only while the component is enabled.
 */
#include "restaurant/KitchenController.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "restaurant/RestaurantNodes.h"
#include "restaurant/StoveController.h"
#include "server/DataManager.h"

using FurnitureId = GameData::Furniture::AllFurnitureId;

namespace {
constexpr int kWall = static_cast<int>(FurnitureId::K_Wall);
constexpr int kFloor = static_cast<int>(FurnitureId::K_Floor);
}  // namespace

// ---------------------------------------------------------------- a piece

void KitchenFurnitureObject::IfStoveActive_SetAvailable() {
  if (stoveController) stoveController->UnlockOrActiveStove();
}

// Shows a piece that is already owned: its unlock event is put in its initial state.
// UnlockFurniture takes the same steps but plays the event's animation instead, for a piece just
// bought.
void KitchenFurnitureObject::ActiveFurniture(const std::string& styleName, int incentiveStyle, int incentiveReward) {
  if (categoryName == "Stove") IfStoveActive_SetAvailable();
  if (!gameObject->activeSelf()) gameObject->SetActive(true);
  if (_furniture1UnlockEvent) _furniture1UnlockEvent->Init();
  ChangeStyle_AndSetupIncentive(styleName, incentiveStyle, incentiveReward);
}

void KitchenFurnitureObject::UnlockFurniture(const std::string& styleName, int incentiveStyle, int incentiveReward) {
  if (categoryName == "Stove") IfStoveActive_SetAvailable();
  if (!gameObject->activeSelf()) gameObject->SetActive(true);
  if (_furniture1UnlockEvent) _furniture1UnlockEvent->PlayAnimation();
  ChangeStyle_AndSetupIncentive(styleName, incentiveStyle, incentiveReward);
}

// Stores the incentive numbers and swaps the visible style. All style children are hidden before
// one is shown, so two styles never overlap; a name that matches no child leaves the piece without
// a visible style. A stove's controller gets the same name to keep its own look in step.
void KitchenFurnitureObject::ChangeStyle_AndSetupIncentive(const std::string& styleName, int incentiveStyle,
                                                           int incentiveReward) {
  incentiveStyleID = incentiveStyle;
  incentiveShellReward = incentiveReward;
  HideAllStyleObjects();
  if (engine::GameObject* child = styles.ByName(styleName)) child->SetActive(true);
  if (stoveController) stoveController->ChangeStyle(styleName);
}

// ---------------------------------------------------------------- the kitchen

void KitchenController::Awake() { HideAllFurniture(); }

void KitchenController::OnEnable() {
  // The flag pairs each registration with one removal, so a repeated OnEnable does not make a
  // purchase arrive twice.
  if (listening_) return;
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this, &KitchenController::OnChangeFurnitureStyle);
  engine::Messenger::AddListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                 &KitchenController::ShowFurnitureItemAfterBuy);
  listening_ = true;
}

void KitchenController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                    &KitchenController::OnChangeFurnitureStyle);
  engine::Messenger::RemoveListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                    &KitchenController::ShowFurnitureItemAfterBuy);
  listening_ = false;
}

// Shows the listed furniture and hides nothing, so a piece missing from the list stays as it was.
void KitchenController::KitchenShowFurnitureAtGameStarting(const std::vector<FurnitureItem>& furniture) {
  for (const FurnitureItem& item : furniture) {
    const int id = item.id;
    // Two id ranges hold the pieces. Id 210 is looked up among them, while 211 lies between the
    // ranges and has an effect only if it is the wall's or the floor's id; other ids are skipped.
    if ((id >= 201 && id <= 210) || (id >= 213 && id <= 220)) {
      GetFurnitureToActive(id, item.styleName, item.incentiveStyleID, item.incentiveShellReward);
    } else if (id == kWall) {
      ShowWall(item.styleName);
    } else if (id == kFloor) {
      ShowFloor(item.styleName);
    }
  }
}

void KitchenController::GetFurnitureToActive(int id, const std::string& styleName, int incentiveStyleID,
                                             int incentiveShellReward) {
  for (const auto& piece : furnitureObjects) {
    if (piece && static_cast<int>(piece->furnitureID) == id) {
      piece->ActiveFurniture(styleName, incentiveStyleID, incentiveShellReward);
    }
  }
}

void KitchenController::GetFurnitureToUnlock(int id, const std::string& styleName, int incentiveStyleID,
                                             int incentiveShellReward) {
  for (const auto& piece : furnitureObjects) {
    if (piece && static_cast<int>(piece->furnitureID) == id) {
      piece->UnlockFurniture(styleName, incentiveStyleID, incentiveShellReward);
    }
  }
}

// Wall and floor are handled first and take no incentive numbers. A piece is redressed without
// being activated, so a hidden one stays hidden.
void KitchenController::GetFurnitureToChangeStyle(int id, const std::string& styleName, int incentiveStyleID,
                                                  int incentiveShellReward) {
  if (id == kFloor) {
    ShowFloor(styleName);
    return;
  }
  if (id == kWall) {
    ShowWall(styleName);
    return;
  }
  for (const auto& piece : furnitureObjects) {
    if (piece && static_cast<int>(piece->furnitureID) == id) {
      piece->ChangeStyle_AndSetupIncentive(styleName, incentiveStyleID, incentiveShellReward);
    }
  }
}

void KitchenController::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  const auto& [furnitureId, styleName, isRestaurant, incentiveStyleID, incentiveShellReward] = change;
  // The same event carries the dining room's style changes; those are not for the kitchen.
  if (isRestaurant) return;
  if (engine::Application::isDebugBuild()) {
    Utilities::DebugUtil::LogWarning(
        fmt::format("=== K - OnChangeFurnitureStyle, furnitureId: {0}, styleName: {1}", furnitureId, styleName));
  }
  GetFurnitureToChangeStyle(furnitureId, styleName, incentiveStyleID, incentiveShellReward);
}

// Goes through the unlock route, so the piece appears with its animation.
void KitchenController::ShowFurnitureItemAfterBuy(const FurnitureBought& bought) {
  const auto& [furnitureId, styleName, incentiveStyleID, incentiveShellReward] = bought;
  GetFurnitureToUnlock(furnitureId, styleName, incentiveStyleID, incentiveShellReward);
}

void KitchenController::ShowWall(const std::string& styleName) {
  if (styleManager) styleManager->ShowJustOneWallOfKitchen(styleName);
}

void KitchenController::ShowFloor(const std::string& styleName) {
  if (styleManager) styleManager->ShowJustOneFloorOfKitchen(styleName);
}

void KitchenController::HideAllFurniture() {
  for (const auto& piece : furnitureObjects) {
    if (piece) piece->gameObject->SetActive(false);
  }
}

// Adds the tutorial's starting pieces to whatever is showing; it does not clear the kitchen
// itself.
void KitchenController::Tutorial_SetUpKitchenEmpty() { KitchenShowFurnitureAtGameStarting(firstTimeTutorialFurniture); }

void KitchenController::Tutorial_SetUpKitchenHasFurniture() {
  // Reads the kitchen records of the loaded profile; without a data manager the kitchen stays
  // unchanged.
  if (const DataManager* data = Data()) KitchenShowFurnitureAtGameStarting(data->profileData.kitchens);
}

void KitchenController::Tutorial_CreateAStove1() {
  // Style id 0 and reward 0: this stove carries no incentive.
  GetFurnitureToActive(static_cast<int>(FurnitureId::Stove1), RestaurantController::WoodenStyle, 0, 0);
}
