#pragma once
// One pulse from the first frame: grow to targetScale over animationDuration,
// hold for a second, shrink back to the scale it had. Frame-stepped on game
// time; it stops (where it is) if the object deactivates.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AnimateSpriteScale : public engine::Component {
 public:
  engine::Vector3 targetScale{1.2f, 1.2f, 1.2f};
  float animationDuration = 0.5f;

  void Start() override;

  engine::Vector3 originalScale() const { return _originalScale; }

 private:
  engine::Routine Pulse();
  engine::Vector3 _originalScale{1, 1, 1};
};
