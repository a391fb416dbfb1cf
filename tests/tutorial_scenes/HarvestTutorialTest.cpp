// The harvest tutorial against the real map and Fujisan Island and the local
// game server: its steps across the scenes with the step carried between
// them, the countdown, the pearls the server hands out, one island harvest,
// and the skip.
#include "tests/tutorial_scenes/SceneTutorialFixture.h"

#include "engine/MessageBus.h"
#include "engine/input/InputDriver.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/Utilities/Formatter.h"
#include "world/MapManager.h"

namespace scenetutorialtest {
namespace {

using Intro::TutorialView_Harvesting;
using Map::IslandId;

class HarvestTutorialTest : public SceneTutorialTest {
 protected:
  void SetUp() override {
    SignInAndLoad();
    // The lesson comes at level 3, for the server as for the game.
    OnServer([](localserver::Database& db) { db.Prepare("UPDATE players SET level = 3").Run(); });
    data_->profileData.level = 3;
  }
  TutorialView_Harvesting* View() {
    return dynamic_cast<TutorialView_Harvesting*>(views_->GetView(ViewId::TutorialHarvesting));
  }
  engine::ToggleWindow* Window(int step) { return View()->dialogs.at(step).get(); }
  std::string OnNow() { return OnWindows(View()->dialogs, View()->skipWindow.get()); }
  // The catch-up of the restaurant's start at level 3.
  void CatchUp() {
    intros_->ShowIntroByStartLevel();
    eng().RunSeconds(0.5f);
    ASSERT_NE(Showing<TutorialView_Harvesting>(ViewId::TutorialHarvesting), nullptr);
  }
  void CloseTyped(int step) {
    FinishTyping(Window(step));
    Press(Window(step));
  }
  // The restaurant part: 31 to 33, then the loading to the map with 34 to carry.
  void WalkRestaurant() {
    CatchUp();
    EXPECT_EQ(OnNow(), "31");
    // The first window shows the player's shells, and shows them again when told.
    engine::Transform* shells = Window(31)->transform->FindDeep(
        [](engine::Transform* t) { return t->gameObject->name == "ShellAmount"; });
    ASSERT_NE(shells, nullptr);
    auto* amount = shells->gameObject->GetComponent<engine::Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->gameObject->activeInHierarchy());
    EXPECT_EQ(amount->text(), Utilities::Formatter::AddNumberGroupdSeparator(data_->shell));
    const std::int64_t shellsBefore = data_->shell;
    data_->shell = 1234567;
    Intro::TutorialHarvesting_ShellChanged::TutorialChangeShellAmount();
    EXPECT_EQ(amount->text(), "1,234,567");
    data_->shell = shellsBefore;
    EXPECT_TRUE(data_->isPlayingTutorialHarvest);
    EXPECT_EQ(intros_->currentIntroId(), ViewId::TutorialHarvesting);
    CloseTyped(31);
    EXPECT_EQ(OnNow(), "32");
    Press(Window(32));
    EXPECT_EQ(OnNow(), "33");
    Press(Window(33));
    EXPECT_EQ(data_->tutorialStepID, 34);
    EXPECT_EQ(OnNow(), "");
  }
  // The map shows 34; the island shows 35.
  void ArriveOnFujisan() {
    Load("WorldMap");
    Find<Manager::MapManager>()->Init();
    eng().RunSeconds(0.5f);
    ASSERT_NE(Showing<TutorialView_Harvesting>(ViewId::TutorialHarvesting), nullptr);
    EXPECT_EQ(OnNow(), "34");
    EnterIsland(IslandId::KavraFujiSan);
    eng().RunSeconds(0.5f);
    ASSERT_NE(Showing<TutorialView_Harvesting>(ViewId::TutorialHarvesting), nullptr);
    EXPECT_EQ(View()->stepIndex, 35);
    EXPECT_EQ(OnNow(), "35");
  }
};

TEST_F(HarvestTutorialTest, TheStepsRunFromTheRestaurantOverTheMapToFujisanAndBack) {
  const int pearlsBefore = data_->pearl;
  WalkRestaurant();
  ArriveOnFujisan();
  CloseTyped(35);
  EXPECT_EQ(OnNow(), "36");
  // A tap on the spot sends the bear along the paws; at their end the
  // scripted harvest runs and 38 shows.
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->stepIndex == 38; }, 3000));
  EXPECT_EQ(OnNow(), "38");
  // Closing 38 while it types completes the text; the next close sends the pearls.
  ASSERT_TRUE(Typing(Window(38)));
  Press(Window(38));
  EXPECT_EQ(TextOf(Window(38)), TutorialView_Harvesting::Dialog38Text);
  EXPECT_EQ(OnNow(), "38");
  EXPECT_EQ(Count("PATCH", "v2/me/tutorial/reward"), 0u);
  Press(Window(38));
  ASSERT_TRUE(PumpUntil([&] { return data_->pearl == pearlsBefore + 10; }));
  EXPECT_EQ(Count("PATCH", "v2/me/tutorial/reward"), 1u);
  ReadCurrencies();
  EXPECT_EQ(data_->pearl, pearlsBefore + 10) << "the server holds the 10 pearls";

  // A tap on the spot shows 39; closing it refreshes (paid with pearls) and shows 40.
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->stepIndex == 39; }));
  EXPECT_EQ(OnNow(), "39");
  PressIn(Window(39)->gameObject, "BtnClose");
  EXPECT_EQ(OnNow(), "40");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(1.5f);
  // The second harvest goes to the server, then 41 and 42.
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return OnNow() == "41"; }, 2000));
  CloseTyped(41);
  EXPECT_EQ(OnNow(), "42");
  Press(Window(42));
  EXPECT_EQ(data_->tutorialStepID, 43);

  // The restaurant loads; its start-of-level catch-up resumes at 43: two pages, then the end.
  ASSERT_TRUE(PumpUntil([&] { return On(Window(43)) && Typing(Window(43)); }, 3000));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Restaurant");
  EXPECT_EQ(OnNow(), "43");
  Press(Window(43));  // still typing: completes page A
  EXPECT_FALSE(Typing(Window(43)));
  Press(Window(43));  // page B
  FinishTyping(Window(43));
  EXPECT_EQ(TextOf(Window(43)), TutorialView_Harvesting::Dialog44BText);
  Press(Window(43));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(data_->isPlayingTutorialHarvest);
  EXPECT_EQ(intros_->currentIntroId(), ViewId::None);
  EXPECT_EQ(Count("PATCH", "world-map/islands/1/harvest"), 1u) << "the island is harvested once";
  EXPECT_EQ(Count("PATCH", "world-map/islands/1"), 1u) << "the visit";
  EXPECT_NE(Showing<Intro::TutorialView_UnlockingRecipe>(ViewId::TutorialUnlockingRecipe), nullptr);
  EXPECT_NE(("," + ServerTutorials() + ",").find(",harvest,"), std::string::npos);
}

TEST_F(HarvestTutorialTest, TheCountdownShowsTheCooldownLessTheFirstFrame) {
  WalkRestaurant();
  ArriveOnFujisan();
  CloseTyped(35);
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->timerIsRunning; }, 3000));
  eng().RunFrames(1);
  EXPECT_EQ(View()->harvestRefreshInTxt->text(), "Refresh in\n02:59:59");
}

TEST_F(HarvestTutorialTest, TheKeyVShowsTheScriptedHarvestAgainOnlyForADeveloper) {
  WalkRestaurant();
  ArriveOnFujisan();
  CloseTyped(35);
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->stepIndex == 38 && View()->timerIsRunning; }, 3000));
  engine::InputDriver input(eng());
  input.PressKey(engine::KeyCode::V);
  eng().RunFrames(2);
  EXPECT_EQ(View()->stepIndex, 38) << "no developer setting: V does nothing";
  DeveloperSettings::enabled = true;
  input.PressKey(engine::KeyCode::V);
  eng().RunFrames(2);
  DeveloperSettings::enabled = false;
  EXPECT_EQ(View()->stepIndex, 37);
  EXPECT_EQ(OnNow(), "37");
}

TEST_F(HarvestTutorialTest, AFailedPearlGiftStillLetsTheLessonGoOn) {
  WalkRestaurant();
  ArriveOnFujisan();
  CloseTyped(35);
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->stepIndex == 38; }, 3000));
  const int before = data_->pearl;
  FailNext("v2/me/tutorial/reward", 500, "The reward could not be granted.");
  CloseTyped(38);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(1);
  EXPECT_EQ(data_->pearl, before) << "nothing credited that the server did not grant";
  Tap(Spot()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return View()->stepIndex == 39; })) << "the spot answers again";

  // The lesson's refresh is refused: the 10 pearls taken off for it come back.
  FailNext("world-map/islands/{islandId}/harvest/refresh", 400, "Fujisan can be harvested already.");
  PressIn(Window(39)->gameObject, "BtnClose");
  EXPECT_EQ(OnNow(), "40");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(data_->pearl, before);
}

TEST_F(HarvestTutorialTest, TheServerGrantsTheTutorialRewardOnce) {
  const int before = data_->pearl;
  bool first = false;
  api_->ClaimTutorialReward("harvest", [&](const ProfileDataCurrency& c) { first = c.pearl == before + 10; });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(first);
  const CallOutcome second = Await([&](APICaller::Action ok, APICaller::OnError error) {
    api_->ClaimTutorialReward("harvest", [ok](const ProfileDataCurrency&) { ok(); }, error);
  });
  EXPECT_TRUE(second.failed);
  EXPECT_EQ(second.message, "This tutorial's reward was claimed already.");
  const CallOutcome unknown = Await([&](APICaller::Action ok, APICaller::OnError error) {
    api_->ClaimTutorialReward("chirashi-mini-game", [ok](const ProfileDataCurrency&) { ok(); }, error);
  });
  EXPECT_TRUE(unknown.failed);
  ReadCurrencies();
  EXPECT_EQ(data_->pearl, before + 10);
}

TEST_F(HarvestTutorialTest, ConfirmingTheSkipOnTheIslandEndsItThereAndRecordsIt) {
  WalkRestaurant();
  ArriveOnFujisan();
  PressIn(View()->gameObject, "BtnSkip");
  EXPECT_EQ(OnNow(), "skip");
  PressIn(View()->skipWindow->gameObject, "BtnYesSkip");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Showing<TutorialView_Harvesting>(ViewId::TutorialHarvesting), nullptr);
  EXPECT_FALSE(data_->isPlayingTutorialHarvest);
  EXPECT_EQ(Count("PATCH", "world-map/islands/1"), 1u);
  EXPECT_EQ(Count("PATCH", "world-map/islands/1/harvest"), 1u) << "the skip sends the island's harvest";
  EXPECT_EQ(Showing<Intro::TutorialView_UnlockingRecipe>(ViewId::TutorialUnlockingRecipe), nullptr);
  EXPECT_NE(("," + ServerTutorials() + ",").find(",harvest,"), std::string::npos) << "a skip records the tutorial";
}

// Caught up from a later level, the harvest lesson still ends in its recipe
// windows before the intros of the levels after it, which wait their turn.
TEST_F(HarvestTutorialTest, ACatchUpFromALaterLevelHandsOverToTheRecipeWindowsBeforeTheNextLevelsIntros) {
  views_->viewAssets->views.push_back({ViewId::IntroStaffView_Sailor, worldtest::kStandInPrefab});
  data_->profileData.level = 5;
  CatchUp();
  EXPECT_EQ(View()->stepIndex, 31);
  ASSERT_TRUE(views_->QueueHas(ViewId::IntroStaffView_Sailor));
  PressIn(View()->gameObject, "BtnSkip");
  PressIn(View()->skipWindow->gameObject, "BtnYesSkip");
  eng().RunSeconds(0.5f);
  EXPECT_NE(Showing<Intro::TutorialView_UnlockingRecipe>(ViewId::TutorialUnlockingRecipe), nullptr)
      << "the recipe windows come next";
  EXPECT_TRUE(views_->QueueHas(ViewId::IntroStaffView_Sailor)) << "the Sailor's introduction waits for them";
  EXPECT_FALSE(views_->QueueHas(ViewId::TutorialUnlockingRecipe));
}

TEST_F(HarvestTutorialTest, ConfirmingTheSkipAtTheFirstWindowRecordsItAndHandsOverToTheUnlockRecipeTutorial) {
  CatchUp();
  ASSERT_EQ(View()->stepIndex, 31);
  PressIn(View()->gameObject, "BtnSkip");
  PressIn(View()->skipWindow->gameObject, "BtnYesSkip");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Showing<TutorialView_Harvesting>(ViewId::TutorialHarvesting), nullptr);
  EXPECT_FALSE(data_->isPlayingTutorialHarvest);
  EXPECT_NE(Showing<Intro::TutorialView_UnlockingRecipe>(ViewId::TutorialUnlockingRecipe), nullptr);
  EXPECT_NE(("," + ServerTutorials() + ",").find(",harvest,"), std::string::npos);
}

TEST_F(HarvestTutorialTest, CancellingTheSkipMovesOnOneStep) {
  CatchUp();
  struct Case {
    int at;
    std::string then;
  };
  for (const Case& c : std::vector<Case>{{31, "32"}, {32, "33"}, {33, "34"}, {39, "40"}, {41, "42"}}) {
    SCOPED_TRACE(c.at);
    View()->stepIndex = c.at;
    View()->skipButton->gameObject->SetActive(true);
    PressIn(View()->gameObject, "BtnSkip");
    EXPECT_EQ(OnNow(), "skip");
    PressIn(View()->skipWindow->gameObject, "BtnCancelSkip");
    EXPECT_EQ(OnNow(), c.then);
    EXPECT_TRUE(data_->isPlayingTutorialHarvest);
  }
}

}  // namespace
}  // namespace scenetutorialtest
