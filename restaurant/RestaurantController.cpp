/*
 * Shows the furniture, walls and floors the player owns, each in its chosen style. Furniture
 * pieces are found by id in furnitureObjects and switch between style children, while walls and
 * floors are separate style items run by StyleManager. Pieces start hidden in Awake; the starting
 * list, a purchase message or a tutorial call then turns them on. Style changes come in by message
 * too and also replace a piece's incentive values. The message handlers work just between OnEnable
 * and OnDisable.
 */
#include "restaurant/RestaurantController.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "restaurant/RestaurantNodes.h"
#include "restaurant/TableController.h"
#include "server/DataManager.h"

using FurnitureId = GameData::Furniture::AllFurnitureId;

// ---------------------------------------------------------------- style items

void StyleManager::ShowJustOne(RestaurantOrKitchen place, WallOrFloor part, const std::string& styleName) {
  // Items of the other room or the other part are skipped, so changing a wall leaves the floors
  // and the other room's walls alone. If no item carries the style name, everything in the chosen
  // group ends up hidden.
  for (const auto& item : styleItems) {
    if (!item || item->restaurantOrKitchen != place || item->wallOrFloor != part) continue;
    if (item->styleName == styleName) item->Show();
    else item->Hide();
  }
}

void StyleManager::ShowJustOneWallOfRestaurant(const std::string& styleName) {
  ShowJustOne(RestaurantOrKitchen::Restaurant, WallOrFloor::Wall, styleName);
}
void StyleManager::ShowJustOneFloorOfRestaurant(const std::string& styleName) {
  ShowJustOne(RestaurantOrKitchen::Restaurant, WallOrFloor::Floor, styleName);
}
void StyleManager::ShowJustOneWallOfKitchen(const std::string& styleName) {
  ShowJustOne(RestaurantOrKitchen::Kitchen, WallOrFloor::Wall, styleName);
}
void StyleManager::ShowJustOneFloorOfKitchen(const std::string& styleName) {
  ShowJustOne(RestaurantOrKitchen::Kitchen, WallOrFloor::Floor, styleName);
}

// ---------------------------------------------------------------- a piece

engine::GameObject* StyleChildren::ByName(const std::string& styleName) const {
  const std::pair<const char*, const engine::Ref<engine::GameObject>*> all[] = {
      {"Wooden", &styleWooden},     {"American", &styleAmerican}, {"Kawaii", &styleKawaii},
      {"Cottage", &styleCottage},   {"Jungle", &styleJungle},     {"Japanese", &styleJapanese},
      {"Christmas", &styleChristmas}, {"Rustic", &styleRustic}};
  for (const auto& [name, child] : all) {
    // The child itself may be unset, so nullptr means either an unknown name or a style this piece
    // has no object for; ChangeStyle treats both alike.
    if (styleName == name) return child->get();
  }
  return nullptr;
}

void StyleChildren::HideAll() const {
  for (const auto* child : {&styleWooden, &styleAmerican, &styleJungle, &styleJapanese, &styleCottage, &styleKawaii,
                            &styleChristmas, &styleRustic}) {
    if (*child) (*child)->SetActive(false);
  }
}

void RestaurantFurnitureObject::IfTableUnlock_SetItToAvailable() {
  if (table) table->OnActiveTable();
}

// For a piece that is already owned: the unlock event is put in its Init state, where
// UnlockFurniture plays its animation. The rest of the two methods is the same, so a change to one
// usually belongs in the other.
void RestaurantFurnitureObject::ActiveFurniture(const std::string& styleName, int incentive_StyleID,
                                                int incentive_ShellReward) {
  if (categoryName == "Table") IfTableUnlock_SetItToAvailable();
  if (!gameObject->activeInHierarchy()) gameObject->SetActive(true);
  if (_furniture1UnlockEvent) _furniture1UnlockEvent->Init();
  ChangeStyle(styleName, incentive_StyleID, incentive_ShellReward);
}

void RestaurantFurnitureObject::UnlockFurniture(const std::string& styleName, int incentive_StyleID,
                                                int incentive_ShellReward) {
  // Tells the table's controller that it is in use; a piece of another category skips this, and a
  // Table piece without a controller is left as it is.
  if (categoryName == "Table") IfTableUnlock_SetItToAvailable();
  if (!gameObject->activeInHierarchy()) gameObject->SetActive(true);
  if (_furniture1UnlockEvent) _furniture1UnlockEvent->PlayAnimation();
  ChangeStyle(styleName, incentive_StyleID, incentive_ShellReward);
}

void RestaurantFurnitureObject::ChangeStyle(const std::string& styleName, int incentive_StyleID,
                                            int incentive_ShellReward) {
  // The incentive values are replaced even when the style has no child to show, so callers must
  // pass the full current values and not just the new style name.
  incentiveStyleID = incentive_StyleID;
  incentiveShellReward = incentive_ShellReward;
  // Hiding all first means the previous style need not be known. With an unknown name nothing is
  // shown again, and the piece stays active but without a style child.
  HideAllStyleObjects();
  if (engine::GameObject* child = styles.ByName(styleName)) child->SetActive(true);
}

// ---------------------------------------------------------------- the room

void RestaurantController::Awake() {
  // Pieces stay out of sight until the player's list or a purchase activates them.
  for (const auto& piece : furnitureObjects) {
    if (piece) piece->gameObject->SetActive(false);
  }
}

void RestaurantController::OnEnable() {
  // Keeps the listeners registered once: a second registration would handle each purchase twice,
  // playing the unlock animation again. OnDisable clears the flag, so the pair can be repeated.
  if (listening_) return;
  engine::Messenger::AddListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                 &RestaurantController::ShowFurnitureItemAfterBuy);
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                 &RestaurantController::OnChangeFurnitureStyle);
  listening_ = true;
}

void RestaurantController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                    &RestaurantController::ShowFurnitureItemAfterBuy);
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                    &RestaurantController::OnChangeFurnitureStyle);
  listening_ = false;
}

void RestaurantController::RestaurantShowFurnitureAtGameStarting(const std::vector<FurnitureItem>& items) {
  for (const FurnitureItem& item : items) {
    const int id = item.id;
    // Both ranges include their ends: 188 and 191 are activated as pieces, while 189 and 190 go on
    // to the wall and floor tests. An id that matches no branch is passed over. If the list holds
    // two walls, the later one stays visible, since showing it hides the first.
    if ((id >= 178 && id <= 188) || (id >= 191 && id <= 200)) {
      GetFurnitureToActive(static_cast<FurnitureId>(id), item.styleName, item.incentiveStyleID,
                           item.incentiveShellReward);
    } else if (id == static_cast<int>(FurnitureId::R_Wall)) {
      if (styleManager) styleManager->ShowJustOneWallOfRestaurant(item.styleName);
    } else if (id == static_cast<int>(FurnitureId::R_Floor)) {
      if (styleManager) styleManager->ShowJustOneFloorOfRestaurant(item.styleName);
    }
  }
}

void RestaurantController::ShowFurnitureItemAfterBuy(const FurnitureBought& bought) {
  const auto& [furnitureId, styleName, incentiveStyleID, incentiveShellReward] = bought;
  GetFurnitureToUnlock(static_cast<FurnitureId>(furnitureId), styleName, incentiveStyleID, incentiveShellReward);
}

void RestaurantController::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  const auto& [furnitureId, styleName, isRestaurant, incentiveStyleID, incentiveShellReward] = change;
  // The message is shared with the kitchen; its changes are dropped here.
  if (!isRestaurant) return;
  GetFurnitureToChangeStyle(static_cast<FurnitureId>(furnitureId), styleName, incentiveStyleID, incentiveShellReward);
}

void RestaurantController::GetFurnitureToActive(FurnitureId furnitureId, const std::string& styleName,
                                                int incentiveStyleID, int incentive_ShellReward) {
  // The loop doesn't stop at a match, so several pieces with the same id are all activated; an id
  // with no piece does nothing.
  for (const auto& piece : furnitureObjects) {
    if (piece && piece->furnitureID == furnitureId) {
      piece->ActiveFurniture(StyleOrWooden(styleName), incentiveStyleID, incentive_ShellReward);
    }
  }
}

void RestaurantController::GetFurnitureToUnlock(FurnitureId furnitureId, const std::string& styleName,
                                                int incentiveStyleID, int incentive_ShellReward) {
  for (const auto& piece : furnitureObjects) {
    if (piece && piece->furnitureID == furnitureId) {
      piece->UnlockFurniture(StyleOrWooden(styleName), incentiveStyleID, incentive_ShellReward);
    }
  }
}

void RestaurantController::GetFurnitureToChangeStyle(FurnitureId furnitureId, const std::string& styleName,
                                                     int incentiveStyleID, int incentive_ShellReward) {
  // Floor and wall are drawn by the style manager's items, so they are handled before the search
  // through the pieces. Their incentive values are not used.
  if (furnitureId == FurnitureId::R_Floor) {
    ShowFloor(styleName);
    return;
  }
  if (furnitureId == FurnitureId::R_Wall) {
    ShowWall(styleName);
    return;
  }
  for (const auto& piece : furnitureObjects) {
    if (piece && piece->furnitureID == furnitureId) piece->ChangeStyle(styleName, incentiveStyleID, incentive_ShellReward);
  }
}

void RestaurantController::HideAllFurniture() {
  for (const auto& piece : furnitureObjects) {
    if (piece) piece->gameObject->SetActive(false);
  }
}

void RestaurantController::ShowWall(const std::string& styleName) {
  if (styleManager) styleManager->ShowJustOneWallOfRestaurant(styleName);
}

void RestaurantController::ShowFloor(const std::string& styleName) {
  if (styleManager) styleManager->ShowJustOneFloorOfRestaurant(styleName);
}

// Replays the profile's list through the same path as game start. It adds to what is showing and
// hides no piece, so one turned on earlier stays.
void RestaurantController::Tutorial_SetUpRestaurantWithFurniture() {
  if (const DataManager* data = Data()) RestaurantShowFurnitureAtGameStarting(data->profileData.restaurants);
}

void RestaurantController::Tutorial_CreateATable1() { GetFurnitureToActive(FurnitureId::Table1, WoodenStyle, 0, 0); }

// Shows the first-time tutorial's own list instead of the profile's. Pieces already visible are
// not cleared here; HideAllFurniture does that.
void RestaurantController::Tutorial_SetUpRestaurantEmpty() {
  RestaurantShowFurnitureAtGameStarting(firstTimeTutorialFurniture);
}
