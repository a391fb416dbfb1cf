/*
 * Covers single tweens from creation to their end: timing, delays, loops, the control handle,
 * rotation modes, jumps, punches and generic values. A test creates a tween, runs engine frames
 * and compares what was written to a transform or a local variable with the value due at that
 * moment. Loops and rotation modes are tables, each fed into one parameterised test. Variables
 * captured by reference must live as long as frames may still call the lambdas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;
using tweentest::ExpectNear;

namespace {

class TweenTest : public tweentest::TweenFixture {};

TEST_F(TweenTest, EndsExactlyAtItsDurationWithTheDefaultOutQuadOnTheWay) {
  Transform* t = NewTransform();
  Tween tw = Tweens::LocalMove(t, {10, -4, 2}, 1.0f);
  // Half way the default ease has done 0.75 of the distance, so y is -4 * 0.75 = -3. A sixtieth of
  // a second is not exact in binary, which is why these checks have a tolerance.
  eng().RunFrames(30);  // 60 frames a second: half way
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75
  EXPECT_NEAR(t->localPosition().y, -3.0f, 1e-3f);
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_NEAR(tw.ElapsedPercentage(), 0.5f, 1e-3f);
  eng().RunFrames(29);
  EXPECT_FALSE(tw.IsComplete());
  eng().RunFrames(1);
  EXPECT_EQ(t->localPosition(), Vector3(10, -4, 2));
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(tw.ElapsedPercentage(), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FrameTimesThatSumBelowTheDurationInFloatStillEndOnTime) {
  // 0.02f is a little under 0.02, so fifty of them fall short of 1 s by a hair.
  Transform* t = NewTransform();
  Tween tw = Tweens::LocalMoveX(t, 1, 1.0f).SetEase(Ease::Linear);
  eng().RunFrames(50, 0.02f);
  // No fifty-first frame is run, so the tween has to accept a sum just short of its duration as
  // the end.
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndCallbacksRunInOrder) {
  Transform* t = NewTransform();
  std::vector<std::string> events;
  int updates = 0;
  Tween tw = Tweens::MoveX(t, 10, 1.0f)
                 .SetDelay(0.5f)
                 .SetEase(Ease::Linear)
                 .OnStart([&] { events.push_back("start@" + std::to_string(Time::time())); })
                 .OnUpdate([&] { ++updates; })
                 .OnStepComplete([&] { events.push_back("step"); })
                 .OnComplete([&] { events.push_back("complete"); })
                 .OnKill([&] { events.push_back("kill"); });
  // Twelve steps of 0.125 s are run in all. The first three only wait, the fourth uses up the
  // delay and writes the start value, and eight more play, which makes nine updates.
  Advance(0.25f);
  t->SetPosition({4, 1, 0});  // moved during the delay: the tween starts from here
  Advance(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"start@" + std::to_string(0.5f)}));
  EXPECT_EQ(updates, 1);  // the step that ended the delay wrote the start value
  EXPECT_EQ(t->position(), Vector3(4, 1, 0));
  // Half of the way from the 4 read after the delay to 10 is 7. Had the start been read at
  // creation, x would be 5.
  Advance(0.5f);
  EXPECT_NEAR(t->position().x, 7.0f, 1e-5f);
  EXPECT_EQ(t->position().y, 1.0f);
  Advance(0.5f);
  EXPECT_EQ(t->position().x, 10.0f);
  EXPECT_EQ(updates, 8 + 1);  // every step that played, the one at the very start of the play included
  EXPECT_EQ(events, (std::vector<std::string>{"start@" + std::to_string(0.5f), "step", "complete", "kill"}));
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, OnUpdateRunsOncePerFrameThatPlays) {
  Transform* t = NewTransform();
  int updates = 0;
  Tweens::Scale(t, 2.0f, 1.0f).OnUpdate([&] { ++updates; });
  eng().RunFrames(60);
  EXPECT_EQ(updates, 60);
  eng().RunFrames(5);
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromPlaysTowardsTheCurrentValue) {
  Transform* a = NewTransform("a");
  a->SetLocalPosition({3, 0, 0});
  Tweens::LocalMoveX(a, 2, 0.5f).SetRelative();

  Transform* b = NewTransform("b");
  b->SetLocalScale({1, 1, 1});
  std::vector<float> seen;
  // From swaps the roles: the scale starts at 0 and returns to the 1 it had. The first step covers
  // 0.125 of 0.5 s, a quarter, so 0.25 is seen first.
  Tweens::Scale(b, 0.0f, 0.5f).From().SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(b->localScale().x); });

  Transform* c = NewTransform("c");
  c->SetLocalPosition({0, 5, 0});
  Tweens::LocalMoveY(c, -5, 0.5f).From().SetRelative().SetEase(Ease::Linear);

  Advance(0.125f);
  EXPECT_NEAR(seen.front(), 0.25f, 1e-5f);
  EXPECT_NEAR(c->localPosition().y, 1.25f, 1e-5f);  // from 0 (5 - 5) towards 5
  Advance(0.375f);
  EXPECT_EQ(a->localPosition().x, 5.0f);
  EXPECT_EQ(b->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(c->localPosition().y, 5.0f);
}

// One row: where a tween from 0 to 10 with loops of 1 s stands after at seconds. name becomes part
// of the test's name, and a loops value of -1 means without end.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float at;  // seconds
  float expected;
  int stepsCompleted;
};

class TweenLoops : public tweentest::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlaceTheValueOnTheRightLoop) {
  const LoopCase& c = GetParam();
  Transform* t = NewTransform();
  int steps = 0;
  bool complete = false;
  Tween tw = Tweens::LocalMoveX(t, 10, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { complete = true; });
  Advance(c.at);
  EXPECT_NEAR(t->localPosition().x, c.expected, 1e-4f);
  EXPECT_EQ(steps, c.stepsCompleted);
  const bool finite = c.loops > 0;
  EXPECT_EQ(complete, finite && c.at >= static_cast<float>(c.loops));
  EXPECT_EQ(tw.IsActive(), !complete);
}

// EndlessYoyo: after 11.75 s eleven loops are done, so the twelfth runs backwards and stands at 10
// * (1 - 0.75) = 2.5. IncrementalThirdLoop: two finished loops give 20 and half a loop adds 5. At
// the very end a finite Restart or Incremental tween keeps its end value instead of wrapping to
// the start.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondLoop", 3, LoopType::Restart, 1.25f, 2.5f, 1},
                      LoopCase{"RestartEnd", 3, LoopType::Restart, 3.0f, 10.0f, 3},
                      LoopCase{"YoyoForward", 2, LoopType::Yoyo, 0.5f, 5.0f, 0},
                      LoopCase{"YoyoBackward", 2, LoopType::Yoyo, 1.25f, 7.5f, 1},
                      LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 2.0f, 0.0f, 2},
                      LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 3.0f, 10.0f, 3},
                      LoopCase{"IncrementalThirdLoop", 3, LoopType::Incremental, 2.5f, 25.0f, 2},
                      LoopCase{"IncrementalEnd", 3, LoopType::Incremental, 3.0f, 30.0f, 3},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, 10.25f, 2.5f, 10},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 11.75f, 2.5f, 11},
                      LoopCase{"EndlessIncremental", -1, LoopType::Incremental, 4.5f, 45.0f, 4}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, YoyoPlaysTheEasedForwardLoopInReverse) {
  Transform* t = NewTransform();
  // The way back is the same curve run in reverse, not eased afresh. At 1.75 s it is at 0.25 of
  // the curve again, so x is 0.0625; a fresh InQuad on the way down would give 1 - 0.75 * 0.75 =
  // 0.4375.
  Tweens::LocalMoveX(t, 1, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Advance(0.25f);
  const float forward = t->localPosition().x;
  Advance(1.5f);  // 0.25 s before the end of the backward loop: the mirror time
  EXPECT_NEAR(forward, 0.0625f, 1e-5f);
  EXPECT_NEAR(t->localPosition().x, forward, 1e-5f);
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeCompletes) {
  Transform* game = NewTransform("game");
  Transform* real = NewTransform("real");
  bool realDone = false, gameDone = false;
  // The press feedback: up and back again on real time.
  Tweens::Scale(real, 1.1f, 0.05f).SetRealTime().OnComplete([&] {
    Tweens::Scale(real, 1.0f, 0.05f).SetRealTime().OnComplete([&] { realDone = true; });
  });
  Tween g = Tweens::LocalMoveX(game, 5, 0.5f).OnComplete([&] { gameDone = true; });
  Time::SetTimeScale(0);
  eng().RunSeconds(2.0f);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(real->localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(gameDone);
  EXPECT_EQ(game->localPosition().x, 0.0f);
  EXPECT_TRUE(g.IsActive());
  // At double speed 0.25 s of real time are 0.5 s of game time, just the length of the game tween,
  // which has not moved before.
  Time::SetTimeScale(2);
  eng().RunSeconds(0.25f);
  EXPECT_TRUE(gameDone);
  EXPECT_EQ(game->localPosition().x, 5.0f);
}

TEST_F(TweenTest, HandleControlsPauseRestartCompleteAndKill) {
  Transform* t = NewTransform();
  int completes = 0, kills = 0;
  Tween tw = Tweens::LocalMoveX(t, 8, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completes; })
                 .OnKill([&] { ++kills; });
  Advance(0.25f);
  tw.Pause();
  EXPECT_TRUE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  Advance(1.0f);
  EXPECT_EQ(t->localPosition().x, 2.0f);
  tw.Play();
  Advance(0.25f);
  EXPECT_EQ(t->localPosition().x, 4.0f);

  tw.Restart();  // back to the start value at once, then plays again
  EXPECT_EQ(t->localPosition().x, 0.0f);
  EXPECT_EQ(tw.ElapsedPercentage(), 0.0f);
  Advance(0.5f);
  EXPECT_EQ(t->localPosition().x, 4.0f);

  // Complete writes the end value and runs OnComplete and OnKill at once, without a step. The
  // handle then stays inactive, so the later Restart and Kill change nothing and kills stays 1.
  tw.Complete();
  EXPECT_EQ(t->localPosition().x, 8.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_FALSE(tw.IsActive());
  tw.Restart();  // a finished tween stays finished
  tw.Kill();
  EXPECT_EQ(kills, 1);

  Transform* u = NewTransform("u");
  int uCompletes = 0;
  Tween a = Tweens::LocalMoveX(u, 8, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++uCompletes; });
  Advance(0.5f);
  a.Kill();  // stays where it is
  Advance(1.0f);
  EXPECT_EQ(u->localPosition().x, 4.0f);
  EXPECT_EQ(uCompletes, 0);
  EXPECT_FALSE(a.IsComplete());

  Tween b = Tweens::LocalMoveY(u, 3, 1.0f).OnComplete([&] { ++uCompletes; });
  b.Kill(true);  // before its first step: starts and jumps to the end
  EXPECT_EQ(u->localPosition().y, 3.0f);
  EXPECT_EQ(uCompletes, 1);
}

TEST_F(TweenTest, ElapsedPercentageCountsLoopsOrTheCurrentLoop) {
  Transform* t = NewTransform();
  // The delay does not count as progress. After 2 s in all, 1.5 s of the 4 s of loops have passed,
  // 0.375 of the whole; the argument false asks for the current loop alone, which is half done.
  Tween tw = Tweens::LocalMoveX(t, 1, 1.0f).SetLoops(4).SetDelay(0.5f);
  Advance(0.25f);
  EXPECT_EQ(tw.ElapsedPercentage(), 0.0f);  // still waiting
  Advance(1.75f);                           // 1.5 s into the loops
  EXPECT_NEAR(tw.ElapsedPercentage(), 1.5f / 4.0f, 1e-5f);
  EXPECT_NEAR(tw.ElapsedPercentage(false), 0.5f, 1e-5f);
  EXPECT_EQ(tw.CompletedLoops(), 1);
}

TEST_F(TweenTest, RestartFromOnCompleteKeepsTheTweenAlive) {
  Transform* t = NewTransform();
  int rounds = 0;
  Tween tw = Tweens::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear);
  // The callback needs a handle to its own tween, so it is attached after tw exists and captures a
  // copy. It restarts twice, and the third completion lets the tween end.
  tw.OnComplete([&rounds, tw]() mutable {
    if (++rounds < 3) tw.Restart();
  });
  Advance(0.5f);
  EXPECT_EQ(rounds, 1);
  EXPECT_TRUE(tw.IsActive());
  Advance(1.0f);
  EXPECT_EQ(rounds, 3);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ZRotationSpinsByTheFullAmountNeverTheShortWay) {
  Transform* knob = NewTransform();
  knob->SetLocalEulerZ(30);
  // Starting at 30 degrees, the knob turns by -180 degrees a second, which is -22.5 per step.
  // Going the shortest way it would not move at all, as -720 degrees lead to the same angle.
  Tweens::RotateZ(knob, -720, 4.0f).SetRelative().SetEase(Ease::Linear);
  float total = 0, last = knob->eulerZ();
  bool alwaysBackwards = true;
  float atHalfSecond = 0, atOneSecond = 0;
  for (int frame = 1; frame <= 32; ++frame) {
    eng().Step(kStep);
    const float now = knob->eulerZ();
    // eulerZ wraps, so a plain difference would jump at zero. From 7.5 to 345 it is 337.5, which
    // remainder brings back to -22.5.
    const float turned = std::remainder(now - last, 360.0f);  // each step is far below half a turn
    alwaysBackwards = alwaysBackwards && turned < 0;
    total += turned;
    last = now;
    if (frame == 4) atHalfSecond = now;
    if (frame == 8) atOneSecond = now;
  }
  EXPECT_TRUE(alwaysBackwards);
  EXPECT_NEAR(total, -720.0f, 1e-3f);
  EXPECT_NEAR(atHalfSecond, 30.0f - 90.0f + 360.0f, 1e-3f);
  EXPECT_NEAR(atOneSecond, 30.0f - 180.0f + 360.0f, 1e-3f);
  EXPECT_NEAR(knob->eulerZ(), 30.0f, 1e-3f);
}

struct RotateCase {
  const char* name;
  float from;
  float to;
  RotateMode mode;
  float atQuarter;  // linear, a quarter of the way
};

class TweenRotate : public tweentest::TweenFixture, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotate, ReachesTheAngleTheWayTheModeSays) {
  const RotateCase& c = GetParam();
  Transform* t = NewTransform();
  t->SetLocalEulerZ(c.from);
  Tweens::LocalRotateZ(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
  Advance(0.25f);
  EXPECT_NEAR(t->localEulerZ(), c.atQuarter, 1e-3f);
  Advance(0.75f);
  // The end is compared modulo a full turn, because a target of 720 is read back as a wrapped
  // angle.
  EXPECT_NEAR(std::remainder(t->localEulerZ() - c.to, 360.0f), 0.0f, 1e-3f);
}

// ShortestBackwards goes from 10 to 300 by -70 degrees; a quarter is -17.5, which leads to -7.5,
// read as 352.5. FullTurnsTheLongWay does not take the short 20 degrees from 350 to 10 but goes
// -340; a quarter is -85, so 265.
INSTANTIATE_TEST_SUITE_P(Table, TweenRotate,
                         ::testing::Values(RotateCase{"ShortestAcrossZero", 350, 10, RotateMode::Shortest, 355},
                                           RotateCase{"ShortestBackwards", 10, 300, RotateMode::Shortest, 352.5f},
                                           RotateCase{"FullTurnsTwice", 0, 720, RotateMode::FullTurns, 180},
                                           RotateCase{"FullTurnsTheLongWay", 350, 10, RotateMode::FullTurns, 265}),
                         [](const ::testing::TestParamInfo<RotateCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, EndlessIncrementalSpinContinuesEachTurnFromTheLast) {
  Transform* glow = NewTransform();
  Tween spin = Tweens::RotateZ(glow, 360, 3.5f, RotateMode::FullTurns)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental);
  Advance(3.5f * 2 + 0.875f);
  EXPECT_NEAR(glow->eulerZ(), 90.0f, 1e-3f);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_EQ(spin.CompletedLoops(), 2);
}

TEST_F(TweenTest, JumpArcsAboveThePathAndEndsAtTheTarget) {
  Transform* one = NewTransform("one");
  Transform* two = NewTransform("two");
  one->SetPosition({0, 1, 0});
  Tweens::Jump(one, {4, 1, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
  // Two hops share the second, each 0.5 s long and 1 high, so at 0.25 s this one is 1 above its
  // line and a quarter of the way to 8.
  Tweens::Jump(two, {8, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
  Advance(0.25f);
  ExpectNear(two->position(), {2, 1, 0});  // top of the first hop
  Advance(0.25f);
  ExpectNear(one->position(), {2, 3, 0});  // top of the only hop
  ExpectNear(two->position(), {4, 0, 0});  // between the hops, back on the line
  Advance(0.5f);
  EXPECT_EQ(one->position(), Vector3(4, 1, 0));
  EXPECT_EQ(two->position(), Vector3(8, 0, 0));
}

TEST_F(TweenTest, PunchShakesAroundTheStartAndReturnsToIt) {
  for (float elasticity : {1.0f, 0.0f}) {
    SCOPED_TRACE(elasticity);
    Transform* text = NewTransform();
    text->SetLocalScale({2, 2, 2});
    Tween punch = Tweens::PunchScale(text, {0.5f, 0.5f, 0.5f}, 0.25f, 10, elasticity).SetEase(Ease::Linear);
    float lowest = 10, highest = -10;
    for (int i = 0; i < 256; ++i) {
      // 256 steps of 1/1024 s make exactly 0.25 s, the length of the punch, and are fine enough to
      // catch its extremes.
      eng().Step(1.0f / 1024.0f);
      lowest = std::min(lowest, text->localScale().x);
      highest = std::max(highest, text->localScale().x);
    }
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_EQ(text->localScale(), Vector3(2, 2, 2));
    EXPECT_GT(highest, 2.4f);
    EXPECT_LE(highest, 2.5f);
    // The punch adds up to 0.5 to a scale of 2. With elasticity 1 it also swings well below the
    // start, with 0 it does not go under it.
    if (elasticity == 1.0f) EXPECT_LT(lowest, 1.6f);
    else EXPECT_GE(lowest, 2.0f);
  }
}

TEST_F(TweenTest, PunchPositionMovesLocalPositionAndIgnoresRelativeAndFrom) {
  Transform* t = NewTransform();
  t->SetLocalPosition({1, 1, 0});
  // x has no punch and must not change. The two modifiers at the end have no effect: y moves
  // during the play and still comes back to its start.
  Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 2, 1).SetRelative().From();
  Advance(0.125f);
  EXPECT_NE(t->localPosition().y, 1.0f);
  EXPECT_EQ(t->localPosition().x, 1.0f);
  Advance(0.375f);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
  Transform* t = NewTransform();
  t->SetLocalPosition({0, 0, 7});
  // Two tweens move the same position at once. If each wrote back a whole vector it had stored,
  // the later one would undo the other's axis; z keeps its 7.
  Tweens::LocalMoveX(t, 4, 1.0f);
  Tweens::LocalMoveY(t, -2, 0.5f);
  Tweens::ScaleX(t, 0, 0.5f);
  Advance(1.0f);
  EXPECT_EQ(t->localPosition(), Vector3(4, -2, 7));
  EXPECT_EQ(t->localScale(), Vector3(0, 1, 1));
}

TEST_F(TweenTest, IntegerValuesRoundHalfToEvenAndEndExactly) {
  std::vector<int> seen;
  // Eight steps add 0.5 each. Halves go to the even neighbour, so 0.5 becomes 0, 1.5 and 2.5 both
  // become 2, and 3.5 becomes 4.
  Tweens::Value(0, 4, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Advance(1.0f);
  // Exact values 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));
}

TEST_F(TweenTest, GenericPropertiesOfEveryKind) {
  float f = 1;
  std::int64_t big = 0;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color color{1, 0, 0, 1};
  Tweens::To([&] { return f; }, [&](float x) { f = x; }, 3, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return big; }, [&](std::int64_t x) { big = x; }, 10'000'000'000LL, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{4, -4}, 1.0f).SetEase(Ease::Linear);
  // Relative applies per component: the end is (1, 1, 1) + (1, 2, 3) = (2, 3, 4), and half way is
  // (1.5, 2, 2.5).
  Tweens::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{1, 2, 3}, 1.0f).SetRelative().SetEase(Ease::Linear);
  Tweens::To([&] { return color; }, [&](Color x) { color = x; }, Color{0, 1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Advance(0.5f);
  EXPECT_EQ(f, 2.0f);
  EXPECT_EQ(big, 5'000'000'000LL);
  EXPECT_EQ(v2, (Vector2{2, -2}));
  EXPECT_EQ(v3, (Vector3{1.5f, 2, 2.5f}));
  EXPECT_EQ(color, (Color{0.5f, 0.5f, 0, 0.5f}));
  Advance(0.5f);
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(v3, (Vector3{2, 3, 4}));
  EXPECT_EQ(color, (Color{0, 1, 0, 0}));
}

TEST_F(TweenTest, OvershootingEasesAreNotClamped) {
  float v = 0;
  Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::OutBack);
  Advance(0.5f);
  EXPECT_NEAR(v, 1.0876975f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStepAndEndlessZeroLoopsPlayOnce) {
  Transform* t = NewTransform();
  int completes = 0;
  Tweens::LocalMoveX(t, 3, 0).OnComplete([&] { ++completes; });
  // Endless loops of no length would never use up a step, so such a tween plays once, ends and
  // logs a warning. Neither tween writes anything before the first step, even with a duration of
  // 0.
  Tween endless = Tweens::LocalMoveY(t, 2, 0).SetLoops(-1);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  eng().Step(kStep);
  EXPECT_EQ(t->localPosition(), Vector3(3, 2, 0));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(endless.IsActive());
  EXPECT_TRUE(Logged("cannot loop without end", engine::LogType::Warning));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOtherTweensGoOn) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  // This callback throws on its updates, and a must still reach its end value, as must b.
  Tweens::LocalMoveX(a, 1, 0.25f).OnUpdate([] { throw std::runtime_error("boom"); });
  Tweens::LocalMoveX(b, 1, 0.25f);
  Advance(0.25f);
  EXPECT_EQ(a->localPosition().x, 1.0f);
  EXPECT_EQ(b->localPosition().x, 1.0f);
  EXPECT_TRUE(Logged("boom", engine::LogType::Exception));
}

TEST_F(TweenTest, MissingTransformGivesAnEmptyHandle) {
  // The chained calls have to work on an empty handle, as nothing checks it before they run.
  Tween tw = Tweens::Move(nullptr, {1, 1, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(tw.valid());
  EXPECT_FALSE(tw.IsActive());
  tw.Kill();
  EXPECT_TRUE(Logged("Tweens::Move needs a transform.", engine::LogType::Error));
}

}  // namespace
