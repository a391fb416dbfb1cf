// The program with its window: the screenshot flags, a screenshot run on a
// (virtual) display, and a clear refusal without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/Program.h"
#include "engine/Log.h"
#include "engine/desktop/Picture.h"
#include "frame/Singleton.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/GameGlobals.h"

namespace {

// Checks the windowed program at two levels: parsing flags into Options, and whole runs judged by
// exit code, printed text and the saved picture. ParseOptions answers -1 when the program should
// run and 2 when the flags are refused, while Run answers 0 for success and 1 for failure. The
// window tests share a fixture that gives each test its own data folder and resets the game's
// globals before and after it. Output is captured around each call and collected before the
// checks, so a failed check cannot leave a capture open.
struct FlagCase {
  // Becomes the end of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<const char*> args;
  int expected;  // -1: parsed, run
};

class ScreenshotFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ScreenshotFlags, ParseOrRefuse) {
  // The program's name takes argv[0], as in a real command line, so {"--at", "1"} is passed with a
  // count of 3.
  std::vector<const char*> argv{"kavra"};
  for (auto* a : GetParam().args) argv.push_back(a);
  app::Options options;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ScreenshotFlags,
    ::testing::Values(FlagCase{"shot_at", {"--screenshot", "a.png", "--at", "2.5"}, -1},
                      FlagCase{"shot_first_frame", {"--screenshot", "a.png"}, -1},
                      FlagCase{"window_bounded", {"--frames", "10"}, -1},
                      FlagCase{"at_without_shot", {"--at", "1"}, 2},
                      FlagCase{"shot_headless", {"--headless", "--screenshot", "a.png"}, 2},
                      FlagCase{"shot_and_frames", {"--screenshot", "a.png", "--frames", "3"}, 2},
                      FlagCase{"negative_at", {"--screenshot", "a.png", "--at", "-1"}, 2},
                      FlagCase{"shot_without_file", {"--screenshot"}, 2}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// No clash with the parameterised suite, which is registered as Flags/ScreenshotFlags.
TEST(ScreenshotFlags, AreKept) {
  const char* argv[] = {"kavra", "--screenshot", "shot.png", "--at", "1.5"};
  app::Options options;
  ASSERT_EQ(app::ParseOptions(5, argv, options), -1);
  EXPECT_EQ(options.screenshot, "shot.png");
  // Exact comparison works because 1.5 has an exact binary form.
  EXPECT_EQ(options.at, 1.5);
  EXPECT_FALSE(options.headless);
}

// Sets or clears environment variables for one scope.
class EnvGuard {
 public:
  // Call it once for a name: a second call would record the variable as absent, and that later
  // entry would win when the destructor restores them in order.
  void Unset(const char* name) {
    Keep(name);
    unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  void Keep(const char* name) {
    const char* v = std::getenv(name);
    // Copies the text, since getenv's pointer may not outlive the change, and keeps an unset
    // variable (nullopt) apart from an empty one.
    saved_.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class ProgramWindowTest : public ::testing::Test {
 protected:
  ProgramWindowTest() {
    engine::Log::SetConsoleOutput(false);
    testsupport::ResetGameGlobals();
    // A data folder of its own: tests run side by side, and two programs
    // on one folder would share the embedded server's database.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavra-program-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string's own buffer. If it fails, dataDir_
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) dataDir_ = pattern;
  }
  ~ProgramWindowTest() override {
    testsupport::ResetGameGlobals();
    engine::Log::Reset();
    std::error_code ec;
    // The error_code form reports failure without throwing, which would end the process from a
    // destructor.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }
  app::Options Windowed(const std::string& shot, double at) const {
    app::Options o;
    o.dataDir = dataDir_;
    o.screenshot = shot;
    o.at = at;
    return o;
  }

  std::string dataDir_;
};

TEST_F(ProgramWindowTest, AScreenshotRunSavesThePictureOfThatSecondAndExits) {
  DESKTOP_REQUIRE_DISPLAY();
  const std::string path = dataDir_ + "/shot.png";
  std::filesystem::remove(path);
  testing::internal::CaptureStdout();
  const int rc = app::Run(Windowed(path, 0.5));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(rc, 0);
  EXPECT_NE(out.find("saved to " + path), std::string::npos) << out;
  // The closing space pins the number to two decimals: "0.500" would not match.
  EXPECT_NE(out.find("second 0.50 "), std::string::npos) << out;
  const engine::desktop::Picture shot = engine::desktop::Picture::LoadPng(path);
  ASSERT_FALSE(shot.empty());
  // A phone held upright, fitted to the display.
  EXPECT_GT(shot.height(), shot.width());
  EXPECT_LE(shot.height(), 720);
}

TEST_F(ProgramWindowTest, AScreenshotThatCannotBeWrittenFails) {
  DESKTOP_REQUIRE_DISPLAY();
  testing::internal::CaptureStderr();
  // The parent folders do not exist, so the file cannot be created there.
  const int rc = app::Run(Windowed(testing::TempDir() + "no-such-folder/x/shot.png", 0));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 1);
  EXPECT_NE(err.find("the screenshot was not saved"), std::string::npos) << err;
}

TEST_F(ProgramWindowTest, WithoutADisplayTheWindowRunStopsWithAClearMessage) {
  // Comes before the guard, so anything it puts in these variables is cleared for the run as well.
  desktoptest::UseQuietDevices();
  EnvGuard env;
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  // SDL reads this to pick a video driver, and one such as "dummy" would open a window with no
  // display.
  env.Unset("SDL_VIDEODRIVER");
  app::Options o;
  o.dataDir = dataDir_;
  // Bounds the run should a window open after all, so the test fails instead of hanging.
  o.frames = 5;
  testing::internal::CaptureStderr();
  const int rc = app::Run(o);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 1);
  EXPECT_NE(err.find("kavra: cannot open the game window: there is no display"), std::string::npos) << err;
  EXPECT_NE(err.find("Run with --headless"), std::string::npos) << err;
}

}  // namespace
