/*
 * Scales an object to targetScale on press and back to exactly one on release, whatever its scale
 * was before.
 */
#include "frame/Buttons/ObjectZoomScale.h"

#include "engine/tween/Tween.h"

void ObjectZoomScale::OnPointerDown(engine::PointerEventData& /*e*/) {
  if (!interactable) return;
  engine::Tweens::Scale(transform, targetScale, scaleDuration).SetEase(engine::Ease::OutBack);
}

void ObjectZoomScale::OnPointerUp(engine::PointerEventData& /*e*/) {
  if (!interactable) return;
  engine::Tweens::Scale(transform, engine::Vector3::one(), scaleDuration).SetEase(engine::Ease::OutBack);
  // Runs as the tween starts, without waiting for its end.
  if (OnClick) OnClick();
}
