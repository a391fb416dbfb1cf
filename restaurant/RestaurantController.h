#pragma once
// The dining room's furniture: one object per furniture id laid out in the
// scene, each with one child per style. The profile says which pieces the
// player has and in which style; the room shows them when it loads, shows a
// piece with its unlock effect when it is bought, and switches a piece's
// style when the player picks another. Wall and floor are style items of
// which exactly one shows. A shown piece carries the incentive visiting
// customers are paid, and a shown table becomes available.
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "server/Records/FurnitureRecords.h"

struct FurnitureBought;
struct FurnitureStyleChange;
class TableController;
class FurnitureUnlockEvent;

enum class WallOrFloor : int { Wall = 0, Floor = 1 };
enum class RestaurantOrKitchen : int { Restaurant = 0, Kitchen = 1 };

// One wall or floor look of one room.
class StyleItem : public engine::Component {
 public:
  WallOrFloor wallOrFloor = WallOrFloor::Wall;
  RestaurantOrKitchen restaurantOrKitchen = RestaurantOrKitchen::Restaurant;
  std::string styleName;
  void Show() { gameObject->SetActive(true); }
  void Hide() { gameObject->SetActive(false); }
};

class StyleManager : public engine::Component {
 public:
  std::vector<engine::Ref<StyleItem>> styleItems;

  void ShowJustOneWallOfRestaurant(const std::string& styleName);
  void ShowJustOneFloorOfRestaurant(const std::string& styleName);
  void ShowJustOneWallOfKitchen(const std::string& styleName);
  void ShowJustOneFloorOfKitchen(const std::string& styleName);

 private:
  void ShowJustOne(RestaurantOrKitchen place, WallOrFloor part, const std::string& styleName);
};

// The piece's style children, by style name.
struct StyleChildren {
  engine::Ref<engine::GameObject> styleWooden, styleAmerican, styleKawaii, styleCottage, styleJungle, styleJapanese,
      styleChristmas, styleRustic;
  // The child of that exact name; null for any other.
  engine::GameObject* ByName(const std::string& styleName) const;
  void HideAll() const;
};

class RestaurantFurnitureObject : public engine::Component {
 public:
  using FurnitureId = GameData::Furniture::AllFurnitureId;
  std::string categoryName;  // "Table" for tables
  FurnitureId furnitureID = FurnitureId::Table1;
  int incentiveStyleID = 0;
  int incentiveShellReward = 0;
  engine::Ref<TableController> table;  // tables only
  engine::Ref<FurnitureUnlockEvent> _furniture1UnlockEvent;
  StyleChildren styles;
  engine::Ref<engine::Transform> incentivePoint;
  engine::Ref<engine::Transform> shellSpawnPoint;

  void ActiveFurniture(const std::string& styleName, int incentive_StyleID, int incentive_ShellReward);
  void UnlockFurniture(const std::string& styleName, int incentive_StyleID, int incentive_ShellReward);
  void ChangeStyle(const std::string& styleName, int incentive_StyleID, int incentive_ShellReward);
  void HideAllStyleObjects() { styles.HideAll(); }
  void IfTableUnlock_SetItToAvailable();
};

class RestaurantController : public engine::Component {
 public:
  using FurnitureItem = GameData::Furniture::FurnitureItem;
  using FurnitureId = GameData::Furniture::AllFurnitureId;
  static constexpr const char* WoodenStyle = "Wooden";

  engine::Ref<StyleManager> styleManager;
  std::vector<engine::Ref<RestaurantFurnitureObject>> furnitureObjects;
  std::vector<FurnitureItem> firstTimeTutorialFurniture;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void RestaurantShowFurnitureAtGameStarting(const std::vector<FurnitureItem>& items);
  void ShowFurnitureItemAfterBuy(const FurnitureBought& bought);
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);
  void GetFurnitureToActive(FurnitureId furnitureId, const std::string& styleName, int incentiveStyleID,
                            int incentive_ShellReward);
  void GetFurnitureToUnlock(FurnitureId furnitureId, const std::string& styleName, int incentiveStyleID,
                            int incentive_ShellReward);
  void GetFurnitureToChangeStyle(FurnitureId furnitureId, const std::string& styleName, int incentiveStyleID,
                                 int incentive_ShellReward);
  void HideAllFurniture();
  void ShowWall(const std::string& styleName);
  void ShowFloor(const std::string& styleName);

  void Tutorial_SetUpRestaurantWithFurniture();
  void Tutorial_CreateATable1();
  void Tutorial_SetUpRestaurantEmpty();

  // The given style name, or "Wooden" when it is empty.
  static std::string StyleOrWooden(const std::string& styleName) { return styleName.empty() ? WoodenStyle : styleName; }

 private:
  bool listening_ = false;
};
