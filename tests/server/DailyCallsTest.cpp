// Daily sign-in, gift code, premium shop and mission calls against the local
// game server: the wire form, the order in which callers, the progress report and
// the currency refresh hear of an answer, the two-call premium purchase with
// its messages, and the server's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "server/APICaller.h"
#include "server/Records/MissionId.h"
#include "tests/support/server/ProgressLog.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Condition = PlayerProgress::Condition;
using Rewards = std::vector<RewardItemData>;

// Wednesday 2023-11-15 12:00:00 UTC: Monday and Tuesday can be made up.
constexpr std::int64_t kNow = 1'700'049'600;
constexpr int kShellBag = 3;     // 20 pearls for 5000 shells
constexpr int kFreePearls = 4;   // free, 5 pearls, once a day
constexpr int kShellChest = 5;   // 80 pearls, more than a new player holds
constexpr int kCranky = 24;      // a troublemaker
constexpr int kOwlbert = 28;     // special, not a troublemaker

// Adds two things to the server fixture: a clock that the tests can move, and a record of the
// purchase messages sent over the bus. Tests compare that record with the player data and with the
// requests the server received, to prove both the result and the order of events.
class DailyCallsTest : public servertest::ServerTest {
 protected:
  DailyCallsTest() {
    // The server asks for the time through this callback, so assigning now_ moves its day without
    // a restart.
    server_.SetClock([this] { return now_.load(); });
    using engine::Messenger;
    // The type arguments must fit each message: the process message carries the package id as a
    // string, the success message carries it as an int, and the error message carries nothing.
    Messenger::AddListener<std::string>(UIEvent::PremiumShopBuyProcess,
                                        [this](std::string id) { buyProcess.push_back(std::move(id)); });
    Messenger::AddListener<int>(UIEvent::PremiumShopBuySuccess, [this](int id) {
      buySuccess.push_back(id);
      // Sampled inside the listener because the answer is only true at this moment; by the time
      // the test looks, the refresh may have finished.
      refreshUnderWayAtSuccess = InFlight("me/profile");
    });
    Messenger::AddListener(UIEvent::PremiumShopBuyError, [this] { ++buyErrors; });
  }

  // Signs in and reads the server's currencies into the player data.
  // A player who signed up last week (make-ups are sold from the week after
  // the sign-up), now on Wednesday.
  void SignInLastWeek() {
    // The order of the three statements matters: the account is created while the clock stands
    // 604,800 seconds back, and only then does the clock move to Wednesday.
    now_ = kNow - 7 * 86'400;
    SignIn();
    now_ = kNow;
  }
  // The common start of the purchase and reward tests. An ASSERT that fails in here leaves only
  // this helper, and the calling test still runs on.
  void SignInWithCurrencies() {
    SignInLastWeek();
    // Sent as the "platform" field of transactions and payments.
    data_->MobilePlatform = "android";
    ASSERT_TRUE(ReadCurrencies());
    // The later totals are counted from these two balances, 35000 shells and 50 pearls.
    ASSERT_EQ(data_->shell, 35000);
    ASSERT_EQ(data_->pearl, 50);
  }

  // Opens a transaction for the package; true when it was stored.
  bool Open(int package) {
    bool opened = false;
    api_->IAP_CreateTransaction(package, [&] { opened = true; });
    // Pumping until nothing is pending also keeps the callback valid, since it refers to the local
    // variable opened.
    EXPECT_TRUE(PumpUntilIdle());
    return opened;
  }

  // Turns the asynchronous list calls into a plain function that pumps until the answer is in. If
  // none comes, the failure is recorded and an empty list is returned.
  GameData::TaskData Tasks(bool achievements = false) {
    GameData::TaskData data;
    bool done = false;
    // One callback serves both lists, because tasks and achievements arrive in the same TaskData
    // type.
    auto got = [&](GameData::TaskData answer) {
      data = std::move(answer);
      done = true;
    };
    if (achievements) api_->GetAchievementData(got, nullptr);
    else api_->GetTaskData(got, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return data;
  }

  // Looks a task up by its id and not by its position, so the order of the list does not matter to
  // callers.
  static int ProgressOf(const GameData::TaskData& data, int id) {
    for (const TaskItemData& task : data.tasks) {
      if (task.id == id) return task.progress;
    }
    // A missing id fails the test even where the caller ignores the value; -1 keeps it apart from
    // a task with no progress.
    ADD_FAILURE() << "no task " << id;
    return -1;
  }

  // Ids in the order the messages arrived, so comparing the whole vector also catches a message
  // sent twice.
  std::vector<std::string> buyProcess;
  std::vector<int> buySuccess;
  // Atomic, so the clock callback may run on another thread than the test that assigns it.
  std::atomic<std::int64_t> now_{kNow};
  int buyErrors = 0;
  bool refreshUnderWayAtSuccess = false;
};

// Pins what goes over the wire for each daily call. The handlers are mostly null, so this also
// shows that the calls work without them.
TEST_F(DailyCallsTest, EachOperationSendsItsVerbPathAndFieldsInOrder) {
  SignInLastWeek();  // a day to make up
  data_->MobilePlatform = "android";
  // A row gives a label, the call, the verb, the path and the form fields. The rows ending in 2
  // are check-in, make-up and gift code, the calls whose success brings a second request, the
  // currency refresh.
  ExpectWire({
      {"calendar", [&] { api_->GetListDailySignIn(nullptr, nullptr); }, "GET", "/api/attendance", "", {}},
      {"check-in", [&] { api_->ClaimRewardDailySignInToday(nullptr, nullptr); }, "PATCH", "/api/attendance/mark", "",
       {}, 2},
      {"make-up", [&] { api_->ClaimRewardDailySignInMissedDay(nullptr, nullptr); }, "PATCH",
       "/api/attendance/makeup", "", {}, 2},
      {"gift code", [&] { api_->RedeemCode("FRESHCATCH", nullptr, nullptr); }, "POST", "/api/gift-code/redeem", "",
       {{"code", "FRESHCATCH"}}, 2},
      {"premium shop", [&] { api_->GetPremiumShop(nullptr); }, "GET", "/api/premium-shop", "", {}},
      {"transaction", [&] { api_->IAP_CreateTransaction(kShellBag, nullptr); }, "POST",
       "/api/premium-shop/3/transaction", "", {{"platform", "android"}}},
      {"tasks", [&] { api_->GetTaskData(nullptr, nullptr); }, "GET", "/api/task", "", {}},
      {"achievements", [&] { api_->GetAchievementData(nullptr, nullptr); }, "GET", "/api/achievement", "", {}},
      {"task reward", [&] { api_->ClaimTaskReward(true, 3, nullptr); }, "PATCH", "/api/task/3/reward", "", {}},
      {"achievement reward", [&] { api_->ClaimTaskReward(false, 105, nullptr); }, "PATCH",
       "/api/achievement/105/reward", "", {}},
  });
}

// Which fields go out depends on both the mission type and the list. Trash sends a quantity for
// tasks but not for achievements, and promotion does the reverse.
TEST_F(DailyCallsTest, ProgressReportsSendOnlyTheFieldsOfTheirType) {
  SignIn();
  // The chase and the meeting are counted for visits the server handed out.
  StartVisit(kCranky);
  StartVisit(kOwlbert);
  struct Case {
    const char* name;
    // Takes the success callback as a parameter, so that the loop can observe it for every kind of
    // report.
    std::function<void(APICaller::Action)> call;
    const char* path;
    Fields fields;
  };
  // Several calls pass values that must not be sent. The chase is given quantity 7 and login a
  // customer and a quantity, yet neither the 7 nor login's customer may appear among the fields.
  const std::vector<Case> cases = {
      {"task: trash", [&](auto done) { api_->UpdateTaskProgress(MissionId::CLEAN_UP_TRASH, kCranky, 1, done); },
       "/api/task/progress", {{"type", "clean_up_trash"}, {"quantity", "1"}}},
      {"task: chase", [&](auto done) { api_->UpdateTaskProgress(MissionId::CHASE, kCranky, 7, done); },
       "/api/task/progress", {{"type", "chase"}, {"customer_id", "24"}}},
      {"task: interact", [&](auto done) { api_->UpdateTaskProgress(MissionId::INTERACT, kOwlbert, 7, done); },
       "/api/task/progress", {{"type", "interact"}, {"customer_id", "28"}}},
      {"task: login", [&](auto done) { api_->UpdateTaskProgress(MissionId::LOGIN, kCranky, 7, done); },
       "/api/task/progress", {{"type", "login"}}},
      {"task: promote", [&](auto done) { api_->UpdateTaskProgress(MissionId::PROMOTE_RESTAURANT, -1, 3, done); },
       "/api/task/progress", {{"type", "promote_restaurant"}}},
      {"task: ad", [&](auto done) { api_->UpdateTaskProgress(MissionId::WATCH_AD, -1, -1, done); },
       "/api/task/progress", {{"type", "watch_ad"}}},
      {"task: mini-game", [&](auto done) { api_->UpdateTaskProgress(MissionId::PLAY_MINI_GAME, -1, -1, done); },
       "/api/task/progress", {{"type", "play_mini_game"}}},
      {"achievement: promote",
       [&](auto done) { api_->UpdateAchievementProgress(MissionId::PROMOTE_RESTAURANT, 3, done); },
       "/api/achievement/progress", {{"type", "promote_restaurant"}, {"quantity", "3"}}},
      {"achievement: trash", [&](auto done) { api_->UpdateAchievementProgress(MissionId::CLEAN_UP_TRASH, 1, done); },
       "/api/achievement/progress", {{"type", "clean_up_trash"}}},
      {"achievement: chase", [&](auto done) { api_->UpdateAchievementProgress(MissionId::CHASE, -1, done); },
       "/api/achievement/progress", {{"type", "chase"}}},
      {"achievement: login", [&](auto done) { api_->UpdateAchievementProgress(MissionId::LOGIN, -1, done); },
       "/api/achievement/progress", {{"type", "login"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool done = false;
    // By the time SentBy returns, the answer has been handled, which is why done can be checked on
    // the next line.
    const auto sent = SentBy([&] { c.call([&] { done = true; }); });
    EXPECT_TRUE(done);
    // Exactly one request: progress reports do not trigger a currency refresh. The ASSERT also
    // guards the sent[0] below.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PATCH");
    EXPECT_EQ(sent[0].path, c.path);
    // Compares the complete list, so an additional field or a different order fails as well.
    EXPECT_EQ(sent[0].fields, c.fields);
  }
  EXPECT_FALSE(Logged("Error api returns:")) << "the server accepted every report";
  // What the server counted from the reports: not the opening and the trash,
  // which it counts from what it sees itself.
  EXPECT_EQ(ProgressOf(Tasks(), 1), 0) << "login";
  EXPECT_EQ(ProgressOf(Tasks(), 3), 0) << "trash";
  // Counts 1 although the report was given 7, because a meeting sends no quantity.
  EXPECT_EQ(ProgressOf(Tasks(), 7), 1) << "the meeting";
  EXPECT_EQ(ProgressOf(Tasks(), 8), 1) << "the chase";
  // The 3 is the quantity of the single achievement report; the promotion reported to the task
  // list does not add to it.
  EXPECT_EQ(ProgressOf(Tasks(true), 102), 3) << "promotions";
  EXPECT_EQ(ProgressOf(Tasks(true), 107), 0) << "logins";

  // A chase of a customer who is no troublemaker is refused: OnSuccess is not called.
  bool reported = false;
  api_->UpdateTaskProgress(MissionId::CHASE, kOwlbert, -1, [&] { reported = true; });
  // Pumps until idle instead of waiting for a flag, so a callback that came late would still be
  // noticed.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(reported);
  EXPECT_TRUE(Logged("Error api returns: Only troublemakers are chased."));
}

// Runs the quit scenario twice, with the parameter saying whether a player is signed in.
class QuitReportTest : public DailyCallsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitReportTest, QuittingTheApplicationReportsTheDaysLoginWhileAPlayerIsSignedIn) {
  const bool signedIn = GetParam();
  if (signedIn) SignIn();
  // Drops the requests of the sign-in itself, so that what is received afterwards comes from the
  // quit alone.
  server_.ClearReceived();
  eng().Quit();
  // The frames after the quit still carry a request out.
  eng().RunFrames(30);
  ASSERT_TRUE(PumpUntilIdle());
  const auto sent = server_.received();
  if (!signedIn) {
    // The streamed text is evaluated only when the expectation fails. That makes front() valid
    // here: it is reached only if sent has an element.
    EXPECT_TRUE(sent.empty()) << sent.front().method << " " << sent.front().path;
    return;
  }
  // One report and no more, even though thirty further frames were run.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PATCH");
  EXPECT_EQ(sent[0].path, "/api/task/progress");
  EXPECT_EQ(sent[0].fields, (Fields{{"type", "login"}}));
}

// Bool() supplies false and true, and the lambda turns them into readable test names in place of
// the default indexes.
INSTANTIATE_TEST_SUITE_P(Player, QuitReportTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SignedIn" : "NobodySignedIn";
                         });

// Follows one task from progress to reward, then tries claims that must be refused and a list that
// cannot be loaded.
TEST_F(DailyCallsTest, TaskListsAreWrappedAndRewardsClaimedOnce) {
  SignIn();
  const GameData::TaskData tasks = Tasks();
  // An ASSERT, because the lines below index into the list.
  ASSERT_EQ(tasks.tasks.size(), 9u);
  EXPECT_EQ(tasks.tasks[2].id, 3);
  EXPECT_EQ(tasks.tasks[2].target, 5);
  const GameData::TaskData achievements = Tasks(true);
  ASSERT_EQ(achievements.tasks.size(), 7u);
  EXPECT_EQ(achievements.tasks[0].id, 101);

  // The meeting is counted only for a visit the server handed out, so without this step task 7
  // would not complete and its reward could not be claimed.
  StartVisit(kOwlbert);
  bool reported = false;
  api_->UpdateTaskProgress(MissionId::INTERACT, kOwlbert, -1, [&] { reported = true; });
  ASSERT_TRUE(PumpUntil([&] { return reported; }));

  std::vector<GameData::Reward> rewards;
  bool claimed = false;
  api_->ClaimTaskReward(true, 7, [&](std::vector<GameData::Reward> list) {
    rewards = std::move(list);
    claimed = true;
  });
  // The wait for the earlier report matters as well: the claim is sent only after the server has
  // confirmed the meeting.
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].item_id, 221);
  EXPECT_EQ(rewards[0].quantity, 800);
  EXPECT_FALSE(rewards[0].info.name.empty());

  struct Case {
    const char* name;
    bool isTask;
    int id;
    const char* logged;
  };
  // The first row relies on the successful claim of task 7 above. The others name an achievement
  // without enough progress and an id that is in no list.
  const Case refused[] = {
      {"claimed twice", true, 7, "Error api returns: This reward was already claimed."},
      {"not complete", false, 105, "Error api returns: This achievement is not complete yet."},
      {"unknown", true, 99, "Error api returns: There is no such task."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    bool called = false;
    api_->ClaimTaskReward(c.isTask, c.id, [&](std::vector<GameData::Reward>) { called = true; });
    ASSERT_TRUE(PumpUntilIdle());
    // A refusal does not reach this callback, not even with an empty list; the log line is the
    // only trace checked here.
    EXPECT_FALSE(called);
    EXPECT_TRUE(Logged(c.logged));
  }

  localserver::Failure down;
  down.status = 500;
  down.message = "Tasks are resting.";
  server_.InjectFailure("task", down);
  // Zero doubles as "not called yet", which the wait below relies on.
  int code = 0;
  bool loggedFirst = false;
  api_->GetTaskData([](GameData::TaskData) { ADD_FAILURE() << "no list expected"; },
                    [&](int failed, const std::string&) {
                      // Read inside the handler, because a check after the wait could not tell
                      // which of the two ran first.
                      loggedFirst = Logged("Error api returns: Tasks are resting.");
                      code = failed;
                    });
  ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
  EXPECT_EQ(code, 500);
  EXPECT_TRUE(loggedFirst) << "the default handler runs first";
}

// The order is fixed: the progress condition is reported, then the caller's callback runs, then
// the currency refresh starts. The callback takes a snapshot of the other two to prove it.
TEST_F(DailyCallsTest, ACheckInIsReportedThenTheCallerHearsThenTheCurrenciesRefresh) {
  SignInWithCurrencies();
  // Created before the check-in so that it exists when the condition is reported.
  servertest::ProgressLog progress;

  DailySign::AttendanceData calendar;
  bool listed = false;
  api_->GetListDailySignIn(
      [&](DailySign::AttendanceData answer) {
        calendar = std::move(answer);
        listed = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return listed; }));
  // Wednesday is 3, so days are counted from Monday as 1.
  EXPECT_EQ(calendar.currentDayOfWeek, 3);
  EXPECT_EQ(calendar.makeUpTimeLeft, 2);
  ASSERT_EQ(calendar.rewards.size(), 7u);
  EXPECT_EQ(calendar.rewards[3].id, 221);
  EXPECT_EQ(calendar.rewards[3].quantity, 3000);

  // Both flags start at the value that fails the checks below, so they pass only if the callback
  // really took its snapshot.
  bool reminderArmed = true;
  bool refreshStarted = true;
  bool checkedIn = false;
  api_->ClaimRewardDailySignInToday(
      [&] {
        reminderArmed = !progress.Done(Condition::NoCheckInWithin2Mins);
        refreshStarted = InFlight("me/profile");
        checkedIn = true;
      },
      [](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return checkedIn; }));
  EXPECT_FALSE(reminderArmed) << "the check-in reminder is off before the caller hears";
  EXPECT_FALSE(refreshStarted) << "the refresh starts after the caller's callback";
  // Works because PumpUntil stops as soon as checkedIn is set, while the refresh is still under
  // way.
  EXPECT_TRUE(InFlight("me/profile"));
  // The token count is valid only after the refresh has been answered, hence the wait until idle.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->gachaponToken, 2) << "Wednesday's token, read back by the refresh";

  // Making up the earliest missed day (Monday) costs 5 pearls and gives its 1000 shells.
  bool madeUp = false;
  api_->ClaimRewardDailySignInMissedDay([&] { madeUp = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return madeUp; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->shell, 36000);
  EXPECT_EQ(data_->pearl, 45);
  // Must be cleared, or the next wait would end at once on the first make-up's result.
  madeUp = false;
  api_->ClaimRewardDailySignInMissedDay([&] { madeUp = true; }, nullptr);  // Tuesday, the week's last make-up
  ASSERT_TRUE(PumpUntil([&] { return madeUp; }));
  ASSERT_TRUE(PumpUntilIdle());
  // Tuesday costs 5 pearls and gives 5, so the balance stays at 45.
  EXPECT_EQ(data_->pearl, 45 - 5 + 5);

  struct Case {
    const char* name;
    std::function<void(APICaller::OnError)> call;
    const char* message;
  };
  // Both refusals depend on the steps above: one check-in is done and both make-ups of the week
  // are used.
  const std::vector<Case> refused = {
      {"a second check-in",
       [&](auto error) { api_->ClaimRewardDailySignInToday([] { ADD_FAILURE(); }, std::move(error)); },
       "You already checked in today."},
      {"a third make-up in a week",
       [&](auto error) { api_->ClaimRewardDailySignInMissedDay([] { ADD_FAILURE(); }, std::move(error)); },
       "No make-ups left this week."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Makes the count at the end of the loop cover this call alone.
    server_.ClearReceived();
    int code = 0;
    std::string message;
    bool loggedFirst = false;
    c.call([&](int failed, const std::string& text) {
      loggedFirst = Logged("Error api returns: " + text);
      code = failed;
      message = text;
    });
    ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
    // A refresh started after the error would show up only if the test keeps pumping, so it waits
    // again before counting.
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(code, 400);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(loggedFirst) << "the default handler runs first";
    EXPECT_EQ(server_.received().size(), 1u) << "no currency refresh";
  }
}

// Covers both outcomes of a code. Unlike the check-in, a rejected code leaves the message entirely
// to the caller and writes no error line.
TEST_F(DailyCallsTest, AnAcceptedGiftCodeRefreshesAfterTheCallerARejectedOneGivesTheServersMessage) {
  SignInWithCurrencies();
  Rewards rewards;
  // Starts as true so that the check fails unless the callback has set it.
  bool refreshStarted = true;
  bool redeemed = false;
  api_->RedeemCode(
      "WELCOMEABOARD",
      [&](Rewards list) {
        rewards = std::move(list);
        refreshStarted = InFlight("me/profile");
        redeemed = true;
      },
      [](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return redeemed; }));
  EXPECT_FALSE(refreshStarted) << "the caller has the rewards before the refresh starts";
  // Stops the test before the indexing below if the list is short.
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].id, 221);
  EXPECT_EQ(rewards[0].quantity, 5000);
  EXPECT_FALSE(rewards[0].rewardName.empty());
  EXPECT_EQ(rewards[1].id, 222);
  ASSERT_TRUE(PumpUntilIdle());
  // 35000 + 5000 shells from item 221; the next line adds 20 pearls from item 222 to the 50.
  EXPECT_EQ(data_->shell, 40000);
  EXPECT_EQ(data_->pearl, 70);

  struct Case {
    const char* code;
    const char* message;
  };
  // The last row is the code redeemed above in lower case, which shows that codes are matched
  // without regard to case. It has to come after the successful redemption.
  const Case refused[] = {
      {"NOT-A-CODE", "This gift code is not valid."},
      {"NEWYEAR2020", "This gift code has expired."},
      {"welcomeaboard", "You have already redeemed this gift code."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.code);
    server_.ClearReceived();
    int code = 0;
    std::string message;
    api_->RedeemCode(
        c.code, [](Rewards) { ADD_FAILURE() << "rejected code accepted"; },
        [&](int failed, const std::string& text) {
          code = failed;
          message = text;
        });
    ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
    // Gives an unwanted refresh the chance to go out before the requests are counted.
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(code, 400);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(server_.received().size(), 1u) << "no currency refresh";
  }
  // Looks at the log of the whole test, so it covers all three rejected codes at once.
  EXPECT_FALSE(Logged("Error api returns:")) << "the caller shows the message, not the default handler";
  EXPECT_EQ(data_->shell, 40000);
}

// The purchase takes two calls. The first stores a transaction in the player data; the second
// takes the package and transaction id from there, which is why IAP_BuyPackage is given neither.
TEST_F(DailyCallsTest, APremiumPurchaseIsATransactionThenAPayment) {
  SignInWithCurrencies();
  IAP::TransactionData stored;
  bool paid = false;
  // Leaves the transaction, the payment and the refresh as requests 0, 1 and 2.
  server_.ClearReceived();
  api_->IAP_CreateTransaction(kShellBag, [&] {
    // The transaction is already stored when the callback runs, so it can be copied and paid for
    // right here.
    stored = data_->transactionData;
    // What the premium shop does with the transaction.
    api_->IAP_BuyPackage("", "pearl");
    // Means only that the payment was handed on. Its answer comes later, so a second wait for the
    // success message follows.
    paid = true;
  });
  // Checked before anything is pumped, so the message cannot depend on the server's answer.
  EXPECT_EQ(buyProcess, std::vector<std::string>{"3"}) << "right after the request was handed on";
  // Package id 0 is the state without a transaction.
  EXPECT_EQ(data_->transactionData.premiumShopPackageID, 0) << "nothing stored before the answer";
  ASSERT_TRUE(PumpUntil([&] { return paid; }));
  EXPECT_EQ(stored.premiumShopPackageID, kShellBag);
  EXPECT_GT(stored.transactionIDUseForCancel, 0);
  EXPECT_EQ(stored.transactionIDUseForBuyItem.size(), 32u);
  ASSERT_TRUE(PumpUntil([&] { return !buySuccess.empty(); }));
  EXPECT_EQ(buySuccess, std::vector<int>{kShellBag});
  EXPECT_TRUE(refreshUnderWayAtSuccess) << "the refresh starts before the success message";
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(buyErrors, 0);
  // 50 - 20 pearls, and 35000 + 5000 shells on the next line.
  EXPECT_EQ(data_->pearl, 30);
  EXPECT_EQ(data_->shell, 40000);
  EXPECT_FALSE(data_->profileData.isFreePearlClaimedToday) << "only package 4 marks the free pearls";

  const auto sent = server_.received();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].method, "PATCH");
  EXPECT_EQ(sent[1].path, "/api/premium-shop/3/buy");
  // The expected fields in their order. The transaction id is the one meant for buying, not the
  // one for cancelling.
  const Fields payment = {
      {"transaction_id", stored.transactionIDUseForBuyItem}, {"platform", "android"}, {"currency", "pearl"}};
  EXPECT_EQ(sent[1].fields, payment) << "no product id when none is given";
  EXPECT_EQ(sent[2].path, "/api/me/profile");
}

// The word "free" comes from the client, but the server decides by the package. After a refused
// payment, the stored transaction, the free-pearls mark and the balance must be as they were.
TEST_F(DailyCallsTest, FreeIsHonouredOnlyForAFreePackageAndFailuresLeaveTheTransactionAlone) {
  SignInWithCurrencies();
  // The day's free pearls: free, with the product id of the shop's item.
  ASSERT_TRUE(Open(kFreePearls));
  // Drops the transaction request, so the payment is sent[0].
  server_.ClearReceived();
  api_->IAP_BuyPackage("kavra.pearl.free", "free");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(buySuccess, std::vector<int>{kFreePearls});
  EXPECT_TRUE(data_->profileData.isFreePearlClaimedToday);
  // 50 + 5 pearls.
  EXPECT_EQ(data_->pearl, 55);
  const auto sent = server_.received();
  ASSERT_FALSE(sent.empty());
  // The three usual fields plus the product id, which goes last.
  ASSERT_EQ(sent[0].fields.size(), 4u);
  EXPECT_EQ(sent[0].fields[3], (std::pair<std::string, std::string>{"product_id", "kavra.pearl.free"}));

  struct Case {
    const char* name;
    int package;  // the transaction opened first; 0: none
    const char* currency;
    const char* serverSays;
  };
  // In both rows the transaction opens normally and only the payment is refused. The chest costs
  // 80 pearls while the player holds 55.
  const Case refused[] = {
      {"a paid package for free", kShellBag, "free", "This package is not free."},
      {"too few pearls", kShellChest, "pearl", "Not enough pearls."},
  };
  // The day's free pearls again: refused when the transaction is asked for, before any payment.
  buyErrors = 0;
  // Returns false because the transaction callback runs only on success.
  EXPECT_FALSE(Open(kFreePearls));
  EXPECT_EQ(buyErrors, 1);
  EXPECT_TRUE(Logged("You have reached this package's purchase limit."));
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.package));
    // A copy, so that it can be compared with the player data after the refusal.
    const IAP::TransactionData before = data_->transactionData;
    // The purchase above set this to true; cleared, it would reveal a refused payment that sets it
    // again.
    data_->profileData.isFreePearlClaimedToday = false;
    buyErrors = 0;
    buySuccess.clear();
    api_->IAP_BuyPackage("", c.currency);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(buyErrors, 1);
    EXPECT_TRUE(buySuccess.empty());
    EXPECT_TRUE(Logged(c.serverSays)) << "the server's reason, in the answer's log line";
    EXPECT_EQ(data_->transactionData.premiumShopPackageID, before.premiumShopPackageID);
    // The refused payment neither clears nor replaces the stored transaction.
    EXPECT_EQ(data_->transactionData.transactionIDUseForBuyItem, before.transactionIDUseForBuyItem);
    EXPECT_FALSE(data_->profileData.isFreePearlClaimedToday);
    EXPECT_EQ(data_->pearl, 55) << "nothing refreshed, nothing spent";
  }

  // An unknown package: no transaction, the previous one stays.
  const IAP::TransactionData before = data_->transactionData;
  buyErrors = 0;
  buyProcess.clear();
  EXPECT_FALSE(Open(99));
  // The process message goes out even for a package that does not exist, since it is sent before
  // the server has answered.
  EXPECT_EQ(buyProcess, std::vector<std::string>{"99"});
  EXPECT_EQ(buyErrors, 1);
  EXPECT_EQ(data_->transactionData.transactionIDUseForBuyItem, before.transactionIDUseForBuyItem);
}

// The client does not check for a transaction first. It sends what the player data holds, and the
// refusal comes from the server.
TEST_F(DailyCallsTest, APaymentWithoutATransactionSendsTheEmptyOneAndFails) {
  SignInWithCurrencies();
  const auto sent = SentBy([&] { api_->IAP_BuyPackage("", "pearl"); });
  ASSERT_EQ(sent.size(), 1u);
  // The 0 is the package id of a transaction that was never filled in.
  EXPECT_EQ(sent[0].path, "/api/premium-shop/0/buy");
  EXPECT_EQ(sent[0].fields, (Fields{{"transaction_id", ""}, {"platform", "android"}, {"currency", "pearl"}}));
  EXPECT_EQ(buyErrors, 1);
  EXPECT_TRUE(buySuccess.empty());
}

// An empty platform is sent as an empty field instead of being left out, and the server still
// accepts both calls.
TEST_F(DailyCallsTest, APurchaseGoesThroughBeforeThePlatformIsNamed) {
  SignInWithCurrencies();
  // Has to come after SignInWithCurrencies, which sets the platform.
  data_->MobilePlatform.clear();
  const auto sent = SentBy([&] {
    api_->IAP_CreateTransaction(kShellBag, [&] { api_->IAP_BuyPackage("", "pearl"); });
  });
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].fields, (Fields{{"platform", ""}}));
  // Field 1 of the payment, after the transaction id.
  EXPECT_EQ(sent[1].fields[1], (std::pair<std::string, std::string>{"platform", ""}));
  EXPECT_EQ(buySuccess, std::vector<int>{kShellBag});
  EXPECT_EQ(buyErrors, 0);
}

// This call differs from the others in its body, so the test compares the raw text and the content
// type and not the parsed fields.
TEST_F(DailyCallsTest, TheFreePearlsForAnAdGoOutAsARawBodyAndRefreshTheCurrencies) {
  SignInWithCurrencies();
  const auto sent = SentBy([&] { api_->ClaimMoreFreePearlsAtPremiumShop(); });
  // The claim and the refresh that follows it.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "PATCH");
  EXPECT_EQ(sent[0].path, "/api/premium-shop/4/claim");
  EXPECT_EQ(sent[0].body, "watched_ad=1");
  EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent[1].path, "/api/me/profile");
  EXPECT_EQ(data_->pearl, 55);

  // Three a day: the fourth is refused and changes nothing.
  for (int i = 0; i < 3; ++i) api_->ClaimMoreFreePearlsAtPremiumShop();
  ASSERT_TRUE(PumpUntilIdle());
  // The loop makes claims two to four. Two succeed and the last is refused: 55 + 5 + 5 = 65.
  EXPECT_EQ(data_->pearl, 65);
  EXPECT_TRUE(Logged("Error api returns: No more free pearls for ads today."));
}

// Checks the list through one known item, the daily free pearls, which the purchase test buys
// under the same product id.
TEST_F(DailyCallsTest, ThePremiumShopListsItsCategories) {
  SignIn();
  std::vector<GameData::PremiumShopCate> shop;
  bool done = false;
  api_->GetPremiumShop([&](std::vector<GameData::PremiumShopCate> list) {
    shop = std::move(list);
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  ASSERT_EQ(shop.size(), 6u);
  EXPECT_EQ(shop[2].id, static_cast<int>(GameData::CatePremiumShopID::Pearls));
  const auto free = std::find_if(shop[2].items.begin(), shop[2].items.end(),
                                 [](const GameData::PremiumShopItem& item) { return item.id == kFreePearls; });
  // Guards the dereferences below, since find_if returns end() when the item is missing.
  ASSERT_NE(free, shop[2].items.end());
  EXPECT_EQ(free->is_free, 1);
  EXPECT_EQ(free->product_id, "kavra.pearl.free");
  // True here because this new player has not taken the day's free pearls yet.
  EXPECT_TRUE(free->canBuy);
}

}  // namespace
