// Account, profile and configuration calls: sign-in against the local game
// server, and what each answer handler writes into the player data.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/net/Reachability.h"
#include "engine/storage/CredentialStore.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"
#include "local_server/Outbox.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/Saver.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using servertest::ScriptedPeer;

// Counts the change messages that go out during a test, so that a value written silently can be
// told from one that is announced. The requests themselves go through the base fixture's caller,
// server and player data.
class AccountCallsTest : public servertest::ServerTest {
 protected:
  // Registration happens in the constructor, which gtest runs before SetUp and the test body, so
  // messages sent during a sign-in are counted as well.
  AccountCallsTest() {
    using engine::Messenger;
    Messenger::AddListener(UIEvent::EventLevelUpdated, [this] { ++levelUpdated; });
    Messenger::AddListener(BuyItemEvent::ShellChanged, [this](Listener::ShellChangeAction) { ++shellChanged; });
    Messenger::AddListener(BuyItemEvent::PearlChanged, [this](Listener::PearlChangeAction) { ++pearlChanged; });
    Messenger::AddListener(BuyItemEvent::SkipAdTicketChanged, [this] { ++skipAdTicketChanged; });
  }

  // Runs the call and waits for its callback.
  void Await(const std::function<void(APICaller::Action)>& call) {
    // The callback handed to the call is the success one, so a call that ends in an error shows up
    // here as a wait that runs out. A failed ASSERT leaves just this helper, and the test body
    // goes on after it.
    bool done = false;
    call([&done] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }

  // The counts run from the start of the test and are not reset between steps, so expectations add
  // up: 0 shell messages after a sign-in, then 1 after the full reading that follows it.
  int levelUpdated = 0;
  int shellChanged = 0;
  int pearlChanged = 0;
  int skipAdTicketChanged = 0;
};

TEST_F(AccountCallsTest, SignInByEmailCodeKeepsTheTokenAndTheProfileAndLaterRequestsCarryIt) {
  // Mixed case on purpose: the profile is expected to come back with the address in lower case.
  // The address also goes into the player data, as VerifyOtp is given the code without an address.
  const std::string email = "New.Player@example.org";
  data_->EmailLoginEntered = email;
  Await([&](APICaller::Action done) { api_->Login(email, done); });

  // The code is read from the outbox in the server's data directory, which has to wait until Login
  // has called back. Without the check below, dereferencing a missing code would be undefined.
  const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
  ASSERT_TRUE(code.has_value());
  bool failed = false;
  Await([&](APICaller::Action done) {
    api_->VerifyOtp(*code, done, [&](int, const std::string&) { failed = true; });
  });
  EXPECT_FALSE(failed);

  // The copy is the reference for three places that must agree: the player data in memory, what
  // the Saver loads, and the entry in the credential store under the Saver's key.
  const std::string token = data_->bearerTokenSaved;
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(GameData::Saver::LoadToken(), token) << "kept in the protected store";
  EXPECT_EQ(engine::CredentialStore::Shared().Get(GameData::Saver::BearerToken), token);
  EXPECT_GT(data_->userID, 0);
  EXPECT_EQ(data_->profileData.id, data_->userID);
  EXPECT_EQ(data_->profileData.email, "new.player@example.org");
  EXPECT_TRUE(data_->isStartGameBySignUp) << "a new account";
  EXPECT_EQ(data_->shell, 35000);
  EXPECT_EQ(data_->currentLevel, 1);
  EXPECT_EQ(data_->nextLevel, 2);
  EXPECT_EQ(levelUpdated, 1);
  EXPECT_EQ(shellChanged, 0) << "the sign-in sets shells without a change message";
  // No line collected up to this point may contain the token, so a log statement that prints a
  // whole answer or request header would fail here.
  for (const auto& line : Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;

  // The full profile reading goes through with the saved token and sends the change messages.
  Await([&](APICaller::Action done) { api_->GetProfile_All(done, nullptr); });
  // The count goes from 0 to 1, so this message comes from the full reading and not from the
  // sign-in. No unauthenticated view means the saved token was accepted.
  EXPECT_EQ(shellChanged, 1);
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 0);
}

TEST_F(AccountCallsTest, AFailedCodeCheckPassesTheServersMessageOrOtpIsInvalid) {
  const std::string email = "p@example.org";
  data_->EmailLoginEntered = email;
  Await([&](APICaller::Action done) { api_->Login(email, done); });

  struct Got {
    // The done flag is kept apart from the code and message, so the wait ends on any answer, even
    // one whose code or text equals the starting value.
    int code = 0;
    std::string message;
    bool done = false;
  };
  // Sends one code and returns what the error callback received. Success is a test failure here,
  // and the result is returned by value because each check waits for its own answer.
  auto verify = [&](const std::string& otp) {
    Got got;
    api_->VerifyOtp(otp, [] { ADD_FAILURE() << "no sign-in expected"; },
                    [&got](int code, const std::string& message) { got = {code, message, true}; });
    EXPECT_TRUE(PumpUntil([&] { return got.done; }));
    return got;
  };
  const auto sent = localserver::LatestOutboxCode(server_.dataDir(), email);
  ASSERT_TRUE(sent.has_value());
  const std::string right = *sent;
  // Picks a code that is sure to differ from the one sent: if \"4821\" was sent the wrong one is
  // \"0000\", and if \"0000\" was sent it is \"1111\".
  const std::string wrong = right == "0000" ? "1111" : "0000";
  const Got incorrect = verify(wrong);
  EXPECT_EQ(incorrect.code, 400);
  EXPECT_EQ(incorrect.message, "OTP is incorrect.");

  // The correct code is used with this injected failure, so the refusal comes from the failure and
  // not from the code, and the expected text is the caller's own fallback.
  localserver::Failure silent;
  silent.status = 400;
  silent.message = "";
  server_.InjectFailure("auth/verify-email-otp", silent);
  EXPECT_EQ(verify(right).message, "OTP is invalid.");
  // Neither refused check may leave a half-finished sign-in behind: there is no token and the user
  // id is still 0.
  EXPECT_TRUE(data_->bearerTokenSaved.empty());
  EXPECT_EQ(data_->userID, 0);
}

TEST_F(AccountCallsTest, AFailedCodeRequestReturnsThePlayerToTheEmailEntryView) {
  bool sent = false;
  api_->Login("not an address", [&] { sent = true; });
  // Waits for the traffic to end instead of for the callback, because the callback is expected not
  // to come.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(sent);
  EXPECT_EQ(Shown(ViewId::EnterEmailView), 1);
}

TEST_F(AccountCallsTest, TheFullProfileReadingWritesThePlayerData) {
  SignIn();
  // Both values differ from what the server answers, which shows what the reading touches: level 9
  // has to become 1, while the live rate of 3 has to stay although the cache receives 8.
  data_->customerSpawnRate = 3.0f;
  data_->profileData.level = 9;
  Await([&](APICaller::Action done) { api_->GetProfile_All(done, nullptr); });

  EXPECT_GT(data_->userID, 0);
  EXPECT_EQ(data_->profileData.id, data_->userID);
  EXPECT_EQ(data_->profileData.level, 1);
  EXPECT_FALSE(data_->profileData.staffs.empty());
  EXPECT_EQ(data_->shell, 35000);
  EXPECT_EQ(data_->oldShell, 35000) << "old and new equal: counters show the value without counting";
  EXPECT_EQ(data_->pearl, 50);
  EXPECT_EQ(data_->oldPearl, 50);
  EXPECT_EQ(shellChanged, 1);
  EXPECT_EQ(pearlChanged, 1);
  EXPECT_EQ(data_->miniGameTicket, 5);
  EXPECT_EQ(data_->oldMiniGameTicket, 5);
  EXPECT_EQ(data_->skipAdTicket, 2);
  EXPECT_EQ(data_->oldSkipAdTicket, 2);
  // The skip-ad count is filled in without its message, unlike shells and pearls, which send one
  // each. Code that shows this count cannot rely on the message after a full reading.
  EXPECT_EQ(skipAdTicketChanged, 0);
  EXPECT_FLOAT_EQ(data_->customerSpawnRateCache, 8.0f);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3.0f) << "the live rate is not touched here";
  EXPECT_EQ(data_->currentLevel, 1);
  EXPECT_EQ(data_->nextLevel, 2);
  EXPECT_EQ(levelUpdated, 1);
  EXPECT_FLOAT_EQ(data_->cookingTime, 5.0f) << "the configured default, the chef's bonus being 0";

  // The same call against a 500 answer has to take the failure callback, which has no parameters
  // here, and must leave the success callback alone.
  localserver::Failure down;
  down.status = 500;
  server_.InjectFailure("me/profile", down);
  bool failed = false;
  api_->GetProfile_All([] { ADD_FAILURE(); }, [&] { failed = true; });
  EXPECT_TRUE(PumpUntil([&] { return failed; }));
}

TEST_F(AccountCallsTest, TheChefsBonusShortensTheCookingTimeDownToZero) {
  // Builds a profile with a single staff member. The id defaults to 1, and the last case passes 2
  // with the same name and key and expects 0, so the bonus is found by id and not by the texts.
  auto chef = [](std::vector<Staff::DetailAttribute> attributes, int id = 1) {
    ProfileData p;
    p.staffs.push_back(Staff::StaffData(id, "Chef", "chef", std::move(attributes)));
    return p;
  };
  struct Case {
    const char* name;
    ProfileData profile;
    float bonus;
  };
  // The bonus arrives as text. Surrounding spaces and a plus sign are accepted, so \" +1.5 \"
  // gives 1.5, while text that is not a number counts as 0 and does not end in an exception.
  const Case cases[] = {
      {"no staff", ProfileData{}, 0},
      {"a chef without the attribute", chef({{1, "serve_speed", "3"}}), 0},
      {"a bonus", chef({{1, "serve_speed", "3"}, {2, "decrease_cooking_time", "2.5"}}), 2.5f},
      {"spaces and a sign", chef({{2, "decrease_cooking_time", " +1.5 "}}), 1.5f},
      {"an empty text", chef({{2, "decrease_cooking_time", ""}}), 0},
      {"not a number", chef({{2, "decrease_cooking_time", "fast"}}), 0},
      {"someone else's attribute", chef({{2, "decrease_cooking_time", "2"}}, 2), 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(APICaller::ChefCookingTimeBonus(c.profile), c.bonus) << c.name;

  ScriptedPeer peer;
  UsePeer(peer);
  // Each pair is the bonus and the resulting cooking time, starting from the default of 5: 5 - 2 =
  // 3, 5 - 5 = 0, and 5 - 9 = -4 is held at 0.
  const std::pair<const char*, float> answers[] = {{"2", 3.0f}, {"5", 0.0f}, {"9", 0.0f}};
  for (const auto& [bonus, cooking] : answers) {
    SCOPED_TRACE(bonus);
    // The answer is scripted anew in each round before the call. The bonus is spliced in between
    // quotes, because the attribute's value is a JSON string and not a number.
    peer.ScriptData("me/profile", std::string(R"({"id":4,"level":3,"staffs":[{"id":1,"attributes":[)") +
                                      R"({"name":"decrease_cooking_time","value":")" + bonus + R"("}]}]})");
    Await([&](APICaller::Action done) { api_->GetProfile_All(done, nullptr); });
    EXPECT_FLOAT_EQ(data_->cookingTime, cooking);
  }
}

TEST_F(AccountCallsTest, TheConfigurationReplacesTheListAndItsGettersTakeTheLastEntryOrTheDefault) {
  SignIn();
  Await([&](APICaller::Action done) { api_->GetConfigs(done, nullptr); });
  EXPECT_FALSE(data_->configs.empty());
  EXPECT_EQ(data_->GetMaxMiniGameTicket(), 99) << "the local server's configuration";

  ScriptedPeer peer;
  UsePeer(peer);
  // COOKING_TIME appears twice, so the order of the entries matters: 4 comes first and 7 is
  // expected. PEARL_COST and GOLDEN_SHELLS hold JSON inside a string, which has to be parsed a
  // second time to reach the prices and limits.
  peer.ScriptData("configs", R"([
      {"name":"COOKING_TIME","id":1,"value":"4"},
      {"name":"COOKING_TIME","id":2,"value":"7"},
      {"name":"KITCHEN_FURNITURE_INCENTIVE_SECONDS","id":3,"value":"0"},
      {"name":"PEARL_COST","id":4,"value":"{\"REFRESH_HARVEST_COOLDOWN_PRICE\":5,\"MAKEUP_ATTENDANCE_PRICE\":9}"},
      {"name":"GOLDEN_SHELLS","id":5,"value":"{\"MAX\":3,\"SHELLS\":500}"},
      {"name":"SHELL_FISH_RELEASE","id":6,"value":"44"}])");
  Await([&](APICaller::Action done) { api_->GetConfigs(done, nullptr); });
  EXPECT_EQ(data_->configs.size(), 6u) << "replaced as a whole";
  EXPECT_EQ(data_->Get_COOKING_TIME(), 7) << "the last entry of a name wins";
  // The first reading gave 99, so a 1 here also proves that nothing of the earlier list is left
  // over.
  EXPECT_EQ(data_->GetMaxMiniGameTicket(), 1) << "missing: the getter's default";
  EXPECT_EQ(data_->GetHarvestCooldown_Hours(), 3);
  // The script sends 0 seconds, yet 60 is expected, so a zero from the configuration does not
  // reach this field as it stands.
  EXPECT_FLOAT_EQ(data_->timeKitchenIncentiveSec, 60.0f);
  EXPECT_EQ(data_->PearlCostRefreshHarvestItem, 5);
  EXPECT_EQ(data_->PearlCostMakeUpSignIn, 9);
  EXPECT_EQ(data_->MaxGoldBag, 3);
  EXPECT_EQ(data_->ShellsFromGoldBag, 500);
  EXPECT_EQ(data_->MaxTrashSpawnCapacity, 3);
  EXPECT_FLOAT_EQ(data_->TrashSpawnIntervalSeconds, 30.0f);
  EXPECT_EQ(data_->ShellFishRelease, 44);

  peer.Script("configs", 503, R"({"code":503,"message":"Maintenance.","data":null})");
  // Zero stands for \"not answered yet\", and the wait below ends once the error callback stores
  // the real code.
  int errorCode = 0;
  api_->GetConfigs([] { ADD_FAILURE(); }, [&](int code, const std::string&) { errorCode = code; });
  ASSERT_TRUE(PumpUntil([&] { return errorCode != 0; }));
  EXPECT_EQ(errorCode, 503);
  EXPECT_TRUE(Logged("Error api returns: Maintenance.")) << "the default handler runs first";
  // A failed reading leaves the list of the last good one in place.
  EXPECT_EQ(data_->configs.size(), 6u);
}

TEST_F(AccountCallsTest, TheThreeMinimumReadingsWriteDifferentParts) {
  ScriptedPeer peer;
  UsePeer(peer);
  // One answer serves all three calls. Its numbers differ from each other and from the starting
  // value 1, so a number written into the wrong field, or not written at all, is caught.
  peer.ScriptData("me/profile", R"({"shell":900,"pearl":40,"ticket":3,"gachapon_token":2,"skip_ad_ticket":4,)"
                                R"("is_claimed_today_free_pearl":true,"is_claimed_today_golden_bag":true,)"
                                R"("free_gachapon_token":8,"ad_watch_ticket_time_left":6,)"
                                R"("ad_watch_free_pearl_time_left":7,"ad_watch_gachapon_token_time_left":9})");
  struct Case {
    const char* name;
    std::function<void(APICaller::Action)> call;
    // Says which group of fields the call is expected to write: the currencies, the daily claims
    // and ad counts in the profile, or just the mini-game ticket with its remaining ads.
    bool currencies, profileFlags, ticketOnly;
  };
  const Case cases[] = {
      {"GetProfile_UpdateCurrency", [&](APICaller::Action done) { api_->GetProfile_UpdateCurrency(done); }, true,
       false, false},
      {"GetProfile_Minimum", [&](APICaller::Action done) { api_->GetProfile_Minimum(done); }, true, true, false},
      {"CallProfileToGetMiniGameTicket", [&](APICaller::Action done) { api_->CallProfileToGetMiniGameTicket(done); },
       false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts again from 1 and an empty profile. Otherwise a field written by the case
    // before would pass for one written by this call.
    data_->shell = data_->oldShell = 1;
    data_->pearl = data_->skipAdTicket = data_->miniGameTicket = data_->gachaponToken = 1;
    data_->oldMiniGameTicket = data_->watchAdForMnGameTicketRemain = 1;
    data_->profileData = ProfileData{};
    Await(c.call);
    // The ticket count is the one value that all three calls write, so it is 3 in every case,
    // while its old value stays at 1.
    const bool ticket = c.currencies || c.ticketOnly;
    EXPECT_EQ(data_->shell, c.currencies ? 900 : 1);
    EXPECT_EQ(data_->oldShell, 1) << "counted from the current value";
    EXPECT_EQ(data_->pearl, c.currencies ? 40 : 1);
    EXPECT_EQ(data_->skipAdTicket, c.currencies ? 4 : 1);
    EXPECT_EQ(data_->gachaponToken, c.currencies ? 2 : 1);
    EXPECT_EQ(data_->miniGameTicket, ticket ? 3 : 1);
    EXPECT_EQ(data_->oldMiniGameTicket, 1);
    // The answer's 6 has two destinations: the ticket-only call puts it here, and the minimum
    // reading puts it into the profile instead.
    EXPECT_EQ(data_->watchAdForMnGameTicketRemain, c.ticketOnly ? 6 : 1);
    EXPECT_EQ(data_->profileData.isFreePearlClaimedToday, c.profileFlags);
    EXPECT_EQ(data_->profileData.isGoldenShellBagWasClaimedToday, c.profileFlags);
    EXPECT_EQ(data_->profileData.freeGachaponToken, c.profileFlags ? 8 : 0);
    EXPECT_EQ(data_->profileData.numberWatchAdToMakeUpForMiniGameTicket, c.profileFlags ? 6 : 0);
    EXPECT_EQ(data_->profileData.numberWatchAdToMakeUpForFreePearl, c.profileFlags ? 7 : 0);
    EXPECT_EQ(data_->profileData.numberWatchAdToMakeUpForFreeGachapon, c.profileFlags ? 9 : 0);
  }
}

TEST_F(AccountCallsTest, TheCoreReadingKeepsASpecialCustomersSpawnRateAndTheLevelUnlessLevellingUp) {
  SignIn();
  struct Case {
    bool isLevelUp;
    bool overridden;
    int level;
    // The level and live spawn rate expected after the reading. Both start at 9 and 3, and the
    // server answers 1 and 8.
    float liveRate;
  };
  // In the first case the reading is no level-up and the rate is overridden, so 9 and 3 survive.
  // In the second both come from the server, as 1 and 8. The cached rate becomes 8 either way.
  const Case cases[] = {{false, true, 9, 3.0f}, {true, false, 1, 8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isLevelUp);
    data_->profileData = ProfileData{};
    data_->profileData.level = 9;
    data_->customerSpawnRate = 3.0f;
    data_->spawnRateChangedBy_Cranky = c.overridden;
    Await([&](APICaller::Action done) { api_->GetProfile_Core(c.isLevelUp, done); });
    EXPECT_EQ(data_->profileData.level, c.level);
    EXPECT_FLOAT_EQ(data_->customerSpawnRateCache, 8.0f);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, c.liveRate);
    EXPECT_FALSE(data_->profileData.customers.empty());
    EXPECT_FALSE(data_->profileData.orderableRecipes.empty());
  }
}

TEST_F(AccountCallsTest, AFailedCoreReadingIsDroppedWithoutACallbackOrAnErrorLine) {
  SignIn();
  localserver::Failure down;
  down.status = 500;
  down.message = "Down for repairs.";
  server_.InjectFailure("me/profile", down);
  data_->profileData.level = 9;
  bool called = false;
  // Passing true matters: a successful reading would then replace level 9, so the unchanged 9
  // below shows that the failed answer was dropped.
  api_->GetProfile_Core(true, [&] { called = true; });
  ASSERT_TRUE(PumpUntilIdle());
  // A few more frames after the traffic has ended give a late callback the chance to show itself.
  eng().RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(data_->profileData.level, 9);
  EXPECT_FALSE(Logged("Error api returns"));
  EXPECT_FALSE(Logged("Down for repairs.", engine::LogType::Error));
  EXPECT_TRUE(Logged("status code: 500")) << "the answer log still has it";
}

TEST_F(AccountCallsTest, UsingASkipAdTicketLowersTheCountWithoutAChangeMessage) {
  SignIn();
  Await([&](APICaller::Action done) { api_->GetProfile_All(done, nullptr); });
  ASSERT_EQ(data_->skipAdTicket, 2);
  Await([&](APICaller::Action done) { api_->UseSkipAdTicket(done); });
  EXPECT_EQ(data_->skipAdTicket, 1);
  // The old value keeps the 2 while the count drops to 1, and a reader comparing the two sees the
  // difference.
  EXPECT_EQ(data_->oldSkipAdTicket, 2);
  EXPECT_EQ(skipAdTicketChanged, 0);

  // All fields start at -1, so a count of 0 or more must have come from the answer.
  StatisticData stats(-1, -1, -1, -1);
  bool got = false;
  api_->GetProfile_Statistics([&](StatisticData s) {
    stats = s;
    got = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return got; }));
  EXPECT_GE(stats.customers_served, 0);
}

TEST_F(AccountCallsTest, ATutorialIsMarkedLocallyAndOnTheServerAndLocallyAloneWithoutNetwork) {
  SignIn();
  data_->playingTutorialUnlockRecipeAtLv3 = true;
  api_->SaveTutorial_Lv2_MiniGame();
  api_->SaveTutorial_Lv3_UnlockRecipe();
  // Checked before any frame runs: the flag and the local list change within the call itself,
  // without waiting for the server.
  EXPECT_FALSE(data_->playingTutorialUnlockRecipeAtLv3);
  EXPECT_TRUE(data_->profileData.IsShowedTutorial("unlock-recipe"));
  // The local list reads as the server keeps it.
  const std::string local = data_->profileData.tutorialsShowed;
  EXPECT_EQ(local, "mini-game,unlock-recipe");
  // Both reports must be answered before the profile is read again, or the reading could overtake
  // them and return a shorter list.
  ASSERT_TRUE(PumpUntilIdle());
  Await([&](APICaller::Action done) { api_->GetProfile_All(done, nullptr); });
  // The two reports travel side by side, so the server may have taken them
  // in either order.
  const auto keys = [](const std::string& list) {
    // A set ignores order but also hides duplicates, so the lengths are compared as well: a second
    // \"mini-game\" would leave the set equal but make the 23 characters 33.
    std::set<std::string> out;
    std::stringstream in(list);
    for (std::string key; std::getline(in, key, ',');) out.insert(key);
    return out;
  };
  EXPECT_EQ(keys(data_->profileData.tutorialsShowed), keys(local)) << "the server recorded both";
  EXPECT_EQ(data_->profileData.tutorialsShowed.size(), local.size()) << "each once, comma-separated";

  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  bool sent = false;
  api_->UpdateIntroPlayed("cabin", [&] { sent = true; });
  EXPECT_TRUE(data_->profileData.IsShowedTutorial("cabin"));
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
  // Without network no request may even be queued, so the test just runs some frames, and the
  // callback must stay silent.
  EXPECT_TRUE(api_->connectionDatas.empty());
  eng().RunFrames(10);
  EXPECT_FALSE(sent);
}

TEST_F(AccountCallsTest, AfterLogoutTheTokenIsRefusedAndDeletingTheAccountSucceeds) {
  SignIn("leaving@example.org");
  Await([&](APICaller::Action done) { api_->Logout(done, nullptr); });
  // Neither callback may run for a refused token. The refusal shows as the unauthenticated view,
  // whose count of 1 here becomes 2 after the deleted account's call.
  api_->GetProfile_All([] { ADD_FAILURE() << "the token was revoked"; }, [] { ADD_FAILURE(); });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 1);

  SignIn("leaving@example.org");
  Await([&](APICaller::Action done) { api_->DeleteAccount(done, nullptr); });
  api_->GetProfile_All([] { ADD_FAILURE() << "the account is gone"; }, nullptr);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 2);
}

}  // namespace
