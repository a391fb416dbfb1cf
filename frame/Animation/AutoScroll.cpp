/*
 * A button press works out a target position and replaces any running glide with a new coroutine
 * that interpolates towards it.
 */
#include "frame/Animation/AutoScroll.h"

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

void AutoScroll::Start() {
  if (leftButton) leftButton->onClick.AddListener(this, [this] { MoveScroll(-scrollStep); });
  if (rightButton) rightButton->onClick.AddListener(this, [this] { MoveScroll(scrollStep); });
}

void AutoScroll::MoveScroll(float step) {
  if (!scrollRect) return;
  // From 0.95, a step of 0.1 aims at 1, not 1.05.
  const float target = engine::math::Clamp01(scrollRect->horizontalNormalizedPosition() + step);
  // Two glides at once would both write the position every frame.
  if (scrollCoroutine.IsRunning()) StopCoroutine(scrollCoroutine);
  scrollCoroutine = StartCoroutine(Glide(target));
}

engine::Routine AutoScroll::Glide(float target) {
  const float start = scrollRect->horizontalNormalizedPosition();
  float elapsed = 0.0f;
  while (elapsed < scrollDuration) {
    elapsed += engine::Time::deltaTime();
    // The view may have gone during the wait for the next frame.
    if (!scrollRect) co_return;
    scrollRect->SetHorizontalNormalizedPosition(
        start + (target - start) * engine::math::Clamp01(elapsed / scrollDuration));
    co_await engine::NextFrame{};
  }
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(target);
}
