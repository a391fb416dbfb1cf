/*
 * Runs the number tween and the delayed action as engine routines and steps time by hand.
 * Routines::Run carries a routine to its first wait at once, and RunFrames then advances it by
 * fixed time steps, so the reported values can be listed exactly. The returned handle tells
 * whether the routine has finished.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "frame/Utilities/DelayUtils.h"
#include "frame/Utilities/NumberAnimUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using Utilities::DelayUtils;
using Utilities::NumberAnimUtil;

class UtilityRoutinesTest : public testsupport::EngineTest {};

TEST_F(UtilityRoutinesTest, TweenLongCountsEachFrameAndEndsOnTo) {
  std::vector<std::int64_t> values;
  auto handle = engine::Routines::Run(NumberAnimUtil::TweenLong(0, 100, 1.0f, [&](std::int64_t v) { values.push_back(v); }));
  // Started outside a frame: no time has passed yet.
  EXPECT_EQ(values, (std::vector<std::int64_t>{0}));
  eng().RunFrames(4, 0.25f);
  EXPECT_EQ(values, (std::vector<std::int64_t>{0, 25, 50, 75, 100}));
  // After four steps of 0.25 the elapsed time equals the duration, which still counts as part of
  // the tween. Only the next frame ends it and reports the target once more, hence 100 twice.
  EXPECT_TRUE(handle.IsRunning());
  eng().RunFrames(1, 0.25f);
  EXPECT_EQ(values, (std::vector<std::int64_t>{0, 25, 50, 75, 100, 100}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(UtilityRoutinesTest, TweenLongCountsDownAndEndsOnTheExactValue) {
  // Large counts lose digits in single precision on the way, never at the end.
  const std::int64_t from = 123456789;
  const std::int64_t to = 123456700;
  std::vector<std::int64_t> values;
  engine::Routines::Run(NumberAnimUtil::TweenLong(from, to, 0.5f, [&](std::int64_t v) { values.push_back(v); }));
  eng().RunFrames(10, 0.1f);
  ASSERT_GE(values.size(), 3u);
  // A float near this size moves in steps of 8, so the first report is 123456792 and not
  // 123456789.
  EXPECT_EQ(values.front(), static_cast<std::int64_t>(static_cast<float>(from)));
  EXPECT_EQ(values.back(), to);
  // The values are read backwards, so ascending order here means that the count never rises on its
  // way down.
  EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
}

TEST_F(UtilityRoutinesTest, TweenLongWithNoDurationReportsToOnce) {
  // Zero and negative durations finish inside Run itself, so the start value 5 is never reported
  // and later frames add nothing.
  for (float duration : {0.0f, -1.0f}) {
    std::vector<std::int64_t> values;
    auto handle =
        engine::Routines::Run(NumberAnimUtil::TweenLong(5, 9, duration, [&](std::int64_t v) { values.push_back(v); }));
    EXPECT_FALSE(handle.IsRunning());
    eng().RunFrames(3);
    EXPECT_EQ(values, (std::vector<std::int64_t>{9}));
  }
  // And without a callback it simply runs out.
  auto handle = engine::Routines::Run(NumberAnimUtil::TweenLong(0, 10, 0.1f, nullptr));
  eng().RunFrames(10, 0.05f);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(UtilityRoutinesTest, DelayActionWaitsGameTime) {
  int calls = 0;
  engine::Routines::Run(DelayUtils::CO_DelayAction(1.0f, [&] { ++calls; }));
  eng().RunFrames(3, 0.25f);
  EXPECT_EQ(calls, 0);
  // 0.75 seconds have passed by now. With the time scale at 0 the next ten frames add none, so the
  // action is still due 0.25 seconds after time resumes.
  engine::Time::SetTimeScale(0);
  eng().RunFrames(10, 0.25f);
  EXPECT_EQ(calls, 0);
  engine::Time::SetTimeScale(1);
  eng().RunFrames(2, 0.25f);
  EXPECT_EQ(calls, 1);
  eng().RunFrames(10, 0.25f);
  EXPECT_EQ(calls, 1);

  // A null action is accepted: the wait runs its course and the routine ends.
  auto handle = engine::Routines::Run(DelayUtils::CO_DelayAction(0.5f, nullptr));
  eng().RunFrames(5, 0.25f);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
