#pragma once
// How long a test waits, in frames, for something the game is to show. A
// frame run while a request to the server is in flight is not charged: the
// answer comes in wall time, which a loaded machine (two suites at once, a
// sanitizer) stretches, while the frames the game itself takes stay the same.
// Those frames are free for up to a minute of the wall clock in all, so a
// request that never ends still ends the wait.
#include <chrono>

#include "engine/net/Http.h"

namespace testsupport {

class FrameBudget {
 public:
  explicit FrameBudget(int frames) : left_(frames) {}

  bool Left() const { return left_ > 0; }
  // Before a frame: whether the server is being asked something.
  void BeforeFrame() { asking_ = engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0; }
  // After it: charged unless the frame waited on the server within the grace.
  void AfterFrame() {
    if (!asking_ || std::chrono::steady_clock::now() - start_ > kGrace) --left_;
  }

 private:
  static constexpr std::chrono::seconds kGrace{60};
  int left_;
  bool asking_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace testsupport
