/*
 * Checks the values that Evaluate returns for the easing curves, without running an engine. One
 * loop holds a list of curves to the same end points, a parameterised table compares single
 * samples with fixed numbers, and a last sweep looks for the highest point of OutBack. The table
 * passes the curve parameter explicitly, so one curve can appear with several settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Easing::Evaluate;

namespace {

// The end-point test runs over this list and nothing else, so a curve that is not entered here
// goes unchecked by it.
const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::OutElastic, Ease::Flash, Ease::InFlash,    Ease::OutFlash,   Ease::InOutFlash,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(engine::Easing::Name(e));
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    // The ends are compared without a tolerance, so a curve whose formula yields 0.9999999 at t =
    // 1 fails here.
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    // A parameter of 3 must not move the end either: three flashes make five legs, and an odd
    // number of legs finishes at 1.
    EXPECT_EQ(Evaluate(e, 1.0f, 3.0f), 1.0f);
  }
}

struct EasePoint {
  Ease ease;
  float t;
  float param;
  float expected;
};

class EaseAtKeyPoints : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKeyPoints, MatchesItsFormula) {
  const EasePoint p = GetParam();
  EXPECT_NEAR(Evaluate(p.ease, p.t, p.param), p.expected, 1e-4f) << engine::Easing::Name(p.ease) << " at " << p.t;
}

constexpr float kDef = engine::Easing::kDefaultParam;

// For the flash rows, split the time into legs first. InFlash at 0.5 with two flashes is half way
// through the second of three legs; that leg falls, so the quadratic 0.5 * 0.5 = 0.25 is taken
// from 1 and gives 0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtKeyPoints,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.25f, kDef, 0.25f}, EasePoint{Ease::InQuad, 0.5f, kDef, 0.25f},
        EasePoint{Ease::OutQuad, 0.5f, kDef, 0.75f}, EasePoint{Ease::OutQuad, 0.25f, kDef, 0.4375f},
        EasePoint{Ease::InOutQuad, 0.25f, kDef, 0.125f}, EasePoint{Ease::InOutQuad, 0.5f, kDef, 0.5f},
        EasePoint{Ease::InOutQuad, 0.75f, kDef, 0.875f}, EasePoint{Ease::OutSine, 0.5f, kDef, 0.70710678f},
        EasePoint{Ease::InSine, 0.5f, kDef, 0.29289322f}, EasePoint{Ease::InOutSine, 0.25f, kDef, 0.14644661f},
        EasePoint{Ease::InOutSine, 0.5f, kDef, 0.5f}, EasePoint{Ease::OutCubic, 0.5f, kDef, 0.875f},
        EasePoint{Ease::InOutCubic, 0.25f, kDef, 0.0625f},
        // Back, overshoot 1.70158: 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2.
        EasePoint{Ease::OutBack, 0.5f, kDef, 1.0876975f}, EasePoint{Ease::OutBack, 0.25f, kDef, 0.8174569f},
        EasePoint{Ease::InBack, 0.5f, kDef, -0.0876975f},
        // Overshoot 0 turns the back curve into a cubic.
        EasePoint{Ease::OutBack, 0.5f, 0.0f, 0.875f},
        // Elastic, period 0.3: 2^(-10t) sin((t - 0.075) 2 pi / 0.3) + 1.
        EasePoint{Ease::OutElastic, 0.5f, kDef, 1.015625f}, EasePoint{Ease::OutElastic, 0.1f, kDef, 1.25f},
        // Flash with its default single flash is its plain curve.
        EasePoint{Ease::Flash, 0.3f, kDef, 0.3f}, EasePoint{Ease::InFlash, 0.5f, kDef, 0.25f},
        EasePoint{Ease::OutFlash, 0.5f, kDef, 0.75f}, EasePoint{Ease::InOutFlash, 0.25f, kDef, 0.125f},
        // Two flashes: three legs, at the end after a third, back at the start after two thirds.
        EasePoint{Ease::Flash, 1.0f / 3.0f, 2.0f, 1.0f}, EasePoint{Ease::Flash, 0.5f, 2.0f, 0.5f},
        EasePoint{Ease::Flash, 2.0f / 3.0f, 2.0f, 0.0f}, EasePoint{Ease::Flash, 5.0f / 6.0f, 2.0f, 0.5f},
        // In: slow out of each turn; out: slow into each turn.
        EasePoint{Ease::InFlash, 1.0f / 6.0f, 2.0f, 0.25f}, EasePoint{Ease::InFlash, 0.5f, 2.0f, 0.75f},
        EasePoint{Ease::OutFlash, 1.0f / 6.0f, 2.0f, 0.75f}, EasePoint{Ease::OutFlash, 0.5f, 2.0f, 0.25f},
        EasePoint{Ease::InOutFlash, 1.0f / 6.0f, 2.0f, 0.5f}, EasePoint{Ease::InOutFlash, 5.0f / 6.0f, 2.0f, 0.5f},
        // Three flashes: five legs, reaching the end at 0.2, 0.6 and 1.
        EasePoint{Ease::Flash, 0.2f, 3.0f, 1.0f}, EasePoint{Ease::Flash, 0.4f, 3.0f, 0.0f},
        EasePoint{Ease::Flash, 0.6f, 3.0f, 1.0f}, EasePoint{Ease::Flash, 0.8f, 3.0f, 0.0f}));

TEST(EaseTest, OutBackOvershootsByAboutTenPercentThenSettles) {
  float peak = 0;
  // The maximum lies near t = 0.58: with t - 1 = -0.42 the formula gives about 1 - 0.2 + 0.3 =
  // 1.1. Steps of 0.001 come close enough to it for the tolerance of 0.002.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 1000.0f));
  EXPECT_NEAR(peak, 1.1f, 2e-3f);
}

}  // namespace
