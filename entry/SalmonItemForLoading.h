#pragma once
// One icon of the entry loading's progress row. It pops in when its step is
// reached: the picture appears small and turned, and grows and turns upright.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class SalmonItemForLoading : public engine::Component {
 public:
  static constexpr float ScaleDuration = 0.15f;
  static constexpr float RotationDuration = 0.25f;

  engine::Ref<engine::Image> salmonImage;
  engine::Ref<engine::RectTransform> salmonRectTransform;

  // The pop: shows the picture, then over ScaleDuration grows it from 0.1
  // to full size while it turns from -200 degrees toward upright; it ends
  // at full size and upright. Awaitable by the routine that shows the row.
  engine::Routine ScaleSalmon();
  // A turn from 250 degrees to upright over RotationDuration.
  engine::Routine RotateSalmon();

  void SalmonImageActive_True();
  void SalmonImageActive_False();
};
