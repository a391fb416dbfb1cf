#pragma once
// The restaurant's working bears other than the sweeper:
// - the chef wanders the kitchen, pausing 1 to 2.5 s at each point, and sets
//   the player's cooking time from its star;
// - the server walks the dining room while it works and stands while it
//   rests, in turns of its work and rest lengths;
// - the cashier alternates two animations at the till every 30 s;
// - the influencer stands and streams while it works, which shortens the
//   customer arrival interval, and wanders while it rests;
// - the farmer and the fisher only stand (the restaurant does not hold them).
// Rest changes are announced with "StaffRestStateChanged" (staff id, resting).
#include "staff/StaffBase.h"

namespace GameController::StaffController {

class Staff_Chef_Controller : public StaffBase {
 public:
  static constexpr float MinPauseSeconds = 1.0f;
  static constexpr float MaxPauseSeconds = 2.5f;

  void Setup() override;
  void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) override;
  void Update() override;

  void CallApi_ToGetCookingTime();
  void StateWorking_ReachTarget();
  void Hangout();
  // The cooking time a chef's reduction gives: never below 0 s.
  static float CookingTimeWith(float configuredSeconds, float reduction);
};

class Staff_Server_Controller : public StaffBase {
 public:
  float timer = 0;
  bool checkingState = false;
  float servingTime = 0;
  float restTime = 0;

  void Setup() override;
  void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) override;
  void Update() override;

  void CallApiToGetAttribute();
  void Start_GusTheServer();
  void Hangout();

 private:
  void Step();
};

class Staff_Cashier_Controller : public StaffBase {
 public:
  static constexpr float IntervalTime = 30.0f;
  bool isPlayingIdle = true;

  void Setup() override;
  void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) override;
  void ChangeAnimation();
};

class Staff_Influencer_Controller : public StaffBase {
 public:
  static constexpr float IdleTimerConst = 15.0f;
  float timer = 0;
  float staffInfluencerAttributeInPercent = 0;
  float newSpawnRate = 0;
  float idleTimer = IdleTimerConst;
  float servingTime = 0;
  float restTime = 0;

  void Setup() override;
  void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) override;
  void Update() override;

  void CallApi_ToGetLevel();
  void Start_ThisStaff();
  void Working();
  void IdleStand();
  void IdleWalking();
  void Hangout_Walking();
  void Hangout_Working();
  void DoLevelUp() {}
  // Shortens the arrival interval by the streaming percentage. The
  // reduction is taken from the interval in force before this bear's
  // streaming began, so a level-up while streaming replaces the reduction
  // instead of stacking a second one on it.
  void CustomerSpawnRate_ChangedByEffect();
  void CustomerSpawnRate_Reset();
  void PlayWorkingAndMoving();
  void PlayWalkingAndMoving();
  void PlayIdleAndStopMoving();
  void PlayWorkingAndStopMoving();

 private:
  bool reductionInForce_ = false;
  float baseSpawnRate_ = 0;  // the interval the reduction in force was taken from
};

class Staff_Farmer_Controller : public StaffBase {
 public:
  void Setup() override { PlayAnim_Idle(); }
};

class Staff_Fisher_Controller : public StaffBase {
 public:
  void Setup() override { PlayAnim_Idle(); }
};

}  // namespace GameController::StaffController
