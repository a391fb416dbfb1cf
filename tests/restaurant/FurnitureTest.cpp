// The dining room's furniture: what the profile's list shows, bought pieces
// with their unlock effect, style changes that replace a piece's incentive,
// the walls and floors, and tables that become available when shown.
#include <gtest/gtest.h>

#include "frame/BroadCastEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "restaurant/RestaurantNodes.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

class FurnitureTest : public RestaurantTest {
 protected:
  void SetUp() override {
    SignInAndRead();
    EnterScene();
    dining = Master()->restaurantController.get();
  }
  RestaurantFurnitureObject* Piece(FurnitureId id) const {
    for (const auto& p : dining->furnitureObjects) {
      if (p->furnitureID == id) return p.get();
    }
    return nullptr;
  }
  // The style looks of a piece that show.
  static std::vector<std::string> Looks(const RestaurantFurnitureObject* piece) {
    std::vector<std::string> out;
    for (const char* style : RestaurantContent::kStyles) {
      if (piece->styles.ByName(style)->activeSelf()) out.push_back(style);
    }
    return out;
  }
  std::vector<std::string> Shown(RestaurantOrKitchen place, WallOrFloor part) const {
    std::vector<std::string> names;
    for (const auto& item : dining->styleManager->styleItems) {
      if (item->restaurantOrKitchen == place && item->wallOrFloor == part && item->gameObject->activeSelf()) {
        names.push_back(item->styleName);
      }
    }
    return names;
  }
  static void ChangeStyle(int id, const std::string& style, bool restaurant, int styleId, int reward) {
    Utilities::BroadCastEvent::ChangeFurnitureStyle(id, style, restaurant, styleId, reward);
  }
  RestaurantController* dining = nullptr;
};

TEST_F(FurnitureTest, EveryPieceStartsHiddenAndTheListShowsItsPiecesInTheirStyles) {
  for (const auto& piece : dining->furnitureObjects) EXPECT_FALSE(piece->gameObject->activeSelf()) << piece->gameObject->name;
  dining->RestaurantShowFurnitureAtGameStarting({Owned(183, ""), Owned(196, "Kawaii", 19604, 6), Owned(189, "Cottage"),
                                                 Owned(190, "Jungle"), Owned(500, "Wooden")});
  RestaurantFurnitureObject* table6 = Piece(FurnitureId::Table6);
  EXPECT_TRUE(table6->gameObject->activeSelf());
  EXPECT_EQ(Looks(table6), (std::vector<std::string>{"Wooden"})) << "an empty style name is wooden";
  EXPECT_TRUE(table6->table->IsAvailable()) << "a shown table takes customers";
  EXPECT_EQ(Normal()->GetAvailableTable(), table6->table.get());
  EXPECT_EQ(Looks(Piece(FurnitureId::R_Decor1)), (std::vector<std::string>{"Kawaii"}));
  EXPECT_EQ(Piece(FurnitureId::R_Decor1)->incentiveShellReward, 6);
  EXPECT_EQ(Shown(RestaurantOrKitchen::Restaurant, WallOrFloor::Wall), (std::vector<std::string>{"Cottage"}));
  EXPECT_EQ(Shown(RestaurantOrKitchen::Restaurant, WallOrFloor::Floor), (std::vector<std::string>{"Jungle"}));
  EXPECT_EQ(Shown(RestaurantOrKitchen::Kitchen, WallOrFloor::Wall), (std::vector<std::string>{"Wooden"}))
      << "the kitchen's walls are untouched";
  EXPECT_FALSE(Piece(FurnitureId::Table1)->gameObject->activeSelf());
  // Shown at load: no unlock effect.
  EXPECT_FALSE(table6->_furniture1UnlockEvent->gameObject->activeSelf());
}

TEST_F(FurnitureTest, ABoughtPiecePlaysItsUnlockEffect) {
  Utilities::BroadCastEvent::ShowFurnitureAfterBuying(179, "American", 0, 0);
  RestaurantFurnitureObject* table2 = Piece(FurnitureId::Table2);
  EXPECT_TRUE(table2->gameObject->activeSelf());
  EXPECT_EQ(Looks(table2), (std::vector<std::string>{"American"}));
  EXPECT_TRUE(table2->_furniture1UnlockEvent->gameObject->activeSelf()) << "the effect plays";
  EXPECT_TRUE(table2->table->IsAvailable());
  Run(2);
  EXPECT_FALSE(table2->_furniture1UnlockEvent->gameObject->activeSelf()) << "and is over";
  // A kitchen id shows nothing in the dining room.
  Utilities::BroadCastEvent::ShowFurnitureAfterBuying(205, "Wooden", 0, 0);
  for (const auto& piece : dining->furnitureObjects) {
    if (piece.get() != table2) EXPECT_FALSE(piece->gameObject->activeSelf());
  }
}

TEST_F(FurnitureTest, AStyleChangeReplacesThePiecesLookAndIncentive) {
  dining->RestaurantShowFurnitureAtGameStarting({Owned(183, ""), Owned(196, "Wooden", 19601, 4)});
  RestaurantFurnitureObject* decor = Piece(FurnitureId::R_Decor1);
  ChangeStyle(196, "Jungle", true, 12, 5);
  EXPECT_EQ(Looks(decor), (std::vector<std::string>{"Jungle"}));
  EXPECT_EQ(decor->incentiveStyleID, 12);
  EXPECT_EQ(decor->incentiveShellReward, 5) << "a visit now pays 5";
  ChangeStyle(196, "Unknown", true, 0, 0);
  EXPECT_TRUE(Looks(decor).empty()) << "an unknown style shows no look";
  EXPECT_EQ(decor->incentiveShellReward, 0);
  ChangeStyle(190, "Christmas", true, 0, 0);
  EXPECT_EQ(Shown(RestaurantOrKitchen::Restaurant, WallOrFloor::Floor), (std::vector<std::string>{"Christmas"}));
  // The kitchen's message changes nothing in the dining room.
  ChangeStyle(183, "Rustic", false, 3, 3);
  EXPECT_EQ(Looks(Piece(FurnitureId::Table6)), (std::vector<std::string>{"Wooden"}));
  ChangeStyle(189, "Rustic", false, 0, 0);
  EXPECT_EQ(Shown(RestaurantOrKitchen::Restaurant, WallOrFloor::Wall), (std::vector<std::string>{"Wooden"}));
}

// The meal a table serves belongs to the customer who sat down to it: a
// customer who left during it is not reported, nor is the next one to sit.
TEST_F(FurnitureTest, AMealEndsOnlyForTheCustomerWhoSatDownToIt) {
  dining->RestaurantShowFurnitureAtGameStarting({Owned(178)});
  TableController* table = Piece(FurnitureId::Table1)->table.get();
  NormalCustomer* customer = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_EQ(customer->selectedTable.get(), table);
  customer->selectedRecipe = ItemsInShop{};
  customer->selectedRecipe->id = kSpicyYakiniku;
  customer->Eat(-1);
  EXPECT_TRUE(table->_foodIcon->enabled()) << "the dish is on the table";
  Run(1);
  customer->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return !customer->gameObject->activeSelf(); }, 20));
  // The same pooled object comes back as a new customer and takes the table.
  NormalCustomer* next = Normal()->SpawnCustomer(CustomerID::Octo);
  ASSERT_EQ(next, customer);
  ASSERT_EQ(table->customerIsServingByThis.get(), next);
  Run(4.5f);  // a whole meal
  EXPECT_NE(next->currentState, State::VisitingFurniture);
  EXPECT_EQ(Received("v2/shop/53/serve"), 0) << "nobody's meal was reported";
  EXPECT_EQ(table->customerIsServingByThis.get(), next) << "the new customer keeps its table";
}

}  // namespace
}  // namespace restauranttest
