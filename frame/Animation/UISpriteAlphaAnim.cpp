/*
 * Each frame turns the elapsed time into a clamped fraction and blends the alpha by it: from 1 to
 * 0 over 2 s, 0.5 s gives t = 0.25 and alpha 0.75.
 */
#include "frame/Animation/UISpriteAlphaAnim.h"

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

void UISpriteAlphaAnim::Start() {
  if (spriteRenderer) originalColor = spriteRenderer->color();
}

void UISpriteAlphaAnim::Update() {
  if (!isAnimating) return;
  elapsedTime += engine::Time::deltaTime();
  // A zero duration is over at once (and never divides by zero).
  const float t = animationDuration > 0.0f ? engine::math::Clamp01(elapsedTime / animationDuration) : 1.0f;
  if (spriteRenderer) {
    spriteRenderer->SetColor({originalColor.r, originalColor.g, originalColor.b,
                              startAlpha + (endAlpha - startAlpha) * t});
  }
  // Checked after the colour is set, so the frame that ends the fade still writes t = 1.
  if (elapsedTime >= animationDuration) isAnimating = false;
}
