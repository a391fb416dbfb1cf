#pragma once
// A number counter that runs once per frame on the engine's timed routines.
#include <cstdint>
#include <functional>

#include "engine/Routine.h"

namespace Utilities {

class NumberAnimUtil {
 public:
  // Each frame while the elapsed time is below duration: elapsed grows by
  // the frame time and onUpdate receives from + (to - from) * t in single
  // precision (t = elapsed / duration clamped to [0, 1]), cut to an integer;
  // then one frame passes. At the end (at once for a duration of 0 or less)
  // onUpdate receives `to` itself. A missing onUpdate is simply not called.
  static engine::Routine TweenLong(std::int64_t from, std::int64_t to, float duration,
                                   std::function<void(std::int64_t)> onUpdate);
};

}  // namespace Utilities
