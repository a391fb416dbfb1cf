#pragma once
// Shared fixture of the animation component tests: time in steps of
// 0.125 s (exact in binary), and a per-frame trace of what a player sees.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace animtest {

class AnimationTest : public testsupport::EngineTest {
 protected:
  static constexpr float kStep = 0.125f;

  void Frames(int n) { eng().RunFrames(n, kStep); }
  // What `look` reads after each of the next n frames.
  template <class T = std::string>
  std::vector<T> Trace(int n, const std::function<T()>& look) {
    std::vector<T> out;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      out.push_back(look());
    }
    return out;
  }
};

}  // namespace animtest
