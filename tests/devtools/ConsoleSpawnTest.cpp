// The developer console's commands in the restaurant scene as the game builds
// it, against the local game server: a typed command brings a special
// customer in through a door to its point, a spawn that cannot happen says
// why on the console and changes nothing, a golden bag and the free pearls;
// and the raw shell claim scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "devtools/DeveloperConsole.h"
#include "devtools/LogToken.h"
#include "devtools/TestScenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DeveloperSettings.h"
#include "restaurant/RestaurantContent.h"
#include "restaurant/SpecialCustomer.h"
#include "bars/GoldenShells.h"
#include "floor/FloorScene.h"
#include "specials/SpecialScene.h"
#include "staff/RestaurantStaff.h"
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
  // Each name is its own customer: a player without special customers hears which one was asked for.
  const std::vector<CustomerData> owned = data_->profileData.customers;
  data_->profileData.customers.clear();
  const std::pair<const char*, const char*> names[] = {
      {"Tom_Dravsy", "TomDravsy (26)"},        {"Cranky", "CrankyInky (24)"},
      {"Brutus", "BrutusTheBully (27)"},       {"Diva_Daisy", "xXDivaDaisyXx (29)"},
      {"Skipper", "SkipperTheMusician (23)"},  {"Greedy", "GreedyCrowley (25)"},
      {"PostBird", "GullyThePostBird (30)"},   {"Owlbert", "OwlbertBrainwick (28)"},
  };
  for (const auto& [command, customer] : names) {
    EXPECT_EQ(Typed(command), std::string("Nothing spawned: ") + customer + " is not among this player's customers.");
  }
  data_->profileData.customers = owned;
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

TEST_F(ConsoleSpawnTest, TheGoldenBagAndFreePearlCommandsActInTheGame) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  GoldenShellsManager* bags = Master()->goldenShellsManager.get();
  ASSERT_NE(bags, nullptr);
  ASSERT_TRUE(RunUntil([bags] { return bags->maxBags > 0; }, 5)) << "the bags' settings are read";
  ASSERT_TRUE(bags->spawnedBags.empty());
  Typed("Spawn a Golden Shells bag");
  EXPECT_EQ(bags->spawnedBags.size(), 1u);

  const int pearls = data_->pearl;
  server_.ClearReceived();
  Typed("ClaimFreePearls");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Received("premium-shop/4/claim"), 1);
  EXPECT_EQ(data_->pearl, pearls + 5) << "the server's pearls, read after the claim";
}

// The raw shell claim scene against the local game server: with a token from
// its settings it sends the claim with it and says how the server answered.
class RawShellClaimTest : public servertest::ServerTest {
 protected:
  ~RawShellClaimTest() override { DevTools::TestSceneSettings::Current() = {}; }
};

TEST_F(RawShellClaimTest, TheClaimGoesWithTheTokenOfTheSettingsAndSaysTheAnswer) {
  struct Case {
    const char* name;
    bool signedIn;
    const char* said;
  };
  const std::string token = SignInDirect("raw@example.org");
  // With the player's token the server reads the claim as the player's and
  // refuses its zero customer id; without one it stops at the token.
  for (const Case& c : {Case{"the player's token", true, "The shell claim answered 400."},
                        Case{"a token the server does not know", false, "The shell claim answered 401."}}) {
    SCOPED_TRACE(c.name);
    DevTools::TestSceneSettings::Current().shellClaimToken = c.signedIn ? token : "1|not-a-token";
    server_.ClearReceived();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Raw shell claim");
    auto* status = go->AddComponent<DevTools::TestSceneStatus>();
    status->label = engine::GameObject::CreateWith<engine::RectTransform>("Status", go->transform)
                        ->AddComponent<engine::Text>();
    go->AddComponent<::Test::TestClaimShellBunch>();
    ASSERT_TRUE(PumpUntil([&] { return status->label->text().find("answered") != std::string::npos; }));
    EXPECT_EQ(status->label->text(), c.said);
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_EQ(server_.received()[0].method, "PATCH");
    EXPECT_EQ(server_.received()[0].path, "/api/v2/shell/claim");
    EXPECT_EQ(Field(server_.received()[0], "trash"), "0");
    engine::Object::Destroy(go);
    eng().RunFrames(1);
  }
}

}  // namespace
