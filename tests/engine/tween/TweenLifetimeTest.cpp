/*
 * Pins down how tweens end other than by playing out, and what they let go of at that point. The
 * tests kill by target or by handle, destroy or disable the object a tween belongs to, and take
 * the whole engine away while handles are still held. They then look at which callbacks ran, which
 * values stayed, and how many owners a shared token still has.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Component;
using engine::Ease;
using engine::GameObject;
using engine::LinkBehaviour;
using engine::Object;
using engine::Sequence;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

class TweenLifetimeTest : public tweentest::TweenFixture {};

// A component with a plain field, so that a generic tween has something to write that dies with
// its GameObject.
struct Gauge : Component {
  float fill = 0;
};

TEST_F(TweenLifetimeTest, KillByTargetStopsOnlyThatTargetsTweensWithOrWithoutCompleting) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  int aCompletes = 0, aKills = 0;
  Tweens::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aCompletes; }).OnKill([&] { ++aKills; });
  Tween paused = Tweens::Scale(a, 3.0f, 1.0f).SetEase(Ease::Linear);
  paused.Pause();
  Tweens::LocalMoveX(b, 4, 1.0f).SetEase(Ease::Linear);
  int token = 0;  // any object's address can name a generic tween
  float value = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 8, 1.0f).SetEase(Ease::Linear).SetTarget(&token);

  Advance(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(a));  // paused ones count
  // Two match: the move and the paused scale. aKills ends at 1 because only the move has an
  // OnKill. The scale was paused before its first step, so a keeps scale 1.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::Kill(a), 0);
  EXPECT_EQ(aCompletes, 0);
  EXPECT_EQ(aKills, 1);
  EXPECT_TRUE(Tweens::IsTweening(&token));
  EXPECT_EQ(Tweens::Kill(&token, true), 1);
  EXPECT_EQ(value, 8.0f);  // completed on the spot
  Advance(0.5f);
  EXPECT_EQ(a->localPosition().x, 2.0f);
  EXPECT_EQ(a->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(b->localPosition().x, 4.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, KillWithCompleteRunsTheCompletionOfEveryMatch) {
  Transform* t = NewTransform();
  int completes = 0;
  // Completing from the delay skips the 1.75 s still to wait and writes the end value. The endless
  // tween counts among the three killed, but has no end to complete.
  Tweens::LocalMoveX(t, 5, 1.0f).SetDelay(2.0f).OnComplete([&] { ++completes; });
  Tweens::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completes; });
  Tween endless = Tweens::LocalMoveY(t, 1, 1.0f).SetLoops(-1);
  Advance(0.25f);
  EXPECT_EQ(Tweens::Kill(t, true), 3);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(t->localPosition().x, 5.0f);  // even the one still in its delay
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(endless.IsActive());  // an endless tween cannot complete; it is just killed
  EXPECT_FALSE(endless.IsComplete());
}

TEST_F(TweenLifetimeTest, TweensDieQuietlyWithTheObjectTheyAnimate) {
  GameObject* go = GameObject::Create("pooled");
  auto* gauge = go->AddComponent<Gauge>();
  Transform* other = NewTransform("other");
  int callbacksAfterDeath = 0;
  bool dead = false;
  // The flag separates callbacks that are fine while the object exists from those that would come
  // after it. It is set only after the step in which the deferred destruction takes place.
  auto afterDeath = [&] {
    if (dead) ++callbacksAfterDeath;
  };
  Tween move = Tweens::LocalMove(go->transform, {5, 0, 0}, 1.0f).OnUpdate(afterDeath).OnComplete(afterDeath).OnKill(afterDeath);
  // A generic tween whose setter reaches into the component: the target keeps it from touching freed memory.
  Tween fill = Tweens::To([gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 1, 1.0f)
                   .SetTarget(gauge)
                   .OnKill(afterDeath);
  // No target, but tied to the object's life.
  Tween linked = Tweens::Value(0.0f, 1.0f, 1.0f, [gauge](float v) { gauge->fill = v; }).SetLink(go).OnKill(afterDeath);
  Sequence seq = Tweens::CreateSequence();
  bool seqDone = false;
  // The child on the dying object drops out, and the joined move on other carries the sequence to
  // its end.
  seq.Append(Tweens::Scale(go->transform, 2.0f, 1.0f).OnUpdate(afterDeath))
      .Join(Tweens::LocalMoveX(other, 3, 1.0f))
      .OnComplete([&] { seqDone = true; });

  Advance(0.5f);
  Object::Destroy(go);
  eng().Step(kStep);  // the object goes at the end of this frame
  dead = true;
  Advance(1.0f);
  EXPECT_EQ(callbacksAfterDeath, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FALSE(move.IsComplete());
  EXPECT_TRUE(seqDone);  // the sequence played on without its dead child
  EXPECT_EQ(other->localPosition().x, 3.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, LinkKillsOrPausesWhenTheOwnerIsInactive) {
  GameObject* owner = GameObject::Create("owner");
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Transform* c = NewTransform("c");
  int kills = 0;
  Tween killed = Tweens::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear).SetLink(owner, LinkBehaviour::KillOnDisable)
                     .OnKill([&] { ++kills; });
  Tween paused = Tweens::LocalMoveX(b, 4, 1.0f).SetEase(Ease::Linear).SetLink(owner, LinkBehaviour::PauseOnDisable);
  Tween lifeOnly = Tweens::LocalMoveX(c, 4, 1.0f).SetEase(Ease::Linear).SetLink(owner);
  Advance(0.5f);
  owner->SetActive(false);
  // The owner is inactive for this half second: the killed and the paused tween both stand at 4 *
  // 0.5 = 2, but only the paused one keeps its place and goes on from there once the owner is
  // active again.
  Advance(0.5f);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_EQ(kills, 1);  // the owner is still there, so this kill reports
  EXPECT_EQ(a->localPosition().x, 2.0f);
  EXPECT_TRUE(paused.IsActive());
  EXPECT_FALSE(paused.IsPlaying());
  EXPECT_EQ(b->localPosition().x, 2.0f);
  EXPECT_TRUE(lifeOnly.IsComplete());  // KillOnDestroy ignores activity
  owner->SetActive(true);
  Advance(0.5f);
  EXPECT_EQ(b->localPosition().x, 4.0f);
  EXPECT_TRUE(paused.IsComplete());
}

TEST_F(TweenLifetimeTest, ATweenOnAnInactiveObjectKeepsPlaying) {
  GameObject* go = GameObject::Create("hidden");
  go->SetActive(false);
  // Without SetLink the activity of the object plays no part.
  Tweens::LocalMoveX(go->transform, 1, 0.5f);
  Advance(0.5f);
  EXPECT_EQ(go->transform->localPosition().x, 1.0f);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillAndDestroyWhatIsTweening) {
  Transform* t = NewTransform();
  int updates = 0, kills = 0;
  // The first update kills its own tween while it is being stepped. The counts of 1 show that no
  // further update follows and that the kill is reported once.
  Tweens::LocalMoveX(t, 4, 1.0f).OnUpdate([&] {
    ++updates;
    Tweens::Kill(t);
  }).OnKill([&] { ++kills; });
  GameObject* icon = GameObject::Create("icon");
  Tweens::Move(icon->transform, {1, 1, 0}, 0.25f).OnComplete([icon] { Object::Destroy(icon); });
  Advance(1.0f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(GameObject::Find("icon"), nullptr);
}

TEST_F(TweenLifetimeTest, KilledTweensLetGoOfTheirCallbacks) {
  auto token = std::make_shared<int>(0);
  Sequence seq = Tweens::CreateSequence();
  // The callback of seq holds a handle to seq, so the token is freed only if the kill drops the
  // callbacks. The count of 3 is token itself plus one capture in each tween; it is read again
  // after a step that follows the kills.
  seq.AppendInterval(1.0f).OnComplete([seq, token] {});  // a cycle through the handle
  Tween tw = Tweens::Value(0, 1, 1.0f, [token](int) {});
  EXPECT_EQ(token.use_count(), 3);
  seq.Kill();
  tw.Kill();
  eng().Step(kStep);
  EXPECT_EQ(token.use_count(), 1);
  tw.OnComplete([token] {});  // a killed tween takes no new callbacks
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenLifetimeTest, TweensBelongToTheirEngineAndGoWithIt) {
  auto token = std::make_shared<int>(0);
  Transform* t = NewTransform();
  int kills = 0;
  Tween tw = Tweens::LocalMoveX(t, 1, 10.0f).OnComplete([token] {}).OnKill([&] { ++kills; });
  Sequence seq = Tweens::CreateSequence();
  seq.Append(Tweens::Scale(t, 2.0f, 10.0f)).OnComplete([seq, token] {});
  eng().RunFrames(3);
  EXPECT_EQ(token.use_count(), 3);

  // The handles tw and seq outlive the engine here. Kill and Restart on them must be tolerated and
  // the static counts are 0, while creating a tween throws.
  engine_.reset();
  EXPECT_EQ(token.use_count(), 1);  // every capture released, cycles included
  EXPECT_EQ(kills, 0);              // no callbacks at teardown
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(seq.IsActive());
  tw.Kill();
  seq.Restart();
  EXPECT_EQ(Tweens::KillAll(), 0);  // safe without an engine
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_THROW(Tweens::Value(0.0f, 1.0f, 1.0f, nullptr), std::logic_error);

  engine_.emplace();  // a new engine gets a fresh tween list and step
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  float v = 0;
  Tweens::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; });
  eng().RunSeconds(0.5f);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenLifetimeTest, InstallIsOptionalAndIdempotent) {
  Tweens::Install();
  Tweens::Install();
  float v = 0;
  Tweens::Value(0.0f, 2.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  // After 0.125 of 0.5 s the linear value is 2 * 0.25 = 0.5. Two tween steps in the frame would
  // give 1.
  Advance(0.125f);
  EXPECT_EQ(v, 0.5f);  // one tween step per frame, not one per install
}

}  // namespace
