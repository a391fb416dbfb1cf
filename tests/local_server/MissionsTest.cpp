// Tasks and achievements over HTTP: the lists, progress the server counts
// itself, progress the client reports, and the rewards.
#include "GameFixture.h"

#include <map>

namespace localservertest::game {
namespace {

using nlohmann::json;

class MissionsTest : public GameTest {
 protected:
  std::map<int, json> List(const char* kind) const {
    std::map<int, json> missions;
    for (const json& m : DataOf(Read(kind), kind)) missions[m.at("id").get<int>()] = m;
    return missions;
  }
  int Progress(const char* kind, int id) const { return List(kind).at(id).at("progress").get<int>(); }
  Answer Report(const char* kind, const Fields& fields) const { return Patch(std::string(kind) + "/progress", fields); }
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
      const json reward = json::parse(m.at("reward").get<std::string>(), nullptr, false);
      ExpectShape(reward, {{"item_id", Kind::Int}, {"quantity", Kind::Int}, {"info", Kind::Object}}, "reward text");
      EXPECT_TRUE(reward.at("info").at("name").is_string());
      EXPECT_EQ(m.at("progress"), 0);
    }
  }
}

TEST_F(MissionsTest, TheServerCountsServesItselfAndIgnoresReportsOfThem) {
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  BuyTheTutorialsChilli();
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Patch("shop/53/prep-serve").status, 200);
    ASSERT_EQ(Patch("v2/shop/53/serve", {{"customer_id", "2"}, {"table_id", "178"}}).status, 200);
  }
  EXPECT_EQ(Progress("task", 2), 2);
  EXPECT_EQ(Progress("achievement", 101), 2);
  EXPECT_EQ(Progress("task", 9), 1) << "buying the table was a purchase";
  const Answer report = Report("task", {{"type", "serve_customer"}});
  EXPECT_EQ(report.status, 200);
  EXPECT_EQ(Progress("task", 2), 2) << "a client cannot add serves";
}

TEST_F(MissionsTest, ReportsAreCheckedAndRewardsClaimedOnce) {
  EXPECT_EQ(Patch("task/1/reward").status, 400) << "not complete yet";
  ASSERT_EQ(Report("task", {{"type", "login"}}).status, 200);
  const json done = List("task").at(1);
  EXPECT_EQ(done.at("progress"), 1);
  EXPECT_FALSE(done.at("completed_at").get<std::string>().empty());

  const std::int64_t shells = Shells();
  const json rewards = DataOf(Patch("task/1/reward"), "task reward");
  ASSERT_EQ(rewards.size(), 1u);
  ExpectShape(rewards[0], {{"item_id", Kind::Int}, {"quantity", Kind::Int}, {"item", Kind::Object}}, "GameData.Reward");
  EXPECT_EQ(Shells(), shells + 500);
  EXPECT_FALSE(List("task").at(1).at("reward_received_at").get<std::string>().empty());
  EXPECT_EQ(Patch("task/1/reward").status, 400) << "claimed once";
  EXPECT_EQ(Patch("task/999/reward").status, 404);
  EXPECT_EQ(Patch("achievement/1/reward").status, 404) << "task ids are not achievement ids";

  struct Case {
    const char* kind;
    Fields fields;
    int status;
  };
  const Case reports[] = {
      {"task", {{"type", "clean_up_trash"}, {"quantity", "2"}}, 200},
      {"task", {{"type", "clean_up_trash"}}, 400},
      {"task", {{"type", "clean_up_trash"}, {"quantity", "0"}}, 400},
      {"task", {{"type", "chase"}, {"customer_id", "24"}}, 200},  // a troublemaker
      {"task", {{"type", "chase"}, {"customer_id", "28"}}, 400},
      {"task", {{"type", "interact"}, {"customer_id", "28"}}, 200},
      {"task", {{"type", "interact"}, {"customer_id", "1"}}, 400},
      {"task", {{"type", "interact"}}, 400},
      {"task", {{"type", "fly"}}, 400},
      {"task", {}, 400},
      {"achievement", {{"type", "promote_restaurant"}, {"quantity", "5"}}, 200},
      {"achievement", {{"type", "promote_restaurant"}}, 400},
      {"achievement", {{"type", "clean_up_trash"}}, 200},
  };
  for (const Case& c : reports) {
    EXPECT_EQ(Report(c.kind, c.fields).status, c.status) << c.kind << " " << EncodeForm(c.fields);
  }
  EXPECT_EQ(Progress("task", 3), 2);
  EXPECT_EQ(Progress("task", 8), 1);
  EXPECT_EQ(Progress("task", 7), 1);
  EXPECT_EQ(Progress("achievement", 102), 5);
  EXPECT_EQ(Progress("achievement", 105), 1) << "task reports do not count for achievements";
}

TEST_F(MissionsTest, TasksRestartEachDayAndProgressSurvivesARestart) {
  ASSERT_EQ(Report("task", {{"type", "login"}}).status, 200);
  ASSERT_EQ(Report("achievement", {{"type", "login"}}).status, 200);
  Restart();
  EXPECT_EQ(Progress("task", 1), 1);
  EXPECT_EQ(Progress("achievement", 107), 1);
  Advance(kDay);
  EXPECT_EQ(Progress("task", 1), 0) << "a new day's tasks";
  EXPECT_EQ(Progress("achievement", 107), 1);
}

}  // namespace
}  // namespace localservertest::game
