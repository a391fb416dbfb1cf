#include "frame/Utilities/NumberAnimUtil.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace Utilities {

namespace {
// A float cut toward zero to a 64-bit integer; values outside the range stay at its ends.
std::int64_t CutToInt64(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0f) return INT64_MAX;
  if (v < -9223372036854775808.0f) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}
}  // namespace

engine::Routine NumberAnimUtil::TweenLong(std::int64_t from, std::int64_t to, float duration,
                                          std::function<void(std::int64_t)> onUpdate) {
  // The difference wraps like the counters' own 64-bit arithmetic instead of overflowing.
  const auto difference = static_cast<std::int64_t>(static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from));
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    const float t = engine::math::Clamp01(elapsed / duration);
    const float value = static_cast<float>(from) + static_cast<float>(difference) * t;
    if (onUpdate) onUpdate(CutToInt64(value));
    co_await engine::NextFrame{};
  }
  if (onUpdate) onUpdate(to);
}

}  // namespace Utilities
