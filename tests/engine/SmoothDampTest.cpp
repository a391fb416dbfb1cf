#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math.h"

namespace {

using engine::math::SmoothDamp;

constexpr float kStep = 1.0f / 50.0f;

TEST(SmoothDampTest, ClosesInWithoutEverPassingTheTarget) {
  struct Case {
    float from, to, smoothTime, velocity;
  };
  const Case cases[] = {
      {0, 10, 0.3f, 0},
      {10, -4, 0.3f, 0},
      {0, 1, 0.05f, 0},   // a short time: a few steps would pass the target unchecked
      {0, 5, 0.3f, 40},   // already rushing towards it
      {3, 3, 0.3f, 0},
  };
  for (const Case& c : cases) {
    float at = c.from, velocity = c.velocity;
    const float side = c.to >= c.from ? 1.0f : -1.0f;
    float gap = std::fabs(c.to - c.from);
    for (int step = 0; step < 200; ++step) {
      at = SmoothDamp(at, c.to, velocity, c.smoothTime, kStep);
      EXPECT_LE((at - c.to) * side, 0.0f) << c.from << " -> " << c.to << " step " << step;
      const float now = std::fabs(c.to - at);
      EXPECT_LE(now, gap + 1e-6f) << c.from << " -> " << c.to << " step " << step;
      gap = now;
    }
    EXPECT_NEAR(at, c.to, 1e-3f) << c.from << " -> " << c.to;
  }
  // Damped, not a jump: after one step it is still well short of the target.
  float velocity = 0;
  EXPECT_LT(SmoothDamp(0, 10, velocity, 0.3f, kStep), 1.0f);
  EXPECT_GT(velocity, 0.0f);
}

TEST(SmoothDampTest, KeepsUnderItsMaxSpeed) {
  float at = 0, velocity = 0, fastest = 0;
  for (int step = 0; step < 500; ++step) {
    const float next = SmoothDamp(at, 100, velocity, 0.3f, kStep, 2.0f);
    fastest = std::fmax(fastest, (next - at) / kStep);
    at = next;
  }
  EXPECT_LE(fastest, 2.0f + 1e-3f);
  EXPECT_GT(fastest, 1.5f);  // it does go that fast
  // Ten seconds at most at 2 a second, less the time it took to speed up.
  EXPECT_LE(at, 2.0f * 500 * kStep);
  EXPECT_GT(at, 2.0f * 500 * kStep - 1.5f);
}

TEST(SmoothDampTest, AStepOfNoTimeStaysWhereItIs) {
  float velocity = 3;
  EXPECT_EQ(SmoothDamp(2, 10, velocity, 0.3f, 0), 2.0f);
  EXPECT_EQ(velocity, 3.0f);
  velocity = 3;
  EXPECT_EQ(SmoothDamp(10, 10, velocity, 0.3f, 0), 10.0f);
}

}  // namespace
