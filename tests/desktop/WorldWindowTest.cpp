// The world layer in a real window: a click on a world sprite reaches its
// collider through the physics query, and what that sets off (an animator
// changing state, a burst of particles) shows in the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/input/EventSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "tests/desktop/DesktopTestSupport.h"

using desktoptest::Describe;
using desktoptest::Near;
using engine::GameObject;
using engine::Vector2;
using engine::desktop::Picture;

namespace {

// Taps on a plate make it shine and throw sparks.
class PlateTap : public engine::Component, public engine::IPointerClickHandler {
 public:
  int taps = 0;
  void OnPointerClick(engine::PointerEventData&) override {
    ++taps;
    GetComponent<engine::Animator>()->SetTrigger("Tap");
    GetComponent<engine::ParticleSystem>()->Emit(30);
  }
};

class WorldWindowTest : public desktoptest::WindowTestBase {
 protected:
  Picture Shot() {
    std::string why;
    Picture shot = desktoptest::SaveShot(*window, "world-window-test", why);
    EXPECT_FALSE(shot.empty()) << why;
    return shot;
  }
  static Vector2 OnScreen(Vector2 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
};

TEST_F(WorldWindowTest, AClickOnAWorldSpriteReachesItsColliderAndItsEffectsShow) {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  cam->AddComponent<engine::PhysicsRaycaster2D>();

  auto* plate = GameObject::Create("Plate");
  plate->transform->SetPosition({1, -1, 0});
  auto* sprite = plate->AddComponent<engine::SpriteRenderer>();
  sprite->size = {2, 2};
  plate->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle", {{"plate_idle"}, 0.2f, true})
      .AddState("Shine", {{"plate_shine_a", "plate_shine_b"}, 0.5f, true})
      .AddParameter("Tap", engine::AnimatorParameterType::Trigger)
      .AddTransition({"Idle", "Shine", {{engine::AnimatorConditionMode::If, "Tap", 0}}, false, 1});
  plate->AddComponent<engine::Animator>()->controller = controller;
  auto* sparks = plate->AddComponent<engine::ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->startSpeed = {1.0f, 2.0f};
  sparks->startSize = 0.25f;
  sparks->startLifetime = 0.3f;
  sparks->startColor = {1.0f, 0.95f, 0.2f, 1.0f};
  sparks->sortingOrder = 10;
  auto* tap = plate->AddComponent<PlateTap>();

  ASSERT_TRUE(Frames(2));
  Picture before = Shot();
  const Vector2 middle = OnScreen({1.6f, -0.4f});
  EXPECT_TRUE(Near(before.AtScreen(middle.x, middle.y), engine::desktop::StableColor("plate_idle")))
      << Describe(before.AtScreen(middle.x, middle.y));

  // A click beside the plate hits nothing.
  std::string why;
  ASSERT_TRUE(desktoptest::ClickAt(*window, OnScreen({-2, 3}), why)) << why;
  ASSERT_TRUE(Frames(3));
  EXPECT_EQ(tap->taps, 0);

  ASSERT_TRUE(desktoptest::ClickAt(*window, OnScreen({1.5f, -1.5f}), why)) << why;
  ASSERT_TRUE(Frames(3));
  EXPECT_EQ(tap->taps, 1);
  Picture after = Shot();
  EXPECT_TRUE(Near(after.AtScreen(middle.x, middle.y), engine::desktop::StableColor("plate_shine_a")))
      << Describe(after.AtScreen(middle.x, middle.y));
  // Sparks around the plate.
  int spark = 0;
  const Vector2 c = OnScreen({1, -1});
  for (float dy = -90; dy <= 90; dy += 2) {
    for (float dx = -90; dx <= 90; dx += 2) spark += Near(after.AtScreen(c.x + dx, c.y + dy), sparks->startColor, 12) ? 1 : 0;
  }
  EXPECT_GT(spark, 10);
  // Half a second on, the sparks are gone and the plate shows its next frame.
  ASSERT_TRUE(Frames(30));
  Picture later = Shot();
  EXPECT_TRUE(Near(later.AtScreen(middle.x, middle.y), engine::desktop::StableColor("plate_shine_b")))
      << Describe(later.AtScreen(middle.x, middle.y));
}

}  // namespace
