// When the server does not agree: a serve check that says no (or cannot be
// asked: offline, a rejected token) keeps the customer waiting with the
// invalid icon, asks again every 7 s, and sends it out angry when its wait
// is over; a refused serve report frees the table and pays no shell.
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

// Drives one customer at a time through ordering and eating while the local server refuses, or
// while the network is forced off, and checks the state it ends up in. SetUp signs in with one
// table and one stove, adds furniture 196 with a reward of 4 for fed customers to visit, and opens
// a scene whose clock brings no one, so each test spawns its own customer. Failures are injected
// on server_ by route and hold for the later requests to it. Time is game time, advanced frame by
// frame by RunUntil and Run.
class RefusalTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInWithTableAndStove();
    data_->profileData.restaurants.push_back(Owned(196, "Wooden", 19601, 4));
    OpenQuietRestaurant();
  }
  NormalCustomer* ToTheTable() {
    NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Octo);
    EXPECT_TRUE(RunUntil([&] { return c->currentState == State::OrderWasMade; }, 20));
    return c;
  }
};

TEST_F(RefusalTest, AnOrderTheServerRefusesIsAskedAgainUntilTheCustomerLeavesAngry) {
  // The times below are written for a 15 s wait, so a changed setting stops the test here instead
  // of showing up as odd counts further down.
  ASSERT_EQ(data_->GetMaxTimeCustomerWaitForOrder(), 15);
  struct Case {
    const char* name;
    std::function<void()> arm;
    std::function<void()> disarm;
  };
  // Each case pairs the way to cause the refusal with the way to undo it, because the server's
  // failures and the forced reachability both outlast one pass of the loop.
  const Case cases[] = {
      {"refused",
       [&] {
         localserver::Failure no;
         no.status = 400;
         no.message = "Not enough ingredients.";
         server_.InjectFailure("shop/{id}/prep-serve", no);
       },
       [&] { server_.ClearFailures(); }},
      {"the server's answer says no",
       [&] {
         localserver::Failure no;
         no.status = 200;
         no.message = "ok";
         no.data = R"({"can_serve": false, "missing_ingredients": []})";
         server_.InjectFailure("shop/{id}/prep-serve", no);
       },
       [&] { server_.ClearFailures(); }},
      {"offline", [] { engine::Reachability::Force(engine::NetworkReachability::NotReachable); },
       [] { engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork); }},
      {"token rejected",
       [&] {
         localserver::Failure rejected;
         rejected.status = 401;
         server_.InjectFailure("shop/{id}/prep-serve", rejected);
       },
       [&] { server_.ClearFailures(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arm();
    // The request count starts from zero in each pass; without this the asks of the earlier cases
    // would be added to the 3 expected below.
    server_.ClearReceived();
    NormalCustomer* customer = Normal()->SpawnCustomer(CustomerID::Octo);
    ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::OrderConfirmNo; }, 25));
    // The wait is measured from the first refusal, not from the spawn, so the walk to the table
    // does not count.
    const float refused = engine::Time::time();
    EXPECT_TRUE(customer->bubble->invalidIcon->activeSelf());
    EXPECT_FALSE(customer->selectedStove);
    ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::LeaveRestaurant; }, 20)) << "never waits for ever";
    EXPECT_NEAR(engine::Time::time() - refused, 15.0f, 0.1f);
    if (std::string(c.name) != "offline") {
      // One ask at the refusal, one at 7 s and one at 14 s make 3; the next would fall at 21 s,
      // after the 15 s wait is over. Offline is left out of the count because no ask can reach the
      // server.
      EXPECT_EQ(Received("shop/53/prep-serve"), 3) << "asked again about 7 s and 14 s after the refusal";
    }
    EXPECT_TRUE(customer->bubble->bubbleAngry->activeSelf()) << "the angry face";
    EXPECT_TRUE(Table(FurnitureId::Table1)->IsAvailable()) << "the table is free again";
    // Stops just short of the 3 s and then 0.2 s later just past it, at about 3.1 s. A customer
    // that is already out of the door by then also passes.
    Run(2.9f);
    EXPECT_TRUE(!customer->gameObject->activeSelf() || customer->bubble->bubbleAngry->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(customer->bubble->gameObject->activeSelf()) << "for 3 s";
    c.disarm();
    // The next case starts once this customer is gone, so two customers never compete for the
    // single table.
    ASSERT_TRUE(RunUntil([&] { return !customer->gameObject->activeSelf(); }, 20));
  }
}

TEST_F(RefusalTest, AServerThatAgreesLaterEndsTheWait) {
  localserver::Failure no;
  no.status = 400;
  // The failure is used up by the first ask, so the repeat 7 s later gets the server's real
  // answer.
  no.count = 1;
  server_.InjectFailure("shop/{id}/prep-serve", no);
  NormalCustomer* customer = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::OrderConfirmNo; }, 25));
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::Cooking; }, 9)) << "the second ask agrees";
  EXPECT_FALSE(customer->bubble->invalidIcon->activeSelf());
  // The agreement comes about 7 s after the refusal, and 10 s more makes 17 s, past the 15 s at
  // which a timer still running would send the customer out.
  Run(10);
  EXPECT_NE(customer->currentState, State::LeaveRestaurant) << "the angry-leave timer was stopped";
}

TEST_F(RefusalTest, ARefusedServeReportFreesTheTableAndPaysNoShell) {
  int shells = 0;
  Normal()->onServeShell = [&](const ServeShell&) { ++shells; };
  localserver::Failure refused;
  refused.status = 400;
  server_.InjectFailure("v2/shop/{id}/serve", refused);
  NormalCustomer* customer = ToTheTable();
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::VisitingFurniture; }, 30));
  EXPECT_EQ(Received("v2/shop/53/serve"), 1);
  EXPECT_TRUE(Logged("Error api returns:"));
  EXPECT_EQ(shells, 0);
  EXPECT_TRUE(Table(FurnitureId::Table1)->IsAvailable());
  EXPECT_TRUE(customer->idServe.empty());
}

// A room whose incentive furniture pays nothing would keep a fed customer
// walking from piece to piece for ever: it leaves instead.
TEST_F(RefusalTest, FurnitureThatPaysNothingSendsTheFedCustomerOut) {
  // Replaces the style that SetUp gave furniture 196, now with a reward of 0, before the customer
  // has eaten.
  Master()->restaurantController->OnChangeFurnitureStyle(196, "Wooden", true, 0, 0);
  NormalCustomer* customer = ToTheTable();
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::LeaveRestaurant; }, 30));
  EXPECT_EQ(Received("v2/shop/53/serve"), 1) << "after its meal";
  EXPECT_EQ(customer->currentNumberVisitedFurniture, 0);
}

// Without network the report is not sent, and no answer would ever come:
// the customer does not keep its table for ever.
TEST_F(RefusalTest, AReportThatCannotBeSentFreesTheTableAtOnce) {
  NormalCustomer* customer = ToTheTable();
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::Eating; }, 30));
  // The network goes only once the meal has begun, so the serve check has already passed and the
  // outage meets the report alone.
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::VisitingFurniture; }, 6));
  EXPECT_TRUE(Table(FurnitureId::Table1)->IsAvailable());
  EXPECT_EQ(Received("v2/shop/53/serve"), 0);
  // The forced state is static, not part of the fixture object, so it is put back by hand.
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace restauranttest
