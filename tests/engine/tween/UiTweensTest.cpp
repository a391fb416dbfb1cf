// Tweens of UI components and materials: what each one writes, that the
// component is the target (Kill, death with the object), and that a fade of
// a canvas group reaches everything under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::CanvasGroup;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Tween;
using engine::Tweens;
using engine::UiTweens;
using engine::Vector2;

namespace {

// Times and end values in these tests are mostly multiples of powers of two (0.125, 0.25, 0.5),
// which floats hold exactly, so many checks can use EXPECT_EQ after several steps. Keep to such
// numbers or switch to a tolerant compare.
class UiTweensTest : public tweentest::TweenFixture {
 protected:
  static RectTransform* NewRect(const std::string& name, engine::Transform* parent = nullptr) {
    // The cast is valid only because CreateWith made a RectTransform the object's transform. Every
    // test object that needs a rect goes through here for that reason.
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform);
  }
  static Image* NewImage(const std::string& name, engine::Transform* parent = nullptr) {
    return NewRect(name, parent)->gameObject->AddComponent<Image>();
  }
};

// Effective alpha is the element's own alpha times that of the groups above it. Halfway through
// the fade that gives 0.5 * 0.5 = 0.25 for the icon, while the image outside the popup stays at 1.
TEST_F(UiTweensTest, AFadedCanvasGroupDimsEverythingUnderIt) {
  RectTransform* popup = NewRect("popup");
  auto* group = popup->gameObject->AddComponent<CanvasGroup>();
  Image* icon = NewImage("icon", popup);
  icon->SetAlpha(0.5f);
  Image* outside = NewImage("outside");

  bool faded = false;
  UiTweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { faded = true; });
  Advance(0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(icon->EffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(icon->alpha(), 0.5f);  // the image's own colour is untouched
  EXPECT_FLOAT_EQ(outside->EffectiveAlpha(), 1.0f);
  Advance(0.25f);
  EXPECT_TRUE(faded);
  EXPECT_EQ(icon->EffectiveAlpha(), 0.0f);

  // Back in on real time while the game is paused.
  engine::Time::SetTimeScale(0.0f);
  // Scaled time stands still here, so without SetRealTime the fade would not move and alpha would
  // stay at the 0 left by the first fade.
  UiTweens::Fade(group, 1.0f, 0.25f).SetRealTime();
  Advance(0.25f);
  EXPECT_EQ(group->alpha, 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiTweensTest, KillingAnImagesTweensStopsFadeFillAndColourButNoOtherImage) {
  Image* bar = NewImage("bar");
  Image* other = NewImage("other");
  bar->SetFillAmount(0.0f);
  // This tween writes the whole colour, alpha included, and its alpha runs from 1 to 1. Made after
  // the fade, it would put alpha back to 1 in each step and the expected 0.75 would be lost.
  UiTweens::ColorTo(bar, Color{0, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
  UiTweens::Fade(bar, 0.0f, 1.0f).SetEase(Ease::Linear);  // made last: it writes the alpha, the colour keeps rgb
  UiTweens::FillAmount(bar, 1.0f, 1.0f).SetEase(Ease::Linear);
  UiTweens::Fade(other, 0.0f, 1.0f).SetEase(Ease::Linear);
  Advance(0.25f);
  EXPECT_EQ(bar->color(), (Color{0.75f, 0.75f, 0.75f, 0.75f}));
  EXPECT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_TRUE(Tweens::IsTweening(bar));

  EXPECT_EQ(Tweens::Kill(bar), 3);
  // The other image's fade has now run for 0.75 s in all and is down to 0.25, which shows that
  // time did pass while the bar kept its values.
  Advance(0.5f);
  EXPECT_EQ(bar->color(), (Color{0.75f, 0.75f, 0.75f, 0.75f}));
  EXPECT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_FALSE(Tweens::IsTweening(bar));
  EXPECT_EQ(other->alpha(), 0.25f);
}

// The tween runs from 0.5 towards 2 and crosses 1 a third of the way through; the value read back
// from the image must still end at 1.
TEST_F(UiTweensTest, AFillBeyondTheEndsStaysWithinTheImagesRange) {
  Image* ring = NewImage("ring");
  ring->SetFillAmount(0.5f);
  UiTweens::FillAmount(ring, 2.0f, 0.5f).SetEase(Ease::Linear);
  Advance(0.5f);
  EXPECT_EQ(ring->fillAmount(), 1.0f);
}

// The fade changes alpha alone, so halfway through the label is still red with alpha 0.5.
TEST_F(UiTweensTest, ALabelsFadeDiesWithTheLabel) {
  auto* label = NewRect("label")->gameObject->AddComponent<engine::Text>();
  label->SetColor(Color{1, 0, 0, 1});
  int completes = 0;
  UiTweens::Fade(label, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Advance(0.25f);
  EXPECT_EQ(label->color(), (Color{1, 0, 0, 0.5f}));
  // Destroy takes effect at the end of the next frame, so the fade may step once more. It has 0.25
  // s left, longer than one frame of 0.125 s, and so cannot complete before the label goes.
  Object::Destroy(label->gameObject);
  Advance(0.5f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The X and Y tweens each write one axis and leave the other, so they can run side by side with
// different lengths. After 0.25 s x is halfway from 10 to 50 (30) and y a quarter of the way from
// 20 to -20 (10).
TEST_F(UiTweensTest, AnchoredAxesAndSizeShareTheRectTransformAsTarget) {
  RectTransform* panel = NewRect("panel");
  Image* child = NewImage("child", panel);
  auto* childRect = static_cast<RectTransform*>(child->transform);
  // Anchors on the parent's opposite corners with a zero size delta make the child's rect exactly
  // as large as the parent's.
  childRect->SetAnchors({0, 0}, {1, 1});
  childRect->SetSizeDelta({0, 0});
  panel->SetAnchoredPosition({10, 20});
  panel->SetSizeDelta({100, 100});

  UiTweens::AnchorPosX(panel, 50, 0.5f).SetEase(Ease::Linear);
  UiTweens::AnchorPosY(panel, -20, 1.0f).SetEase(Ease::Linear);
  UiTweens::SizeDelta(panel, {200, 50}, 0.5f).SetEase(Ease::Linear);
  // Scale leaves the rect alone: the child's width below is 150, from the size tween only. It runs
  // for 1 s so that it is still alive, along with AnchorPosY, when Kill counts two; the X and size
  // tweens have ended by then.
  Tweens::Scale(panel, 2.0f, 1.0f);
  Advance(0.25f);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{30, 10}));
  EXPECT_EQ(panel->sizeDelta(), (Vector2{150, 75}));
  EXPECT_EQ(childRect->rect().width, 150);  // the stretched child follows its parent's size
  Advance(0.25f);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{50, 0}));
  EXPECT_EQ(panel->sizeDelta(), (Vector2{200, 50}));

  // Placement tweens of either kind go with the transform.
  EXPECT_EQ(Tweens::Kill(panel), 2);
  Advance(0.5f);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{50, 0}));

  // Starts from where the killed tweens left the panel, (50, 0), so halfway to the origin is (25,
  // 0).
  UiTweens::AnchorPos(panel, {0, 0}, 0.5f).SetEase(Ease::Linear);
  Advance(0.25f);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{25, 0}));
}

TEST_F(UiTweensTest, MaterialFloatsGoByTheMaterialAndLiveWithTheOwner) {
  GameObject* table = GameObject::Create("table");
  // The tweens point at these local materials, so none may outlive the test body: the ring's is
  // killed by hand and the dish's goes with the table.
  engine::Material dish("dish");
  engine::Material ring("ring");
  ring.SetFloat("_Arc2", 1.0f);
  // The dish never had this float set; the tween starts from 0, hence 0.5 at half time.
  UiTweens::MaterialFloat(&dish, "_ClipUvUp", 1.0f, 1.0f, table).SetEase(Ease::Linear);
  UiTweens::MaterialFloat(&ring, "_Arc2", 0.0f, 1.0f, table).SetEase(Ease::Linear);
  Advance(0.5f);
  EXPECT_EQ(dish.GetFloat("_ClipUvUp"), 0.5f);
  EXPECT_EQ(ring.GetFloat("_Arc2"), 0.5f);
  EXPECT_FALSE(dish.HasProperty("_Arc2"));

  EXPECT_EQ(Tweens::Kill(&ring), 1);
  Object::Destroy(table);  // gone at the end of the next frame, which still steps the dish
  Advance(0.125f);
  EXPECT_EQ(dish.GetFloat("_ClipUvUp"), 0.625f);
  Advance(0.5f);
  EXPECT_EQ(dish.GetFloat("_ClipUvUp"), 0.625f);
  EXPECT_FALSE(Tweens::IsTweening(&dish));
  EXPECT_EQ(ring.GetFloat("_Arc2"), 0.5f);
}

// Each call with a null component or material must log one error and return a handle that is not
// valid, without starting a tween.
TEST_F(UiTweensTest, AMissingComponentGivesAnEmptyHandle) {
  // std::function lets lambdas of different types share one array. The casts choose between the
  // overloads of Fade, which a bare nullptr could not do.
  const std::function<Tween()> cases[] = {
      [] { return UiTweens::Fade(static_cast<Image*>(nullptr), 0, 1); },
      [] { return UiTweens::Fade(static_cast<CanvasGroup*>(nullptr), 0, 1); },
      [] { return UiTweens::ColorTo(nullptr, Color{}, 1); },
      [] { return UiTweens::FillAmount(nullptr, 1, 1); },
      [] { return UiTweens::AnchorPos(nullptr, {}, 1); },
      [] { return UiTweens::AnchorPosX(nullptr, 0, 1); },
      [] { return UiTweens::AnchorPosY(nullptr, 0, 1); },
      [] { return UiTweens::SizeDelta(nullptr, {}, 1); },
      [] { return UiTweens::MaterialFloat(nullptr, "_Arc2", 0, 1, nullptr); },
  };
  for (const auto& make : cases) {
    Tween t = make();
    EXPECT_FALSE(t.valid());
    t.SetEase(Ease::Linear).OnComplete([] {});  // calls on an empty handle do nothing
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Compared with the size of the array, so a new case is counted without touching this line. It
  // must log exactly one error.
  EXPECT_EQ(Lines(engine::LogType::Error).size(), std::size(cases));
}

}  // namespace
