#include "frame/Buttons/Button_.h"

#include <utility>

#include "engine/Object.h"
#include "engine/tween/Tween.h"

void Button_::Press_(engine::Transform* buttonRect, std::function<void()> action) {
  if (buttonRect == nullptr) return;
  engine::Ref<engine::Transform> rect(buttonRect);
  // Both tweens target the rectangle, so they die with it and skip their callbacks.
  engine::Tweens::Scale(buttonRect, engine::Vector3{1.1f, 1.1f, 1.1f}, ButtonAnimTime)
      .SetRealTime()
      .OnComplete([rect, action = std::move(action)] {
        if (!rect) return;
        engine::Tweens::Scale(rect.get(), engine::Vector3{1.0f, 1.0f, 1.0f}, ButtonAnimTime)
            .SetRealTime()
            .OnComplete([action] {
              if (action) action();
            });
      });
}
