#pragma once
// Shared fixture of the tween tests: a fresh engine, and time driven in
// steps that are exact in binary so that sample times land on exact values.
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

namespace tweentest {

class TweenFixture : public testsupport::EngineTest {
 protected:
  static constexpr float kStep = 0.125f;

  engine::Transform* NewTransform(const std::string& name = "tweened") {
    return engine::GameObject::Create(name)->transform;
  }
  // Whole steps covering `seconds`.
  void Advance(float seconds, float step = kStep) {
    eng().RunFrames(static_cast<int>(std::lround(seconds / step)), step);
  }
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tweentest
