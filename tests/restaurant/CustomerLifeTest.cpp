// A normal customer's whole life against the local game server: in through
// the door, the queue, a table, the serve check, a stove, the meal, the serve
// report, the furniture visits and out again.
#include <gtest/gtest.h>

#include <map>

#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

// Fixture for a restaurant with one table, one stove and one decoration of style 19601 that pays 4
// shells a visit. The decoration joins the player's list before the restaurant opens, and the
// tests spawn their customers themselves, so they know who takes the only table.
class CustomerLifeTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInWithTableAndStove();
    // A decoration that pays a visiting customer, shown from the player's list.
    data_->profileData.restaurants.push_back(Owned(196, "Wooden", 19601, 4));
    OpenQuietRestaurant();
  }
};

TEST_F(CustomerLifeTest, QueueTableStoveMealServeVisitsAndOut) {
  std::vector<ServeShell> serveShells;
  std::vector<IncentiveShell> incentiveShells;
  // Both callbacks are in place before anyone is spawned, so no report is missed and the counts at
  // the end can be exact.
  Normal()->onServeShell = [&](const ServeShell& s) { serveShells.push_back(s); };
  Normal()->onIncentiveShell = [&](const IncentiveShell& s) { incentiveShells.push_back(s); };

  TableController* table = Table(FurnitureId::Table1);
  StoveController* stove = Stove(FurnitureId::Stove1);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsAvailable());
  ASSERT_TRUE(stove->IsAvailable());
  // The attribute arrives some frames after opening. Waiting for it matters because the cooking
  // time checked later includes its reduction of 0.5 s.
  ASSERT_TRUE(RunUntil([&] { return stove->currentStar == 1; }, 5)) << "the stove read its attribute";
  EXPECT_FLOAT_EQ(stove->reducePrepTime, -0.5f);

  // The order of these spawns decides the roles: the first takes the only table and the second has
  // to queue.
  engine::Ref<NormalCustomer> first(Normal()->SpawnCustomer(CustomerID::Octo));
  engine::Ref<NormalCustomer> second(Normal()->SpawnCustomer(CustomerID::Gloria));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->currentState, State::MovingToTable) << "a free table and no queue";
  EXPECT_EQ(table->customerIsServingByThis.get(), first.get());
  EXPECT_EQ(second->currentState, State::WaitingInLine) << "the table is taken";

  ASSERT_TRUE(RunUntil([&] { return first->currentState == State::OrderWasMade; }, 20));
  EXPECT_LT(engine::Vector3::Distance(first->transform->position(), table->_customerSeatTransform->position()), 0.3f);
  EXPECT_EQ(first->SelectedRecipeId(), kSpicyYakiniku);

  ASSERT_TRUE(RunUntil([&] { return first->currentState == State::Cooking; }, 5));
  EXPECT_EQ(Received("shop/53/prep-serve"), 1);
  EXPECT_EQ(stove->customerThisStoveIsServing.get(), first.get());
  const float cooking = stove->finalCookingTime;
  EXPECT_FLOAT_EQ(cooking, data_->cookingTime - 0.5f);
  const float startedCooking = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return first->currentState == State::Eating; }, 20));
  // The stove cooks for the base time less 0.5 s and hands over 0.5 s later, so a base time of 5 s
  // would give 4.5 + 0.5 = 5 s between the two states.
  EXPECT_NEAR(engine::Time::time() - startedCooking, cooking + 0.5f, 0.05f) << "handed over 0.5 s after it was cooked";
  EXPECT_TRUE(stove->IsAvailable()) << "the stove is free once it handed the dish over";

  const float startedEating = engine::Time::time();
  // The end of the meal is seen through the serve request reaching the server, so the time
  // measured runs from the first eating frame to that report.
  ASSERT_TRUE(RunUntil([&] { return Received("v2/shop/53/serve") == 1; }, 10));
  EXPECT_NEAR(engine::Time::time() - startedEating, 4.5f, 0.1f) << "4.5 s of eating";
  ASSERT_TRUE(RunUntil([&] { return first->currentState == State::VisitingFurniture; }, 5));
  ASSERT_EQ(serveShells.size(), 1u);
  EXPECT_EQ(serveShells[0].shell, 40);
  EXPECT_EQ(serveShells[0].shellServeId, first->idServe);
  EXPECT_EQ(serveShells[0].customerId, CustomerID::Octo);
  EXPECT_FALSE(first->selectedTable) << "the table is freed after the serve";

  // The queue's front goes to the freed table.
  ASSERT_TRUE(RunUntil([&] { return second->currentState == State::MovingToTable; }, 3));

  // The number was drawn when the customer left its pool, so the test reads it and expects exactly
  // one paid report for each planned visit.
  const int visits = first->MAX_NUM_FURNITURE_TO_VISIT;
  EXPECT_GE(visits, 1);
  EXPECT_LE(visits, 3);
  ASSERT_TRUE(RunUntil([&] { return first->currentState == State::LeaveRestaurant; }, 60));
  EXPECT_EQ(static_cast<int>(incentiveShells.size()), visits);
  for (const IncentiveShell& s : incentiveShells) {
    EXPECT_EQ(s.incentiveStyleId, 19601);
    EXPECT_EQ(s.incentiveShellReward, 4);
  }
  // An inactive object is the sign that the customer has walked out and been returned to its pool.
  ASSERT_TRUE(RunUntil([&] { return !first->gameObject->activeSelf(); }, 20)) << "back in its pool at the door";
  EXPECT_TRUE(Normal()->customersLeave.empty());
}

// A table announces its finished meals and a stove its served dishes to the
// listeners of that table or stove only, and to none whose owner is gone.
TEST_F(CustomerLifeTest, ATableOrStoveAnnouncesToItsOwnLiveListenersOnly) {
  data_->profileData.restaurants.push_back(Owned(179));
  // The restaurant is already open, so adding the second table to the player's list does not show
  // it; it is activated by hand.
  Master()->restaurantController->GetFurnitureToActive(FurnitureId::Table2, "Wooden", 0, 0);
  TableController* table = Table(FurnitureId::Table1);
  TableController* other = Table(FurnitureId::Table2);
  StoveController* stove = Stove(FurnitureId::Stove1);
  ASSERT_TRUE(table && other && stove);
  engine::GameObject* live = engine::GameObject::Create("Listener");
  engine::GameObject* gone = engine::GameObject::Create("GoneListener");
  std::vector<std::string> heard;
  // Declared ahead of the listeners because they capture it by reference. It is filled in by the
  // spawn below and compared only when an announcement arrives.
  engine::Ref<NormalCustomer> diner;
  table->onMealFinished.AddListener(live, [&](const MealFinished& m) {
    // Wrong senders, wrong diners and gone owners all write their own text into the same list, so
    // one comparison of the whole list catches each of them.
    heard.push_back(m.table == table && m.diner.get() == diner.get() ? "meal" : "a wrong meal");
  });
  table->onMealFinished.AddListener(gone, [&](const MealFinished&) { heard.push_back("meal to a gone owner"); });
  other->onMealFinished.AddListener(live, [&](const MealFinished&) { heard.push_back("the other table's meal"); });
  stove->onDishServed.AddListener(live, [&](const DishServed& d) {
    heard.push_back(d.stove == stove && d.customer.get() == diner.get() ? "dish" : "a wrong dish");
  });
  stove->onDishServed.AddListener(gone, [&](const DishServed&) { heard.push_back("dish to a gone owner"); });
  engine::Object::Destroy(gone);
  // The destroyed owner gets a frame to go away before anything is announced.
  Frames(1);

  diner = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_TRUE(diner);
  ASSERT_EQ(diner->selectedTable.get(), table);
  ASSERT_TRUE(RunUntil([&] { return diner->currentState == State::Eating; }, 40));
  // The dish is announced by the time eating starts; the meal must not be heard until eating is
  // over.
  EXPECT_EQ(heard, (std::vector<std::string>{"dish"})) << "the stove handed the dish over";
  ASSERT_TRUE(RunUntil([&] { return diner->currentState == State::VisitingFurniture; }, 10));
  EXPECT_EQ(heard, (std::vector<std::string>{"dish", "meal"}));
}

// Each customer taken from its pool plans one to three paid furniture visits
// and one to three hangout points, every number as likely.
TEST_F(CustomerLifeTest, ACustomerPlansOneToThreeFurnitureVisitsAndHangoutPoints) {
  std::map<int, int> visits, hangouts;
  // With three equally likely values, 90 customers give about 30 of each. The bound of more than
  // 15 lies over three standard deviations below that, so chance alone rarely fails the test.
  for (int i = 0; i < 90; ++i) {
    NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Octo, Normal()->hangoutPoints[0]->position(), State::Hangout);
    ASSERT_NE(c, nullptr);
    ++visits[c->MAX_NUM_FURNITURE_TO_VISIT];
    ++hangouts[c->MAX_NUM_HANGOUT_POINT];
    c->LeaveRestaurant(false);
    // Each customer goes back before the next is spawned; otherwise the small pool of Octos would
    // run out and the spawn would return null.
    c->OnDeSpawn();
  }
  for (const auto* counts : {&visits, &hangouts}) {
    // Three distinct values, together with the loop finding 1, 2 and 3 among them, rule out any
    // number outside that range.
    ASSERT_EQ(counts->size(), 3u);
    // The count check keeps at() from throwing for a number that never came up, so the failure is
    // reported as a plain 0.
    for (int n = 1; n <= 3; ++n) EXPECT_GT(counts->count(n) ? counts->at(n) : 0, 15) << n;
  }
}

// A customer whose seat lies behind the door (y at -1.69 or above) leaves
// instead of ordering.
TEST_F(CustomerLifeTest, ACustomerSeatedBehindTheDoorLeavesInsteadOfOrdering) {
  // The limit itself counts as behind the door: -1.69 leaves, while -1.70, a hundredth lower,
  // orders.
  for (const auto& [y, leaves] : {std::pair{-1.69f, true}, std::pair{-1.0f, true}, std::pair{-1.70f, false}}) {
    SCOPED_TRACE(y);
    NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Octo);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->selectedTable);
    // The customer is put in place by hand and told to order directly, so only its y decides the
    // outcome and no walk is needed.
    c->transform->SetPosition({c->transform->position().x, y, 0});
    c->Order();
    EXPECT_EQ(c->currentState, leaves ? State::LeaveRestaurant : State::OrderWasMade);
    // In the leaving cases this is a second call; it is made for all three so that each turn ends
    // the same way.
    c->LeaveRestaurant(false);
    c->OnDeSpawn();
    Run(0.5f);
  }
}

}  // namespace
}  // namespace restauranttest
