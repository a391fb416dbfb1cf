// The round selector against the local server: the shift list, paying for a
// round (ticket, ad, skip-ad ticket), the in-round tutorials with their
// seen-flags, the star rewards, the loading view and the fail window.
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "engine/ads/AdService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ViewManager.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/StarRewards.h"
#include "server/Saver.h"
#include "ads/AdsManager.h"
#include "ads/SkipAdWindowController.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using PrepRumble::RoundSelectorItemCellView;
using PrepRumble::Rumble_RewardByStarCellView;

// Everything a test wants the server or the ad service to hold (stars, the seen tutorial, scripted
// ads) is set before Open(), which loads the list. Local ticket and ad counts are written after
// it. StarRewardTest and FailWindowTest build on this fixture and have already called Open() when
// their tests begin.
class SelectorTest : public RumbleTest {
 protected:
  // AdService is driven through static calls, so loads and outcomes scripted by one test would
  // reach the next. It is reset both here and in TearDown.
  void SetUp() override {
    engine::ads::AdService::Reset();
    // Support alone brings no ad. A test that wants one calls ScriptAds, and the test of an ad
    // that does not play depends on leaving that call out.
    engine::ads::AdService::SetSupported(true);
  }
  void TearDown() override { engine::ads::AdService::Reset(); }
  // The player has seen the first round's tutorial (on the server and in the local copy).
  void FirstTutorialSeen() { data_->profileData.tutorialsShowed = "mini-game"; }
  // Set the stars and the tutorial flag first. A failed ASSERT in here ends this helper and not
  // the test that called it, so after a timeout the caller goes on and fails further down as well.
  void Open() {
    BuildScene();
    game()->PlayHandAnim(true);
    // The window and the list are waited for together, for up to 300 frames (5 s), because the
    // window being on does not prove that the rounds have arrived.
    ASSERT_TRUE(FramesUntil([this] { return selector()->window->isFullyOn() && !selector()->rounds.empty(); }, 300));
  }
  // Looks through the cells the recycling list has active at the moment, so a shift scrolled out
  // of view gives null. `round` counts from 1 and the cell from 0: Cell(5) matches
  // roundIDStartsFrom0 == 4.
  RoundSelectorItemCellView* Cell(int round) {
    for (const auto& [index, go] : selector()->rumbleRoundScroller->scroller->activeCells()) {
      auto* cell = go->GetComponent<RoundSelectorItemCellView>();
      if (cell != nullptr && cell->roundIDStartsFrom0 == round - 1) return cell;
    }
    return nullptr;
  }
  // Scrolls the shift into view and taps it.
  void Choose(int round) {
    // The scroller takes a data index from 0, so shift 21 is index 20. Without the jump a far
    // shift has no active cell and Cell() would return null.
    selector()->rumbleRoundScroller->scroller->JumpToDataIndex(round - 1, 0.5f, 0.5f);
    Frames(2);
    RoundSelectorItemCellView* cell = Cell(round);
    ASSERT_NE(cell, nullptr) << round;
    input_->Tap(cell->button->gameObject);
    // Twelve frames are 0.2 s, time for the tap to take effect before the caller checks which
    // window opened.
    Frames(12);
  }
  // How each play was paid, in the order the server received the requests: the "type" field of
  // every PATCH to the play path. An empty list means no play was reported, which the tutorial
  // tests use to show that payment has not happened yet.
  std::vector<std::string> PlayTypes() const {
    std::vector<std::string> types;
    for (const auto& r : server_.received()) {
      if (r.method != "PATCH" || r.path.find("mini-game/1/play") == std::string::npos) continue;
      for (const auto& [key, value] : r.fields) {
        if (key == "type") types.push_back(value);
      }
    }
    return types;
  }
  // Icons on the board are not proof enough, since a tutorial lays out a board of its own. The
  // tutorial flag must be set and the time not up as well, so a finished round does not count
  // either.
  bool Playing() const { return game()->tutorialWasPlayed && !spawner()->allItems.empty() && !game()->isTimeUp; }
  // Null while the view is not there, since dynamic_cast passes a null pointer through. Callers
  // waiting for the curtain test for null before they read its members.
  PrepRumble::LoadingRumbleGame* Loading() const {
    return dynamic_cast<PrepRumble::LoadingRumbleGame*>(views_->GetView(ViewId::Loading_RumbleGame));
  }
  // Through the curtain: its prompt, a tap, its closing.
  void PastTheCurtain() {
    // The prompt has to be showing first, because a tap before it is ignored and the wait below
    // would then run out.
    ASSERT_TRUE(FramesUntil([this] { return Loading() != nullptr && Loading()->tapToContinue->activeSelf(); }, 200));
    input_->Tap(Loading()->tapToContinueBig->gameObject);
    // The tutorial opens some time after the tap, once the curtain has gone. Callers can use
    // tutorial() straight after this helper.
    ASSERT_TRUE(FramesUntil([this] { return tutorial()->isOpen(); }, 300));
  }
  // Call before Open(), so that the scene finds an AdsManager in ddol_. Four loads are scripted to
  // succeed, but a single outcome for a show, which is enough for a test that watches one ad.
  void ScriptAds(engine::ads::ShowOutcome outcome) {
    engine::ads::AdService::ScriptInitialization(true);
    for (int i = 0; i < 4; ++i) engine::ads::AdService::ScriptLoad(true);
    engine::ads::AdService::ScriptShow(outcome);
    engine::BuildBatch batch;  // the settings are in place before it wakes
    auto* ads = serviceObject_->AddComponent<AdsManager>();
    ads->androidGameId = "kavra-android";
    ddol_->AdsManager = ads;
  }
};

// Levels 1 to 4 have stars, so 5 is the latest shift and the last one unlocked. The expected
// offset is worked out from cells of 300: the middle of shift 5 is at 4 * 300 + 150 = 1350, less
// 540 for half the view, which gives 810.
TEST_F(SelectorTest, TheListShowsTheOpenShiftsWithTheirStarsAndCentresOnTheLatest) {
  // Level 2 gets one star and the others three: 3 + 1 + 3 + 3 = 10, the total expected below and
  // exactly the first reward's threshold.
  for (int level = 1; level <= 4; ++level) SetServerStars(level, level == 2 ? 1 : 3);
  FirstTutorialSeen();
  Open();
  EXPECT_EQ(selector()->latestRoundID, 5);
  ASSERT_EQ(selector()->rounds.size(), 100u);
  for (const auto& r : selector()->rounds) {
    SCOPED_TRACE(r.roundIDStartsFrom1);
    EXPECT_EQ(r.isUnlocked, r.roundIDStartsFrom1 <= 5);
    if (r.roundIDStartsFrom1 > 5) EXPECT_EQ(r.star, 0);
  }
  EXPECT_EQ(selector()->rounds[1].star, 1);
  EXPECT_EQ(selector()->totalRewardStarsTxt->text(), "10");
  EXPECT_TRUE(selector()->redDotCanClaimReward->activeSelf()) << "ten stars reach the first reward";
  EXPECT_EQ(selector()->miniGameTicketTxt->text(), "5/" + std::to_string(data_->GetMaxMiniGameTicket()));
  EXPECT_NE(selector()->dailyLimitWatchAdTxt->text().find("Daily Limit: "), std::string::npos);
  // Shift 5 sits in the middle of the view.
  EXPECT_NEAR(selector()->rumbleRoundScroller->scroller->scrollOffset(), 4 * 300 + 150 - 540, 1.0f);
  // With shift 5 in the middle, its neighbours 4 and 6 are active too, so the three looks of a
  // cell (open without stars, open with stars, locked) can be compared without scrolling.
  RoundSelectorItemCellView* open = Cell(5);
  RoundSelectorItemCellView* locked = Cell(6);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(open->roundNameTxt->text(), "Shift 5");
  EXPECT_FALSE(open->lockGroup->activeSelf());
  EXPECT_EQ(open->starCountImage->sprite, open->zeroStarSprite);
  ASSERT_NE(Cell(4), nullptr);
  EXPECT_EQ(Cell(4)->starCountImage->sprite, Cell(4)->threeStarsSprite);
  EXPECT_TRUE(locked->lockGroup->activeSelf());
  // A locked shift hides its star image altogether, while an open one with no stars shows the
  // zero-star sprite.
  EXPECT_FALSE(locked->starCountImage->gameObject->activeSelf());
  input_->Tap(locked->button->gameObject);
  Frames(12);
  EXPECT_FALSE(selector()->playMinusTicketWindow->isOn()) << "a locked shift does nothing";
}

// Stars on level 1 unlock shift 2. Its tutorial is not one of the special rounds, so no curtain
// comes between the play button and the board.
TEST_F(SelectorTest, ATicketPlayReportsATicketAndStartsTheShiftAfterThePawIntro) {
  SetServerStars(1, 3);
  FirstTutorialSeen();
  Open();
  Choose(2);
  ASSERT_TRUE(selector()->playMinusTicketWindow->isOn());
  EXPECT_EQ(selector()->roundTxtInPlayMinusTicketWindow->text(), "Shift 2");
  Tap(selector()->gameObject, "BtnPlay");
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 300));
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"ticket"});
  // One ticket of the starting five is gone from the local count once the server has accepted the
  // play.
  EXPECT_EQ(data_->miniGameTicket, 4);
  EXPECT_EQ(selector()->selectingRoundIdStartsFrom0, 1);
  EXPECT_FALSE(selector()->window->isOn());
}

TEST_F(SelectorTest, TheTicketCountFollowsTicketsGainedWhileTheListIsOpen) {
  FirstTutorialSeen();
  Open();
  // The expected text is built from the live count and maximum, so the test holds whatever number
  // of tickets the player starts with.
  const std::string max = "/" + std::to_string(data_->GetMaxMiniGameTicket());
  EXPECT_EQ(selector()->miniGameTicketTxt->text(), std::to_string(data_->miniGameTicket) + max);
  // Tickets bought in the premium shop over the list, or a currency refresh.
  data_->UpdateMiniGameTicket(data_->miniGameTicket + 3, -1);
  // The label is given a little over half a second to catch up; it is not required to change in
  // the same frame as the data.
  Seconds(0.6f);
  EXPECT_EQ(selector()->miniGameTicketTxt->text(), std::to_string(data_->miniGameTicket) + max);
}

// The local count decides which window opens and the server decides whether the play is granted.
// Here the two disagree: the ticket window still opens, and the refusal comes after the press.
TEST_F(SelectorTest, APlayTheServerRefusesStartsNothingAndSaysWhy) {
  SetServerStars(1, 3);
  FirstTutorialSeen();
  Open();
  SetServerTickets(0);  // the local count still says 5
  Choose(2);
  Tap(selector()->gameObject, "BtnPlay");
  // A fixed wait, because the test is about something that must not happen and there is no
  // condition to wait for.
  Seconds(2.0f);
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(selector()->playMinusTicketWindow->isOn()) << "the window stays to try again";
  // The local count is not lowered ahead of the server's answer, so a refused play leaves all five
  // tickets in place.
  EXPECT_EQ(data_->miniGameTicket, 5);
  ASSERT_FALSE(Toasts().empty());
  EXPECT_NE(Toasts().back().find("Not enough mini-game tickets."), std::string::npos);
}

// Checks the choice between the two offers at its edge: with one ad left the ad is still offered,
// with none the shop takes its place. Both groups are checked each time, so they cannot show
// together.
TEST_F(SelectorTest, WithoutTicketsAShiftOffersAnAdOrTheShop) {
  const struct {
    int adsLeft;
    bool adOffered;
  } cases[] = {{2, true}, {1, true}, {0, false}};
  FirstTutorialSeen();
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adsLeft);
    // These counts are changed in the local copy alone. That is enough here, as the window is
    // chosen from them and no play is sent.
    data_->miniGameTicket = 0;
    data_->watchAdForMnGameTicketRemain = c.adsLeft;
    Choose(1);
    ASSERT_TRUE(selector()->outOfTicketWindow->isOn());
    EXPECT_EQ(selector()->listObjectsOfGetTicketByAd[0]->activeSelf(), c.adOffered);
    EXPECT_EQ(selector()->listObjectsOfBuyTicketByIAP[0]->activeSelf(), !c.adOffered);
    // The window has to be closed, with 20 frames to go away, before the next case can tap a shift
    // in the list behind it.
    Tap(selector()->gameObject, "BtnClose");
    Frames(20);
  }
}

TEST_F(SelectorTest, AWatchedAdPaysTheShiftAsAnAd) {
  FirstTutorialSeen();
  ScriptAds(engine::ads::ShowOutcome::WatchToTheEnd);
  Open();
  data_->miniGameTicket = 0;
  data_->watchAdForMnGameTicketRemain = 2;
  // With a skip-ad ticket in hand the watch button opens the skip-ad window instead of playing the
  // ad, as the next test shows. Zero keeps this test on the ad itself.
  data_->skipAdTicket = 0;
  Choose(1);
  Tap(selector()->gameObject, "BtnWatchAd");
  // If the wait runs out, the message prints the toasts, whether an ad was loaded, how many shows
  // were asked for and whether the service was initialised, which tells at which step it stopped.
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 600))
      << ::testing::PrintToString(Toasts()) << " loaded=" << ddol_->AdsManager->Ad_WasLoaded()
      << " shows=" << engine::ads::AdService::showRequests(ddol_->AdsManager->AdUnitId)
      << " init=" << engine::ads::AdService::isInitialized();
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"watched_ad"});
}

// No ad is scripted here, so the shift can start through the skip-ad ticket alone. The server
// still gets "watched_ad" as the way of paying, plus a separate request for the spent ticket.
TEST_F(SelectorTest, ASkipAdTicketSpentInsteadOfTheAdPaysTheShiftAsAnAd) {
  FirstTutorialSeen();
  Open();
  ASSERT_GT(data_->skipAdTicket, 0) << "a new player holds skip-ad tickets";
  // Taken before the press, because the check at the end is for exactly one ticket fewer and not
  // for a fixed number.
  const int skips = data_->skipAdTicket;
  data_->miniGameTicket = 0;
  data_->watchAdForMnGameTicketRemain = 2;
  Choose(1);
  Tap(selector()->gameObject, "BtnWatchAd");
  ASSERT_TRUE(FramesUntil([this] { return selector()->skipAdWindowController->window->isFullyOn(); }, 300));
  Tap(selector()->skipAdWindowController->gameObject, "BtnUseTicket");
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 600));
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"watched_ad"});
  EXPECT_EQ(data_->skipAdTicket, skips - 1);
  EXPECT_EQ(Received("used-skip-ad-ticket").size(), 1u);
}

TEST_F(SelectorTest, AnAdThatDoesNotPlayStartsNothingAndSaysSo) {
  FirstTutorialSeen();
  Open();  // no ad service: nothing to show
  data_->miniGameTicket = 0;
  data_->watchAdForMnGameTicketRemain = 2;
  // Without this the press would lead to the skip-ad window, and the failing ad would not be
  // reached.
  data_->skipAdTicket = 0;
  Choose(1);
  Tap(selector()->gameObject, "BtnWatchAd");
  Seconds(1.0f);
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(PlayTypes().empty());
  // The offer stays on screen after the failure, so the player can press again.
  EXPECT_TRUE(selector()->canWatchAdPanel->activeSelf());
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), "Loading ads failed");
}

// One star on each of levels 1 to 20 unlocks 21. The order checked is curtain, tutorial, payment,
// round, with exactly one ticket reported although two boards are laid out.
TEST_F(SelectorTest, AFirstShiftTwentyOnePlaysItsTutorialThenTheShiftForOneTicket) {
  for (int level = 1; level <= 20; ++level) SetServerStars(level, 1);
  FirstTutorialSeen();
  Open();
  Choose(21);
  Tap(selector()->gameObject, "BtnPlay");
  PastTheCurtain();
  EXPECT_FALSE(Loading()->tutorialPlayed);
  EXPECT_EQ(tutorial()->currentTutorialRound, 21);
  EXPECT_TRUE(PlayTypes().empty()) << "nothing is paid before the tutorial is over";
  // The dialog needs a few frames to start typing. Otherwise the first press below would not meet
  // an unfinished text, and it could close the dialog instead of completing it.
  Frames(6);
  tutorial()->Press_CloseDialog_21();  // completes the typing
  EXPECT_TRUE(tutorial()->level_21_Window->gameObject->activeSelf());
  tutorial()->Press_CloseDialog_21();
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 400));
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"ticket"});
  EXPECT_EQ(selector()->selectingRoundIdStartsFrom0, 20);
  // The tutorial uses a frame type of its own, so any other type shows that its board was replaced
  // by the shift's.
  EXPECT_NE(spawner()->_currentFrame->frameType, PrepRumble::FrameType::RoundTutorial);
  EXPECT_TRUE(GameData::Saver::Load(1, "StartMiniGameLevel-21"));
  // The flag is kept per round under the round's number, so finishing 21 must leave 31 still to be
  // shown.
  EXPECT_FALSE(GameData::Saver::Load(1, "StartMiniGameLevel-31"));
  // Seen on this device: the next time it starts at once.
  game()->ReturnToSelectRounds(ui()->gamePlayCg->transform);
  // Going back empties nothing the test can rely on, so it waits for the same state as Open()
  // before asking the selector about its flags.
  ASSERT_TRUE(FramesUntil([this] { return selector()->window->isFullyOn() && !selector()->rounds.empty(); }, 300));
  EXPECT_FALSE(PrepRumble::RumbleRoundSelector::TutorialSeen(31));
  EXPECT_TRUE(PrepRumble::RumbleRoundSelector::TutorialSeen(21));
}

// The way of paying is chosen before the tutorial but reported after it, so it has to survive the
// curtain and the tutorial. The local ticket count of 0 would also reveal a ticket taken by
// mistake.
TEST_F(SelectorTest, ATutorialShiftPaidByAnAdIsReportedAsAnAdNotATicket) {
  for (int level = 1; level <= 20; ++level) SetServerStars(level, 1);
  FirstTutorialSeen();
  ScriptAds(engine::ads::ShowOutcome::WatchToTheEnd);
  Open();
  data_->miniGameTicket = 0;
  data_->watchAdForMnGameTicketRemain = 2;
  data_->skipAdTicket = 0;
  Choose(21);
  Tap(selector()->gameObject, "BtnWatchAd");
  PastTheCurtain();
  Frames(6);
  // Skip asks for confirmation and YesSkip gives it. Skipping leads to the payment and the shift
  // just as finishing the dialog does.
  tutorial()->Skip(21);
  tutorial()->YesSkip();
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 400));
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"watched_ad"});
  EXPECT_EQ(data_->miniGameTicket, 0);
  EXPECT_TRUE(GameData::Saver::Load(1, "StartMiniGameLevel-21")) << "the skipped tutorial is that round's";
  EXPECT_EQ(data_->profileData.tutorialsShowed, "mini-game") << "round 1's tutorial is not recorded";
}

TEST_F(SelectorTest, ATutorialWhosePlayIsRefusedLeadsBackToTheList) {
  for (int level = 1; level <= 20; ++level) SetServerStars(level, 1);
  FirstTutorialSeen();
  Open();
  Choose(21);
  // Emptied after Choose(), so the ticket window is already open from the local count. The refusal
  // then arrives after the tutorial, when the play is finally sent.
  SetServerTickets(0);
  Tap(selector()->gameObject, "BtnPlay");
  PastTheCurtain();
  tutorial()->Skip(21);
  tutorial()->YesSkip();
  // The failed start has to lead to a usable list, so the wait is for the window to be fully on
  // before the leftovers of the tutorial are checked.
  ASSERT_TRUE(FramesUntil([this] { return selector()->window->isFullyOn(); }, 400));
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(spawner()->allItems.empty()) << "the tutorial board is gone";
  EXPECT_FALSE(selector()->isPlayingTutorial);
}

// FirstTutorialSeen() is left out on purpose: the missing key is what brings up the hand on shift
// 1 and the seven steps.
TEST_F(SelectorTest, TheFirstShiftWalksTheSevenStepsAndRecordsTheTutorialOnTheServer) {
  Open();  // the server has not recorded "mini-game"
  EXPECT_TRUE(selector()->TutorialShiftHand->activeSelf());
  Choose(1);
  Tap(selector()->gameObject, "BtnPlay");
  PastTheCurtain();
  EXPECT_EQ(tutorial()->currentTutorialRound, 1);
  // Waits for a dialog to finish typing, up to 600 frames. A press before that would complete the
  // text instead of moving on, and the walk would fall one step behind.
  auto finish = [this](PrepRumble::TypeWriter* writer) { return FramesUntil([writer] { return !writer->isTyping(); }, 600); };
  ASSERT_TRUE(finish(tutorial()->dialog2TypeWriter.get()));
  // The typing is over, so this one press closes the dialog. The frames after it let step 3 begin
  // its own text, which the next check needs to find unfinished.
  tutorial()->Press_CloseDialog_2();
  Frames(6);
  // A tap while typing only completes the text.
  ASSERT_TRUE(tutorial()->dialog3TypeWriter->isTyping());
  tutorial()->Press_CloseDialog_3();
  EXPECT_TRUE(tutorial()->step3Window->gameObject->activeSelf());
  EXPECT_FALSE(tutorial()->dialog3TypeWriter->isTyping());
  // Skip at step 3, then cancel: on with step 4.
  tutorial()->Skip(3);
  // The question whether to skip is a window of its own. Cancelling it does not return to the
  // dialog of step 3, which counts as done.
  EXPECT_TRUE(tutorial()->skipWindow->gameObject->activeSelf());
  tutorial()->CancelSkip();
  Frames(6);
  EXPECT_TRUE(tutorial()->step4Window->gameObject->activeSelf());
  ASSERT_TRUE(finish(tutorial()->dialog4TypeWriter.get()));
  tutorial()->Press_CloseDialog_4();
  Frames(6);
  ASSERT_TRUE(finish(tutorial()->dialog5TypeWriter.get()));
  tutorial()->Press_CloseDialog_5();
  Frames(6);
  // Step 6 is a component with its own typewriter and two texts. The first press swaps 6A for 6B
  // in the same window, and the second one leaves the step.
  PrepRumble::RumbleTutorialStep* six = tutorial()->step6.get();
  ASSERT_TRUE(finish(six->typeWriter.get()));
  EXPECT_TRUE(six->dialog6A_Played);
  six->Press_CloseDialog_6();
  // Compared with the full text, not the visible one, because 6B has just begun to type.
  EXPECT_EQ(six->typeWriter->fullText(), PrepRumble::RumbleTutorialStep::Dialog6B);
  ASSERT_TRUE(finish(six->typeWriter.get()));
  EXPECT_TRUE(six->tapToContinue->activeSelf());
  six->Press_CloseDialog_6();
  Frames(6);
  ASSERT_TRUE(tutorial()->step7Window->gameObject->activeSelf());
  ASSERT_TRUE(finish(tutorial()->dialog7TypeWriter.get()));
  tutorial()->Press_CloseDialog_7();
  ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 400));
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"ticket"});
  // Both sides are checked: the local profile no longer asks for the tutorial, and a request
  // carried the change to the server.
  EXPECT_FALSE(data_->profileData.HaveToShowTutorialLv2_MiniGame());
  EXPECT_FALSE(Received("me/tutorial").empty()) << "the key went to the server";
}

// Opens the tutorials directly through the UI manager, without list, curtain or payment, so that
// the record each ending leaves can be checked alone.
TEST_F(SelectorTest, ARoundTutorialCompletedOrSkippedRecordsThatRoundOnly) {
  FirstTutorialSeen();
  BuildScene();
  // Three ways out, one per round. For 61 two presses are needed: the first completes the typing
  // that the five frames before it started, the second closes the dialog.
  const struct {
    int round;
    std::function<void(PrepRumble::TutorialUIManager&)> finish;
  } cases[] = {
      {41, [](auto& t) { t.Skip(41); t.CancelSkip(); }},  // cancelling the skip of the only dialog ends it
      {51, [](auto& t) { t.Skip(51); t.YesSkip(); }},
      {61, [](auto& t) { t.Press_CloseDialog_61(); t.Press_CloseDialog_61(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.round);
    // ShowTutorialWindow takes its round from this index, which counts from 0: 40 brings up the
    // tutorial of round 41.
    selector()->selectingRoundIdStartsFrom0 = c.round - 1;
    ui()->ShowTutorialWindow();
    EXPECT_EQ(tutorial()->currentTutorialRound, c.round);
    Frames(5);
    c.finish(*tutorial());
    EXPECT_TRUE(GameData::Saver::Load(1, "StartMiniGameLevel-" + std::to_string(c.round)));
    Frames(5);
  }
  // Round 31 was not among the cases, so its flag must still be unset. The later rounds are
  // recorded through Saver, which is why no tutorial request may reach the server.
  EXPECT_FALSE(GameData::Saver::Load(1, "StartMiniGameLevel-31"));
  EXPECT_EQ(data_->profileData.tutorialsShowed, "mini-game") << "round 1 is not recorded again";
  EXPECT_TRUE(Received("me/tutorial").empty());
}

// Shows the curtain by itself with IntroPlayed false and listens for the message it sends when it
// closes.
TEST_F(SelectorTest, TheCurtainTakesNoTapBeforeItsPromptAndPassesItsFlagOn) {
  BuildScene();
  bool heard = false;
  // Starts as the opposite of what is passed in, so the check at the end fails if the curtain
  // sends true or the value is not handed over.
  bool flag = true;
  auto token = engine::Messenger::AddListener(LiteralEvent::RumblePlayPawHandAnim, [&](bool value) {
    heard = true;
    flag = value;
  });
  views_->Show(ViewId::Loading_RumbleGame, {{PrepRumble::LoadingRumbleGame::IntroPlayed, false}});
  Frames(3);
  ASSERT_NE(Loading(), nullptr);
  EXPECT_FALSE(Loading()->tapToContinueBig->interactable());
  input_->Tap(Loading()->tapToContinueBig->gameObject);
  // The early tap gets 0.2 s to show an effect; the closing animation must not have started in
  // that time.
  Seconds(0.2f);
  EXPECT_FALSE(Loading()->manualAnimationOut->isPlaying());
  ASSERT_TRUE(FramesUntil([this] { return Loading()->tapToContinue->activeSelf(); }, 120));
  input_->Tap(Loading()->tapToContinueBig->gameObject);
  ASSERT_TRUE(FramesUntil([&heard] { return heard; }, 120));
  EXPECT_FALSE(flag);
  // The listener refers to heard and flag, which are locals of this test, so it is taken off
  // before they go out of scope.
  engine::Messenger::RemoveListener(LiteralEvent::RumblePlayPawHandAnim, token);
}

// Open() cannot be used, since it waits for rounds that do not come. The failure is injected
// before the scene is built, so the first load already meets it.
TEST_F(SelectorTest, ABrokenListStillOpensTheSelectorWithARetry) {
  localserver::Failure failure;
  failure.status = 500;
  failure.message = "The levels are not available.";
  failure.method = "GET";
  server_.InjectFailure("mini-game/1", failure);
  BuildScene();
  game()->PlayHandAnim(true);
  ASSERT_TRUE(FramesUntil([this] { return selector()->listFailedGroup->activeSelf(); }, 300));
  EXPECT_TRUE(selector()->window->isOn());
  EXPECT_NE(selector()->listFailedTxt->text().find("could not be loaded"), std::string::npos);
  // Cleared before the press, so the retry gets a real answer. A filled list and a hidden failure
  // group then show that the selector recovered without being rebuilt.
  server_.ClearFailures();
  Frames(15);
  Tap(selector()->gameObject, "BtnRetry");
  ASSERT_TRUE(FramesUntil([this] { return !selector()->rounds.empty(); }, 300));
  EXPECT_FALSE(selector()->listFailedGroup->activeSelf());
}

TEST_F(SelectorTest, BackLeavesForTheRestaurant) {
  FirstTutorialSeen();
  Open();
  Tap(selector()->gameObject, "BtnBack");
  // No frames run between the tap and this check: the loading view has to exist as soon as the
  // button is pressed.
  EXPECT_NE(views_->GetView(ViewId::Loading_MiniGameToRestaurant), nullptr);
}

// ---------------------------------------------------------------- star rewards

class StarRewardTest : public SelectorTest {
 protected:
  // Ten levels of three stars open the milestones at 10 and 30 and leave the one at 60 out of
  // reach, which gives the tests both kinds.
  void SetUp() override {
    SelectorTest::SetUp();
    for (int level = 1; level <= 10; ++level) SetServerStars(level, 3);  // 30 stars: two milestones open
    FirstTutorialSeen();
    Open();
    // The rewards are waited for on their own, because Open() covers the rounds and not this list.
    ASSERT_TRUE(FramesUntil([this] { return selector()->listOfRewardByStar.size() == 3; }, 300));
    Tap(selector()->gameObject, "BtnStarRewards");
    Frames(15);
  }
  // Finds a milestone by the stars it asks for, not by its position. Like Cell(), it sees active
  // cells alone, so null can also mean scrolled away.
  Rumble_RewardByStarCellView* Milestone(int stars) {
    for (const auto& [index, go] : selector()->rewardByStarScroller->scroller->activeCells()) {
      auto* cell = go->GetComponent<Rumble_RewardByStarCellView>();
      if (cell != nullptr && cell->rw.star == stars) return cell;
    }
    return nullptr;
  }
  // Counts the claims the server received, refused ones not told apart. The comparison adds 1 for
  // a match and 0 otherwise.
  int Claims() const {
    int n = 0;
    for (const auto& r : server_.received()) n += r.method == "PATCH" && r.path.find("/reward/") != std::string::npos;
    return n;
  }
};

// Follows one milestone from tap to grant, then claims the second to see the red dot of the
// selector go out with the last open reward. The one at 60 shows that a tap below the threshold
// sends no request.
TEST_F(StarRewardTest, AClaimIsMarkedOnceTheServerGrantsItAndThePopUpShowsItsReward) {
  Rumble_RewardByStarCellView* first = Milestone(10);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->redDot->activeSelf());
  EXPECT_TRUE(first->fillStar->activeSelf());
  EXPECT_EQ(first->rewardQuantityTxt->text(), "x2K");
  input_->Tap(first->button->gameObject);
  EXPECT_FALSE(first->tickIcon->activeSelf()) << "nothing shown before the server answers";
  ASSERT_TRUE(FramesUntil([first] { return first->tickIcon->activeSelf(); }, 120));
  EXPECT_FALSE(first->redDot->activeSelf());
  EXPECT_TRUE(selector()->rewardByStarScroller->rewardWindow->isOn());
  EXPECT_EQ(Played("Earn shell"), 1);
  EXPECT_TRUE(selector()->redDotCanClaimReward->activeSelf()) << "another milestone is open";
  Seconds(1.8f);  // 1.5 s, then its closing
  EXPECT_FALSE(selector()->rewardByStarScroller->rewardWindow->isOn());
  input_->Tap(first->button->gameObject);
  Frames(30);
  EXPECT_EQ(Claims(), 1) << "a claimed milestone sends nothing";
  Rumble_RewardByStarCellView* second = Milestone(30);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->rewardQuantityTxt->text(), "x10");
  input_->Tap(second->button->gameObject);
  ASSERT_TRUE(FramesUntil([second] { return second->tickIcon->activeSelf(); }, 120));
  EXPECT_FALSE(selector()->redDotCanClaimReward->activeSelf()) << "the last one claimed";
  Rumble_RewardByStarCellView* pending = Milestone(60);
  ASSERT_NE(pending, nullptr);
  EXPECT_FALSE(pending->fillStar->activeSelf());
  input_->Tap(pending->button->gameObject);
  Frames(30);
  // Still two after the tap on the milestone at 60: one claim each for 10 and 30.
  EXPECT_EQ(Claims(), 2);
}

TEST_F(StarRewardTest, ARefusedClaimChangesNothingAndSaysWhy) {
  localserver::Failure failure;
  failure.status = 400;
  failure.message = "This reward was already claimed.";
  // The path names one reward, the one behind the 10-star milestone, so this failure is aimed at
  // the claim the test makes.
  server_.InjectFailure("mini-game/1/reward/101", failure);
  Rumble_RewardByStarCellView* first = Milestone(10);
  ASSERT_NE(first, nullptr);
  input_->Tap(first->button->gameObject);
  // The toast marks the moment the refusal has arrived. Checked before it, the unchanged tick and
  // red dot would prove nothing.
  ASSERT_TRUE(FramesUntil([this] { return !Toasts().empty(); }, 120));
  EXPECT_NE(Toasts().back().find("already claimed"), std::string::npos);
  EXPECT_FALSE(first->tickIcon->activeSelf());
  EXPECT_TRUE(first->redDot->activeSelf());
  EXPECT_FALSE(selector()->rewardByStarScroller->rewardWindow->isOn());
  EXPECT_TRUE(selector()->listOfRewardByStar[0].claimedAt.empty());
  EXPECT_TRUE(selector()->redDotCanClaimReward->activeSelf());
}

// ---------------------------------------------------------------- the fail window

class FailWindowTest : public SelectorTest {
 protected:
  // Plays shift 2 for a ticket and lets it fail. Each test therefore starts with four tickets left
  // and one "ticket" already in PlayTypes().
  void SetUp() override {
    SelectorTest::SetUp();
    SetServerStars(1, 3);
    FirstTutorialSeen();
    Open();
    Choose(2);
    Tap(selector()->gameObject, "BtnPlay");
    ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 300));
    // Cuts the round short, so the fail window comes up within the 600 frames allowed below and
    // not after a full shift.
    game()->PlayTime = 1;
    ASSERT_TRUE(FramesUntil([this] { return fail()->failedWindow->isFullyOn(); }, 600));
  }
  PrepRumble::RumbleFailedWindowController* fail() const { return ui()->failedWindowController.get(); }
};

TEST_F(FailWindowTest, ARetryForATicketStartsTheSameShiftWithoutThePawIntro) {
  EXPECT_EQ(fail()->miniGameTicketTxt->text(), "4/" + std::to_string(data_->GetMaxMiniGameTicket()));
  Tap(fail()->gameObject, "BtnRetryTicket");
  // The time is up as long as the window waits, so this flag turning false is the sign that a new
  // round has begun.
  ASSERT_TRUE(FramesUntil([this] { return !game()->isTimeUp; }, 120));
  // The first entry is the play from SetUp and the second is the retry, which is paid like any
  // other start.
  EXPECT_EQ(PlayTypes(), (std::vector<std::string>{"ticket", "ticket"}));
  EXPECT_EQ(selector()->selectingRoundIdStartsFrom0, 1);
  // The paw stays fully transparent, so the retry went straight to the board. The window is
  // checked 0.3 s later, as it needs time to close.
  EXPECT_EQ(ui()->pawHandCg->alpha, 0.0f);
  Seconds(0.3f);
  EXPECT_FALSE(fail()->failedWindow->isOn());
}

TEST_F(FailWindowTest, TheTicketCountFollowsTicketsGainedWhileTheWindowIsOpen) {
  const std::string max = "/" + std::to_string(data_->GetMaxMiniGameTicket());
  ASSERT_EQ(fail()->miniGameTicketTxt->text(), "4" + max);
  // Nine is set directly, against the four left after SetUp, so a label that was not refreshed
  // cannot pass.
  data_->UpdateMiniGameTicket(9, -1);
  Seconds(0.6f);
  EXPECT_EQ(fail()->miniGameTicketTxt->text(), "9" + max);
}

TEST_F(FailWindowTest, WithoutTicketsTheRetryOffersTheDaysAdsLeft) {
  const struct {
    int adsLeft;
    bool adOffered;
  } cases[] = {{2, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adsLeft);
    // Set again for each case, so every press on the retry button finds no ticket and opens the
    // window with the offers.
    data_->miniGameTicket = 0;
    data_->watchAdForMnGameTicketRemain = c.adsLeft;
    Tap(fail()->gameObject, "BtnRetryTicket");
    ASSERT_TRUE(fail()->outOfTicketWindow->isOn());
    EXPECT_EQ(fail()->watchAdForTicketTxt->text(),
              std::to_string(c.adsLeft) + "/" + std::to_string(data_->GetMaxWatchAdForMiniGameTicket()));
    EXPECT_EQ(fail()->listObjectsOfGetTicketByAd[0]->activeSelf(), c.adOffered);
    EXPECT_EQ(fail()->listObjectsOfBuyTicketByIAP[0]->activeSelf(), !c.adOffered);
    Tap(fail()->gameObject, "BtnNoThanks");
    Frames(20);
  }
  // Only the play from SetUp: looking at the offers and declining them reports nothing to the
  // server.
  EXPECT_EQ(PlayTypes().size(), 1u);
}

TEST_F(FailWindowTest, ARetryTheServerRefusesLeavesTheWindowAndSaysWhy) {
  SetServerTickets(0);
  Tap(fail()->gameObject, "BtnRetryTicket");
  // Here the reason appears in the window's own notice and not in a toast. Its arrival also shows
  // that the server has answered, so the checks below see the final state.
  ASSERT_TRUE(FramesUntil([this] { return fail()->noticeTxt->gameObject->activeSelf(); }, 120));
  EXPECT_NE(fail()->noticeTxt->text().find("Not enough mini-game tickets."), std::string::npos);
  EXPECT_TRUE(game()->isTimeUp);
  EXPECT_TRUE(fail()->failedWindow->isOn());
}

}  // namespace
}  // namespace rumbletest
