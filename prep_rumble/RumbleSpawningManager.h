#pragma once
// What lies on the board. At a round start: the round's frame, an empty
// board, the ingredient types of the round (the order ingredients first, then
// distinct random others, MaxItem in all), the starting obstacles and an icon
// at every place of the frame. During the round: a refill after every
// released link and sweep, and 2 to 3.5 s later a top-up to the frame's
// capacity; the registries of live icons, obstacle objects and icons touching
// butter; Clearance Sweeps from a pool; and the obstacle growth (potatoes,
// caramels and jellies every fifth link, butter multiplying every 9.9 s, a
// new obstacle for every cleared one, each within a limit per kind).
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class ObjectPool;
}

namespace PrepRumble {

class RumbleGameManager;
class RumbleUIManager;
class FrameItem;
class IngredientItem;
class ObstacleItem;

class RumbleSpawningManager : public engine::Component {
 public:
  static constexpr float kFreePointRadius = 0.3f;
  static constexpr float kTopUpMinSeconds = 2.0f;
  static constexpr float kTopUpMaxSeconds = 3.5f;
  static constexpr int kGrowthEveryLinks = 5;
  static constexpr float kGrowthDelay = 0.6f;
  static constexpr float kButterMultiplySeconds = 9.9f;
  static constexpr int kMaxPotatoes = 4;
  static constexpr int kMaxCaramels = 4;
  static constexpr int kMaxButters = 5;
  static constexpr int kMaxJellies = 4;

  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<RumbleUIManager> uiManager;
  std::vector<engine::Ref<FrameItem>> allFrameItems;
  FrameType frameTypeShouldActive = FrameType::LevelUnder20;
  std::vector<engine::Ref<IngredientItem>> itemAssets;  // one template per type
  engine::Ref<engine::ObjectPool> clearancePool;
  engine::Ref<engine::Transform> clearanceParent;
  engine::Ref<engine::Transform> itemParent;
  std::vector<IngredientType> storeTypesOfItem;
  std::vector<IngredientType> itemTypesCopy;
  std::vector<IngredientType> listTypeOfItemWillSpawn;
  std::vector<IngredientType> itemTypesByOrder;
  std::vector<engine::Ref<IngredientItem>> allItems;
  std::vector<engine::Ref<ObstacleItem>> allObstacles;
  std::string butterObstacle, caramelObstacle, iceCubeObstacle, potatoObstacle;
  std::vector<engine::Ref<engine::GameObject>> listOfAllItemSurroundButters;
  int itemAndObstacleLayer = BoardLayers::ItemAndObstacleMask;
  std::vector<std::string> jellySprites;  // by IngredientType, Beef to Yuzu
  ObstacleType currentObstacleType = ObstacleType::None;
  engine::Ref<FrameItem> _currentFrame;
  int _linkageCount = 0;
  engine::RoutineHandle _multipleButterCo;
  engine::RoutineHandle _refillItemCo;
  int MaxItem = 4;

  void OnDestroy() override;

  // ---- round set-up
  void InitGame();
  void InitForTutorial();
  void ResetItemTypesByOrder() { itemTypesByOrder.clear(); }
  void SpawnItemAndObstacle(bool freeze);
  void GenerateTypeOfItemWillSpawn();
  void RenewList();
  IngredientType ShuffleAndGetOneType();
  void SpawnItemInitGame(bool freeze);
  void HideAllFramesAndEnableOne();

  // ---- play
  void SpawnItemRefillGeneral(int count);
  void SpawnRefillCoreAndMakeSureEnough(int count);
  void CheckAndSpawnForRefilling(int count);
  void StopRefillItem();
  void SpawnItemAt(engine::Vector3 pos);
  int CheckRefillPointAvailable(engine::Vector3 pos) const;
  void InstantiateClearanceObj(engine::Vector3 transformPosition);
  void AddToListOfAllItem(IngredientItem* item);
  void AddToListOfObstacle(ObstacleItem* obstacle);
  void ItemDestroyRemoveFromSurroundingList(engine::GameObject* go);
  void ClearListAllItemSurroundButters() { listOfAllItemSurroundButters.clear(); }
  void UnFreezeItems();
  static void PlaySoundObstacleSpawning();
  bool ObstacleContainsPotato() const { return HasFlag(currentObstacleType, ObstacleType::Potato); }
  bool ObstacleContainsCaramel() const { return HasFlag(currentObstacleType, ObstacleType::Caramel); }
  bool ObstacleTypeContainsButter() const { return HasFlag(currentObstacleType, ObstacleType::Butter); }
  bool ObstacleTypeContainsIce() const { return HasFlag(currentObstacleType, ObstacleType::Ice); }
  bool ObstacleContainsJelly() const { return HasFlag(currentObstacleType, ObstacleType::Jelly); }
  int capacity() const;

  // ---- obstacle growth
  void SpawnPotato();
  void SpawnCaramel();
  void SpawnButter();
  void SpawnIce();
  void SpawnAJelly();
  void SpawnJellyInit();
  void RenewObstacle(ObstacleType type);
  void CountLinkageAndSpawnObstacle();
  void ResetLinkageCount() { _linkageCount = 0; }
  void MultipleButter();
  void StopMultipleButter();
  int CountObstacleTypeOf(ObstacleType type) const;
  int CountJellies() const;
  static IngredientItem* GetClosestItem(const std::vector<engine::Ref<IngredientItem>>& enemies, engine::Vector3 point);
  std::string JellySpriteOf(IngredientType type) const;

  // ---- end of round and scene
  void HideItemsAndObstacleAtEndGame();
  void HideCurrentFrameSprite();
  void DestroyAllItemsAndObstacles();
  void HideAllFrames();
  void ResetClearancePool();
  // Stops every pending refill, top-up, placement and growth of the round
  // (the round was left from the pause window).
  void StopRoundActivity();
  // The board has been hidden for the end views or the round list; objects
  // that finish loading now stay hidden.
  bool boardHidden() const { return boardHidden_; }

 private:
  engine::Routine CheckAndSpawnCo(int count);
  engine::Routine RefillToMakeSureEnoughItems();
  engine::Routine SpawnPotatoCo();
  engine::Routine SpawnCaramelCo();
  engine::Routine SpawnIceCo(bool isFirstTimeSpawnIce);
  engine::Routine FirstTimeSpawnButter(float delay);
  engine::Routine RenewJellyCo();
  engine::Routine MultipleButterCo();
  engine::Routine GrowAfterLink();
  void SpawnIcon(IngredientType type, engine::Vector3 position, std::string name, bool freeze, bool refill);
  // An obstacle point and the icon nearest it, for the potato, caramel, ice and butter placements.
  IngredientItem* PlacementTarget(const char* kind);
  bool boardHidden_ = false;
  bool roundStopped_ = false;
  bool warnedTypes_ = false;
};

}  // namespace PrepRumble
