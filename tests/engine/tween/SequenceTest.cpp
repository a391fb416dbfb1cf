/*
 * Exercises sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * single tween. The tests build a timeline, move the engine clock forward with Advance, and
 * compare the values written and the callbacks counted at chosen moments. The default step of
 * 0.125 s is a binary fraction, which is why many positions can be compared exactly. The cases go
 * from placement and loops to killing, links, restarts and refused items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Ease;
using engine::GameObject;
using engine::LinkBehaviour;
using engine::LoopType;
using engine::RotateMode;
using engine::Sequence;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

class SequenceTest : public tweentest::TweenFixture {};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlaceItemsOnOneTimeline) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Transform* c = NewTransform("c");
  Transform* d = NewTransform("d");
  std::vector<std::pair<std::string, float>> events;
  // The inner lambda copies the pointer what, because it runs long after note has returned, while
  // events is held by reference and has to outlive the steps below.
  auto note = [&](const char* what) { return [&events, what] { events.emplace_back(what, Time::time()); }; };

  Sequence seq = Tweens::CreateSequence();
  // a fills 0 to 1 s and b starts beside it at 0. The interval pushes the end to 1.5 s, where the
  // callback sits and d begins, so the whole lasts 2.5 s. The items inserted at 0.25 s and 2 s lie
  // inside that span and do not lengthen it.
  seq.Append(Tweens::LocalMoveX(a, 1, 1.0f).OnStart(note("a")))
      .Join(Tweens::LocalMoveX(b, 1, 0.5f).OnStart(note("b")))
      .AppendInterval(0.5f)
      .AppendCallback(note("callback"))
      .Insert(0.25f, Tweens::LocalMoveX(c, 1, 0.5f).OnStart(note("c")))
      .Append(Tweens::LocalMoveX(d, 1, 1.0f).SetEase(Ease::Linear).OnStart(note("d")))
      .InsertCallback(2.0f, note("inserted callback"))
      .OnComplete(note("done"));
  EXPECT_EQ(seq.Duration(), 2.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the children belong to the sequence

  Advance(2.0f);
  EXPECT_EQ(d->localPosition().x, 0.5f);
  EXPECT_EQ(a->localPosition().x, 1.0f);
  Advance(0.5f);
  // The first step plays from 0 to 0.125 s.
  const std::vector<std::pair<std::string, float>> expected = {
      {"a", 0.125f},   {"b", 0.125f},   {"c", 0.25f},  {"callback", 1.5f},
      {"d", 1.5f},     {"inserted callback", 2.0f},    {"done", 2.5f}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(d->localPosition().x, 1.0f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, ASequenceInsideASequenceTakesItsWholeLength) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Sequence inner = Tweens::CreateSequence();
  // One round of inner lasts 0.5 + 0.25 = 0.75 s, the trailing interval included, and two rounds
  // last 1.5 s. That is where b has to start, which gives outer 1.5 + 0.5 = 2 s.
  inner.Append(Tweens::LocalMoveX(a, 1, 0.5f)).AppendInterval(0.25f).SetLoops(2);
  float bStarted = -1;
  Sequence outer = Tweens::CreateSequence();
  outer.Append(inner).Append(Tweens::LocalMoveX(b, 1, 0.5f).OnStart([&] { bStarted = Time::time(); }));
  EXPECT_EQ(outer.Duration(), 2.0f);
  Advance(2.0f);
  EXPECT_EQ(bStarted, 1.5f);
  EXPECT_TRUE(outer.IsComplete());
  EXPECT_TRUE(inner.IsComplete());
}

TEST_F(SequenceTest, RestartLoopsWriteChildrenBackAndRunTheirCallbacksEachRound) {
  Transform* a = NewTransform();
  int childCompletes = 0, callbacks = 0, steps = 0, completes = 0;
  Sequence seq = Tweens::CreateSequence();
  seq.Append(Tweens::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++childCompletes; }))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Advance(1.0f);
  EXPECT_EQ(a->localPosition().x, 0.0f);  // the second round began at once
  EXPECT_EQ(childCompletes, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(steps, 1);
  Advance(0.5f);
  EXPECT_EQ(a->localPosition().x, 2.0f);
  Advance(1.5f);
  // After the last round nothing is written back: the value stays at 4, although the rounds before
  // it ended with a jump to 0.
  EXPECT_EQ(a->localPosition().x, 4.0f);
  EXPECT_EQ(childCompletes, 3);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackwardsWithoutCallbacksOnTheWayBack) {
  Transform* a = NewTransform();
  int callbacks = 0;
  Sequence seq = Tweens::CreateSequence();
  seq.Append(Tweens::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(2, LoopType::Yoyo);
  // 1.5 s is half way back, so x is 4 * 0.5 = 2. The callback at 1 s ran on the way forward and
  // must not be counted again when play leaves it backwards.
  Advance(1.5f);
  EXPECT_EQ(a->localPosition().x, 2.0f);
  EXPECT_EQ(callbacks, 1);
  Advance(0.5f);
  EXPECT_EQ(a->localPosition().x, 0.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildren) {
  Transform* a = NewTransform();
  int childCompletes = 0, kills = 0;
  Tween child = Tweens::LocalMoveX(a, 4, 2.0f).SetEase(Ease::Linear).OnComplete([&] { ++childCompletes; });
  Sequence seq = Tweens::CreateSequence();
  seq.Append(child).OnKill([&] { ++kills; });
  // A quarter of the child's 2 s has passed, so x is 1, and the kill leaves it there.
  Advance(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_TRUE(child.IsPlaying());
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(a));
  Advance(2.0f);
  EXPECT_EQ(a->localPosition().x, 1.0f);
  EXPECT_EQ(childCompletes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, KillByTargetTakesOneChildOutAndTheSequencePlaysOn) {
  // Kill by target reaches a child inside a sequence. With complete the child jumps to 4 and
  // reports, without it the child stays at 2. Either way b plays to its end and the sequence
  // completes within the same pass, while aCompletes is still alive.
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    int aCompletes = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aCompletes; }))
        .Join(Tweens::LocalMoveX(b, 4, 1.0f).SetEase(Ease::Linear));
    Advance(0.5f);
    EXPECT_EQ(Tweens::Kill(a, complete), 1);
    EXPECT_EQ(a->localPosition().x, complete ? 4.0f : 2.0f);
    EXPECT_EQ(aCompletes, complete ? 1 : 0);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Advance(0.5f);
    EXPECT_EQ(a->localPosition().x, complete ? 4.0f : 2.0f);
    EXPECT_EQ(b->localPosition().x, 4.0f);
    EXPECT_TRUE(seq.IsComplete());
  }
}

// A view's show: the tab and the panel pop together, then the glow, then the
// glow turns for ever; at 3 s the view hides itself. Tied to the view.
TEST_F(SequenceTest, AnEndlessChildKeepsTheSequenceGoingAndItsLinkStopsIt) {
  GameObject* view = GameObject::Create("view");
  Transform* tab = NewTransform("tab");
  Transform* panel = NewTransform("panel");
  Transform* glow = NewTransform("glow");
  tab->SetParent(view->transform);
  panel->SetParent(view->transform);
  glow->SetParent(view->transform);
  for (Transform* t : {tab, panel, glow}) t->SetLocalScale({0, 0, 0});
  int hides = 0;
  Sequence seq = Tweens::CreateSequence();
  // Join starts panel together with tab at 0. The glow scales from 0.5 to 0.625 s and turns from
  // then on, and that endless last child makes the duration infinite.
  seq.Insert(0, Tweens::Scale(tab, 1.0f, 0.5f).SetEase(Ease::OutElastic))
      .Join(Tweens::Scale(panel, 1.0f, 0.5f).SetEase(Ease::OutElastic))
      .Append(Tweens::Scale(glow, 1.0f, 0.125f))
      .Append(Tweens::RotateZ(glow, 360, 3.5f, RotateMode::FullTurns)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental))
      .InsertCallback(3.0f, [&] { ++hides; })
      .SetLink(view, LinkBehaviour::KillOnDisable);
  EXPECT_TRUE(std::isinf(seq.Duration()));
  Advance(0.5f);
  EXPECT_EQ(tab->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(panel->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(glow->localScale(), Vector3(0, 0, 0));
  Advance(0.125f);
  EXPECT_EQ(glow->localScale(), Vector3(1, 1, 1));
  Advance(5.0f - 0.625f);  // 0.875 s into the second turn
  EXPECT_NEAR(glow->eulerZ(), 90.0f, 1e-3f);
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(seq.IsPlaying());
  EXPECT_TRUE(Tweens::IsTweening(glow));

  // The link watches view, not glow: disabling view stops the whole sequence, the endless turn
  // included, and the angle stays where it was.
  view->SetActive(false);
  Advance(0.5f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(glow));
  EXPECT_NEAR(glow->eulerZ(), 90.0f, 1e-3f);
}

// A countdown: show the number, wait a second, count down; when done start over.
TEST_F(SequenceTest, RestartFromOnCompleteRunsTheTimelineAgain) {
  int shows = 0, counts = 0;
  Sequence seq = Tweens::CreateSequence();
  seq.AppendCallback([&] { ++shows; }).AppendInterval(1.0f).AppendCallback([&] { ++counts; });
  // The lambda holds its own copy of the handle, and mutable lets it call Restart on that copy.
  // Restart does not run the callback at 0 at once: after 3 s the third round has ended, yet shows
  // is 3 and not 4, as the fourth show waits for the next step.
  seq.OnComplete([seq]() mutable { seq.Restart(); });
  Advance(3.0f, 0.25f);
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(counts, 3);
  EXPECT_TRUE(seq.IsActive());
  seq.Kill();
  Advance(2.0f, 0.25f);
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(counts, 3);
}

// Chasing arrows: each arrow fades in at its own time; when it is in, a
// separate fade takes it out again; the whole runs for ever. The component
// is the sequence's target, so killing by the component stops it.
TEST_F(SequenceTest, EndlessRestartingSequenceCompletesItsChildrenEveryRound) {
  struct Arrows : engine::Component {};
  auto* arrows = GameObject::Create("arrows")->AddComponent<Arrows>();
  float alpha[3] = {0, 0, 0};
  int fadeOuts = 0;
  Sequence seq = Tweens::CreateSequence();
  for (int i = 0; i < 3; ++i) {
    float* a = &alpha[i];
    // The fades start at 0, 0.25 and 0.5 s, so a round lasts 0.75 s and three rounds give nine
    // completions. The fade out is created inside the callback and belongs to no sequence.
    seq.Insert(0.25f * static_cast<float>(i),
               Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 1, 0.25f).OnComplete([a, &fadeOuts] {
                 ++fadeOuts;
                 Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 0, 0.25f);
               }));
  }
  seq.SetLoops(-1).SetTarget(arrows);
  Advance(0.75f * 3);
  EXPECT_EQ(fadeOuts, 9);
  // The count is 1 for the whole sequence. The separate fades out were given no target, so this
  // kill does not reach them and they still end at 0.
  EXPECT_EQ(Tweens::Kill(arrows), 1);
  EXPECT_FALSE(seq.IsActive());
  Advance(1.0f);
  EXPECT_EQ(fadeOuts, 9);
  for (float a : alpha) EXPECT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, RefusesItemsItCannotOwn) {
  Transform* a = NewTransform();
  Tween playing = Tweens::LocalMoveX(a, 1, 1.0f);
  // One step is enough to make this tween count as playing, which is what gets it refused below.
  Advance(0.125f);
  Sequence seq = Tweens::CreateSequence();
  seq.Append(playing);
  EXPECT_TRUE(Logged("A sequence cannot take a tween that is already playing.", engine::LogType::Warning));
  seq.Append(seq);
  EXPECT_TRUE(Logged("A sequence cannot contain itself.", engine::LogType::Warning));
  Tween fresh = Tweens::LocalMoveY(a, 1, 1.0f);
  Sequence other = Tweens::CreateSequence();
  seq.Append(fresh);
  other.Append(fresh);
  EXPECT_TRUE(Logged("This tween already belongs to a sequence.", engine::LogType::Warning));
  Advance(0.125f);
  seq.Append(Tweens::Scale(a, 2.0f, 1.0f));
  EXPECT_TRUE(Logged("A sequence takes no new items once it has started.", engine::LogType::Warning));
  EXPECT_EQ(seq.Duration(), 1.0f);
  // This brings the clock to 1.25 s. playing ends at 1 s, fresh at 1.125 s because seq was created
  // after the first step, and the refused scale, created at 0.25 s, ends exactly on the last step.
  Advance(1.0f);
  // Refused tweens play on their own; the accepted one played in the sequence.
  EXPECT_EQ(a->localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
}

}  // namespace
