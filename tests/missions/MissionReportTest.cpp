// Mission reports: one task request and one achievement request per event,
// promote presses batched for achievements, and batches the server did not
// take sent again with the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Reachability.h"
#include "missions/MissionEventHandler.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

// One report as the server received it.
struct Sent {
  std::string type;
  std::string quantity;
  std::string customer;
};

// All three fields take part, so a request with a quantity or customer its kind should not have
// fails just as one with a wrong type does.
bool operator==(const Sent& a, const Sent& b) {
  return a.type == b.type && a.quantity == b.quantity && a.customer == b.customer;
}
// gtest finds this printer by argument-dependent lookup, so it has to stay in the namespace of
// Sent; without it a failed comparison would print raw bytes.
void PrintTo(const Sent& s, std::ostream* os) {
  *os << "{" << s.type << ", quantity " << s.quantity << ", customer " << s.customer << "}";
}

class MissionReportTest : public ShopsTest {
 protected:
  // The component is added before the test body runs, but its loop starts with a frame. The batch
  // tests therefore run one frame before they count an interval.
  MissionReportTest() { checker = serviceObject_->AddComponent<MissionEventChecker>(); }
  // Keeps the order of arrival and drops nothing, so comparing the result with a full list also
  // checks how many requests were sent.
  std::vector<Sent> SentTo(const std::string& path) const {
    std::vector<Sent> out;
    for (const auto& r : Received(path)) out.push_back({Field(r, "type"), Field(r, "quantity"), Field(r, "customer_id")});
    return out;
  }

  MissionEventChecker* checker = nullptr;
};

TEST_F(MissionReportTest, EachKindSendsTheFieldsOfItsKindToBothLists) {
  SignIn();
  struct Case {
    const char* name;
    MissionId id;
    std::vector<std::string> parameters;
    Sent task;
    // False for promote alone: its task request leaves at once, while its achievement waits to be
    // counted into a batch.
    bool achievementAtOnce;
  };
  const std::vector<Case> cases = {
      {"trash", MissionId::CLEAN_UP_TRASH, {"1"}, {"clean_up_trash", "1", "<none>"}, true},
      {"chase", MissionId::CHASE, {"24"}, {"chase", "<none>", "24"}, true},
      {"interact", MissionId::INTERACT, {"28"}, {"interact", "<none>", "28"}, true},
      {"ad", MissionId::WATCH_AD, {}, {"watch_ad", "<none>", "<none>"}, true},
      {"served", MissionId::SERVE_CUSTOMER, {}, {"serve_customer", "<none>", "<none>"}, true},
      {"promote", MissionId::PROMOTE_RESTAURANT, {}, {"promote_restaurant", "<none>", "<none>"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty record, so the lists read below hold the requests of this
    // case only.
    server_.ClearReceived();
    MissionEventHandler::SummitMission(c.id, c.parameters);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(SentTo("task/progress"), std::vector<Sent>{c.task});
    if (c.achievementAtOnce) {
      EXPECT_EQ(SentTo("achievement/progress"), (std::vector<Sent>{{c.task.type, "<none>", "<none>"}}));
    } else {
      EXPECT_TRUE(SentTo("achievement/progress").empty());
    }
  }
}

// Covers both ways to lack a number: no parameter at all, and a parameter that is not a whole
// number.
TEST_F(MissionReportTest, AReportThatNeedsANumberAndHasNoneSendsNothing) {
  SignIn();
  server_.ClearReceived();
  MissionEventHandler::SummitMission(MissionId::CHASE, {});
  MissionEventHandler::SummitMission(MissionId::CLEAN_UP_TRASH, {"one"});
  ASSERT_TRUE(PumpUntilIdle());
  // Looks at the whole record and not at one path, so neither the task nor the achievement request
  // may have left.
  EXPECT_TRUE(server_.received().empty());
  EXPECT_TRUE(Logged("chase needs a whole number", engine::LogType::Error));
}

TEST_F(MissionReportTest, PromotePressesGoOutAsOneAchievementAtTheNextBatch) {
  SignIn();
  eng().RunFrames(1);  // the checker starts its loop
  server_.ClearReceived();
  for (int i = 0; i < 3; ++i) MissionEventHandler::SummitMission(MissionId::PROMOTE_RESTAURANT);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(SentTo("task/progress").size(), 3u);
  EXPECT_TRUE(SentTo("achievement/progress").empty()) << "not before the interval";

  // Advancing the engine by one full interval is what makes the batch due; pumping until idle
  // alone, as above, did not release it.
  eng().RunSeconds(checker->timeInterval);
  ASSERT_TRUE(PumpUntilIdle());
  // Three presses arrive as one request whose quantity is their number, not as three requests.
  EXPECT_EQ(SentTo("achievement/progress"), (std::vector<Sent>{{"promote_restaurant", "3", "<none>"}}));
  EXPECT_EQ(MissionEventHandler::countPromote(), 0);

  // An interval without presses sends nothing.
  server_.ClearReceived();
  eng().RunSeconds(checker->timeInterval);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(SentTo("achievement/progress").empty());
}

TEST_F(MissionReportTest, ABatchTheServerDidNotTakeGoesOutWithTheNextOne) {
  SignIn();
  eng().RunFrames(1);
  // With a count of 1 only the first batch is refused; the next one is answered normally.
  server_.InjectFailure("achievement/progress", {.status = 500, .count = 1});
  for (int i = 0; i < 3; ++i) MissionEventHandler::SummitMission(MissionId::PROMOTE_RESTAURANT);
  eng().RunSeconds(checker->timeInterval);
  // Waits for the batch in flight to be settled, since the count can be judged only after the
  // refusal has been handled.
  ASSERT_TRUE(PumpUntil([] { return MissionEventHandler::promoteInFlight() == 0; }));
  EXPECT_EQ(MissionEventHandler::countPromote(), 3) << "kept";

  server_.ClearReceived();
  for (int i = 0; i < 2; ++i) MissionEventHandler::SummitMission(MissionId::PROMOTE_RESTAURANT);
  eng().RunSeconds(checker->timeInterval);
  ASSERT_TRUE(PumpUntil([] { return MissionEventHandler::promoteInFlight() == 0; }));
  // The 3 presses kept from the refused batch and the 2 new ones make one request of 5. Losing the
  // first batch would give 2, and sending it separately would give two requests.
  EXPECT_EQ(SentTo("achievement/progress"), (std::vector<Sent>{{"promote_restaurant", "5", "<none>"}}));
  EXPECT_EQ(MissionEventHandler::countPromote(), 0);

  // Without network the presses wait for a batch that can leave.
  server_.ClearReceived();
  MissionEventHandler::SummitMission(MissionId::PROMOTE_RESTAURANT);
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  eng().RunSeconds(checker->timeInterval);
  // An interval has passed offline and the press is still counted, so it is neither dropped nor
  // taken as sent.
  EXPECT_EQ(MissionEventHandler::countPromote(), 1);
  // The network has to be back before the next interval runs out, because the waiting press leaves
  // only with a batch.
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  eng().RunSeconds(checker->timeInterval);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(SentTo("achievement/progress"), (std::vector<Sent>{{"promote_restaurant", "1", "<none>"}}));
}

}  // namespace
}  // namespace shopstest
