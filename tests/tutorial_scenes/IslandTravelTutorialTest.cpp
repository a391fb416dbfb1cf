// The island-travel tutorial against the real map and Benji Ranch and the
// local game server: its steps across the scenes, the skip on the island and
// the cancelled skip.
#include "tests/tutorial_scenes/SceneTutorialFixture.h"

#include "server/Saver.h"
#include "world/MapManager.h"

namespace scenetutorialtest {
namespace {

using Intro::TutorialView_IslandTraveling;
using Map::IslandId;

// Walks the island-travel tutorial through its scenes, checking after each press which step
// windows are on, the saved step id and what the game server received. SetUp signs in and prepares
// a level-5 player, so that CatchUp brings up this tutorial. WalkToBenji builds on CatchUp and
// ends with window 49 on the island, where two of the tests take over; the third starts from
// CatchUp alone. Each helper depends on the step the one before it left, so their order is fixed.
class IslandTravelTutorialTest : public SceneTutorialTest {
 protected:
  void SetUp() override {
    SignInAndLoad();
    data_->profileData.level = 5;
    // The Sailor's introduction has been seen: the level-5 row shows only the tutorial.
    GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                          GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
    data_->profileData.UpdateIntroShowedLocally("harvest");
  }
  TutorialView_IslandTraveling* View() {
    // Looked up by id on each call and not kept, as the walk loads other scenes in between. The
    // cast gives null when no view of this type is there, and Window and OnNow use the result
    // unchecked, so call them only once the view exists.
    return dynamic_cast<TutorialView_IslandTraveling*>(views_->GetView(ViewId::TutorialIslandTraveling));
  }
  engine::ToggleWindow* Window(int step) { return View()->dialogs.at(step).get(); }
  std::string OnNow() { return OnWindows(View()->dialogs, View()->skipWindow.get()); }
  // The typing is finished first, so that the single press is made on a complete text; on a window
  // such as 55 an earlier press would only complete the text and leave it on.
  void CloseTyped(int step) {
    FinishTyping(Window(step));
    Press(Window(step));
  }
  void CatchUp() {
    intros_->ShowIntroByStartLevel();
    eng().RunSeconds(0.5f);
    ASSERT_NE(Showing<TutorialView_IslandTraveling>(ViewId::TutorialIslandTraveling), nullptr);
  }
  void WalkToBenji() {
    CatchUp();
    EXPECT_EQ(OnNow(), "45");
    EXPECT_TRUE(data_->playingTutorialIslandTraveling);
    CloseTyped(45);
    EXPECT_EQ(OnNow(), "46");
    Press(Window(46));
    EXPECT_EQ(OnNow(), "47");
    Press(Window(47));
    // Closing 47 stores 48 while the restaurant's part is over; window 48 is looked for only after
    // the world map has been loaded and initialised.
    EXPECT_EQ(data_->tutorialStepID, 48);
    Load("WorldMap");
    Find<Manager::MapManager>()->Init();
    eng().RunSeconds(0.5f);
    EXPECT_EQ(OnNow(), "48");
    EnterIsland(IslandId::BenjiRanch);
    eng().RunSeconds(0.5f);
    EXPECT_EQ(data_->tutorialStepID, 49);
    EXPECT_EQ(OnNow(), "49");
  }
};

TEST_F(IslandTravelTutorialTest, TheStepsRunToBenjiRanchAndBackAndRecordTravel) {
  WalkToBenji();
  CloseTyped(49);
  EXPECT_EQ(OnNow(), "50");
  Tap(Spot()->gameObject);
  // The paws end in 51, and half a second later the scripted harvest shows 52.
  ASSERT_TRUE(PumpUntil([&] { return TutorialView_IslandTraveling::stepIndex == 52; }, 3000));
  EXPECT_EQ(OnNow(), "52");
  CloseTyped(52);
  EXPECT_EQ(OnNow(), "53");
  // Closing 53 while it types goes straight on.
  EXPECT_TRUE(Typing(Window(53)));
  Press(Window(53));
  EXPECT_EQ(OnNow(), "54");
  Press(Window(54));
  EXPECT_EQ(data_->tutorialStepID, 55);
  // The restaurant loads; its catch-up shows 55, forced.
  ASSERT_TRUE(PumpUntil([&] { return On(Window(55)); }, 3000));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Restaurant");
  EXPECT_EQ(OnNow(), "55");
  Press(Window(55));  // completes the text
  EXPECT_EQ(OnNow(), "55");
  Press(Window(55));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(OnNow(), "");
  EXPECT_FALSE(data_->playingTutorialIslandTraveling);
  EXPECT_GE(StandInShown(ViewId::ShipMenuView), 1);
  EXPECT_EQ(Count("PATCH", "world-map/islands/2"), 1u);
  EXPECT_EQ(Count("PATCH", "world-map/islands/2/harvest"), 1u);
  // The commas put around both sides make this a match on a whole key, wherever it stands: a list
  // of just "travel" becomes ",travel,", while a longer key that merely starts with those letters
  // does not match.
  EXPECT_NE(("," + ServerTutorials() + ",").find(",travel,"), std::string::npos);
}

TEST_F(IslandTravelTutorialTest, ConfirmingTheSkipOnBenjiRanchShowsTheHudThereAndRecordsTravel) {
  WalkToBenji();
  PressIn(View()->gameObject, "BtnSkip");
  EXPECT_EQ(OnNow(), "skip");
  PressIn(View()->skipWindow->gameObject, "BtnYesSkip");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(OnNow(), "");
  EXPECT_GE(StandInShown(ViewId::ShipMenuView), 1);
  EXPECT_FALSE(data_->playingTutorialIslandTraveling);
  // The harvest request is expected once here too, although the walk stopped at 49 and steps 50 to
  // 52 were not played.
  EXPECT_EQ(Count("PATCH", "world-map/islands/2/harvest"), 1u);
  EXPECT_NE(("," + ServerTutorials() + ",").find(",travel,"), std::string::npos);
}

TEST_F(IslandTravelTutorialTest, CancellingTheSkipMovesOnOneStep) {
  CatchUp();
  for (int at : {45, 46}) {
    SCOPED_TRACE(at);
    PressIn(View()->gameObject, "BtnSkip");
    EXPECT_EQ(OnNow(), "skip");
    // Switched on by hand while the question is open, so the next pass can press it whatever the
    // view did with it.
    View()->skipButton->gameObject->SetActive(true);
    PressIn(View()->skipWindow->gameObject, "BtnCancelSkip");
    // Cancelling does not return to the interrupted step: from 45 it leads to 46 and from 46 to
    // 47, so the second pass starts where the first one ended.
    EXPECT_EQ(OnNow(), std::to_string(at + 1));
  }
}

}  // namespace
}  // namespace scenetutorialtest
