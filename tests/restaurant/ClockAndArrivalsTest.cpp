// The customer clock, which customer comes, the first crowd, the queue and
// its loop, and what the pools give when a kind of customer is all out.
#include <gtest/gtest.h>

#include "engine/pool/ObjectPool.h"
#include "restaurant/SpecialCustomer.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

// A special customer that only stands where it was spawned.
class StandingSpecial : public SpecialCustomer {};

// Fixture that signs in before each test and records every fill level sent to the promote bar, so
// a test can judge the clock by what it announces. Opening the restaurant is left to the tests:
// tables go on the player's list with WithTables before OpenQuietRestaurant, while AddSpecialPool
// comes after it because it reaches the pool manager through the clock.
class ClockAndArrivalsTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInAndRead();
    // The lambda captures this fixture, so the token is kept for TearDown to unregister it; a
    // listener left behind would write into a destroyed vector.
    fills_ = engine::Messenger::AddListener(RestaurantEvent::FillPromoteBar, [this](float f) { fills.push_back(f); });
  }
  void TearDown() override { engine::Messenger::RemoveListener(RestaurantEvent::FillPromoteBar, fills_); }

  // Tables the player has in the room, from its local list.
  void WithTables(std::initializer_list<int> ids) {
    for (int id : ids) data_->profileData.restaurants.push_back(Owned(id));
  }
  // A pool of one special customer kind, with a template of our own.
  void AddSpecialPool(CustomerID id) {
    auto* pools = Clock()->allCustomersPoolManager.get();
    auto* go = engine::GameObject::Create("Pool special", pools->goParentPoolSpecialCustomers->transform);
    auto* pool = go->AddComponent<engine::ObjectPool>();
    // With room for one, the special that comes after a despawn in the test below has to be the
    // returned object.
    pool->capacity = 1;
    pool->factory = [](engine::Transform* where) {
      auto* root = engine::GameObject::Create("Special", where);
      root->SetActive(false);
      root->AddComponent<StandingSpecial>();
      return root;
    };
    auto* entry = go->AddComponent<Customer_PoolObject>();
    entry->customerID = id;
    entry->poolObject = pool;
    // Gathering comes last, when the entry already carries its id and its pool.
    pools->GatherPools();
  }
  std::vector<float> fills;
  engine::ListenerToken fills_;
};

TEST_F(ClockAndArrivalsTest, AnIntervalOfZeroTakesTheServersValueAndWithBothZeroNobodyComes) {
  OpenQuietRestaurant();
  data_->customerSpawnRate = 0;
  data_->customerSpawnRateCache = 12;
  Clock()->canSpawnCustomer = true;
  fills.clear();
  // 11.9 s stops just short of the 12 s interval, so nobody has come and the last fill is 11.9 /
  // 12, about 0.992.
  Run(11.9f);
  EXPECT_TRUE(Present().empty());
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12) << "the server's value from the first frame on";
  ASSERT_FALSE(fills.empty());
  EXPECT_NEAR(fills.back(), 11.9f / 12, 0.01f);
  fills.clear();
  // This brings the total to 12.1 s, past the end of the first period but far from the second.
  Run(0.2f);
  EXPECT_EQ(Present().size(), 1u) << "one customer a period";
  // The fills were cleared at 11.9 s, so the frames up to 12 s come before the first exact zero.
  // That is why an element exists for std::prev to read below.
  const auto reset = std::find(fills.begin(), fills.end(), 0.0f);
  ASSERT_NE(reset, fills.end()) << "the bar starts over";
  EXPECT_GT(*std::prev(reset), 0.99f) << "right when it was full";

  // A promote tap brings the next customer a twentieth of the interval closer.
  Run(1.0f);
  // About 1.1 s into the new period the bar is near 0.09, so the tap cannot push it past full and
  // hide the step being measured.
  const float before = fills.back();
  Clock()->ElapseTimeIncreaseByTapping();
  Frames(1);
  // The tap adds 0.05, which is 0.6 s of a 12 s interval, and the single frame adds its own 1/60
  // s, about 0.0014 of the bar.
  EXPECT_NEAR(fills.back() - before, 0.05f + (1 / 60.0f) / 12, 1e-4f);

  data_->customerSpawnRate = 0;
  data_->customerSpawnRateCache = 0;
  fills.clear();
  // 30 s would hold two whole periods of the old 12 s interval, so a value left over from before
  // would show itself.
  Run(30);
  // The customer from the first part may still be here or may have left; what matters is that no
  // second one joined.
  EXPECT_EQ(Present().size() <= 1u, true);
  EXPECT_TRUE(fills.empty()) << "no interval: the bar is not fed";
}

TEST_F(ClockAndArrivalsTest, ARateOfPGivesFloorPPlusOneChancesInAHundredAndOneSpecialAtATime) {
  struct Case {
    float rate;
    int draw;
    bool special;
  };
  // A draw is special when it is not above the rate rounded down: 12.5 accepts 0 to 12, which is
  // 13 draws, and refuses 13. Rate 0 still accepts draw 0, and only a negative rate accepts
  // nothing.
  for (const Case& c : {Case{0, 0, true}, Case{0, 1, false}, Case{-1, 0, false}, Case{12.5f, 12, true},
                        Case{12.5f, 13, false}, Case{99, 99, true}}) {
    EXPECT_EQ(CustomerController::IsSpecialDraw(c.rate, c.draw), c.special) << c.rate << " against " << c.draw;
  }

  // The only special customer of the player's list is the one with a pool.
  auto& customers = data_->profileData.customers;
  // Normal customers stay on the list, since the second spawn needs one; the other specials go, so
  // a special draw has a single candidate.
  customers.erase(std::remove_if(customers.begin(), customers.end(),
                                 [](const CustomerData& c) {
                                   return c.IsSpecialCustomer() && c.id != static_cast<int>(CustomerID::TomDravsy);
                                 }),
                  customers.end());
  OpenQuietRestaurant();
  AddSpecialPool(CustomerID::TomDravsy);
  data_->profileData.rareCustomerSpawnRate = 99;
  std::vector<std::pair<std::string, bool>> alerts;
  auto good = engine::Messenger::AddListener(RestaurantEvent::GoodAlert, [&](bool v) { alerts.push_back({"good", v}); });
  Customer* first = Clock()->SpawnCustomer();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<SpecialCustomer*>(first), nullptr) << "every draw is special at 99";
  EXPECT_EQ(first->id, CustomerID::TomDravsy);
  EXPECT_EQ(Special()->customers.size(), 1u);
  EXPECT_TRUE(CustomerControllerSpecial::IsPresent(static_cast<int>(CustomerID::TomDravsy))) << "what the HUD asks";
  EXPECT_FALSE(CustomerControllerSpecial::IsPresent(static_cast<int>(CustomerID::xXDivaDaisyXx)));
  EXPECT_EQ(alerts, (std::vector<std::pair<std::string, bool>>{{"good", true}}));
  Customer* second = Clock()->SpawnCustomer();
  EXPECT_NE(dynamic_cast<NormalCustomer*>(second), nullptr) << "a special is present: a normal customer comes";
  // Once it has gone back to its pool, a special can come again.
  first->OnDeSpawn();
  // Despawning takes the special off its controller's list, and that lifts the one-at-a-time rule
  // for the next spawn.
  EXPECT_TRUE(Special()->customers.empty());
  EXPECT_NE(dynamic_cast<SpecialCustomer*>(Clock()->SpawnCustomer()), nullptr);
  // The listener holds a reference to the local alerts vector, so it must be gone before the test
  // returns.
  engine::Messenger::RemoveListener(RestaurantEvent::GoodAlert, good);
}

TEST_F(ClockAndArrivalsTest, TheFirstCrowdDependsOnTheFreeTables) {
  struct Case {
    int tables, hangout, dining;
  };
  // The crowd grows in steps from one to eight tables; none and nine both give nobody.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 2}, Case{2, 3, 2}, Case{3, 4, 2}, Case{4, 4, 4}, Case{5, 4, 4},
                        Case{6, 5, 5}, Case{7, 5, 5}, Case{8, 6, 6}, Case{9, 0, 0}}) {
    const auto counts = CustomerControllerNormal::FillCountsFor(c.tables);
    EXPECT_EQ(counts.hangout, c.hangout) << c.tables << " tables";
    EXPECT_EQ(counts.dining, c.dining) << c.tables << " tables";
  }

  // Three tables pick the row with 4 hanging out and 2 dining, so one table stays free to the end.
  WithTables({178, 179, 180});
  OpenQuietRestaurant();
  // The routine runs up to its first wait inside this call, so the counts below are checked before
  // any frame has passed.
  engine::Routines::Run(Normal()->FillRestaurantWithCustomers(), Master());
  EXPECT_EQ(Normal()->customersHangout.size(), 4u) << "hanging out at once";
  EXPECT_EQ(Normal()->customersHaveTable.size(), 1u) << "the first diner at once";
  for (const auto& c : Normal()->customersHangout) EXPECT_EQ(c->currentState, State::Hangout);
  // 0.9 s and then 0.2 s more straddle the 1 s gap between the two diners.
  Run(0.9f);
  EXPECT_EQ(Normal()->customersHaveTable.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(Normal()->customersHaveTable.size(), 2u) << "the second 1 s after the first";
  // Further seconds show that the routine stops at its count and does not go on to fill the third
  // table.
  Run(3);
  EXPECT_EQ(Normal()->customersHaveTable.size(), 2u);
}

TEST_F(ClockAndArrivalsTest, TheQueueStandsInSlotsAndMovesUpWhenItsFrontGoesToATable) {
  // A single table makes the first customer sit and sends everyone spawned after it to the queue.
  WithTables({178});
  OpenQuietRestaurant();
  engine::Ref<NormalCustomer> seated(Normal()->SpawnCustomer(CustomerID::Octo));
  std::vector<engine::Ref<NormalCustomer>> queue;
  for (CustomerID id : {CustomerID::Ika, CustomerID::Flipper, CustomerID::Splash}) {
    queue.emplace_back(Normal()->SpawnCustomer(id));
  }
  ASSERT_EQ(InQueue(), 3);
  const float y = Normal()->QUEUE_POINT_Y;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queue[i]->currentState, State::WaitingInLine);
    EXPECT_FLOAT_EQ(queue[i]->agent->destination().y, y + 1.11f * static_cast<float>(i)) << "slot " << i;
  }
  Run(10);
  for (int i = 0; i < 3; ++i) {
    // Slots are 1.11 apart, so a tolerance of 0.3 cannot mistake a customer in the neighbouring
    // slot for the right one.
    EXPECT_NEAR(queue[i]->transform->position().y, y + 1.11f * static_cast<float>(i), 0.3f) << "stands in slot " << i;
  }

  // The table frees: at the loop's next look the front goes, the rest move up 0.2 s later.
  seated->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return queue[0]->currentState == State::MovingToTable; }, 2));
  EXPECT_EQ(InQueue(), 2);
  EXPECT_FLOAT_EQ(queue[1]->agent->destination().y, y + 1.11f) << "not yet";
  // RunUntil stopped as the front set off, so 0.1 s and then 0.15 s more fall on either side of
  // the 0.2 s delay.
  Run(0.1f);
  EXPECT_FLOAT_EQ(queue[1]->agent->destination().y, y + 1.11f);
  Run(0.15f);
  EXPECT_FLOAT_EQ(queue[1]->agent->destination().y, y);
  EXPECT_FLOAT_EQ(queue[2]->agent->destination().y, y + 1.11f);
}

TEST_F(ClockAndArrivalsTest, AChasedOutFrontLeavesAngryAndTheQueueStays) {
  WithTables({178});
  OpenQuietRestaurant();
  engine::Ref<NormalCustomer> seated(Normal()->SpawnCustomer(CustomerID::Octo));
  engine::Ref<NormalCustomer> front(Normal()->SpawnCustomer(CustomerID::Ika));
  engine::Ref<NormalCustomer> next(Normal()->SpawnCustomer(CustomerID::Flipper));
  // The mark is set while the table is still taken, so it is in place when the queue loop comes to
  // the front customer.
  front->wasChasedOutByTroubleMaker = true;
  seated->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return front->currentState == State::LeaveRestaurant; }, 2));
  EXPECT_TRUE(front->bubble->bubbleAngry->activeSelf()) << "it leaves angry";
  EXPECT_EQ(next->currentState, State::WaitingInLine);
  // The next customer still heads for slot 1 although slot 0 is empty, and it later goes to the
  // table straight from there.
  EXPECT_FLOAT_EQ(next->agent->destination().y, Normal()->QUEUE_POINT_Y + 1.11f) << "the queue did not move up";
  ASSERT_TRUE(RunUntil([&] { return next->currentState == State::MovingToTable; }, 2)) << "the next one goes next time";
}

// A kind of customer whose pool is all out brings nobody, with a line saying
// so; the customers in the restaurant stay where they are.
TEST_F(ClockAndArrivalsTest, AFullPoolSkipsTheSpawnAndNeverTakesBackACustomerInUse) {
  // As many tables as pooled Octos, so each of the four gets a seat. A lack of tables would only
  // put a fifth in the queue, so the null below comes from the pool.
  WithTables({178, 179, 180, 181});
  OpenQuietRestaurant();
  std::vector<engine::Ref<NormalCustomer>> octos;
  for (int i = 0; i < 4; ++i) octos.emplace_back(Normal()->SpawnCustomer(CustomerID::Octo));
  for (const auto& c : octos) ASSERT_TRUE(c);
  EXPECT_EQ(Normal()->SpawnCustomer(CustomerID::Octo), nullptr);
  EXPECT_TRUE(Logged("Every Octo of the pool (4) is in the restaurant"));
  for (const auto& c : octos) {
    EXPECT_TRUE(c->gameObject->activeSelf());
    EXPECT_EQ(c->currentState, State::MovingToTable) << "still on its way to its table";
  }
}

// Two customers of one kind standing together are two customers: taking
// one off a list takes that one.
TEST_F(ClockAndArrivalsTest, TwoCustomersOfOneKindSideBySideStayTwo) {
  OpenQuietRestaurant();
  const engine::Vector3 at = Normal()->hangoutPoints[0]->position();
  engine::Ref<NormalCustomer> a(Normal()->SpawnCustomer(CustomerID::Gummy, at, State::Hangout));
  // Same kind and only 0.05 apart: a comparison by kind or by rough position would take the two
  // for one.
  engine::Ref<NormalCustomer> b(Normal()->SpawnCustomer(CustomerID::Gummy, at + engine::Vector3{0.05f, 0, 0}, State::Hangout));
  a->Hangout();
  b->Hangout();
  ASSERT_EQ(Normal()->customersHangout.size(), 2u);
  EXPECT_NE(a->serial(), b->serial());
  Normal()->RemoveCustomerFromAllCurrentLists(b.get());
  ASSERT_EQ(Normal()->customersHangout.size(), 1u);
  EXPECT_EQ(Normal()->customersHangout.front().get(), a.get()) << "the other one stays";
}

}  // namespace
}  // namespace restauranttest
