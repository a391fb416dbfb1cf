#pragma once
// Steps a horizontal scroll view left or right by scrollStep (of its
// normalised position) with two buttons, gliding there over scrollDuration
// seconds of game time. A press during a glide starts from where the glide
// has got to.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

class AutoScroll : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  float scrollStep = 0.1f;
  float scrollDuration = 0.3f;
  engine::RoutineHandle scrollCoroutine;

  void Start() override;
  void MoveScroll(float step);

 private:
  engine::Routine Glide(float target);
};
