// UI components that fade pictures and step a scroll view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Animation/ArrowAnimation.h"
#include "frame/Animation/AutoScroll.h"
#include "frame/Animation/UISpriteAlphaAnim.h"
#include "tests/support/UiTestSupport.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;

namespace {

class UiAnimationsTest : public testsupport::UiTest {
 protected:
  // This fixture does not derive from AnimationTest, so it brings its own Frames, with a step that
  // callers can change.
  void Frames(int n, float step = 0.125f) { eng().RunFrames(n, step); }
};

// Each frame is a quarter of the 0.5 s duration. The first value is 0.75, not 0.675, so the fade
// starts from its own start alpha of 1 and not from the 0.9 of the image; red, green and blue are
// kept.
TEST_F(UiAnimationsTest, AlphaFadeRunsOnceKeepingTheColour) {
  GameObject* canvas = MakeCanvas();
  Image* glow = MakeImage("glow", canvas, 0, 0, 10, 10);
  glow->SetColor(Color{1, 0.5f, 0.25f, 0.9f});
  auto* fade = glow->gameObject->AddComponent<UISpriteAlphaAnim>();
  fade->spriteRenderer = glow;
  fade->animationDuration = 0.5f;
  std::vector<float> alphas;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    alphas.push_back(glow->alpha());
  }
  EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(glow->color(), (Color{1, 0.5f, 0.25f, 0.0f}));
  EXPECT_FALSE(fade->isAnimating);
  glow->SetAlpha(1.0f);
  Frames(3);
  EXPECT_EQ(glow->alpha(), 1.0f);  // done: it no longer writes

  Image* flash = MakeImage("flash", canvas, 0, 0, 10, 10);
  auto* instant = flash->gameObject->AddComponent<UISpriteAlphaAnim>();
  instant->spriteRenderer = flash;
  // With no duration there is no fraction of time to work out: the first frame must land exactly
  // on endAlpha.
  instant->animationDuration = 0.0f;
  instant->startAlpha = 0.0f;
  instant->endAlpha = 0.5f;
  Frames(1);
  EXPECT_EQ(flash->alpha(), 0.5f);
}

class ArrowAnimationTest : public UiAnimationsTest {
 protected:
  // Unlike 0.125, this step is not exact in binary, so frame counts are rounded and full or empty
  // alphas are compared within a tolerance.
  static constexpr float kStep = 0.05f;
  // The hint sits on the canvas that also holds the arrows, so switching its object off hides them
  // too. The list is filled before the first frame runs.
  ArrowAnimationTest() {
    GameObject* canvas = MakeCanvas();
    hint = canvas->AddComponent<ArrowAnimation>();
    for (int i = 0; i < 3; ++i) {
      arrows.push_back(MakeImage("arrow", canvas, 0, 0, 10, 10));
      hint->arrowImages.emplace_back(arrows.back());
    }
  }
  // Runs frames of 0.05 s until `seconds` after the hint's first frame.
  void At(float seconds) {
    // Times count from the start, not from the last call, and must not go backwards. Rounding
    // matters, as a quotient such as 0.15 / 0.05 may fall just below 3 and would be cut to 2.
    const int target = static_cast<int>(std::lround(seconds / kStep));
    Frames(target - frames, kStep);
    frames = target;
  }
  float Alpha(int i) const { return arrows[static_cast<std::size_t>(i)]->alpha(); }

  ArrowAnimation* hint = nullptr;
  std::vector<Image*> arrows;
  int frames = 0;
};

// Arrows start 0.05 s apart and take 0.1 s to light up, so at 0.1 s the first is full, the second
// half-way in time and the third still dark. A round lasts 0.2 s.
TEST_F(ArrowAnimationTest, ArrowsLightUpOneAfterAnotherRoundAfterRound) {
  At(0.05f);
  EXPECT_GT(Alpha(0), 0.5f);
  EXPECT_EQ(Alpha(1), 0.0f);
  At(0.1f);
  EXPECT_NEAR(Alpha(0), 1.0f, 1e-4f);
  EXPECT_GT(Alpha(1), 0.5f);
  EXPECT_EQ(Alpha(2), 0.0f);
  At(0.15f);
  EXPECT_LT(Alpha(0), 0.9f);  // fading out
  EXPECT_NEAR(Alpha(1), 1.0f, 1e-4f);
  EXPECT_GT(Alpha(2), 0.5f);
  // Every round lights every arrow again, although an arrow's fade-out of
  // the round before would still be running when its next fade-in starts.
  for (float round : {0.2f, 0.4f, 0.6f}) {
    At(round + 0.1f);
    EXPECT_NEAR(Alpha(0), 1.0f, 1e-4f) << round;
    At(round + 0.15f);
    EXPECT_NEAR(Alpha(1), 1.0f, 1e-4f) << round;
  }
}

TEST_F(ArrowAnimationTest, DeactivationStopsTheRoundsForGood) {
  At(0.15f);
  // Kept as read, because the exact eased value does not matter, just that nothing writes to it
  // afterwards.
  const float third = Alpha(2);  // half-way through its fade-in
  hint->gameObject->SetActive(false);
  EXPECT_FALSE(engine::Tweens::IsTweening(hint));
  At(1.0f);
  EXPECT_NEAR(Alpha(0), 0.0f, 1e-4f);  // the fade-outs under way finish
  EXPECT_NEAR(Alpha(1), 0.0f, 1e-4f);
  EXPECT_EQ(Alpha(2), third);
  // Activating again does not start new rounds: half a second, more than two rounds long, leaves
  // the alphas as they were.
  hint->gameObject->SetActive(true);
  At(1.5f);
  EXPECT_NEAR(Alpha(0), 0.0f, 1e-4f);
  EXPECT_EQ(Alpha(2), third);
}

class AutoScrollTest : public UiAnimationsTest {
 protected:
  // A 400 wide viewport on content 1400 wide: 1000 units to scroll.
  AutoScrollTest() {
    engine::BuildBatch batch;
    GameObject* canvas = MakeCanvas();
    RectTransform* view = MakeRect("view", canvas, 0, 0, 400, 400);
    scroll = view->gameObject->AddComponent<engine::ScrollRect>();
    auto* content = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("content", view)->transform);
    // Both x anchors are 0, so the size delta of 1400 is the full width. The y anchors span 0 to
    // 1, so a delta of 0 gives the height of the view.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1400, 0});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->vertical = false;
    left = MakeRect("left", canvas, 0, 500, 50, 50)->gameObject->AddComponent<engine::Button>();
    right = MakeRect("right", canvas, 100, 500, 50, 50)->gameObject->AddComponent<engine::Button>();
    auto* go = GameObject::Create("scroller");
    stepper = go->AddComponent<AutoScroll>();
    stepper->scrollRect = scroll;
    stepper->leftButton = left;
    stepper->rightButton = right;
    stepper->scrollDuration = 0.5f;
  }
  float Position() const { return scroll->horizontalNormalizedPosition(); }
  engine::ScrollRect* scroll = nullptr;
  engine::Button* left = nullptr;
  engine::Button* right = nullptr;
  AutoScroll* stepper = nullptr;
};

// A press moves by 0.1 of the range over 0.5 s, which is 0.025 per frame. The press itself makes
// the first step, so 0.1 is reached three frames later and the fourth sees the glide finished.
TEST_F(AutoScrollTest, ButtonsGlideByOneStepWithinTheEnds) {
  Frames(1);  // the buttons are wired before the first frame; every frame is 0.125 s
  EXPECT_NEAR(Position(), 0.0f, 1e-5f);
  right->onClick.Invoke();
  EXPECT_NEAR(Position(), 0.025f, 1e-5f);  // the glide's first step comes with the press
  Frames(1);
  EXPECT_NEAR(Position(), 0.05f, 1e-5f);
  Frames(3);
  EXPECT_NEAR(Position(), 0.1f, 1e-5f);
  EXPECT_FALSE(stepper->scrollCoroutine.IsRunning());

  left->onClick.Invoke();
  Frames(4);
  left->onClick.Invoke();  // already at the left end
  Frames(4);
  EXPECT_NEAR(Position(), 0.0f, 1e-5f);

  // A full step from here would aim at 1.05; the target has to be limited to 1.
  scroll->SetHorizontalNormalizedPosition(0.95f);
  right->onClick.Invoke();
  Frames(4);
  EXPECT_NEAR(Position(), 1.0f, 1e-5f);
}

// The new target counts from the current position, so two quick presses end at 0.15 and not at
// 0.2. The first glide must stop, or it would keep pulling towards 0.1.
TEST_F(AutoScrollTest, ASecondPressGoesOnFromWhereTheFirstHasGot) {
  Frames(1);
  right->onClick.Invoke();
  Frames(1);
  EXPECT_NEAR(Position(), 0.05f, 1e-5f);
  right->onClick.Invoke();  // aims at 0.05 + 0.1, from 0.05
  EXPECT_NEAR(Position(), 0.075f, 1e-5f);
  Frames(4);
  EXPECT_NEAR(Position(), 0.15f, 1e-5f);
  // A further full duration shows that neither glide is still moving the view.
  Frames(4);
  EXPECT_NEAR(Position(), 0.15f, 1e-5f);
}

}  // namespace
