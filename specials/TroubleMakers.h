#pragma once
// The three trouble-makers. Brutus the Bully runs at diners and chases out
// every customer his collider touches; Cranky Inky throws ink on the floor
// and makes customers come less often while he is in; Greedy Crowley walks
// to the shells on the floor and steals them, leaving once he has enough.
// Each hangs out with a chase-out bar from the end of its intro on.
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "specials/SpecialCustomerChasable.h"

class ShellOnGroundPoolManager;
class ShellOnGroundItem;

class BrutusTheBully : public SpecialCustomerChasable {
 public:
  // The box that chases out what it touches; on only while he hangs out.
  engine::Ref<engine::GameObject> customerCollider;

  float NormalSpeed() const override { return 5.0f; }
  engine::Vector3 WaitingPoint() const override;
  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  void OnLeave() override;
  void ResetUI() override;

  void TurnOn_CustomerCollider();
  void TurnOff_CustomerCollider();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

class CrankyInky : public SpecialCustomerChasable {
 public:
  static constexpr int InkLooks = 3;

  float increaseSpawnRatePercent = 0;
  float intervalSpewTrash = 0;
  int _inkIndexForShowingSprite = -1;
  bool _isChangeCustomerFlowAlready = false;
  // Where ink leaves him, from his position (template value).
  engine::Vector3 throwInkOffset{};
  engine::RoutineHandle _loopSpawnInkCo;

  float NormalSpeed() const override { return 5.0f; }
  engine::Vector3 WaitingPoint() const override;
  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  void CalculateAttributes() override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  void OnLeave() override;
  void Reset() override;

  void ChangeCustomerFlow();
  void ResetCustomerFlow();
  void LoopSpawnInks();
  engine::Routine LoopSpawnInksCo();
  void StopLoopSpawnInkCo();
  // Throws one blot, in the next of the three looks; null without an ink template.
  engine::GameObject* SpawnInk_();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

class GreedyCrowley : public SpecialCustomerChasable {
 public:
  int maxShellCanSteal = -1;
  int stolenShellCount = 0;
  engine::Ref<ShellOnGroundPoolManager> _shellOnGroundPoolManager;
  // The child whose touch steals shells; on only while he hangs out.
  engine::Ref<engine::GameObject> stealShellTrigger;

  void OnEnable() override;
  engine::Vector3 WaitingPoint() const override;
  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  void CalculateAttributes() override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  void Reset() override;
  void ResetUI() override;

  void StealOrHangout();
  void ReceivedEvent_ShellSpawnedInRestaurant();
  void TurnOnShellTrigger();
  void TurnOffShellTrigger();
  // A shell his trigger touched: stolen, and he leaves once he has enough.
  void StealShell(ShellOnGroundItem* shell);

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

// Greedy's steal trigger. Floor shells sit on a physics layer that touches
// nothing (they are only found by queries), so the trigger finds the shells
// inside its circle with a query each step, and a shell entering it is one
// that was not inside at the step before.
class Greedy_StealShellTrigger : public engine::Component {
 public:
  static constexpr const char* ShellTag = "Shell";
  engine::Ref<GreedyCrowley> greedyCrowley;
  float radius = 0.5f;

  void OnEnable() override { inside_.clear(); }
  void FixedUpdate() override;

 private:
  std::unordered_set<const engine::GameObject*> inside_;
};
