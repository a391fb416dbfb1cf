// The special customers' visits and the visiting customers' rewards over
// HTTP: visits no more often than the customer clock brings them, one reward
// per visit the server handed out, refused whole (nothing paid, nothing used
// up) when a visit asks again or is no visit of that customer under way.
#include "GameFixture.h"

#include <string>
#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

class VisitorsTest : public GameTest {
 protected:
  Answer Quiz(const std::string& visit, const char* watchedAd = "0") const {
    return Patch("customer/28/reward", {{"watched_ad", watchedAd}, {"correct_answer", "1"}, {"visit_id", visit}});
  }
  Answer StartVisit(int customerId) const { return Patch("customer/" + std::to_string(customerId) + "/visit"); }
};

TEST_F(VisitorsTest, TheQuizPaysOncePerVisit) {
  const std::int64_t before = Shells();
  const std::string visit = Visit(28);
  EXPECT_EQ(DataOf(Quiz(visit), "first reward").at("shell"), 300);

  // The same visit again, even by the ad's path: refused, nothing paid.
  const Answer again = Quiz(visit, "1");
  EXPECT_EQ(again.status, 400);
  EXPECT_NE(again.body.find("already handed out this visit's reward"), std::string::npos) << again.body;
  EXPECT_EQ(Shells(), before + 300);

  // The refusal used none of the day's three rewards: two more visits are paid.
  Advance(kHour);
  EXPECT_EQ(Quiz(Visit(28), "1").status, 200);
  Advance(kHour);
  EXPECT_EQ(Quiz(Visit(28)).status, 200);
  EXPECT_EQ(Shells(), before + 300 + 150 + 300);
  // A new visit past the day's allowance is still refused by the allowance.
  Advance(kHour);
  EXPECT_EQ(Quiz(Visit(28)).status, 400);
  EXPECT_EQ(Shells(), before + 300 + 150 + 300);
}

TEST_F(VisitorsTest, TheParcelIsHandedOverOncePerVisit) {
  const int petals = Stock(75);
  const std::string visit = Visit(30);
  DataOf(Patch("customer/30/reward", {{"visit_id", visit}}), "parcel");
  EXPECT_EQ(Stock(75), petals + 2);
  const Answer second = Patch("customer/30/reward", {{"visit_id", visit}});
  EXPECT_EQ(second.status, 400);
  EXPECT_NE(second.body.find("already handed out this visit's parcel"), std::string::npos) << second.body;
  EXPECT_EQ(Stock(75), petals + 2) << "no second parcel";
  Advance(kHour);
  DataOf(Patch("customer/30/reward", {{"visit_id", Visit(30)}}), "the next visit's parcel");
  EXPECT_EQ(Stock(75), petals + 4);
}

TEST_F(VisitorsTest, ARewardWithoutAVisitOfThatCustomerUnderWayIsRefused) {
  const std::string owlbert = Visit(28);
  const std::string other = TokenFor("deckhand@example.org");
  const std::string theirs = Visit(30, other);
  const std::string bird = Visit(30);  // ends Owlbert's visit: one special customer at a time
  struct Case {
    const char* why;
    const char* path;
    Fields fields;
  };
  const Case cases[] = {
      {"no visit", "customer/30/reward", {}},
      {"a visit never handed out", "customer/30/reward", {{"visit_id", "999"}}},
      {"another player's visit", "customer/30/reward", {{"visit_id", theirs}}},
      {"another customer's visit", "customer/28/reward", {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", bird}}},
      {"a visit that ended when the next customer came",
       "customer/28/reward",
       {{"watched_ad", "0"}, {"correct_answer", "1"}, {"visit_id", owlbert}}},
      {"no number", "customer/30/reward", {{"visit_id", "abc"}}},
      {"zero", "customer/30/reward", {{"visit_id", "0"}}},
      {"negative", "customer/30/reward", {{"visit_id", "-3"}}},
      {"empty", "customer/30/reward", {{"visit_id", ""}}},
  };
  const int petals = Stock(75);
  const std::int64_t shells = Shells();
  for (const Case& c : cases) {
    const Answer answer = Patch(c.path, c.fields);
    EXPECT_EQ(answer.status, 400) << c.why << ": " << answer.body;
    EXPECT_FALSE(answer.message().empty()) << c.why;
  }
  EXPECT_EQ(Stock(75), petals);
  EXPECT_EQ(Shells(), shells);
  EXPECT_EQ(Patch("customer/30/reward", {{"visit_id", bird}}).status, 200) << "the visit under way still pays";
}

TEST_F(VisitorsTest, SpecialCustomersComeNoMoreOftenThanTheCustomerClockBringsThem) {
  // The player's clock brings a customer every 8 s, cut to 1.04 s by promote
  // presses at full speed, and a special one in 1 of 100 of them: one visit
  // per 104.35 s, three at once after a quiet spell.
  struct Step {
    std::int64_t advance;
    int customer;
    int status;
  };
  const Step steps[] = {
      {0, 26, 200},   {0, 24, 200},   {0, 28, 200},  {0, 26, 400},  // three at once, no fourth
      {103, 26, 400},                                                 // not one period later
      {2, 26, 200},   {0, 26, 400},                                   // one after a period
      {kDay, 23, 200}, {0, 27, 200}, {0, 29, 200}, {0, 30, 400},       // a quiet spell banks no more than three
  };
  for (const Step& s : steps) {
    Advance(s.advance);
    const Answer answer = StartVisit(s.customer);
    EXPECT_EQ(answer.status, s.status) << "customer " << s.customer << " at " << now - kStart << " s: " << answer.body;
    if (s.status == 200) ExpectShape(answer.data(), {{"visit_id", Kind::Int}}, "visit");
  }
  EXPECT_EQ(StartVisit(1).status, 400) << "a normal customer pays no visit";
  EXPECT_EQ(StartVisit(9999).status, 404);

  // Their own odds: a rate of 99 brings one every period, none below zero.
  SetPlayerColumn("rare_customer_spawn_rate", 99);
  Advance(kDay);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StartVisit(26).status, 200);
  EXPECT_EQ(StartVisit(26).status, 400);
  Advance(2);
  EXPECT_EQ(StartVisit(26).status, 200) << "one period of 1.04 s later";
  SetPlayerColumn("rare_customer_spawn_rate", -1);
  Advance(kDay);
  EXPECT_EQ(StartVisit(26).status, 400);
}

}  // namespace
}  // namespace localservertest::game
