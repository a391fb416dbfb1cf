// The console's special-customer spawns in the restaurant scene as the game
// builds it, against the local game server: a typed command brings the
// customer in through a door to its point, and a spawn that cannot happen
// says why on the console and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devtools/DeveloperConsole.h"
#include "devtools/LogToken.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DeveloperSettings.h"
#include "restaurant/RestaurantContent.h"
#include "restaurant/SpecialCustomer.h"
#include "restaurant/floor/FloorScene.h"
#include "restaurant/special/SpecialScene.h"
#include "restaurant/staff/RestaurantStaff.h"
#include "server/DataManager.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace {

using restauranttest::CustomerID;
using restauranttest::State;

class ConsoleSpawnTest : public restauranttest::RestaurantTest {
 protected:
  ConsoleSpawnTest() {
    RegisterRestaurantStaff();
    RegisterRestaurantFloor();
    RegisterRestaurantSpecials();
    Utilities::LogToken::RegisterCommands();
    DeveloperSettings::enabled = true;
  }
  ~ConsoleSpawnTest() override { DeveloperSettings::enabled = false; }

  // The console on a canvas of its own, as the game has it over every view.
  DevTools::DeveloperConsole* Console() {
    if (console_ == nullptr) {
      auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("ConsoleCanvas");
      canvas->AddComponent<engine::Canvas>();
      engine::Object::DontDestroyOnLoad(canvas);
      console_ = DevTools::BuildDeveloperConsole(canvas->transform);
      Frames(1);
      console_->Open();
    }
    return console_;
  }
  std::string Typed(const std::string& command) {
    Console()->Run(command);
    return Console()->output->text();
  }
  static int Present() {
    return static_cast<int>(std::count_if(Special()->customers.begin(), Special()->customers.end(),
                                          [](const auto& c) { return static_cast<bool>(c); }));
  }

  DevTools::DeveloperConsole* console_ = nullptr;
};

TEST_F(ConsoleSpawnTest, TheTypedCommandBringsTheSpecialCustomerInThroughADoorToItsPoint) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  ASSERT_EQ(Present(), 0);
  EXPECT_EQ(Typed("Brutus"), "Spawned BrutusTheBully (27): it comes in at a door.");
  ASSERT_EQ(Present(), 1);
  SpecialCustomer* brutus = Special()->customers.front().get();
  EXPECT_EQ(brutus->id, CustomerID::BrutusTheBully);
  EXPECT_TRUE(brutus->gameObject->activeInHierarchy());
  EXPECT_EQ(brutus->currentState, State::MoveToWaitingPoint) << "it walks in as on a normal visit";
  ASSERT_TRUE(RunUntil([brutus] { return brutus->currentState != State::MoveToWaitingPoint; }, 30));
  const auto& point = RestaurantContent::DefaultLayout().specialWaitingPoints.at(27);
  EXPECT_NEAR(brutus->transform->position().x, point.x, 0.5f);
  EXPECT_NEAR(brutus->transform->position().y, point.y, 0.5f);
}

TEST_F(ConsoleSpawnTest, ASpawnThatCannotHappenSaysWhyAndChangesNothing) {
  SignInWithTableAndStove();
  // Outside the restaurant.
  EXPECT_EQ(Typed("Cranky"), "Nothing spawned: special customers come only in the restaurant; open it first.");
  OpenQuietRestaurant();
  // A customer the player does not have.
  auto& customers = data_->profileData.customers;
  customers.erase(std::remove_if(customers.begin(), customers.end(), [](const CustomerData& c) { return c.id == 28; }),
                  customers.end());
  EXPECT_EQ(Typed("Owlbert"), "Nothing spawned: OwlbertBrainwick (28) is not among this player's customers.");
  EXPECT_EQ(Present(), 0);
  // A second one while one is in: the first stays the only one, on its way.
  ASSERT_NE(Typed("Greedy").find("Spawned GreedyCrowley"), std::string::npos);
  ASSERT_EQ(Present(), 1);
  for (const char* second : {"Cranky", "Greedy"}) {
    EXPECT_EQ(Typed(second), "Nothing spawned: GreedyCrowley is in the restaurant; one special customer comes at a time.")
        << second;
  }
  EXPECT_EQ(Present(), 1);
  EXPECT_EQ(Special()->customers.front()->id, CustomerID::GreedyCrowley);
  EXPECT_EQ(Special()->customers.front()->currentState, State::MoveToWaitingPoint);
  for (auto* c : engine::Object::FindObjectsOfType<SpecialCustomer>()) {
    if (c->id == CustomerID::CrankyInky) EXPECT_FALSE(c->gameObject->activeInHierarchy()) << "Cranky stays in his pool";
  }
}

}  // namespace
