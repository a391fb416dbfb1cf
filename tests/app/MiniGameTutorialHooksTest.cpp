// The program's hooks from the mini-game tutorials into the mini-games reach
// the mini-game event dispatcher with the arguments the race expects.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/Program.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/Controllers.h"
#include "tests/support/EngineFixture.h"
#include "tutorial/ChirashiTutorial.h"
#include "tutorial/FishRaceTutorial.h"

namespace {

using Intro::MiniGameTutorialHooks;

// The test installs the program's hooks, subscribes to two dispatcher events and checks which of
// them the tutorial calls raise and with what payload. Names and payloads are stored in step, so
// the same index in both lists belongs to one event.
class MiniGameTutorialHooksTest : public testsupport::EngineTest {
 protected:
  // The dispatcher is reached through static calls and the listeners capture this, so they have to
  // be gone before the fixture is.
  ~MiniGameTutorialHooksTest() override {
    for (const char* name : {MiniGame::EventId::GAME_PAUSE, MiniGame::EventId::PLAYER_ACTION_UPDATE_SPEED})
      MiniGame::EventDispatcher::Unsubscribe(name, Listener(name));
  }
  MiniGame::EventListener Listener(std::string name) {
    // Keyed by fixture and event name, so the listener built anew in the destructor matches the
    // one subscribed in the test.
    return MiniGame::EventListener::Keyed(this, name, [this, name](const MiniGame::Payload& payload) {
      heard.push_back(name);
      payloads.push_back(payload);
    });
  }
  std::vector<std::string> heard;
  std::vector<MiniGame::Payload> payloads;
};

TEST_F(MiniGameTutorialHooksTest, TheTutorialsPauseAndSpeedUpTheRaceThroughTheDispatcher) {
  app::InstallMiniGameTutorialHooks();
  for (const char* name : {MiniGame::EventId::GAME_PAUSE, MiniGame::EventId::PLAYER_ACTION_UPDATE_SPEED})
    MiniGame::EventDispatcher::Subscribe(name, Listener(name));
  MiniGameTutorialHooks::Dispatch("GAME_PAUSE");
  MiniGameTutorialHooks::dispatchSpeedUpdate(60, false);
  ASSERT_EQ(heard, (std::vector<std::string>{"GAME_PAUSE", "PLAYER_ACTION_INCREASESPEED"}));
  ASSERT_EQ(payloads[1].size(), 1u);
  const auto* speed = std::any_cast<FishRace::UpdateSpeedData>(&payloads[1][0]);
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->progressSlider, 60);
  EXPECT_FALSE(speed->shouldGetFastSpeed);
  // Outside a mini-game scene nothing is in play and nothing else is reached.
  EXPECT_FALSE(MiniGameTutorialHooks::FrameShowsGamePlay());
  // With no race or cooking scene loaded these hooks must return quietly; the count of two
  // afterwards shows that none of them raised a subscribed event.
  MiniGameTutorialHooks::startRaceCountdown();
  Intro::ChirashiTutorialHooks::takeAllIngredient("Umami_Sauce");
  Intro::ChirashiTutorialHooks::askAThiefToShowUp();
  Intro::ChirashiTutorialHooks::toogleSauceHintUp(true);
  MiniGameTutorialHooks::CloseLeftMenu();
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
