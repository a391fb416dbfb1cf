// The recipe, ingredient and sauce shop over HTTP: the list with the
// player's state, details, and unlocking, upgrading and buying at the
// catalogue's prices.
#include "GameFixture.h"

#include <map>
#include <set>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Plays a customer of the shop: reads the list or a detail, sends an unlock, upgrade or purchase,
// then reads the shop, the balance or the stock again to see what changed. Items gives the list
// keyed by id for these before and after checks, while ExpectShape holds each answer to its field
// types. The expected balance is carried along by hand in the longer tests, so their steps must
// stay in order. Refusals are checked twice, by their status and by shells that have not moved.
class ShopTest : public GameTest {
 protected:
  std::map<int, json> Items() const {
    std::map<int, json> items;
    // Kept as a copy, so the loop does not depend on how long the parsed answer lives. Each call
    // of Items sends a new request, so it shows the state after the latest purchase.
    const json list = DataOf(Read("v2/shop"), "shop").at("items");
    for (const json& item : list) items[item.at("id").get<int>()] = item;
    return items;
  }
};

TEST_F(ShopTest, ListsEveryItemWithThePlayersState) {
  const json shop = DataOf(Read("v2/shop"), "shop");
  // Category id to parent id, filled before the items are walked because their check looks up the
  // parent.
  std::map<int, int> parentOf;
  for (const json& category : shop.at("categories")) {
    ExpectShape(category, {{"name", Kind::Text}, {"id", Kind::Int}, {"parent_id", Kind::Int}}, "CategoryInShop");
    parentOf[category.at("id").get<int>()] = category.at("parent_id").get<int>();
  }
  for (const json& item : shop.at("items")) {
    ExpectShape(item,
                {{"name", Kind::Text},
                 {"id", Kind::Int},
                 {"description", Kind::Text},
                 {"rarity", Kind::Text},
                 {"unlock_price", Kind::Int},
                 {"upgrade_price", Kind::Int},
                 {"max_star", Kind::Int},
                 {"star", Kind::Int},
                 {"quantity", Kind::Int},
                 {"cat_id", Kind::Int},
                 {"status", Kind::Text}},
                "ItemsInShop");
    const int id = item.at("id").get<int>();
    const int cat = item.at("cat_id").get<int>();
    // Every item sits in a sub-category of its tab, sauces in tab 3 itself.
    const int expectedTab = id <= 60 ? 1 : id <= 160 ? 2 : 3;
    // Item 61 is above 60 and not above 160, so the parent of its category must be tab 2; item 161
    // must name tab 3 directly. A category absent from the list reads as 0 here and fails the
    // check.
    EXPECT_EQ(expectedTab == 3 ? cat : parentOf[cat], expectedTab) << id;
  }
  const std::map<int, json> items = Items();
  // One sample for each kind of state a new player can see. "unlocked" means held with no upgrade
  // on offer, which is why an ingredient in stock has it at star 0.
  const struct {
    int id;
    const char* status;
    int star;
  } expected[] = {
      {53, "can_upgrade", 1},                     // owned from the start
      {1, "can_unlock", 0},   {30, "locked", 0},  // needs level 3
      {61, "unlocked", 0},                        // an ingredient in stock
      {72, "locked", 0},                          // an ingredient of level 2, none held
      {161, "can_unlock", 0},                     // a sauce
  };
  for (const auto& e : expected) {
    EXPECT_EQ(items.at(e.id).at("status"), e.status) << e.id;
    EXPECT_EQ(items.at(e.id).at("star"), e.star) << e.id;
  }
  EXPECT_EQ(items.at(61).at("quantity"), 30);
}

TEST_F(ShopTest, UnlockUpgradeAndBuyChargeTheCataloguePrices) {
  std::int64_t shells = Shells();
  const json unlocked = DataOf(Patch("shop/1/unlock"), "unlock");
  ExpectShape(unlocked,
              {{"id", Kind::Int},
               {"quantity", Kind::Int},
               {"user_id", Kind::Int},
               {"item_id", Kind::Int},
               {"star", Kind::Int},
               {"status", Kind::Text}},
              "ShopUnlockAndUpgradeItemData");
  EXPECT_EQ(unlocked.at("item_id"), 1);
  EXPECT_EQ(unlocked.at("star"), 1);
  EXPECT_EQ(unlocked.at("status"), "can_upgrade");
  // The subtraction updates the running balance and yields the value to compare, which works
  // because EXPECT_EQ evaluates its arguments once. Each later price is taken from what this line
  // leaves.
  EXPECT_EQ(Shells(), shells -= 1500);

  // The upgrade price is the item's times the ratio of the next star.
  EXPECT_EQ(DataOf(Patch("shop/1/upgrade"), "upgrade").at("star"), 2);
  EXPECT_EQ(Shells(), shells -= 1500);  // 1000 x 1.5
  EXPECT_EQ(DataOf(Patch("shop/1/upgrade"), "upgrade").at("star"), 3);
  EXPECT_EQ(Shells(), shells -= 2000);  // 1000 x 2

  const json bought = DataOf(Patch("shop/61/buy", {{"quantity", "3"}}), "buy");
  ExpectShape(bought,
              {{"id", Kind::Int},
               {"user_id", Kind::Int},
               {"item_id", Kind::Int},
               {"star", Kind::Int},
               {"quantity", Kind::Int},
               {"purchase_at", Kind::Text},
               {"item_skin_id", Kind::Int}},
              "BuyIngredientQuantity");
  // 30 from the start plus the 3 bought: the answer carries the new stock, not the amount
  // purchased.
  EXPECT_EQ(bought.at("quantity"), 33);
  // Three units at 5 shells each.
  EXPECT_EQ(Shells(), shells -= 15);

  // A sauce of three stars stops at its last star.
  ASSERT_EQ(Patch("shop/161/unlock").status, 200);
  ASSERT_EQ(Patch("shop/161/upgrade").status, 200);
  ASSERT_EQ(Patch("shop/161/upgrade").status, 200);
  // Unlocking gave star 1 and the two upgrades stars 2 and 3, so this third upgrade has no star
  // left to reach.
  EXPECT_EQ(Patch("shop/161/upgrade").status, 400);
  EXPECT_EQ(Items().at(161).at("status"), "unlocked");
  // The sauce took 5500 in all. It is booked here and compared only after the refused requests, so
  // one check covers both.
  shells -= 2000 + 1500 + 2000;

  struct Case {
    const char* path;
    Fields fields;
    int status;
  };
  // These rows rely on the purchases above: recipe 1 is refused because it is already owned. An
  // unknown item gives 404, while a known item with a wrong action, level or quantity gives 400.
  // The quantity must be present, numeric and above zero.
  const Case refused[] = {
      {"shop/999/unlock", {}, 404},
      {"shop/1/unlock", {}, 400},   // already unlocked
      {"shop/61/unlock", {}, 400},  // ingredients are bought
      {"shop/30/unlock", {}, 400},  // level 3
      {"shop/2/upgrade", {}, 400},  // not unlocked
      {"shop/61/upgrade", {}, 400},
      {"shop/53/buy", {{"quantity", "1"}}, 400},
      {"shop/63/buy", {{"quantity", "1"}}, 400},  // locked ingredient (level 5)
      {"shop/61/buy", {{"quantity", "0"}}, 400},
      {"shop/61/buy", {{"quantity", "1000"}}, 400},
      {"shop/61/buy", {{"quantity", "two"}}, 400},
      {"shop/61/buy", {}, 400},
      {"shop/999/buy", {{"quantity", "1"}}, 404},
  };
  for (const Case& c : refused) {
    const Answer answer = Patch(c.path, c.fields);
    EXPECT_EQ(answer.status, c.status) << c.path << " " << EncodeForm(c.fields) << ": " << answer.body;
    // The body repeats the HTTP status as its own code, and the two must agree.
    EXPECT_EQ(answer.code(), c.status);
    EXPECT_FALSE(answer.message().empty());
  }
  EXPECT_EQ(Shells(), shells) << "refused requests take nothing";
}

TEST_F(ShopTest, ShortBalanceTakesNothing) {
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/201/unlock").status, 200);
  const std::int64_t shells = Shells();
  // The two furniture purchases serve only to bring the balance down to a known 5000; should their
  // prices change, the test stops here instead of failing for an unclear reason.
  ASSERT_EQ(shells, 5000);
  // The price of 10800 is more than the 5000 held, while 5 + 900 = 905 stays under the stock limit
  // of 999, so shells are the only obstacle.
  const Answer tooMuch = Patch("shop/68/buy", {{"quantity", "900"}});  // 900 x 12
  EXPECT_EQ(tooMuch.status, 400);
  EXPECT_EQ(tooMuch.message(), "Not enough shells.");
  EXPECT_EQ(Shells(), shells);
  EXPECT_EQ(Stock(68), 5);
}

// Shoyu Ramen's second star needs level 2: until then the recipe is owned
// but not upgradable, its detail lists the level, and an upgrade is
// refused with nothing taken.
TEST_F(ShopTest, AStarAboveThePlayersLevelIsRefusedUntilTheLevelIsReached) {
  // Plenty of shells, so that the level alone can hold the upgrade back.
  SetPlayerColumn("shell", 100000);
  ASSERT_EQ(Patch("shop/10/unlock").status, 200);
  EXPECT_EQ(Items().at(10).at("status"), "unlocked");
  const json detail = DataOf(Read("shop/10?all=true"), "detail");
  EXPECT_FALSE(detail.at("can_unlock_or_upgrade").get<bool>());
  ASSERT_EQ(detail.at("requirements").size(), 1u);
  EXPECT_EQ(detail.at("requirements")[0].at("name"), "Level");
  EXPECT_EQ(detail.at("requirements")[0].at("target"), 2);

  // Read after the unlock has been paid, so the refusal and the later upgrade are both measured
  // from here.
  const std::int64_t shells = Shells();
  const Answer refused = Patch("shop/10/upgrade");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.message(), "Reach level 2 to upgrade Shoyu Ramen.");
  EXPECT_EQ(Shells(), shells);
  EXPECT_EQ(Items().at(10).at("star"), 1);

  // Written straight to the player's row; the next reads must follow it without a restart, so the
  // status is worked out from the current level.
  SetPlayerColumn("level", 2);
  EXPECT_EQ(Items().at(10).at("status"), "can_upgrade");
  EXPECT_TRUE(DataOf(Read("shop/10?all=true"), "detail").at("requirements").empty());
  EXPECT_EQ(DataOf(Patch("shop/10/upgrade"), "upgrade").at("star"), 2);
  EXPECT_EQ(Shells(), shells - 3750);  // 2500 x 1.5
  EXPECT_EQ(Items().at(10).at("status"), "unlocked") << "star 3 needs level 4";
}

// A purchase that would take the stock past the configured limit (999) is
// refused with the stock and shells unchanged; up to the limit it is taken.
TEST_F(ShopTest, APurchaseBeyondTheStockLimitTakesNothing) {
  SetPlayerColumn("shell", 100000);
  const int stock = Stock(61);
  const std::int64_t shells = Shells();
  // One more than fits: with 30 in stock this asks for 970, which would make 1000. The purchase
  // below asks for 969 and lands on 999 exactly, showing that the limit itself is allowed.
  const Answer refused = Patch("shop/61/buy", {{"quantity", std::to_string(999 - stock + 1)}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.message().find("at most 999"), std::string::npos) << refused.message();
  EXPECT_EQ(Stock(61), stock);
  EXPECT_EQ(Shells(), shells);
  EXPECT_EQ(DataOf(Patch("shop/61/buy", {{"quantity", std::to_string(999 - stock)}}), "buy").at("quantity"), 999);
}

TEST_F(ShopTest, DetailListsIngredientsRequirementsSourcesAndRecipes) {
  // This reading fills every part of the detail at once; the requirements reading further down
  // asks for a single part.
  const json recipe = DataOf(Read("shop/53?all=true"), "detail");
  ExpectShape(recipe,
              {{"status", Kind::Text},
               {"id", Kind::Int},
               {"name", Kind::Text},
               {"description", Kind::Text},
               {"rarity", Kind::Text},
               {"purchase_price", Kind::Int},
               {"upgrade_price", Kind::Int},
               {"price", Kind::Int},
               {"quantity", Kind::Int},
               {"max_star", Kind::Int},
               {"star", Kind::Int},
               {"cat_id", Kind::Int},
               {"unlocked_at", Kind::Text},
               {"can_unlock_or_upgrade", Kind::Bool},
               {"ingredients", Kind::Array},
               {"requirements", Kind::Array},
               {"sources", Kind::Array},
               {"recipes_involved", Kind::Array}},
              "DetailOfShopItemData");
  EXPECT_EQ(recipe.at("price"), 40);
  EXPECT_FALSE(recipe.at("unlocked_at").get<std::string>().empty());
  std::map<int, int> owned;
  for (const json& line : recipe.at("ingredients")) {
    ExpectShape(line,
                {{"name", Kind::Text},
                 {"id", Kind::Int},
                 {"item_id", Kind::Int},
                 {"ingredient_id", Kind::Int},
                 {"quantity", Kind::Int},
                 {"owned_quantity", Kind::Int}},
                "IngredientOfShopItem");
    owned[line.at("ingredient_id").get<int>()] = line.at("owned_quantity").get<int>();
  }
  // Compared as a whole map, so an extra or missing ingredient fails as well as a wrong amount.
  // The 30 of each is the player's stock, not what the recipe uses.
  EXPECT_EQ(owned, (std::map<int, int>{{61, 30}, {67, 30}}));

  const json locked = DataOf(Read("shop/30?requirements=true"), "requirements");
  ASSERT_EQ(locked.at("requirements").size(), 1u);
  const json& level = locked.at("requirements")[0];
  ExpectShape(level,
              {{"id", Kind::Int},
               {"item_id", Kind::Int},
               {"star", Kind::Int},
               {"target", Kind::Int},
               {"progress", Kind::Int},
               {"name", Kind::Text},
               {"description", Kind::Text}},
              "RequirementToUnlockShopItem");
  EXPECT_EQ(level.at("name"), "Level");
  EXPECT_EQ(level.at("target"), 3);
  // Progress is the player's own level, 1 at the start, set against the target of 3.
  EXPECT_EQ(level.at("progress"), 1);
  // The description arrives with its {?} mark still in place; the server does not fill it in.
  EXPECT_NE(level.at("description").get<std::string>().find("{?}"), std::string::npos);

  const json rice = DataOf(Read("shop/61?all=true"), "ingredient");
  std::set<int> islands;
  for (const json& source : rice.at("sources")) islands.insert(source.at("id").get<int>());
  // Both islands must be among the sources, and others may be listed too.
  EXPECT_TRUE(islands.count(1) && islands.count(4)) << rice.at("sources").dump();
  std::map<int, int> recipes;  // id -> times listed
  // Counting instead of collecting into a set reveals a recipe listed twice. One that is absent
  // reads as 0, so the checks for exactly 1 catch both mistakes.
  for (const json& r : rice.at("recipes_involved")) ++recipes[r.at("id").get<int>()];
  EXPECT_EQ(recipes[53], 1);
  EXPECT_EQ(recipes[1], 1);
  EXPECT_EQ(Read("shop/999?all=true").status, 404);
}

TEST_F(ShopTest, PurchasesSurviveARestart) {
  ASSERT_EQ(Patch("shop/1/unlock").status, 200);
  ASSERT_EQ(Patch("shop/61/buy", {{"quantity", "5"}}).status, 200);
  const std::int64_t shells = Shells();

  // From here on every answer must come from what was stored, since the restarted server has no
  // memory of the purchases.
  Restart();

  const std::map<int, json> items = Items();
  EXPECT_EQ(items.at(1).at("status"), "can_upgrade");
  EXPECT_EQ(items.at(1).at("star"), 1);
  EXPECT_EQ(items.at(61).at("quantity"), 35);
  EXPECT_EQ(Shells(), shells);
  // The stored unlock must also bind the rules, not just the display, or the player could pay for
  // the recipe twice.
  EXPECT_EQ(Patch("shop/1/unlock").status, 400) << "still unlocked";
}

}  // namespace
}  // namespace localservertest::game
