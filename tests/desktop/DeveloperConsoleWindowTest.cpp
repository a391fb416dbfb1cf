// The developer console in a real window: F12 opens it only with the
// developer setting on; a command typed on the keyboard runs with Return.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "devtools/DeveloperConsole.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/DeveloperSettings.h"
#include "server/DataManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::ScreenPointIn;

namespace {

class DeveloperConsoleWindowTest : public desktoptest::GameWindowTest {
 protected:
  void TearDown() override {
    DeveloperSettings::enabled = false;
    GameWindowTest::TearDown();
  }
  static DevTools::DeveloperConsole* Console() { return engine::Object::FindObjectOfType<DevTools::DeveloperConsole>(); }
  // The pixel in the upper part of the console's panel.
  engine::desktop::Rgba PanelPixel(const std::string& shot) {
    auto* console = Console();
    const auto* rect = static_cast<const engine::RectTransform*>(console->panel->transform);
    const engine::Vector2 at = ScreenPointIn(rect, 0.9f, 0.6f);
    return Shot(shot).AtScreen(at.x, at.y);
  }
  void Type(const std::string& text) {
    std::string why;
    ASSERT_TRUE(desktoptest::TypeText(*window_, text, why)) << why;
    Frames(2);
  }
};

bool Same(engine::desktop::Rgba a, engine::desktop::Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(DeveloperConsoleWindowTest, F12OpensTheConsoleOnlyWithTheSettingAndATypedCommandRuns) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NE(Console(), nullptr);
  const auto before = PanelPixel("console-closed");
  Key(SDLK_F12);
  Frames(5);
  EXPECT_FALSE(Console()->isOpen()) << "off by default";
  EXPECT_TRUE(Same(PanelPixel("console-still-closed"), before));

  DeveloperSettings::enabled = true;
  Key(SDLK_F12);
  Frames(5);
  ASSERT_TRUE(Console()->isOpen());
  const auto open = PanelPixel("console-open");
  EXPECT_FALSE(Same(open, before)) << Describe(open);
  EXPECT_NE(Console()->output->text().find("Toggle Can Claim Gold Bag"), std::string::npos);

  auto* data = Ddol()->DataManager.get();
  data->profileData.isGoldenShellBagWasClaimedToday = true;
  ClickOn(Console()->input->gameObject, 5);
  Type("Toggle Can Claim Gold Bag");
  Key(SDLK_RETURN);
  Frames(5);
  EXPECT_FALSE(data->profileData.isGoldenShellBagWasClaimedToday);
  EXPECT_EQ(Console()->output->text(), "Ran Toggle Can Claim Gold Bag.");

  Key(SDLK_F12);
  Frames(5);
  EXPECT_FALSE(Console()->isOpen());
  EXPECT_TRUE(Same(PanelPixel("console-closed-again"), before));
}

}  // namespace
