// Frame-by-frame sprite sequences: played once, once with an end action or
// an awaitable result, and looping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Animation/AutoAnimationOnce.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Animation/SpriteAnim.h"
#include "tests/frame/Animation/AnimationFixture.h"

using engine::GameObject;
using engine::Image;
using engine::SpriteRenderer;
using Strings = std::vector<std::string>;

namespace {

// ---------------------------------------------------------------- AutoAnimationOnce

class AutoAnimationOnceTest : public animtest::AnimationTest {
 protected:
  // The object is switched off before the component is added, so frames and period are set before
  // a test's SetActive(true) starts playback.
  AutoAnimationOnceTest() {
    go = GameObject::Create("burst");
    go->SetActive(false);
    renderer = go->AddComponent<SpriteRenderer>();
    anim = go->AddComponent<Utilities::AutoAnimationOnce>();
    anim->spriteArray = {"a", "b", "c"};
    anim->timeForAFrame = 0.25f;
  }
  // Joins sprite and active state into one string, so a single comparison also shows in which
  // frame the object went off.
  Strings Watch(int frames) {
    return Trace<std::string>(frames, [this] { return renderer->sprite + (go->activeSelf() ? "" : "/off"); });
  }
  GameObject* go = nullptr;
  SpriteRenderer* renderer = nullptr;
  Utilities::AutoAnimationOnce* anim = nullptr;
};

// With 0.25 s periods and 0.125 s steps a period is two frames. "a" shows on activation and gives
// way in frame 4, after two periods; "b" lasts one, so "c" and the switch-off fall together in
// frame 6.
TEST_F(AutoAnimationOnceTest, HoldsTheFirstFrameTwoPeriodsAndDeactivatesWithTheLast) {
  go->SetActive(true);
  EXPECT_EQ(renderer->sprite, "a");  // its own renderer, taken when it was created
  EXPECT_EQ(Watch(8), (Strings{"a", "a", "a", "b", "b", "c/off", "c/off", "c/off"}));
}

TEST_F(AutoAnimationOnceTest, EveryActivationPlaysFromTheStartAndDeactivationStopsIt) {
  go->SetActive(true);
  Frames(5);
  EXPECT_EQ(renderer->sprite, "b");
  go->SetActive(false);
  // Left running, the sequence would have reached "c" one frame after the fifth, so four more
  // frames are enough to show that it stopped.
  Frames(4);
  EXPECT_EQ(renderer->sprite, "b");  // stopped where it was
  go->SetActive(true);
  EXPECT_EQ(Watch(6), (Strings{"a", "a", "a", "b", "b", "c/off"}));
}

// ---------------------------------------------------------------- AutoAnimationUIOnceWithAction

class UIOnceWithActionTest : public animtest::AnimationTest {
 protected:
  // The fields are filled in while the batch is open, and nothing plays until a test asks for it.
  UIOnceWithActionTest() {
    engine::BuildBatch batch;
    auto* go = GameObject::CreateWith<engine::RectTransform>("intro");
    image = go->AddComponent<Image>();
    anim = go->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
    anim->sprites = {"a", "b", "c"};
    anim->interval = 0.25f;
    anim->img = image;
  }
  Strings Watch(int frames) {
    return Trace<std::string>(frames, [this] { return image->sprite; });
  }
  Image* image = nullptr;
  Utilities::AutoAnimationUIOnceWithAction* anim = nullptr;
};

// The first sprite comes in frame 1, not with the call, and an interval is two frames: "a" in
// frame 1, "b" in 3, "c" in 5.
TEST_F(UIOnceWithActionTest, FirstFrameAfterOneFrameThenEveryIntervalAndTheEndActionWithTheLast) {
  Strings ends;
  // The action reads the image when it runs, so "end at c" proves that the last sprite is set
  // before the action is called.
  anim->PlayAnimation(false, [&] { ends.push_back("end at " + image->sprite); });
  EXPECT_EQ(Watch(6), (Strings{"a", "a", "b", "b", "c", "c"}));
  EXPECT_EQ(ends, (Strings{"end at c"}));
  EXPECT_FALSE(anim->isPlaying());
}

// Three frames in, the sequence is at "b". The second call must neither restart it nor replace its
// end action, and ten more frames take it well past its end in frame 5.
TEST_F(UIOnceWithActionTest, PlayingAgainWhilePlayingIsIgnored) {
  int first = 0;
  int second = 0;
  anim->PlayAnimation(false, [&] { ++first; });
  Frames(3);
  anim->PlayAnimation(false, [&] { ++second; });
  EXPECT_EQ(image->sprite, "b");  // not restarted
  Frames(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The first cycle ends in frame 5. Each later one takes 2 + 1 + 4 = 7 frames, so the ends fall in
// frames 5, 12 and 19, and 20 frames are just enough for three.
TEST_F(UIOnceWithActionTest, LoopingRunsTheEndActionEveryCycleButTheResultCompletesOnce) {
  std::vector<int> endFrames;
  anim->PlayAnimation(true, [&] { endFrames.push_back(engine::Time::frameCount()); });
  Frames(20);
  // A cycle after the first: interval, one frame, then two intervals.
  ASSERT_GE(endFrames.size(), 3u);
  EXPECT_EQ(endFrames[1] - endFrames[0], 7);
  EXPECT_EQ(endFrames[2] - endFrames[1], 7);

  // Stops the loop first, so that the awaitable play is timed from a clean start: its last sprite
  // is again due in frame 5.
  anim->Stop();
  int results = 0;
  engine::Task<bool> played = anim->PlayAnimationAsync(true);
  played.ContinueWith([&](const engine::Task<bool>& t) { results += t.Result() ? 1 : 0; });
  Frames(4);
  EXPECT_FALSE(played.IsCompleted());
  Frames(1);
  EXPECT_TRUE(played.IsCompleted());
  // Covers two more cycle ends, in frames 12 and 19 of this play; neither may complete the task
  // again.
  Frames(20);
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(anim->isPlaying());
}

// Unlike PlayAnimation, which ignores a call while playing, the awaitable form drops the running
// sequence with its end action. The new one takes its full five frames from "a".
TEST_F(UIOnceWithActionTest, TheAwaitablePlayRestartsARunningOne) {
  int ended = 0;
  anim->PlayAnimation(false, [&] { ++ended; });
  Frames(3);
  engine::Task<bool> played = anim->PlayAnimationAsync(false);
  EXPECT_EQ(Watch(5), (Strings{"a", "a", "b", "b", "c"}));
  EXPECT_TRUE(played.IsCompleted());
  Frames(5);
  EXPECT_EQ(ended, 0);
}

// Skip and Reset move the index along with the image: 2 for the last of three sprites, then 0.
// Neither counts as reaching the end, so the end action stays uncalled.
TEST_F(UIOnceWithActionTest, SkipShowsTheLastFrameResetTheFirstAndBothStop) {
  int ended = 0;
  anim->PlayAnimation(false, [&] { ++ended; });
  Frames(1);
  anim->Skip();
  EXPECT_EQ(image->sprite, "c");
  EXPECT_EQ(anim->currentSprite(), 2);
  EXPECT_FALSE(anim->isPlaying());
  anim->Reset();
  EXPECT_EQ(image->sprite, "a");
  EXPECT_EQ(anim->currentSprite(), 0);
  Frames(10);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(image->sprite, "a");

  anim->sprites.clear();  // nothing to show: no fault
  anim->Skip();
  anim->Reset();
  EXPECT_EQ(image->sprite, "a");
}

// One frame is run active and five inactive, which passes the end in frame 5. Inactivity therefore
// must not pause the play.
TEST_F(UIOnceWithActionTest, ThePlayGoesOnWhileInactiveAndEndsWithTheObject) {
  int ended = 0;
  anim->PlayAnimation(false, [&] { ++ended; });
  Frames(1);
  anim->gameObject->SetActive(false);
  Frames(5);
  EXPECT_EQ(ended, 1);

  // Started while the object is still inactive and cut off by Destroy after two of its five
  // frames, so the count stays at 1 and no routine is left running.
  anim->PlayAnimation(false, [&] { ++ended; });
  Frames(2);
  engine::Object::Destroy(anim->gameObject);
  Frames(10);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(engine::Routines::RunningCount(), 0u);
}

// ---------------------------------------------------------------- SpriteAnim, UISpriteAnim

class SpriteAnimTest : public animtest::AnimationTest {
 protected:
  // Builds an effect and points `renderer` at it, so Watch follows the one made last. The active
  // state is set inside the batch, after the fields, so an effect made with active = false has not
  // been active before the test uses it.
  SpriteAnim* Make(bool isAuto, Strings frames, bool active = true) {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("effect");
    renderer = go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<SpriteAnim>();
    anim->_sprite = renderer;
    anim->sprites = std::move(frames);
    anim->animationSpeed = 0.25f;
    anim->_isAuto = isAuto;
    go->SetActive(active);
    return anim;
  }
  Strings Watch(int frames) {
    return Trace<std::string>(frames, [this] { return renderer->sprite; });
  }
  SpriteRenderer* renderer = nullptr;
};

// Sprites change in frames 2, 4 and 6, with indices 1, 2 and 0. Deactivation clears the picture
// and leaves the index at -1, so the next advance lands on 0 and "a" comes first this time.
TEST_F(SpriteAnimTest, AutoPlayLoopsFromFrameOneAndRestartsAtZeroAfterDeactivation) {
  SpriteAnim* anim = Make(true, {"a", "b", "c"});
  EXPECT_EQ(Watch(6), (Strings{"", "b", "b", "c", "c", "a"}));
  anim->gameObject->SetActive(false);
  EXPECT_EQ(renderer->sprite, "");
  EXPECT_EQ(anim->currentSpriteIndex, -1);
  anim->gameObject->SetActive(true);
  EXPECT_EQ(Watch(2), (Strings{"", "a"}));
}

// Play gives the same start as auto play: nothing in frame 1, the sprite at index 1 in frame 2.
// Stop also switches the object off.
TEST_F(SpriteAnimTest, WithoutAutoItWaitsForPlayAndStopDeactivates) {
  SpriteAnim* anim = Make(false, {"a", "b"});
  Frames(4);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(renderer->sprite, "");
  anim->Play();
  EXPECT_EQ(Watch(2), (Strings{"", "b"}));
  anim->Stop();
  EXPECT_FALSE(anim->gameObject->activeSelf());
  EXPECT_FALSE(anim->isPlaying());
}

// The timing must match that of an effect that was active all along.
TEST_F(SpriteAnimTest, PlayOnAnEffectThatWasNeverActiveStillPlays) {
  SpriteAnim* anim = Make(false, {"a", "b"}, false);
  anim->Play();  // its first frame comes after this call
  EXPECT_EQ(Watch(2), (Strings{"", "b"}));
  EXPECT_TRUE(anim->isPlaying());
}

// An empty list leaves the picture untouched even after Play. SetSprite then starts playback by
// itself if _isAuto is set; otherwise it just stores the frames.
TEST_F(SpriteAnimTest, NewFramesPlayOnlyWhenAutoAndNoFramesDoNothing) {
  SpriteAnim* anim = Make(false, {});
  anim->Play();
  Frames(4);
  EXPECT_EQ(renderer->sprite, "");
  anim->SetSprite({"x", "y"});
  EXPECT_FALSE(anim->isPlaying());
  anim->_isAuto = true;
  anim->SetSprite({"x", "y"});
  EXPECT_TRUE(anim->isPlaying());
  Frames(2);
  EXPECT_FALSE(renderer->sprite.empty());
}

class UISpriteAnimTest : public animtest::AnimationTest {};

TEST_F(UISpriteAnimTest, ShowsTheFirstFrameOnActivationAndLoopsWhilePlaying) {
  Image* image = nullptr;
  UISpriteAnim* anim = nullptr;
  {
    engine::BuildBatch batch;
    auto* go = GameObject::CreateWith<engine::RectTransform>("dizzy");
    image = go->AddComponent<Image>();
    anim = go->AddComponent<UISpriteAnim>();
    anim->_image = image;
    anim->sprites = {"a", "b", "c"};
    anim->animationSpeed = 0.25f;
    anim->_isPlaying = true;
  }
  // Read before any frame has run: closing the batch is enough to show the first sprite, where
  // SpriteAnim stays empty until frame 2.
  EXPECT_EQ(image->sprite, "a");
  EXPECT_EQ(Trace<std::string>(4, [&] { return image->sprite; }), (Strings{"a", "b", "b", "c"}));
  anim->Stop();
  EXPECT_EQ(image->sprite, "");
  anim->Play();
  EXPECT_EQ(image->sprite, "a");
  // After Play "a" still stands in the second frame, whereas after activation "b" had already
  // replaced it by then.
  EXPECT_EQ(Trace<std::string>(2, [&] { return image->sprite; }), (Strings{"a", "a"}));
}

// animationSpeed is the time per sprite in seconds, so a larger value plays slower: 4 sprites at
// 0.25 give 1 s. An empty list gives 0.
TEST_F(UISpriteAnimTest, TotalDurationIsTheSpeedTimesTheFrames) {
  struct Case {
    int frames;
    float speed;
    float expected;
  };
  const Case cases[] = {{10, 0.1f, 1.0f}, {4, 0.25f, 1.0f}, {0, 0.1f, 0.0f}};
  auto* anim = GameObject::Create("hit")->AddComponent<UISpriteAnim>();
  EXPECT_FLOAT_EQ(anim->animationSpeed, 0.1f);
  for (const Case& c : cases) {
    anim->sprites.assign(static_cast<std::size_t>(c.frames), "f");
    anim->animationSpeed = c.speed;
    EXPECT_FLOAT_EQ(anim->GetTotalDuration(), c.expected) << c.frames << " frames";
  }
}

}  // namespace
