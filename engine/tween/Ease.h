#pragma once
// Easing curves: each maps the normalised time t in [0, 1] to a progress
// that starts at 0 and ends at 1 (Back and Elastic overshoot on the way).
//
// Some curves take one parameter; NaN (the default) means "use the usual one":
//   Back family     overshoot, default 1.70158 (about 10 % past the end).
//   OutElastic      period, default 0.3.
//   Flash family    number of flashes n, default 1 (rounded, at least 1).
//
// The Flash family: the progress travels start -> end -> start -> ... -> end,
// reaching the end n times, the last one at t = 1. The time is cut into
// 2n - 1 equal legs; every leg runs the base curve (Flash linear, InFlash
// quadratic in, OutFlash quadratic out, InOutFlash quadratic in-out) from one
// side to the other. So InFlash speeds up into every turn and OutFlash slows
// down into every turn; with n = 1 each equals its plain curve (Flash ==
// Linear, InFlash == InQuad, OutFlash == OutQuad, InOutFlash == InOutQuad).
// No damping: every flash reaches the full end value.
#include <limits>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// The curve of every tween that does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace Easing {
inline constexpr float kDefaultParam = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

// Progress of `ease` at time t (clamped to [0, 1]); ends are exact: 0 at 0, 1 at 1.
float Evaluate(Ease ease, float t, float param = kDefaultParam);
const char* Name(Ease ease);
}  // namespace Easing

}  // namespace engine
