// The in-round interface: the clock and its time-up sequence, the end by
// completed orders, the star submission (once per round), the score counter,
// the combo banner, the fever bar and the pause.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Sound/AudioConstant.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using Audio = Sound::AudioConstant;
using D = PrepRumble::RoundData::OrderData;

class InterfaceTest : public RumbleTest {
 protected:
  void SetUp() override {
    // Set before the scene is built, so the scene starts from these stars.
    SetServerStars(1, 3);  // round 2 is open on the server
    BuildScene();
  }
  std::string Clock() const { return ui()->timerText->text(); }
  bool SuccessOpen() const { return ui()->successWindowController->thisWindow->isOn(); }
  bool FailOpen() const { return ui()->failedWindowController->failedWindow->isOn(); }
  // A round of `seconds` started now, its orders given; the board is left empty.
  void Round(int seconds, std::vector<D> orderData) {
    game()->playTimePlayerHave = seconds;
    StillRound(std::move(orderData), true);
  }
  // The first two orders need one and two linkages; 90000 points are out of reach in a short
  // round. Two links thus give two stars, and tests that want the score order done lower its
  // amount to 4000.
  static std::vector<D> ThreeLinkOrders() {
    return {{OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 1},
            {OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 2},
            {OrderType::Score, IngredientType::None, ObstacleType::None, 90000}};
  }
};

TEST_F(InterfaceTest, TheClockShowsTheSecondsLeftWarnsAtFiveAndEndsAtZero) {
  game()->playTimePlayerHave = 60;
  game()->tutorialWasPlayed = true;
  // The index counts from 0, so 1 is round 2, the one SetUp opened.
  selector()->selectingRoundIdStartsFrom0 = 1;
  game()->DoRetryGame();
  // The clock first drops at about 2 s, so n seconds are left from about 61 - n: 59 at 2 s, 5 at
  // 56 s, 0 at 61 s. The waits stop 0.1 s before and after each of these points.
  Seconds(1.9f);
  EXPECT_EQ(Clock(), "60");
  Seconds(0.2f);
  EXPECT_EQ(Clock(), "59");
  Seconds(53.8f);  // 55.9 s
  EXPECT_EQ(Clock(), "06");
  EXPECT_FALSE(ui()->fiveSecAnimator->gameObject->activeSelf());
  Seconds(0.2f);
  EXPECT_EQ(Clock(), "05");
  EXPECT_TRUE(ui()->fiveSecAnimator->gameObject->activeSelf());
  // Exactly one tick so far: the sound starts with the warning and not earlier.
  EXPECT_EQ(Played(Audio::Common_Clock_Tick), 1);
  Seconds(4.8f);  // 60.9 s
  EXPECT_FALSE(game()->isTimeUp);
  Seconds(0.2f);
  EXPECT_EQ(Clock(), "0");
  EXPECT_TRUE(game()->isTimeUp);
  EXPECT_EQ(PrepRumble::RumbleUIManager::TimeText(7), "07");
  // Numbers below ten are padded to two digits, but zero and anything below it show as a single
  // "0".
  EXPECT_EQ(PrepRumble::RumbleUIManager::TimeText(-1), "0");
}

TEST_F(InterfaceTest, ARoundWonAtTimeUpSubmitsItsStarsAtHalfASecondAndOpensTheSuccessWindowAt365) {
  // The tests that expect a submission start the round on the server first; those that expect none
  // leave this out.
  StartOnServer();
  Round(3, ThreeLinkOrders());
  // The first chain completes the order for one linkage and the second the order for two, which
  // makes the two stars checked below.
  Link(Row(IngredientType::Beef, {-1, 0}, 3));
  Link(Row(IngredientType::Beef, {-1, 2}, 3));
  ASSERT_TRUE(FramesUntil([this] { return game()->isTimeUp; }, 400));
  // The later delays are measured from this moment. Their tolerances leave room for a few frames,
  // since the conditions are looked at once per frame.
  const float timeUp = engine::Time::time();
  EXPECT_EQ(game()->StarCount, 2);
  ASSERT_TRUE(FramesUntil([this] { return ui()->timesUpAnimator->gameObject->activeSelf(); }, 60));
  EXPECT_NEAR(Since(timeUp), 0.5f, 0.04f);
  EXPECT_EQ(Played(Audio::Common_Star_1_2), 1);
  ASSERT_TRUE(FramesUntil([this] { return !Submitted().empty(); }, 60));
  // Exactly one submission, whose value is the star count of the round.
  EXPECT_EQ(Submitted(), std::vector<std::string>{"2"});
  ASSERT_TRUE(FramesUntil([this] { return SuccessOpen(); }, 300));
  EXPECT_NEAR(Since(timeUp), 3.65f, 0.06f);
  EXPECT_EQ(Played(Audio::Sfx_ShowWinPopup), 1);
  const float opened = engine::Time::time();
  ASSERT_TRUE(FramesUntil([this] { return ui()->leftStar->activeSelf(); }, 60));
  EXPECT_NEAR(Since(opened), 0.5f, 0.04f);
  EXPECT_FALSE(ui()->middleStar->activeSelf());
  ASSERT_TRUE(FramesUntil([this] { return ui()->middleStar->activeSelf(); }, 60));
  EXPECT_NEAR(Since(opened), 0.6f, 0.04f);
  // 0.3 s is three times the gap between the first two stars, so a third star would have had time
  // to appear.
  Seconds(0.3f);
  EXPECT_FALSE(ui()->rightStar->activeSelf()) << "two stars";
  EXPECT_TRUE(ui()->successWindowController->rewardUIItems[0]->gameObject->activeSelf())
      << "the server's reward lines arrived" << ::testing::PrintToString(Toasts());
}

TEST_F(InterfaceTest, CompletingEveryOrderSubmitsThreeStarsAtOnceThenTheJobsDoneBannerAndTheWindow) {
  StartOnServer();
  Round(60, {{OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 1},
             {OrderType::MaxItemInLinkage, IngredientType::None, ObstacleType::None, 3},
             {OrderType::Score, IngredientType::None, ObstacleType::None, 1000}});
  // This one chain completes all three orders: it is the first linkage, it holds 3 items, and it
  // scores at least 1000.
  Link(Row(IngredientType::Beef, {-1, 0}, 3));
  Seconds(0.35f);
  EXPECT_TRUE(game()->isJobDone);
  EXPECT_EQ(game()->StarCount, 3);
  EXPECT_EQ(Played(Audio::Common_Star_3), 1);
  EXPECT_TRUE(ui()->jobsDoneWindow->isOn());
  const float done = engine::Time::time();
  ASSERT_TRUE(FramesUntil([this] { return !Submitted().empty(); }, 60));
  EXPECT_EQ(Submitted(), std::vector<std::string>{"3"});
  ASSERT_TRUE(FramesUntil([this] { return SuccessOpen(); }, 200));
  // The window follows after 1.5 s here, against 3.65 s when the time runs out.
  EXPECT_NEAR(Since(done), 1.5f, 0.05f);
  // As long as the whole round, so a clock still running would reach zero in this wait and could
  // submit a second time.
  Seconds(60.0f);
  EXPECT_EQ(Submitted().size(), 1u) << "the clock was stopped with the round";
}

TEST_F(InterfaceTest, NoCompletedOrderAtTimeUpSubmitsNothingAndOpensTheFailWindowWithTheTickets) {
  Round(2, ThreeLinkOrders());
  ASSERT_TRUE(FramesUntil([this] { return game()->isTimeUp; }, 300));
  // Just past the half second after which the time-up sequence plays its star sound.
  Seconds(0.6f);
  EXPECT_EQ(Played(Audio::Common_Star_0), 1);
  ASSERT_TRUE(FramesUntil([this] { return FailOpen(); }, 400));
  // Checked only once the fail window is open, so a submission made anywhere in the sequence would
  // be seen.
  EXPECT_TRUE(Submitted().empty());
  EXPECT_EQ(ui()->failedWindowController->miniGameTicketTxt->text(), "5/" + std::to_string(data_->GetMaxMiniGameTicket()));
  EXPECT_FALSE(SuccessOpen());
}

TEST_F(InterfaceTest, AFailedTicketRefreshStillOpensTheFailWindowAndSaysSo) {
  Round(2, ThreeLinkOrders());
  localserver::Failure failure;
  failure.status = 500;
  failure.message = "The profile is not available.";
  // Injected after the round has started, so the failure meets the ticket refresh at the end of
  // the round and not a request made at its start.
  server_.InjectFailure("me/profile", failure);
  ASSERT_TRUE(FramesUntil([this] { return FailOpen(); }, 600));
  // The window opens in spite of the failed refresh, and the notice tells the player that the
  // ticket count could not be checked.
  EXPECT_TRUE(ui()->failedWindowController->noticeTxt->gameObject->activeSelf());
  EXPECT_NE(ui()->failedWindowController->noticeTxt->text().find("could not be checked"), std::string::npos);
}

TEST_F(InterfaceTest, TheLastOrderJustBeforeTimeUpEndsTheRoundOnceWithThreeStars) {
  StartOnServer();
  Round(3, ThreeLinkOrders());
  // Lowered from 90000 so that a single chain reaches it. That leaves the order for two linkages
  // as the last one open.
  orders()->orders[2]->amount = 4000;
  Link(Row(IngredientType::Beef, {-1, 0}, 3));  // completes the first and the score
  // The last order 0.2 s before the time runs out.
  ASSERT_TRUE(FramesUntil([this] { return game()->PlayTime == 1; }, 400));
  Seconds(0.8f);
  // Makes sure that the last chain really lands before the time is up; otherwise the test would
  // exercise the ordinary time-up path.
  ASSERT_FALSE(game()->isTimeUp);
  Link(Row(IngredientType::Beef, {-1, 2}, 3));
  ASSERT_TRUE(FramesUntil([this] { return game()->isTimeUp; }, 60));
  // Longer than both endings, 1.5 s for completed orders and 3.65 s for time up, so a second
  // ending would have submitted by now.
  Seconds(6.0f);
  EXPECT_EQ(Submitted(), std::vector<std::string>{"3"});
  EXPECT_TRUE(game()->isJobDone);
  EXPECT_TRUE(SuccessOpen());
}

TEST_F(InterfaceTest, AnOrderCompletedAfterTheStarsWereSubmittedStartsNoSecondSubmission) {
  StartOnServer();
  Round(2, ThreeLinkOrders());
  orders()->orders[2]->amount = 4000;
  Link(Row(IngredientType::Beef, {-1, 0}, 3));  // two of three orders
  ASSERT_TRUE(FramesUntil([this] { return game()->isTimeUp; }, 300));
  // Waits for the submission itself and not just for the time-up, because the late order has to
  // arrive after the stars have gone out.
  ASSERT_TRUE(FramesUntil([this] { return !Submitted().empty(); }, 90));
  // A destruction still under way completes the last order.
  orders()->CheckOrderTypeOfLinkageCompleted();
  Seconds(5.0f);
  // The submission keeps the 2 stars it was sent with, and the round does not turn into a
  // completed one afterwards.
  EXPECT_EQ(Submitted(), std::vector<std::string>{"2"});
  EXPECT_FALSE(game()->isJobDone);
  EXPECT_EQ(ui()->submissions(), 1);
}

TEST_F(InterfaceTest, LeavingFromThePauseWindowEndsTheRound) {
  Round(60, {{OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 1},
             {OrderType::ObstacleCleared, IngredientType::None, ObstacleType::Potato, 3}});
  // This and the two spawner calls below leave an obstacle placement and a refill pending when the
  // player quits, so the test can see that neither goes through.
  spawner()->currentObstacleType = ObstacleType::Potato;
  for (int x = -3; x <= 3; ++x) Icon(IngredientType::Octopus, {static_cast<float>(x), -3});
  spawner()->SpawnPotato();
  spawner()->SpawnItemRefillGeneral(4);
  Frames(2);
  Tap(ui()->gamePlayCg->gameObject, "BtnPause");
  // The pause works by a time scale of 0. Leaving has to restore it to 1, or the waits that lead
  // back to the round list would never run out.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Tap(ui()->pauseMenu->gameObject, "BtnQuit");
  Tap(ui()->pauseMenu->gameObject, "BtnLeave");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Counted after leaving, so any icon added later is a refill that should have been dropped.
  const std::size_t icons = spawner()->allItems.size();
  EXPECT_TRUE(game()->isTimeUp);
  // Together with the next line this completes both orders by hand; without the end of the round,
  // that would count as a finished job and submit stars.
  orders()->CheckOrderTypeOfLinkageCompleted();
  orders()->orders[1]->SetIsCompleted(true);  // whatever still finishes completes nothing that counts
  Seconds(5.0f);
  EXPECT_TRUE(spawner()->allObstacles.empty()) << "no placement fired on the hidden board";
  EXPECT_EQ(spawner()->allItems.size(), icons) << "no refill";
  EXPECT_TRUE(Submitted().empty());
  EXPECT_EQ(ui()->submissions(), 0);
  ASSERT_TRUE(FramesUntil([this] { return selector()->window->isOn(); }, 300)) << "back at the round list";
}

TEST_F(InterfaceTest, TheScoreCounterCountsInThirtyStepsAThirtiethOfASecondApart) {
  PrepRumble::NumberCounter* counter = ui()->scoreCounter.get();
  counter->ResetScoreText();
  std::vector<std::string> shown;
  // The step is 1000 / 30 rounded up, 34, and the first one shows at once. Step 29 gives 29 * 34 =
  // 986; step 30 would give 1020 and is held at 1,000.
  counter->SetValue(1000);
  shown.push_back(counter->counterText->text());
  // Ten frames more than the thirty steps need, so a counter that ran past its target would add a
  // text and fail the size check.
  for (int i = 0; i < 40; ++i) {
    eng().Step(1.0f / 30.0f);
    // Only changes are recorded, so the size of the list is the number of different texts shown.
    if (shown.back() != counter->counterText->text()) shown.push_back(counter->counterText->text());
  }
  ASSERT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown[0], "34");
  EXPECT_EQ(shown[1], "68");
  EXPECT_EQ(shown[28], "986");
  EXPECT_EQ(shown[29], "1,000");
}

TEST_F(InterfaceTest, TheComboBannerSaysTheCountAndPlaysItsSound) {
  // A combo of 7 is expected to play the sound of 6, so higher combos do not need a sound of their
  // own.
  const std::pair<int, const char*> cases[] = {{1, Audio::PrepRumble_Combo_1}, {5, Audio::PrepRumble_Combo_5},
                                               {7, Audio::PrepRumble_Combo_6}};
  for (const auto& [combo, sound] : cases) {
    const int before = Played(sound);
    ui()->ShowCombo(combo);
    EXPECT_EQ(ui()->comboText->text(), std::to_string(combo) + " combo!");
    EXPECT_EQ(Played(sound), before + 1);
  }
  Seconds(1.5f);
  EXPECT_FALSE(ui()->comboWindow->isOn());
}

TEST_F(InterfaceTest, FeverModeDrainsTheBarOverSixSecondsAfterASevenTenthsDelay) {
  Round(60, {{OrderType::Score, IngredientType::None, ObstacleType::None, 900000}});
  Seconds(1.5f);  // the clock has started the decay
  ui()->UpdateFeverFill(1.0f);
  game()->DoFeverMode();
  // Still inside the 0.7 s delay, so the bar is full.
  Seconds(0.6f);
  EXPECT_NEAR(ui()->feverFillImg->fillAmount(), 1.0f, 0.01f);
  EXPECT_TRUE(ui()->feverMeterGlow->gameObject->activeSelf());
  // At 3.7 s the bar has drained for 3.7 - 0.7 = 3.0 of its 6 seconds, hence 0.5.
  Seconds(3.1f);  // 3.7 s: half way
  EXPECT_NEAR(ui()->feverFillImg->fillAmount(), 0.5f, 0.03f);
  // 6.8 s in all, just past the end at 0.7 + 6 = 6.7 s.
  Seconds(3.1f);
  EXPECT_FALSE(game()->IsFeverMode);
  EXPECT_FALSE(ui()->feverMeterGlow->gameObject->activeSelf());
  EXPECT_EQ(Played(Audio::PrepRumble_Fever_Mode_End), 1);
}

TEST_F(InterfaceTest, PausingStopsTheClockAndEveryWaitUntilThePlayerResumes) {
  Round(60, ThreeLinkOrders());
  Seconds(3.0f);
  const std::string before = Clock();
  Tap(ui()->gamePlayCg->gameObject, "BtnPause");
  EXPECT_TRUE(ui()->pauseMenu->pauseWindow->isOn());
  // Ten seconds of frames go by while the time scale is 0; a wait on unscaled time would move the
  // clock.
  Seconds(10.0f);
  EXPECT_EQ(Clock(), before);
  auto row = Row(IngredientType::Beef, {-1, 0}, 3);
  Frames(2);
  input_->Press(row[0]->gameObject);
  input_->Release();
  EXPECT_FALSE(game()->aLinkageIsOpened()) << "no input while paused";
  Frames(15);  // the window's opening runs on real time
  Tap(ui()->pauseMenu->gameObject, "BtnResume");
  EXPECT_FALSE(game()->IsPausing);
  // More than one full second, so the clock has to change at least once wherever in a second it
  // was paused.
  Seconds(1.2f);
  EXPECT_NE(Clock(), before);
}

}  // namespace
}  // namespace rumbletest
