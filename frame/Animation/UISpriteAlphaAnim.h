#pragma once
// Fades a UI image's alpha from startAlpha to endAlpha once, over
// animationDuration seconds of game time from its first frame; red, green
// and blue stay as the image had them then.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

class UISpriteAlphaAnim : public engine::Component {
 public:
  engine::Ref<engine::Image> spriteRenderer;
  float animationDuration = 2.0f;
  float startAlpha = 1.0f;
  float endAlpha = 0.0f;
  float elapsedTime = 0.0f;
  bool isAnimating = true;
  engine::Color originalColor{};

  void Start() override;
  void Update() override;
};
