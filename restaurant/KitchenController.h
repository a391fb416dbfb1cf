#pragma once
// The kitchen's furniture: eight stove slots, an oven, a counter, wall and
// floor, two wall decorations, five decorations and a window, each in its
// style. Several objects may carry one furniture id; every operation by id
// acts on all of them.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "restaurant/RestaurantController.h"
#include "server/Records/FurnitureRecords.h"

struct FurnitureBought;
struct FurnitureStyleChange;
class StoveController;
class FurnitureUnlockEvent;

class KitchenFurnitureObject : public engine::Component {
 public:
  using FurnitureId = GameData::Furniture::AllFurnitureId;
  std::string categoryName;  // "Stove" for the stoves
  FurnitureId furnitureID = FurnitureId::Stove1;
  int incentiveStyleID = 0;
  int incentiveShellReward = 0;
  engine::Ref<FurnitureUnlockEvent> _furniture1UnlockEvent;
  engine::Ref<StoveController> stoveController;  // stoves only
  StyleChildren styles;
  engine::Ref<engine::Transform> shellSpawnPoint;

  void ActiveFurniture(const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void UnlockFurniture(const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void ChangeStyle_AndSetupIncentive(const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void HideAllStyleObjects() { styles.HideAll(); }
  void IfStoveActive_SetAvailable();
};

class KitchenController : public engine::Component {
 public:
  using FurnitureItem = GameData::Furniture::FurnitureItem;
  using FurnitureId = GameData::Furniture::AllFurnitureId;

  engine::Ref<StyleManager> styleManager;
  std::vector<engine::Ref<KitchenFurnitureObject>> furnitureObjects;
  std::vector<FurnitureItem> firstTimeTutorialFurniture;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void KitchenShowFurnitureAtGameStarting(const std::vector<FurnitureItem>& furniture);
  void GetFurnitureToActive(int id, const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void GetFurnitureToUnlock(int id, const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void GetFurnitureToChangeStyle(int id, const std::string& styleName, int incentiveStyleID, int incentiveShellReward);
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);
  void ShowFurnitureItemAfterBuy(const FurnitureBought& bought);
  void ShowWall(const std::string& styleName);
  void ShowFloor(const std::string& styleName);
  void HideAllFurniture();

  void Tutorial_SetUpKitchenEmpty();
  void Tutorial_SetUpKitchenHasFurniture();
  void Tutorial_CreateAStove1();

 private:
  bool listening_ = false;
};

// Marks the kitchen's root; it has no behaviour.
class KitchenMaster : public engine::Component {};
