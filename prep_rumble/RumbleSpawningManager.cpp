/*
 * Sets up the board for a round and keeps it filled while the round runs. Set-up picks the frame,
 * clears the old board, works out the ingredient types and then places obstacles and icons. Icons
 * load asynchronously and enter allItems only when their load completes, so the registry can lag
 * behind the requests. Refilling has two stages: a routine that can be replaced at any time, and a
 * delayed top-up that compares the registries with the frame's capacity and makes up what is
 * short. boardHidden_ carries the hiding of the board over to icons that arrive late.
 */
#include "prep_rumble/RumbleSpawningManager.h"

#include <algorithm>
#include <array>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/ListUtils.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Clearance.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleUIManager.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

namespace {
// A missing manager counts as a round still running, so refills go on without one.
bool RoundOver(const RumbleGameManager* manager) { return manager != nullptr && (manager->isTimeUp || manager->isJobDone); }
}  // namespace

void RumbleSpawningManager::OnDestroy() {
  StopMultipleButter();
  for (const auto& item : allItems) {
    if (item) engine::Assets::ReleaseInstance(item->gameObject);
  }
  allItems.clear();
}

// Zero without a frame, which keeps the top-up's deficit from ever being positive.
int RumbleSpawningManager::capacity() const { return _currentFrame ? _currentFrame->capacity() : 0; }

// ---------------------------------------------------------------- round set-up

void RumbleSpawningManager::InitGame() {
  listOfAllItemSurroundButters.clear();
  _linkageCount = 0;
  currentObstacleType = ObstacleType::None;
  if (gameManager && gameManager->roundManager) gameManager->roundManager->GetCurrentRoundAndSetup();
  // The order matters from here: the icons are placed at the chosen frame's points, and the
  // clearing must come before any spawning because it destroys whatever is registered.
  HideAllFramesAndEnableOne();
  DestroyAllItemsAndObstacles();
  StopMultipleButter();
  if (uiManager) {
    uiManager->ShowOrderAndAddTypeToSpawner();
    uiManager->InitGame();
  }
  SpawnItemAndObstacle(false);
  if (uiManager) uiManager->StartTimer(1);
}

void RumbleSpawningManager::InitForTutorial() {
  if (gameManager && gameManager->roundManager) gameManager->roundManager->GetTutorialRoundAndSetup();
  HideAllFramesAndEnableOne();
  DestroyAllItemsAndObstacles();
  if (uiManager) uiManager->ShowOrderAndAddTypeToSpawner();
  // Frozen icons stay so until UnFreezeItems. Unlike InitGame, this path starts no timer itself.
  SpawnItemAndObstacle(true);
  if (uiManager) uiManager->ShowTutorialWindow();
}

void RumbleSpawningManager::HideAllFramesAndEnableOne() {
  // The choice is made before any frame is switched, so exactly one is activated even if several
  // share the type; the last of them wins.
  engine::Ref<FrameItem> chosen;
  for (const auto& frame : allFrameItems) {
    if (frame && frame->frameType == frameTypeShouldActive) chosen = frame;
  }
  for (const auto& frame : allFrameItems) {
    if (!frame) continue;
    if (frame == chosen) {
      frame->Active();
    } else {
      frame->DeActive();
    }
  }
  // With no match every frame is switched off and _currentFrame keeps its earlier value.
  if (chosen) _currentFrame = chosen;
}

void RumbleSpawningManager::SpawnItemAndObstacle(bool freeze) {
  // A refill left from the previous board would otherwise go on adding icons to the new one.
  StopRefillItem();
  if (gameManager && gameManager->orderManager) {
    for (const auto& order : gameManager->orderManager->orders) {
      if (order->orderType != OrderType::ObstacleCleared) continue;
      currentObstacleType = order->obstacleType;
      const ObstacleType flags = order->obstacleType;
      // Each bit is tested on its own, so a mix starts several kinds: PotatoCaramelButter is 7, or
      // 2 + 1 + 4, and runs the first three calls.
      if (HasFlag(flags, ObstacleType::Potato)) SpawnPotato();
      if (HasFlag(flags, ObstacleType::Caramel)) SpawnCaramel();
      if (HasFlag(flags, ObstacleType::Butter)) SpawnButter();
      if (HasFlag(flags, ObstacleType::Jelly)) SpawnJellyInit();
      if (HasFlag(flags, ObstacleType::Ice)) SpawnIce();
    }
  }
  GenerateTypeOfItemWillSpawn();
  SpawnItemInitGame(freeze);
}

void RumbleSpawningManager::RenewList() {
  itemTypesCopy = storeTypesOfItem;
  listTypeOfItemWillSpawn.clear();
}

// Order types go in first and leave the pool, so the random draws cannot repeat them. With MaxItem
// 4 and two order types, two more are drawn. If the orders alone exceed MaxItem, "more" is
// negative, the loop is skipped and all order types stay.
void RumbleSpawningManager::GenerateTypeOfItemWillSpawn() {
  RenewList();
  for (IngredientType type : itemTypesByOrder) {
    auto it = std::find(itemTypesCopy.begin(), itemTypesCopy.end(), type);
    if (it != itemTypesCopy.end()) itemTypesCopy.erase(it);
    listTypeOfItemWillSpawn.push_back(type);
  }
  const int more = MaxItem - static_cast<int>(itemTypesByOrder.size());
  for (int i = 0; i < more; ++i) {
    // A round asking for more types than the pool holds plays with the types there are.
    if (itemTypesCopy.empty()) {
      if (!warnedTypes_) {
        engine::Log::Warning("Prep Rumble: the round asks for " + std::to_string(MaxItem) +
                             " ingredient types but the board has only " +
                             std::to_string(listTypeOfItemWillSpawn.size()) + "; it plays with those");
        // Set once and not cleared by a new round, so the warning is logged a single time per
        // spawner.
        warnedTypes_ = true;
      }
      break;
    }
    // The draw relies on the upper bound being exclusive; an index equal to the size would be out
    // of range.
    const int index = engine::Random::Range(0, static_cast<int>(itemTypesCopy.size()));
    listTypeOfItemWillSpawn.push_back(itemTypesCopy[static_cast<std::size_t>(index)]);
    itemTypesCopy.erase(itemTypesCopy.begin() + index);
  }
}

// Nothing is removed from the list, so the same type can come up again on the next call. The list
// itself is left reordered, and an empty one gives Beef.
IngredientType RumbleSpawningManager::ShuffleAndGetOneType() {
  if (listTypeOfItemWillSpawn.empty()) return IngredientType::Beef;
  Utilities::ShuffleList::Shuffle(listTypeOfItemWillSpawn);
  return listTypeOfItemWillSpawn.front();
}

void RumbleSpawningManager::SpawnItemInitGame(bool freeze) {
  if (!_currentFrame) return;
  int i = 0;
  for (const auto& point : _currentFrame->itemSpawnPositionList) {
    const IngredientType type = ShuffleAndGetOneType();
    if (point) SpawnIcon(type, point->position(), std::string(IngredientName(type)) + "_" + std::to_string(i), freeze, false);
    // Counts places without a point too, so the number in an icon's name is its index in the
    // frame's list.
    ++i;
  }
}

// The template of the type supplies only the asset key; the icon itself is a new instance that is
// set up when its load completes. Callers therefore cannot expect the icon in allItems when this
// returns.
void RumbleSpawningManager::SpawnIcon(IngredientType type, engine::Vector3 position, std::string name, bool freeze,
                                      bool refill) {
  const IngredientItem* asset = nullptr;
  for (const auto& candidate : itemAssets) {
    if (candidate && candidate->ingredientType == type) {
      asset = candidate.get();
      break;
    }
  }
  const std::string key = asset != nullptr ? asset->asset : std::string();
  // The load can outlast this component, so the callback holds a Ref it can test instead of a bare
  // this.
  engine::Ref<RumbleSpawningManager> self(this);
  auto op = engine::Assets::InstantiateAsync(key, itemParent ? itemParent.get() : transform);
  op->OnCompleted([self, position, name = std::move(name), freeze, refill](engine::InstantiateOperation& done) {
    if (done.status != engine::AsyncStatus::Succeeded || done.result == nullptr) {
      if (engine::Application::isDebugBuild()) engine::Log::Warning("Instantiate ingredient item failed");
      return;
    }
    engine::GameObject* go = done.result;
    // With the spawner gone nobody would register or clear the new object, so it is destroyed at
    // once.
    if (!self) {
      engine::Object::Destroy(go);
      return;
    }
    go->SetActive(true);
    go->transform->SetPosition(position);
    auto* item = go->GetComponent<IngredientItem>();
    if (item == nullptr) return;
    item->gameManager = self->gameManager;
    go->name = name;
    self->AddToListOfAllItem(item);
    if (freeze) item->FreezeForTutorial();
    // HideItemsAndObstacleAtEndGame reaches only icons already registered, so one that loads later
    // is hidden here. It is registered first, so the next clearing still finds it.
    if (self->boardHidden_) go->SetActive(false);
    (void)refill;
  });
}

// ---------------------------------------------------------------- refill

void RumbleSpawningManager::SpawnItemRefillGeneral(int count) {
  if (RoundOver(gameManager.get())) return;
  SpawnRefillCoreAndMakeSureEnough(count);
}

void RumbleSpawningManager::SpawnRefillCoreAndMakeSureEnough(int count) {
  CheckAndSpawnForRefilling(count);
  // This routine has no stored handle, so StopRefillItem does not end it and each call adds
  // another top-up.
  engine::Routines::Run(RefillToMakeSureEnoughItems(), this);
}

void RumbleSpawningManager::CheckAndSpawnForRefilling(int count) {
  // Only one refill runs at a time, and a new request drops what the old one still owed. If a
  // refill of 5 is cut off after 2, the missing 3 are left to the later top-up.
  StopRefillItem();
  _refillItemCo = engine::Routines::Run(CheckAndSpawnCo(count), this);
}

void RumbleSpawningManager::StopRefillItem() {
  if (_refillItemCo.IsRunning()) _refillItemCo.Stop();
}

engine::Routine RumbleSpawningManager::CheckAndSpawnCo(int count) {
  const std::vector<engine::Vector3> points = _currentFrame ? _currentFrame->RefillPoints() : std::vector<engine::Vector3>{};
  if (points.empty()) co_return;
  int spawned = 0;
  // Tries one random point per pass and counts only free ones. On a full board it keeps waiting
  // until a place opens or the routine is stopped.
  while (spawned < count) {
    const engine::Vector3 point = points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
    if (CheckRefillPointAvailable(point) == 0) {
      SpawnItemAt(point);
      // Counted even when SpawnItemAt declines because the round has ended, so the loop still
      // finishes.
      ++spawned;
    }
    co_await engine::NextFrame{};
    // After the first icon each pass takes two frames: with free points throughout, a count of 3
    // spawns on frames 0, 2 and 4.
    if (spawned > 0) co_await engine::NextFrame{};
  }
}

// Returns how many colliders lie within the radius, at most 3 as the array holds no more. Callers
// need only tell zero, a free point, from the rest. With the default mask, Clearance Sweeps do not
// block a point.
int RumbleSpawningManager::CheckRefillPointAvailable(engine::Vector3 pos) const {
  std::array<engine::Collider2D*, 3> found{};
  return engine::Physics2D::OverlapCircleNonAlloc({pos.x, pos.y}, kFreePointRadius, found, itemAndObstacleLayer);
}

engine::Routine RumbleSpawningManager::RefillToMakeSureEnoughItems() {
  co_await engine::WaitForSeconds{engine::Random::Range(kTopUpMinSeconds, kTopUpMaxSeconds)};
  // With capacity 40, 33 icons and 4 obstacles, 3 are requested. The count is taken after the
  // wait, so icons that finished loading meanwhile are included.
  const int deficit = capacity() - static_cast<int>(allItems.size()) - static_cast<int>(allObstacles.size());
  if (deficit > 0) CheckAndSpawnForRefilling(deficit);
}

void RumbleSpawningManager::SpawnItemAt(engine::Vector3 pos) {
  // Checked again here because a refill started earlier can still be running when the round ends.
  if (RoundOver(gameManager.get())) return;
  const IngredientType type = ShuffleAndGetOneType();
  SpawnIcon(type, pos, std::string(IngredientName(type)), false, true);
}

void RumbleSpawningManager::InstantiateClearanceObj(engine::Vector3 transformPosition) {
  if (!clearancePool) return;
  // At the limit all sweeps on the board go back to the pool to make room, so the new one is
  // placed rather than refused.
  if (clearancePool->spawnedCount() >= clearancePool->capacity) clearancePool->DespawnAll();
  engine::GameObject* go = clearancePool->Spawn(transformPosition, clearanceParent ? clearanceParent.get() : transform);
  if (go == nullptr) return;
  // A reused object can still carry the rotation it had when it was returned.
  go->transform->SetEulerZ(0);
  if (auto* sweep = go->GetComponent<ClearanceItem>()) sweep->Init(gameManager.get(), clearancePool.get());
  PlaySound(Audio::PrepRumble_Clearance_Sweep_Appear);
}

// ---------------------------------------------------------------- registries

void RumbleSpawningManager::AddToListOfAllItem(IngredientItem* item) {
  // A second entry for the same icon would count twice in the top-up and leave the board short.
  if (std::find(allItems.begin(), allItems.end(), item) == allItems.end()) allItems.emplace_back(item);
}

void RumbleSpawningManager::AddToListOfObstacle(ObstacleItem* obstacle) {
  if (std::find(allObstacles.begin(), allObstacles.end(), obstacle) == allObstacles.end()) {
    allObstacles.emplace_back(obstacle);
  }
}

void RumbleSpawningManager::ItemDestroyRemoveFromSurroundingList(engine::GameObject* go) {
  auto it = std::find(listOfAllItemSurroundButters.begin(), listOfAllItemSurroundButters.end(), go);
  if (it != listOfAllItemSurroundButters.end()) listOfAllItemSurroundButters.erase(it);
}

void RumbleSpawningManager::UnFreezeItems() {
  for (const auto& item : allItems) {
    if (item && item->IsFreeze) item->UnFreeze();
  }
}

void RumbleSpawningManager::PlaySoundObstacleSpawning() { PlaySound(Audio::PrepRumble_Obstacle_Spawn); }

// ---------------------------------------------------------------- end of round

void RumbleSpawningManager::HideItemsAndObstacleAtEndGame() {
  // The registries are kept, so DestroyAllItemsAndObstacles can still find the hidden objects.
  boardHidden_ = true;
  if (clearancePool) clearancePool->DespawnAll();
  for (const auto& item : allItems) {
    if (item) item->HideItemObj();
  }
  for (const auto& obstacle : allObstacles) {
    if (obstacle) obstacle->HideObstacleObj();
  }
}

void RumbleSpawningManager::HideCurrentFrameSprite() {
  if (_currentFrame) _currentFrame->HideSprite();
}

void RumbleSpawningManager::DestroyAllItemsAndObstacles() {
  // Must be cleared before the next round spawns, or its icons would be switched off as they
  // arrive.
  boardHidden_ = false;
  roundStopped_ = false;
  for (const auto& item : allItems) {
    if (item) engine::Object::Destroy(item->gameObject);
  }
  for (const auto& obstacle : allObstacles) {
    if (obstacle) engine::Object::Destroy(obstacle->gameObject);
  }
  if (!allItems.empty()) {
    for (const auto& item : allItems) {
      if (item) engine::Assets::ReleaseInstance(item->gameObject);
    }
    allItems.clear();
  }
  if (!allObstacles.empty()) {
    for (const auto& obstacle : allObstacles) {
      if (obstacle) engine::Assets::ReleaseInstance(obstacle->gameObject);
    }
    allObstacles.clear();
  }
}

void RumbleSpawningManager::HideAllFrames() {
  for (const auto& frame : allFrameItems) {
    if (frame) frame->DeActive();
  }
}

void RumbleSpawningManager::ResetClearancePool() {
  if (clearancePool) clearancePool->DespawnAll();
}

void RumbleSpawningManager::StopRoundActivity() {
  roundStopped_ = true;
  StopRefillItem();
  StopMultipleButter();
  // Reaches the delayed top-ups too, which were started with this component as owner but without a
  // handle.
  engine::Routines::StopAllOwnedBy(this);
}

}  // namespace PrepRumble
