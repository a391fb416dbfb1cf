// Customers step as they walk: the picture they are drawn with rises and
// falls while they move and rests on their feet once they stand, sit or eat;
// a special customer walking to its point steps the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "restaurant/SpecialCustomer.h"
#include "restaurant/WalkBob.h"
#include "specials/SpecialScene.h"
#include "floor/FloorScene.h"
#include "staff/RestaurantStaff.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

class WalkBobTest : public RestaurantTest {
 protected:
  WalkBobTest() {
    RegisterRestaurantStaff();
    RegisterRestaurantFloor();
    RegisterRestaurantSpecials();
  }
  void SetUp() override {
    SignInWithTableAndStove();
    OpenQuietRestaurant();
  }

  // How high the customer's picture stands above its feet, frame by frame, until `until` holds.
  struct Steps {
    std::set<int> heights;  // in thousandths of a world unit
    float highest = 0;
  };
  Steps Watch(const Customer* c, const std::function<bool()>& until, float maxSeconds) {
    Steps s;
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !until(); ++i) {
      Frames(1);
      const float y = c->animationContainer->localPosition().y;
      s.heights.insert(static_cast<int>(y * 1000));
      s.highest = std::max(s.highest, y);
    }
    return s;
  }
};

TEST_F(WalkBobTest, ADinerStepsOnItsWayToTheTableAndRestsOnItsFeetSeated) {
  NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->currentState, State::MovingToTable);
  Run(0.5f);
  const Steps walking = Watch(c, [c] { return c->currentState != State::MovingToTable; }, 20);
  EXPECT_GE(walking.heights.size(), 5u) << "its picture rises and falls";
  EXPECT_GT(walking.highest, WalkBob::kLift * 0.9f);
  EXPECT_LE(walking.highest, WalkBob::kLift + 1e-4f);

  ASSERT_TRUE(RunUntil([c] { return c->currentState == State::OrderWasMade; }, 10));
  const Steps seated = Watch(c, [] { return false; }, 1);
  EXPECT_EQ(seated.heights, (std::set<int>{0})) << "seated, it rests";
}

TEST_F(WalkBobTest, ASpecialCustomerStepsToItsPointAndStandsStillThere) {
  // New to the player, he walks to his point and waits there to be tapped.
  SpecialCustomer* c = Special()->SpawnCustomer(CustomerID::BrutusTheBully);
  ASSERT_NE(c, nullptr);
  Run(0.5f);
  const Steps walking = Watch(c, [c] { return c->currentState != State::MoveToWaitingPoint; }, 20);
  EXPECT_GE(walking.heights.size(), 5u) << "its picture rises and falls";
  EXPECT_GT(walking.highest, WalkBob::kLift * 0.9f);

  // It slows to a stop on its point.
  ASSERT_TRUE(RunUntil([c] { return c->agent->velocity().Magnitude() == 0.0f; }, 5));
  const Steps waiting = Watch(c, [] { return false; }, 1);
  EXPECT_EQ(waiting.heights, (std::set<int>{0})) << "at its point, it stands";
}

}  // namespace
}  // namespace restauranttest
