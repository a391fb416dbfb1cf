// The sign-in calendar over HTTP: the week's rewards, today's check-in and
// making up missed days for pearls. The clock starts on a Wednesday.
#include "GameFixture.h"

namespace localservertest::game {
namespace {

using nlohmann::json;

class AttendanceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A player of an earlier week: the make-ups are open.
    SetPlayerColumn("created_at", kStart - 7 * kDay);
  }
  json Calendar() const { return DataOf(Read("attendance"), "attendance"); }
  std::string ReceivedAt(int day) const {
    return Calendar().at("rewards")[static_cast<std::size_t>(day - 1)].at("received_at").get<std::string>();
  }
};

TEST_F(AttendanceTest, CalendarShowsTheWeek) {
  const json calendar = Calendar();
  ExpectShape(calendar,
              {{"makeup_times_left", Kind::Int},
               {"background_id", Kind::Int},
               {"current_day_of_week", Kind::Int},
               {"rewards", Kind::Array}},
              "AttendanceData");
  EXPECT_EQ(calendar.at("current_day_of_week"), 3);
  EXPECT_EQ(calendar.at("makeup_times_left"), 2);
  ASSERT_EQ(calendar.at("rewards").size(), 7u);
  for (int day = 1; day <= 7; ++day) {
    const json& reward = calendar.at("rewards")[static_cast<std::size_t>(day - 1)];
    ExpectShape(reward,
                {{"id", Kind::Int},
                 {"quantity", Kind::Int},
                 {"day_of_week", Kind::Int},
                 {"name", Kind::Text},
                 {"image", Kind::Text},
                 {"rarity", Kind::Text},
                 {"received_at", Kind::Text},
                 {"in_event", Kind::Null}},
                "DailySign.Reward");
    EXPECT_EQ(reward.at("day_of_week"), day);
    EXPECT_EQ(reward.at("received_at"), "");
  }
}

TEST_F(AttendanceTest, CheckInOnceADayAndMakeUpMissedDaysForPearls) {
  const int tokens = Profile().at("gachapon_token").get<int>();
  const json marked = DataOf(Patch("attendance/mark"), "mark");
  ASSERT_EQ(marked.size(), 1u);
  ExpectShape(marked[0], {{"id", Kind::Int}, {"quantity", Kind::Int}, {"name", Kind::Text}}, "RewardItemData");
  EXPECT_EQ(Profile().at("gachapon_token"), tokens + 1) << "Wednesday's token";
  EXPECT_FALSE(ReceivedAt(3).empty());
  const Answer twice = Patch("attendance/mark");
  EXPECT_EQ(twice.status, 400);
  EXPECT_EQ(twice.message(), "You already checked in today.");

  // Make-ups take the earliest missed day first and cost pearls.
  const std::int64_t shells = Shells();
  const int pearls = Pearls();
  ASSERT_EQ(Patch("attendance/makeup").status, 200);
  EXPECT_FALSE(ReceivedAt(1).empty());
  EXPECT_EQ(Shells(), shells + 1000);
  EXPECT_EQ(Pearls(), pearls - 5);
  ASSERT_EQ(Patch("attendance/makeup").status, 200);
  EXPECT_FALSE(ReceivedAt(2).empty());
  EXPECT_EQ(Pearls(), pearls - 5 - 5 + 5) << "Tuesday gives five pearls back";
  EXPECT_EQ(Calendar().at("makeup_times_left"), 0);
  EXPECT_EQ(Patch("attendance/makeup").status, 400) << "two make-ups a week";

  Advance(kDay);
  EXPECT_EQ(Patch("attendance/mark").status, 200) << "Thursday is a new day";
  EXPECT_EQ(Calendar().at("current_day_of_week"), 4);

  // A new week starts empty; on its Monday nothing is missed yet.
  Advance(4 * kDay);
  EXPECT_EQ(Calendar().at("current_day_of_week"), 1);
  EXPECT_EQ(ReceivedAt(3), "");
  const Answer nothingMissed = Patch("attendance/makeup");
  EXPECT_EQ(nothingMissed.status, 400);
  EXPECT_EQ(nothingMissed.message(), "There is no missed day to make up.");
}

TEST_F(AttendanceTest, MakeUpNeedsThePearls) {
  SetPlayerColumn("pearl", 4);
  const Answer poor = Patch("attendance/makeup");
  EXPECT_EQ(poor.status, 400);
  EXPECT_EQ(poor.message(), "Not enough pearls.");
  EXPECT_EQ(ReceivedAt(1), "");
  EXPECT_EQ(Calendar().at("makeup_times_left"), 2);
}

// Two make-ups a week, however many days were missed.
TEST_F(AttendanceTest, MakeUpsStopAtTheWeeksAllowanceWithMissedDaysLeft) {
  Advance(2 * kDay);  // Friday: Monday to Thursday missed
  ASSERT_EQ(Patch("attendance/makeup").status, 200);
  ASSERT_EQ(Patch("attendance/makeup").status, 200);
  const int pearls = Pearls();
  const Answer third = Patch("attendance/makeup");
  EXPECT_EQ(third.status, 400);
  EXPECT_EQ(third.message(), "No make-ups left this week.");
  EXPECT_EQ(ReceivedAt(3), "") << "Wednesday stays missed";
  EXPECT_EQ(Pearls(), pearls) << "nothing paid";
  Advance(7 * kDay);
  EXPECT_EQ(Patch("attendance/makeup").status, 200) << "a new week's allowance";
}

// The game shows no make-up in the week of the sign-up (the days before it
// were not missed), and the server sells none: the calendar says none are
// left and a make-up is refused until the next week.
TEST_F(AttendanceTest, NoMakeUpInTheWeekOfTheSignUp) {
  SetPlayerColumn("created_at", kStart - kDay);  // Tuesday of this week
  const int pearls = Pearls();
  EXPECT_EQ(Calendar().at("makeup_times_left"), 0);
  const Answer refused = Patch("attendance/makeup");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.message(), "Make-ups open in the week after you sign up.");
  EXPECT_EQ(ReceivedAt(1), "");
  EXPECT_EQ(Pearls(), pearls);

  Advance(5 * kDay);  // Monday of the next week, Sunday missed
  Advance(kDay);      // Tuesday: Monday missed
  EXPECT_EQ(Calendar().at("makeup_times_left"), 2);
  ASSERT_EQ(Patch("attendance/makeup").status, 200);
  EXPECT_FALSE(ReceivedAt(1).empty());
}

TEST_F(AttendanceTest, CheckInsSurviveARestart) {
  ASSERT_EQ(Patch("attendance/mark").status, 200);
  const std::string at = ReceivedAt(3);
  Restart();
  EXPECT_EQ(ReceivedAt(3), at);
  EXPECT_EQ(Patch("attendance/mark").status, 400);
}

}  // namespace
}  // namespace localservertest::game
