/*
 * Pointer events drive the scale tweens, while the button's own click starts the lock that Update
 * counts down. The two meet in isCooldown, which turns a press away before it can zoom.
 */
#include "frame/Buttons/ButtonZoomEffect.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"

void ButtonZoomEffect::Start() {
  originalScale = transform->localScale();
  btn = GetComponent<engine::Button>();
  if (btn) btn->onClick.AddListener(this, [this] { Lock(); });
}

void ButtonZoomEffect::Update() {
  if (!isCooldown) return;
  currentTime -= engine::Time::deltaTime();
  if (currentTime <= 0.0f) {
    isCooldown = false;
    if (btn) btn->SetInteractable(true);
  }
}

void ButtonZoomEffect::OnPointerDown(engine::PointerEventData& /*e*/) {
  // Tested before interactable, because the lock also switches the button off and the press would
  // otherwise end in the warning below.
  if (isCooldown) {
    if (onActionBlock) onActionBlock();
    return;
  }
  if (btn && !btn->interactable()) {
    engine::Log::Warning(fmt::format("Button is not interactable <{0}>", btn->gameObject->name), this);
    return;
  }
  // Ends a release tween still running, so that two tweens do not pull at the same scale.
  engine::Tweens::Kill(transform);
  engine::Tweens::Scale(transform, zoomScale, zoomDuration);
}

// Has no lock check, so the button also grows back when the click has just locked it.
void ButtonZoomEffect::OnPointerUp(engine::PointerEventData& /*e*/) {
  engine::Tweens::Kill(transform);
  engine::Tweens::Scale(transform, originalScale, zoomDuration);
}

void ButtonZoomEffect::Lock() {
  if (blockTime == 0.0f) return;
  isCooldown = true;
  currentTime = blockTime;
  if (btn) btn->SetInteractable(false);
}
