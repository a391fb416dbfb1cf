// The obstacle rules of the spawner: starting obstacles, growth every fifth
// link, butter multiplying, renewal of cleared obstacles and the per-kind
// limits, each checked when its placement fires.
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"

namespace PrepRumble {

namespace {
void DebugLog(const std::string& text) {
  if (engine::Application::isDebugBuild()) engine::Log::Info(text);
}
}  // namespace

// Counts entries of allObstacles, skipping empty references. An obstacle that has been hit still
// counts until its OnDestroy takes it off the list.
int RumbleSpawningManager::CountObstacleTypeOf(ObstacleType type) const {
  int n = 0;
  for (const auto& obstacle : allObstacles) n += obstacle && obstacle->type == type ? 1 : 0;
  return n;
}

// Jellies are icons in a special state and not ObstacleItems, so they are counted through
// becameJelly in allItems.
int RumbleSpawningManager::CountJellies() const {
  int n = 0;
  for (const auto& item : allItems) n += item && item->becameJelly ? 1 : 0;
  return n;
}

// Picks a near icon, not strictly the nearest: each candidate is measured against the point
// shifted by its own random offset of up to 0.5 on x and y. With the point at 0, an icon at x = 1
// and offset -0.4 measures 1.4, while one at x = 1.3 and offset 0.4 measures 0.9 and wins. The
// result is null when the list holds no live icon.
IngredientItem* RumbleSpawningManager::GetClosestItem(const std::vector<engine::Ref<IngredientItem>>& enemies,
                                                      engine::Vector3 point) {
  IngredientItem* best = nullptr;
  float bestDistance = 0;
  for (const auto& candidate : enemies) {
    if (!candidate) continue;
    const float dx = engine::Random::Range(-0.5f, 0.5f);
    const float dy = engine::Random::Range(-0.5f, 0.5f);
    const engine::Vector3 p = candidate->transform->position();
    const float ex = p.x - (point.x + dx), ey = p.y - (point.y + dy), ez = p.z - point.z;
    const float distance = std::sqrt(ex * ex + ey * ey + ez * ez);
    if (best == nullptr || distance < bestDistance) {
      best = candidate.get();
      bestDistance = distance;
    }
  }
  return best;
}

// The enum value is the index into jellySprites; a value outside the list gives an empty name
// instead of reading past the end.
std::string RumbleSpawningManager::JellySpriteOf(IngredientType type) const {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= static_cast<int>(jellySprites.size())) return {};
  return jellySprites[static_cast<std::size_t>(i)];
}

// Finds the icon that a new obstacle will take over: the frame offers a point, then GetClosestItem
// picks an icon near it. Null means no frame, no free point or no icon, and callers must then
// place nothing. The argument is used just for the log text.
IngredientItem* RumbleSpawningManager::PlacementTarget(const char* kind) {
  const std::optional<engine::Vector3> point = _currentFrame ? _currentFrame->GetASpawnPointOfObstacle() : std::nullopt;
  if (!point) {
    DebugLog("current frame has no point to spawn obstacle");
    return nullptr;
  }
  IngredientItem* target = GetClosestItem(allItems, *point);
  if (target == nullptr) DebugLog(std::string(kind) + " Nearest item == null");
  return target;
}

// ---------------------------------------------------------------- placements

void RumbleSpawningManager::SpawnPotato() { engine::Routines::Run(SpawnPotatoCo(), this); }
void RumbleSpawningManager::SpawnCaramel() { engine::Routines::Run(SpawnCaramelCo(), this); }
void RumbleSpawningManager::SpawnIce() { engine::Routines::Run(SpawnIceCo(true), this); }
void RumbleSpawningManager::SpawnAJelly() { engine::Routines::Run(RenewJellyCo(), this); }

void RumbleSpawningManager::SpawnButter() {
  engine::Routines::Run(FirstTimeSpawnButter(engine::Random::Range(0.6f, 0.75f)), this);
}

// The two placements are separate coroutines, each with its own wait and its own random icon.
void RumbleSpawningManager::SpawnJellyInit() {
  SpawnAJelly();
  SpawnAJelly();
}

engine::Routine RumbleSpawningManager::SpawnPotatoCo() {
  co_await engine::WaitForSeconds{engine::Random::Range(0.5f, 0.7f)};
  // The count is taken after the wait, so it sees what was placed or cleared meanwhile. Placement
  // is refused only above the limit; a board holding exactly kMaxPotatoes still takes one more.
  if (CountObstacleTypeOf(ObstacleType::Potato) > kMaxPotatoes) co_return;
  IngredientItem* target = PlacementTarget("SpawnPotatoCo()");
  if (target == nullptr) co_return;
  target->BecomePotato();
  PlaySoundObstacleSpawning();
}

engine::Routine RumbleSpawningManager::SpawnCaramelCo() {
  co_await engine::WaitForSeconds{engine::Random::Range(0.5f, 0.7f)};
  if (CountObstacleTypeOf(ObstacleType::Caramel) > kMaxCaramels) co_return;
  IngredientItem* target = PlacementTarget("SpawnCaramelCo()");
  if (target == nullptr) co_return;
  target->BecomeCaramel();
  PlaySoundObstacleSpawning();
}

engine::Routine RumbleSpawningManager::SpawnIceCo(bool isFirstTimeSpawnIce) {
  co_await engine::WaitForSeconds{engine::Random::Range(0.5f, 0.7f)};
  // One ice cube at a time. A cleared cube asks for its successor 0.1 s before it is destroyed,
  // and the wait of at least 0.5 s above lets it leave allObstacles first; a shorter wait could
  // make the old cube block the new one.
  if (CountObstacleTypeOf(ObstacleType::Ice) > 0) co_return;
  IngredientItem* target = PlacementTarget("SpawnIceCo()");
  // PlacementTarget does not look at the icon's state, so a jelly is turned down here and this
  // placement is dropped without another try.
  if (target == nullptr || target->becameJelly) co_return;
  target->BecomeIce(isFirstTimeSpawnIce);
  PlaySoundObstacleSpawning();
}

engine::Routine RumbleSpawningManager::FirstTimeSpawnButter(float delay) {
  co_await engine::WaitForSeconds{delay};
  // Butter spreads by itself through MultipleButterCo, so a new one is placed only when none is
  // left on the board.
  if (CountObstacleTypeOf(ObstacleType::Butter) > 0) {
    DebugLog("More than 1 butter, so not spawn a NEW butter");
    co_return;
  }
  IngredientItem* target = PlacementTarget("SpawnButter()");
  if (target == nullptr) co_return;
  target->BecomeButter();
  PlaySoundObstacleSpawning();
  // Stopping the old loop first keeps a single spreading loop alive and gives the new butter a
  // full interval before it spreads.
  StopMultipleButter();
  MultipleButter();
}

// Unlike the other placements, this takes a random icon from the whole board and needs no point
// from the frame. An empty slot or a frozen icon ends the attempt, with no second pick.
engine::Routine RumbleSpawningManager::RenewJellyCo() {
  co_await engine::WaitForSeconds{engine::Random::Range(0.3f, 0.7f)};
  if (CountJellies() > kMaxJellies) co_return;
  if (allItems.empty()) co_return;
  IngredientItem* item = allItems[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allItems.size())))].get();
  if (item == nullptr) co_return;
  if (item->IsFrozen) {
    DebugLog("Item is frozen already, CAN'T become a jelly.");
    co_return;
  }
  item->BecomeJellyItem(JellySpriteOf(item->ingredientType));
}

// ---------------------------------------------------------------- butter

void RumbleSpawningManager::MultipleButter() { _multipleButterCo = engine::Routines::Run(MultipleButterCo(), this); }

void RumbleSpawningManager::StopMultipleButter() {
  if (_multipleButterCo.IsRunning()) _multipleButterCo.Stop();
}

// Once per interval, turns one icon that touches butter into butter. The candidates in
// listOfAllItemSurroundButters come from the contacts that the Butter component reports.
engine::Routine RumbleSpawningManager::MultipleButterCo() {
  while (!(gameManager && gameManager->isTimeUp)) {
    co_await engine::WaitForSeconds{kButterMultiplySeconds};
    if (listOfAllItemSurroundButters.empty()) {
      // This loop ends here; FirstTimeSpawnButter starts a fresh one once it has placed its
      // butter.
      SpawnButter();
      DebugLog("No item surrounds butter, Spawn a New butter");
      co_return;
    }
    if (CountObstacleTypeOf(ObstacleType::Butter) <= kMaxButters) {
      const auto& picked = listOfAllItemSurroundButters[static_cast<std::size_t>(
          engine::Random::Range(0, static_cast<int>(listOfAllItemSurroundButters.size())))];
      if (picked) {
        if (auto* icon = picked->GetComponent<IngredientItem>()) icon->BecomeButter();
      }
      PlaySoundObstacleSpawning();
    }
  }
}

// ---------------------------------------------------------------- growth and renewal

void RumbleSpawningManager::CountLinkageAndSpawnObstacle() { engine::Routines::Run(GrowAfterLink(), this); }

// Counts links and, at the threshold, places one more of each kind the round uses. With a
// threshold of five, the first four links just raise the count; the fifth places the obstacles and
// sets it back to 0. Hits on caramel, potato and jelly call ResetLinkageCount, so growth is meant
// for players who clear none of them.
engine::Routine RumbleSpawningManager::GrowAfterLink() {
  co_await engine::WaitForSeconds{kGrowthDelay};
  const bool potato = ObstacleContainsPotato();
  const bool caramel = ObstacleContainsCaramel();
  const bool jelly = ObstacleContainsJelly();
  // Butter and ice do not take part: butter grows on its own timer, and ice comes back through
  // RenewObstacle. Without one of these three kinds, links are not counted at all.
  if (!potato && !caramel && !jelly) co_return;
  _linkageCount += 1;
  if (_linkageCount < kGrowthEveryLinks) co_return;
  if (potato) SpawnPotato();
  if (caramel) SpawnCaramel();
  if (jelly) SpawnAJelly();
  _linkageCount = 0;
}

// Starts the delayed placement for a cleared obstacle's kind. The limits are checked later, inside
// each coroutine, so a request may end with nothing placed.
void RumbleSpawningManager::RenewObstacle(ObstacleType type) {
  // A round left from the pause window places nothing more.
  if (roundStopped_) return;
  switch (type) {
    case ObstacleType::Caramel: SpawnCaramel(); break;
    case ObstacleType::Potato: SpawnPotato(); break;
    case ObstacleType::Butter: SpawnButter(); break;
    case ObstacleType::Ice: SpawnIce(); break;
    case ObstacleType::Jelly: SpawnAJelly(); break;
    default: break;
  }
}

}  // namespace PrepRumble
