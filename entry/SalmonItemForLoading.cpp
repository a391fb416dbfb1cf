/*
 * Animates one progress icon with two frame-by-frame routines that write to the same
 * RectTransform, so when both run at once the last write of a frame decides the angle.
 */
#include "entry/SalmonItemForLoading.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// A turn about the screen axis from `from` degrees toward `to` along the
// shorter way round, `t` of the way (clamped to 0..1), as a rotation blend does.
float BlendAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  // From -200 to 0 the plain difference is 200, which becomes -160, so the turn ends at -360:
  // upright, by the shorter way.
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * engine::math::Clamp01(t);
}

}  // namespace

void SalmonItemForLoading::SalmonImageActive_True() {
  if (salmonImage) salmonImage->gameObject->SetActive(true);
}

void SalmonItemForLoading::SalmonImageActive_False() {
  if (salmonImage) salmonImage->gameObject->SetActive(false);
}

engine::Routine SalmonItemForLoading::ScaleSalmon() {
  SalmonImageActive_True();
  // A local Ref, tested again after each pause, because the icon can be destroyed between frames.
  engine::Ref<engine::RectTransform> rect = salmonRectTransform;
  float elapsed = 0;
  while (elapsed < ScaleDuration) {
    if (!rect) co_return;
    const float t = engine::math::Clamp01(elapsed / ScaleDuration);
    const float size = engine::math::Lerp(0.1f, 1.0f, t);
    rect->SetLocalScale({size, size, 1});
    // The turn needs 0.25 s but the loop stops at 0.15 s, where the blend is 0.6 and the angle
    // about -296; the lines after the loop set it upright.
    rect->SetLocalEulerZ(BlendAngle(-200.0f, 0.0f, 4 * elapsed));
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  if (!rect) co_return;
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalEulerZ(0);
}

engine::Routine SalmonItemForLoading::RotateSalmon() {
  engine::Ref<engine::RectTransform> rect = salmonRectTransform;
  float elapsed = 0;
  while (elapsed < RotationDuration) {
    if (!rect) co_return;
    // Here 250 to 0 becomes +110 degrees, ending at 360 just as the 0.25 s run out.
    rect->SetLocalEulerZ(BlendAngle(250.0f, 0.0f, 4 * elapsed));
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  if (!rect) co_return;
  rect->SetLocalEulerZ(0);
}
