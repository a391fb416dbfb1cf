#pragma once
// Pointer components that keep the look of a press apart from what it
// triggers: an effect plays at once (a zoom), listeners hear the press at
// once, and the scene-wired events follow when the effect has played.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace HExtension {

// The base of press effects; every hook does nothing here.
class AbsClickableEffect : public engine::Component {
 public:
  // Seconds the effect takes; the clickable's events wait this long.
  virtual float AnimationTime() const { return animationTime_; }
  virtual void SetAnimationTime(float seconds) { animationTime_ = seconds; }

  virtual void onButtonDown() {}
  virtual void onButtonUp() {}
  virtual void onButtonClick() {}
  virtual void onButtonEnter() {}
  virtual void onButtonExit() {}

 private:
  float animationTime_ = 0.1f;
};

// Grows by _zoomRatio while pressed; optionally zooms in from nothing
// whenever the object becomes active.
class ClickableZoomEffect : public AbsClickableEffect {
 public:
  engine::Vector3 _originScale{1, 1, 1};
  float _zoomRatio = 1.1f;
  bool _isZoomInOnEnable = false;
  float _zoomInOnEnableAnimationTime = 0.1f;

  void onButtonDown() override;
  void onButtonUp() override;
  void activeClickAudioClip() {}

  void OnEnable() override;
  // Authoring: takes the object's current scale as the resting scale.
  void OnValidate();
};

class IClickableListener {
 public:
  virtual ~IClickableListener() = default;
  virtual void onClickableDown() {}
  virtual void onClickableUp() {}
  virtual void onClickableEnter() {}
  virtual void onClickableExit() {}
};

// Handles pointer down, up, enter and exit while interactable: the effect's
// hook, then every listener in order, then the matching event; the event
// waits AnimationTime (real time, whole milliseconds) when there is an
// effect and _isInvokeEventOnEndOfEffect is set. Clicks are not handled,
// so onButtonClickEvent, _betweenClickIntervalTime and _lastClickTime are
// kept for scene data only.
class Clickable : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler {
 public:
  float _betweenClickIntervalTime = 0.2f;
  bool _isInvokeEventOnEndOfEffect = true;
  bool _isInteractable = true;
  engine::Ref<AbsClickableEffect> _buttonEffect;
  // Listeners are not owned; one that goes away must be taken off (or left null).
  std::vector<IClickableListener*> _listeners;
  engine::UIEvent<> onButtonDownEvent;
  engine::UIEvent<> onButtonUpEvent;
  engine::UIEvent<> onButtonClickEvent;
  engine::UIEvent<> onButtonEnterEvent;
  engine::UIEvent<> onButtonExitEvent;
  float _lastClickTime = 0.0f;

  bool IsInteractable() const { return _isInteractable; }
  void SetIsInteractable(bool value) {
    if (_isInteractable != value) _isInteractable = value;
  }
  void AddListener(IClickableListener* listener) { _listeners.push_back(listener); }

  void Awake() override;
  // Authoring: the effect on the same object, unless one is set.
  void OnValidate();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 private:
  void Handle(void (AbsClickableEffect::*hook)(), void (IClickableListener::*notify)(),
              engine::UIEvent<> Clickable::*event);
};

}  // namespace HExtension
