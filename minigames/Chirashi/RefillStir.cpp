// The refill pop-ups that stir and slice: the chirashi mix (repeat an order
// of three taps, then stir three turns), the spicy lobster (two turns) and
// the proteins (a fast stroke through each piece's dotted line).
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/Chirashi/RefillPopups.h"

namespace Chirashi {

namespace {

// The two stirring pop-ups feed each press and drag to shared helpers that work on a
// StirringGesture: StirPress sets the reference angle, StirStep turns the object and adds up only
// the degrees in the drawn direction, and StirIdle pauses the sound of a resting finger. Each
// pop-up then converts the summed angle into image fill and whole turns, and calls Complete after
// the last one. The mix opens its stirring phase only after three taps in the hinted order. In the
// protein pop-up each piece judges its own stroke and reports through a callback, and the pop-up
// counts the reports. Show resets the progress.
Sound::SoundManager* SoundsOrNull() { return Sounds(); }

void Play(const char* sound) {
  if (Sound::SoundManager* sounds = SoundsOrNull()) sounds->Play(sound);
}

// For a finger that rests or lifts in mid-gesture; hiding the pop-up uses StopLoop instead.
void PauseLoop() {
  if (Sound::SoundManager* sounds = SoundsOrNull()) sounds->StopCurrentEffectLoopTemporary();
}

void StopLoop() {
  if (Sound::SoundManager* sounds = SoundsOrNull()) sounds->StopCurrentEffectLoop();
}

void SetActive(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}

void ShowDirection(const StirringGesture& stir, engine::GameObject* cw, engine::GameObject* acw) {
  SetActive(cw, stir.clockwise);
  SetActive(acw, !stir.clockwise);
}

// One drag step of stirring: turns the object, and returns the degrees that count.
float StirStep(StirringGesture& stir, engine::Vector2 pointer, engine::Transform* centre, bool soundOn) {
  // Without a centre there is no angle to measure, so lastAngle and the sum stay as they were.
  if (centre == nullptr) return 0;
  const float a = StirringGesture::AngleAround(pointer, centre->position());
  stir.idleTimer = 0;
  const float delta = StirringGesture::DeltaAngle(a, stir.lastAngle);
  if (soundOn) Play(Sound::AudioConstant::Chirashi_Stirring);
  centre->SetLocalEulerZ(centre->localEulerZ() + delta);
  // Clockwise stirring lowers the angle, so only negative steps count for it and only positive
  // ones for the other direction. A step of zero counts for neither.
  const bool counts = stir.clockwise ? delta < 0 : delta > 0;
  // Updated before the early return, so a move the wrong way is not measured again as part of the
  // next step. Such a move adds nothing to accumulatedAngle and takes nothing away, so the sum
  // keeps one sign throughout a turn.
  stir.lastAngle = a;
  if (!counts) return 0;
  stir.accumulatedAngle += delta;
  return delta;
}

void StirPress(StirringGesture& stir, engine::Vector2 pointer, engine::Transform* centre) {
  stir.initialDragPosition = pointer;
  // Measuring from the press keeps the first drag from counting the jump between the last stroke's
  // end and this one's start. accumulatedAngle is left alone, so a turn can be made up of several
  // strokes.
  stir.lastAngle = centre != nullptr ? StirringGesture::AngleAround(pointer, centre->position()) : 0;
  stir.isHolding = true;
  stir.idleTimer = 0;
}

void StirIdle(StirringGesture& stir) {
  if (!stir.isHolding) return;
  stir.idleTimer += engine::Time::deltaTime();
  if (stir.idleTimer >= StirringGesture::IDLE_DURATION_THRESHOLD) {
    PauseLoop();
    // Starting the timer again spaces out the pause calls: a finger held still repeats them about
    // every 0.2 seconds, not on each frame.
    stir.idleTimer = 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- stirring

float StirringGesture::AngleAround(engine::Vector2 pointer, engine::Vector3 centre) {
  constexpr float kDegrees = 180.0f / 3.14159265358979f;
  // atan2 jumps between 180 and -180 degrees on the left of the centre, which is why steps go
  // through DeltaAngle and not a plain subtraction.
  return std::atan2(pointer.y - centre.y, pointer.x - centre.x) * kDegrees;
}

float StirringGesture::DeltaAngle(float a, float last) {
  // fmod keeps the sign of its first argument, so a negative result is lifted by a full turn
  // first. From 170 to -170 the difference is -340, which becomes 20; from -170 to 170 it is 340,
  // which becomes -20.
  float delta = std::fmod(a - last, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

void StirringGesture::DrawDirection() { clockwise = engine::Random::Range(0, 2) == 0; }

// ---------------------------------------------------------------- chirashi mix

void PopupRefillingMix::OnStartUp() {
  MiniGame::UIPopupBase::OnStartUp();
  engine::Ref<PopupRefillingMix> self(this);
  // These ids are the ones GetButtonById, GetFoodCenterById and shuffledIds use, so all four must
  // agree.
  const std::pair<engine::Button*, int> buttons[] = {{_btnWhite.get(), 0}, {_btnRed.get(), 1}, {_btnOrange.get(), 2}};
  for (const auto& [button, id] : buttons) {
    if (button == nullptr) continue;
    const int which = id;
    button->onClick.AddListener(this, [self, which] {
      if (self) self->OnItemClick(which);
    });
  }
  WireCompletion(IngredientItem::Chirashi_Mix);
}

void PopupRefillingMix::Hide(bool force) {
  MiniGame::UIPopupBase::Hide(force);
  StopLoop();
}

void PopupRefillingMix::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  // Must come before the hint: SetupGame kills the buttons' tweens and would remove the pulses
  // ShowHintGame1 has just queued.
  SetupGame();
  ShowHintGame1(DELAY_BEFORE_SHOW_HINT_GAME_1);
}

engine::Button* PopupRefillingMix::GetButtonById(int id) const {
  switch (id) {
    case 0: return _btnWhite.get();
    case 1: return _btnRed.get();
    case 2: return _btnOrange.get();
    default: return nullptr;
  }
}

engine::GameObject* PopupRefillingMix::GetFoodCenterById(int id) const {
  switch (id) {
    case 0: return _whiteCenter.get();
    case 1: return _redCenter.get();
    case 2: return _orangeCenter.get();
    default: return nullptr;
  }
}

std::vector<int> PopupRefillingMix::ShuffleList(const std::vector<int>& list) {
  std::vector<int> out = list;
  // Fisher-Yates from the back: each pass fixes the last open place. With three ids, the first
  // pass swaps place 2 with one of 0 to 2, the second swaps place 1 with 0 or 1. Lists of fewer
  // than two elements come back unchanged.
  for (std::size_t n = out.size(); n >= 2; --n) {
    const std::size_t k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
    std::swap(out[n - 1], out[k]);
  }
  return out;
}

void PopupRefillingMix::SetupGame() {
  _isBlockSelectMeat = false;
  for (int id = 0; id < MAX_STEP_GAME_1; ++id) {
    if (engine::Button* button = GetButtonById(id)) {
      // Killed first, or a pulse still running would overwrite the scale reset below.
      engine::Tweens::Kill(button->transform);
      button->transform->SetLocalScale({1, 1, 1});
      button->gameObject->SetActive(true);
    }
    SetActive(GetFoodCenterById(id), false);
  }
  SetActive(_goGame2.get(), false);
  SetActive(_foodMixCenter.get(), false);
  SetActive(_gointermediary.get(), false);
  if (_imgFill) _imgFill->SetFillAmount(0);
  currentStepGame1 = 0;
  currentStepGame2 = 0;
  stir.accumulatedAngle = 0;
  _triggerGame2 = false;
}

void PopupRefillingMix::ShowHintGame1(float offset) {
  shuffledIds = ShuffleList({0, 1, 2});
  for (int i = 0; i < MAX_STEP_GAME_1; ++i) {
    engine::Button* button = GetButtonById(shuffledIds[static_cast<std::size_t>(i)]);
    if (button == nullptr) continue;
    // The 0.2 is added once, not per button. With an offset of 0.6 the pulses start at 0.8, 1.2
    // and 1.6 seconds; each grows for 0.2 and shrinks for 0.2, so one ends as the next begins.
    const float delay = DURATION_SCALE_ANIM * static_cast<float>(i) + DELAY_BETWEEN_EACH_SCALE_ANIM + offset;
    engine::Tweens::Scale(button->transform, 1.25f, DURATION_SCALE_ANIM / 2)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetDelay(delay);
  }
}

void PopupRefillingMix::ShowHintGame2() {
  stir.DrawDirection();
  ShowDirection(stir, _goClockwise.get(), _goAntiClockwise.get());
}

engine::Routine PopupRefillingMix::ShowCentreAfter(int id) {
  co_await engine::WaitForSeconds{0.1f};
  SetActive(_gointermediary.get(), false);
  SetActive(GetFoodCenterById(id), true);
}

void PopupRefillingMix::OnItemClick(int id) {
  if (_isBlockSelectMeat || _triggerGame2 || currentStepGame1 >= MAX_STEP_GAME_1) return;
  if (static_cast<std::size_t>(currentStepGame1) >= shuffledIds.size()) return;
  // The tap must match the id at the current step: for the order 2, 0, 1 the first right tap is
  // the orange button. A right button disappears, so it can't be tapped twice.
  if (id == shuffledIds[static_cast<std::size_t>(currentStepGame1)]) {
    Play(Sound::AudioConstant::Sfx_click_button);
    if (engine::Button* button = GetButtonById(id)) button->gameObject->SetActive(false);
    SetActive(_gointermediary.get(), true);
    StartCoroutine(ShowCentreAfter(id));
    currentStepGame1 += 1;
    if (currentStepGame1 == MAX_STEP_GAME_1) {
      if (IsChirashiTutorialRunning()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      SetActive(_goGame2.get(), true);
      // Opens the pointer handlers, which ignore presses and drags until now, and shuts out
      // further item clicks.
      _triggerGame2 = true;
      ShowHintGame2();
    }
    return;
  }
  // A wrong tap: the order starts over with a new one.
  _isBlockSelectMeat = true;
  Play(Sound::AudioConstant::Chirashi_Incorrect);
  engine::Ref<PopupRefillingMix> self(this);
  // SetupGame also lifts _isBlockSelectMeat, so taps work again as soon as the new order is being
  // hinted.
  auto restart = [self] {
    if (!self) return;
    self->SetupGame();
    self->ShowHintGame1(DELAY_BEFORE_SHOW_HINT_GAME_1);
  };
  // With no error sign there is no tween to wait for, and the restart must run here or taps would
  // stay blocked.
  if (!_goError) {
    restart();
    return;
  }
  engine::Tweens::Kill(_goError->transform);
  _goError->transform->SetLocalScale({0, 0, 0});
  // Half a second up and half a second back; the restart follows the second loop, so taps are
  // blocked for about a second.
  engine::Tweens::Scale(_goError->transform, 1.0f, 0.5f).SetLoops(2, engine::LoopType::Yoyo).OnComplete(restart);
}

void PopupRefillingMix::OnPointerDown(engine::PointerEventData& e) {
  if (!_triggerGame2) return;
  StirPress(stir, e.position, _mainGameobject.get());
}

void PopupRefillingMix::OnDrag(engine::PointerEventData& e) {
  // Once the effect plays, further drags must not add turns or call Complete again.
  if (!_triggerGame2 || completing()) return;
  StirStep(stir, e.position, _mainGameobject.get(), takesInput());
  const float turn = std::fabs(stir.accumulatedAngle) / 360.0f;
  // Each turn is worth a third of the image. With one turn done and 180 degrees into the second,
  // it shows 1/3 + 0.5/3 = 0.5. The absolute value is needed because clockwise sums are negative.
  if (_imgFill) _imgFill->SetFillAmount(static_cast<float>(currentStepGame2) / 3.0f + turn / 3.0f);
  if (std::fabs(stir.accumulatedAngle) < 360.0f) return;
  currentStepGame2 += 1;
  // Degrees beyond the full turn are dropped: a sum of 365 starts the next turn at 0, not 5.
  stir.accumulatedAngle = 0;
  // After the second of three turns the separate ingredients give way to the mixed one.
  if (currentStepGame2 == 2) {
    for (int id = 0; id < MAX_STEP_GAME_1; ++id) SetActive(GetFoodCenterById(id), false);
    SetActive(_foodMixCenter.get(), true);
  }
  if (currentStepGame2 >= MAX_STEP_GAME_2) Complete();
}

void PopupRefillingMix::OnPointerUp(engine::PointerEventData&) {
  if (!_triggerGame2) return;
  // Paused, not stopped, because the turn may go on with another press.
  PauseLoop();
  stir.isHolding = false;
}

void PopupRefillingMix::Update() { StirIdle(stir); }

// ---------------------------------------------------------------- spicy lobster

void PopupRefillingSpicyLobster::OnStartUp() {
  MiniGame::UIPopupBase::OnStartUp();
  WireCompletion(IngredientItem::Spicy_Lobster);
}

void PopupRefillingSpicyLobster::Hide(bool force) {
  MiniGame::UIPopupBase::Hide(force);
  StopLoop();
}

void PopupRefillingSpicyLobster::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  // Progress and fill start over, while the stirred object keeps the rotation it had.
  currentStep = 0;
  stir.accumulatedAngle = 0;
  if (_imgFill) _imgFill->SetFillAmount(0);
  ShowHintGame2();
}

void PopupRefillingSpicyLobster::ShowHintGame2() {
  stir.DrawDirection();
  ShowDirection(stir, _goClockwise.get(), _goAntiClockwise.get());
}

void PopupRefillingSpicyLobster::OnPointerDown(engine::PointerEventData& e) {
  StirPress(stir, e.position, _mainGameobject.get());
}

void PopupRefillingSpicyLobster::OnDrag(engine::PointerEventData& e) {
  if (completing()) return;
  StirStep(stir, e.position, _mainGameobject.get(), takesInput());
  const float turn = std::fabs(stir.accumulatedAngle) / 360.0f;
  // Two turns, half the image each: one turn done plus 90 degrees gives 0.5 + 0.25 * 0.5 = 0.625.
  if (_imgFill) _imgFill->SetFillAmount(static_cast<float>(currentStep) * 0.5f + turn * 0.5f);
  if (std::fabs(stir.accumulatedAngle) < 360.0f) return;
  currentStep += 1;
  stir.accumulatedAngle = 0;
  if (currentStep >= MAX_STEP) Complete();
}

void PopupRefillingSpicyLobster::OnPointerUp(engine::PointerEventData&) {
  PauseLoop();
  stir.isHolding = false;
}

void PopupRefillingSpicyLobster::Update() { StirIdle(stir); }

// ---------------------------------------------------------------- protein pieces

void PopupRefilingSalmonItem::OnEnable() {
  // Undoes the hiding in OnSlice, so a piece is whole again whenever it is enabled.
  if (_goMain) _goMain->SetActive(true);
  if (_imgLine) {
    // The pulse loops until killed, so an earlier one is removed before a new one starts.
    engine::Tweens::Kill(_imgLine.get());
    engine::UiTweens::Fade(_imgLine.get(), 1.0f, static_cast<float>(effectLineDuration))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (_imgSlash) engine::Tweens::ScaleX(_imgSlash->transform, 0.0f, DURATION_ANIM_SLASH);
}

void PopupRefilingSalmonItem::OnDisable() {
  if (_imgLine) engine::Tweens::Kill(_imgLine.get());
  if (_imgSlash) {
    // The tween goes first so that it can't write the scale again; full width is then restored for
    // the next OnEnable to shrink from.
    engine::Tweens::Kill(_imgSlash->transform);
    _imgSlash->gameObject->SetActive(true);
    _imgSlash->transform->SetLocalScale({1, 1, 1});
  }
}

// The stroke's time limit runs from the press, not from the first point hit.
void PopupRefilingSalmonItem::OnPointerDown(engine::PointerEventData&) { lastTimeTouch = NowMs(); }

void PopupRefilingSalmonItem::OnDrag(engine::PointerEventData& e) { CheckTracePoint(e.position); }

void PopupRefilingSalmonItem::OnPointerUp(engine::PointerEventData&) { ResetMatchedPoints(); }

void PopupRefilingSalmonItem::ResetMatchedPoints() {
  // A release drops a partial stroke, so points from two strokes never add up to one slice.
  _isTrigger = false;
  matchedPoints.clear();
}

void PopupRefilingSalmonItem::CheckTracePoint(engine::Vector2 p) {
  for (std::size_t i = 0; i < tracePoints.size(); ++i) {
    const int index = static_cast<int>(i);
    if (std::find(matchedPoints.begin(), matchedPoints.end(), index) != matchedPoints.end()) continue;
    if (!tracePoints[i]) continue;
    const engine::Vector3 at = tracePoints[i]->position();
    // The tolerance is inclusive: with 20 pixels, a pointer 12 across and 16 up from the point is
    // exactly 20 away and matches.
    if (std::hypot(at.x - p.x, at.y - p.y) > tolerance) continue;
    matchedPoints.push_back(index);
    // Tested only when a new point is added, and points may come in any order. If the third one
    // arrives 1000 ms or more after the press, nothing is sliced, and a fourth does not help: the
    // finger must lift and start again.
    if (static_cast<int>(matchedPoints.size()) == REQUIRED_MATCH_TRACE_POINTS &&
        NowMs() - lastTimeTouch < THRESHOLD_TIME_SLICE) {
      OnAllTracePointsMatched();
    }
    // One drag event matches at most one point, even where two lie within reach.
    return;
  }
}

void PopupRefilingSalmonItem::OnAllTracePointsMatched() {
  if (_isTrigger) return;
  _isTrigger = true;
  OnSlice();
}

void PopupRefilingSalmonItem::OnSlice() {
  if (_goMain) _goMain->SetActive(false);
  if (OnFishish) OnFishish();
}

// ---------------------------------------------------------------- protein

void PopupRefillingProtein::OnStartUp() {
  MiniGame::UIPopupBase::OnStartUp();
  // Unlike the stirring pop-ups, the ingredient comes from a field, so type must be set before
  // start-up.
  WireCompletion(type);
  engine::Ref<PopupRefillingProtein> self(this);
  for (const auto& piece : items) {
    if (!piece) continue;
    piece->OnFishish = [self] {
      if (self) self->OnFinish();
    };
  }
}

void PopupRefillingProtein::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  currentState = 0;
  if (_stateView) _stateView->SetState(0);
}

void PopupRefillingProtein::OnFinish() {
  currentState += 1;
  Play(Sound::AudioConstant::Chirashi_Slicing);
  if (_stateView) _stateView->SetState(currentState);
  // With three entries in items, the third report completes the refill.
  if (currentState == static_cast<int>(items.size())) Complete();
}

}  // namespace Chirashi
