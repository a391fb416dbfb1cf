// Walkers who meet where there is room for one only (up the passage beside
// the queue, in the doorway, at a table's corner) get past each other and
// past the diners standing there, and nobody is held in the room for good.
#include <gtest/gtest.h>

#include <vector>

#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

using engine::Vector3;

class DoorwayTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInWithTableAndStove();
    // A decoration in the far corner that pays a visiting customer.
    data_->profileData.restaurants.push_back(Owned(196, "Wooden", 19601, 4));
    OpenQuietRestaurant();
  }
  NormalCustomer* Diner(Vector3 at, State state, CustomerID who) {
    NormalCustomer* c = Normal()->SpawnCustomer(who, at, state);
    EXPECT_NE(c, nullptr);
    if (c != nullptr) c->ChangeState(state);
    return c;
  }
  static bool Gone(const std::vector<engine::Ref<NormalCustomer>>& all) {
    for (const auto& c : all) {
      if (c->gameObject->activeSelf()) return false;
    }
    return true;
  }
  static std::string Where(const std::vector<engine::Ref<NormalCustomer>>& all) {
    std::string out;
    for (const auto& c : all) {
      const Vector3 p = c->transform->position();
      out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") state " +
             std::to_string(static_cast<int>(c->currentState));
    }
    return out;
  }
};

// The room as it jams: the queue stands up the passage, three customers go
// out as one comes in by a door to the only table.
TEST_F(DoorwayTest, LeavingAndArrivingCustomersGetPastEachOtherAndTheQueueInThePassage) {
  const struct {
    const char* name;
    int door;
    float leaveX;  // where the first of those leaving starts, across the room
  } cases[] = {{"in by the left door", 0, 7.0f}, {"in by the right door", 1, 7.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 door = Clock()->doorPoints[static_cast<std::size_t>(c.door)]->position();
    for (auto& d : Clock()->doorPoints) d->SetPosition(door);
    std::vector<engine::Ref<NormalCustomer>> queue, leaving;
    for (int i = 0; i < 4; ++i) {
      queue.emplace_back(Diner(Normal()->QueueSlot(i), State::WaitingInLine, Customer::normalCustomerIds()[i]));
    }
    Run(0.5f);  // they settle on the mesh
    for (int i = 0; i < 3; ++i) {
      leaving.emplace_back(Diner({c.leaveX + 0.6f * i, -7.0f - 1.2f * i, 0}, State::Hangout,
                                 Customer::normalCustomerIds()[5 + i]));
    }
    engine::Ref<NormalCustomer> in(Normal()->SpawnCustomer(CustomerID::Octo));
    ASSERT_TRUE(in);
    ASSERT_EQ(in->currentState, State::MovingToTable);
    const float radius = in->agent->radius;
    for (auto& l : leaving) l->LeaveRestaurant(false);

    ASSERT_TRUE(RunUntil([&] { return Gone(leaving) && in->currentState != State::MovingToTable; }, 30))
        << "held:" << Where(leaving) << " coming in:" << Where({in});
    EXPECT_NE(in->currentState, State::LeaveRestaurant) << "it sat down and ordered";
    EXPECT_LT(Vector3::Distance(in->transform->position(), Table(FurnitureId::Table1)->_customerSeatTransform->position()),
              0.3f);
    EXPECT_FLOAT_EQ(in->agent->radius, radius) << "its own body back at the table";
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(Vector3::Distance(queue[i]->transform->position(), Normal()->QueueSlot(i)), 1.0f)
          << "the queue keeps its line";
    }
    in->LeaveRestaurant(false);
    in->OnDeSpawn();
    for (auto& q : queue) q->OnDeSpawn();
    Run(0.5f);
  }
}

// One going out from the decoration's visit spot meets the next coming to
// it at the corner of the table beside the way.
TEST_F(DoorwayTest, ALeavingAndAVisitingCustomerMeetingAtATablesCornerGetPast) {
  engine::Ref<NormalCustomer> out(Diner({3.5f, -18.3f, 0}, State::Hangout, CustomerID::Gloria));
  engine::Ref<NormalCustomer> in(Diner({6.0f, -12.0f, 0}, State::Hangout, CustomerID::Octo));
  ASSERT_TRUE(out && in);
  Run(0.3f);
  out->LeaveRestaurant(false);
  Run(0.3f);
  in->VisitFurniture();
  ASSERT_EQ(in->currentState, State::VisitingFurniture);
  ASSERT_TRUE(RunUntil([&] { return !out->gameObject->activeSelf() && !in->isOnPath; }, 30))
      << "going out:" << Where({out}) << " visiting:" << Where({in});
  EXPECT_EQ(in->currentState, State::VisitingFurniture);
  EXPECT_LT(Vector3::Distance(in->transform->position(), {3.5f, -18.3f, 0}), 0.3f) << "at the visit spot";
}

// One standing on the door point holds the one going out there: it squeezes
// past, and out of its pool again it has its own body.
TEST_F(DoorwayTest, ACustomerWhoSqueezedOutComesBackWithItsOwnBody) {
  const Vector3 door = Clock()->doorPoints[0]->position();
  for (auto& d : Clock()->doorPoints) d->SetPosition(door);
  engine::Ref<NormalCustomer> atDoor(Diner(door, State::Hangout, CustomerID::Gloria));
  engine::Ref<NormalCustomer> out(Diner({7.2f, -9.0f, 0}, State::Hangout, CustomerID::Octo));
  ASSERT_TRUE(atDoor && out);
  const float radius = out->agent->radius;
  Run(0.3f);
  out->LeaveRestaurant(false);
  bool squeezed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        squeezed = squeezed || out->isSqueezing();
        return !out->gameObject->activeSelf();
      },
      30))
      << "held:" << Where({out});
  EXPECT_TRUE(squeezed) << "it was held at the door";
  NormalCustomer* again = Diner({7.2f, -9.0f, 0}, State::Hangout, CustomerID::Octo);
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->agent->radius, radius);
  EXPECT_FALSE(again->isSqueezing());
}

}  // namespace
}  // namespace restauranttest
