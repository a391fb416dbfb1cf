// The sign-in calendar against the local game server on a Wednesday: the
// day cells, missed days and their make-up for pearls, today's claim, and
// rewards shown only once the server granted them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Reachability.h"
#include "frame/Events.h"
#include "frame/Widgets/RewardWindow.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/DailySignInRewardView.h"
#include "shops/FurnitureView.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

// Each test opens the calendar at Wednesday noon, so Monday and Tuesday lie behind the player and
// Thursday to Sunday ahead. The server's answers arrive only while the test pumps, which is why
// taps are followed by a wait. The fixture also counts the requests to check the sign-in reward
// again.
class DailySignInTest : public ShopsTest {
 protected:
  DailySignInTest() {
    engine::Messenger::AddListener(UIEvent::CheckDailySignInReward, [this] { ++checks; });
  }

  // A player who signed up the week before: the server sells make-ups from
  // the week after the sign-up on.
  void SignInLastWeek() {
    // Seven days of 86,400 seconds lead to the same hour on the Wednesday before. The clock must
    // be moved back before the sign-in, which creates the player at that time, and forward again
    // before the calendar is opened.
    now_ = kWednesdayNoon - 7 * 86'400;
    SignInAndRead();
    now_ = kWednesdayNoon;
  }
  DailySignInRewardView* OpenCalendar() {
    auto* view = Open<DailySignInRewardView>(ViewId::DailySignReward);
    EXPECT_NE(view, nullptr);
    // The cells are shown once the attendance list has been handled, so after this wait the view's
    // data can be read.
    EXPECT_TRUE(PumpUntil([view] { return view->daysContainer->activeSelf(); }));
    return view;
  }
  // Asks about the whole hierarchy, so a part that is active inside a hidden parent counts as not
  // shown, as does an empty reference. The name hides the fixture base's Shown for view ids, which
  // therefore has to be called with its class name.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  // Days count from 1 for Monday to 7 for Sunday, while the cells are stored from 0, so Wednesday
  // is days[2].
  static DayController* Day(DailySignInRewardView* view, int dayOfWeek) { return view->days[dayOfWeek - 1].get(); }
  static DailySign::Reward RewardOf(int day, int id, int quantity, std::string receivedAt = {}) {
    DailySign::Reward r;
    r.id = id;
    r.quantity = quantity;
    r.dayOfWeek = day;
    r.receivedAt = std::move(receivedAt);
    return r;
  }

  // Rises when today's reward is claimed through the calendar, and stays the same for a refused
  // claim or a make-up.
  int checks = 0;
};

TEST_F(DailySignInTest, MissedDaysShowForAPlayerWhoDidNotSignUpThisWeek) {
  struct Case {
    const char* name;
    bool newUser;
    int pearls;
    bool makeUpButton, notEnoughPearls, purchaseButton, missedMarkers;
  };
  // The pearl amounts lie around the price of 5: 4 is short, exactly 5 is enough. A player who
  // signed up this week is offered nothing, however many pearls there are.
  const Case cases[] = {
      {"signed up earlier, pearls enough", false, 50, true, false, true, true},
      {"signed up earlier, pearls short", false, 4, false, true, false, true},
      {"signed up earlier, exactly the price", false, 5, true, false, true, true},
      {"signed up this week", true, 50, false, false, false, false},
  };
  SignInLastWeek();
  // The rows are chosen for this price; with another one their expectations would mean nothing.
  ASSERT_EQ(data_->PearlCostMakeUpSignIn, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two values are set in the local player data before opening, because the calendar decides
    // from them what to show.
    data_->profileData.is_new_user = c.newUser;
    data_->pearl = c.pearls;
    DailySignInRewardView* view = OpenCalendar();
    EXPECT_EQ(view->CurrentDay(), 3);
    // Monday and Tuesday are listed as missed in every row, even for the new player. What differs
    // for that player is only that they are not shown.
    ASSERT_EQ(view->missedDays.size(), 2u);
    EXPECT_EQ(view->missedDays[0].dayOfWeek, 1);
    EXPECT_EQ(Shown(view->makeUpSignInButton), c.makeUpButton);
    EXPECT_EQ(Shown(view->days[0]->background_Missed), c.missedMarkers);
    EXPECT_EQ(Shown(view->days[1]->background_Missed), c.missedMarkers);
    EXPECT_FALSE(Shown(view->days[2]->background_Missed)) << "today";
    EXPECT_FALSE(Shown(view->days[4]->background_Missed)) << "a day still to come";
    // The pop-up's own parts, whether or not it is open.
    EXPECT_EQ(view->notEnoughPearlsTxt->activeSelf(), c.notEnoughPearls);
    // Where no make-up is offered for lack of missed days to show, the state of the purchase
    // button is left unchecked, since nothing leads to it.
    if (c.makeUpButton || c.notEnoughPearls) EXPECT_EQ(view->btnPurchaseMakeUpByPearls->activeSelf(), c.purchaseButton);
    EXPECT_EQ(view->pearlCostToMakeUpSignIn->text(), "5<sprite name=\"pearl\">");
    views_->Hide(ViewId::DailySignReward);
    // Gives the view time to finish hiding before the next row opens it again.
    eng().RunSeconds(0.3f);
  }
}

TEST_F(DailySignInTest, TheDayCellsShowTheirRewardsInTheirLooks) {
  SignInLastWeek();
  DailySignInRewardView* view = OpenCalendar();
  EXPECT_EQ(Day(view, 1)->text_Ammount->text(), "+1K");  // 1000 shells
  EXPECT_EQ(Day(view, 2)->text_Ammount->text(), "+5");    // pearls
  EXPECT_EQ(Day(view, 4)->text_Ammount->text(), "+3K");
  EXPECT_EQ(Day(view, 1)->text_Day->text(), "M");
  EXPECT_EQ(Day(view, 7)->text_Day->text(), "S");
  // A day outside the week gives an empty text instead of a wrong letter.
  EXPECT_EQ(DayController::GetDayText(8), "");
  EXPECT_TRUE(Day(view, 3)->isCurrentDay);
  // The background's states tell the cells apart: 1 is today and 2 a day still to come. A
  // collected day has 0, as the claim test shows.
  EXPECT_EQ(Day(view, 3)->svBackground->currentStateIndex, 1);
  EXPECT_EQ(Day(view, 5)->svBackground->currentStateIndex, 2);
  EXPECT_EQ(Day(view, 3)->text_Day->color(), DayController::COLOR_YELLOW);
  EXPECT_EQ(Day(view, 5)->text_Day->color(), DayController::COLOR_GRAY);

  // A 1500-shell day reads short; an event day has its own look.
  DailySign::Reward shells = RewardOf(6, 221, 1500);
  shells.inEvent = 1;
  // The reward is handed straight to the cell, because the look of an event day does not depend on
  // the server's calendar.
  Day(view, 6)->Show_TheDayWithData(shells);
  EXPECT_EQ(Day(view, 6)->text_Ammount->text(), "+1.5K");
  EXPECT_EQ(Day(view, 6)->text_Day->color(), DayController::COLOR_BROWN);
  // The event look is a second state view inside the background's third child, so this line
  // depends on the order of those children.
  auto* eventLook = Day(view, 6)->svBackground->transform->children()[2]->gameObject->GetComponent<StateView>();
  EXPECT_EQ(eventLook->currentStateIndex, 1);
}

TEST_F(DailySignInTest, TodaysRewardShowsOnlyOnceTheServerGrantedIt) {
  SignInLastWeek();
  DailySignInRewardView* view = OpenCalendar();
  const int pearls = data_->pearl;
  server_.ClearReceived();

  // Only today's uncollected cell takes the tap.
  for (int day : {1, 2, 4, 7}) Click(view->gameObject, "Day" + std::to_string(day));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("attendance/mark").empty());

  // The delay leaves room to look at the view between the tap and the answer. With an immediate
  // answer, a reward shown too early might go unnoticed.
  server_.InjectFailure("attendance/mark", {.delayMs = 1500, .count = 1});  // a slow answer
  Click(view->gameObject, "Day3");
  EXPECT_FALSE(view->rewardWindow->isOn()) << "not before the server's answer";
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }));
  EXPECT_EQ(Received("attendance/mark").size(), 1u);
  EXPECT_EQ(checks, 1) << "the sign-in red dot checks again";
  // The reward window and the collected mark do not have to come in the same frame, so the mark
  // gets a wait of its own.
  ASSERT_TRUE(PumpUntil([view] { return Day(view, 3)->isCollected; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Day(view, 3)->svBackground->currentStateIndex, 0);
  // Either is right after the claim: the missed days may still be on offer, or there is nothing
  // left to do until tomorrow.
  EXPECT_TRUE(Shown(view->comeBackTomorrow) || Shown(view->makeUpSignInButton));
  EXPECT_EQ(data_->gachaponToken, 2) << "Wednesday's token, from the server";
  EXPECT_EQ(data_->pearl, pearls);

  // A collected cell ignores the tap.
  server_.ClearReceived();
  Click(view->gameObject, "Day3");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("attendance/mark").empty());
}

TEST_F(DailySignInTest, ARefusedClaimSaysWhyAndShowsNoReward) {
  SignInLastWeek();
  DailySignInRewardView* view = OpenCalendar();
  // Today was collected on another device meanwhile.
  bool elsewhere = false;
  // The claim goes directly through the API and past the open view, whose Wednesday cell therefore
  // still looks uncollected and takes the tap.
  api_->ClaimRewardDailySignInToday([&] { elsewhere = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return elsewhere; }));
  ASSERT_TRUE(PumpUntilIdle());
  // Noted only after the direct claim has settled, since that claim already granted the day's
  // token.
  const int tokens = data_->gachaponToken;

  Click(view->gameObject, "Day3");
  ASSERT_TRUE(PumpUntil([this] { return Toasted("You already checked in today."); }));
  // Two more frames give a wrongly opened reward window the chance to appear before the check.
  eng().RunFrames(2);
  EXPECT_FALSE(view->rewardWindow->isOn());
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(data_->gachaponToken, tokens);
  // The claim in progress has to end on a refusal too, or the calendar would go on ignoring taps.
  EXPECT_FALSE(view->claiming());
}

TEST_F(DailySignInTest, AClaimThatNeverReachedTheServerSaysWhyAndTheSameTapWorksOnceItIsBack) {
  SignInAndRead();
  DailySignInRewardView* view = OpenCalendar();
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  server_.ClearReceived();
  Click(view->gameObject, "Day3");
  ASSERT_TRUE(PumpUntil([this] { return Toasted(APICaller::MESSAGE_NO_CONNECTION); }));
  EXPECT_FALSE(view->claiming()) << "the calendar takes the tap again";
  EXPECT_FALSE(view->rewardWindow->isOn());
  // The call was stopped on the device, so the server saw no request and today's reward is still
  // unclaimed for the second tap.
  EXPECT_TRUE(Received("attendance/mark").empty());
  EXPECT_EQ(ServerTest::Shown(ViewId::NotificationView_NoInternet), 1);

  // The connection must be back before the same cell is tapped again. The view is not reopened,
  // which shows that the failed attempt left it usable.
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Click(view->gameObject, "Day3");
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }));
  EXPECT_EQ(Received("attendance/mark").size(), 1u);
  EXPECT_FALSE(view->claiming());
}

TEST_F(DailySignInTest, AMissedDayIsMadeUpForPearlsAndShowsItsRewardAfterTheServerAgreed) {
  SignInLastWeek();  // 50 pearls; a make-up costs 5
  DailySignInRewardView* view = OpenCalendar();
  ASSERT_TRUE(Shown(view->makeUpSignInButton));
  Click(view->gameObject, "BtnMakeUp");
  // A make-up takes two steps: the first button only opens this window, and the purchase inside it
  // sends the request.
  ASSERT_TRUE(view->makeUpWindow->isOn());
  EXPECT_EQ(view->makeUpTimeLeftText->text(), "Purchase chances left: 2");

  server_.ClearReceived();
  server_.InjectFailure("attendance/makeup", {.delayMs = 1500, .count = 1});  // a slow answer
  Click(view->gameObject, "BtnPurchaseMakeUp");
  EXPECT_FALSE(view->rewardWindow->isOn()) << "not before the server's answer";
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }));
  EXPECT_EQ(Received("attendance/makeup").size(), 1u);
  // The earliest missed day is made up first, so it is Monday that turns collected and Tuesday
  // that stays on the list.
  ASSERT_TRUE(PumpUntil([view] { return Day(view, 1)->isCollected; }));
  ASSERT_TRUE(PumpUntilIdle());
  // 50 - 5 = 45. If the client subtracted the price as well, 40 would be left.
  EXPECT_EQ(data_->pearl, 45) << "the server took the price; nothing was taken locally";
  EXPECT_EQ(data_->shell, 36000) << "Monday's 1000 shells";
  EXPECT_EQ(view->attendanceData.makeUpTimeLeft, 1);
  ASSERT_EQ(view->missedDays.size(), 1u);
  EXPECT_EQ(view->missedDays[0].dayOfWeek, 2);
  // The event belongs to today's claim; making up an earlier day does not raise it.
  EXPECT_EQ(checks, 0);
}

TEST_F(DailySignInTest, WithNoChancesLeftTheMakeUpIsHiddenAndItsPressDoesNothing) {
  SignInLastWeek();
  // Both chances are spent through the API before the calendar opens, so it reads a count of 0
  // from its first list. The two make-ups cost 10 of the 50 pearls, so it is not a lack of pearls
  // that hides the button.
  for (int i = 0; i < 2; ++i) {
    bool done = false;
    api_->ClaimRewardDailySignInMissedDay([&] { done = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  ASSERT_TRUE(ReadCurrencies());
  DailySignInRewardView* view = OpenCalendar();
  EXPECT_EQ(view->attendanceData.makeUpTimeLeft, 0);
  EXPECT_FALSE(Shown(view->makeUpSignInButton));
  // A hidden button cannot be clicked, so its handler is called directly. The handler has to check
  // the chances itself and leave the window closed.
  view->Press_ButtonMakeUpSignIn(static_cast<engine::RectTransform*>(view->transform));
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(view->makeUpWindow->isOn());
}

TEST_F(DailySignInTest, ABackgroundOutsideOneToSixKeepsTheLastOne) {
  SignInLastWeek();
  DailySignInRewardView* view = OpenCalendar();
  DailySign::AttendanceData data = view->attendanceData;
  // Background ids count from 1 and the states from 0, so id 4 selects state 3.
  data.backgroundID = 4;
  view->GetListAttendance_Success(data);
  EXPECT_EQ(view->background->currentStateIndex, 3);
  // 0 and 7 are the nearest ids outside the range. For both, the state stays at 3 and the
  // background stays visible.
  for (int id : {0, 7}) {
    data.backgroundID = id;
    view->GetListAttendance_Success(data);
    EXPECT_EQ(view->background->currentStateIndex, 3) << id;
    EXPECT_TRUE(view->background->gameObject->activeSelf());
  }
}

TEST_F(DailySignInTest, MoreOrFewerRewardsThanDaysLeaveTheExtraOutAndTheMissingCellsEmpty) {
  SignInLastWeek();
  DailySignInRewardView* view = OpenCalendar();
  DailySign::AttendanceData data = view->attendanceData;
  // Leaves the rewards for Monday to Wednesday, so the cells from index 3 on have nothing to show
  // and must hide their content.
  data.rewards.resize(3);
  view->GetListAttendance_Success(data);
  EXPECT_TRUE(view->days[2]->hasReward);
  for (int i = 3; i < DailySignInRewardView::kDays; ++i) {
    EXPECT_FALSE(view->days[i]->hasReward) << i;
    EXPECT_FALSE(view->days[i]->content->activeSelf()) << i;
  }
  server_.ClearReceived();
  Click(view->gameObject, "Day5");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(server_.received().empty()) << "an empty cell takes no tap";

  data = view->attendanceData;
  data.rewards.clear();
  // Each reward's quantity equals its day number. The 7 found in the last cell below therefore
  // proves that rewards 8 and 9 were dropped and did not overwrite it.
  for (int d = 1; d <= 9; ++d) data.rewards.push_back(RewardOf(d, 222, d));
  view->GetListAttendance_Success(data);
  EXPECT_TRUE(Logged("9 rewards for 7 days", engine::LogType::Warning));
  EXPECT_EQ(view->days[6]->thisDayData.quantity, 7);
}

TEST_F(DailySignInTest, TheListReleasesTheShopsBusyFlag) {
  SignInLastWeek();
  // Sets the flag the way a shop does before its server call; nothing but the calendar's own list
  // answer is there to release it.
  FurnitureView::StopTouching();
  OpenCalendar();
  // The flag is cleared a moment after the answer was handled, so some time must pass before it is
  // read.
  eng().RunSeconds(0.05f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

}  // namespace
}  // namespace shopstest
