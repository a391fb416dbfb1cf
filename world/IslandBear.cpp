/*
 * Keeps the island bear moving in a loop: the director's idle countdown ends in a walk to a
 * hangout point, the mover polls for the arrival, and OnArrived starts the next countdown. A tap
 * on free ground or the guided walk to the spot breaks in by replacing the walk's target and
 * state. That state, set by StartWalk, decides what an arrival does. Three hold flags on the
 * director block roaming and taps, and the code that clears one also starts a fresh countdown, as
 * the old one may have run out unused.
 */
#include "world/IslandBear.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Input.h"
#include "frame/Services.h"
#include "server/DataManager.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"
#include "world/IslandStore.h"
#include "world/PawGuidance.h"

// ---------------------------------------------------------------- the director

namespace {
// The hold flags are read after the wait, so a harvest or guidance that began meanwhile still
// keeps the bear in place. A countdown that ends while the bear is held is spent and does not
// retry.
engine::Routine IdleCountdown(engine::Ref<TapToDirectBear> director, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // The bear can be destroyed during the wait.
  if (!director) co_return;
  if (!director->isInHarvestInstruction && !director->isInHarvesting && !director->isPausing) director->GoRoaming();
}
}  // namespace

void TapToDirectBear::Start() { PlayIdleAndCountDownToGoRoaming(); }

void TapToDirectBear::PlayIdleAndCountDownToGoRoaming() {
  if (bearNavigation) bearNavigation->PlayIdle();
  CountDownForRoaming();
}

void TapToDirectBear::StopCountDown() { _roamingCo.Stop(); }

void TapToDirectBear::CountDownForRoaming() {
  // At most one countdown may run; a leftover one would fire early and cut into the next idle
  // spell or walk.
  StopCountDown();
  _roamingCo = engine::Routines::Run(IdleCountdown(this, engine::Random::Range(IdleMinSeconds, IdleMaxSeconds)), this);
}

// Draws without putting back: with points A, B and C, a draw of B leaves A and C for the next two
// calls, and the fourth call refills the list. The last point of one round can therefore come up
// first in the next.
engine::Transform* TapToDirectBear::RandomAHangoutPoint() {
  if (roamingPointsCache.empty()) {
    for (const auto& point : roamingPoints) {
      if (point) roamingPointsCache.push_back(point);
    }
  }
  if (roamingPointsCache.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(roamingPointsCache.size()));
  engine::Transform* point = roamingPointsCache[static_cast<std::size_t>(index)].get();
  roamingPointsCache.erase(roamingPointsCache.begin() + index);
  return point;
}

void TapToDirectBear::GoRoaming() {
  engine::Transform* point = RandomAHangoutPoint();
  // An island without hangout points leaves the bear standing where it is.
  if (point == nullptr || !bearNavigation) return;
  bearNavigation->AgentMoving_ChangeStateTo_Roaming(point->position());
}

void TapToDirectBear::InHarvesting() {
  isInHarvesting = true;
  StopCountDown();
  if (bearNavigation) bearNavigation->StopMovingAndPlayIdling();
}

void TapToDirectBear::ResetHarvesting() {
  isInHarvesting = false;
  if (bearNavigation) {
    bearNavigation->ResumeAgent();
    bearNavigation->PlayIdle();
  }
  CountDownForRoaming();
}

void TapToDirectBear::FinishInstructionCanGoRoaming() {
  isInHarvestInstruction = false;
  CountDownForRoaming();
}

// A running countdown is left alone, since it sees the flag when it ends and does nothing.
void TapToDirectBear::SetBearUnderHarvestInstruction() {
  isInHarvestInstruction = true;
  if (pathStartingPoint) SetBearToStartingPointOfPath(pathStartingPoint->position());
}

void TapToDirectBear::SetBearToStartingPointOfPath(engine::Vector3 point) {
  if (!bearNavigation) return;
  // Cleared so that Update does not take the new standing place for the end of the dropped walk.
  bearNavigation->isOnPath = false;
  bearNavigation->currentState = BearIslandState::Idle;
  const engine::Vector3 here = bearNavigation->transform->position();
  if (bearNavigation->agent && bearNavigation->agent->isOnNavMesh()) {
    // A warp also drops the walk under way, so the bear stays put at the start.
    bearNavigation->agent->Warp({point.x, point.y, here.z});
  } else {
    bearNavigation->transform->SetPosition({point.x, point.y, here.z});
  }
}

void TapToDirectBear::AgentMoving_ChangeStateTo_OnTheWayToSpot() {
  if (bearNavigation && pathEndingPoint)
    bearNavigation->AgentMoving_ChangeStateTo_OnTheWayToSpot(pathEndingPoint->position());
}

void TapToDirectBear::SetNewPositionAndCancelRoaming(float x, float y) {
  // Otherwise the countdown could end mid-walk and swap the tapped point for a hangout point.
  // OnArrived starts the next one.
  StopCountDown();
  if (bearNavigation) bearNavigation->AgentMoving_ChangeStateTo_UnderClickDirection({x, y, 0});
}

void TapToDirectBear::BearDirector_HandleClicking(float x, float y) {
  DataManager* data = Data();
  if ((data != nullptr && data->isShowingUI) || Held()) return;
  SetNewPositionAndCancelRoaming(x, y);
}

void TapToDirectBear::UnPauseCustomer() {
  isPausing = false;
  if (bearNavigation) {
    bearNavigation->ResumeAgent();
    bearNavigation->PlayIdle();
  }
  CountDownForRoaming();
}

void TapToDirectBear::Update() {
  if (!engine::Input::GetMouseButtonDown(0) || !mainCamera) return;
  // A press on the HUD or a view is the UI's, not the island's.
  if (engine::EventSystem::IsPointerOverUI()) return;
  const engine::Vector3 screen = engine::Input::mousePosition();
  const engine::Vector3 world = mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Free ground only: a tap on the spot, the store, a unit, a paw or the bear is theirs.
  if (engine::Physics2D::OverlapPoint(world.xy()) != nullptr) return;
  BearDirector_HandleClicking(world.x, world.y);
}

// ---------------------------------------------------------------- the mover

void BearNavigation::Start() {
  if (agent) {
    // The sprite is flat, so the agent must not turn it towards its path or tilt it to the mesh's
    // up axis; StartWalk mirrors it instead.
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    agent->acceleration = 8.0f;
    agent->angularSpeed = 100.0f;
  }
  currentState = BearIslandState::Idle;
}

void BearNavigation::ChangeAnimationState(const std::string& name) {
  // Compares animation names, which are kept apart from the walk state in currentState; a repeated
  // request does not play the clip again.
  if (name == _currentState) return;
  if (animator) animator->Play(name);
  _currentState = name;
}

// Replaces any walk under way. The sprite is flipped to face right: from x = 2 to a target at x =
// 5 flipX becomes true, to x = 1 false, and an equal x counts as right. isOnPath is raised last,
// once the state and destination belong to the new walk.
void BearNavigation::StartWalk(engine::Vector3 target, BearIslandState state) {
  isOnPath = false;
  ChangeAnimationState(Walking);
  const bool faceRight = target.x >= transform->position().x;
  if (bearSprite && bearSprite->flipX != faceRight) bearSprite->flipX = faceRight;
  currentState = state;
  if (agent) agent->SetDestination({target.x, target.y, transform->position().z});
  isOnPath = true;
}

void BearNavigation::AgentMoving_ChangeStateTo_Roaming(engine::Vector3 target) {
  StartWalk(target, BearIslandState::Roaming);
}

void BearNavigation::AgentMoving_ChangeStateTo_UnderClickDirection(engine::Vector3 target) {
  StartWalk(target, BearIslandState::UnderClickDirection);
}

void BearNavigation::AgentMoving_ChangeStateTo_OnTheWayToSpot(engine::Vector3 target) {
  StartWalk(target, BearIslandState::OnTheWayToSpot);
}

void BearNavigation::StopMovingAndPlayIdling() {
  StopAgent();
  PlayIdle();
}

void BearNavigation::StopAgent() {
  if (agent) agent->Stop();
}

void BearNavigation::ResumeAgent() {
  if (agent) agent->Resume();
}

bool BearNavigation::Arrived() const {
  // While a path is still being worked out, the remaining distance says nothing about the new
  // target.
  if (!agent || !agent->isOnNavMesh() || agent->pathPending()) return false;
  if (agent->remainingDistance() > agent->stoppingDistance) return false;
  // Being within the stopping distance is not enough: an agent that still has a path must also
  // have come to rest, or the idle clip would start while the bear is sliding.
  return !agent->hasPath() || agent->velocity().SqrMagnitude() == 0.0f;
}

void BearNavigation::Update() {
  if (!isOnPath || !Arrived()) return;
  OnArrived();
}

void BearNavigation::OnArrived() {
  // Lowered before anything else so that one walk gives one arrival, and a walk started from the
  // code below keeps its own flag.
  isOnPath = false;
  PlayIdle();
  switch (currentState) {
    case BearIslandState::Roaming:
      if (director) director->CountDownForRoaming();
      break;
    case BearIslandState::UnderClickDirection:
      currentState = BearIslandState::Idle;
      if (director) director->CountDownForRoaming();
      break;
    case BearIslandState::OnTheWayToSpot: {
      DataManager* data = Data();
      // In these tutorials reaching the spot neither harvests nor opens the store; the bear just
      // goes back to its idle loop.
      if (data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling)) {
        if (director) director->CountDownForRoaming();
        break;
      }
      if (harvestManager) {
        engine::Log::Info(
            fmt::format("ReachedHarvestSpot CheckTo_DoHarvest_OrOpenStore (do harvest) | isPlayingInstruction = {0}",
                        harvestManager->isPlayingInstruction));
        harvestManager->isPlayingInstruction = false;
        if (HarvestItem* spot = harvestManager->harvestItem.get()) {
          if (spot->harvestable) spot->DoHarvesting();
          // A spot that cannot be harvested takes the player's taps again.
          else
            spot->clicked = false;
        }
      } else if (islandStoreManager) {
        engine::Log::Info(
            fmt::format("ReachedHarvestSpot CheckTo_DoHarvest_OrOpenStore (open store) | isPlayingInstruction = {0}",
                        islandStoreManager->isPlayingInstruction));
        islandStoreManager->isPlayingInstruction = false;
        if (islandStoreManager->islandStoreItem)
          islandStoreManager->islandStoreItem->BearNavigation_ReachedHarvestSpot();
      }
      // This also runs right after a harvest has begun. If the bear is then marked as harvesting,
      // the countdown ends without a walk, and ResetHarvesting starts a new one.
      if (director) director->CountDownForRoaming();
      break;
    }
    case BearIslandState::Idle:
      break;
  }
}
