/*
 * Runs the work and rest cycles of the chef, server, cashier and influencer. Setup puts a bear in
 * its idle pose and, except for the cashier, asks the server for its attributes; the answer's
 * callback stores them and then starts the cycle that Update drives. An accepted level-up repeats
 * the request, so its answer starts the cycle afresh. Results reach the rest of the game through
 * DataManager (cooking time, working flags, customer interval) and through the rest announcements
 * of the server and the influencer.
 */
#include "staff/StaffRoles.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/CrashReporter.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/nav/Navigation.h"
#include "frame/BroadCastEvent.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "server/DataManager.h"
#include "server/Records/StaffRecords.h"

namespace GameController::StaffController {

using Utilities::BroadCastEvent;
using Utilities::DebugUtil;

namespace {

void Announce(StaffID id, bool resting) { BroadCastEvent::EventStaffRestStateChanged(static_cast<int>(id), resting); }

// Resume and Stop accept a null agent, so a bear without one still runs its timers and animations.
void Resume(engine::NavMeshAgent* agent) {
  if (agent != nullptr) agent->Resume();
}
void Stop(engine::NavMeshAgent* agent) {
  if (agent != nullptr) agent->Stop();
}

}  // namespace

// ---------------------------------------------------------------- chef

float Staff_Chef_Controller::CookingTimeWith(float configuredSeconds, float reduction) {
  // The difference is clamped at zero: 10 s less 4 gives 6, while 10 s less 12 gives 0 instead of
  // -2.
  return std::max(0.0f, configuredSeconds - reduction);
}

void Staff_Chef_Controller::Setup() {
  PlayAnim_Idle();
  CallApi_ToGetCookingTime();
}

void Staff_Chef_Controller::ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) {
  if (TakeLevelUp(staff_id, new_level_id)) CallApi_ToGetCookingTime();
}

void Staff_Chef_Controller::CallApi_ToGetCookingTime() {
  ReadAttributes([this](const Staff::Detail& detail) {
    DataManager* data = Data();
    for (const Staff::DetailAttribute& a : detail.attributes.currentAttributes) {
      if (a.name != "decrease_cooking_time" || data == nullptr) continue;
      if (auto value = AttributeNumber(a)) {
        // The reduction is taken from Get_COOKING_TIME(), not from the stored cookingTime. As long
        // as that getter returns the unreduced time, a later answer replaces the earlier
        // reduction: with 10 s configured, 2 and then 3 give 8 and then 7, not 5.
        data->cookingTime = CookingTimeWith(static_cast<float>(data->Get_COOKING_TIME()), *value);
      }
    }
    level = detail.star;
    // Working is the state Update polls for arrival, so this is what sets the pause-and-walk loop
    // going.
    ChangeState(StaffState::Working);
  });
}

void Staff_Chef_Controller::Update() {
  if (staffState == StaffState::Working && CheckAgentPath_Reached()) StateWorking_ReachTarget();
}

void Staff_Chef_Controller::StateWorking_ReachTarget() {
  isOnPath = false;
  PlayAnim_Idle();
  // Leaving Working before the delayed call is queued keeps Update from coming back here each
  // frame and queuing more Hangout calls during the pause.
  ChangeState(StaffState::Idle_Stand);
  Invoke("Hangout", [this] { Hangout(); }, engine::Random::Range(MinPauseSeconds, MaxPauseSeconds));
}

// Ends the pause. The return to Working makes Update watch for arrival again, even when there is
// no hangout point to walk to.
void Staff_Chef_Controller::Hangout() {
  ChangeState(StaffState::Working);
  PlayAnim_Walking();
  if (engine::Transform* point = RandomAHangoutPoint()) {
    SetDestinationAndOnPath_True(point->position());
    CheckFlipping_NotUpdate(point->position());
  }
}

// ---------------------------------------------------------------- server

void Staff_Server_Controller::Setup() {
  // Holds Update still until the answer to the new request calls Start_GusTheServer.
  staffWasStarted = false;
  PlayAnim_Idle();
  isInTransitionArea = false;
  CallApiToGetAttribute();
}

void Staff_Server_Controller::ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) {
  if (TakeLevelUp(staff_id, new_level_id)) CallApiToGetAttribute();
}

void Staff_Server_Controller::CallApiToGetAttribute() {
  ReadAttributes([this](const Staff::Detail& detail) {
    level = detail.star;
    // The two lengths must be in place before Start_GusTheServer, which copies servingTime into
    // the timer.
    ApplyAttribute(detail, "increase_work_time", servingTime);
    ApplyAttribute(detail, "decrease_rest_time", restTime);
    Start_GusTheServer();
  });
}

// Begins a full work period whatever the bear was doing, so the answer to a level-up also cuts a
// rest short.
void Staff_Server_Controller::Start_GusTheServer() {
  DebugUtil::Log("gus... staffState == Idle_Stand -> ChangeState(StaffState.Working) (2)");
  ChangeState(StaffState::Working);
  PlayAnim_Working();
  if (DataManager* data = Data()) data->gusTheServerIsWorking = true;
  Hangout();
  staffWasStarted = true;
  timer = servingTime;
}

void Staff_Server_Controller::Hangout() {
  // A rest stops the agent, so it has to be resumed before a new destination can move the bear.
  Resume(agent.get());
  PlayAnim_Working();
  if (engine::Transform* point = RandomAHangoutPoint()) {
    SetDestinationAndOnPath_True(point->position());
    CheckFlipping_NotUpdate(point->position());
  }
}

void Staff_Server_Controller::Update() {
  if (!staffWasStarted) return;
  try {
    Step();
  } catch (const std::exception& e) {
    // Step may have thrown between setting and clearing this flag. Left true, it would send each
    // later Step into the early return, and the bear would never change between work and rest
    // again.
    checkingState = false;
    engine::CrashReporter::Log(std::string("Staff_Server_Controller.Update: ") + e.what());
  }
}

// Counts the current period down and swaps work and rest when it runs out. With servingTime 60 and
// restTime 20 the bear walks for 60 s, stands for 20 s and starts over; the timer is assigned, not
// added to, so a frame's overshoot is dropped.
void Staff_Server_Controller::Step() {
  timer -= engine::Time::deltaTime();
  if (timer > 0 || checkingState) {
    // Within a work period the server goes straight on to another point on arrival, without the
    // chef's pause.
    if (staffState == StaffState::Working && CheckAgentPath_Reached()) Hangout();
    return;
  }
  checkingState = true;
  if (staffState == StaffState::Working) {
    Announce(staffID, true);
    DebugUtil::Log("gus... staffState == Working -> ChangeState(StaffState.Idle_Stand) (1)");
    ChangeState(StaffState::Idle_Stand);
    Stop(agent.get());
    PlayAnim_Idle();
    SetLocalScaleToNormal();
    timer = restTime;
  } else if (IsResting(staffState)) {
    Announce(staffID, false);
    ChangeState(StaffState::Working);
    Hangout();
    timer = servingTime;
  }
  checkingState = false;
}

// ---------------------------------------------------------------- cashier

void Staff_Cashier_Controller::Setup() {
  // Must match the pose played on the next line, because ChangeAnimation picks the other one from
  // this flag. The first change, to the working animation, comes after one full interval.
  isPlayingIdle = true;
  PlayAnim_Idle();
  // One repeating call per bear, however often it is shown.
  CancelInvoke("ChangeAnimation");
  InvokeRepeating("ChangeAnimation", [this] { ChangeAnimation(); }, IntervalTime, IntervalTime);
}

// The cashier reads no attributes, so storing the new level is enough.
void Staff_Cashier_Controller::ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) {
  TakeLevelUp(staff_id, new_level_id);
}

void Staff_Cashier_Controller::ChangeAnimation() {
  if (isPlayingIdle) {
    PlayAnim_Working();
  } else {
    PlayAnim_Idle();
  }
  isPlayingIdle = !isPlayingIdle;
}

// ---------------------------------------------------------------- influencer

void Staff_Influencer_Controller::Setup() {
  staffWasStarted = false;
  PlayAnim_Idle();
  CallApi_ToGetLevel();
}

void Staff_Influencer_Controller::ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id) {
  if (TakeLevelUp(staff_id, new_level_id)) CallApi_ToGetLevel();
}

void Staff_Influencer_Controller::CallApi_ToGetLevel() {
  ReadAttributes([this](const Staff::Detail& detail) {
    level = detail.star;
    // The attributes are applied before Start_ThisStaff because Working uses the percentage and
    // servingTime at once.
    ApplyAttribute(detail, "increase_customer_flow_rate", staffInfluencerAttributeInPercent);
    ApplyAttribute(detail, "decrease_rest_time", restTime);
    ApplyAttribute(detail, "increase_work_time", servingTime);
    Start_ThisStaff();
  });
}

void Staff_Influencer_Controller::Start_ThisStaff() {
  if (DataManager* data = Data()) data->influencerIsWorking = true;
  Working();
  staffWasStarted = true;
}

void Staff_Influencer_Controller::Working() {
  ChangeState(StaffState::Working);
  timer = servingTime;
  Stop(agent.get());
  DebugUtil::Log("Influencer: -> ChangeState(StaffState.Working)");
  CustomerSpawnRate_ChangedByEffect();
  PlayAnim_Working();
}

// Gives way while either of the other two spawn-rate flags is set. Otherwise, with a base interval
// of 20 and 25 percent, 20 - 20 * 25 / 100 gives 15; a level-up to 40 percent while streaming
// gives 12, counted from 20, and not 9, counted from 15.
void Staff_Influencer_Controller::CustomerSpawnRate_ChangedByEffect() {
  DataManager* data = Data();
  if (data == nullptr || data->spawnRateChangedBy_SkipperMusician || data->spawnRateChangedBy_DivaDaisy) return;
  // While this bear's own reduction is in force the interval it was taken
  // from is the base, never the reduced one.
  if (!reductionInForce_) baseSpawnRate_ = data->customerSpawnRate;
  const float rate = baseSpawnRate_;
  reductionInForce_ = true;
  newSpawnRate = rate - rate * staffInfluencerAttributeInPercent / 100.0f;
  data->spawnRateChangedBy_Influencer = true;
  // At 100 percent the result is 0, which is not written, so customerSpawnRate keeps its previous
  // value.
  if (newSpawnRate != 0) data->customerSpawnRate = newSpawnRate;
  DebugUtil::Log(fmt::format("SpawnRateChangeBy_Influencer AttributeInPercent = {0}, newCustomerSpawnRate = {1}",
                             staffInfluencerAttributeInPercent, newSpawnRate));
}

void Staff_Influencer_Controller::CustomerSpawnRate_Reset() {
  // Cleared before the null check, so the next streaming period takes its base from the interval
  // then in force.
  reductionInForce_ = false;
  DataManager* data = Data();
  if (data == nullptr) return;
  data->spawnRateChangedBy_Influencer = false;
  // Another effect holds the interval now, so only this bear's flag is withdrawn and the value
  // stays.
  if (data->spawnRateChangedBy_SkipperMusician) return;
  DebugUtil::Log("Influencer... reset spawn rate");
  data->ResetCustomerSpawnRateToCache();
}

// Uses two countdowns: timer swaps work and rest, and idleTimer swaps standing and walking inside
// a rest. A frame that swaps work and rest returns early, and a working influencer needs nothing
// more, since it stands still.
void Staff_Influencer_Controller::Update() {
  if (!staffWasStarted) return;
  const float dt = engine::Time::deltaTime();
  timer -= dt;
  if (timer <= 0) {
    if (staffState == StaffState::Working) {
      IdleStand();
      Announce(staffID, true);
      CustomerSpawnRate_Reset();
      timer = restTime;
    } else {
      Announce(staffID, false);
      timer = servingTime;
      Working();
    }
    return;
  }
  if (!IsResting(staffState)) return;
  if (CheckAgentPath_Reached()) {
    if (staffState == StaffState::Idle_Walking) {
      IdleStand();
    } else {
      IdleWalking();
    }
    return;
  }
  idleTimer -= dt;
  if (idleTimer > 0) return;
  // In the door's transition area a walk that has timed out gets a new destination instead of
  // ending there.
  if (staffState == StaffState::Idle_Walking && !isInTransitionArea) {
    IdleStand();
  } else {
    IdleWalking();
  }
  idleTimer = IdleTimerConst;
}

void Staff_Influencer_Controller::IdleStand() {
  ChangeState(StaffState::Idle_Stand);
  DebugUtil::Log("Influencer: -> ChangeState(StaffState.Idle_Stand)");
  isOnPath = false;
  Stop(agent.get());
  SetLocalScaleToNormal();
  PlayAnim_Idle();
}

void Staff_Influencer_Controller::IdleWalking() {
  // Drops the old path first; isOnPath is set again further down the call chain only if a hangout
  // point is found.
  isOnPath = false;
  ChangeState(StaffState::Idle_Walking);
  Resume(agent.get());
  PlayAnim_Walking();
  Hangout_Walking();
}

void Staff_Influencer_Controller::Hangout_Walking() {
  Resume(agent.get());
  PlayAnim_Walking();
  Hangout_Working();
}

// Only picks a destination and turns the bear; the caller must already have resumed the agent and
// chosen the animation.
void Staff_Influencer_Controller::Hangout_Working() {
  if (engine::Transform* point = RandomAHangoutPoint()) {
    SetDestinationAndOnPath_True(point->position());
    CheckFlipping_NotUpdate(point->position());
  }
}

void Staff_Influencer_Controller::PlayWorkingAndMoving() {
  PlayAnim_Working();
  Resume(agent.get());
}
void Staff_Influencer_Controller::PlayWalkingAndMoving() {
  PlayAnim_Walking();
  Resume(agent.get());
}
void Staff_Influencer_Controller::PlayIdleAndStopMoving() {
  PlayAnim_Idle();
  Stop(agent.get());
}
void Staff_Influencer_Controller::PlayWorkingAndStopMoving() {
  PlayAnim_Working();
  Stop(agent.get());
}

}  // namespace GameController::StaffController
