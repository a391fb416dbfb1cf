// Components that move, turn, scale or switch off their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "frame/Animation/AnimateSpriteScale.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Animation/AutoMove.h"
#include "frame/Animation/AutoRotation.h"
#include "frame/Animation/Follow.h"
#include "frame/Animation/MoveBetweenPoints.h"
#include "tests/frame/Animation/AnimationFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Compares each component within a tolerance, for values that come out of rotations or eased
// moves. Where a vector must be restored exactly, the tests use EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class MotionTest : public animtest::AnimationTest {};

// Frame 1 still shows the original scale. Four steps of 0.25 then reach 1.5 in frame 5, it holds
// for eight frames (1 s) up to frame 13, and four steps lead back to 0.5 in frame 17. These values
// are exact in binary, so the lists can be compared with ==.
TEST_F(MotionTest, ScalePulseGrowsHoldsASecondAndShrinksBack) {
  auto* go = GameObject::Create("badge");
  // Set before the component is added, because the pulse returns to the scale it finds on the
  // object, not to 1.
  go->transform->SetLocalScale({0.5f, 0.5f, 0.5f});
  auto* pulse = go->AddComponent<AnimateSpriteScale>();
  pulse->targetScale = {1.5f, 1.5f, 1.5f};
  const std::vector<float> seen = Trace<float>(18, [go] { return go->transform->localScale().x; });
  const std::vector<float> expected = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f,
                                       1.5f, 1.5f, 1.5f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f, 0.5f};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(pulse->originalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

// Eight frames are one second and give 100 degrees. At half time scale the same eight frames add
// just 50, so the spin follows scaled time.
TEST_F(MotionTest, RotationSpinsAHundredDegreesAGameSecond) {
  auto* go = GameObject::Create("wheel");
  go->AddComponent<AutoRotation>();
  Frames(8);
  EXPECT_NEAR(go->transform->localEulerZ(), 100.0f, 1e-3f);
  engine::Time::SetTimeScale(0.5f);
  Frames(8);
  EXPECT_NEAR(go->transform->localEulerZ(), 150.0f, 1e-3f);
  // The time scale is static and does not belong to the wheel, so it is put back here rather than
  // left at 0.5.
  engine::Time::SetTimeScale(1.0f);
}

class AutoMoveTest : public animtest::AnimationTest {
 protected:
  // Position and posY are set while the object is off, so the first activation already hops from
  // (1, 2, 0).
  AutoMoveTest() {
    go = GameObject::Create("coin");
    go->SetActive(false);
    go->transform->SetPosition({1, 2, 0});
    move = go->AddComponent<AutoMove>();
    move->posY = 3;
  }
  GameObject* go = nullptr;
  AutoMove* move = nullptr;
};

// The hop takes four frames. After two the height is checked only as a range, which leaves the
// easing free. The end position must match exactly, so that repeated hops do not drift.
TEST_F(AutoMoveTest, HopsUpThenSwitchesOffBackWhereItWas) {
  go->SetActive(true);
  Frames(2);
  EXPECT_GT(go->transform->localPosition().y, 2.0f);
  EXPECT_LT(go->transform->localPosition().y, 3.0f);
  Frames(1);
  EXPECT_TRUE(go->activeSelf());
  Frames(1);  // 0.5 s
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform->position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(move->posStar, (Vector3{1, 2, 0}));

  go->SetActive(true);  // every activation hops again
  Frames(4);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform->position(), (Vector3{1, 2, 0}));
}

// Deactivation has to put the coin back at once, before another frame runs. If it stayed at its
// mid-hop height, the next activation could take that as its start and the coin would creep
// upwards.
TEST_F(AutoMoveTest, SwitchedOffMidHopItStaysWhereItStarted) {
  go->SetActive(true);
  Frames(2);
  go->SetActive(false);
  EXPECT_EQ(go->transform->position(), (Vector3{1, 2, 0}));
  // Long enough for the interrupted hop to have finished, so a move still running would show here.
  Frames(4);
  EXPECT_EQ(go->transform->position(), (Vector3{1, 2, 0}));
  go->SetActive(true);
  EXPECT_EQ(move->posStar, (Vector3{1, 2, 0}));
  Frames(4);
  EXPECT_EQ(go->transform->position(), (Vector3{1, 2, 0}));
}

// A leg lasts 1 s, or eight frames. The boat is at B after 8, at A after 16, at the moved B after
// 24 and at A again after 32, so the checks cover both directions twice.
TEST_F(MotionTest, MovesBetweenTwoPointsForEverAimingWhereTheyAreNow) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  b->transform->SetPosition({4, 0, 0});
  auto* boat = GameObject::Create("boat");
  auto* mover = boat->AddComponent<MoveBetweenPoints>();
  mover->pointA = a->transform;
  mover->pointB = b->transform;
  mover->duration = 1.0f;
  Frames(4);
  EXPECT_GT(boat->transform->position().x, 0.0f);
  EXPECT_LT(boat->transform->position().x, 4.0f);
  Frames(4);
  ExpectNear(boat->transform->position(), {4, 0, 0});
  b->transform->SetPosition({0, 8, 0});  // the next leg to B goes where B is then
  Frames(8);
  ExpectNear(boat->transform->position(), {0, 0, 0});
  Frames(8);
  ExpectNear(boat->transform->position(), {0, 8, 0});
  Frames(8);
  ExpectNear(boat->transform->position(), {0, 0, 0});
}

class AutoDeactiveTest : public animtest::AnimationTest {
 protected:
  // The duration and callback are set inside the batch, before the countdown can start. The
  // callback counts into the fixture, which lets a test see repeated or missing calls.
  AutoDeactive* Make(float seconds) {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("toast");
    auto* off = go->AddComponent<AutoDeactive>();
    off->_timeDuration = seconds;
    off->onComplete = [this] { ++completes; };
    return off;
  }
  // The frame (from 1) in which the object switched itself off, or 0.
  int FrameOff(AutoDeactive* off, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (!off->gameObject->activeSelf()) return frame;
    }
    return 0;
  }
  int completes = 0;
};

// Zero itself does not switch off. From 0.25 the countdown goes 0.125, 0, -0.125 and ends in frame
// 3; from 0.3 it goes 0.175, 0.05, -0.075, also frame 3. Even 0 s needs one frame to get below
// zero.
TEST_F(AutoDeactiveTest, SwitchesOffOnceTheCountdownIsBelowZero) {
  struct Case {
    float seconds;
    int frameOff;
  };
  for (const Case c : {Case{0.0f, 1}, Case{0.25f, 3}, Case{0.3f, 3}, Case{1.0f, 9}}) {
    completes = 0;
    AutoDeactive* off = Make(c.seconds);
    EXPECT_EQ(FrameOff(off, 20), c.frameOff) << c.seconds << " s";
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(off->isDeactive);
  }
}

// After two frames the countdown stands at 0, so without a restart the object would go off in the
// next frame instead of the third. Switching it off by hand does not call onComplete, hence a
// count of 2.
TEST_F(AutoDeactiveTest, EveryActivationRestartsTheCountdown) {
  AutoDeactive* off = Make(0.25f);
  Frames(2);
  off->gameObject->SetActive(false);
  off->gameObject->SetActive(true);
  EXPECT_EQ(FrameOff(off, 20), 3);
  off->gameObject->SetActive(true);
  EXPECT_EQ(FrameOff(off, 20), 3);
  EXPECT_EQ(completes, 2);

  // An onComplete that shows the object again starts the next countdown.
  off->onComplete = [off, this] {
    ++completes;
    // This works only if the object is already off when onComplete runs; otherwise showing it
    // would do nothing and the switch-off would follow. The count goes from 2 to 3 in frame 3 and
    // to 4 in frame 6, where the chain ends.
    if (completes < 4) off->gameObject->SetActive(true);
  };
  off->gameObject->SetActive(true);
  Frames(12);
  EXPECT_EQ(completes, 4);
  EXPECT_FALSE(off->gameObject->activeSelf());
}

class FollowTest : public animtest::AnimationTest {
 protected:
  // The target is turned by 30 degrees so that its four directions all differ from the world axes,
  // and a follower that ignored the target could not pass by chance.
  FollowTest() {
    target = GameObject::Create("target")->transform;
    target->SetPosition({3, 4, 0});
    target->SetEulerZ(30);
    follower = GameObject::Create("follower")->AddComponent<Follow>();
  }
  engine::Transform* target = nullptr;
  Follow* follower = nullptr;
};

// The follower turns about its own centre to match a direction of the target; where the target
// lies plays no part. One frame per mode is enough, so the turn is immediate.
TEST_F(FollowTest, FacingModesPointTheUpAxisInThePlane) {
  struct Case {
    FollowRotationMode mode;
    Vector3 up;  // where the follower's up axis points
  };
  const Case cases[] = {
      {FollowRotationMode::Forward, target->up()},
      {FollowRotationMode::Backwards, -target->up()},
      {FollowRotationMode::Left, -target->right()},
      {FollowRotationMode::Right, target->right()},
  };
  follower->followRotation = true;
  follower->target = target;
  for (const Case& c : cases) {
    follower->followMode = c.mode;
    Frames(1);
    ExpectNear(follower->transform->up(), c.up);
  }
  EXPECT_EQ(follower->transform->position(), (Vector3{0, 0, 0}));  // position not followed
}

// With both flags on but no target the follower must keep its place and its 10 degree turn. The
// later angle check covers this frame as well as the one that follows position alone.
TEST_F(FollowTest, PositionFollowsEveryFrameAndNothingHappensWithoutATarget) {
  follower->transform->SetEulerZ(10);
  follower->followPosition = true;
  follower->followRotation = true;
  Frames(1);
  EXPECT_EQ(follower->transform->position(), (Vector3{0, 0, 0}));

  follower->target = target;
  follower->followRotation = false;
  Frames(1);
  ExpectNear(follower->transform->position(), {3, 4, 0});
  EXPECT_NEAR(follower->transform->eulerZ(), 10, 1e-4f);
  target->SetPosition({-1, 2, 5});
  Frames(1);
  ExpectNear(follower->transform->position(), {-1, 2, 5});

  // The follower's target field is not cleared here, so it has to notice by itself that the target
  // is gone and stay at the last position.
  engine::Object::Destroy(target->gameObject);
  Frames(2);
  ExpectNear(follower->transform->position(), {-1, 2, 5});
}

}  // namespace
