/*
 * Runs the racing fish: a common controller, its player and bot variants, and the detector that
 * turns touches, mouse and keys into events. A vertical swipe travels through the dispatcher to
 * the player's Up or Down, while a bot casts a ray ahead and calls them itself. Both change speed
 * through UpdateSpeed, which applies a ratio and starts a timed reset. Hitting an obstacle pauses
 * the fish, and a timed stun unpauses it unless the game itself is paused. What OnEnable
 * subscribes, the matching OnDisable must remove.
 */
#include "minigames/FishRace/Controllers.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Input.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/RaceSupport.h"

namespace FishRace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;

// ---------------------------------------------------------------- the common controller

void FishController::Awake() {
  if (_collisionTrigger) {
    engine::Ref<FishController> self(this);
    // The trigger keeps this callback, so it holds a Ref and tests it: a hit reported after the
    // fish is destroyed then does nothing.
    _collisionTrigger->OnLayerCollision = [self](engine::GameObject* obstacle) {
      if (self) self->OnHitObstacle(obstacle);
    };
  }
}

void FishController::OnEnable() {
  // Listeners are compared by object pointer and method, so OnDisable can remove this one with a
  // newly built equal. Both sides must name the same class and method, because these make up the
  // compared key.
  EventDispatcher::Subscribe(EventId::GAME_END, EventListener::Of<FishController>(this, &FishController::Pause));
}

void FishController::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::GAME_END, EventListener::Of<FishController>(this, &FishController::Pause));
}

void FishController::SetEnv(engine::Transform* start, engine::Transform* end) {
  if (_moveOnXAxis) _moveOnXAxis->SetEnv(start, end);
}

void FishController::SetSkin(int id) {
  if (_skin) _skin->SetId(id);
}

void FishController::SetBaseSpeed(float speed) {
  if (_moveOnXAxis) _moveOnXAxis->SetBaseSpeed(speed);
}

void FishController::SetOnCompleteRaceListener(std::function<void()> callback) {
  if (_moveOnXAxis) _moveOnXAxis->onReachedTarget = std::move(callback);
}

float FishController::GetProcess() const { return _moveOnXAxis ? _moveOnXAxis->GetProgress() : 0.0f; }
float FishController::GetSpeed() const { return _moveOnXAxis ? _moveOnXAxis->GetSpeed() : 0.0f; }
float FishController::GetActionSpeed() const { return _characterActions ? _characterActions->GetSpeed() : 0.0f; }

void FishController::ApplySpeedRatio(float ratio) {
  if (_moveOnXAxis) _moveOnXAxis->SetSpeedRatio(ratio);
  // Only a ratio within THRESHOLD_SPEED of either end counts as a speed-up or slowdown; one in
  // between just changes the speed. The tolerance is there because a computed float may miss the
  // constant by a rounding error.
  if (std::abs(ratio - SpeedConfig::RATIO_SPEED_MAX) < THRESHOLD_SPEED) {
    OnSpeedUp();
  } else if (std::abs(ratio - SpeedConfig::RATIO_SPEED_MIN) < THRESHOLD_SPEED) {
    OnSlowdown();
    if (_characterAnim) _characterAnim->SlowDown();
  }
}

// The first argument must be an UpdateSpeedData. An empty array or another type returns before
// anything changes, so a running reset timer goes on.
void FishController::UpdateSpeed(const Payload& data) {
  if (data.empty()) return;
  const auto* speed = std::any_cast<UpdateSpeedData>(&data[0]);
  if (speed == nullptr) return;
  // Must come before ApplySpeedRatio: the player's version hides both speed effects here, and in
  // the other order it would hide the one just shown.
  OnUpdateSpeed();
  if (_characterAnim) _characterAnim->StopAll();
  // An older timer would cut the new ratio short. If the effect lasted 3 s, updates at 0 s and 2 s
  // would end at 3 s instead of 5 s.
  coResetSpeed.Stop();
  // Exactly -1 means that there is no slider value, as in the bot's calls, and the ratio is drawn
  // at random. Other values, 0 included, are read as slider progress.
  const float ratio = speed->progressSlider != -1.0f ? _speedConfig.GetSpeedRatioByProcess(speed->progressSlider)
                                                     : _speedConfig.GetSpeedRandom(speed->shouldGetFastSpeed);
  ApplySpeedRatio(ratio);
  if (gameObject->activeInHierarchy()) coResetSpeed = StartCoroutine(ResetSpeedAfter(DURATION_SPEED_EFFECT));
}

engine::Routine FishController::ResetSpeedAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (_moveOnXAxis) _moveOnXAxis->ResetSpeedRatio();
  if (_characterAnim) _characterAnim->StopAll();
  OnResetSpeed();
}

void FishController::Up(const Payload&) {
  // _isPause is also set during a stun, so a dizzy fish neither jumps nor makes the sound.
  if (_isPause) return;
  if (_characterActions) _characterActions->Jump();
  PlaySound(Sound::AudioConstant::FishRace_Duck_Jump);
}

void FishController::Down(const Payload&) {
  if (_isPause) return;
  if (_characterActions) _characterActions->Bow();
  PlaySound(Sound::AudioConstant::FishRace_Duck_Jump);
}

void FishController::Pause(const Payload&) {
  _isPause = true;
  if (_moveOnXAxis) _moveOnXAxis->Pause();
  if (_characterActions) _characterActions->Pause();
}

void FishController::UnPause(const Payload&) {
  _isPause = false;
  if (_moveOnXAxis) _moveOnXAxis->UnPause();
  if (_characterActions) _characterActions->UnPause();
}

// Stops both timers without running their endings. _isPause keeps its value, so a fish reset in
// the middle of a stun stays paused until UnPause is called.
void FishController::Reset() {
  if (_characterActions) _characterActions->Reset();
  if (_characterAnim) _characterAnim->StopAll();
  coResetSpeed.Stop();
  coResetStun.Stop();
}

void FishController::OnHitObstacle(engine::GameObject* obstacle) {
  if (obstacle != nullptr) obstacle->SetActive(false);
  // Pause has to come before the stun timer starts: the bot's version stops all its coroutines and
  // would take the new timer with them.
  Pause({});
  if (_characterAnim) _characterAnim->Dizzy();
  // A further hit during a stun starts the full time again.
  coResetStun.Stop();
  if (gameObject->activeInHierarchy()) coResetStun = StartCoroutine(StunFor(DURATION_STUNNING));
}

engine::Routine FishController::StunFor(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // A race held meanwhile keeps the fish where it is, dizzy.
  if (GameManager::isGamePause) co_return;
  // The variants add to this: the player announces PLAYER_START_RACE and the bot starts a new
  // random-speed routine.
  UnPause({});
  if (_characterAnim) _characterAnim->HideDizzy();
}

// ---------------------------------------------------------------- the player's fish

void FishControllerPlayer::OnEnable() {
  FishController::OnEnable();
  // The bot does not subscribe to these three events. It shares the handlers but calls them
  // directly, so the player's gestures do not move it.
  EventDispatcher::Subscribe(EventId::PLAYER_ACTION_UP, EventListener::Of<FishController>(this, &FishController::Up));
  EventDispatcher::Subscribe(EventId::PLAYER_ACTION_DOWN,
                             EventListener::Of<FishController>(this, &FishController::Down));
  EventDispatcher::Subscribe(EventId::PLAYER_ACTION_UPDATE_SPEED,
                             EventListener::Of<FishController>(this, &FishController::UpdateSpeed));
}

void FishControllerPlayer::OnDisable() {
  FishController::OnDisable();
  EventDispatcher::Unsubscribe(EventId::PLAYER_ACTION_UP, EventListener::Of<FishController>(this, &FishController::Up));
  EventDispatcher::Unsubscribe(EventId::PLAYER_ACTION_DOWN,
                               EventListener::Of<FishController>(this, &FishController::Down));
  EventDispatcher::Unsubscribe(EventId::PLAYER_ACTION_UPDATE_SPEED,
                               EventListener::Of<FishController>(this, &FishController::UpdateSpeed));
}

void FishControllerPlayer::OnUpdateSpeed() {
  // This event goes out on every speed update and every unpause, not once per race, so its
  // listeners must cope with repeats.
  EventDispatcher::Dispatch(EventId::PLAYER_START_RACE, {});
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SPEED_UP, {});
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SLOW_SPEED, {});
}

void FishControllerPlayer::OnSpeedUp() { EventDispatcher::Dispatch(EventId::SHOW_EFFECT_SPEED_UP, {}); }

void FishControllerPlayer::OnSlowdown() { EventDispatcher::Dispatch(EventId::SHOW_EFFECT_SLOW_SPEED, {}); }

void FishControllerPlayer::OnResetSpeed() {
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SPEED_UP, {});
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SLOW_SPEED, {});
}

void FishControllerPlayer::OnHitObstacle(engine::GameObject* obstacle) {
  FishController::OnHitObstacle(obstacle);
  PlaySound(Sound::AudioConstant::FishRace_Dizzy);
  // The base version leaves the speed timer running, so the effects are hidden now rather than
  // when that timer ends.
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SPEED_UP, {});
  EventDispatcher::Dispatch(EventId::HIDE_EFFECT_SLOW_SPEED, {});
  EventDispatcher::Dispatch(EventId::PLAYER_HIT_OBSTACLE, {});
}

void FishControllerPlayer::UnPause(const Payload& payload) {
  FishController::UnPause(payload);
  EventDispatcher::Dispatch(EventId::PLAYER_START_RACE, {});
  isTriggerTutorial = false;
}

void FishControllerPlayer::Update() {
  if (isTriggerTutorial || !FishRaceTutorialRuns()) return;
  const engine::Vector3 at = transform->position();
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({at.x, at.y}, {1, 0}, raycastDistance, layerMask);
  if (hit.collider == nullptr) return;
  // Set before the level check, so an obstacle that stays in view is handled once and not every
  // frame, whatever the level. UnPause clears it, which lets a later obstacle trigger the step
  // again.
  isTriggerTutorial = true;
  if (MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(static_cast<int>(ViewId::Tutorial_FishRace), {6, 11})) {
    EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  }
}

// ---------------------------------------------------------------- a bot

float FishControllerBot::ReactionChance(int sensitivity) {
  // Maps sensitivity 0 to 100 onto a chance of 0.1 to 1: 50 gives 0.1 + 0.9 * 0.5 = 0.55. Values
  // outside the range are clamped, so 150 gives 1 and a negative one still leaves 0.1.
  return 0.1f + 0.9f * std::clamp(static_cast<float>(sensitivity) / 100.0f, 0.0f, 1.0f);
}

bool FishControllerBot::DecideActionBasedOnSensitivity(int sensitivity) {
  return engine::Random::value() <= ReactionChance(sensitivity);
}

void FishControllerBot::OnEnable() {
  FishController::OnEnable();
  engine::Messenger::AddListener(TutorialEvent::FishRace_TapToStart, this, &FishControllerBot::OnPassTutorial);
}

void FishControllerBot::OnDisable() {
  FishController::OnDisable();
  engine::Messenger::RemoveListener(TutorialEvent::FishRace_TapToStart, this, &FishControllerBot::OnPassTutorial);
}

void FishControllerBot::Pause(const Payload& payload) {
  FishController::Pause(payload);
  _isBotActive = false;
  // Every routine of the bot: its speed reset, its stun and its random speeds.
  coResetSpeed.Stop();
  coResetStun.Stop();
  randomSpeed_.Stop();
  StopAllCoroutines();
}

void FishControllerBot::UnPause(const Payload& payload) {
  FishController::UnPause(payload);
  // Set before the routine starts, because RandomSpeed's loop tests it first and would end at once
  // if it were false.
  _isBotActive = true;
  // One random-speed routine at a time: a second unpause replaces the first.
  randomSpeed_.Stop();
  if (gameObject->activeInHierarchy()) randomSpeed_ = StartCoroutine(RandomSpeed());
}

void FishControllerBot::Reset() {
  FishController::Reset();
  passTutorial = !FishRaceTutorialRuns();
}

int FishControllerBot::randomSpeedRoutines() const { return randomSpeed_.IsRunning() ? 1 : 0; }

engine::Routine FishControllerBot::RandomSpeed() {
  while (_isBotActive) {
    co_await engine::WaitForSeconds{engine::Random::Range(minDelay, maxDelay)};
    if (!_isBotActive) break;
    // While passTutorial is false the loop keeps waiting and drawing new delays but leaves the
    // speed alone. Sensitivity decides how often the fast choice is asked for.
    if (passTutorial) UpdateSpeed({UpdateSpeedData(-1.0f, DecideActionBasedOnSensitivity(_sensitivity))});
  }
}

void FishControllerBot::Update() {
  delayCheck -= engine::Time::deltaTime();
  if (delayCheck > 0.0f && !passTutorial) return;
  const engine::Vector3 at = transform->position();
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({at.x, at.y}, {1, 0}, raycastDistance, layerMask);
  if (hit.collider == nullptr) return;
  // A successful roll is not remembered: if the obstacle is still too far off below, a later frame
  // rolls again.
  if (!DecideActionBasedOnSensitivity(_sensitivity)) {
    delayCheck = checkTime;
    return;
  }
  const TIMELINE_EVENT_TYPE type =
      _objectAssets != nullptr ? _objectAssets->getTypeByName(hit.collider->gameObject->name) : TIMELINE_EVENT_TYPE::NONE;
  // The reaction distance grows with speed. With speed 8 and action speed 2 it is (8 - 2) * 0.5 =
  // 3, so an obstacle 3 units away is left for later and one at 2.9 is acted on. When the action
  // speed is equal or higher, the limit is zero or less and the bot does not act.
  if (hit.distance >= (GetSpeed() - GetActionSpeed()) * 0.5f) return;
  // The action is the opposite of the obstacle's side: jump for one that is down, bow for one that
  // is up. NONE, which is also used without an asset table, leads to no action.
  if (type == TIMELINE_EVENT_TYPE::OBSTACLE_DOWN) {
    Up({});
  } else if (type == TIMELINE_EVENT_TYPE::OBSTACLE_UP) {
    Down({});
  }
}

// ---------------------------------------------------------------- gestures

void GestureDetector::Began(engine::Vector2 at) {
  touchStartPos = at;
  touchEndPos = at;
  isDragging = false;
}

void GestureDetector::Moved(engine::Vector2 at) {
  touchEndPos = at;
  // Once set, the flag lasts until the gesture ends, so a finger that passes the threshold and
  // comes back is still a drag and not a tap.
  if ((touchEndPos - touchStartPos).Magnitude() > DragThreshold) isDragging = true;
}

void GestureDetector::Ended() {
  if (!isDragging) {
    EventDispatcher::Dispatch(EventId::PLAYER_ACTION_TAP, {});
    return;
  }
  const float dy = touchEndPos.y - touchStartPos.y;
  const float dx = touchEndPos.x - touchStartPos.x;
  // From (100, 100) to (130, 180), dy is 80 and dx is 30, so this is an upward swipe. Equal
  // distances, such as 50 and 50, count as horizontal and are ignored.
  if (std::abs(dy) > std::abs(dx)) {
    EventDispatcher::Dispatch(dy > 0 ? EventId::PLAYER_ACTION_UP : EventId::PLAYER_ACTION_DOWN, {});
  } else {
    engine::Log::Info("Horizontal drag ignored.");
  }
  isDragging = false;
}

void GestureDetector::Update() {
  // Only the first finger is followed. The return below keeps mouse and keys from adding another
  // gesture in the same frame.
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began: Began(touch.position); break;
      case engine::TouchPhase::Moved: Moved(touch.position); break;
      case engine::TouchPhase::Ended: Ended(); break;
      default: break;
    }
    return;
  }
  // The desktop's mouse plays the first touch.
  const engine::Vector3 m = engine::Input::mousePosition();
  const engine::Vector2 at{m.x, m.y};
  if (engine::Input::GetMouseButtonDown(0)) {
    // Remembers that the press was seen here, so a release whose press was missed ends no gesture.
    mouseDown_ = true;
    Began(at);
  } else if (mouseDown_ && engine::Input::GetMouseButton(0)) {
    // The button reads as held in every frame, so only a changed position is passed on, like a
    // touch's Moved phase.
    if (at.x != touchEndPos.x || at.y != touchEndPos.y) Moved(at);
  } else if (mouseDown_ && engine::Input::GetMouseButtonUp(0)) {
    mouseDown_ = false;
    Ended();
  }
  // The desktop's keys stand in for the gestures: space taps, the arrows swipe.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) EventDispatcher::Dispatch(EventId::PLAYER_ACTION_TAP, {});
  if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) EventDispatcher::Dispatch(EventId::PLAYER_ACTION_UP, {});
  if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow)) {
    EventDispatcher::Dispatch(EventId::PLAYER_ACTION_DOWN, {});
  }
}

}  // namespace FishRace
