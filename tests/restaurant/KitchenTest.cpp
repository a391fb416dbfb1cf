// Stoves: how long a dish cooks, the hand-over 0.5 s after it is done, the
// attribute read from the server and read again on an upgrade, stoves that
// are not in the kitchen, and the first tutorial's dish that nobody eats.
#include <gtest/gtest.h>

#include "frame/BroadCastEvent.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

class KitchenTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInWithTableAndStove();
    OpenQuietRestaurant();
    stove = Stove(FurnitureId::Stove1);
    ASSERT_TRUE(RunUntil([&] { return stove->currentStar == 1; }, 5));
  }
  // A customer seated at table 1 and waiting for its dish.
  NormalCustomer* SeatedCustomer() {
    NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Octo);
    EXPECT_TRUE(RunUntil([&] { return c->currentState == State::OrderWasMade; }, 20));
    c->coHandlerServe.Stop();  // the test cooks, not the customer's own search
    c->ChangeState(State::Cooking);
    return c;
  }
  StoveController* stove = nullptr;
};

TEST_F(KitchenTest, ADishCooksForTheCookingTimePlusTheAttributeAndIsHandedOverHalfASecondLater) {
  struct Case {
    float cookingTime, attribute, cooks;
  };
  for (const Case& c : {Case{5, -2, 3}, Case{5, 0, 5}, Case{5, 1.5f, 6.5f}}) {
    EXPECT_FLOAT_EQ(StoveController::CookingSeconds(c.cookingTime, c.attribute), c.cooks);
  }

  NormalCustomer* customer = SeatedCustomer();
  data_->cookingTime = 5;
  stove->reducePrepTime = -2;
  stove->PlayCookingAnimation(customer, kSpicyYakiniku);
  EXPECT_FALSE(stove->IsAvailable()) << "taken while it cooks";
  EXPECT_FLOAT_EQ(stove->finalCookingTime, 3);
  EXPECT_TRUE(stove->fireCookingEffect->wooden->activeSelf()) << "the fire of its style";
  const float started = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return stove->kitchenFoodCookingEffect->ClippingValue() >= 1.0f; }, 5));
  const float done = engine::Time::time();
  EXPECT_NEAR(done - started, 3.0f, 0.04f);
  EXPECT_FALSE(stove->fireCookingEffect->wooden->activeSelf()) << "the fire goes out";
  EXPECT_EQ(customer->currentState, State::Cooking) << "not handed over yet";
  ASSERT_TRUE(RunUntil([&] { return customer->currentState == State::Eating; }, 2));
  EXPECT_NEAR(engine::Time::time() - done, 0.5f, 0.04f) << "0.5 s after it was done";
  EXPECT_TRUE(stove->IsAvailable());
  EXPECT_EQ(stove->recipeIDServing, 0);
}

// A stove whose attribute outweighs the cooking time cooks for no time at
// all: the dish is done at once and still handed over.
TEST_F(KitchenTest, ACookingTimeOfZeroOrLessIsDoneAtOnce) {
  for (float attribute : {-5.0f, -7.5f}) {
    SCOPED_TRACE(attribute);
    NormalCustomer* customer = SeatedCustomer();
    data_->cookingTime = 5;
    stove->reducePrepTime = attribute;
    stove->PlayCookingAnimation(customer, kSpicyYakiniku);
    EXPECT_FLOAT_EQ(stove->kitchenFoodCookingEffect->ClippingValue(), 1.0f);
    Run(0.55f);
    EXPECT_EQ(customer->currentState, State::Eating);
    EXPECT_TRUE(stove->IsAvailable());
    customer->LeaveRestaurant(false);
    ASSERT_TRUE(RunUntil([&] { return !customer->gameObject->activeSelf(); }, 20));
  }
}

TEST_F(KitchenTest, DuringTheFirstTutorialTheDishFliesButNobodyEatsIt) {
  NormalCustomer* customer = SeatedCustomer();
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_BuyFurnitureIngredient);
  stove->PlayCookingAnimation(customer, kSpicyYakiniku);
  Run(stove->finalCookingTime + 0.6f);
  EXPECT_TRUE(stove->IsAvailable()) << "the stove is freed";
  EXPECT_EQ(customer->currentState, State::Cooking) << "and the customer does not eat";
  engine::Messenger::Broadcast(UIEvent::EndIntro);
}

TEST_F(KitchenTest, AStoveNotInTheKitchenIsNeverAvailableAndEveryStoveTakenMakesTheOrderWait) {
  StoveController* absent = Stove(FurnitureId::Stove2);
  EXPECT_TRUE(absent->IsNotServingAnyone());
  EXPECT_FALSE(absent->IsAvailable()) << "a slot the player does not own";
  EXPECT_EQ(Normal()->GetAvailableStove(), stove);

  NormalCustomer* first = SeatedCustomer();
  data_->cookingTime = 12;
  stove->PlayCookingAnimation(first, kSpicyYakiniku);
  EXPECT_EQ(Normal()->GetAvailableStove(), nullptr);
  // A second customer whose order was accepted waits for the stove.
  data_->profileData.restaurants.push_back(Owned(179));
  Master()->restaurantController->GetFurnitureToActive(FurnitureId::Table2, "Wooden", 0, 0);
  NormalCustomer* second = Normal()->SpawnCustomer(CustomerID::Ika);
  ASSERT_TRUE(RunUntil([&] { return second->currentState == State::OrderConfirmYes; }, 20));
  Run(1);
  EXPECT_EQ(second->currentState, State::OrderConfirmYes) << "no stove is free";
  ASSERT_TRUE(RunUntil([&] { return second->currentState == State::Cooking; }, 15)) << "the freed stove is found";
  EXPECT_EQ(stove->customerThisStoveIsServing.get(), second);
}

// A customer asking a stove another has taken meanwhile (a restored one,
// whose saved stove is busy) looks for a stove again instead of asking the
// same one over and over.
TEST_F(KitchenTest, AskingATakenStoveLooksForAStoveAgain) {
  NormalCustomer* first = SeatedCustomer();
  data_->cookingTime = 20;
  stove->PlayCookingAnimation(first, kSpicyYakiniku);
  data_->profileData.restaurants.push_back(Owned(179));
  Master()->restaurantController->GetFurnitureToActive(FurnitureId::Table2, "Wooden", 0, 0);
  NormalCustomer* second = SeatedCustomer();
  second->ChangeState(State::OrderConfirmYes);
  second->selectedStove = stove;
  second->AskToCook();
  EXPECT_EQ(second->currentState, State::OrderConfirmYes);
  EXPECT_FALSE(second->selectedStove) << "it gave up the taken stove";
  ASSERT_TRUE(RunUntil([&] { return second->currentState == State::Cooking; }, 25));
  EXPECT_EQ(stove->customerThisStoveIsServing.get(), second);
}

// The dish goes to the customer it was cooked for: one who has left and whose
// pooled object came back as a new customer is not fed by it.
TEST_F(KitchenTest, ADishIsHandedOnlyToTheCustomerItWasCookedFor) {
  NormalCustomer* customer = SeatedCustomer();
  data_->cookingTime = 8;
  stove->PlayCookingAnimation(customer, kSpicyYakiniku);
  customer->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return !customer->gameObject->activeSelf(); }, 20));
  NormalCustomer* next = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_EQ(next, customer) << "the same pooled object";
  ASSERT_TRUE(RunUntil([&] { return stove->IsAvailable(); }, 10)) << "the dish was done and the stove freed";
  EXPECT_NE(next->currentState, State::Eating);
}

TEST_F(KitchenTest, AnUpgradeMessageReadsTheAttributeAgainOnlyForThisStoveAndANewStar) {
  const int before = Received("furniture/201");
  Utilities::BroadCastEvent::EventStoveUpgradeSuccess(202, 2);
  Utilities::BroadCastEvent::EventStoveUpgradeSuccess(201, stove->currentStar);
  Run(0.5f);
  EXPECT_EQ(Received("furniture/201"), before) << "another stove, or the star it has";
  bool upgraded = false;
  api_->UpgradeFurnitureItem(201, 0, [&] { upgraded = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return upgraded; }));
  Utilities::BroadCastEvent::EventStoveUpgradeSuccess(201, 2);
  ASSERT_TRUE(RunUntil([&] { return stove->currentStar == 2; }, 5));
  EXPECT_EQ(Received("furniture/201"), before + 1);
  EXPECT_FLOAT_EQ(stove->reducePrepTime, -1.0f) << "star 2 takes a second off";

  // A failed reading keeps what the stove had.
  localserver::Failure down;
  down.status = 503;
  server_.InjectFailure("furniture/{id}", down);
  stove->currentStar = 1;
  Utilities::BroadCastEvent::EventStoveUpgradeSuccess(201, 3);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(stove->currentStar, 1);
  EXPECT_FLOAT_EQ(stove->reducePrepTime, -1.0f);
}

TEST_F(KitchenTest, KitchenStylesChangeOnlyTheKitchen) {
  KitchenController* kitchen = Master()->kitchenController.get();
  auto* styles = kitchen->styleManager.get();
  auto shown = [&](RestaurantOrKitchen place, WallOrFloor part) {
    std::vector<std::string> names;
    for (const auto& item : styles->styleItems) {
      if (item->restaurantOrKitchen == place && item->wallOrFloor == part && item->gameObject->activeSelf()) {
        names.push_back(item->styleName);
      }
    }
    return names;
  };
  engine::Messenger::Broadcast(BuyItemEvent::ChangeFurnitureStyle, FurnitureStyleChange{211, "Jungle", false, 0, 0});
  engine::Messenger::Broadcast(BuyItemEvent::ChangeFurnitureStyle, FurnitureStyleChange{212, "Kawaii", false, 0, 0});
  EXPECT_EQ(shown(RestaurantOrKitchen::Kitchen, WallOrFloor::Wall), (std::vector<std::string>{"Jungle"}));
  EXPECT_EQ(shown(RestaurantOrKitchen::Kitchen, WallOrFloor::Floor), (std::vector<std::string>{"Kawaii"}));
  EXPECT_EQ(shown(RestaurantOrKitchen::Restaurant, WallOrFloor::Wall), (std::vector<std::string>{"Wooden"}));
  // The dining room's message changes nothing here; a stove's style reaches its fire.
  engine::Messenger::Broadcast(BuyItemEvent::ChangeFurnitureStyle, FurnitureStyleChange{201, "Rustic", true, 0, 0});
  EXPECT_EQ(stove->stoveStyleName, "Wooden");
  engine::Messenger::Broadcast(BuyItemEvent::ChangeFurnitureStyle, FurnitureStyleChange{201, "Rustic", false, 20108, 3});
  EXPECT_EQ(stove->stoveStyleName, "Rustic");
  EXPECT_EQ(stove->fireCookingEffect->styleName, "Rustic");
  EXPECT_EQ(stove->kitchenFo->incentiveShellReward, 3);
  EXPECT_TRUE(stove->kitchenFo->styles.styleRustic->activeSelf());
  EXPECT_FALSE(stove->kitchenFo->styles.styleWooden->activeSelf());

  // Showing the list twice leaves each piece shown once, in the last style.
  std::vector<FurnitureItem> list{Owned(201, "Kawaii"), Owned(201, "Japanese")};
  kitchen->KitchenShowFurnitureAtGameStarting(list);
  kitchen->KitchenShowFurnitureAtGameStarting(list);
  int looks = 0;
  for (const char* style : RestaurantContent::kStyles) looks += stove->kitchenFo->styles.ByName(style)->activeSelf() ? 1 : 0;
  EXPECT_EQ(looks, 1);
  EXPECT_TRUE(stove->kitchenFo->styles.styleJapanese->activeSelf());
}

}  // namespace
}  // namespace restauranttest
