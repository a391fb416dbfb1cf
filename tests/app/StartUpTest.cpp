/*
 * Checks how the game starts, from command line to first scene. The fixture tests register the
 * game's content, then either launch the whole app or build a single launcher, step the engine a
 * few frames and look at the tagged service object, the log and the ad and sound set-up. The
 * option tests parse argument lists, and two of the later ones run the app headless in a temporary
 * folder. Log, ad and singleton state is static and outlives a test, so several tests reset it by
 * hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "app/Program.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ads/AdService.h"
#include "frame/DDOL.h"
#include "frame/GCHandler.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundBank.h"
#include "frame/Sound/SoundManager.h"
#include "frame/StartUp.h"
#include "frame/ViewManager.h"
#include "ads/AdsManager.h"
#include "missions/MissionEventHandler.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileModes.h"
#include "tests/support/GameGlobals.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Registers the game's content in the constructor, before each test body, so prefabs can be found
// by key as soon as a test launches or makes a launcher.
class StartUpTest : public testsupport::EngineTest {
 protected:
  StartUpTest() { app::RegisterContent(); }

  // Counts log lines, not occurrences: a line holding the fragment twice still adds one. The match
  // is case-sensitive and covers everything logged so far, so a later call includes what an
  // earlier one counted.
  int CountLogged(const std::string& fragment) const {
    int n = 0;
    for (auto& l : Lines()) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

  // A launcher as the scene would hold it: its fields are set before it wakes.
  static DDOLManager* MakeLauncher(const std::string& prefab) {
    // The batch lasts until the function returns, so the prefab key is assigned while it is still
    // open. Assigning the key after the batch closed would be too late for a component that reads
    // it on waking.
    engine::BuildBatch batch;
    auto* manager = GameObject::Create("launcher")->AddComponent<DDOLManager>();
    manager->ddolPrefab = prefab;
    return manager;
  }
};

TEST_F(StartUpTest, FirstSceneCreatesTheServiceObjectOnceAndAsksForTheSplash) {
  // A handle an earlier run left behind is released before the first scene loads.
  auto* leftover = GameObject::Create("left over");
  // A handle is stored first so that the null check after the launch proves a release and not
  // merely that nothing was ever held.
  Utilities::GCHandler::Initialize(leftover);
  app::Launch();
  EXPECT_EQ(Utilities::GCHandler::held(), nullptr);
  eng().RunFrames(3);
  DDOL* ddol = DDOL::Instance();
  // Stops the test here on null, because the lines below dereference the pointer.
  ASSERT_NE(ddol, nullptr);
  EXPECT_EQ(ddol->gameObject->tag, "DDOL");
  ASSERT_TRUE(ddol->ViewManager);
  EXPECT_EQ(CountLogged("ViewManager: Ask to show View Loading_Splash"), 1);
  EXPECT_TRUE(ddol->DataManager && ddol->IntroController && ddol->AdsManager && ddol->coroutineRunner);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::Application::vSyncCount(), 0);

  // The service object and its launcher survive a scene change.
  engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
  // The new scene's builder is empty, so it cannot supply a service object itself. Finding the
  // same pointer afterwards shows that the first one was carried over.
  engine::SceneManager::LoadScene("Other");
  eng().RunFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Other");
  EXPECT_EQ(DDOL::Instance(), ddol);

  // A second launch component finds the tagged object and does nothing.
  auto* second = MakeLauncher(app::kServiceObjectPrefab);
  eng().RunFrames(3);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("DDOL").size(), 1u);
  EXPECT_EQ(second->ddolObject(), ddol->gameObject);
  // The count runs from the start of the test, so it staying at 1 means the second launcher added
  // no request of its own.
  EXPECT_EQ(CountLogged("ViewManager: Ask to show View Loading_Splash"), 1);
}

TEST_F(StartUpTest, AnExistingServiceObjectMeansNoInstantiationAndNothingToRelease) {
  auto* existing = GameObject::Create("DDOL");
  // The tag is what the launcher searches by, so it has to be in place before the launcher gets
  // its first frame.
  existing->tag = "DDOL";
  auto* manager = MakeLauncher(app::kServiceObjectPrefab);
  GameObject* launcher = manager->gameObject;
  eng().RunFrames(2);
  EXPECT_EQ(manager->ddolObject(), existing);
  EXPECT_FALSE(manager->shouldRelease());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("DDOL").size(), 1u);
  EXPECT_EQ(CountLogged("Ask to show View Loading_Splash"), 0) << "no splash";
  // The reference is taken before the launcher is destroyed and turns false if its object goes. A
  // raw pointer could not show that.
  Ref<GameObject> ref(existing);
  GameObject::Destroy(launcher);
  eng().Step(1.0f / 60);
  EXPECT_TRUE(ref);
}

TEST_F(StartUpTest, TheLauncherReleasesWhatItCreated) {
  auto* manager = MakeLauncher(app::kServiceObjectPrefab);
  GameObject* launcher = manager->gameObject;
  eng().RunFrames(2);
  Ref<GameObject> created(manager->ddolObject());
  // Proves that the object was alive first. Without this, the final check would also pass if
  // nothing had ever been created.
  ASSERT_TRUE(created);
  GameObject::Destroy(launcher);
  eng().RunFrames(2);
  EXPECT_FALSE(created);
}

TEST_F(StartUpTest, AFailedInstantiationShowsNothing) {
  // With an unknown key the launcher keeps a null object, nothing carries the tag, and the failure
  // shows up as one logged error.
  auto* manager = MakeLauncher("NoSuchPrefab");
  eng().RunFrames(3);
  EXPECT_EQ(manager->ddolObject(), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("DDOL"), nullptr);
  EXPECT_TRUE(Logged("No prefab is registered under the key 'NoSuchPrefab'.", engine::LogType::Error));
}

// One argument list, without the program name, and the parser's result for it: 0 when help was
// asked for, 2 when the arguments are refused.
struct FlagCase {
  const char* name;
  std::vector<const char*> args;
  int expected;  // -1: parsed, run
};

class OptionsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(OptionsTest, ParsesOrRefuses) {
  // The first entry stands for the program name. The "frames" case therefore passes four entries:
  // kavra, --headless, --frames and 10. The list has no closing null, so the parser must go by the
  // count.
  std::vector<const char*> argv{"kavra"};
  for (auto* a : GetParam().args) argv.push_back(a);
  app::Options options;
  // Both streams are captured to keep the test output readable. Each capture must be ended before
  // the next case begins, as googletest allows only one per stream at a time.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
  const std::string err = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, GetParam().expected);
  if (rc == 2) {
    EXPECT_NE(err.find("Usage"), std::string::npos);
  }
}

// The key file cases use /etc/passwd only as a path that exists. It is accepted together with a
// server and refused without one, while a missing file is refused even with a server. The last
// argument turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, OptionsTest,
                         ::testing::Values(FlagCase{"frames", {"--headless", "--frames", "10"}, -1},
                                           FlagCase{"seconds_and_dir", {"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x"}, -1},
                                           FlagCase{"frames_not_a_number", {"--frames", "ten"}, 2},
                                           FlagCase{"unknown_flag", {"--bogus"}, 2},
                                           FlagCase{"frames_and_seconds", {"--frames", "1", "--seconds", "1"}, 2},
                                           FlagCase{"negative_frames", {"--frames", "-3"}, 2},
                                           FlagCase{"help", {"--help"}, 0},
                                           FlagCase{"server", {"--server", "https://game.example.org/api/"}, -1},
                                           FlagCase{"server_loopback", {"--server", "http://127.0.0.1:8080/api/"}, -1},
                                           FlagCase{"server_without_api", {"--server", "https://game.example.org/"}, 2},
                                           FlagCase{"server_not_http", {"--server", "ftp://game.example.org/api/"}, 2},
                                           FlagCase{"server_no_host", {"--server", "http:///api/"}, 2},
                                           FlagCase{"server_with_query", {"--server", "http://h/api/?x=1"}, 2},
                                           FlagCase{"identity_key_with_server",
                                                    {"--server", "http://127.0.0.1:8080/api/", "--identity-key-file",
                                                     "/etc/passwd"},
                                                    -1},
                                           FlagCase{"identity_key_without_server", {"--identity-key-file", "/etc/passwd"}, 2},
                                           FlagCase{"identity_key_missing_file",
                                                    {"--server", "http://127.0.0.1:8080/api/", "--identity-key-file",
                                                     "/no/such/key"},
                                                    2}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST(Options, BoundedHeadlessRunEndsWithTheSplashRequestLogged) {
  app::Options options;
  options.headless = true;
  options.frames = 5;
  std::string folder = (std::filesystem::temp_directory_path() / "kavra-run-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and the string then holds the real folder name.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  options.dataDir = folder;
  engine::Log::SetConsoleOutput(false);
  std::vector<std::string> lines;
  const int id = engine::Log::Subscribe(
      [&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
  EXPECT_EQ(app::Run(options), 0);
  // The callback writes to a local vector by reference, so it must be removed before that vector
  // goes out of scope.
  engine::Log::Unsubscribe(id);
  bool asked = false;
  for (auto& l : lines) asked = asked || l.find("ViewManager: Ask to show View Loading_Splash") != std::string::npos;
  EXPECT_TRUE(asked);
  testsupport::ResetGameGlobals();
  std::error_code ec;
  // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
  std::filesystem::remove_all(folder, ec);
}

// The folder holds the player's data, sign-in and the embedded server's
// state: made for its owner only, and so is everything in it.
TEST(Options, TheDataFolderIsItsOwnersOnly) {
  // Held for the whole test. Under a umask of 022, for instance, a plainly created folder would
  // get 0755 and a file 0644, so the modes below have to come from the program.
  testsupport::UsualUmask umask;
  std::string folder = (std::filesystem::temp_directory_path() / "kavra-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  app::Options options;
  options.headless = true;
  options.frames = 30;
  // Neither level exists yet, so the run has to create both. Checking starts at "new" because
  // mkdtemp already makes the outer folder 0700.
  options.dataDir = folder + "/new/kavra";
  engine::Log::SetConsoleOutput(false);
  EXPECT_EQ(app::Run(options), 0);
  // The flag is static and would otherwise carry over into later tests in the same process.
  Singleton<>::Quitting = false;
  // Checked separately, since the recursive iterator does not yield the folder it starts from.
  EXPECT_EQ(testsupport::ModeOf(folder + "/new"), 0700);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "/new")) {
    EXPECT_EQ(testsupport::ModeOf(entry.path()), entry.is_directory() ? 0700 : 0600) << entry.path();
    files += entry.is_regular_file() ? 1 : 0;
  }
  // Guards against an empty folder, for which the loop above would check nothing and pass.
  EXPECT_GE(files, 2) << "the store and the server's database at least";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST(Options, TheAdNetworksTestModeIsOffUnlessAsked) {
  struct Case {
    std::vector<const char*> argv;
    bool testMode;
  };
  const Case cases[] = {{{"kavra"}, false}, {{"kavra", "--ad-test-mode"}, true}};
  for (const Case& c : cases) {
    // Fresh options for each case, so a value set by one cannot leak into the next.
    app::Options options;
    ASSERT_EQ(app::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), options), -1);
    EXPECT_EQ(options.adTestMode, c.testMode);
  }
}

TEST_F(StartUpTest, TheServiceObjectStartsTheAdNetworkWithItsSettingsAndHoldsTheMissionBatchLoop) {
  // Clears static state from earlier tests, so being initialized afterwards can only come from
  // this launch.
  engine::ads::AdService::Reset();
  app::AdSettings settings;
  settings.testMode = true;
  app::RegisterContent(settings);  // replaces the fixture's registration
  app::Launch();
  eng().RunFrames(3);
  DDOL* ddol = DDOL::Instance();
  ASSERT_NE(ddol, nullptr);
  EXPECT_TRUE(engine::ads::AdService::isInitialized());
  EXPECT_EQ(engine::ads::AdService::gameId(), settings.androidGameId);
  EXPECT_TRUE(engine::ads::AdService::testMode());
  EXPECT_EQ(ddol->gameObject->GetComponents<MissionEventChecker>().size(), 1u);
  engine::ads::AdService::Reset();
}

TEST_F(StartUpTest, TheServiceObjectHasAnItemForEverySoundKeyHeardThroughItsSynthesizerSound) {
  app::Launch();
  eng().RunFrames(3);
  DDOL* ddol = DDOL::Instance();
  ASSERT_NE(ddol, nullptr);
  ASSERT_TRUE(ddol->SoundManager);
  Sound::SoundManager& sounds = *ddol->SoundManager;
  // Each key must have an item whose clip carries the very sound StandardSound returns for it,
  // compared by pointer and not by content.
  for (const char* key : Sound::AudioConstant::kAll) {
    SCOPED_TRACE(key);
    Sound::SoundItem* item = sounds.GetSound(key);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->audioClip);
    const auto sound = Sound::StandardSound(key);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(item->audioClip->synth, sound);
    EXPECT_FLOAT_EQ(item->audioClip->length, static_cast<float>(sound->length)) << "a one-shot ends with its sound";
    const std::string name(key);
    // rfind with position 0 tests for a prefix: "[Bgm]x" matches, while "x[Bgm]" does not. A music
    // prefix decides first, then the one looping effect by its full name, and every other key is a
    // single effect.
    const bool music = name.rfind("[Bgm]", 0) == 0 || name.rfind("[InGame]", 0) == 0 ||
                       name.rfind("[MiniGame]", 0) == 0 || name.rfind("[IsLand]", 0) == 0;
    const Sound::SoundType expected = music                                          ? Sound::SoundType::Background
                                      : name == Sound::AudioConstant::Chirashi_Stirring ? Sound::SoundType::EffectLoop
                                                                                     : Sound::SoundType::EffectSingle;
    EXPECT_EQ(item->soundType, expected);
  }
  // The stirring, played on every turn of the spoon, sounds on and is not started over each time.
  engine::Audio::ClearRecorded();
  sounds.Play(Sound::AudioConstant::Chirashi_Stirring);
  sounds.Play(Sound::AudioConstant::Chirashi_Stirring);
  int plays = 0;
  for (const auto& e : engine::Audio::recorded()) plays += e.kind == engine::AudioEvent::Play ? 1 : 0;
  EXPECT_EQ(plays, 1);
}

}  // namespace
