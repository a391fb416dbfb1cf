#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::GameObject;
using engine::SpriteClip;

namespace {

constexpr float kFrame = 0.05f;  // one frame of the clips below a step

// A customer: idles, walks while "Walking" is set, cheers once on "Pay" and
// goes back to idle when the cheer has played; any state can "Leave".
std::shared_ptr<AnimatorController> Customer() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", SpriteClip{{"idle_0", "idle_1"}, kFrame, true})
      .AddState("Walk", SpriteClip{{"walk_0", "walk_1", "walk_2"}, kFrame, true})
      .AddState("Cheer", SpriteClip{{"cheer_0", "cheer_1"}, kFrame, false})
      .AddState("Gone", SpriteClip{{}, kFrame, false})
      .AddParameter("Walking", AnimatorParameterType::Bool)
      .AddParameter("Pay", AnimatorParameterType::Trigger)
      .AddParameter("Leave", AnimatorParameterType::Trigger)
      .AddParameter("Mood", AnimatorParameterType::Float, 1.0f)
      .AddTransition({"", "Gone", {{AnimatorConditionMode::If, "Leave", 0}}, false, 1})
      .AddTransition({"Idle", "Walk", {{AnimatorConditionMode::If, "Walking", 0}}, false, 1})
      .AddTransition({"Walk", "Idle", {{AnimatorConditionMode::IfNot, "Walking", 0}}, false, 1})
      .AddTransition({"Idle", "Cheer", {{AnimatorConditionMode::If, "Pay", 0}, {AnimatorConditionMode::Greater, "Mood", 0.5f}},
                      false, 1})
      .AddTransition({"Cheer", "Idle", {}, true, 1.0f});
  return c;
}

class AnimatorTest : public testsupport::EngineTest {
 protected:
  AnimatorTest() {
    auto* go = GameObject::Create("customer");
    sprite = go->AddComponent<engine::SpriteRenderer>();
    animator = go->AddComponent<Animator>();
    animator->controller = Customer();
    eng().Step(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng().Step(kFrame);
  }
  engine::SpriteRenderer* sprite = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersBoolsAndExitTimesMoveBetweenStates) {
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(sprite->sprite, "idle_0");
  Frames(1);
  EXPECT_EQ(sprite->sprite, "idle_1");
  Frames(1);
  EXPECT_EQ(sprite->sprite, "idle_0");  // loops

  animator->SetBool("Walking", true);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_EQ(sprite->sprite, "walk_0");
  animator->SetBool("Walking", false);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");

  // A trigger waits until a transition can use it, and is used up by it.
  animator->SetFloat("Mood", 0.2f);
  animator->SetTrigger("Pay");
  Frames(3);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetFloat("Mood", 0.9f);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Cheer");
  Frames(1);
  EXPECT_EQ(sprite->sprite, "cheer_1");
  Frames(1);  // played through once: back to idle, holding the last frame until then
  EXPECT_EQ(animator->currentState(), "Idle");
  Frames(4);
  EXPECT_EQ(animator->currentState(), "Idle");  // the trigger was used

  // From any state, looked at before the current state's own transitions;
  // a state without frames leaves the last frame up and counts as played.
  animator->SetBool("Walking", true);
  animator->SetTrigger("Leave");
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Gone");
  EXPECT_TRUE(animator->isFinished());
  const std::string shown = sprite->sprite;
  Frames(3);
  EXPECT_EQ(sprite->sprite, shown);
}

TEST_F(AnimatorTest, PlaySpeedAndUnknownNames) {
  animator->SetBool("Walking", true);
  animator->Play("Walk", 0.5f);
  EXPECT_EQ(sprite->sprite, "walk_1");
  animator->Play("Walk");  // already playing: keeps its place
  EXPECT_EQ(sprite->sprite, "walk_1");
  animator->speed = 0;
  Frames(5);
  EXPECT_EQ(sprite->sprite, "walk_1");
  animator->speed = 2;
  Frames(1);
  EXPECT_EQ(sprite->sprite, "walk_0");  // two frames on: 1 -> 3 wraps to 0
  engine::Time::SetTimeScale(0);
  Frames(3);
  EXPECT_EQ(sprite->sprite, "walk_0");
  animator->useUnscaledTime = true;
  Frames(1);
  EXPECT_EQ(sprite->sprite, "walk_2");
  engine::Time::SetTimeScale(1);

  animator->Play("Dance");
  animator->SetBool("Nope", true);
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_TRUE(Logged("no state \"Dance\""));
  EXPECT_TRUE(Logged("no bool parameter \"Nope\""));
  // No controller at all: nothing happens and nothing breaks.
  animator->controller = nullptr;
  Frames(2);
  EXPECT_EQ(animator->currentState(), "");
}

}  // namespace
