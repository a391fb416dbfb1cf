/*
 * Runs the sweeper's alternation of work and rest, with a chase that can take over during work.
 * Update counts the period down and hands each remaining frame to HandleStaffBehavior, which acts
 * on staffState. Messages heard while the bear is enabled feed that loop: new trash redirects a
 * working sweeper, and customer messages set or clear currentTroublemaker, which the working state
 * checks before it starts a chase. Nothing moves until the server's answer has reached
 * Start_ThisSweeper.
 */
#include "staff/Staff_Sweeper_Controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "frame/BroadCastEvent.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Utilities/EnumTable.h"
#include "restaurant/Customer.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SpecialCustomer.h"
#include "staff/InkAndTrashController.h"
#include "server/Records/StaffRecords.h"

namespace GameController::StaffController {

using Utilities::BroadCastEvent;
using Utilities::DebugUtil;

namespace {

// Looks the scene master up on each call instead of keeping a pointer. Null means a link in the
// chain is absent, which the caller treats as having no special customers.
CustomerControllerSpecial* SpecialCustomers() {
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  if (master == nullptr || !master->customerController) return nullptr;
  return master->customerController->customerControllerSpecial.get();
}

}  // namespace

void Staff_Sweeper_Controller::OnEnable() {
  StaffBase::OnEnable();
  // Guards just the three listeners below against being added twice; the base class keeps a
  // private flag of the same name for its own.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::NewTrashSpawned, this, &Staff_Sweeper_Controller::NewTrashSpawned);
  engine::Messenger::AddListener(RestaurantEvent::BadCustomerHangout, this,
                                 &Staff_Sweeper_Controller::CheckIfAnyBadCustomerIsHangout);
  engine::Messenger::AddListener(RestaurantEvent::SweeperSuccessChasingOutTroubleMaker, this,
                                 &Staff_Sweeper_Controller::OnChaseOutBadCustomerSuccess);
  listening_ = true;
}

void Staff_Sweeper_Controller::OnDisable() {
  StaffBase::OnDisable();
  // A kick cut short by hiding the bear must not block the next one.
  _isKicking = false;
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::NewTrashSpawned, this, &Staff_Sweeper_Controller::NewTrashSpawned);
  engine::Messenger::RemoveListener(RestaurantEvent::BadCustomerHangout, this,
                                    &Staff_Sweeper_Controller::CheckIfAnyBadCustomerIsHangout);
  engine::Messenger::RemoveListener(RestaurantEvent::SweeperSuccessChasingOutTroubleMaker, this,
                                    &Staff_Sweeper_Controller::OnChaseOutBadCustomerSuccess);
  listening_ = false;
}

void Staff_Sweeper_Controller::Setup() {
  staffWasStarted = false;
  PlayAnim_Idle();
  CallApi_ToGetLevel();
}

void Staff_Sweeper_Controller::ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) {
  if (TakeLevelUp(staff_id, new_level_id)) CallApi_ToGetLevel();
}

void Staff_Sweeper_Controller::CallApi_ToGetLevel() {
  ReadAttributes([this](const Staff::Detail& detail) {
    level = detail.star;
    ApplyAttribute(detail, "increase_cleaning_time", cleaningTimeByLevel);
    ApplyAttribute(detail, "decrease_rest_time", restTime);
    // ApplyAttribute writes to a float, so the whole-number field goes through a copy. Starting
    // the copy from the current value keeps it when the attribute is absent or unreadable; the
    // cast back drops the fraction, so 2.7 becomes 2.
    float taps = static_cast<float>(decrease_number_tap_to_chase_customer);
    ApplyAttribute(detail, "decrease_number_tap_to_chase_customer", taps);
    decrease_number_tap_to_chase_customer = static_cast<int>(taps);
    Start_ThisSweeper();
  });
}

// A zero timer together with a resting state makes the next Update go straight into Working, so
// the sweeper starts with work and not with a rest. The answer to a level-up restarts it the same
// way.
void Staff_Sweeper_Controller::Start_ThisSweeper() {
  timer = 0;
  ChangeState(StaffState::Idle_Stand);
  staffWasStarted = true;
}

void Staff_Sweeper_Controller::Update() {
  if (!staffWasStarted) return;
  CheckFlipping_Update();
  timer -= engine::Time::deltaTime();
  if (timer <= 0) {
    if (IsResting(staffState)) {
      BroadCastEvent::EventStaffRestStateChanged(static_cast<int>(staffID), false);
      Working();
      return;
    }
    // Reached from Chasing as well as Working, so the end of the period also breaks off a chase.
    // While the bear is in the area the timer stays at or below zero and is tested again each
    // frame, so the rest begins on the first update after it leaves.
    if (!isInTransitionArea) {
      timer = restTime;
      ResetSpeed();
      IdleStand();
      BroadCastEvent::EventStaffRestStateChanged(static_cast<int>(staffID), true);
      return;
    }
    // Inside the door's area the period runs over; the sweeper goes on to
    // its next target so it leaves the area instead of waiting there.
  }
  HandleStaffBehavior();
}

// Opens a work period: the tap reduction goes out to listeners, a first target is chosen and the
// triggers come on. IdleStand later sends the matching reset and switches the triggers off.
void Staff_Sweeper_Controller::Working() {
  ChangeState(StaffState::Working);
  WorkingState_SendEventTo_DecreaseNumberTapToChaseOfTroubleMaker();
  CheckToHangoutOrCleanTrash();
  timer = cleaningTimeByLevel;
  Active_Triggers();
}

// Dirt comes before wandering: a hangout point is used only when no ink or trash is found. The
// agent is resumed here because a rest will have stopped it.
void Staff_Sweeper_Controller::CheckToHangoutOrCleanTrash() {
  if (engine::GameObject* dirt = NearestGo_InkOrTrash()) {
    WalkTo(dirt->transform->position());
  } else {
    Hangout();
  }
  if (agent) agent->Resume();
  PlayAnim_Working();
}

void Staff_Sweeper_Controller::Hangout() {
  engine::Transform* point = RandomAHangoutPoint();
  if (point == nullptr) return;
  // The flag and the stored coordinates let HandleStaffBehavior notice, during a rest, that the
  // bear stands on this point. Walks to trash do not set them.
  _isActive = true;
  const engine::Vector3 p = point->position();
  _lastPosX = p.x;
  _lastPosY = p.y;
  WalkTo(p);
}

void Staff_Sweeper_Controller::WalkTo(engine::Vector3 target) { SetDestinationAndOnPath_True(target); }

void Staff_Sweeper_Controller::IdleStand() {
  isOnPath = false;
  ChangeState(StaffState::Idle_Stand);
  RestState_ResetNumberTapToChaseOfTroubleMaker();
  if (agent) agent->Stop();
  PlayAnim_Idle();
  Hide_Triggers();
  SetLocalScaleToNormal();
  idleTimer = IdleTimerConst;
}

void Staff_Sweeper_Controller::IdleWalking() {
  idleTimer = IdleTimerConst;
  isOnPath = false;
  ChangeState(StaffState::Idle_Walking);
  if (agent) agent->Resume();
  PlayAnim_Walking();
  Hangout();
}

// Chasing and Working return from their own cases, so the idle countdown below the switch runs
// only for the two resting states.
void Staff_Sweeper_Controller::HandleStaffBehavior() {
  switch (staffState) {
    case StaffState::Chasing: {
      SpecialCustomer* target = currentTroublemaker.get();
      // Losing the target does not end the chase here; the state stays Chasing until a customer
      // message finds nobody or the period runs out.
      if (target == nullptr) return;
      // The walk ends at the room's bounds even when the troublemaker is beyond them, while the
      // kick test below measures to its real position.
      const engine::Vector3 goal = ClampPositionToRoom(target->transform->position());
      // Plan again only when the troublemaker has moved off the planned end.
      if (agent && (agent->destination() - goal).SqrMagnitude() > 0.01f) WalkTo(goal);
      if (engine::Vector3::Distance(transform->position(), target->transform->position()) <= KickDistance &&
          !_isKicking) {
        StartCoroutine(Kick());
      }
      return;
    }
    case StaffState::Working: {
      if (CheckAgentPath_Reached()) {
        isOnPath = false;
        CheckToHangoutOrCleanTrash();
      }
      SpecialCustomer* target = currentTroublemaker.get();
      // A troublemaker stored during a rest is picked up here once work resumes. isEscorting is
      // true after a search that found nobody, and it blocks the chase until another is found.
      if (target != nullptr && !isEscorting && target->gameObject->activeInHierarchy()) ChangeToState_Chase();
      return;
    }
    default:
      break;
  }
  idleTimer -= engine::Time::deltaTime();
  if (idleTimer <= 0) {
    // A walk that times out in the door's area is given another point, so the sweeper does not
    // stop in the doorway.
    if (staffState == StaffState::Idle_Walking && !isInTransitionArea) {
      IdleStand();
    } else {
      IdleWalking();
    }
    idleTimer = IdleTimerConst;
    return;
  }
  const engine::Vector3 p = transform->position();
  if (_isActive && engine::math::Approximately(p.x, _lastPosX) && engine::math::Approximately(p.y, _lastPosY)) {
    // On arrival the rest of the walking time is skipped: the next frame's countdown falls below
    // zero and changes the pose. Clearing _isActive keeps this from repeating for the same point.
    idleTimer = 0;
    _isActive = false;
  }
}

void Staff_Sweeper_Controller::ChangeToState_Chase() {
  ChangeState(StaffState::Chasing);
  PlayAnim_Chasing();
  // Makes the agent halt 2 units short of its goal during a chase; CheckIfAnyBadCustomerIsHangout
  // sets it to 1 when no troublemaker is left.
  if (agent) agent->stoppingDistance = 2;
  Active_Triggers();
  SpeedUp();
}

void Staff_Sweeper_Controller::SpeedUp() {
  if (agent && agent->speed != FastSpeed) agent->speed = FastSpeed;
}

void Staff_Sweeper_Controller::ResetSpeed() {
  if (agent && agent->speed != NormalSpeed) agent->speed = NormalSpeed;
}

void Staff_Sweeper_Controller::SetTriggers(bool on) {
  for (const auto& t : triggers) {
    if (t) t->SetEnabled(on);
  }
}

void Staff_Sweeper_Controller::Active_Triggers() { SetTriggers(true); }
void Staff_Sweeper_Controller::Hide_Triggers() { SetTriggers(false); }

// Faces the sprite toward the path's next corner. From x = 3 to a corner at x = 5 the direction is
// positive and FlipVec mirrors the sprite; leftward or purely vertical movement uses the normal
// scale. Speeds up to 0.1 are ignored, so a nearly still agent does not make the sprite flicker.
void Staff_Sweeper_Controller::CheckFlipping_Update() {
  engine::NavMeshAgent* a = agent.get();
  if (a == nullptr || !a->isOnNavMesh() || a->velocity().Magnitude() <= 0.1f || !characterSpriteContainer) return;
  engine::Vector3 direction = a->steeringTarget() - transform->position();
  const float length = direction.Magnitude();
  direction = length > 1e-5f ? direction * (1.0f / length) : engine::Vector3{};
  characterSpriteContainer->SetLocalScale(direction.x > 0 ? FlipVec : engine::Vector3{1, 1, 1});
}

engine::Routine Staff_Sweeper_Controller::Kick() {
  SpecialCustomer* target = currentTroublemaker.get();
  // Leaves before _isKicking is set, so a target that is already gone cannot block later kicks.
  if (target == nullptr) co_return;
  _isKicking = true;
  // The agent must be stopped while the coroutine sets the position itself, or the two would pull
  // the sweeper in different directions.
  if (agent) agent->Stop();
  const engine::Vector3 to = target->transform->position();
  const engine::Vector3 from = transform->position();
  // Both ends are copied before the first wait, so the lunge and the return do not need the target
  // to stay alive. Each leg lasts about KickTime.
  for (const engine::Vector3 goal : {to, from}) {
    elapsedTime = 0;
    while (elapsedTime < KickTime) {
      const float dt = engine::Time::deltaTime();
      // Each step covers a share of the gap that remains, so the move slows toward its goal: at a
      // share of 0.2, two frames cover 36 percent. A leg ends by time, so it may stop just short.
      transform->SetPosition(engine::Vector3::Lerp(transform->position(), goal, engine::math::Clamp01(dt * LerpSpeed)));
      elapsedTime += dt;
      co_await engine::NextFrame{};
    }
  }
  if (agent) agent->Resume();
  _isKicking = false;
}

engine::GameObject* Staff_Sweeper_Controller::NearestGo_InkOrTrash() const {
  return InkAndTrashController::Instance()->FindNearestTrash(*transform);
}

void Staff_Sweeper_Controller::CheckNewNearestInkOrTrash() {
  if (engine::GameObject* dirt = NearestGo_InkOrTrash()) WalkTo(dirt->transform->position());
}

void Staff_Sweeper_Controller::NewTrashSpawned() {
  // A chasing or resting sweeper ignores new trash. A working one heads for whatever is nearest
  // now, which need not be the piece just spawned.
  if (staffState == StaffState::Working) CheckNewNearestInkOrTrash();
}

void Staff_Sweeper_Controller::CheckIfAnyBadCustomerIsHangout() {
  DebugUtil::Log("Sweeper... CheckIfAnyBadCustomerIsHangout");
  SpecialCustomer* found = nullptr;
  if (CustomerControllerSpecial* specials = SpecialCustomers()) {
    for (const auto& ref : specials->customers) {
      SpecialCustomer* c = ref.get();
      // The first match in list order is taken, not the nearest one.
      if (c != nullptr && Customer::IsBadCustomer(c->id) && c->currentState == Restaurant::State::Hangout) {
        found = c;
        break;
      }
    }
  }
  if (found != nullptr) {
    DebugUtil::Log(fmt::format("Sweeper... CheckIfAnyBadCustomerIsHangout: found a bad customer is hanging out - {0}",
                               Utilities::EnumName(found->id)));
    // Only the target is stored; the change to Chasing is left to HandleStaffBehavior, which makes
    // it during work.
    currentTroublemaker = found;
    isEscorting = false;
    return;
  }
  DebugUtil::Log("Sweeper... CheckIfAnyBadCustomerIsHangout: No bad customer found, reset currentTroublemaker");
  currentTroublemaker = nullptr;
  isEscorting = true;
  // With nobody left to chase, the chase's stopping distance, speed and animation are undone and
  // the sweeper goes back to cleaning.
  if (agent) agent->stoppingDistance = 1;
  ChangeState(StaffState::Working);
  ResetSpeed();
  PlayAnim_Working();
}

void Staff_Sweeper_Controller::OnChaseOutBadCustomerSuccess() {
  DebugUtil::Log("Sweeper... OnChaseOutBadCustomerSuccess");
  // A resting sweeper must not search here, because finding nobody switches the state to Working
  // and would cut the rest short.
  if (staffState == StaffState::Working || staffState == StaffState::Chasing) CheckIfAnyBadCustomerIsHangout();
}

// Limits x and y separately and keeps z: with x bounds of -5 and 5, an x of 7 becomes 5. Each
// minimum must not exceed its maximum, since std::clamp is undefined otherwise.
engine::Vector3 Staff_Sweeper_Controller::ClampPositionToRoom(engine::Vector3 p) const {
  return {std::clamp(p.x, roomMinBounds.x, roomMaxBounds.x), std::clamp(p.y, roomMinBounds.y, roomMaxBounds.y), p.z};
}

void Staff_Sweeper_Controller::WorkingState_SendEventTo_DecreaseNumberTapToChaseOfTroubleMaker() {
  DebugUtil::Log("Sweeper... is working SendEventTo DecreaseNumberTapToChaseOfTroubleMaker");
  BroadCastEvent::EventTo_DecreaseNumberTapToChaseOfTroubleMaker(decrease_number_tap_to_chase_customer);
}

// Sent from each IdleStand, so listeners can receive it several times in one rest as the sweeper
// alternates between standing and walking.
void Staff_Sweeper_Controller::RestState_ResetNumberTapToChaseOfTroubleMaker() {
  BroadCastEvent::EventTo_ResetNumberTapToChaseOfTroubleMaker(decrease_number_tap_to_chase_customer);
}

void Sweeper_InteractWithTroubleMaker::OnTriggerEnter2D(engine::Collider2D* other) {
  // Only notices the sweeper; the troublemaker counts the hits itself.
  [[maybe_unused]] const bool bySweeper = other != nullptr && other->CompareTag(Staff_Sweeper_Controller::TriggerTag);
}

}  // namespace GameController::StaffController
