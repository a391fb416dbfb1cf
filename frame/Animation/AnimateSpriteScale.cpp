/*
 * One coroutine, launched at start, interpolates the local scale to the target and back, a step
 * per frame.
 */
#include "frame/Animation/AnimateSpriteScale.h"

#include "engine/Engine.h"

void AnimateSpriteScale::Start() { StartCoroutine(Pulse()); }

engine::Routine AnimateSpriteScale::Pulse() {
  using engine::math::Clamp01;
  const engine::Vector3 initial = transform->localScale();
  _originalScale = initial;
  float e = 0.0f;
  while (e < animationDuration) {
    transform->SetLocalScale(initial + (targetScale - initial) * Clamp01(e / animationDuration));
    e += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The loop ends with the factor still below 1, so the exact target is set here; a zero duration
  // skips the loop and jumps.
  transform->SetLocalScale(targetScale);

  co_await engine::WaitForSeconds{1.0f};

  e = 0.0f;
  while (e < animationDuration) {
    transform->SetLocalScale(targetScale + (initial - targetScale) * Clamp01(e / animationDuration));
    e += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  transform->SetLocalScale(initial);
}
