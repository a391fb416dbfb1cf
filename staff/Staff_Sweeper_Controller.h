#pragma once
// The sweeper: works and rests in turns. While it works it walks to the
// nearest trash or ink (the dirt removes itself when the sweeper's triggers,
// tagged "Sweeper", touch it) or wanders when the floor is clean; when a
// troublemaker hangs out it chases it at a higher speed and kicks at it
// (the troublemaker counts the hits). While it rests it stands and strolls.
// Each change between work and rest is announced with
// "StaffRestStateChanged" (4, resting); a work period that ends inside the
// door's transition area runs on until the sweeper has left it.
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "staff/StaffBase.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine
class SpecialCustomer;

namespace GameController::StaffController {

class Staff_Sweeper_Controller : public StaffBase {
 public:
  static constexpr const char* TriggerTag = "Sweeper";
  static constexpr float IdleTimerConst = 15.0f;
  static constexpr float FastSpeed = 6.0f;
  static constexpr float NormalSpeed = 3.5f;
  static constexpr float KickDistance = 3.5f;
  static constexpr float KickTime = 0.45f;
  static constexpr float LerpSpeed = 5.5f;

  engine::Vector2 roomMinBounds{};
  engine::Vector2 roomMaxBounds{};
  float timer = 0;
  float idleTimer = IdleTimerConst;
  engine::Ref<SpecialCustomer> currentTroublemaker;
  bool isEscorting = false;
  float cleaningTimeByLevel = 0;
  float restTime = 0;
  int decrease_number_tap_to_chase_customer = 0;
  std::vector<engine::Ref<engine::BoxCollider2D>> triggers;
  float elapsedTime = 0;

  void Setup() override;
  void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void CallApi_ToGetLevel();
  void Start_ThisSweeper();
  void Working();
  void IdleStand();
  void IdleWalking();
  void Hangout();
  void CheckToHangoutOrCleanTrash();
  void ChangeToState_Chase();
  void HandleStaffBehavior();
  void CheckFlipping_Update();
  void SpeedUp();
  void ResetSpeed();
  void Active_Triggers();
  void Hide_Triggers();

  engine::GameObject* NearestGo_InkOrTrash() const;
  void CheckNewNearestInkOrTrash();
  void NewTrashSpawned();
  void CheckIfAnyBadCustomerIsHangout();
  void OnChaseOutBadCustomerSuccess();
  engine::Vector3 ClampPositionToRoom(engine::Vector3 p) const;
  void WorkingState_SendEventTo_DecreaseNumberTapToChaseOfTroubleMaker();
  void RestState_ResetNumberTapToChaseOfTroubleMaker();

  bool isKicking() const { return _isKicking; }

 private:
  engine::Routine Kick();
  void SetTriggers(bool on);
  void WalkTo(engine::Vector3 target);

  bool _isKicking = false;
  bool _isActive = true;
  float _lastPosX = 0;
  float _lastPosY = 0;
  bool listening_ = false;
};

// A troublemaker's part that notices the sweeper's triggers; it does nothing
// with them (the hits are counted by the troublemaker itself).
class Sweeper_InteractWithTroubleMaker : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void CleanBySweeper() {}
};

}  // namespace GameController::StaffController
