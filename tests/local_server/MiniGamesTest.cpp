// Mini-games over HTTP: the list, a game's levels, paid rounds and their
// results, the rewards for total stars, and Fish Race's fish.
#include "GameFixture.h"

namespace localservertest::game {
namespace {

using nlohmann::json;

// Plays the mini-game endpoints as a client would and checks the answers against tickets, shells
// and stars read back from the server. A round is a pair of requests: a play call pays for it and
// opens it, and a reward call reports its stars and closes it, so the tests alternate Play and
// Submit. Submit moves the clock before it reports, because the time since the play call decides
// whether stars are taken. Progress builds up on the server within a test, so later steps depend
// on the levels, tickets and ads that earlier ones used.
class MiniGamesTest : public GameTest {
 protected:
  Answer Play(int game, const char* type, const Fields& extra = {}) const {
    Fields fields = {{"type", type}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return Patch("mini-game/" + std::to_string(game) + "/play", fields);
  }
  // A round's result once it was played: a round lasts some seconds.
  Answer Submit(int game, int level, const std::string& stars, std::int64_t playedFor = 20) {
    // Time passes before the request goes out, so a playedFor of 0 reports in the same second as
    // the play call. The default of 20 clears the 10 seconds a round with stars must last.
    Advance(playedFor);
    // A level goes by its record id, the game's id times 1000 plus its number.
    return Patch("mini-game/" + std::to_string(game) + "/level/" + std::to_string(game * 1000 + level) + "/reward",
                 {{"star", stars}});
  }
  static Fields Level(int level) { return {{"level", std::to_string(level)}}; }
  // Reads afresh on each call, so a check sees the latest result. The inner "levels" array counts
  // from zero: entry 0 is level 1.
  json Levels(int game) const { return DataOf(Read("mini-game/" + std::to_string(game)), "levels"); }
};

TEST_F(MiniGamesTest, ListAndLevelsShowTheGames) {
  const json games = DataOf(Read("mini-game"), "mini-games");
  ASSERT_EQ(games.size(), 3u);
  for (const json& game : games) {
    ExpectShape(game, {{"name", Kind::Text}, {"id", Kind::Int}, {"description", Kind::Text}, {"is_locked", Kind::Bool}},
                "ListMiniGame");
  }
  const json levels = Levels(1);
  ExpectShape(
      levels,
      {{"current_level", Kind::Int}, {"total_stars", Kind::Int}, {"has_reward", Kind::Bool}, {"levels", Kind::Array}},
      "GameLevelData");
  EXPECT_EQ(levels.at("current_level"), 1);
  ASSERT_EQ(levels.at("levels").size(), 100u);
  for (const json& level : levels.at("levels")) {
    ExpectShape(level, {{"id", Kind::Int}, {"mini_game_id", Kind::Int}, {"level", Kind::Int}, {"star", Kind::Int}},
                "GameLevelInfo");
  }
  EXPECT_EQ(Read("mini-game/9").status, 404);
}

TEST_F(MiniGamesTest, RoundsArePaidAndTheirResultsTakenOnce) {
  // Later checks are relative to this count, so the test doesn't depend on how many tickets a new
  // player gets, as long as there is one to spend.
  const int tickets = Profile().at("ticket").get<int>();
  EXPECT_EQ(Submit(1, 1, "3").message(), "Start a round before submitting it.");
  const json paid = DataOf(Play(1, "ticket"), "play");
  EXPECT_EQ(paid.at("ticket"), tickets - 1);

  // Read after the round is paid for, so the difference below is the reward alone: two stars on
  // level 1 pay 200.
  const std::int64_t shells = Shells();
  const json rewards = DataOf(Submit(1, 1, "2"), "submit");
  ASSERT_EQ(rewards.size(), 1u);
  ExpectShape(rewards[0], {{"name", Kind::Text}, {"id", Kind::Int}, {"quantity", Kind::Int}, {"image", Kind::Text}},
              "RewardAfterPlayingRoundData");
  EXPECT_EQ(Shells(), shells + 200);
  // The first result closed the round, so a second one is refused even though it claims more
  // stars.
  EXPECT_EQ(Submit(1, 1, "3").status, 400) << "one result per round";
  EXPECT_EQ(Levels(1).at("current_level"), 2);

  ASSERT_EQ(Play(1, "watched_ad").status, 200);
  // A refused result leaves the round open: the next line reports level 2 without another play
  // call and is accepted.
  EXPECT_EQ(Submit(1, 3, "3").message(), "That level is still locked.");
  EXPECT_TRUE(DataOf(Submit(1, 2, "0"), "no stars").empty());
  EXPECT_EQ(Levels(1).at("current_level"), 2) << "no star does not clear a level";

  // Replays a level already cleared, with a poorer result than the first: 1 star must not replace
  // the 2 on record, and the total stays 2 + 0 = 2.
  ASSERT_EQ(Play(1, "watched_ad", Level(1)).status, 200);
  EXPECT_EQ(Submit(1, 1, "1").status, 200);
  EXPECT_EQ(Levels(1).at("levels")[0].at("star"), 2) << "the best result counts";
  EXPECT_EQ(Levels(1).at("total_stars"), 2);

  struct Case {
    std::string path;
    Fields fields;
    int status;
  };
  // Record ids are checked against the game in the path: 1000 would be level 0, 1101 would be
  // level 101 of 100, and 2001 belongs to game 2. No round is open here, yet these answer 404 and
  // not 400, so an unknown level is reported ahead of a missing round.
  const Case refused[] = {
      {"mini-game/1/play", {{"type", "free"}}, 400},          {"mini-game/1/play", {}, 400},
      {"mini-game/9/play", {{"type", "ticket"}}, 404},        {"mini-game/1/level/1000/reward", {{"star", "1"}}, 404},
      {"mini-game/1/level/1101/reward", {{"star", "1"}}, 404}, {"mini-game/1/level/1001/reward", {{"star", "4"}}, 400},
      {"mini-game/1/level/2001/reward", {{"star", "1"}}, 404},
  };
  for (const Case& c : refused)
    EXPECT_EQ(Patch(c.path, c.fields).status, c.status) << c.path << " " << EncodeForm(c.fields);

  ASSERT_EQ(Play(1, "watched_ad").status, 200);  // the third ad of the day
  // The ads before this were the rounds for levels 2 and 1 and the one just above, so this is the
  // fourth.
  EXPECT_EQ(Play(1, "watched_ad").message(), "No more rounds for ads today.");
  SetPlayerColumn("ticket", 0);
  EXPECT_EQ(Play(1, "ticket").message(), "Not enough mini-game tickets.");
}

TEST_F(MiniGamesTest, ARoundsResultMayNameItsLevelByNumber) {
  // Prep Rumble names the round it played; the record id form stays the same level.
  SetPlayerColumn("ticket", 20);
  ASSERT_EQ(Play(1, "ticket").status, 200);
  // Submit would send the record id, so these steps move the clock by hand and put the bare level
  // number in the path.
  Advance(20);
  EXPECT_EQ(Patch("mini-game/1/level/1/reward", {{"star", "2"}}).status, 200);
  EXPECT_EQ(Levels(1).at("levels")[0].at("star"), 2);
  ASSERT_EQ(Play(1, "ticket", Level(2)).status, 200);
  Advance(20);
  EXPECT_EQ(Patch("mini-game/1/level/2/reward", {{"star", "1"}}).status, 200);
  // The play call takes either form too: 1002 is 1 * 1000 + 2. The 3 stars reported for it must
  // replace the 1 star just earned under the number 2.
  ASSERT_EQ(Play(1, "ticket", Level(1002)).status, 200);
  EXPECT_EQ(Submit(1, 2, "3").status, 200);
  EXPECT_EQ(Levels(1).at("levels")[1].at("star"), 3) << "1002 and 2 are the same level";
  // 0 and 101 lie just outside the 100 levels, and 999 is neither a level number nor a record id.
  // A newly paid round of 20 seconds stands behind each one, so the 404 can't come from a missing
  // or too short round.
  for (const char* level : {"0", "101", "999"}) {
    ASSERT_EQ(Play(1, "ticket").status, 200);
    Advance(20);
    EXPECT_EQ(Patch(std::string("mini-game/1/level/") + level + "/reward", {{"star", "1"}}).status, 404) << level;
  }
}

// A result is for the round started and paid: its game, the level it was
// started for (the current level when it named none), no sooner than a
// round can be played when it wins stars.
TEST_F(MiniGamesTest, AResultIsTakenOnlyForTheRoundStartedAndNoSoonerThanItCanBePlayed) {
  SetPlayerColumn("ticket", 20);
  // Clearing levels 1 and 2 makes 3 the current level, which the cases below count on.
  for (int level = 1; level <= 2; ++level) {
    ASSERT_EQ(Play(1, "ticket", Level(level)).status, 200);
    ASSERT_EQ(Submit(1, level, "3").status, 200);
  }
  ASSERT_EQ(Levels(1).at("current_level"), 3);
  struct Case {
    const char* why;
    Fields started;
    int level;
    const char* stars;
    std::int64_t playedFor;
    int status;
  };
  // The rows run in order on one player. The third clears level 3, so the round in the fourth,
  // started without a level, is for level 4 and a result for level 1 doesn't fit it. Rows five and
  // six sit on either side of the time limit: 9 seconds is refused, 10 is taken. A result without
  // stars has no such limit.
  const Case cases[] = {
      {"the level it was started for", Level(1), 1, "3", 20, 200},
      {"another level than the one started", Level(1), 2, "3", 20, 400},
      {"a round started for the current level", {}, 3, "1", 20, 200},
      {"another level than the current one, started for none", {}, 1, "3", 20, 400},
      {"sooner than a round can be played", Level(2), 2, "3", 9, 400},
      {"a round played for its shortest time", Level(2), 2, "3", 10, 200},
      {"a lost round ends at once", Level(2), 2, "0", 0, 200},
  };
  for (const Case& c : cases) {
    // A refused row leaves its round unfinished; the next play call still succeeds and starts a
    // new one.
    ASSERT_EQ(Play(1, "ticket", c.started).status, 200) << c.why;
    const Answer answer = Submit(1, c.level, c.stars, c.playedFor);
    EXPECT_EQ(answer.status, c.status) << c.why << ": " << answer.body;
    if (c.status != 200) EXPECT_FALSE(answer.message().empty()) << c.why;
  }
  // Level 4 is current by now, so 5 exists but is locked, while 101 is beyond the game's last
  // level and 0 is refused as a value.
  EXPECT_EQ(Play(1, "ticket", Level(5)).message(), "That level is still locked.");
  EXPECT_EQ(Play(1, "ticket", Level(101)).status, 404);
  EXPECT_EQ(Play(1, "ticket", Level(0)).status, 400);
}

TEST_F(MiniGamesTest, StarRewardsOnceEnoughStarsAreCollected) {
  for (int level = 1; level <= 4; ++level) {
    // No level is named, so each round is for the current one. Three stars clear it, which keeps
    // the current level in step with the loop and gives 4 * 3 = 12 stars.
    ASSERT_EQ(Play(1, "ticket").status, 200);
    ASSERT_EQ(Submit(1, level, "3").status, 200);
  }
  EXPECT_EQ(Levels(1).at("total_stars"), 12);
  EXPECT_TRUE(Levels(1).at("has_reward").get<bool>());
  const json rewards = DataOf(Read("mini-game/1/reward"), "star rewards");
  ASSERT_EQ(rewards.size(), 3u);
  for (const json& r : rewards) {
    ExpectShape(r,
                {{"star", Kind::Int},
                 {"reward", Kind::Object},
                 {"can_claim", Kind::Bool},
                 {"claimed_at", Kind::Text},
                 {"user_mini_game_reward_id", Kind::Int}},
                "RewardByStarData");
    ExpectShape(r.at("reward"), {{"item_id", Kind::Int}, {"amount", Kind::Int}}, "reward");
  }
  EXPECT_TRUE(rewards[0].at("can_claim").get<bool>());
  EXPECT_FALSE(rewards[1].at("can_claim").get<bool>());

  const std::int64_t shells = Shells();
  ASSERT_EQ(Patch("mini-game/1/reward/101").status, 200);
  EXPECT_EQ(Shells(), shells + 2000);
  EXPECT_EQ(Patch("mini-game/1/reward/101").status, 400) << "claimed once";
  // The 12 stars fall short of the 30 this one needs.
  EXPECT_EQ(Patch("mini-game/1/reward/102").message(), "Collect 30 stars first.");
  EXPECT_EQ(Patch("mini-game/2/reward/101").status, 404) << "another game's reward";
  // The flag follows what can be claimed now: the first reward is taken and the next is out of
  // reach.
  EXPECT_FALSE(Levels(1).at("has_reward").get<bool>());

  // Starts again on the same data folder, so the stars and the claim must have been stored and not
  // just held in memory.
  Restart();
  EXPECT_EQ(Levels(1).at("total_stars"), 12);
  EXPECT_FALSE(DataOf(Read("mini-game/1/reward"), "after restart")[0].at("claimed_at").get<std::string>().empty());
}

TEST_F(MiniGamesTest, FishRaceRacesARestedFishOfTheStable) {
  EXPECT_EQ(Play(2, "ticket").status, 400) << "no fish named";
  EXPECT_EQ(Play(2, "ticket", {{"fish_id", "12345"}}).status, 400) << "not a fish of the stable";
  const int fish = DataOf(Patch("fish/reward"), "tutorial fish").at("id").get<int>();
  ASSERT_EQ(Play(2, "ticket", {{"fish_id", std::to_string(fish)}}).status, 200);
  // The race time is set by the play call itself; no result has been sent for this round.
  EXPECT_EQ(DataOf(Read("fish"), "stable")[0].at("last_raced_at"), "2023-11-15 12:00:00");
  EXPECT_EQ(Play(2, "ticket", {{"fish_id", std::to_string(fish)}}).message(), "That fish is still resting.");
  // Twelve hours later the same fish may race again, although its first round never got a result.
  Advance(12 * kHour);
  EXPECT_EQ(Play(2, "ticket", {{"fish_id", std::to_string(fish)}}).status, 200);
}

TEST_F(MiniGamesTest, ATutorialRoundIsFreeAsOftenAsTheGameHasLessonsAndItsResultIsTaken) {
  const int tickets = Profile().at("ticket").get<int>();
  // Six free rounds are the whole allowance of game 3; the play call after the loop is the
  // seventh. Each lesson is also submitted, so its result passes the same checks as a paid
  // round's.
  for (int lesson = 0; lesson < 6; ++lesson) {
    ASSERT_EQ(Play(3, "tutorial", Level(1)).status, 200) << lesson;
    ASSERT_EQ(Submit(3, 1, "1").status, 200) << "a lesson round is a round like any other";
  }
  EXPECT_EQ(Profile().at("ticket"), tickets) << "no ticket taken";
  EXPECT_EQ(Play(3, "tutorial").message(), "Vedovere Zizozi has no free tutorial round left.");
  EXPECT_EQ(Play(1, "tutorial").message(), "Prep Rumble has no free tutorial round left.") << "a game without lessons";
  Restart();
  EXPECT_EQ(Play(3, "tutorial").status, 400) << "the lessons used are kept";
  EXPECT_EQ(Levels(3).at("levels").size(), 200u);
}

}  // namespace
}  // namespace localservertest::game
