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

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The speed limit caps how far the spring pulls, so it caps the speed.
  const float reach = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = std::clamp(current - target, -reach, reach);
  const float pulledTo = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = pulledTo + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace engine::math
