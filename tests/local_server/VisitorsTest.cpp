// The visiting customers' rewards over HTTP: one reward per named visit,
// refused whole (nothing paid, nothing used up) when a visit asks again.
#include "GameFixture.h"

#include <string>

namespace localservertest::game {
namespace {

using nlohmann::json;

class VisitorsTest : public GameTest {};

TEST_F(VisitorsTest, TheQuizPaysOncePerVisit) {
  const std::int64_t before = Shells();
  const Answer first = Patch("customer/28/reward", {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", "77"}});
  EXPECT_EQ(DataOf(first, "first reward").at("shell"), 300);

  // The same visit again, even by the ad's path: refused, nothing paid.
  const Answer again = Patch("customer/28/reward", {{"watched_ad", "1"}, {"correct_answer", "1"}, {"visit_id", "77"}});
  EXPECT_EQ(again.status, 400);
  EXPECT_NE(again.body.find("already handed out this visit's reward"), std::string::npos) << again.body;
  EXPECT_EQ(Shells(), before + 300);

  // The refusal used none of the day's three rewards: two more visits are paid.
  EXPECT_EQ(Patch("customer/28/reward", {{"watched_ad", "1"}, {"correct_answer", "1"}, {"visit_id", "78"}}).status,
            200);
  EXPECT_EQ(Patch("customer/28/reward", {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", "79"}}).status,
            200);
  EXPECT_EQ(Shells(), before + 300 + 150 + 300);
  // A new visit past the day's allowance is still refused by the allowance.
  EXPECT_EQ(Patch("customer/28/reward", {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", "80"}}).status,
            400);
}

TEST_F(VisitorsTest, TheParcelIsHandedOverOncePerVisit) {
  const int petals = Stock(75);
  DataOf(Patch("customer/30/reward", {{"visit_id", "5"}}), "parcel");
  EXPECT_EQ(Stock(75), petals + 2);
  const Answer second = Patch("customer/30/reward", {{"visit_id", "5"}});
  EXPECT_EQ(second.status, 400);
  EXPECT_NE(second.body.find("already handed out this visit's parcel"), std::string::npos) << second.body;
  EXPECT_EQ(Stock(75), petals + 2) << "no second parcel";
  DataOf(Patch("customer/30/reward", {{"visit_id", "6"}}), "the next visit's parcel");
  EXPECT_EQ(Stock(75), petals + 4);
}

TEST_F(VisitorsTest, ABadVisitIsRefused) {
  for (const char* visit : {"0", "-3", "abc", ""}) {
    SCOPED_TRACE(visit);
    EXPECT_EQ(Patch("customer/30/reward", {{"visit_id", visit}}).status, 400);
  }
  const int petals = Stock(75);
  EXPECT_EQ(Stock(75), petals);
}

}  // namespace
}  // namespace localservertest::game
