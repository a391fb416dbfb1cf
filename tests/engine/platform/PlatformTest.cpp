/*
 * Exercises the process-wide platform services: clipboard, toasts and facts about the running
 * application. Each service is reached through static calls, so what one test installs would be
 * seen by the next; the fixture therefore resets them on both sides of a test. The tests swap in
 * memory-backed or recording objects and check that calls reach them, while the SDL clipboard is
 * run on SDL's dummy video driver.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Toast.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

class PlatformTest : public testsupport::EngineTest {
 protected:
  // Runs before each test body, so a service left replaced by a test outside this fixture cannot
  // change the results here.
  PlatformTest() {
    engine::Clipboard::Install(nullptr);
    engine::Toast::SetPresenter(nullptr);
    engine::AppFacts::ResetPlatform();
  }
  ~PlatformTest() override {
    engine::Clipboard::Install(nullptr);
    engine::Toast::SetPresenter(nullptr);
    engine::AppFacts::ResetPlatform();
  }
};

TEST_F(PlatformTest, ClipboardKeepsTextInMemoryUntilAnotherIsInstalled) {
  EXPECT_EQ(engine::Clipboard::GetText(), "");
  engine::Clipboard::SetText("Qk3x_9");
  EXPECT_EQ(engine::Clipboard::GetText(), "Qk3x_9");

  auto mine = std::make_shared<engine::MemoryClipboard>();
  // The test keeps its own pointer, so it can read the text straight from the installed object and
  // show that SetText went there.
  engine::Clipboard::Install(mine);
  engine::Clipboard::SetText("other");
  EXPECT_EQ(mine->GetText(), "other");

  engine::Clipboard::Install(nullptr);
  EXPECT_EQ(engine::Clipboard::GetText(), "");
}

TEST_F(PlatformTest, SdlClipboardNeedsTheVideoSystem) {
  engine::SdlClipboard sdl;
  // The refusal can be checked only while video is down; if something earlier in the process
  // started it, this part is passed over.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    sdl.SetText("refused");
    EXPECT_TRUE(Logged("Clipboard: the text was not copied", engine::LogType::Warning));
  }
  // SDL picks its video driver during initialisation, so the hint must come first. The dummy
  // driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
  sdl.SetText("ID copied");
  EXPECT_EQ(sdl.GetText(), "ID copied");
  // SDL counts subsystem starts, so this undoes just the one above.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

class RecordingPresenter : public engine::IToastPresenter {
 public:
  void Show(const std::string& message, engine::ToastLength length) override { shown.emplace_back(message, length); }
  std::vector<std::pair<std::string, engine::ToastLength>> shown;
};

TEST_F(PlatformTest, ToastGoesToTheLogAndThePresenter) {
  engine::Toast::Show("Loading ads failed");
  auto* memory = dynamic_cast<engine::MemoryToastPresenter*>(&engine::Toast::Presenter());
  // A null here means another kind of presenter is in place; the test stops before dereferencing
  // it.
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->messages(), std::vector<std::string>{"Loading ads failed"});
  EXPECT_TRUE(Logged("Toast: Loading ads failed", engine::LogType::Log));

  auto recorder = std::make_shared<RecordingPresenter>();
  engine::Toast::SetPresenter(recorder);
  engine::Toast::Show("Saved", engine::ToastLength::Long);
  // Fatal on a wrong count, because the next lines index element 0.
  ASSERT_EQ(recorder->shown.size(), 1u);
  EXPECT_EQ(recorder->shown[0].first, "Saved");
  EXPECT_EQ(recorder->shown[0].second, engine::ToastLength::Long);
  EXPECT_GT(engine::Toast::Seconds(engine::ToastLength::Long), engine::Toast::Seconds(engine::ToastLength::Short));
}

TEST_F(PlatformTest, AppFactsReadTheProgramAndTheScreen) {
  engine::Application::SetVersion("3.1.0");
  engine::Application::SetDebugBuild(false);
  EXPECT_EQ(engine::AppFacts::version(), "3.1.0");
  EXPECT_EQ(engine::AppFacts::buildNumber(), 233);
  EXPECT_FALSE(engine::AppFacts::isDebugBuild());

  EXPECT_EQ(engine::AppFacts::platform(), engine::RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(engine::AppFacts::isMobile());
  engine::AppFacts::SetPlatform(engine::RuntimePlatform::Android);
  EXPECT_TRUE(engine::AppFacts::isMobile());
  EXPECT_STREQ(engine::ToString(engine::AppFacts::platform()), "Android");
  engine::AppFacts::ResetPlatform();
  EXPECT_EQ(engine::AppFacts::platform(), engine::RuntimePlatform::LinuxPlayer);

  engine::Screen::SetSize(1170, 2532);
  // The insets differ, 102 on one side and 2532 - 102 - 2289 = 141 on the other, so swapped fields
  // would fail the comparison.
  engine::Screen::SetSafeArea({0, 102, 1170, 2289});
  EXPECT_EQ(engine::AppFacts::screenWidth(), 1170);
  EXPECT_EQ(engine::AppFacts::screenHeight(), 2532);
  EXPECT_EQ(engine::AppFacts::safeArea(), (engine::Rect{0, 102, 1170, 2289}));
}

}  // namespace
