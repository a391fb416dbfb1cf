// A developer test scene in a real window: loaded from the console, the ship
// sails along its line, turns onto the red line at the junction, and Back
// leads to the game again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "devtools/DeveloperConsole.h"
#include "engine/Scene.h"
#include "engine/anim/SplineFollower.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "frame/DeveloperSettings.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::ScreenPointIn;

namespace {

class DeveloperTestScriptsWindowTest : public desktoptest::GameWindowTest {
 protected:
  void TearDown() override {
    DeveloperSettings::enabled = false;
    GameWindowTest::TearDown();
  }
  static DevTools::DeveloperConsole* Console() { return engine::Object::FindObjectOfType<DevTools::DeveloperConsole>(); }
};

// The ship's own light blue, far from the dark backdrop and the lines.
bool IsShip(engine::desktop::Rgba p) { return p.b > 200 && p.g > 160 && p.r < 130; }

TEST_F(DeveloperTestScriptsWindowTest, TheJunctionSceneTurnsTheShipOntoTheRedLineAndBackLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  DeveloperSettings::enabled = true;
  Key(SDLK_F12);
  Frames(5);
  ASSERT_TRUE(Console()->isOpen());
  ClickOn(Console()->input->gameObject, 5);
  std::string why;
  ASSERT_TRUE(desktoptest::TypeText(*window_, "Test scene: SplineJunction", why)) << why;
  Frames(2);
  Key(SDLK_RETURN);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Test_SplineJunction"; }));
  ASSERT_TRUE(FramesUntil([] { return Named("Ship") != nullptr; }));

  auto* ship = Named("Ship");
  auto* follower = ship->GetComponent<engine::SplineFollower>();
  const engine::SplinePath* main = follower->spline.get();
  ASSERT_TRUE(FramesUntil([&] { return follower->spline.get() != main; }, 60 * 8));
  Frames(60);
  const auto* rect = static_cast<const engine::RectTransform*>(ship->transform);
  const engine::Vector2 at = ScreenPointIn(rect, 0.5f, 0.5f);
  const auto* red = static_cast<const engine::RectTransform*>(Named("Red")->transform);
  const engine::Vector2 junction = ScreenPointIn(red, 0.5f, 0.5f);
  EXPECT_NEAR(at.x, junction.x, 2.0f) << "on the red line, straight above the junction";
  const auto shot = Shot("junction-red");
  EXPECT_TRUE(IsShip(shot.AtScreen(at.x, at.y))) << Describe(shot.AtScreen(at.x, at.y));

  ClickOn(Named("BtnBack"));
  EXPECT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name != "Test_SplineJunction"; }));
}

}  // namespace
