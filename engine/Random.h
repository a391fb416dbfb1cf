#pragma once
// The engine's shared random source. Seedable so tests are repeatable.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Uniform in [0, 1] with both ends possible.
  static float value();
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max] with both ends possible.
  static float Range(float minInclusive, float maxInclusive);
  static Vector2 insideUnitCircle();
};

}  // namespace engine
