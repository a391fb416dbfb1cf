/*
 * Computes the eased progress for a time and gives each curve its printable name. Evaluate clamps
 * the time and answers both ends itself before it switches on the curve, so the formulas need not
 * be exact there. The four flash curves share one helper that takes the plain curve as a function
 * pointer, which is why the linear and quadratic curves exist as functions. Nothing is stored
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::Easing {

namespace {
constexpr float kPi = 3.14159265358979f;

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2.0f - t); }
float InOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u / 2.0f;
}

// One curve per leg, alternating direction; see the header for the definition.
float Flashing(float t, float param, float (*base)(float)) {
  // A missing parameter means one flash, and 0 or less is raised to 1. With n = 2 there are 3
  // legs: t = 0.5 gives x = 1.5, the middle of leg 1, and the linear base returns 1 - 0.5 = 0.5.
  const int n = std::isnan(param) ? 1 : std::max(1, static_cast<int>(std::lround(param)));
  const int legs = 2 * n - 1;
  const float x = t * static_cast<float>(legs);
  // Keeps the index on the last leg if x rounds up to legs when t is just below 1.
  const int leg = std::min(legs - 1, static_cast<int>(std::floor(x)));
  const float g = base(x - static_cast<float>(leg));
  return leg % 2 == 0 ? g : 1.0f - g;
}
float LinearBase(float t) { return t; }
}  // namespace

float Evaluate(Ease ease, float t, float param) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= 0.0f) return 0.0f;
  // Returning here makes the end exact: OutElastic with period 0.3 would give about 1.0005 at t =
  // 1.
  if (t >= 1.0f) return 1.0f;
  const float s = std::isnan(param) ? kBackOvershoot : param;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      const float c = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::OutElastic: {
      // The period is a divisor, so zero and negative values fall back to the default as NaN does.
      const float p = std::isnan(param) || param <= 0 ? kElasticPeriod : param;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * (2.0f * kPi) / p) + 1.0f;
    }
    case Ease::Flash: return Flashing(t, param, LinearBase);
    case Ease::InFlash: return Flashing(t, param, InQuad);
    case Ease::OutFlash: return Flashing(t, param, OutQuad);
    case Ease::InOutFlash: return Flashing(t, param, InOutQuad);
  }
  // Reached only for a value outside the enumerators, which then moves linearly.
  return t;
}

const char* Name(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::OutElastic: return "OutElastic";
    case Ease::Flash: return "Flash";
    case Ease::InFlash: return "InFlash";
    case Ease::OutFlash: return "OutFlash";
    case Ease::InOutFlash: return "InOutFlash";
  }
  return "?";
}

}  // namespace engine::Easing
