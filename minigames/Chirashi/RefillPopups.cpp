// The refill pop-ups that pour, chop and grate: sauce, spring onion,
// truffle garlic and ikura; and what every refill pop-up shares.
#include "minigames/Chirashi/RefillPopups.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/TutorialStepView.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"

namespace Chirashi {

namespace {

void Play(const char* sound) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(sound);
}

// The error mark pops up and back (two loops); then the action.
void PulseError(engine::GameObject* mark, std::function<void()> then) {
  if (mark == nullptr) {
    if (then) then();
    return;
  }
  // An earlier pulse on the same mark is stopped first, or it would go on writing the scale that
  // is reset here.
  engine::Tweens::Kill(mark->transform);
  mark->transform->SetLocalScale({0, 0, 0});
  // The first loop grows the mark from 0 to 1 in half a second and the second shrinks it back, so
  // the action runs after about one second with the mark invisible again.
  engine::Tweens::Scale(mark->transform, 1.0f, 0.5f).SetLoops(2, engine::LoopType::Yoyo).OnComplete(std::move(then));
}

float Distance2D(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Both limits are strict: a press that lasts exactly limitMs or moves exactly limitPx is not a
// tap.
bool IsTap(engine::Vector2 from, std::int64_t since, engine::Vector2 to, std::int64_t limitMs, float limitPx) {
  return NowMs() - since < limitMs && std::hypot(to.x - from.x, to.y - from.y) < limitPx;
}

}  // namespace

// Unscaled time keeps tap lengths in real milliseconds even when the game's time scale is changed
// or set to zero.
std::int64_t NowMs() { return static_cast<std::int64_t>(std::llround(engine::Time::unscaledTime() * 1000.0)); }

int ChirashiTutorialStep() {
  ViewManager* views = Views();
  auto* view = views != nullptr ? views->GetView(ViewId::Tutorial_Chirashi) : nullptr;
  // The cast of a null view is null too, so a missing view manager, a missing view and a view of
  // another type all end in -1.
  auto* steps = dynamic_cast<TutorialStepView*>(view);
  return steps != nullptr ? steps->stepIdx() : -1;
}

// ---------------------------------------------------------------- the shared part

void RefillPopupBase::WireCompletion(IngredientItem item) {
  if (!_vfx) return;
  engine::Ref<RefillPopupBase> self(this);
  // The item is copied into the callback, so the refill names the ingredient given at wiring time.
  // The pop-up is hidden before the event goes out, and the event is dispatched even if the pop-up
  // no longer exists by then.
  _vfx->onComplete = [self, item] {
    if (self) self->Hide(false);
    MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::ITEM_REFILL, {item});
  };
}

void RefillPopupBase::Complete() {
  if (!_vfx) {
    engine::Log::Error("Vedovere Zizozi: a refill pop-up has no completion effect", this);
    return;
  }
  // Completion takes two steps: this line starts the effect, and the effect's onComplete, set in
  // WireCompletion, hides the pop-up and announces the refill. A pop-up that was not wired would
  // play the effect without either.
  _vfx->gameObject->SetActive(true);
}

// A pop-up without a canvas group counts as taking input.
bool RefillPopupBase::takesInput() const { return !canvasGroup || canvasGroup->blocksRaycasts; }

// ---------------------------------------------------------------- sauce

void PopupRefillingSauce::OnStartUp() { WireCompletion(_type); }

void PopupRefillingSauce::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  ResetState();
}

// Returns the pop-up to the state before the first tilt. It runs on every Show and again after a
// failed pour, once the error mark has finished.
void PopupRefillingSauce::ResetState() {
  if (_imgFill) {
    // A fill still running would overwrite the zero on its next step.
    engine::Tweens::Kill(_imgFill.get());
    _imgFill->SetFillAmount(0);
  }
  if (_goError) _goError->transform->SetLocalScale({0, 0, 0});
  ToogleHinDown(true);
  ToogleHintUp(false);
  if (_bowlState) _bowlState->SetState(0);
  if (_waterState) _waterState->SetState(0);
}

void PopupRefillingSauce::ToogleHintUp(bool value) {
  if (_hintSwipeUp) _hintSwipeUp->SetActive(value);
}

void PopupRefillingSauce::ToogleHinDown(bool value) {
  if (_hintSwipeDown) _hintSwipeDown->SetActive(value);
}

void PopupRefillingSauce::OnPointerDown(engine::PointerEventData& e) {
  startTouchPosition = e.position;
  swipeDetected = false;
}

bool PopupRefillingSauce::IsSwipeUp() const {
  const float dy = endTouchPosition.y - startTouchPosition.y;
  const float dx = std::fabs(startTouchPosition.x - endTouchPosition.x);
  // Requires a long enough move that is also more vertical than horizontal. A drag 120 up and 130
  // sideways is neither an up nor a down swipe, whatever the threshold.
  return dy > swipeThreshold && dy > dx;
}

bool PopupRefillingSauce::IsSwipeDown() const {
  const float dy = endTouchPosition.y - startTouchPosition.y;
  const float dx = std::fabs(startTouchPosition.x - endTouchPosition.x);
  // The same test with the sign of dy turned. Since dx is not negative, the two tests cannot both
  // hold for one gesture.
  return -dy > swipeThreshold && -dy > dx;
}

void PopupRefillingSauce::OnPointerUp(engine::PointerEventData& e) {
  endTouchPosition = e.position;
  // The gesture is judged on release, from its two end points alone; the path between them does
  // not matter. A release that is no swipe leaves the pour as it is.
  if (IsSwipeUp()) {
    swipeDetected = true;
    UpdateAction(true);
  } else if (IsSwipeDown()) {
    swipeDetected = true;
    UpdateAction(false);
  }
}

engine::Routine PopupRefillingSauce::FlowAfterDelay() {
  co_await engine::WaitForSeconds{0.2f};
  if (_waterState) _waterState->SetState(2);
}

void PopupRefillingSauce::UpdateAction(bool up) {
  // A down swipe starts or resumes the pour, and an up swipe stops it and judges the fill. Both
  // are ignored while completing() holds, so a finished pour cannot be judged twice.
  if (completing()) return;
  if (!up) {
    if (_bowlState) _bowlState->SetState(1);
    ToogleHinDown(false);
    if (_waterState) _waterState->SetState(1);
    // A delay left from an earlier tilt is stopped, so the water reaches state 2 a full 0.2
    // seconds after the latest one.
    _co.Stop();
    _co = StartCoroutine(FlowAfterDelay());
    if (!_imgFill) return;
    // One pour at a time: a second tilt goes on from where the fill is.
    engine::Tweens::Kill(_imgFill.get());
    engine::Ref<PopupRefillingSauce> self(this);
    // Each step of the tween calls OnFillStep, which notices the band and the overflow while the
    // player does nothing.
    engine::UiTweens::FillAmount(_imgFill.get(), 1.0f, _fillTime).OnUpdate([self] {
      if (self) self->OnFillStep();
    });
    return;
  }
  // During the lesson an early up swipe is dropped before anything is touched, so a running pour
  // goes on.
  if (IsChirashiTutorialRunning() && ChirashiTutorialStep() < kTutorialStepToTiltBack) {
    engine::Log::Info(fmt::format("Try to swipe up at a wrong step: {0}", ChirashiTutorialStep()));
    return;
  }
  if (_bowlState) _bowlState->SetState(0);
  // The pour stops before the fill is read, so the value judged below is the one that stays on
  // screen.
  if (_imgFill) engine::Tweens::Kill(_imgFill.get());
  if (_waterState) _waterState->SetState(0);
  const float fill = _imgFill ? _imgFill->fillAmount() : 0.0f;
  // Both ends are excluded. If the band were 0.6 to 0.8, a fill of 0.7 would complete, while 0.5
  // or exactly 0.8 would start over.
  if (fill > minValueAmount && fill < maxValueAmount) {
    Complete();
  } else {
    Replay();
  }
}

void PopupRefillingSauce::OnFillStep() {
  if (!_imgFill) return;
  const float fill = _imgFill->fillAmount();
  if (fill > minValueAmount) {
    if (IsChirashiTutorialRunning()) {
      // The lesson stops the pour inside the band and asks for the tilt back.
      engine::Tweens::Kill(_imgFill.get());
      engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      return;
    }
    ToogleHintUp(true);
  }
  // Reaching the upper limit fails the pour without waiting for a swipe. The lesson does not get
  // this far once the fill is above the minimum, because it returned above.
  if (fill >= maxValueAmount) Replay();
}

void PopupRefillingSauce::Replay() {
  // The pour is over: it overflowed or stopped outside the band.
  if (_imgFill) engine::Tweens::Kill(_imgFill.get());
  Play(Sound::AudioConstant::Chirashi_Incorrect);
  engine::Ref<PopupRefillingSauce> self(this);
  // The reset waits for the error mark, so the failed fill stays visible for the length of the
  // pulse. With no mark assigned, PulseError runs the reset at once.
  PulseError(_goError.get(), [self] {
    if (self) self->ResetState();
  });
}

// ---------------------------------------------------------------- spring onion

void PopupRefillingOnion::OnEnable() { WireCompletion(IngredientItem::Spring_onion); }

engine::Routine PopupRefillingOnion::UnblockAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  _blockTap = false;
}

void PopupRefillingOnion::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  _isStart = true;
  // Counts down: this is the number of chops still needed, and Chop refuses to run at zero.
  _currentTap = MAX_TAP;
  if (_stateOnion) _stateOnion->SetState(0);
  if (_knife) {
    engine::Tweens::Kill(_knife->transform);
    if (!_pos.empty()) _knife->transform->SetLocalPosition(_pos[0]);
  }
  // Taps are ignored for the first 0.1 seconds, so a release that arrives just as the pop-up opens
  // does not chop.
  _blockTap = true;
  StartCoroutine(UnblockAfter(0.1f));
}

void PopupRefillingOnion::OnPointerDown(engine::PointerEventData& e) {
  lastTouch = e.position;
  lastTimeTouch = NowMs();
}

void PopupRefillingOnion::OnPointerUp(engine::PointerEventData& e) {
  if (IsTap(lastTouch, lastTimeTouch, e.position, THRESHOLD_TIME_TAP, THRESHOLD_DISTANCE_TAP)) Chop();
}

void PopupRefillingOnion::Chop() {
  if (_blockTap || _currentTap <= 0) return;
  Play(Sound::AudioConstant::Chirashi_Chopping);
  // Stays set until the knife has landed. The count drops in the landing callback, so without this
  // block quick taps could start several strokes before the first was counted.
  _blockTap = true;
  if (!_knife) {
    _blockTap = false;
    return;
  }
  engine::Ref<PopupRefillingOnion> self(this);
  engine::Tweens::LocalMoveY(_knife->transform, knifeOffsetEnd, 0.1f).OnComplete([self] {
    if (!self) return;
    self->_blockTap = false;
    const int before = self->_currentTap;
    self->_currentTap -= 1;
    // The stage follows from the count before this chop: 6 gives stage 1, and 1 gives stage 6. The
    // 7 is therefore tied to MAX_TAP and has to change with it.
    if (self->_stateOnion) self->_stateOnion->SetState(7 - before);
    if (self->_currentTap == 0) {
      self->Complete();
      self->_isStart = false;
    }
    const std::size_t at = static_cast<std::size_t>(7 - before);
    // Moves the knife to the next cut and lifts it again, as the stroke left it lowered. Show used
    // entry 0, so a count of 6 leads to entry 1. The bounds check allows for a list with fewer
    // positions than stages.
    if (self->_knife && at < self->_pos.size()) self->_knife->transform->SetLocalPosition(self->_pos[at]);
  });
}

// ---------------------------------------------------------------- truffle garlic

void PopupTruffleGarlic::OnStartUp() { WireCompletion(IngredientItem::Truffle_Garlic); }

// Records the resting positions that Hide and ReadyAfter restore, so it has to run before either
// of them and before a tween moves the parts.
void PopupTruffleGarlic::SetUp() {
  if (_game1) posGame1 = _game1->transform->localPosition();
  if (_game2Main1) posGame2Main1 = _game2Main1->transform->localPosition();
  if (_game2Main3) posGame2Main3 = _game2Main3->transform->localPosition();
}

engine::Routine PopupTruffleGarlic::ReadyAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (_game2Main3) _game2Main3->transform->SetLocalPosition(posGame2Main3);
  _blockTap = false;
}

void PopupTruffleGarlic::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  _currentTriggerCount = MAX_TRIGGER_GAME_1;
  if (_stateOnion) _stateOnion->SetState(0);
  if (_knife) {
    engine::Tweens::Kill(_knife->transform);
    if (!_pos.empty()) _knife->transform->SetLocalPosition(_pos[0]);
  }
  _isGame2 = false;
  _topTrigger = _downTrigger = false;
  _blockTap = true;
  // Hide switches this group off, so a pop-up shown again has to switch it back on.
  if (_game1) _game1->SetActive(true);
  StartCoroutine(ReadyAfter(0.2f));
}

void PopupTruffleGarlic::Hide(bool force) {
  MiniGame::UIPopupBase::Hide(force);
  // The tweens are stopped before the positions are restored; a slide still running would carry
  // its part away again.
  for (engine::GameObject* part : {_game1.get(), _game2Main1.get(), _game2Main3.get()}) {
    if (part != nullptr) engine::Tweens::Kill(part->transform);
  }
  // The fade is bound to the graphic itself rather than to its transform, so the loop above does
  // not cover it.
  if (_game2Main4) engine::Tweens::Kill(_game2Main4.get());
  if (_game1) {
    _game1->transform->SetLocalPosition(posGame1);
    _game1->SetActive(false);
  }
  if (_game2Main2) _game2Main2->SetActive(false);
  if (_game2Main1) _game2Main1->transform->SetLocalPosition(posGame2Main1);
  if (_game2Main3) _game2Main3->transform->SetLocalPosition(posGame2Main3);
  if (_game2Main4) {
    engine::Color c = _game2Main4->color();
    c.a = 0;
    _game2Main4->SetColor(c);
  }
  if (_game2Main1) _game2Main1->SetActive(false);
  if (_game2Main5) _game2Main5->SetActive(false);
  // The shaking group waits for its phase.
  if (_game2) _game2->SetActive(false);
  _isGame2 = false;
}

void PopupTruffleGarlic::OnPointerDown(engine::PointerEventData& e) {
  lastTouch = e.position;
  lastTimeTouch = NowMs();
  if (_isGame2 && _game2Main3) {
    // Keeps the distance between the finger and the bowl at the moment of the press, so that
    // OnDrag moves the bowl along without making it jump to the finger.
    offset = _game2Main3->transform->position() - engine::Vector3{e.position.x, e.position.y, 0};
  }
}

void PopupTruffleGarlic::OnPointerUp(engine::PointerEventData& e) {
  // In the shaking phase a release does nothing; progress there comes from OnDrag.
  if (_isGame2) return;
  if (IsTap(lastTouch, lastTimeTouch, e.position, THRESHOLD_TIME_TAP, THRESHOLD_DISTANCE_TAP)) Chop();
}

void PopupTruffleGarlic::Chop() {
  if (_isGame2 || _blockTap || _currentTriggerCount <= 0 || !_knife) return;
  _blockTap = true;
  Play(Sound::AudioConstant::Chirashi_Chopping);
  engine::Ref<PopupTruffleGarlic> self(this);
  engine::Tweens::LocalMoveY(_knife->transform, kKnifeDown, 0.1f).OnComplete([self] {
    if (!self) return;
    self->_blockTap = false;
    const int before = self->_currentTriggerCount;
    self->_currentTriggerCount -= 1;
    if (self->_stateOnion) self->_stateOnion->SetState(7 - before);
    if (self->_currentTriggerCount == 0) {
      // The lesson moves on with the last chop, before the change of phase starts.
      if (IsChirashiTutorialRunning()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      self->ChangePhase();
    }
    const std::size_t at = static_cast<std::size_t>(7 - before);
    if (self->_knife && at < self->_pos.size()) self->_knife->transform->SetLocalPosition(self->_pos[at]);
  });
}

void PopupTruffleGarlic::ChangePhase() {
  if (!_game1) return;
  engine::Ref<PopupTruffleGarlic> self(this);
  // The change is a chain of tweens. The chopping group slides out for one second; then two parts
  // slide in side by side for another second; then the fade takes a third. Shaking can start about
  // three seconds after the last chop when all the parts are assigned.
  engine::Tweens::LocalMoveX(_game1->transform, -2000.0f, 1.0f).OnComplete([self] {
    if (!self) return;
    if (self->_game2) self->_game2->SetActive(true);
    if (self->_game2Main1) self->_game2Main1->SetActive(true);
    // The same counter serves both phases; from here it holds the shakes still needed.
    self->_currentTriggerCount = MAX_TRIGGER_GAME_2;
    if (self->_game2Main1) {
      engine::Tweens::LocalMoveX(self->_game2Main1->transform, -262.0f, 1.0f).OnComplete([self] {
        if (self && self->_game2Main2) self->_game2Main2->SetActive(true);
      });
    }
    if (self->_game2Main3) {
      engine::Tweens::LocalMoveY(self->_game2Main3->transform, 0.0f, 1.0f).OnComplete([self] {
        if (!self) return;
        auto enterShaking = [self] {
          if (!self) return;
          if (self->_game2Main1) self->_game2Main1->SetActive(false);
          if (self->_game2Main5) self->_game2Main5->SetActive(true);
          // This flag is what lets OnDrag act. It is set at the end of the chain, so a drag cannot
          // move the bowl while its own slide is still running.
          self->_isGame2 = true;
        };
        if (self->_game2Main4) {
          engine::UiTweens::Fade(self->_game2Main4.get(), 1.0f, 1.0f).OnComplete(enterShaking);
        } else {
          enterShaking();
        }
      });
    }
  });
}

void PopupTruffleGarlic::OnDrag(engine::PointerEventData& e) {
  if (!_isGame2 || !_game2Main3 || completing()) return;
  engine::Vector3 bowl = _game2Main3->transform->position();
  // Only the height follows the finger; x and z keep their values.
  bowl.y = e.position.y + offset.y;
  _game2Main3->transform->SetPosition(bowl);
  if (truffle) {
    // The random shift is for show: the distance test below uses the bowl's position, not this
    // one.
    engine::Vector3 jitter = truffle->transform->localPosition();
    jitter.x = static_cast<float>(engine::Random::Range(-50, 50));
    jitter.y = static_cast<float>(engine::Random::Range(-50, 50));
    truffle->transform->SetLocalPosition(jitter);
  }
  if (!_trTrigger) return;
  const engine::Vector3 trigger = _trTrigger->position();
  // Positions near the trigger point count for neither side, so small movements around the middle
  // make no progress.
  if (Distance2D(trigger, bowl) < _distanceTrigger) return;
  if (bowl.y > trigger.y) {
    _topTrigger = true;
  } else {
    _downTrigger = true;
  }
  if (!_topTrigger || !_downTrigger) return;
  // A shake counts once both ends have been reached, in either order. If the next drag event still
  // lies beyond the distance on the same side, it marks that side again, and reaching the opposite
  // end is then enough for another count.
  _topTrigger = _downTrigger = false;
  const int before = _currentTriggerCount;
  _currentTriggerCount -= 1;
  // A count of 4 before the shake gives stage 1, and a count of 1 gives stage 4, so the 5 is tied
  // to MAX_TRIGGER_GAME_2.
  if (_stateOnion) _stateOnion->SetState(5 - before);
  if (_currentTriggerCount == 0) Complete();
}

// ---------------------------------------------------------------- ikura

void PopupRefillingIkura::OnStartUp() {
  engine::Ref<PopupRefillingIkura> self(this);
  if (_dragObject) {
    // The drag object moves itself and reports here; OnProcessDrag reads its position and does the
    // counting.
    _dragObject->OnDragAction = [self] {
      if (self) self->OnProcessDrag();
    };
    _dragObject->OnStartAction = nullptr;
    _dragObject->OnEndAction = nullptr;
    // Taken at start-up, before the player can move anything, because Show puts both parts back to
    // these positions.
    posStartDrag = _dragObject->transform->localPosition();
  }
  if (_trTrigger) posStart = _trTrigger->localPosition();
  WireCompletion(IngredientItem::Ikura);
}

void PopupRefillingIkura::Show(const MiniGame::Payload& param) {
  MiniGame::UIPopupBase::Show(param);
  isTrigger = false;
  _leftTrigger = _rightTrigger = false;
  _currentTap = MAX_ACTION;
  if (_stateOnion) _stateOnion->SetState(0);
  if (_trTrigger) _trTrigger->SetLocalPosition(posStart);
  if (_dragObject) _dragObject->transform->SetLocalPosition(posStartDrag);
  if (_imgMain) _imgMain->SetFillAmount(1);
}

void PopupRefillingIkura::OnProcessDrag() {
  // isTrigger is set with the last pass and cleared by Show, so dragging on after completion
  // neither counts nor completes again.
  if (isTrigger || !_trTrigger || !_dragObject) return;
  const engine::Vector3 trigger = _trTrigger->position();
  const engine::Vector3 grater = _dragObject->transform->position();
  if (Distance2D(trigger, grater) < _distanceTrigger) return;
  // The same two-sided test as the truffle shaking, but measured left and right: a pass counts
  // when both sides have been reached beyond the distance.
  if (grater.x > trigger.x) {
    _rightTrigger = true;
  } else {
    _leftTrigger = true;
  }
  if (!_leftTrigger || !_rightTrigger) return;
  Play(Sound::AudioConstant::Chirashi_Grating);
  _leftTrigger = _rightTrigger = false;
  const int before = _currentTap;
  _currentTap -= 1;
  if (_stateOnion) _stateOnion->SetState(7 - before);
  // The half keeps the image from emptying completely. If MAX_ACTION were 6, the first pass would
  // leave 5.5 / 6, about 0.92, and the last 0.5 / 6, about 0.08.
  if (_imgMain) _imgMain->SetFillAmount((static_cast<float>(_currentTap) + 0.5f) / static_cast<float>(MAX_ACTION));
  if (_currentTap == 0) {
    isTrigger = true;
    Complete();
  }
}

}  // namespace Chirashi
