// A race in the Fish Race scene: the level's set-up, the countdown, the
// gauge, the ranking and the stars, the end of the race and the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Collider2D.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "tests/minigames/MiniGameFixture.h"

namespace minigametest {
namespace {

using FishRace::GameManager;
using FishRace::GameState;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// Runs whole races in the built scene with speeds that fix the finishing order in advance. A test
// loads a level through the LOAD_GAME_CONFIG event, starts the race directly or lets the game play
// view's countdown start it, steps frames, then reads the recorded events and the game state. The
// scene must be built before the assets are filled, and a level loaded before its fish get their
// speeds. The game state and the pause mark belong to the GameManager class, not to one scene
// object, so tests read them without an instance.
class RaceTest : public FishRaceTest {
 protected:
  void SetUp() override {
    BuildScene();
    // The catalogue as the stable loads it: every kind at speed 1 whatever its star.
    for (int kind = 226; kind <= 239; ++kind) {
      game()->_fishInfoAsset->datas.push_back({kind, "Fish", "", {1, 1, 1, 1, 1, 1}});
    }
    game()->_playerDataAsset->fishSelectInfoId = 226;
    game()->_playerDataAsset->levelIdCurrent = 2001;
    game()->_playerDataAsset->levelCurrent = 1;
  }
  // Loads the level and gives the fish their base speeds: the player's, then the bots'.
  void Load(int level, float player, std::vector<float> bots) {
    // The load comes first, so the speeds set below are the last ones given before the race. The
    // list of bots may be shorter than the scene's bots but not longer, since the index is not
    // checked.
    EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {level});
    game()->playerController->SetBaseSpeed(player);
    for (std::size_t i = 0; i < bots.size(); ++i) game()->botControllers[i]->SetBaseSpeed(bots[i]);
  }
  // A started round on the server, so the win pop-up's submit is taken.
  void StartRoundOnServer() {
    // The play request has to name a fish the player owns, so one is given first. A failed ASSERT
    // leaves only this helper: the test is marked as failed, but its body goes on.
    const int fish = GiveFish({226}).front();
    ASSERT_TRUE(Await([&](auto ok, auto error) { api_->PlayMiniGame(2, "ticket", ok, error, fish); }).succeeded);
  }
  // Gives the lowest index whose background is active, or -1 when none is. With two active at once
  // only the first would be seen.
  int ActiveBackground() const {
    for (std::size_t i = 0; i < game()->backgroundDatas.size(); ++i) {
      if (game()->backgroundDatas[i].background->activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(RaceTest, ABackgroundServesFromItsLevelOnAndTheLevelsObstaclesAreLaid) {
  // The levels stand on both sides of each change: 40 still shows background 0 and 41 shows 1, 80
  // still shows 1 and 81 shows 2. Level 200 checks that the last background has no upper end
  // before it.
  const std::pair<int, int> cases[] = {{1, 0}, {40, 0}, {41, 1}, {80, 1}, {81, 2}, {200, 2}};
  for (const auto& [level, background] : cases) {
    Load(level, 1, {1, 1, 1});
    EXPECT_EQ(ActiveBackground(), background) << level;
    EXPECT_EQ(game()->levelIdx, level);
  }
  Frames(1);
  // Level 6: two high obstacles at 6/20 and 13/20 of every lane.
  Load(6, 1, {1, 1, 1});
  Frames(1);
  const float length = FishRace::RaceLayout::Shipped().laneLength;
  // The player's lane and the last bot's lane are both read, so obstacles laid only in the main
  // lane would fail. The expected places are shares of the lane's length: 6/20 is 0.3 of it and
  // 13/20 is 0.65.
  for (FishRace::RacePathView* lane : {game()->mainPathView.get(), game()->subPathViews[2].get()}) {
    ASSERT_EQ(lane->spawnedObstacles.size(), 2u);
    EXPECT_NEAR(lane->spawnedObstacles[0]->transform->position().x, 6.0f / 20 * length, 1e-3f);
    EXPECT_NEAR(lane->spawnedObstacles[1]->transform->position().x, 13.0f / 20 * length, 1e-3f);
    EXPECT_EQ(lane->spawnedObstacles[0]->name, "ObstacleUp");
  }
  // A replay lays the same obstacles again, the old ones gone.
  const float first = game()->mainPathView->spawnedObstacles[0]->transform->position().x;
  EventDispatcher::Dispatch(EventId::GAME_REPLAY, {});
  Frames(1);
  ASSERT_EQ(game()->mainPathView->spawnedObstacles.size(), 2u);
  EXPECT_EQ(game()->mainPathView->spawnedObstacles[0]->transform->position().x, first);
  int obstacles = 0;
  // Counts the colliders really under the lane rather than the entries of spawnedObstacles. If a
  // replay emptied the list but left the old objects in the scene, the list would still hold 2
  // while this count came to 4.
  for (auto* c : game()->mainPathView->GetComponentsInChildren<engine::BoxCollider2D>()) {
    obstacles += c->gameObject->layer == FishRace::kObstacleLayer ? 1 : 0;
  }
  EXPECT_EQ(obstacles, 2);
}

TEST_F(RaceTest, ARaceEndsByTheFinishingOrderWithFourMinusTheRankInStars) {
  struct Case {
    const char* name;
    std::vector<float> bots;
    const char* event;
    int stars;
  };
  // Bots with base speed 0 never move; base 10 always outruns the player's base 1.
  const Case cases[] = {
      {"first", {0, 0, 0}, EventId::BEFORE_GAME_WIN, 3},
      {"second", {10, 0, 0}, EventId::BEFORE_GAME_END, 2},
      {"third", {10, 10, 0}, EventId::BEFORE_GAME_END, 1},
      {"behind every bot", {10, 10, 10}, EventId::BEFORE_GAME_END, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRecorder ends({EventId::BEFORE_GAME_WIN, EventId::BEFORE_GAME_END});
    // All four cases run in the same scene, so from the second one on the load starts from a race
    // that has ended, idle and paused, and must bring every fish back to the start.
    Load(1, 1, c.bots);
    Frames(1);
    // All four fish stand level here, and a tie counts against the player: the order is 4, not 1.
    EXPECT_EQ(game()->GetPlayerOrderOnRaceTrack(), 4) << "all at the start: the player shows 4th";
    game()->StartGame();
    EXPECT_EQ(GameManager::gameState, GameState::Running);
    // StartGame skips the countdown, so the whole 25 seconds belong to the race. They must be
    // enough for the player at base speed 1 to reach the finish, because the result is expected by
    // then.
    Seconds(25.0f);
    ASSERT_EQ(ends.events.size(), 1u);
    EXPECT_EQ(ends.events[0], c.event);
    // The default of -1 keeps a missing value from passing as the 0 stars of the last case. The
    // stars follow from the rank: one faster bot makes the player second, and 4 - 2 gives 2.
    EXPECT_EQ(MiniGame::PayloadAt<int>(ends.payloads[0], 0, -1), c.stars);
    EXPECT_EQ(MiniGame::PayloadAt<int>(ends.payloads[0], 1), 2001) << "the chosen level's record id";
    EXPECT_EQ(GameManager::gameState, GameState::Idle);
    EXPECT_TRUE(GameManager::isGamePause);
  }
}

TEST_F(RaceTest, AFinishedRaceIsAnnouncedOnceWhateverUnpausesItLater) {
  StartRoundOnServer();
  // The view has to be shown before the level loads, because this race is started by the view's
  // countdown and not by a call to StartGame.
  frame()->ShowView(ViewType::GamePlay);
  EventRecorder ends({EventId::BEFORE_GAME_WIN, EventId::BEFORE_GAME_END, EventId::GAME_END});
  // Only the third bot is faster than the player, so the player comes second, with two bots still
  // on the track when the result is announced. Those two are what could finish later.
  Load(1, 1, {0, 0, 10});
  Seconds(5.5f);  // the countdown starts the race
  ASSERT_EQ(GameManager::gameState, GameState::Running);
  game()->botControllers[0]->SetBaseSpeed(0);  // keep the slow bots still after the start
  // Cleared after the start, so that the count of submits below covers only what the end of the
  // race and the later unpause send.
  server_.ClearReceived();
  Seconds(20.0f);
  ASSERT_EQ(ends.Count(EventId::BEFORE_GAME_END), 1);
  // The Fish Race tutorial resumes the race when it ends: the slow bots would finish now.
  game()->botControllers[1]->SetBaseSpeed(10);
  game()->botControllers[2]->SetBaseSpeed(10);
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  Seconds(20.0f);
  ASSERT_TRUE(PumpUntilIdle());
  // Both kinds of result are added up over the whole test, the first announcement included. A
  // second one of either kind after the unpause would make 2.
  EXPECT_EQ(ends.Count(EventId::BEFORE_GAME_END) + ends.Count(EventId::BEFORE_GAME_WIN), 1) << "one result";
  int submits = 0;
  for (const auto& r : server_.received()) submits += r.path.find("/level/") != std::string::npos ? 1 : 0;
  EXPECT_EQ(submits, 1) << "one submit";
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_WINGAME)) << "second place: 2 stars, the win pop-up";
}

TEST_F(RaceTest, TheCountdownTakesFiveSecondsBeforeTheRaceStarts) {
  EventRecorder events({EventId::BEFORE_GAME_START, EventId::GAME_START});
  auto* view = View<FishRace::UIGamePlayView>(ViewType::GamePlay);
  frame()->ShowView(ViewType::GamePlay);
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {1});
  // Loading announces BEFORE_GAME_START at once, before a single frame has run, and GAME_START is
  // not yet among the events.
  EXPECT_EQ(events.events, std::vector<std::string>{EventId::BEFORE_GAME_START});
  std::vector<std::string> words;
  // Runs 294 frames, which is 4.9 s, and so stops six frames short of the start.
  for (int frame = 0; frame < 5 * 60 - 6; ++frame) {
    Frames(1);
    const std::string word = view->countdownStartGameText->text();
    // Keeps a word only when it differs from the last one kept and skips the empty text, so a word
    // shown for many frames, or blinking off and on, is listed once.
    if (!word.empty() && (words.empty() || words.back() != word)) words.push_back(word);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"READY", "3", "2", "1", "Start"}));
  EXPECT_EQ(events.Count(EventId::GAME_START), 0) << "not before 5 s";
  EXPECT_EQ(GameManager::gameState, GameState::Idle);
  // Twelve more frames bring the total to 306, or 5.1 s. The start must therefore fall between 4.9
  // s and 5.1 s.
  Frames(12);
  EXPECT_EQ(events.Count(EventId::GAME_START), 1) << "at 5 s";
  EXPECT_EQ(GameManager::gameState, GameState::Running);
  EXPECT_FALSE(GameManager::isGamePause);
}

TEST_F(RaceTest, ATapReadsTheGaugeAtItsPositionOnlyWhileTheRaceRuns) {
  auto* view = View<FishRace::UIGamePlayView>(ViewType::GamePlay);
  frame()->ShowView(ViewType::GamePlay);
  Load(1, 1, {0, 0, 0});
  auto* gauge = view->GetComponentInChildren<FishRace::AutoSlider>();
  ASSERT_NE(gauge, nullptr);
  FishRace::MoveOnXAxis* player = game()->playerController->_moveOnXAxis.get();

  gauge->slider->SetValueWithoutNotify(55.0f);
  // Before the race the gauge is tapped directly. The taps below go through the PLAYER_ACTION_TAP
  // event instead.
  gauge->OnPlayerTap();
  EXPECT_EQ(player->speedRatio, 1.0f) << "no race yet: nothing";

  game()->StartGame();
  struct Case {
    float position, ratio;
  };
  // No frame runs between placing the gauge and the tap, so the sweep cannot move it away. The
  // pair 55 and 54.99 shows that 55 itself belongs to the faster band. Each tap replaces the ratio
  // before it, and the last one leaves 1.2 for the check after the pause.
  for (const Case& c : {Case{55.0f, 2.0f}, Case{54.99f, 1.5f}, Case{100.0f, 0.2f}, Case{13.0f, 1.2f}}) {
    gauge->slider->SetValueWithoutNotify(c.position);
    EventDispatcher::Dispatch(EventId::PLAYER_ACTION_TAP, {});
    EXPECT_EQ(player->speedRatio, c.ratio) << c.position;
  }
  // Held (paused but running): the tap tells the tutorial and the bots instead.
  int taps = 0;
  // The listener holds a reference to the local counter, so it must be removed by its token before
  // the test returns.
  const auto token = engine::Messenger::AddListener(TutorialEvent::FishRace_TapToStart, [&taps] { ++taps; });
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
  // At 55 a tap that read the gauge would set the ratio to 2.0. That it stays at 1.2 shows the
  // paused tap left the speed alone.
  gauge->slider->SetValueWithoutNotify(55.0f);
  EventDispatcher::Dispatch(EventId::PLAYER_ACTION_TAP, {});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(player->speedRatio, 1.2f);
  engine::Messenger::RemoveListener(TutorialEvent::FishRace_TapToStart, token);
}

TEST_F(RaceTest, TheGaugeSweepsUpAndBackInItsBandsTime) {
  frame()->ShowView(ViewType::GamePlay);
  Load(1, 1, {0, 0, 0});
  game()->StartGame();
  auto* gauge = View<FishRace::UIGamePlayView>(ViewType::GamePlay)->GetComponentInChildren<FishRace::AutoSlider>();
  const float sweep = FishRace::RaceLayout::Shipped().gaugeSweepSeconds[0];
  EXPECT_EQ(gauge->duration, sweep) << "level 1 is in the first band";
  // Half a sweep puts the gauge at 50 of 100. One whole sweep more makes 1.5 sweeps: up to 100 and
  // back down to 50. The value is the same both times, so only isReversing tells the two apart.
  // The tolerance of 2 leaves room for Seconds rounding to whole frames.
  Seconds(sweep / 2);
  EXPECT_NEAR(gauge->value(), 50.0f, 2.0f);
  Seconds(sweep);
  EXPECT_NEAR(gauge->value(), 50.0f, 2.0f) << "on its way back";
  EXPECT_TRUE(gauge->isReversing);
}

TEST_F(RaceTest, PauseWorksOnlyInARunningRaceAndContinueResumesIt) {
  auto* view = View<FishRace::UIGamePlayView>(ViewType::GamePlay);
  frame()->ShowView(ViewType::GamePlay);
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {1});
  view->OnPauseButtonClick();
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_PAUSE)) << "not during the countdown";
  Seconds(5.2f);
  ASSERT_EQ(GameManager::gameState, GameState::Running);

  // Created after the countdown, so the list holds only what the pause button and the pop-up
  // cause.
  EventRecorder events({EventId::GAME_PAUSE, EventId::GAME_UNPAUSE});
  view->OnPauseButtonClick();
  Frames(40);
  auto* pause = Popup<MiniGame::UIPopupPause>(PopupType::POPUP_PAUSE);
  ASSERT_TRUE(PopupOpen(PopupType::POPUP_PAUSE));
  EXPECT_TRUE(GameManager::isGamePause);
  const float x = game()->playerController->transform->position().x;
  Seconds(1.0f);
  // Compared exactly: a paused fish may not creep even a little over 60 frames.
  EXPECT_EQ(game()->playerController->transform->position().x, x) << "paused";
  // Quit, then Return: still paused, the pop-up open.
  pause->OnQuitClick();
  EXPECT_TRUE(pause->popupConfirmQuit->activeSelf());
  pause->OnReturnClick();
  EXPECT_FALSE(pause->popupConfirmQuit->activeSelf());
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_PAUSE));
  EXPECT_TRUE(GameManager::isGamePause);
  pause->OnContinueClick();
  // Exactly one pause and one unpause: opening the quit question and returning from it sent
  // neither.
  EXPECT_EQ(events.events, (std::vector<std::string>{EventId::GAME_PAUSE, EventId::GAME_UNPAUSE}));
  Seconds(0.6f);
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_PAUSE));
  EXPECT_GT(game()->playerController->transform->position().x, x);

  // Quit confirmed: back to the stable.
  view->OnPauseButtonClick();
  Frames(40);
  pause->OnQuitClick();
  pause->OnYesClick();
  EXPECT_EQ(frame()->currentViewType, ViewType::FishInventory);
}

TEST_F(RaceTest, ARaceOutsideTheTableIsRefused) {
  // Level 200 still loads in the background test above; 201 is the next one and is turned away.
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {201});
  EXPECT_FALSE(game()->raceLoaded());
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect);
  EXPECT_EQ(NoticeText(), "This race is not available.");
  game()->StartGame();
  EXPECT_EQ(GameManager::gameState, GameState::Idle) << "nothing to start";
}

TEST_F(RaceTest, TheDevelopmentKeysNeedTheDeveloperSetting) {
  Load(1, 1, {0, 0, 0});
  engine::InputDriver keys(eng());
  keys.PressKey(engine::KeyCode::L);
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::Idle) << "off by default";
  // The setting is shared by the whole program, so it is switched off again before the
  // expectation. A failure there cannot leave the keys on for later tests.
  DeveloperSettings::enabled = true;
  keys.PressKey(engine::KeyCode::L);
  Frames(2);
  DeveloperSettings::enabled = false;
  EXPECT_EQ(GameManager::gameState, GameState::Running);
}

}  // namespace
}  // namespace minigametest
