#pragma once
// A tap the level-up news may take: the news comes over the screen whenever
// the server says the player went up a level.
#include <functional>

#include "tests/support/LevelUpNews.h"

namespace testsupport {

// Frames until `done` holds or `frames` have passed; whether it held.
using PumpFor = std::function<bool(const std::function<bool()>& done, int frames)>;

// Taps until `done` holds, as a player would: while the level-up news shows
// it waits for the news to go, then taps again (when the news took the tap)
// and gives the tap `settleFrames` to show its effect, at most `tries`
// times. False when the news did not go; whether the taps did their work is
// the caller's to check.
inline bool TapPastTheLevelUp(const PumpFor& pumpUntil, const std::function<void()>& tap,
                              const std::function<bool()>& done, int settleFrames, int tries = 3) {
  const auto levelUpShown = [] { return LevelUpNewsCovers(nullptr); };
  for (int i = 0; i < tries && !done(); ++i) {
    if (!pumpUntil([&] { return !levelUpShown(); }, 1200)) return false;
    if (done()) break;  // the tap was taken after all
    tap();
    pumpUntil([&] { return done() || levelUpShown(); }, settleFrames);
  }
  return true;
}

}  // namespace testsupport
