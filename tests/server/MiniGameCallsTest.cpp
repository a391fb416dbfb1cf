// Mini-game, Fish Race stable and gachapon calls against the local game
// server: what goes out on the wire, and what the client does with each
// answer and failure.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/Reachability.h"
#include "server/APICaller.h"
#include "server/Records/MiniGameRecords.h"
#include "tests/support/server/ProgressLog.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Condition = PlayerProgress::Condition;
using Rewards = std::vector<MiniGameData::RewardAfterPlayingRoundData>;
using FishList = std::vector<FishRace::ApiFishData>;

// These ids select the game in the request path, so a Fish Race round goes to
// /api/mini-game/2/play. They also feed LevelRecord: level 3 of game 1 is record 1003.
constexpr int kPrepRumble = 1;
constexpr int kFishRace = 2;
constexpr int kVedovere = 3;

// The level record id the level list gives a game's level.
constexpr int LevelRecord(int game, int level) { return game * 1000 + level; }

// Adds a hand-driven server clock and a few complete exchanges to the server fixture. Calls on
// api_ hand back their answers through callbacks while the test pumps, so each helper starts a
// call, pumps until its callback has set a flag, and then returns the result as a plain value. The
// helpers expect a signed-in player, which is why the tests call SignIn first.
class MiniGameCallsTest : public servertest::ServerTest {
 protected:
  // The server keeps this function and asks it for the time on demand, so a change to now_ takes
  // effect without setting the clock again. now_ is already initialised when the constructor body
  // runs.
  MiniGameCallsTest() { server_.SetClock([this] { return now_.load(); }); }
  // The server outlives the fixture's members: its clock must not read now_ after them.
  ~MiniGameCallsTest() override { server_.SetClock(nullptr); }
  // A shift takes its time before its stars are submitted.
  void PlayedAShift() { now_ += 60; }
  // Time stands still unless PlayedAShift moves it, so the outcome of time rules such as a fish's
  // rest doesn't depend on how fast a test runs. Being atomic, it may be read from another thread
  // while the test adds to it.
  std::atomic<std::int64_t> now_{1'700'049'600};

  // Asks the server afresh on each call, so two calls around an action show what that action
  // changed.
  FishList Stable() {
    FishList stable;
    // A separate flag marks the answer, because an empty stable is a valid one: waiting for a
    // non-empty list would not end well after a release.
    bool done = false;
    api_->GetListFish(
        [&](FishList list) {
          stable = std::move(list);
          done = true;
        },
        nullptr);
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return stable;
  }

  // The tutorial's fish, given once to a new player.
  int TutorialFish() {
    // This call takes no callbacks and doesn't return the fish's id. The helper therefore waits
    // for all traffic to end and reads the id from the stable, which must hold exactly that one
    // fish.
    api_->GetFishReward_Tutorial();
    EXPECT_TRUE(PumpUntilIdle());
    const FishList stable = Stable();
    EXPECT_EQ(stable.size(), 1u);
    // 0 stands for no fish, and the caller asserts a greater id before going on.
    return stable.empty() ? 0 : stable.front().id;
  }

  // Plays and submits one round of Prep Rumble.
  Rewards PlayRound(int level, int stars) {
    // The start takes the plain level number, while the submit below takes the record id: for
    // level 2 that is 2 here and 1002 there. The -1 before it fills the fish argument, which Prep
    // Rumble doesn't use.
    EXPECT_TRUE(Await([&](auto ok, auto error) {
                  api_->PlayMiniGame(kPrepRumble, PlayMiniGameType::TYPE_MINI_GAME_TICKET, ok, error, -1, level);
                }).succeeded);
    PlayedAShift();
    Rewards rewards;
    bool done = false;
    api_->SubmitEndGame(kPrepRumble, LevelRecord(kPrepRumble, level), stars,
                        [&](Rewards list) {
                          rewards = std::move(list);
                          done = true;
                        },
                        [&](int, const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    // The rewards arrive before the currency refresh has even started. Without this second wait a
    // caller could read data_->shell while it still holds the old amount.
    EXPECT_TRUE(PumpUntilIdle());
    return rewards;
  }
};

// Each row gives a label, the call, and the expected verb, path, query and body fields. Most
// callbacks are null because the request alone is under test, and ids such as 17 or 42 need not
// exist for that.
TEST_F(MiniGameCallsTest, EachOperationSendsItsVerbPathAndFieldsInOrder) {
  SignIn();
  // A missing id is treated differently by call: a round played with fish -1, or with the argument
  // left out, sends no fish_id, while an upgrade with food -1 still sends food_fish_id as "-1".
  // Changing either would alter what the server receives.
  ExpectWire({
      {"mini-game list", [&] { api_->ListAllMiniGame(nullptr); }, "GET", "/api/mini-game", "", {}},
      {"levels", [&] { api_->GetListLevel(kVedovere, nullptr, nullptr); }, "GET", "/api/mini-game/3", "", {}},
      {"Prep Rumble round, ticket",
       [&] { api_->PlayMiniGame(kPrepRumble, PlayMiniGameType::TYPE_MINI_GAME_TICKET, nullptr, nullptr, -1); },
       "PATCH", "/api/mini-game/1/play", "", {{"type", "ticket"}}},
      {"Vedovere Zizozi round, ad",
       [&] { api_->PlayMiniGame(kVedovere, PlayMiniGameType::TYPE_AD, nullptr, nullptr); }, "PATCH",
       "/api/mini-game/3/play", "", {{"type", "watched_ad"}}},
      {"Fish Race round", [&] { api_->PlayMiniGame(kFishRace, PlayMiniGameType::TYPE_AD, nullptr, nullptr, 42); },
       "PATCH", "/api/mini-game/2/play", "", {{"type", "watched_ad"}, {"fish_id", "42"}}},
      {"round submit", [&] { api_->SubmitEndGame(kFishRace, 7, 3, nullptr, nullptr); }, "PATCH",
       "/api/mini-game/2/level/7/reward", "", {{"star", "3"}}},
      {"star rewards", [&] { api_->GetListStarRewards(kVedovere, nullptr); }, "GET", "/api/mini-game/3/reward", "", {}},
      {"star reward claim", [&] { api_->ClaimMiniGameStarReward(kPrepRumble, 103, nullptr); }, "PATCH",
       "/api/mini-game/1/reward/103", "", {}},
      {"fish kinds", [&] { (void)api_->GetAllFishAsync(); }, "GET", "/api/fish/all", "", {}},
      {"stable", [&] { api_->GetListFish(nullptr, nullptr); }, "GET", "/api/fish", "", {}},
      {"release", [&] { api_->ReleaseFish(17, nullptr, nullptr); }, "DELETE", "/api/fish/17", "", {}},
      {"end of rest, the price not sent", [&] { api_->ResetCooldownFish(17, 5, nullptr, nullptr); }, "PATCH",
       "/api/fish/17/refresh", "", {}},
      {"upgrade", [&] { api_->UpgradeFish(17, 18, nullptr, nullptr); }, "PATCH", "/api/fish/17/upgrade", "",
       {{"food_fish_id", "18"}}},
      {"upgrade without food", [&] { api_->UpgradeFish(17, -1, nullptr, nullptr); }, "PATCH",
       "/api/fish/17/upgrade", "", {{"food_fish_id", "-1"}}},
      {"tutorial fish", [&] { api_->GetFishReward_Tutorial(); }, "PATCH", "/api/fish/reward", "", {}},
      {"free draw", [&] { api_->DrawGachapon(1, "", nullptr, nullptr); }, "PATCH", "/api/gachapon/gacha", "",
       {{"time", "1"}, {"type", ""}}},
      {"ten draws", [&] { api_->DrawGachapon(10, "pearl", nullptr, nullptr); }, "PATCH", "/api/gachapon/gacha", "",
       {{"time", "10"}, {"type", "pearl"}}},
      {"accessories", [&] { api_->GetListAccessory(nullptr, nullptr); }, "GET", "/api/gachapon/accessory", "", {}},
      {"equip", [&] { api_->EquipAccessory(502, 1); }, "PATCH", "/api/gachapon/accessory/502/equip", "",
       {{"staff_id", "1"}}},
      {"unequip", [&] { api_->UnEquipAccessory(4); }, "PATCH", "/api/gachapon/accessory/unequip", "",
       {{"staff_id", "4"}}},
  });
}

TEST_F(MiniGameCallsTest, TheListsAndLevelsReachTheCallerAsRecords) {
  SignIn();
  std::vector<MiniGameData::ListMiniGame> games;
  // No error callback is passed, so a failure shows up as the wait below ending with games still
  // empty.
  api_->ListAllMiniGame([&](std::vector<MiniGameData::ListMiniGame> list) { games = std::move(list); });
  ASSERT_TRUE(PumpUntil([&] { return !games.empty(); }));
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[1].id, kFishRace);
  EXPECT_EQ(games[1].name, "Fish Race");
  EXPECT_FALSE(games[1].description.empty());

  MiniGameData::GameLevelData levels;
  // The expected answer for a new player is mostly zero and false, which an untouched record could
  // match too. The flag proves that the values checked came from the server.
  bool gotLevels = false;
  api_->GetListLevel(
      kPrepRumble,
      [&](MiniGameData::GameLevelData answer) {
        levels = std::move(answer);
        gotLevels = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gotLevels; }));
  EXPECT_EQ(levels.currentLevel, 1);
  EXPECT_EQ(levels.totalStars, 0);
  EXPECT_FALSE(levels.hasReward);
  ASSERT_FALSE(levels.levels.empty());
  EXPECT_EQ(levels.levels[0].mini_game_id, kPrepRumble);
  EXPECT_EQ(levels.levels[0].level, 1);

  std::vector<RewardByStarData> stars;
  api_->GetListStarRewards(kPrepRumble, [&](std::vector<RewardByStarData> list) { stars = std::move(list); });
  ASSERT_TRUE(PumpUntil([&] { return !stars.empty(); }));
  EXPECT_EQ(stars[0].star, 10);
  // The same item id is used for the reward of a Prep Rumble round, and the claim test sees these
  // 2000 arrive as shells.
  EXPECT_EQ(stars[0].rewardData.id, 221);
  EXPECT_EQ(stars[0].rewardData.quantity, 2000);
  EXPECT_FALSE(stars[0].canClaim);
  EXPECT_FALSE(stars[0].WasClaimed());
  // This is the id a claim puts in its path, not the number of stars: the claim test passes 101 to
  // ask for the 10-star reward.
  EXPECT_EQ(stars[0].userMiniGameRewardID, 101);
}

TEST_F(MiniGameCallsTest, ASubmittedRoundPassesItsRewardsThenReportsTheRoundThenRefreshesTheCurrencies) {
  SignIn();
  servertest::ProgressLog progress;
  // The server refuses a submit without a started round, so this must succeed before anything else
  // is worth checking.
  ASSERT_TRUE(Await([&](auto ok, auto error) {
                api_->PlayMiniGame(kPrepRumble, PlayMiniGameType::TYPE_MINI_GAME_TICKET, ok, error);
              }).succeeded);
  PlayedAShift();
  // Signing in alone leaves the client's balance at zero. The 35200 expected at the end must
  // therefore come from the refresh.
  EXPECT_EQ(data_->shell, 0) << "nothing read yet";

  // Drops the sign-in and play requests, so that index 0 below is the submit and index 1 the
  // refresh.
  server_.ClearReceived();
  Rewards rewards;
  // Both flags start at the failing value. If the callback were not to run, the checks below would
  // fail instead of passing by default.
  bool reportedBeforeTheCaller = true;
  bool refreshStarted = true;
  api_->SubmitEndGame(kPrepRumble, LevelRecord(kPrepRumble, 1), 2,
                      [&](Rewards list) {
                        rewards = std::move(list);
                        // The order can only be seen from inside the callback: once the traffic
                        // has ended, the round has been reported and the refresh is over,
                        // whichever came first.
                        reportedBeforeTheCaller = progress.Sum(Condition::AfterMiniGame) != 0;
                        refreshStarted = InFlight("me/profile");
                      },
                      [&](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return !rewards.empty(); }));
  ASSERT_TRUE(PumpUntilIdle());

  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].id, 221);
  // Two stars earn 200 shells here; the claim test counts 300 for each three-star round.
  EXPECT_EQ(rewards[0].quantity, 200);
  EXPECT_FALSE(rewards[0].rewardName.empty());
  EXPECT_FALSE(reportedBeforeTheCaller) << "the caller hears of the rewards first";
  EXPECT_FALSE(refreshStarted) << "the refresh comes last";
  EXPECT_EQ(progress.reports, (std::vector<std::pair<Condition, int>>{{Condition::AfterMiniGame, 1}}))
      << "the round, once";

  const auto sent = server_.received();
  // Exactly two requests, the submit and one refresh, so a second refresh would fail here as well.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].method, "GET");
  EXPECT_EQ(sent[1].path, "/api/me/profile");
  EXPECT_EQ(sent[1].query, "all=0");
  EXPECT_EQ(data_->shell, 35000 + 200) << "the refreshed shells include the round's reward";
  EXPECT_EQ(data_->miniGameTicket, 4) << "the round's ticket is gone";
}

TEST_F(MiniGameCallsTest, ARejectedRoundSubmitGivesTheServersMessageAndNothingElse) {
  SignIn();
  // Created before the submit so that a report made during the call would be recorded.
  servertest::ProgressLog progress;
  server_.ClearReceived();
  // Filled by hand in the error callback: succeeded is false, failed is true, then come the code
  // and message. The last member, defaultHandlerFirst, stays false and is not checked; the log is
  // searched for the default handler's line instead.
  CallOutcome out;
  api_->SubmitEndGame(
      kPrepRumble, LevelRecord(kPrepRumble, 1), 3, [](Rewards) { ADD_FAILURE() << "no round was started"; },
      [&](int code, const std::string& message) { out = {false, true, code, message, false}; });
  ASSERT_TRUE(PumpUntil([&] { return out.failed; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(out.code, 400);
  EXPECT_EQ(out.message, "Start a round before submitting it.");
  EXPECT_FALSE(Logged("Error api returns:")) << "the caller's handler stands in for the default one";
  EXPECT_TRUE(progress.reports.empty()) << "a refused round is not reported";
  EXPECT_EQ(server_.received().size(), 1u) << "no currency refresh";
}

TEST_F(MiniGameCallsTest, AFishRaceRoundRacesTheChosenFishAndTheStableFollowsTheServer) {
  SignIn();
  bool loaded = false;
  // Loads the pearls into data_ first, so that the later checks compare against a real balance of
  // 50 and not the zero that follows signing in.
  api_->GetProfile_All([&] { loaded = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  const int fish = TutorialFish();
  // Stops here if TutorialFish found nothing, because the steps below all depend on a real fish
  // id.
  ASSERT_GT(fish, 0);
  FishList stable = Stable();
  EXPECT_EQ(stable[0].item_id, 226);
  EXPECT_EQ(stable[0].star, 0);
  EXPECT_EQ(stable[0].last_raced_at, "") << "a new fish is not resting";
  EXPECT_FALSE(stable[0].attributes.empty());

  // Makes the play request the first one recorded, which the at(0) below relies on.
  server_.ClearReceived();
  ASSERT_TRUE(Await([&](auto ok, auto error) {
                api_->PlayMiniGame(kFishRace, PlayMiniGameType::TYPE_MINI_GAME_TICKET, ok, error, fish);
              }).succeeded);
  EXPECT_EQ(server_.received().at(0).fields, (Fields{{"type", "ticket"}, {"fish_id", std::to_string(fish)}}));
  EXPECT_NE(Stable().at(0).last_raced_at, "") << "the fish rests after its race";

  // The clock has not moved since the first race, so the fish is certain to be resting still.
  const CallOutcome again = Await([&](auto ok, auto error) {
    api_->PlayMiniGame(kFishRace, PlayMiniGameType::TYPE_MINI_GAME_TICKET, ok, error, fish);
  });
  EXPECT_TRUE(again.failed);
  EXPECT_EQ(again.message, "That fish is still resting.");
  EXPECT_TRUE(again.defaultHandlerFirst);

  // The rest is bought back on the server; the client deducts no pearls itself.
  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->ResetCooldownFish(fish, 5, ok, error); }).succeeded);
  // The call has already succeeded, yet the balance is the old one. It drops only after the
  // profile refresh below brings the server's figure.
  EXPECT_EQ(data_->pearl, 50);
  EXPECT_EQ(Stable().at(0).last_raced_at, "");
  bool refreshed = false;
  api_->GetProfile_UpdateCurrency([&] { refreshed = true; });
  ASSERT_TRUE(PumpUntil([&] { return refreshed; }));
  EXPECT_LT(data_->pearl, 50) << "the server charged for it";

  // The fish must still be in the stable for this check: a missing fish would be answered with a
  // 404 and a different message.
  const CallOutcome selfFed = Await([&](auto ok, auto error) { api_->UpgradeFish(fish, fish, ok, error); });
  EXPECT_TRUE(selfFed.failed);
  EXPECT_EQ(selfFed.message, "A fish cannot eat itself.");
  EXPECT_TRUE(selfFed.defaultHandlerFirst);

  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->ReleaseFish(fish, ok, error); }).succeeded);
  // The released fish was the only one, so the stable is empty again.
  EXPECT_TRUE(Stable().empty());
}

TEST_F(MiniGameCallsTest, FailuresReachTheDefaultHandlerThenTheCallersErrorCallback) {
  SignIn();
  localserver::Failure down;
  down.status = 503;
  down.message = "Accessories are being polished.";
  server_.InjectFailure("gachapon/accessory", down);
  struct Case {
    const char* name;
    // All calls are brought to this one shape so that Await can drive them. Those whose success
    // callback receives data are wrapped in a lambda that drops the data and calls ok.
    std::function<void(APICaller::Action, APICaller::OnError)> call;
    int code;
    // Null means the wording is left open; the loop then only requires that the message is not
    // empty.
    const char* message;
  };
  // Refusals depend on what the server looks at first. Fish 9999 is missing in both upgrade rows,
  // but food -1 gives 400 while food 9998 gives 404, so the food is checked before the stable. The
  // two ids in the latter row differ to keep clear of the rule against a fish eating itself.
  const std::vector<Case> cases = {
      {"an unknown game's levels",
       [&](APICaller::Action ok, APICaller::OnError error) {
         api_->GetListLevel(9, [ok](MiniGameData::GameLevelData) { ok(); }, error);
       },
       404, "Mini-game not found."},
      {"an unknown play type",
       [&](APICaller::Action ok, APICaller::OnError error) { api_->PlayMiniGame(kPrepRumble, "coins", ok, error); },
       400, "The type must be ticket, watched_ad or tutorial."},
      {"a Fish Race round without a fish",
       [&](APICaller::Action ok, APICaller::OnError error) {
         api_->PlayMiniGame(kFishRace, PlayMiniGameType::TYPE_AD, ok, error);
       },
       400, nullptr},
      {"a fish not in the stable",
       [&](APICaller::Action ok, APICaller::OnError error) { api_->ReleaseFish(9999, ok, error); }, 404,
       "That fish is not in your stable."},
      {"the rest of a fish not in the stable",
       [&](APICaller::Action ok, APICaller::OnError error) { api_->ResetCooldownFish(9999, 5, ok, error); }, 404,
       "That fish is not in your stable."},
      {"an upgrade without food",
       [&](APICaller::Action ok, APICaller::OnError error) { api_->UpgradeFish(9999, -1, ok, error); }, 400,
       nullptr},
      {"an upgrade of a fish not in the stable",
       [&](APICaller::Action ok, APICaller::OnError error) { api_->UpgradeFish(9999, 9998, ok, error); }, 404,
       "That fish is not in your stable."},
      {"the accessory list",
       [&](APICaller::Action ok, APICaller::OnError error) {
         api_->GetListAccessory([ok](std::vector<AccessoryItemDetail>) { ok(); }, error);
       },
       503, "Accessories are being polished."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CallOutcome out = Await(c.call);
    EXPECT_FALSE(out.succeeded);
    // An assertion ends the whole test, so the rows after a call that did not fail are not run.
    // The trace above names the row at fault.
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.code, c.code);
    if (c.message != nullptr) EXPECT_EQ(out.message, c.message);
    EXPECT_FALSE(out.message.empty());
    EXPECT_TRUE(out.defaultHandlerFirst);
  }
}

TEST_F(MiniGameCallsTest, AFailedStarRewardListingIsDroppedWithoutAnErrorLine) {
  SignIn();
  localserver::Failure down;
  down.status = 500;
  down.message = "Stars are offline.";
  down.method = "GET";
  // The {id} part stands for the game's id, so the failure applies to the request for game 1
  // below.
  server_.InjectFailure("mini-game/{id}/reward", down);
  bool called = false;
  api_->GetListStarRewards(kPrepRumble, [&](std::vector<RewardByStarData>) { called = true; });
  // The call reports no failure to its caller, so there is no callback to wait for; the end of all
  // traffic is the signal that it is over.
  ASSERT_TRUE(PumpUntilIdle());
  // Shows that the request really went out, so the silence checked next is not that of a call that
  // was never made.
  EXPECT_EQ(server_.received().back().path, "/api/mini-game/1/reward");
  EXPECT_FALSE(called);
  EXPECT_FALSE(Logged("Error api returns"));
  EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

TEST_F(MiniGameCallsTest, AStarRewardClaimStartsTheRefreshAndCallsSuccessWithoutWaitingForIt) {
  SignIn();
  bool called = false;
  // A new player has no stars, so this claim is refused. It leaves called false, which lets the
  // second claim reuse the flag.
  api_->ClaimMiniGameStarReward(kPrepRumble, 101, [&] { called = true; });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(called);
  EXPECT_TRUE(Logged("Error api returns: Collect 10 stars first."));

  // Four rounds of three stars give 12, enough for the 10-star reward, where three rounds would
  // stop at 9. Each round must also yield two rewards.
  for (int level = 1; level <= 4; ++level) ASSERT_EQ(PlayRound(level, 3).size(), 2u) << level;
  const int shellsBefore = data_->shell;
  EXPECT_EQ(shellsBefore, 35000 + 4 * 300);
  bool refreshInFlight = false;
  int shellsAtSuccess = 0;
  api_->ClaimMiniGameStarReward(kPrepRumble, 101, [&] {
    // The state is captured at the moment of success. Shells still at 36200 with the refresh in
    // flight show that success does not wait for it; the answer then brings 38200.
    called = true;
    refreshInFlight = InFlight("me/profile?all=0");
    shellsAtSuccess = data_->shell;
  });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(refreshInFlight) << "the refresh was started first";
  EXPECT_EQ(shellsAtSuccess, shellsBefore) << "and its answer had not come yet";
  EXPECT_EQ(data_->shell, shellsBefore + 2000);
}

TEST_F(MiniGameCallsTest, TheFishKindsComeBackThroughTheTask) {
  SignIn();
  auto task = api_->GetAllFishAsync();
  // The answer comes in while the test pumps, so the result is read only once the task has
  // completed.
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  const auto& kinds = task.Result();
  EXPECT_EQ(kinds.code, 200);
  // The item ids run from 226 to 239, which is 14 kinds with both ends counted.
  ASSERT_EQ(kinds.data.size(), 14u);
  EXPECT_EQ(kinds.data.front().item_id, 226);
  EXPECT_EQ(kinds.data.back().item_id, 239);
  EXPECT_EQ(kinds.data.front().attributes.size(), 6u) << "a speed for each star index, 0 to 5";
  EXPECT_FLOAT_EQ(kinds.data.front().attributes[1], 1.2f);

  localserver::Failure down;
  down.status = 500;
  down.message = "The aquarium is closed.";
  down.count = 1;
  server_.InjectFailure("fish/all", down);
  auto failed = api_->GetAllFishAsync();
  ASSERT_TRUE(PumpUntil([&] { return failed.IsCompleted(); }));
  // The task has no error callback: a failure completes it like a success, and callers must look
  // at the code before using data, which is then empty.
  EXPECT_EQ(failed.Result().code, 500);
  EXPECT_EQ(failed.Result().message, "The aquarium is closed.");
  EXPECT_TRUE(failed.Result().data.empty());

  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  auto offline = api_->GetAllFishAsync();
  // Checked without pumping first, so the task must already be complete when the call returns. The
  // code is 0 because no server answered.
  EXPECT_TRUE(offline.IsCompleted()) << "without network the task ends at once";
  EXPECT_EQ(offline.Result().code, 0);
  EXPECT_EQ(offline.Result().message, APICaller::MESSAGE_NO_CONNECTION);
}

TEST_F(MiniGameCallsTest, ADrawGivesItsPrizesAndAShortBalanceFailsWithTheServersMessage) {
  SignIn();
  std::vector<GachaponItem> prizes;
  api_->DrawGachapon(1, "", [&](std::vector<GachaponItem> list) { prizes = std::move(list); },
                     [](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return !prizes.empty(); }));
  ASSERT_EQ(prizes.size(), 1u);
  EXPECT_FALSE(prizes[0].type.empty());
  // The prize carries its item's id twice, directly and in the nested record, and the two must
  // agree.
  EXPECT_EQ(prizes[0].item.id, prizes[0].item_id);

  CallOutcome out;
  // Ten draws cost more tokens than the player has. The server decides that, so the request is
  // sent and comes back as a 400.
  api_->DrawGachapon(10, "", [](std::vector<GachaponItem>) { ADD_FAILURE() << "one or two tokens only"; },
                     [&](int code, const std::string& message) { out = {false, true, code, message, false}; });
  ASSERT_TRUE(PumpUntil([&] { return out.failed; }));
  EXPECT_EQ(out.code, 400);
  EXPECT_EQ(out.message, "Not enough gachapon tokens.");
  EXPECT_FALSE(Logged("Error api returns:")) << "the caller's handler stands in for the default one";
}

TEST_F(MiniGameCallsTest, EquippingReportsNothingBackAndARefusalOnlyReachesTheLog) {
  SignIn();
  // Counts the default handler's lines so far. Comparing counts shows that a later call added
  // none, which a plain search could not tell once the first refusal is in the log.
  auto errorLines = [this] {
    const auto lines = Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const auto& line) { return line.text.find("Error api returns") != std::string::npos; });
  };
  api_->EquipAccessory(504, 5);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Error api returns: You do not own that accessory."));
  EXPECT_EQ(errorLines(), 1);

  api_->UnEquipAccessory(1);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(server_.received().back().path, "/api/gachapon/accessory/unequip");
  EXPECT_EQ(errorLines(), 1) << "an accepted unequip is silent";
  // Starts with one dummy entry, so that an empty list at the end proves the server's answer
  // replaced it.
  std::vector<AccessoryItemDetail> owned{AccessoryItemDetail{}};
  bool listed = false;
  api_->GetListAccessory(
      [&](std::vector<AccessoryItemDetail> list) {
        owned = std::move(list);
        listed = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return listed; }));
  EXPECT_TRUE(owned.empty()) << "a new player owns none";
}

}  // namespace
