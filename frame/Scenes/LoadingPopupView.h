#pragma once
// A small pop-up shown while something is being processed: its content
// scales in on Show and out on Hide, over _animDuration seconds of game time.
// Each Show or Hide stops the content's scale tween of the one before, so a
// Hide's late end never hides a pop-up that was shown again.
#include "engine/Object.h"
#include "engine/tween/Tween.h"

class LoadingPopupView : public engine::Component {
 public:
  engine::Ref<engine::Transform> _content;
  float _animDuration = 0.0f;

  // Activates the pop-up; force: content at scale 1 at once, else 0 -> 1.
  void Show(bool force);
  // Content at scale 1; force: inactive at once, else 1 -> 0 and then inactive.
  void Hide(bool force);

 private:
  void StopScaling();
  engine::Tween scaleTween_;
};
