#pragma once
// The press animation every menu button plays before its action: a quick
// grow to 1.1 and back to 1, on real time so a paused game still answers.
#include <functional>

namespace engine {
class Transform;
}

class Button_ {
 public:
  static constexpr float ButtonAnimTime = 0.05f;

  // Scales buttonRect to (1.1, 1.1, 1.1) in ButtonAnimTime, then, while it
  // still exists, back to (1, 1, 1) in ButtonAnimTime, then runs action (when
  // given). The scales are absolute. A rectangle destroyed before the end
  // stops the animation and the action never runs.
  static void Press_(engine::Transform* buttonRect, std::function<void()> action = nullptr);
};
