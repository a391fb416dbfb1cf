// The window tests' checks of what a screen shows can tell: a flat fill
// from a picture, and an asset name left on the screen from a caption.
#include <gtest/gtest.h>

#include <string>

#include "engine/desktop/Picture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/ScreenChecks.h"

namespace {

class ScreenChecksTest : public testsupport::EngineTest {
 protected:
  ScreenChecksTest() { engine::Screen::SetSize(desktoptest::kScreenW, desktoptest::kScreenH); }
  engine::desktop::OffscreenTarget target{desktoptest::kScreenW, desktoptest::kScreenH};
};

TEST_F(ScreenChecksTest, ALeftoverNameIsReadOffTheScreenAndACaptionIsNot) {
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  desktoptest::MakeImage("Flat", canvas->transform, 20, 400, 150, 150, {0.2f, 0.5f, 0.8f, 1});
  // Small, as a placeholder's name was: the names of two sprites, and a caption.
  desktoptest::MakeText("Name", canvas->transform, 20, 300, 320, 20, "counter_background", 10, {1, 1, 1, 1},
                        engine::TextAnchor::MiddleLeft);
  desktoptest::MakeText("Tag", canvas->transform, 20, 260, 320, 20, "Table1 Wooden", 10, {1, 1, 1, 1},
                        engine::TextAnchor::MiddleLeft);
  desktoptest::MakeText("Caption", canvas->transform, 20, 200, 320, 40, "Open the shop", 26, {1, 1, 1, 1},
                        engine::TextAnchor::MiddleLeft);
  eng().Step(1.0f / 60);
  target.Draw();
  const std::string path = desktoptest::ShotPath("screen-checks");  // one per process: suites may run side by side
  std::string why;
  ASSERT_TRUE(target.SavePng(path, why)) << why;
  const std::string text = desktoptest::ReadScreenText(path, why);
  ASSERT_TRUE(why.empty()) << why;
  const std::vector<std::string> names{"counter_background", "Table1 Wooden", "login_background", "shop", "shop_tab"};
  EXPECT_EQ(desktoptest::LeftoverNames(text, names, {"Open the shop"}),
            (std::vector<std::string>{"counter_background", "Table1 Wooden"}))
      << text;
  // What the screen's own texts say is not a leftover.
  EXPECT_TRUE(desktoptest::LeftoverNames(text, names, {"counter_background", "Table1 Wooden"}).empty());

  const engine::desktop::Picture shot = target.Read();
  EXPECT_LE(desktoptest::DistinctColours(shot, engine::Rect(25, 405, 140, 140)), 1);
  EXPECT_GE(desktoptest::DistinctColours(shot, engine::Rect(20, 295, 200, 30)), 4) << "text on a fill";
}

}  // namespace
