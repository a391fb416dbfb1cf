/*
 * Drives the staff hint controller with frames and reported amounts, then reads what it queued on
 * the view manager. A timed hint falls due by the controller's clock and is spoken in the
 * Restaurant scene; a counted hint falls due when the reported amounts add up to its target,
 * whatever the scene. Run arms the conditions and restarts the clock, Stop halts it, and a
 * condition that has fired stays quiet until the next Run. A stored flag silences a hint for the
 * day across runs, so the tests clear flags, queue and run separately, depending on which guard
 * they want to see at work.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"
#include "tutorial/StaffBearDialogController.h"

namespace {

using Condition = StaffBearDialogController::Condition;
using Staff = StaffBearDialogController::StaffId;
using GameData::Saver;

// The Sweeper has two lines for the same occasion and the tests do not fix which one is picked.
// They go through IsSweeperLine, while the other hints are compared word for word.
const std::string kSweeperLine1 = "While you were away, I've kept the ship nice and clean for ya!";
const std::string kSweeperLine2 = "No baddies on board while I'm on duty today!";
const std::string kSailorHarvest = "Ahoy, matey! Have you collected your harvest yet?";
const std::string kInfluencerCheckIn = "Yo! Don't forget to check in today!";
const std::string kInfluencerPromote = "Promoting keeps the customers coming!";
const std::string kSailorMiniGame = "The ship is in good condition to sail today! Let's go explorin'!";
const std::string kCashierHarvest = "Welcome back! Hope you had a fruitful return!";
const std::string kCashierTips = "While you were away, I have counted our earnings for the day!";
const std::string kServerTopUp = "Let's do another good job today serving customers!";
const std::string kServerServe = "Our customers are enjoying their food! Keep up the great work!";

// One queued dialog reduced to what the tests compare. The defaults stand for a parameter that was
// not there, so an incomplete entry differs from an expected hint instead of being skipped.
struct Hint {
  Staff speaker = Staff::Unknown;
  std::string message;
  bool operator==(const Hint&) const = default;
};

// Lets a failed comparison print the speaker's number and the line instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Hint& h) {
  return out << "{" << static_cast<int>(h.speaker) << ", \"" << h.message << "\"}";
}

// The service object with a view manager, the player data and the hint
// controller. A view stays current, so the manager never drains its queue:
// the queue holds every hint in the order it was queued. The staff owned are
// the player data's; today's flags are the device's per-user flags.
class StaffHintsTest : public testsupport::EngineTest {
 protected:
  StaffHintsTest() {
    // The scenes are registered with empty builders, as the tests need nothing from them but the
    // name of the active scene.
    for (const char* scene : {"Restaurant", "WorldMap"})
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    testsupport::ServiceObject services;
    vm = services.With<&DDOL::ViewManager>();
    data = services.With<&DDOL::DataManager>();
    data->userID = 27;
    auto* holder = engine::GameObject::Create("CurrentView", services.root->transform);
    vm->currentView = holder->AddComponent<Utilities::UI_Manager_System::BaseView>();
    hints = services.root->AddComponent<StaffBearDialogController>();
    Own({Staff::Sailor, Staff::Server, Staff::Sweeper, Staff::Cashier, Staff::Influencer});
  }

  // Replaces the staff instead of adding to it, so a test can both dismiss and hire by calling it
  // again. The leading colons on the member's type are needed because Staff alone means the id
  // alias declared above.
  void Own(const std::set<Staff>& staff) {
    data->profileData.staffs.clear();
    for (Staff id : staff) {
      ::Staff::StaffData member;
      member.id = static_cast<int>(id);
      data->profileData.staffs.push_back(member);
    }
  }

  static std::string TodaysFlag() { return Saver::GetSuffix(Saver::Suffix::StaffBearDialog, true); }
  static void MarkSpoken(Condition c) { Saver::Save(static_cast<int>(c), TodaysFlag()); }
  // The conditions whose flag is set today.
  static std::set<Condition> Spoken() {
    std::set<Condition> out;
    // The conditions are probed by number, from 0 for None up to 9. One numbered higher would be
    // missed here and left set by ForgetSpoken, so both loops have to grow with the enum.
    for (int c = 0; c <= 9; ++c) {
      if (Saver::Load(c, TodaysFlag())) out.insert(static_cast<Condition>(c));
    }
    return out;
  }
  static void ForgetSpoken() {
    for (int c = 0; c <= 9; ++c) Saver::Delete(c, TodaysFlag());
  }

  // Loads the scene and steps until it is the active one.
  void Enter(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    // A scene becomes active some frames after the load is asked for, so frames run until the name
    // matches, with a limit of 10. These frames also advance the hint clock if the controller is
    // already running.
    for (int i = 0; i < 10 && engine::SceneManager::GetActiveScene().name != scene; ++i) eng().RunFrames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }

  // Returns a copy in queue order and leaves the queue as it is. Calling it twice gives the same
  // hints, and counts keep growing until a test clears the queue itself.
  std::vector<Hint> Queued() const {
    std::vector<Hint> out;
    for (const ViewData& entry : vm->queue) {
      EXPECT_EQ(entry.id, ViewId::StaffBearDialog);
      out.push_back(
          {GetViewParam<Staff>(entry.data, StaffBearDialogController::KEY_PARAM_STAFF_ID).value_or(Staff::Unknown),
           GetViewParam<std::string>(entry.data, StaffBearDialogController::KEY_PARAM_MESSAGE).value_or("")});
    }
    return out;
  }

  ViewManager* vm = nullptr;
  DataManager* data = nullptr;
  StaffBearDialogController* hints = nullptr;
};

bool IsSweeperLine(const Hint& h) {
  return h.speaker == Staff::Sweeper && (h.message == kSweeperLine1 || h.message == kSweeperLine2);
}

TEST_F(StaffHintsTest, TimedHintsSpeakInTheRestaurantOnceTheirTimeHasCome) {
  Enter("Restaurant");
  hints->Run();
  eng().RunFrames(1);
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_TRUE(IsSweeperLine(Queued()[0])) << Queued()[0];

  struct Step {
    float until;  // seconds after Run
    std::size_t queued;
  };
  // Each threshold is enclosed by half a second on either side: one hint at 119.5 s and two at
  // 120.5 s put the check-in hint at about 120 s. The last entry, at 900 s, shows that nothing
  // follows the fourth hint.
  const Step steps[] = {{119.5f, 1}, {120.5f, 2}, {299.5f, 2}, {300.5f, 3}, {599.5f, 3}, {600.5f, 4}, {900, 4}};
  // One frame has already run since Run, so the time starts at a sixtieth of a second. The loop
  // then runs the difference to the next point, for example 120.5 - 119.5 = 1 second, which keeps
  // the points counted from Run.
  float now = 1.0f / 60;
  for (const Step& s : steps) {
    eng().RunSeconds(s.until - now);
    now = s.until;
    EXPECT_EQ(Queued().size(), s.queued) << "at " << s.until << " s";
  }
  const std::vector<Hint> queued = Queued();
  const std::vector<Hint> later(queued.begin() + 1, queued.end());
  EXPECT_EQ(later, (std::vector<Hint>{{Staff::Influencer, kInfluencerCheckIn},
                                      {Staff::Sailor, kSailorHarvest},
                                      {Staff::Influencer, kInfluencerPromote}}));
  EXPECT_EQ(Spoken(), (std::set<Condition>{Condition::AfterLogin, Condition::NoCheckInWithin2Mins,
                                           Condition::NoHarvestWithin5Mins, Condition::After10MinsLogin}));
}

TEST_F(StaffHintsTest, TimesPassedElsewhereSpeakOnTheFirstFrameBackInTableOrder) {
  Enter("WorldMap");
  hints->Run();
  // This passes the last threshold, at 600 s, so the timed hints are overdue together when the
  // Restaurant is entered.
  eng().RunSeconds(601);
  EXPECT_TRUE(Queued().empty());
  EXPECT_GE(hints->currentTime, 600.0f);  // the clock runs in every scene

  Enter("Restaurant");
  eng().RunFrames(1);
  const std::vector<Hint> queued = Queued();
  ASSERT_EQ(queued.size(), 4u);
  EXPECT_TRUE(IsSweeperLine(queued[0])) << queued[0];
  // Table order, not the order of their thresholds (check-in is due first).
  EXPECT_EQ(std::vector<Hint>(queued.begin() + 1, queued.end()),
            (std::vector<Hint>{{Staff::Sailor, kSailorHarvest},
                               {Staff::Influencer, kInfluencerCheckIn},
                               {Staff::Influencer, kInfluencerPromote}}));
  eng().RunSeconds(5);
  EXPECT_EQ(Queued().size(), 4u);  // each spoke once
}

TEST_F(StaffHintsTest, CountedHintsSpeakWhenTheirSumReachesTheTargetInAnyScene) {
  struct Case {
    Condition condition;
    std::vector<int> reports;
    std::size_t speaksAt;  // 1-based report that queues the hint
    Hint hint;
  };
  // The amounts are added up, and reaching the target is enough: 3 + 7 = 10 speaks on the second
  // report, a single 12 speaks at once, and 9 + 0 stays silent. The customer hint speaks at a sum
  // of 5, whatever its name says.
  const Case cases[] = {
      {Condition::Serve20Customers, {1, 1, 1, 1, 1}, 5, {Staff::Server, kServerServe}},
      {Condition::TopUpIngredient10Qty, {3, 7}, 2, {Staff::Server, kServerTopUp}},
      {Condition::TopUpIngredient10Qty, {12}, 1, {Staff::Server, kServerTopUp}},
      {Condition::TopUpIngredient10Qty, {9, 0}, 0, {}},
      {Condition::HarvestOrPurchase, {1}, 1, {Staff::Cashier, kCashierHarvest}},
      {Condition::AfterClaimingTips, {1}, 1, {Staff::Cashier, kCashierTips}},
      {Condition::AfterMiniGame, {1}, 1, {Staff::Sailor, kSailorMiniGame}},
  };
  Enter("WorldMap");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.condition));
    vm->queue.clear();
    // Several cases use the same condition. Its flag from the case before would keep it silent,
    // and without the new Run below it would still be used up.
    ForgetSpoken();
    hints->Run();
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      hints->UpdateProcessCondition(c.condition, c.reports[i]);
      // Checked after every report, so a hint that comes too early fails as well. For 3 and 7 the
      // expected sizes are 0 and then 1.
      EXPECT_EQ(Queued().size(), c.speaksAt != 0 && i + 1 >= c.speaksAt ? 1u : 0u) << "after report " << i + 1;
    }
    if (c.speaksAt == 0) continue;
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued().front(), c.hint);
    // Fired: it stops counting until the next Run.
    ForgetSpoken();
    // With the flag cleared just before, only the used-up condition can keep this large report
    // silent.
    hints->UpdateProcessCondition(c.condition, 100);
    EXPECT_EQ(Queued().size(), 1u);
  }
}

TEST_F(StaffHintsTest, MinusOneDisarmsATimedHintButNotOneThatAlreadySpoke) {
  Enter("Restaurant");
  hints->Run();
  eng().RunFrames(1);
  hints->UpdateProcessCondition(Condition::NoCheckInWithin2Mins, -1);  // today's sign-in claimed
  // Both the 120 s and the 300 s marks are passed. Two hints instead of three show that the
  // check-in one was disarmed.
  eng().RunSeconds(301);
  EXPECT_EQ(Queued().size(), 2u);  // the Sweeper, then the Sailor at 300 s
  EXPECT_EQ(Queued().back(), (Hint{Staff::Sailor, kSailorHarvest}));

  // A harvest after the reminder spoke still counts as a harvest.
  hints->UpdateProcessCondition(Condition::NoHarvestWithin5Mins, -1);
  hints->UpdateProcessCondition(Condition::HarvestOrPurchase, 1);
  EXPECT_EQ(Queued().back(), (Hint{Staff::Cashier, kCashierHarvest}));

  // A harvest within the first 300 s of a new run disarms the reminder.
  hints->Run();
  eng().RunFrames(1);  // the Sweeper spoke today already
  hints->UpdateProcessCondition(Condition::NoHarvestWithin5Mins, -1);
  // The harvest reminder spoke in the first run and left its flag, which alone would keep it
  // silent. Clearing the flags makes the -1 the one reason for its absence. This has to come after
  // the frame above, in which the Sweeper's condition was used up; otherwise that line would be
  // queued again.
  ForgetSpoken();
  vm->queue.clear();
  eng().RunSeconds(601);
  EXPECT_EQ(Queued(),
            (std::vector<Hint>{{Staff::Influencer, kInfluencerCheckIn}, {Staff::Influencer, kInfluencerPromote}}));
}

TEST_F(StaffHintsTest, AHintThatSpokeTodayStaysSilentAndOnlyAQueuedHintSetsItsFlag) {
  MarkSpoken(Condition::AfterLogin);
  Enter("Restaurant");
  hints->Run();
  eng().RunFrames(1);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(Spoken(), std::set<Condition>{Condition::AfterLogin});

  for (int i = 0; i < 5; ++i) hints->UpdateProcessCondition(Condition::Serve20Customers, 1);
  // The Sweeper's flag was set by the test, the server's by the hint that was just queued.
  EXPECT_EQ(Spoken(), (std::set<Condition>{Condition::AfterLogin, Condition::Serve20Customers}));
  // The next run of the same day: the flag holds.
  hints->Run();
  for (int i = 0; i < 5; ++i) hints->UpdateProcessCondition(Condition::Serve20Customers, 1);
  EXPECT_EQ(Queued().size(), 1u);

  // Flags gone (another day, or the store wiped by a logout): it speaks again.
  ForgetSpoken();
  hints->Run();
  for (int i = 0; i < 5; ++i) hints->UpdateProcessCondition(Condition::Serve20Customers, 1);
  eng().RunFrames(1);
  // One hint is left from the first run and none came from the second. The third adds the server's
  // on the fifth report and the Sweeper's on the frame, which makes 3.
  EXPECT_EQ(Queued().size(), 3u);  // the Sweeper too, on the first frame
}

TEST_F(StaffHintsTest, WithoutItsSpeakerOnStaffAHintIsDroppedWithoutAFlagAndCountsAsUsed) {
  Own({Staff::Sailor, Staff::Cashier, Staff::Influencer});  // no Sweeper, no Server
  Enter("Restaurant");
  hints->Run();
  eng().RunFrames(1);
  for (int i = 0; i < 5; ++i) hints->UpdateProcessCondition(Condition::Serve20Customers, 1);
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(Spoken().empty());
  // The log shows that both conditions did fire and the hints were dropped afterwards for want of
  // a speaker. An empty queue alone would look the same if they had not been reached.
  EXPECT_TRUE(Logged("TriggerDialog condition: 5"));
  EXPECT_TRUE(Logged("TriggerDialog condition: 7"));

  // Hired later in the same run: both conditions are used up.
  Own({Staff::Sailor, Staff::Cashier, Staff::Influencer, Staff::Sweeper, Staff::Server});
  // The frame gives the Sweeper's login hint a chance to speak, and the single report of 5 would
  // reach the customer target. With the speakers now on staff and no flag set, the used-up
  // conditions are what keeps the queue empty.
  eng().RunFrames(1);
  hints->UpdateProcessCondition(Condition::Serve20Customers, 5);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(StaffHintsTest, NoneHasNoLinesAndIsNeverCountedOrArmed) {
  Enter("Restaurant");
  hints->Run();
  eng().RunFrames(1);
  // Removes the Sweeper's line from the first frame, so that the empty queue at the end speaks for
  // None alone.
  vm->queue.clear();
  hints->UpdateProcessCondition(Condition::None, 1);
  EXPECT_FALSE(Logged("TriggerDialog condition: 0"));

  // The direct call goes past the counting, which ignores None, and reaches the search for a line.
  // It finds none, warns and queues nothing.
  hints->TriggerDialog(Condition::None);
  EXPECT_TRUE(Logged("No Staff dialog found for this condition: 0.", engine::LogType::Warning));
  EXPECT_TRUE(Queued().empty());
}

TEST_F(StaffHintsTest, NothingCountsBeforeRunAndStopHaltsTheClockUntilTheNextRun) {
  Enter("Restaurant");
  // Five reports would be enough to speak after Run. Here the controller has not been started, so
  // they are dropped and not saved up for later.
  for (int i = 0; i < 5; ++i) hints->UpdateProcessCondition(Condition::Serve20Customers, 1);
  eng().RunFrames(2);
  EXPECT_TRUE(Queued().empty());

  hints->Run();
  hints->Stop();  // a logout
  // Longer than the last threshold, so a clock that kept running would show both in currentTime
  // and in the queue.
  eng().RunSeconds(601);
  EXPECT_TRUE(Queued().empty());
  EXPECT_FLOAT_EQ(hints->currentTime, 0.0f);

  // Signed in again: the clock restarts and every condition is armed anew.
  hints->Run();
  eng().RunFrames(1);
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_TRUE(IsSweeperLine(Queued()[0]));
  // With the frame above this comes to just over 119 s, short of the check-in mark at 120 s. Had
  // the 601 s before been counted, the timed hints would be queued by now.
  eng().RunSeconds(119);
  EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(StaffHintsTest, TheServerClientsReportsCountAndTheEndOfTheSessionStopsTheHints) {
  Enter("WorldMap");
  hints->Run();
  // The reports go through PlayerProgress instead of the controller, which shows that it is
  // subscribed. Four of them stay below the target of 5 and the next one reaches it.
  for (int i = 0; i < 4; ++i) PlayerProgress::Report(Condition::Serve20Customers, 1);
  EXPECT_TRUE(Queued().empty());
  PlayerProgress::Report(Condition::Serve20Customers, 1);
  EXPECT_EQ(Queued(), (std::vector<Hint>{{Staff::Server, kServerServe}}));

  PlayerProgress::SessionEnded().Invoke();
  EXPECT_FALSE(hints->isRun);

  // A controller that is gone hears nothing more.
  hints->Run();
  engine::Object::Destroy(hints);
  eng().RunFrames(1);
  PlayerProgress::Report(Condition::HarvestOrPurchase, 1);
  PlayerProgress::SessionEnded().Invoke();
  EXPECT_EQ(Queued().size(), 1u);
}

}  // namespace
