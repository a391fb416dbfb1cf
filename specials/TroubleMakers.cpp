/*
 * Gives the three trouble-makers what sets them apart on top of the shared chase-out behaviour.
 * The message that an intro is done calls Hangout, which starts the mischief: Brutus's collider,
 * Cranky's ink loop and change to the customer flow, or Greedy's shell trigger. While the state is
 * Hangout, SpecialUpdate steers them: Brutus and Cranky after customers, Greedy after shells.
 * OnLeave, ResetUI and Reset undo this, so anything new that Hangout starts needs its counterpart
 * in one of them, because the customers are pooled and come back.
 */
#include "specials/TroubleMakers.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "floor/ShellOnGround.h"
#include "specials/InkOnGroundItem.h"
#include "staff/InkAndTrashController.h"
#include "server/DataManager.h"

using Restaurant::State;

namespace {

// A point that is not set in the scene counts as the origin.
engine::Vector3 PointOf(const engine::Ref<engine::Transform>& point) {
  return point ? point->position() : engine::Vector3{};
}

}  // namespace

// ---------------------------------------------------------------- Brutus

engine::Vector3 BrutusTheBully::WaitingPoint() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? PointOf(c->waitingPoint_BrutusTheBully) : engine::Vector3{};
}

// Points straight into the controller's list, without a copy; null means there is no controller.
// Callers must not keep it beyond the controller's life.
const std::vector<engine::Ref<engine::Transform>>* BrutusTheBully::HangingOutPoints() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? &c->hangoutPoints_BrutusTheBully : nullptr;
}

void BrutusTheBully::AddListeners() {
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneBrutus, this, &BrutusTheBully::Hangout);
}
// Must name the same event and method as AddListeners, since that pair is what identifies the
// listener to remove.
void BrutusTheBully::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneBrutus, this, &BrutusTheBully::Hangout);
}

// The collider goes on before the shared hangout begins, so he can chase customers out from its
// first moment.
void BrutusTheBully::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  TurnOn_CustomerCollider();
  SpecialCustomerChasable::Hangout(shouldUpdateStayAtRestaurantTime);
}

void BrutusTheBully::SpecialUpdate() {
  if (currentState == State::Hangout) ChaseNearestCustomerOrHangout();
}

// Both ways out switch the collider off; doing it twice does no harm.
void BrutusTheBully::OnLeave() { TurnOff_CustomerCollider(); }
void BrutusTheBully::ResetUI() { TurnOff_CustomerCollider(); }

void BrutusTheBully::TurnOn_CustomerCollider() {
  if (customerCollider) customerCollider->SetActive(true);
}
void BrutusTheBully::TurnOff_CustomerCollider() {
  if (customerCollider) customerCollider->SetActive(false);
}

// ---------------------------------------------------------------- Cranky

engine::Vector3 CrankyInky::WaitingPoint() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? PointOf(c->waitingPoint_Cranky) : engine::Vector3{};
}

const std::vector<engine::Ref<engine::Transform>>* CrankyInky::HangingOutPoints() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? &c->hangoutPoints_CrankyInky : nullptr;
}

void CrankyInky::AddListeners() {
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneCranky, this, &CrankyInky::Hangout);
}
void CrankyInky::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneCranky, this, &CrankyInky::Hangout);
}

// Both attributes are whole numbers stored as floats: a percentage for the spawn rate and a number
// of seconds between blots.
void CrankyInky::CalculateAttributes() {
  SpecialCustomerChasable::CalculateAttributes();
  increaseSpawnRatePercent = static_cast<float>(GetAttributeAsInt(customer_flow_update));
  intervalSpewTrash = static_cast<float>(GetAttributeAsInt(interval_spew_trash));
}

void CrankyInky::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  // Hangout can run more than once in a visit. Without the flag the percentage could be applied to
  // a rate already changed: at 50 percent, 2 would become 3 and then 4.5. Reset clears it for the
  // next visit.
  if (!_isChangeCustomerFlowAlready) {
    _isChangeCustomerFlowAlready = true;
    ChangeCustomerFlow();
  }
  LoopSpawnInks();
  SpecialCustomerChasable::Hangout(shouldUpdateStayAtRestaurantTime);
}

void CrankyInky::SpecialUpdate() {
  if (currentState == State::Hangout) ChaseNearestCustomerOrHangout();
}

void CrankyInky::ChangeCustomerFlow() {
  DataManager* data = Data();
  // Skipper's change takes precedence, and a rate of zero or less is left alone.
  if (data == nullptr || data->spawnRateChangedBy_SkipperMusician || data->customerSpawnRate <= 0) return;
  const float previous = data->customerSpawnRate;
  // A rate of 2 with -50 percent gives 2 - 1 = 1. With -100 percent it would be 0, so the floor
  // keeps it at 0.1 and customers still come.
  const float next = std::max(0.1f, previous + previous * increaseSpawnRatePercent / 100.0f);
  data->SpawnRateChangeBy_Cranky(next);
  Utilities::DebugUtil::Log(
      fmt::format("Cranky - Change spawn_rate to new value = {0} | cache value = {1}", next, previous));
}

void CrankyInky::ResetCustomerFlow() {
  DataManager* data = Data();
  if (data == nullptr) return;
  // His own claim is dropped first. The cached rate comes back only if neither Skipper nor Daisy
  // still holds a change, as it would otherwise wipe out theirs.
  data->spawnRateChangedBy_Cranky = false;
  if (!data->spawnRateChangedBy_SkipperMusician && !data->spawnRateChangedBy_DivaDaisy) {
    data->ResetCustomerSpawnRateToCache();
  }
}

void CrankyInky::LoopSpawnInks() {
  // A second Hangout starts the wait afresh instead of running two loops side by side.
  StopLoopSpawnInkCo();
  if (!(intervalSpewTrash > 0)) {
    // The loop needs a positive wait: without one he throws no ink.
    engine::Log::Warning(fmt::format("Cranky Inky throws no ink: \"interval_spew_trash\" is {0}.", intervalSpewTrash));
    return;
  }
  if (gameObject->activeInHierarchy()) _loopSpawnInkCo = StartCoroutine(LoopSpawnInksCo());
}

engine::Routine CrankyInky::LoopSpawnInksCo() {
  for (;;) {
    // Waits before each throw, the first included: an interval of 10 gives blots at about 10, 20
    // and 30 seconds. The loop has no end of its own; StopLoopSpawnInkCo ends it.
    co_await engine::WaitForSeconds{intervalSpewTrash};
    SpawnInk_();
  }
}

void CrankyInky::StopLoopSpawnInkCo() {
  if (_loopSpawnInkCo.IsRunning()) _loopSpawnInkCo.Stop();
  _loopSpawnInkCo = {};
}

engine::GameObject* CrankyInky::SpawnInk_() {
  // A blot pays in the visit it was thrown in; none before the server has
  // handed the visit out.
  if (visitPending()) return nullptr;
  // Reset sets the index to -1, so the first blot of a visit uses look 0. The looks then follow in
  // turn and start over after InkLooks of them.
  _inkIndexForShowingSprite = (_inkIndexForShowingSprite + 1) % InkLooks;
  using GameController::StaffController::InkAndTrashController;
  InkAndTrashController* dirt = InkAndTrashController::Instance();
  if (dirt == nullptr) return nullptr;
  engine::GameObject* ink = dirt->SpawnInkOnGround(transform->position() + throwInkOffset);
  if (ink == nullptr) return nullptr;
  if (auto* item = ink->GetComponent<InkOnGroundItem>()) {
    // The visit is set before the throw, so the blot already carries it when it starts to move.
    item->visitId = visitId;
    item->ThrowItOnGround(_inkIndexForShowingSprite);
  }
  return ink;
}

// Ends the ink loop as well as the flow change; otherwise he would go on throwing ink on his way
// out.
void CrankyInky::OnLeave() {
  StopLoopSpawnInkCo();
  ResetCustomerFlow();
}

void CrankyInky::Reset() {
  SpecialCustomerChasable::Reset();
  _inkIndexForShowingSprite = -1;
  _isChangeCustomerFlowAlready = false;
}

// ---------------------------------------------------------------- Greedy

void GreedyCrowley::OnEnable() {
  SpecialCustomerChasable::OnEnable();
  if (!_shellOnGroundPoolManager) _shellOnGroundPoolManager = ShellOnGroundPoolManager::Instance();
}

engine::Vector3 GreedyCrowley::WaitingPoint() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? PointOf(c->waitingPoint_Greedy) : engine::Vector3{};
}

const std::vector<engine::Ref<engine::Transform>>* GreedyCrowley::HangingOutPoints() const {
  const CustomerControllerSpecial* c = Controller();
  return c != nullptr ? &c->hangoutPoints_Greedy : nullptr;
}

void GreedyCrowley::AddListeners() {
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneGreedyCrowly, this, &GreedyCrowley::Hangout);
  engine::Messenger::AddListener(RestaurantEvent::NewShellSpawnedInRestaurant, this,
                                 &GreedyCrowley::ReceivedEvent_ShellSpawnedInRestaurant);
}
void GreedyCrowley::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneGreedyCrowly, this, &GreedyCrowley::Hangout);
  engine::Messenger::RemoveListener(RestaurantEvent::NewShellSpawnedInRestaurant, this,
                                    &GreedyCrowley::ReceivedEvent_ShellSpawnedInRestaurant);
}

void GreedyCrowley::CalculateAttributes() {
  SpecialCustomerChasable::CalculateAttributes();
  maxShellCanSteal = GetAttributeAsInt(num_shell_steal_before_leave);
}

// The shell search comes after the shared hangout, so when there is a shell, the walk to it is the
// last move ordered.
void GreedyCrowley::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  TurnOnShellTrigger();
  SpecialCustomerChasable::Hangout(shouldUpdateStayAtRestaurantTime);
  StealOrHangout();
}

// Heads for the nearest shell at the faster pace, or strolls on when there is none. Walking there
// is all it does: the theft itself happens when the trigger meets the shell.
void GreedyCrowley::StealOrHangout() {
  if (!_shellOnGroundPoolManager) _shellOnGroundPoolManager = ShellOnGroundPoolManager::Instance();
  if (!_shellOnGroundPoolManager) return;
  if (engine::Transform* shell = _shellOnGroundPoolManager->SCus_Greedy_FindNearestShell(transform->position())) {
    SpeedUp();
    MoveToAPosition(shell->position());
    return;
  }
  ContinueHangout();
}

// Looks for the next shell only once he has arrived, unlike the other two, who search on every
// update.
void GreedyCrowley::SpecialUpdate() {
  if (currentState == State::Hangout && IsReachedDestination()) StealOrHangout();
}

// Lets a new shell turn him round in mid-walk, without waiting for him to arrive. During the intro
// it is ignored.
void GreedyCrowley::ReceivedEvent_ShellSpawnedInRestaurant() {
  if (currentState == State::Hangout && !IsShowingIntro()) StealOrHangout();
}

void GreedyCrowley::StealShell(ShellOnGroundItem* shell) {
  // A shell counts once, and none count after he has begun to leave.
  if (shell == nullptr || shell->stolen || currentState == State::LeaveRestaurant) return;
  shell->StealByGreedy();
  ++stolenShellCount;
  // With a limit of 3, the third theft raises the count from 2 to 3 and sends him off, not angry.
  if (stolenShellCount >= maxShellCanSteal) LeaveRestaurant(false);
}

void GreedyCrowley::TurnOnShellTrigger() {
  if (stealShellTrigger) stealShellTrigger->SetActive(true);
}
void GreedyCrowley::TurnOffShellTrigger() {
  if (stealShellTrigger) stealShellTrigger->SetActive(false);
}

void GreedyCrowley::ResetUI() { TurnOffShellTrigger(); }

void GreedyCrowley::Reset() {
  SpecialCustomerChasable::Reset();
  stolenShellCount = 0;
}

// Finds shells by comparing two steps: objects in reach now that were not in inside_ after the
// last one have just entered. A shell that stays in reach is therefore tried once, and again only
// after it has been out of reach.
void Greedy_StealShellTrigger::FixedUpdate() {
  if (!greedyCrowley) return;
  const engine::Vector3 at = transform->position();
  std::unordered_set<const engine::GameObject*> now;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, radius, engine::Physics2D::kAllLayers)) {
    if (c == nullptr || !c->CompareTag(ShellTag)) continue;
    now.insert(c->gameObject);
    if (inside_.count(c->gameObject) > 0) continue;
    // Entered this step.
    if (auto* shell = c->gameObject->GetComponent<ShellOnGroundItem>()) greedyCrowley->StealShell(shell);
    // The theft just made may have sent him away and switched this trigger off, so the remaining
    // shells are left alone.
    if (!greedyCrowley || !gameObject->activeInHierarchy()) return;
  }
  inside_ = std::move(now);
}
