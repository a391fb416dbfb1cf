#pragma once
// A world sprite's frames played once each time the object becomes active;
// the object deactivates itself in the step that shows the last frame.
// Frame 0 stays up for two periods.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace Utilities {

class AutoAnimationOnce : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // its own object's renderer, taken when created
  std::vector<std::string> spriteArray;
  float timeForAFrame = 0.0f;  // seconds per frame (scene data)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int currentSprite() const { return _currentSprite; }

 private:
  engine::Routine Animate();
  void Show(int index);

  engine::RoutineHandle _animCo;
  int _currentSprite = 0;
};

}  // namespace Utilities
