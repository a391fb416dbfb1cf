// Offline earnings on the local server: what an absence earns, when the
// server counts a player as away, the limit of the unclaimed pile, and the
// claim and its double paying the pile once.
#include "GameFixture.h"

#include "local_server/families/Content.h"
#include "local_server/families/OfflineEarnings.h"

namespace localservertest::game {
namespace {

using localserver::OfflineEarningRules;
using localserver::OfflineShells;

TEST(OfflineShellsTest, AnAbsenceEarnsAtTheHourlyRateOfTheLevelUpToTheLongestCounted) {
  OfflineEarningRules rules;
  rules.awaySeconds = 600;
  rules.shellsPerHour = 300;
  rules.shellsPerHourPerLevel = 60;
  rules.mostHours = 8;
  const struct {
    int level;
    std::int64_t away;
    std::int64_t shells;
  } cases[] = {
      {1, 599, 0},               // below the threshold
      {1, 600, 50},              // at it: ten minutes' worth
      {1, 3600, 300},
      {3, 3600, 420},            // two levels above the first
      {0, 3600, 300},            // no level below the first's rate
      {1, 5400 + 11, 450},       // whole shells only
      {1, 8 * 3600, 2400},
      {1, 30 * 3600, 2400},      // the longest absence counted
      {1, -7200, 0},             // a clock set back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OfflineShells(rules, c.level, c.away), c.shells) << "level " << c.level << ", " << c.away << " s away";
  }
  EXPECT_EQ(localserver::OfflinePileLimit(rules, 2), 2880);
}

class OfflineEarningsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetPlayerColumn("customers_served", 1);
    Pile();  // seen now
  }
  std::int64_t Pile() const { return Profile().at("offline_earnings").at("shell").get<std::int64_t>(); }
};

TEST_F(OfflineEarningsTest, AReturnAfterTimeAwayFindsTheEarningsAndTheClaimPaysThemOnce) {
  Advance(9 * 60);
  EXPECT_EQ(Pile(), 0) << "nine minutes away earn nothing";
  Advance(2 * kHour);
  EXPECT_EQ(Pile(), 600) << "two hours at level 1";
  EXPECT_EQ(Pile(), 600) << "reading again adds nothing";

  const std::int64_t shells = Shells();
  EXPECT_EQ(DataOf(Patch("offline-earnings/claim"), "claim").at("shell"), 600);
  EXPECT_EQ(Shells(), shells + 600);
  EXPECT_EQ(Pile(), 0);
  const Answer again = Patch("offline-earnings/claim");
  EXPECT_EQ(again.status, 400) << again.body;
  EXPECT_EQ(Patch("offline-earnings/double").status, 400);
  EXPECT_EQ(Shells(), shells + 600) << "paid once";
}

TEST_F(OfflineEarningsTest, ThePileStopsAtTheLongestAbsenceAndItsDoublePaysTwiceThatOnce) {
  SetPlayerColumn("level", 2);  // 360 shells an hour
  Advance(30 * kHour);
  EXPECT_EQ(Pile(), 8 * 360);
  Advance(30 * kHour);
  EXPECT_EQ(Pile(), 8 * 360) << "unclaimed, it grows no further";

  const std::int64_t shells = Shells();
  EXPECT_EQ(DataOf(Patch("offline-earnings/double"), "double").at("shell"), 2 * 8 * 360);
  EXPECT_EQ(Patch("offline-earnings/double").status, 400);
  EXPECT_EQ(Patch("offline-earnings/claim").status, 400);
  EXPECT_EQ(Shells(), shells + 2 * 8 * 360);
}

TEST_F(OfflineEarningsTest, APlayerWhoKeepsPlayingIsNeverAwayAndAnUnopenedRestaurantEarnsNothing) {
  for (int i = 0; i < 24; ++i) {
    Advance(5 * 60);
    Read("me/statistic");
  }
  EXPECT_EQ(Pile(), 0) << "two hours of play, a request every five minutes";

  SetPlayerColumn("customers_served", 0);
  Advance(3 * kHour);
  EXPECT_EQ(Pile(), 0) << "a restaurant that never served anyone earns no tips";
  SetPlayerColumn("customers_served", 1);
  Advance(kHour);
  EXPECT_EQ(Pile(), 300) << "the hours before were spent: only the last absence counts";
}

// The level view's "tip shells per hour": what an hour away earns now.
TEST_F(OfflineEarningsTest, TheStatisticsTipShellsPerHourAreTheHourlyRateOfTheLevel) {
  const struct {
    int served, level;
    std::int64_t perHour;
  } cases[] = {{0, 1, 0}, {1, 1, 300}, {5, 3, 420}};
  for (const auto& c : cases) {
    SetPlayerColumn("customers_served", c.served);
    SetPlayerColumn("level", c.level);
    EXPECT_EQ(DataOf(Read("me/statistic"), "statistic").at("shell_per_hour"), c.perHour)
        << c.served << " served, level " << c.level;
  }
}

}  // namespace
}  // namespace localservertest::game
