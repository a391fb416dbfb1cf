#include "engine/Math.h"

#include <algorithm>
#include <cfenv>

namespace engine::math {

int RoundToInt(float v) {
  // nearbyint honours the current rounding mode, which is to-nearest-even by default.
  return static_cast<int>(std::nearbyint(v));
}

bool Approximately(float a, float b) {
  const float scale = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8.0f);
  return std::fabs(b - a) < scale;
}

}  // namespace engine::math
