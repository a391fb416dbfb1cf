// The shape of tween wrappers for components other than transforms (the UI
// model's images, canvas groups and materials): each is one Tweens::To with a
// getter and a setter, and the component as its target so that
// Tweens::Kill(component) finds it and the tween dies with the component.
// The fakes below stand in for the real components.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Color;
using engine::Component;
using engine::Ease;
using engine::GameObject;
using engine::Object;
using engine::Tween;
using engine::Tweens;

namespace {

struct FakeImage : Component {
  Color color{1, 1, 1, 1};
  float fillAmount = 0;
};

struct FakeCanvasGroup : Component {
  float alpha = 1;
};

// Not an engine object: only an id for Kill, so its tweens are tied to an owner.
struct FakeMaterial {
  std::map<std::string, float> floats;
};

Tween FadeAlpha(FakeImage* image, float alpha, float duration) {
  return Tweens::To([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha, duration)
      .SetTarget(image);
}

Tween FillAmount(FakeImage* image, float fill, float duration) {
  return Tweens::To([image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, fill, duration)
      .SetTarget(image);
}

Tween ColorTo(FakeImage* image, Color color, float duration) {
  return Tweens::To([image] { return image->color; }, [image](Color c) { image->color = c; }, color, duration)
      .SetTarget(image);
}

Tween FadeGroup(FakeCanvasGroup* group, float alpha, float duration) {
  return Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration)
      .SetTarget(group);
}

Tween MaterialFloat(FakeMaterial* material, GameObject* owner, std::string name, float to, float duration) {
  return Tweens::To([material, name] { return material->floats[name]; },
                    [material, name](float v) { material->floats[name] = v; }, to, duration)
      .SetTarget(material)
      .SetLink(owner);
}

class TweenWrapperExampleTest : public tweentest::TweenFixture {
 protected:
  FakeImage* NewImage() { return GameObject::Create("image")->AddComponent<FakeImage>(); }
};

TEST_F(TweenWrapperExampleTest, FillWatchedEveryStepAndStoppedByTheImage) {
  FakeImage* fill = NewImage();
  std::vector<float> watched;
  FillAmount(fill, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { watched.push_back(fill->fillAmount); });
  Advance(0.5f);
  EXPECT_EQ(watched, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
  // A second fill without stopping the first: both write, the newer last. It
  // starts from the value the first one wrote in the same step (0.625).
  FillAmount(fill, 0.0f, 0.5f).SetEase(Ease::Linear);
  Advance(0.125f);
  EXPECT_EQ(fill->fillAmount, 0.46875f);
  EXPECT_EQ(Tweens::Kill(fill), 2);
  Advance(1.0f);
  EXPECT_EQ(fill->fillAmount, 0.46875f);
}

TEST_F(TweenWrapperExampleTest, FadesAndColoursReachTheirEnds) {
  FakeImage* sprite = NewImage();
  auto* group = GameObject::Create("popup")->AddComponent<FakeCanvasGroup>();
  group->alpha = 0;
  bool blocking = false;
  FadeAlpha(sprite, 0.0f, 0.375f).SetEase(Ease::Flash, 2);  // out, in, out again: three legs of 0.125 s
  FadeGroup(group, 1.0f, 0.5f).OnComplete([&] { blocking = true; });
  Advance(0.125f);
  EXPECT_NEAR(sprite->color.a, 0.0f, 1e-5f);
  Advance(0.125f);
  EXPECT_NEAR(sprite->color.a, 1.0f, 1e-5f);
  Advance(0.25f);
  EXPECT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(blocking);

  ColorTo(sprite, Color{0, 0, 0, 1}, 0.25f).SetEase(Ease::Linear);
  Advance(0.125f);
  EXPECT_EQ(sprite->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenWrapperExampleTest, AFadeDiesWithItsImage) {
  FakeImage* image = NewImage();
  int completes = 0;
  FadeAlpha(image, 0.0f, 1.0f).OnComplete([&] { ++completes; });
  Advance(0.25f);
  Object::Destroy(image->gameObject);
  Advance(1.0f);  // the setter would write into freed memory if the tween lived on
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenWrapperExampleTest, MaterialFloatsGoByIdAndOwner) {
  GameObject* table = GameObject::Create("table");
  FakeMaterial dish, stove;
  MaterialFloat(&dish, table, "_ClipUvUp", 1.0f, 4.5f).SetEase(Ease::Linear);
  MaterialFloat(&stove, table, "_ClipUvUp", 1.0f, 1.0f).SetEase(Ease::Linear);
  Advance(0.5f);
  EXPECT_EQ(Tweens::Kill(&stove), 1);
  Advance(0.5f);
  EXPECT_EQ(stove.floats["_ClipUvUp"], 0.5f);
  EXPECT_NEAR(dish.floats["_ClipUvUp"], 1.0f / 4.5f, 1e-5f);
  Object::Destroy(table);
  Advance(4.0f);
  EXPECT_FALSE(Tweens::IsTweening(&dish));
  EXPECT_LT(dish.floats["_ClipUvUp"], 0.5f);
}

}  // namespace
