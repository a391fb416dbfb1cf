/*
 * Checks the three ways LoadSceneUtil starts a scene change, and what each does when the scene is
 * unknown. The fixture registers two scenes and turns every ChangeScene message into a line of
 * text holding the active scene and the frame number, while the completion actions add to the same
 * list or set a flag. A load needs frames to finish, so a test starts one, runs the engine and
 * only then reads what was recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/StartUp.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

using Utilities::LoadSceneUtil;

namespace {

class LoadSceneUtilTest : public testsupport::EngineTest {
 protected:
  LoadSceneUtilTest() {
    engine::SceneManager::RegisterScene(SceneName::Restaurant, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(SceneName::WorldMap, [](engine::Scene&) {});
    token = engine::Messenger::AddListener(UIEvent::ChangeScene, [this] {
      events.push_back("ChangeScene in " + engine::SceneManager::GetActiveScene().name + " at frame " +
                       std::to_string(engine::Time::frameCount()));
    });
  }
  // The listener captures this, so it must be removed before the fixture's members are destroyed.
  ~LoadSceneUtilTest() override { engine::Messenger::RemoveListener(UIEvent::ChangeScene, token); }
  std::vector<std::string> events;
  engine::ListenerToken token;
};

TEST_F(LoadSceneUtilTest, StandardLoadRunsTheActionThenAnnouncesInTheSameFrame) {
  LoadSceneUtil::LoadSceneV2(SceneName::Restaurant, [this] {
    events.push_back("done in " + engine::SceneManager::GetActiveScene().name + " at frame " +
                     std::to_string(engine::Time::frameCount()));
  });
  eng().RunFrames(10);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].substr(0, 15), "done in Restaur");
  // Compares the tails from " at " onwards, such as " at frame 3", so the action and the message
  // must fall in the same frame whatever its number is.
  EXPECT_EQ(events[1].substr(events[1].find(" at ")), events[0].substr(events[0].find(" at ")));
  EXPECT_EQ(events[1].rfind("ChangeScene in Restaurant", 0), 0u);
}

TEST_F(LoadSceneUtilTest, AsyncLoadRefusesAnUnknownSceneAtOnceWithoutMessage) {
  engine::Task<bool> t = LoadSceneUtil::LoadSceneAsync("Atlantis");
  // No frame has run yet, so the refusal must come from the call itself; the five frames
  // afterwards give a late message the chance to show up.
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_FALSE(t.Result());
  eng().RunFrames(5);
  EXPECT_TRUE(events.empty());

  engine::Task<bool> ok = LoadSceneUtil::LoadSceneAsync(SceneName::WorldMap);
  eng().RunFrames(10);
  ASSERT_TRUE(ok.IsCompleted());
  EXPECT_TRUE(ok.Result());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "WorldMap");
}

TEST_F(LoadSceneUtilTest, FireAndForgetLoadIgnoresUnknownScenesAndAnnouncesKnownOnes) {
  bool acted = false;
  LoadSceneUtil::LoadScene("Atlantis", [&] { acted = true; });
  eng().RunFrames(5);
  EXPECT_FALSE(acted);
  EXPECT_TRUE(events.empty());
  LoadSceneUtil::LoadScene(SceneName::Restaurant, [&] { acted = true; });
  eng().RunFrames(5);
  EXPECT_TRUE(acted);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(SceneChecker::Exist(SceneName::Restaurant));
  EXPECT_FALSE(SceneChecker::Exist("Atlantis"));
}

TEST_F(LoadSceneUtilTest, AStandardLoadOfASceneTheEngineCannotLoadRunsNothing) {
  bool acted = false;
  LoadSceneUtil::LoadSceneV2("Atlantis", [&] { acted = true; });
  eng().RunFrames(5);
  EXPECT_FALSE(acted);
  EXPECT_TRUE(events.empty());
}

// The new scene activates only once the load routine has seen it ready, so
// its completion and announcement always come with it: a routine that ends
// early (its host gone) leaves the old scene in place and announces nothing.
TEST_F(LoadSceneUtilTest, ALoadWhoseRoutineEndsBeforeActivationLeavesTheSceneAsItWas) {
  testsupport::ServiceObject services;
  auto* host = services.With<&DDOL::coroutineRunner>();
  bool acted = false;
  LoadSceneUtil::LoadSceneV2(SceneName::Restaurant, [&] { acted = true; });
  // One frame lets the routine begin without reaching activation; destroying its host then cuts it
  // off midway.
  eng().RunFrames(1);
  engine::Object::Destroy(host);
  eng().RunFrames(10);
  // Ten frames are enough for this load in the first test, so the old scene staying active is not
  // just a load still under way.
  EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Restaurant");
  EXPECT_FALSE(acted);
  EXPECT_TRUE(events.empty());
}

}  // namespace
