// Tasks and achievements over HTTP: the lists, progress the server counts
// itself, progress the client reports, and the rewards.
#include "GameFixture.h"

#include <map>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Checks how tasks and achievements gain progress and pay their rewards. Progress comes by two
// roads: events the server sees for itself, such as serves, purchases, profile loads and shell
// claims, and reports sent by the client, which are counted, capped, refused or merely answered
// depending on their type. Tasks start over each day while achievements keep adding up, and one
// event can move both. The helpers fetch the list again for each check, so a test sees what the
// server holds after the step before.
class MissionsTest : public GameTest {
 protected:
  std::map<int, json> List(const char* kind) const {
    std::map<int, json> missions;
    for (const json& m : DataOf(Read(kind), kind)) missions[m.at("id").get<int>()] = m;
    return missions;
  }
  // The map's at() throws when the id isn't listed, so a mission missing from the answer fails the
  // test and doesn't pass for zero progress.
  int Progress(const char* kind, int id) const { return List(kind).at(id).at("progress").get<int>(); }
  Answer Report(const char* kind, const Fields& fields) const { return Patch(std::string(kind) + "/progress", fields); }
  // The entry loading's full profile: the restaurant opens.
  void OpenRestaurant() const { ASSERT_EQ(Read("me/profile?all=0&restaurant=1").status, 200); }
};

TEST_F(MissionsTest, ListsCarryProgressAndThePlainRewardText) {
  for (const char* kind : {"task", "achievement"}) {
    const std::map<int, json> missions = List(kind);
    ASSERT_FALSE(missions.empty()) << kind;
    for (const auto& [id, m] : missions) {
      ExpectShape(m,
                  {{"id", Kind::Int},
                   {"name", Kind::Text},
                   {"description", Kind::Text},
                   {"progress", Kind::Int},
                   {"target", Kind::Int},
                   {"reward", Kind::Text},
                   {"reward_received_at", Kind::Text},
                   {"completed_at", Kind::Text}},
                  kind);
      // The reward is a JSON text inside the JSON answer, so it needs a second parse. With
      // exceptions turned off, broken text gives a discarded value that goes on to the shape
      // check.
      const json reward = json::parse(m.at("reward").get<std::string>(), nullptr, false);
      ExpectShape(reward, {{"item_id", Kind::Int}, {"quantity", Kind::Int}, {"info", Kind::Object}}, "reward text");
      EXPECT_TRUE(reward.at("info").at("name").is_string());
      EXPECT_EQ(m.at("progress"), 0);
    }
  }
}

TEST_F(MissionsTest, TheServerCountsServesItselfAndIgnoresReportsOfThem) {
  // The unlocked furniture is the table used in the serve requests below, and unlocking it is also
  // the purchase that task 9 counts.
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  BuyTheTutorialsChilli();
  for (int i = 0; i < 2; ++i) {
    // Each serve takes two requests, the preparation and then the serve, so two passes make two
    // serves. Both the task and the achievement counter move with them.
    ASSERT_EQ(Patch("shop/53/prep-serve").status, 200);
    ASSERT_EQ(Patch("v2/shop/53/serve", {{"customer_id", "2"}, {"table_id", "178"}}).status, 200);
  }
  EXPECT_EQ(Progress("task", 2), 2);
  EXPECT_EQ(Progress("achievement", 101), 2);
  EXPECT_EQ(Progress("task", 9), 1) << "buying the table was a purchase";
  const Answer report = Report("task", {{"type", "serve_customer"}});
  // The report is answered with success although it adds nothing, so a client that sends one sees
  // no error.
  EXPECT_EQ(report.status, 200);
  EXPECT_EQ(Progress("task", 2), 2) << "a client cannot add serves";
}

TEST_F(MissionsTest, ReportsAreCheckedAndRewardsClaimedOnce) {
  EXPECT_EQ(Patch("task/1/reward").status, 400) << "not complete yet";
  // One opening is enough to complete task 1, which was refused its reward a moment ago.
  OpenRestaurant();
  const json done = List("task").at(1);
  EXPECT_EQ(done.at("progress"), 1);
  EXPECT_FALSE(done.at("completed_at").get<std::string>().empty());

  const std::int64_t shells = Shells();
  const json rewards = DataOf(Patch("task/1/reward"), "task reward");
  ASSERT_EQ(rewards.size(), 1u);
  ExpectShape(rewards[0], {{"item_id", Kind::Int}, {"quantity", Kind::Int}, {"item", Kind::Object}}, "GameData.Reward");
  EXPECT_EQ(Shells(), shells + 500);
  EXPECT_FALSE(List("task").at(1).at("reward_received_at").get<std::string>().empty());
  // A mission that exists but can't be claimed now answers 400; an id that isn't in that kind's
  // list answers 404.
  EXPECT_EQ(Patch("task/1/reward").status, 400) << "claimed once";
  EXPECT_EQ(Patch("task/999/reward").status, 404);
  EXPECT_EQ(Patch("achievement/1/reward").status, 404) << "task ids are not achievement ids";

  // Chase and interact reports are checked against visits, so both customers must come first. 27
  // is left out on purpose to test a report without a visit.
  Visit(24);
  Visit(28);
  struct Case {
    const char* kind;
    Fields fields;
    int status;
  };
  // The order of rows matters, because an accepted report uses up the visit: the same chase or
  // interact sent again is refused. The refused chase of 28 doesn't use up that visit, since the
  // interact after it is accepted. A type that is missing or unknown is refused too.
  const Case reports[] = {
      {"task", {{"type", "clean_up_trash"}, {"quantity", "2"}}, 200},  // answered, counted from the claims
      {"task", {{"type", "chase"}, {"customer_id", "24"}}, 200},      // a troublemaker who visited
      {"task", {{"type", "chase"}, {"customer_id", "24"}}, 400},      // one chase a visit
      {"task", {{"type", "chase"}, {"customer_id", "27"}}, 400},      // a troublemaker who did not visit
      {"task", {{"type", "chase"}, {"customer_id", "28"}}, 400},
      {"task", {{"type", "interact"}, {"customer_id", "28"}}, 200},
      {"task", {{"type", "interact"}, {"customer_id", "28"}}, 400},
      {"task", {{"type", "interact"}, {"customer_id", "1"}}, 400},
      {"task", {{"type", "interact"}}, 400},
      {"task", {{"type", "fly"}}, 400},
      {"task", {}, 400},
      {"achievement", {{"type", "promote_restaurant"}, {"quantity", "5"}}, 200},
      {"achievement", {{"type", "promote_restaurant"}}, 400},
      {"achievement", {{"type", "clean_up_trash"}}, 200},
      {"achievement", {{"type", "chase"}, {"customer_id", "24"}}, 200},  // counted with the task report
  };
  for (const Case& c : reports) {
    EXPECT_EQ(Report(c.kind, c.fields).status, c.status) << c.kind << " " << EncodeForm(c.fields);
  }
  EXPECT_EQ(Progress("task", 3), 0) << "reports of trash count nothing";
  // One chase and one interact were accepted among the task reports, so each of these two tasks
  // stands at 1; the refused rows left no trace.
  EXPECT_EQ(Progress("task", 8), 1);
  EXPECT_EQ(Progress("task", 7), 1);
  EXPECT_EQ(Progress("achievement", 102), 5);
  EXPECT_EQ(Progress("achievement", 105), 0);
}

TEST_F(MissionsTest, TasksRestartEachDayAndProgressSurvivesARestart) {
  OpenRestaurant();
  // Restarting between the event and the checks proves that the progress was stored.
  Restart();
  EXPECT_EQ(Progress("task", 1), 1);
  EXPECT_EQ(Progress("achievement", 107), 1);
  Advance(kDay);
  EXPECT_EQ(Progress("task", 1), 0) << "a new day's tasks";
  EXPECT_EQ(Progress("achievement", 107), 1);
}

// What the server sees itself counts: the days the restaurant was opened
// and the trash the claims paid, whatever the reports say.
TEST_F(MissionsTest, OpeningDaysAndPaidTrashAreCountedByTheServer) {
  // More reports than a real day would bring, and none may count. They are still answered with
  // 200, so only the progress checks below can tell the difference.
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(Report("task", {{"type", "login"}}).status, 200);
    ASSERT_EQ(Report("achievement", {{"type", "login"}}).status, 200);
  }
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Report("task", {{"type", "clean_up_trash"}, {"quantity", "1"}}).status, 200);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Report("achievement", {{"type", "clean_up_trash"}}).status, 200);
  EXPECT_EQ(Progress("task", 1), 0) << "reports of opening count nothing";
  EXPECT_EQ(Progress("achievement", 107), 0);
  EXPECT_EQ(Progress("task", 3), 0);
  EXPECT_EQ(Progress("achievement", 105), 0);

  OpenRestaurant();
  OpenRestaurant();
  EXPECT_EQ(Progress("task", 1), 1);
  EXPECT_EQ(Progress("achievement", 107), 1) << "one a day however often";
  // On the second day the task starts over and reaches 1 again, while the achievement goes from 1
  // to 2.
  Advance(kDay);
  OpenRestaurant();
  EXPECT_EQ(Progress("task", 1), 1);
  EXPECT_EQ(Progress("achievement", 107), 2);

  // Trash counts as the claims pay it: two pieces, then one more.
  Advance(60);
  // The other fields carry 0, so the claims differ in their trash alone.
  const auto claim = [&](const char* trash) {
    return Patch("v2/shell/claim",
                 {{"trash", trash}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "0"}});
  };
  ASSERT_EQ(claim("2").status, 200);
  ASSERT_EQ(claim("1").status, 200);
  // A refused claim must add nothing at all, so both counters stay at 2 + 1 = 3.
  EXPECT_EQ(claim("100000").status, 400) << "more than lies about pays and counts nothing";
  EXPECT_EQ(Progress("task", 3), 3);
  EXPECT_EQ(Progress("achievement", 105), 3);
}

// Of the kinds only the client sees, no more counts than the game can make
// in the time: promote presses 0.06 s apart, banked for 10 s; an ad at most
// every 3 s.
TEST_F(MissionsTest, ReportedQuantitiesAreBoundByWhatTheTimeAllows) {
  // The report succeeds and its excess is dropped: 10 s / 0.06 s is 166.7, so 166 whole presses
  // count.
  ASSERT_EQ(Report("achievement", {{"type", "promote_restaurant"}, {"quantity", "10000"}}).status, 200);
  EXPECT_EQ(Progress("achievement", 102), 166) << "ten seconds of presses at most";
  // Those 166 presses used up 9.96 of the 10 banked seconds, and the remaining 0.04 s is less than
  // one press.
  ASSERT_EQ(Report("achievement", {{"type", "promote_restaurant"}, {"quantity", "50"}}).status, 200);
  EXPECT_EQ(Progress("achievement", 102), 166) << "none more in the same second";
  // Five seconds allow about 83 presses, so all 50 fit. The sum would be 216, but progress stops
  // at the target of 200.
  Advance(5);
  ASSERT_EQ(Report("achievement", {{"type", "promote_restaurant"}, {"quantity", "50"}}).status, 200);
  EXPECT_EQ(Progress("achievement", 102), 200) << "five seconds of presses: all 50, up to the target";

  for (int i = 0; i < 3; ++i) ASSERT_EQ(Report("task", {{"type", "watch_ad"}}).status, 200);
  EXPECT_EQ(Progress("task", 6), 1) << "three ads cannot start in one second";
  // Each wait of 3 seconds makes room for exactly one more ad, which takes the count from 1 to 3.
  Advance(3);
  ASSERT_EQ(Report("task", {{"type", "watch_ad"}}).status, 200);
  Advance(3);
  ASSERT_EQ(Report("task", {{"type", "watch_ad"}}).status, 200);
  EXPECT_EQ(Progress("task", 6), 3);
}

}  // namespace
}  // namespace localservertest::game
