#pragma once
// The island bear. Left alone it stands idle for three to four seconds and
// then walks to one of the island's hangout points, visiting every point
// once before any repeats; a tap on free ground sends it there; during the
// paw guidance it walks the trail to the spot and harvests or opens the
// store on arrival; while a harvest plays it stands still so the rewards can
// fly to it. TapToDirectBear decides where it goes, BearNavigation drives
// the navigation agent and the animation.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/nav/Navigation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "world/IslandUnits.h"

class HarvestManager;
class BearNavigation;
class IslandStoreManager;

enum class BearIslandState { Idle = 0, Roaming = 1, UnderClickDirection = 2, OnTheWayToSpot = 3 };

class TapToDirectBear : public GameController::CustomerMove {
 public:
  static constexpr float IdleMinSeconds = 3.0f;
  static constexpr float IdleMaxSeconds = 4.0f;

  engine::Ref<engine::Transform> bearHarvestPoint;  // where the harvest rewards fly to
  engine::Ref<BearNavigation> bearNavigation;
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::Transform>> roamingPoints;
  std::vector<engine::Ref<engine::Transform>> roamingPointsCache;  // not yet visited in this round
  bool isInHarvestInstruction = false;
  bool isInHarvesting = false;
  bool isPausing = false;
  engine::Ref<engine::Transform> pathStartingPoint;
  engine::Ref<engine::Transform> pathEndingPoint;

  void Start() override;
  void Update() override;
  void OnDestroy() override { roamingPointsCache.clear(); }

  void InHarvesting();
  void ResetHarvesting();
  void FinishInstructionCanGoRoaming();
  void SetBearUnderHarvestInstruction();
  void SetBearToStartingPointOfPath(engine::Vector3 point);
  void StopCountDown();
  void AgentMoving_ChangeStateTo_OnTheWayToSpot();
  void SetNewPositionAndCancelRoaming(float x, float y);
  // A tap on free ground at a world point.
  void BearDirector_HandleClicking(float x, float y);
  void PauseCustomer() override {}
  void UnPauseCustomer() override;

  void PlayIdleAndCountDownToGoRoaming();
  void CountDownForRoaming();
  void GoRoaming();
  // The next hangout point of this round (null without any).
  engine::Transform* RandomAHangoutPoint();

  bool roamingCountdownRunning() const { return _roamingCo.IsRunning(); }

 private:
  bool Held() const { return isInHarvestInstruction || isInHarvesting || isPausing; }
  engine::RoutineHandle _roamingCo;
};

class BearNavigation : public engine::Component {
 public:
  static constexpr const char* Walking = "walking";
  static constexpr const char* Idle = "idle";

  BearIslandState currentState = BearIslandState::Idle;
  engine::Ref<HarvestManager> harvestManager;
  engine::Ref<IslandStoreManager> islandStoreManager;
  engine::Ref<engine::NavMeshAgent> agent;
  bool isOnPath = false;
  engine::Ref<engine::Animator> animator;
  engine::Ref<TapToDirectBear> director;
  engine::Ref<engine::SpriteRenderer> bearSprite;
  std::string _currentState;

  void Start() override;
  void Update() override;

  void AgentMoving_ChangeStateTo_Roaming(engine::Vector3 target);
  void AgentMoving_ChangeStateTo_UnderClickDirection(engine::Vector3 target);
  void AgentMoving_ChangeStateTo_OnTheWayToSpot(engine::Vector3 target);
  void PlayIdle() { ChangeAnimationState(Idle); }
  void StopMovingAndPlayIdling();
  void StopAgent();
  void ResumeAgent();
  void ChangeState(BearIslandState state) { currentState = state; }
  void ChangeAnimationState(const std::string& name);
  // Whether the agent has arrived where it was sent.
  bool Arrived() const;

 private:
  void StartWalk(engine::Vector3 target, BearIslandState state);
  void OnArrived();
};
