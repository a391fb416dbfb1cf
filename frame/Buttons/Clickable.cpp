/*
 * Clickable sends the four pointer events through Handle, which runs the effect's hook, the
 * listeners and then the wired event. ClickableZoomEffect is one such effect and tweens the
 * transform around a stored resting scale. Its AnimationTime sets both the tween's length and the
 * delay of the event.
 */
#include "frame/Buttons/Clickable.h"

#include "engine/Task.h"
#include "engine/tween/Tween.h"

namespace HExtension {

void ClickableZoomEffect::onButtonDown() {
  engine::Tweens::Kill(transform);
  // Scales from the stored resting scale, not the current one, so quick repeated presses do not
  // add up.
  engine::Tweens::Scale(transform, _originScale * _zoomRatio, AnimationTime());
}

void ClickableZoomEffect::onButtonUp() {
  engine::Tweens::Kill(transform);
  engine::Tweens::Scale(transform, _originScale, AnimationTime());
}

// Killing old tweens comes first, or one left running could overwrite the zero scale the zoom
// starts from.
void ClickableZoomEffect::OnEnable() {
  if (!_isZoomInOnEnable) return;
  engine::Tweens::Kill(transform);
  transform->SetLocalScale(engine::Vector3::zero());
  engine::Tweens::Scale(transform, _originScale, _zoomInOnEnableAnimationTime);
}

// Call it with the object at rest; during a zoom it would store an in-between size as the resting
// scale.
void ClickableZoomEffect::OnValidate() { _originScale = transform->localScale(); }

void Clickable::Awake() { OnValidate(); }

void Clickable::OnValidate() {
  if (!_buttonEffect) _buttonEffect = GetComponent<AbsClickableEffect>();
}

void Clickable::Handle(void (AbsClickableEffect::*hook)(), void (IClickableListener::*notify)(),
                       engine::UIEvent<> Clickable::*event) {
  if (!_isInteractable) return;
  if (_buttonEffect) (_buttonEffect.get()->*hook)();
  // Walks a copy, so a listener may change _listeners from its callback; additions are first heard
  // at the next event.
  for (IClickableListener* listener : std::vector<IClickableListener*>(_listeners)) {
    if (listener != nullptr) (listener->*notify)();
  }
  // With the default 0.1 s the event follows after 100 ms. Interactability is not tested again, so
  // switching it off meanwhile does not cancel the event.
  if (_buttonEffect && _isInvokeEventOnEndOfEffect) {
    // Whole milliseconds of real time, as the effect's length is meant.
    const int ms = static_cast<int>(_buttonEffect->AnimationTime() * 1000.0f);
    // The component may be destroyed during the delay; the event is then dropped.
    engine::Ref<Clickable> self(this);
    engine::Delay(static_cast<float>(ms) / 1000.0f, true).ContinueWith([self, event](const engine::Task<void>&) {
      if (self) (self.get()->*event).Invoke();
    });
    return;
  }
  (this->*event).Invoke();
}

void Clickable::OnPointerDown(engine::PointerEventData& /*e*/) {
  Handle(&AbsClickableEffect::onButtonDown, &IClickableListener::onClickableDown, &Clickable::onButtonDownEvent);
}
void Clickable::OnPointerUp(engine::PointerEventData& /*e*/) {
  Handle(&AbsClickableEffect::onButtonUp, &IClickableListener::onClickableUp, &Clickable::onButtonUpEvent);
}
void Clickable::OnPointerEnter(engine::PointerEventData& /*e*/) {
  Handle(&AbsClickableEffect::onButtonEnter, &IClickableListener::onClickableEnter, &Clickable::onButtonEnterEvent);
}
void Clickable::OnPointerExit(engine::PointerEventData& /*e*/) {
  Handle(&AbsClickableEffect::onButtonExit, &IClickableListener::onClickableExit, &Clickable::onButtonExitEvent);
}

}  // namespace HExtension
