// Restaurant calls against the local game server: what goes out on the
// wire, and what the client does with each answer and failure.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"
#include "server/APICaller.h"
#include "tests/support/server/ProgressLog.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Condition = PlayerProgress::Condition;
using servertest::ScriptedPeer;
using Attribute = GameData::Furniture::Attribute;

constexpr int kSpicyYakiniku = 53;  // owned from the start, price 40 at star 1, its Chilli bought in the tutorial
constexpr int kTable1 = 178;
constexpr int kStove1 = 201;

// Fixture that records the two side effects a call can have besides its callbacks: the progress
// reported, in progress, and the shell changes announced on the message bus, in shellActions. The
// helpers bring the server to the state a serve needs.
class RestaurantCallsTest : public servertest::ServerTest {
 protected:
  RestaurantCallsTest() {
    // The listener is added before a test signs in, so changes raised by the sign-in are recorded
    // too. A test that counts actions clears the list first.
    engine::Messenger::AddListener(BuyItemEvent::ShellChanged,
                                   [this](Listener::ShellChangeAction action) { shellActions.push_back(action); });
  }

  // The time given to the server's clock in the quiz customer test. It is atomic so that the test
  // can move it on while the server reads it from another thread.
  std::atomic<std::int64_t> now_{0};

  // No error callback is passed, so a refused purchase shows as a wait that runs out. The
  // assertion leaves this helper only, and the calling test carries on after it.
  void BuyTable1() {
    bool done = false;
    api_->UnlockFurnitureItem(
        kTable1, 15000, [&] { done = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }

  // A customer seated with an accepted order, then served.
  ServeRecipeItemData Serve(int recipeId = kSpicyYakiniku) {
    EXPECT_TRUE(Check(recipeId).data.canServe);
    ServeRecipeItemData served;
    bool done = false;
    // A refusal also sets done: the failure is recorded at once and the wait need not run to its
    // limit. The caller then gets a default record with an empty shellServeID.
    api_->ServeRecipe(
        1, kTable1, recipeId,
        [&](ServeRecipeItemData answer) {
          served = std::move(answer);
          done = true;
        },
        [&] {
          ADD_FAILURE() << "serve refused";
          done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return served;
  }

  // The check hands back a task instead of taking callbacks, so the task itself is polled while
  // frames are pumped. Its result is read only once it has completed; a wait that ran out yields a
  // default response, which the callers' checks then reject.
  APICaller::ApiResponse<PreServeData> Check(int recipeId) {
    auto task = api_->CheckCanServeRecipe(recipeId);
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    return task.IsCompleted() ? task.Result() : APICaller::ApiResponse<PreServeData>();
  }

  servertest::ProgressLog progress;
  std::vector<Listener::ShellChangeAction> shellActions;
};

// Each entry gives a label, the call, then the expected verb, path, query and fields. Flags travel
// in two ways: the ad of the quiz customer is a field of 0 or 1, while doubled offline earnings
// use another path. The customer's id is part of the reward path, 28 for ServeOwlbert and 30 for
// ServeGully.
TEST_F(RestaurantCallsTest, EachOperationSendsItsVerbPathAndFieldsInOrder) {
  SignIn();
  ExpectWire({
      {"serve check",
       [&] { (void)api_->CheckCanServeRecipe(kSpicyYakiniku); },
       "PATCH",
       "/api/shop/53/prep-serve",
       "",
       {{"is_server_working", "0"}}},
      {"serve check while the server bear works",
       [&] {
         // The flag is put back right after the call, yet the field must read 1, so it has to be
         // taken while the call is made and not when the request leaves. Without the reset the
         // next check would send 1 as well.
         data_->gusTheServerIsWorking = true;
         (void)api_->CheckCanServeRecipe(kSpicyYakiniku);
         data_->gusTheServerIsWorking = false;
       },
       "PATCH",
       "/api/shop/53/prep-serve",
       "",
       {{"is_server_working", "1"}}},
      {"serve check of an id no recipe has",
       [&] { (void)api_->CheckCanServeRecipe(9999); },
       "PATCH",
       "/api/shop/9999/prep-serve",
       "",
       {{"is_server_working", "0"}}},
      {"serve",
       [&] { api_->ServeRecipe(7, kTable1, kSpicyYakiniku, nullptr, nullptr); },
       "PATCH",
       "/api/v2/shop/53/serve",
       "",
       {{"customer_id", "7"}, {"table_id", "178"}}},
      {"claim of nothing",
       [&] { api_->ClaimShells(0, {}, {}, {}); },
       "PATCH",
       "/api/v2/shell/claim",
       "",
       {{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "0"}}},
      {"claim of two serves",
       [&] {
         // Ids are joined by commas in the order given. An empty list is still sent, as "0", so
         // the server finds the same first four fields in each claim.
         api_->ClaimShells(2, {"ab12", "cd34"}, {}, {});
       },
       "PATCH",
       "/api/v2/shell/claim",
       "",
       {{"trash", "2"}, {"shell_serve_ids", "ab12,cd34"}, {"customer_ids", "0"}, {"style_ids", "0"}}},
      {"claim of every kind, the special customers' shells with their visits",
       [&] {
         // The visit ids come last and add a field of their own. The claims that pass none have no
         // visit_ids field at all, unlike the other lists, which fall back to "0".
         api_->ClaimShells(1, {"ab12"}, {24, 26}, {19601}, {}, {7, 8});
       },
       "PATCH",
       "/api/v2/shell/claim",
       "",
       {{"trash", "1"},
        {"shell_serve_ids", "ab12"},
        {"customer_ids", "24,26"},
        {"style_ids", "19601"},
        {"visit_ids", "7,8"}}},
      {"a special customer walks in",
       [&] { api_->StartSpecialVisit(26, nullptr, nullptr); },
       "PATCH",
       "/api/customer/26/visit",
       "",
       {}},
      {"claim whose last serve id is empty: every trailing comma goes",
       [&] {
         // With a comma after each id the list would read "ab12,,". Dropping just one comma would
         // leave "ab12,", which ends in an empty id.
         api_->ClaimShells(0, {"ab12", ""}, {}, {});
       },
       "PATCH",
       "/api/v2/shell/claim",
       "",
       {{"trash", "0"}, {"shell_serve_ids", "ab12"}, {"customer_ids", "0"}, {"style_ids", "0"}}},
      {"offline earnings",
       [&] { api_->ClaimOfflineEarning(false, nullptr, nullptr); },
       "PATCH",
       "/api/offline-earnings/claim",
       "",
       {}},
      {"offline earnings doubled",
       [&] { api_->ClaimOfflineEarning(true, nullptr, nullptr); },
       "PATCH",
       "/api/offline-earnings/double",
       "",
       {}},
      {"golden bag", [&] { api_->ClaimGoldenShells(nullptr, nullptr); }, "PATCH", "/api/shell/bag/claim", "", {}},
      {"quiz customer",
       [&] { api_->ServeOwlbert(false, nullptr, nullptr, 12); },
       "PATCH",
       "/api/customer/28/reward",
       "",
       {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", "12"}}},
      {"quiz customer after an ad",
       [&] { api_->ServeOwlbert(true, nullptr, nullptr, 13); },
       "PATCH",
       "/api/customer/28/reward",
       "",
       {{"watched_ad", "1"}, {"correct_answer", "1"}, {"visit_id", "13"}}},
      {"parcel customer",
       [&] { api_->ServeGully(nullptr, nullptr, 14); },
       "PATCH",
       "/api/customer/30/reward",
       "",
       {{"visit_id", "14"}}},
      {"customer wiki", [&] { api_->GetCustomers(nullptr, nullptr); }, "GET", "/api/customer", "", {}},
      {"stove attribute",
       [&] { api_->GetStove_ReducePrepTime(kStove1, nullptr); },
       "GET",
       "/api/furniture/201",
       "attributes=true",
       {}},
  });
}

// Zero and negative ids are refused inside the client, with a 404 of its own wording. An id such
// as 9999 could exist, so it is sent, and the 404 that comes back has the server's wording.
TEST_F(RestaurantCallsTest, TheServeCheckAnswersInvalidIdsAtOnceAndEveryOtherIdFromTheServer) {
  SignIn();
  for (int invalid : {0, -1}) {
    SCOPED_TRACE(invalid);
    // Drops the requests of the sign-in, which would otherwise spoil the check at the end of the
    // pass that nothing was sent.
    server_.ClearReceived();
    auto task = api_->CheckCanServeRecipe(invalid);
    ASSERT_TRUE(task.IsCompleted()) << "no frame needed";
    EXPECT_EQ(task.Result().code, 404);
    EXPECT_EQ(task.Result().message, "recipe id is invalid");
    EXPECT_TRUE(task.Result().data.missingIngredients.empty());
    EXPECT_TRUE(api_->connectionDatas.empty()) << "nothing in flight";
    // A request put off to a later frame would have gone out by the time the pump is idle, so the
    // empty list that follows covers delayed sending too.
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(server_.received().empty());
  }

  // The first recipe lacks its Chilli until the first-day tutorial buys some.
  const auto lacking = Check(kSpicyYakiniku);
  // A missing ingredient is an answer and not an error: the code stays 200, canServe is false and
  // the list names what is lacking. The refusals further down have an error code instead.
  EXPECT_EQ(lacking.code, 200);
  EXPECT_FALSE(lacking.data.canServe);
  ASSERT_EQ(lacking.data.missingIngredients.size(), 1u);
  EXPECT_EQ(lacking.data.missingIngredients[0].itemName, "Chilli");
  BuyTheTutorialsChilli();
  const auto owned = Check(kSpicyYakiniku);
  EXPECT_EQ(owned.code, 200);
  EXPECT_TRUE(owned.data.canServe);

  struct Refused {
    int recipe;
    double code;
    const char* message;
  };
  const Refused refused[] = {
      {9999, 404, "Recipe not found."},
      {10, 400, "Shoyu Ramen is not unlocked."},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.recipe);
    const auto answer = Check(r.recipe);
    EXPECT_EQ(answer.code, r.code);
    EXPECT_EQ(answer.message, r.message);
    EXPECT_FALSE(answer.data.canServe);
  }
}

TEST_F(RestaurantCallsTest, AServeIsReportedAsProgressAndItsShellsArePaidByTheClaim) {
  SignIn();
  BuyTable1();
  BuyTheTutorialsChilli();
  // Read after the table and the Chilli are bought, so that the difference measured at the end
  // holds nothing but the claim.
  const std::int64_t before = ServerShells();
  ASSERT_TRUE(Check(kSpicyYakiniku).data.canServe) << "the customer is seated";

  int countedWhenCalledBack = -1;
  ServeRecipeItemData served;
  bool done = false;
  // Called directly instead of through Serve(), because the progress has to be sampled inside the
  // callback. Read after the pump, it would be 1 whichever came first.
  api_->ServeRecipe(
      1, kTable1, kSpicyYakiniku,
      [&](ServeRecipeItemData answer) {
        countedWhenCalledBack = progress.Sum(Condition::Serve20Customers);
        served = std::move(answer);
        done = true;
      },
      [] { ADD_FAILURE() << "serve refused"; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(countedWhenCalledBack, 1) << "counted before the caller hears of it";
  EXPECT_EQ(served.recipeID, kSpicyYakiniku);
  EXPECT_EQ(served.name, "Spicy Yakiniku");
  EXPECT_TRUE(served.canServe);
  EXPECT_EQ(served.shell, 40) << "the recipe's price at star 1";
  EXPECT_FALSE(served.shellServeID.empty());
  const ServeRecipeItemData second = Serve();
  EXPECT_EQ(progress.Sum(Condition::Serve20Customers), 2);

  const std::int64_t local = data_->shell;
  // The claim takes no callbacks, so the pump runs until nothing is in flight. Two serves at 40
  // give the server 80 more shells, while the client's own total stays as it was.
  api_->ClaimShells(0, {served.shellServeID, second.shellServeID}, {}, {});
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->shell, local) << "the claim's answer is not read";
  EXPECT_EQ(ServerShells(), before + 80) << "the server paid both serves";
  // Has to come before the second claim, whose refusal writes this very text to the log.
  EXPECT_FALSE(Logged("Error api returns:"));

  // A claim the server refuses only logs.
  api_->ClaimShells(0, {served.shellServeID}, {}, {});
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Error api returns: Those shells were already claimed."));
  EXPECT_EQ(ServerShells(), before + 80);
}

// The sign-in alone leaves the restaurant without table 178, which is enough for the server to
// refuse the serve.
TEST_F(RestaurantCallsTest, ARefusedServeLogsThenRunsFailedSoTheCustomerFreesItsTable) {
  SignIn();
  bool loggedFirst = false;
  bool failed = false;
  api_->ServeRecipe(
      1, kTable1, kSpicyYakiniku, [](ServeRecipeItemData) { ADD_FAILURE() << "no table bought"; },
      [&] {
        // The log is searched from within the callback to prove the order. After the pump both
        // would have happened and the order could no longer be told.
        loggedFirst = Logged("Error api returns: That table is not in the restaurant.");
        failed = true;
      });
  ASSERT_TRUE(PumpUntil([&] { return failed; }));
  EXPECT_TRUE(loggedFirst);
  EXPECT_EQ(progress.Sum(Condition::Serve20Customers), 0);
}

TEST_F(RestaurantCallsTest, FailuresOfTheRewardCallsReachTheDefaultHandlerThenTheCallersError) {
  SignIn();
  bool claimed = false;
  // This first claim has to succeed, since the second case below relies on the day's bag being
  // taken already.
  api_->ClaimGoldenShells([&] { claimed = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));

  localserver::Failure down;
  down.status = 503;
  down.message = "Maintenance.";
  down.count = 1;
  struct Case {
    const char* name;
    // Prepares the server just before its case, or is empty where the server's own state is enough
    // to refuse.
    std::function<void()> arm;
    std::function<void(APICaller::OnError)> call;
    int code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"nothing earned offline", nullptr,
       [&](APICaller::OnError error) {
         api_->ClaimOfflineEarning(
             false, [](int) { ADD_FAILURE(); }, std::move(error));
       },
       400, "There are no offline earnings to claim."},
      {"the bag twice in a day", nullptr,
       [&](APICaller::OnError error) { api_->ClaimGoldenShells([] { ADD_FAILURE(); }, std::move(error)); }, 400,
       "Today's golden shell bag was already claimed."},
      {"the wiki while the server is down", [&] { server_.InjectFailure("customer", down); },
       [&](APICaller::OnError error) {
         api_->GetCustomers([](CustomerWiki::CustomerWikiData) { ADD_FAILURE(); }, std::move(error));
       },
       503, "Maintenance."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling an empty std::function throws, and two of the three cases have nothing to prepare.
    if (c.arm) c.arm();
    // Zero stands for "no answer yet" in the wait below, which works because the codes expected
    // here are 400 and 503.
    int code = 0;
    std::string message;
    bool loggedFirst = false;
    c.call([&](int got, const std::string& text) {
      // The error handed to the caller and the logged line must carry the same text, and the line
      // must already be there when the caller is told.
      loggedFirst = Logged("Error api returns: " + text);
      code = got;
      message = text;
    });
    ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(loggedFirst);
  }
}

// Neither call may touch the client's shell total: the first hands the amount to its callback, the
// second only marks the bag as claimed. Adding the shells is left to whoever made the call.
TEST_F(RestaurantCallsTest, OfflineEarningsAndTheGoldenBagLeaveTheShellsToTheirCallers) {
  ScriptedPeer peer;
  UsePeer(peer);
  peer.ScriptData("offline-earnings/double", R"({"shell":500})");
  peer.ScriptData("shell/bag/claim", R"({"shell":100})");
  // A known total, so that adding the scripted 500 or 100 by mistake would show in the comparison
  // with 1000 at the end.
  data_->shell = 1000;

  // A value the peer never grants, so it can serve as the sign that no answer has come.
  int granted = -1;
  api_->ClaimOfflineEarning(
      true, [&](int shells) { granted = shells; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return granted != -1; }));
  EXPECT_EQ(granted, 500);

  bool flaggedWhenCalledBack = false;
  bool claimed = false;
  api_->ClaimGoldenShells(
      [&] {
        flaggedWhenCalledBack = data_->profileData.isGoldenShellBagWasClaimedToday;
        claimed = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));
  EXPECT_TRUE(flaggedWhenCalledBack) << "today's bag is marked before the caller hears of it";
  EXPECT_EQ(data_->shell, 1000);
  EXPECT_TRUE(shellActions.empty());
}

TEST_F(RestaurantCallsTest, TheQuizCustomerHandsItsShellsToTheCallerThenRaisesTheTotal) {
  // Special customers come some minutes apart: the server's clock moves on
  // between Owlbert's visits.
  now_ = 1'700'049'600;
  // Set before the sign-in, so that the server runs on the test's time from the first request and
  // never jumps between two clocks.
  server_.SetClock([this] { return now_.load(); });
  const auto nextVisit = [&] {
    // Ten minutes forward for each visit. The clock moves before StartVisit, so the new visit
    // already falls at the later time.
    now_ += 600;
    return StartVisit(28);
  };
  SignIn();
  // Takes the server's currencies over first. The client's total and the server's are compared at
  // the end of the loop, which needs a common start.
  ASSERT_TRUE(ReadCurrencies());
  const std::int64_t start = data_->shell;
  // Clears what the sign-in and the read may have announced, so that exactly the two rewards of
  // the loop are counted.
  shellActions.clear();
  struct Case {
    bool watchAd;
    int shells;
  };
  const Case cases[] = {{false, 300}, {true, 150}};
  // The total the client should hold at each point: start, then start + 300, then start + 450. It
  // is raised in the middle of a pass, since the callback and oldShell are compared with the total
  // before the reward.
  std::int64_t expected = start;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watchAd);
    int got = -1;
    std::int64_t totalWhenCalledBack = -1;
    // nextVisit() runs while the arguments are evaluated, so the visit has its id before the
    // reward is asked for. Each reward uses a new visit.
    api_->ServeOwlbert(
        c.watchAd,
        [&](int shells) {
          got = shells;
          totalWhenCalledBack = data_->shell;
        },
        nullptr, nextVisit());
    ASSERT_TRUE(PumpUntil([&] { return got != -1; }));
    EXPECT_EQ(got, c.shells);
    EXPECT_EQ(totalWhenCalledBack, expected) << "the caller hears first";
    EXPECT_EQ(data_->oldShell, expected) << "the counter counts up from the old total";
    expected += c.shells;
    EXPECT_EQ(data_->shell, expected);
  }
  EXPECT_EQ(shellActions, (std::vector{Listener::ShellChangeAction::Earning, Listener::ShellChangeAction::Earning}));
  EXPECT_EQ(ServerShells(), expected) << "the server paid the same";

  // The third reward of the day is the last.
  bool third = false;
  // The amount does not matter here; this reward only has to use up the day's allowance.
  api_->ServeOwlbert(false, [&](int) { third = true; }, nullptr, nextVisit());
  ASSERT_TRUE(PumpUntil([&] { return third; }));
  shellActions.clear();
  // As in the loop, the total has been raised by the time the pump returns, so this already
  // includes the third reward.
  const std::int64_t held = data_->shell;
  api_->ServeOwlbert(false, [](int) { ADD_FAILURE() << "no reward left today"; }, nullptr, nextVisit());
  // No callback is expected to run, so there is no flag to wait for. Idle means the refusal has
  // been handled, and the log is then the place to see it.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("has no more rewards today."));
  EXPECT_EQ(data_->shell, held);
  EXPECT_TRUE(shellActions.empty());
}

TEST_F(RestaurantCallsTest, TheParcelCustomerAndTheWikiPassTheirRecords) {
  SignIn();
  std::vector<RewardItemData> parcel;
  bool gotParcel = false;
  api_->ServeGully(
      [&](std::vector<RewardItemData> ingredients) {
        parcel = std::move(ingredients);
        gotParcel = true;
      },
      nullptr, StartVisit(30));
  ASSERT_TRUE(PumpUntil([&] { return gotParcel; }));
  ASSERT_FALSE(parcel.empty());
  // Only the form of the parcel is checked, not which ingredients it holds: each record needs a
  // usable id, an amount above zero and a name.
  for (const RewardItemData& item : parcel) {
    EXPECT_GT(item.id, 0);
    EXPECT_GT(item.quantity, 0);
    EXPECT_FALSE(item.rewardName.empty());
  }

  CustomerWiki::CustomerWikiData wiki;
  bool gotWiki = false;
  api_->GetCustomers(
      [&](CustomerWiki::CustomerWikiData answer) {
        wiki = std::move(answer);
        gotWiki = true;
      },
      [](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return gotWiki; }));
  EXPECT_FALSE(wiki.normal_customers.empty());
  // Collected in a set so that the order in the answer does not matter.
  std::set<int> specials;
  for (const Staff::StaffData& customer : wiki.special_customers) specials.insert(customer.id);
  EXPECT_EQ(specials, (std::set<int>{23, 24, 25, 26, 27, 28, 29, 30}));
}

TEST_F(RestaurantCallsTest, TheStoveBonusIsTheFirstCurrentAttributesValueAndStarOnly) {
  SignIn();
  // Each call of the callback adds an entry, so the size tells no call from one or several.
  // Waiting for idle covers the case without a call, and makes sure that nothing still refers to
  // the local vector on return.
  auto read = [&](int stoveId) {
    std::vector<Attribute> got;
    api_->GetStove_ReducePrepTime(stoveId, [&](Attribute attribute) { got.push_back(std::move(attribute)); });
    EXPECT_TRUE(PumpUntilIdle());
    return got;
  };
  const auto notBought = read(kStove1);
  // A stove not yet bought still gets its callback, with the value 0. Silence is kept for answers
  // that hold no attribute at all.
  ASSERT_EQ(notBought.size(), 1u);
  EXPECT_FLOAT_EQ(notBought[0].value, 0.0f) << "a stove not bought takes nothing off";

  bool bought = false;
  api_->UnlockFurnitureItem(
      kStove1, 15000, [&] { bought = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return bought; }));
  const auto owned = read(kStove1);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_FLOAT_EQ(owned[0].value, -0.5f) << "half a second off the cooking time";
  EXPECT_EQ(owned[0].star, 1);
  EXPECT_EQ(owned[0].name, "") << "only value and star are taken";
  EXPECT_EQ(owned[0].id, 0);
  EXPECT_EQ(owned[0].description, "");

  // An unknown stove gives no callback, only the logged error, so a caller cannot count on hearing
  // back.
  EXPECT_TRUE(read(9999).empty());
  EXPECT_TRUE(Logged("Error api returns: Furniture not found."));

  ScriptedPeer peer;
  // From here the answers are scripted, to reach forms of the attribute list that the stove above
  // does not show.
  UsePeer(peer);
  // Two attributes, of which only the first may be passed on: value 1.25 with star 3. The 9 and
  // star 4 of the second must not appear, nor a second call.
  peer.ScriptData("furniture/202", R"({"id":202,"attributes":{"current_attribute_new":[
      {"name":"reduce_prep_time","id":5,"description":"d","value":1.25,"star":3},
      {"name":"other","id":6,"value":9,"star":4}]}})");
  const auto first = read(202);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0].value, 1.25f);
  EXPECT_EQ(first[0].star, 3);

  // An empty list has no first element to read, so the client must log the stove's id and leave
  // the callback alone.
  peer.ScriptData("furniture/203", R"({"id":203,"attributes":{"current_attribute_new":[]}})");
  EXPECT_TRUE(read(203).empty()) << "no attribute to pass on";
  EXPECT_TRUE(Logged("Error api returns: Stove 203 has no current attribute."));
}

}  // namespace
