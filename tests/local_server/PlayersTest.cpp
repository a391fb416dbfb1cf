// The shared player store on its own database: daily allowances and the
// profile flags built from them.
#include "LocalServerFixture.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"

namespace localservertest {
namespace {

using namespace localserver;

// Checks the per-day use counts, the profile built from them and the numbering of players by
// calling the store functions directly, with no server in between. SetUp gives each test its own
// database with one player who signed up at kMonday. No clock is involved: the time or day number
// is an argument, so a test reaches another day by passing a later value. Counts written with
// AddDailyUse are read back through DailyUsed or Profile.
class PlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Open(dir.path() / "players.db");
    CreateSchema(db);
    player = CreatePlayer(db, catalogue.start(), "day@example.org", kMonday);
  }

  // 2023-11-13 00:00:00 UTC, a Monday.
  static constexpr std::int64_t kMonday = 1'699'833'600;
  static constexpr std::int64_t kDay = 86'400;

  nlohmann::json Profile(std::int64_t now) {
    return ProfileJson(db, catalogue, LoadPlayer(db, player).value(), ProfileLists{}, false, now);
  }

  // Members are destroyed in reverse order, so db goes before the directory that holds its file;
  // keep dir declared first.
  TempDir dir;
  Database db;
  Catalogue catalogue = Catalogue::LoadEmbedded();
  std::int64_t player = 0;
};

TEST_F(PlayersTest, DailyAllowancesCountPerUtcDay) {
  const std::int64_t today = DayNumber(kMonday + 3600);
  EXPECT_EQ(DayNumber(kMonday), DayNumber(kMonday + kDay - 1));
  EXPECT_EQ(DayNumber(kMonday + kDay), today + 1);

  AddDailyUse(db, player, daily::kAdWatchTicket, today, 1);
  AddDailyUse(db, player, daily::kAdWatchTicket, today, 2);
  EXPECT_EQ(DailyUsed(db, player, daily::kAdWatchTicket, today), 3);
  EXPECT_EQ(DailyUsed(db, player, daily::kAdWatchTicket, today + 1), 0);
  EXPECT_EQ(DailyUsed(db, player, daily::kFreePearl, today), 0);
  // A use on a new day starts the count again.
  AddDailyUse(db, player, daily::kAdWatchTicket, today + 1, 1);
  EXPECT_EQ(DailyUsed(db, player, daily::kAdWatchTicket, today + 1), 1);
  // The 3 uses counted above are gone: a use on a later day replaces the stored count, so earlier
  // days cannot be looked up.
  EXPECT_EQ(DailyUsed(db, player, daily::kAdWatchTicket, today), 0);
}

TEST_F(PlayersTest, ProfileFlagsFollowTheDay) {
  const std::int64_t noon = kMonday + kDay / 2;
  const int maxTicketAds = static_cast<int>(catalogue.ConfigInt("MAX_AD_WATCH_TICKET", 1));
  nlohmann::json fresh = Profile(noon);
  EXPECT_FALSE(fresh.at("is_claimed_today_golden_bag").get<bool>());
  EXPECT_EQ(fresh.at("ad_watch_ticket_time_left"), maxTicketAds);
  EXPECT_EQ(fresh.at("free_gachapon_token"), catalogue.start().freeGachaponTokensPerDay);

  AddDailyUse(db, player, daily::kGoldenBag, DayNumber(noon), 1);
  // Two uses more than allowed, so a plain subtraction would give -2.
  AddDailyUse(db, player, daily::kAdWatchTicket, DayNumber(noon), maxTicketAds + 2);
  AddDailyUse(db, player, daily::kFreeGachaponToken, DayNumber(noon), 1);
  nlohmann::json used = Profile(noon);
  EXPECT_TRUE(used.at("is_claimed_today_golden_bag").get<bool>());
  EXPECT_EQ(used.at("ad_watch_ticket_time_left"), 0) << "never below zero";
  EXPECT_EQ(used.at("free_gachapon_token"), std::max(0, catalogue.start().freeGachaponTokensPerDay - 1));

  // Nothing is written in between; the same stored counts, read for the next day, no longer apply.
  nlohmann::json nextDay = Profile(noon + kDay);
  EXPECT_FALSE(nextDay.at("is_claimed_today_golden_bag").get<bool>());
  EXPECT_EQ(nextDay.at("ad_watch_ticket_time_left"), maxTicketAds);
}

TEST_F(PlayersTest, SignUpThisWeekMeansTheSameMondayToSundayWeek) {
  EXPECT_TRUE(Profile(kMonday).at("is_sign_up_this_week").get<bool>());
  EXPECT_TRUE(Profile(kMonday + 7 * kDay - 1).at("is_sign_up_this_week").get<bool>());  // Sunday night
  EXPECT_FALSE(Profile(kMonday + 7 * kDay).at("is_sign_up_this_week").get<bool>());
}

TEST_F(PlayersTest, DeletedIdsAreNotGivenOutAgain) {
  DeletePlayer(db, player);
  EXPECT_FALSE(LoadPlayer(db, player).has_value());
  const std::int64_t next = CreatePlayer(db, catalogue.start(), "day@example.org", kMonday);
  // The deleted player held the highest id, the case where numbering by highest remaining id plus
  // one would repeat it.
  EXPECT_GT(next, player);
}

}  // namespace
}  // namespace localservertest
