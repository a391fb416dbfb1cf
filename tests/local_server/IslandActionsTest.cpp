// The island family over HTTP: visiting, harvesting with its cooldown, the
// harvest preview, paid refreshes, and the island stores.
#include "GameFixture.h"

#include <map>
#include <set>

namespace localservertest::game {
namespace {

using nlohmann::json;

class IslandActionsTest : public GameTest {
 protected:
  // Fetches the whole list each time. An unknown id records a failure and returns a null value, on
  // which the caller's at() then throws.
  json Island(int id) const {
    for (const json& island : DataOf(Read("world-map/islands"), "islands")) {
      if (island.at("id") == id) return island;
    }
    ADD_FAILURE() << "no island " << id;
    return json();
  }
  // The flag is sent as text with each harvest; "1" asks for the tutorial harvest, which may
  // ignore a running cooldown once.
  Answer Harvest(int island, const char* tutorial = "0") const {
    return Patch("world-map/islands/" + std::to_string(island) + "/harvest", {{"is_tutorial", tutorial}});
  }
  // Drops order and quantities, for tests that ask just which ingredients came.
  static std::set<int> Ids(const json& lines) {
    std::set<int> ids;
    for (const json& line : lines) ids.insert(line.at("id").get<int>());
    return ids;
  }
  json Store(int island) const {
    return DataOf(Read("world-map/islands/" + std::to_string(island) + "/shop"), "store");
  }
};

TEST_F(IslandActionsTest, VisitingMovesTheShip) {
  ASSERT_EQ(DataOf(Patch("world-map/islands/2"), "visit").at("id"), 2);
  EXPECT_TRUE(Island(2).at("is_visiting").get<bool>());
  EXPECT_FALSE(Island(1).at("is_visiting").get<bool>());
  // An island that exists but is locked gives 400, an id that does not exist 404. Neither may move
  // the ship from island 2.
  EXPECT_EQ(Patch("world-map/islands/7").status, 400) << "locked";
  EXPECT_EQ(Patch("world-map/islands/99").status, 404);
  EXPECT_TRUE(Island(2).at("is_visiting").get<bool>()) << "a refused visit changes nothing";
  Restart();
  EXPECT_TRUE(Island(2).at("is_visiting").get<bool>());
}

TEST_F(IslandActionsTest, HarvestYieldsWhatThePreviewSaysOncePerCooldown) {
  // Read before the harvest: looking ahead must neither start the cooldown nor use up the yield.
  const json preview = DataOf(Read("world-map/islands/1/harvest/detail"), "preview");
  for (const json& line : preview) {
    ExpectShape(line, {{"name", Kind::Text}, {"id", Kind::Int}, {"quantity", Kind::Int}, {"type", Kind::Text}},
                "IngredientGotFromHarvest");
  }
  const int rice = Stock(61);
  const json yield = DataOf(Harvest(1), "harvest");
  // Compares the complete lines, so the order and the quantities have to agree as well as the ids.
  EXPECT_EQ(yield, preview);
  EXPECT_EQ(Stock(61), rice + 5);
  const std::string harvestedAt = Island(1).at("harvested_at").get<std::string>();
  // Ten characters for the date, one for the T, twelve for the time with milliseconds and one for
  // the Z make 24.
  EXPECT_EQ(harvestedAt.size(), 24u) << harvestedAt;  // 2023-11-15T12:00:00.000Z
  EXPECT_EQ(harvestedAt.back(), 'Z');

  EXPECT_EQ(Harvest(1).status, 400);
  // The cooldown is 10800 seconds. At 10799 the harvest is still refused, and one second later it
  // is allowed. This also shows that a refused try does not start the cooldown again.
  Advance(3 * kHour - 1);
  EXPECT_EQ(Harvest(1).status, 400) << "one second of the cooldown is left";
  Advance(1);
  EXPECT_FALSE(Ids(DataOf(Harvest(1), "second")).count(63));
  // The third harvest is due now, so its preview must already show ingredient 63, which the second
  // did not bring.
  Advance(3 * kHour);
  EXPECT_TRUE(Ids(DataOf(Read("world-map/islands/1/harvest/detail"), "third preview")).count(63))
      << "every third harvest brings the rare ingredient";
  EXPECT_TRUE(Ids(DataOf(Harvest(1), "third")).count(63));
  // Two refused tries lie between the three harvests and must not be counted. The number is read
  // before the fishing below adds to it.
  EXPECT_EQ(Read("me/statistic").data().at("harvests_done"), 3);

  // A fishing island adds a fish to the stable.
  const json catchLines = DataOf(Harvest(3), "fishing");
  // The catch may hold other lines too; one of type "fish-race" is enough.
  bool fish = false;
  for (const json& line : catchLines) fish = fish || line.at("type") == "fish-race";
  EXPECT_TRUE(fish) << catchLines.dump();
  // Exactly one fish: the three harvests on island 1 put none in the stable.
  EXPECT_EQ(DataOf(Read("fish"), "stable").size(), 1u);

  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  // An island that exists but cannot be harvested gives 400, an unknown one 404, for the harvest
  // and the preview alike.
  const Case refused[] = {
      {"PATCH", "world-map/islands/7/harvest", 400},  // locked
      {"PATCH", "world-map/islands/4/harvest", 400},  // a store
      {"PATCH", "world-map/islands/99/harvest", 404},      {"GET", "world-map/islands/4/harvest/detail", 400},
      {"GET", "world-map/islands/99/harvest/detail", 404},
  };
  for (const Case& c : refused) EXPECT_EQ(Call(c.method, c.path).status, c.status) << c.path;
}

TEST_F(IslandActionsTest, HarvestCooldownSurvivesARestart) {
  ASSERT_EQ(Harvest(2).status, 200);
  // The clock stands still across the restart, so both the stored time and the refusal must come
  // back unchanged.
  const std::string harvestedAt = Island(2).at("harvested_at").get<std::string>();
  Restart();
  EXPECT_EQ(Island(2).at("harvested_at"), harvestedAt);
  EXPECT_EQ(Harvest(2).status, 400);
}

TEST_F(IslandActionsTest, RefreshPaysToEndTheCooldown) {
  // Sent before any harvest, so there is no cooldown to end.
  EXPECT_EQ(Patch("world-map/islands/1/harvest/refresh", {{"watched_ad", "0"}, {"use_shell", "0"}}).status, 400)
      << "nothing to refresh";
  struct Case {
    const char* watchedAd;
    const char* useShell;
    std::int64_t shells;
    int pearls;
  };
  // With both flags at "0" the refresh costs 10 pearls, with use_shell it costs 1000 shells, and
  // with a watched ad it is free.
  const Case payments[] = {{"0", "0", 0, 10}, {"0", "1", 1000, 0}, {"1", "0", 0, 0}};
  for (const Case& c : payments) {
    // Each round needs a fresh cooldown, and this harvest succeeds just because the round before
    // really ended its own. The balances are read after it, so the yield cannot blur the price.
    ASSERT_EQ(Harvest(1).status, 200);
    const std::int64_t shells = Shells();
    const int pearls = Pearls();
    const json done =
        DataOf(Patch("world-map/islands/1/harvest/refresh", {{"watched_ad", c.watchedAd}, {"use_shell", c.useShell}}),
               "refresh");
    // An empty time stands for an island that is ready to harvest.
    EXPECT_EQ(done.at("harvested_at"), "");
    EXPECT_EQ(Shells(), shells - c.shells) << c.watchedAd << c.useShell;
    EXPECT_EQ(Pearls(), pearls - c.pearls) << c.watchedAd << c.useShell;
    EXPECT_EQ(Island(1).at("harvested_at"), "");
  }
  ASSERT_EQ(Harvest(1).status, 200);
  // Two ways of paying at once are refused, and so is a request that leaves one of the flags out.
  EXPECT_EQ(Patch("world-map/islands/1/harvest/refresh", {{"watched_ad", "1"}, {"use_shell", "1"}}).status, 400);
  EXPECT_EQ(Patch("world-map/islands/1/harvest/refresh", {{"watched_ad", "1"}}).status, 400);
  EXPECT_EQ(Harvest(1).status, 400) << "a refused refresh leaves the cooldown";
}

TEST_F(IslandActionsTest, TheTutorialHarvestIsHonouredOnce) {
  // Starts the cooldown first, so that the tutorial harvest below has one to pass over.
  ASSERT_EQ(Harvest(1).status, 200);
  const json tutorial = DataOf(Harvest(1, "1"), "tutorial harvest");
  const std::set<int> ids = Ids(tutorial);
  EXPECT_TRUE(ids.count(63)) << "with the rare ingredient";
  EXPECT_TRUE(ids.count(226)) << "with the tutorial fish";
  // The two query flags ask for the same extras that the tutorial harvest gives. Just the ids are
  // compared, not the quantities.
  EXPECT_EQ(Ids(DataOf(Read("world-map/islands/1/harvest/detail?must_include_rare=true&must_include_fish=true"),
                       "tutorial preview")),
            ids);
  EXPECT_EQ(Harvest(1, "1").status, 400) << "the flag does not skip the cooldown twice";
}

// The harvest lesson's pearls, which pay for its refresh: once, and not
// before the lesson's level.
TEST_F(IslandActionsTest, TheHarvestLessonsPearlsComeOnceFromItsLevelOn) {
  // Every claim goes through this helper, so the steps differ in the key and in what the player
  // has reached.
  const auto claim = [this](const char* key) { return Patch("v2/me/tutorial/reward", {{"tutorial-type", key}}); };
  const int pearls = Pearls();
  EXPECT_EQ(claim("harvest").message(), "This tutorial comes at level 3.");
  // The early claim was refused without being used up, so the same key must pay once the level is
  // 3.
  SetPlayerColumn("level", 3);
  EXPECT_EQ(DataOf(claim("harvest"), "the lesson's pearls").at("pearl"), pearls + 10);
  EXPECT_EQ(claim("harvest").message(), "This tutorial's reward was claimed already.");
  EXPECT_EQ(claim("travel").status, 400) << "a tutorial without a reward";
  // Covers all four claims together: one paid 10 pearls and the other three nothing.
  EXPECT_EQ(Pearls(), pearls + 10);
}

TEST_F(IslandActionsTest, StoresSellEachSlotOnceAndRestock) {
  const json store = Store(4);
  ExpectShape(store, {{"items_count", Kind::Int}, {"refresh_at", Kind::Text}, {"items", Kind::Object}},
              "IslandStoreData");
  // A reference into the first answer, which stays as it was while later Store calls fetch new
  // ones. The checks after the purchase and the restock compare against it.
  const json& slots = store.at("items");
  ASSERT_EQ(slots.at("special_slot").size(), 2u);
  ASSERT_EQ(slots.at("normal_slot").size(), 4u);
  for (const char* kind : {"special_slot", "normal_slot"}) {
    for (const json& slot : slots.at(kind)) {
      ExpectShape(slot,
                  {{"buy_id", Kind::Int},
                   {"price", Kind::Int},
                   {"name", Kind::Text},
                   {"id", Kind::Int},
                   {"quantity", Kind::Int}},
                  "ItemAtIslandStore");
    }
  }
  // Two special slots and four normal ones.
  EXPECT_EQ(store.at("items_count"), 6);
  // The clock starts at 12:00 and a stock lasts six hours, which gives 18:00.
  EXPECT_EQ(store.at("refresh_at"), "2023-11-15T18:00:00.000Z");

  const json& first = slots.at("special_slot")[0];
  const int buyId = first.at("buy_id").get<int>();
  const int item = first.at("id").get<int>();
  const int units = first.at("quantity").get<int>();
  const std::int64_t shells = Shells();
  const int stock = Stock(item);
  const std::string buy = "world-map/islands/4/shop/" + std::to_string(buyId) + "/buy";
  ASSERT_EQ(Patch(buy).status, 200);
  // The price is per unit and a purchase takes the whole slot: 5 units at 200 shells would cost
  // 1000.
  EXPECT_EQ(Shells(), shells - first.at("price").get<int>() * units);
  EXPECT_EQ(Stock(item), stock + units);
  // A sold slot stays in the list with quantity 0, so the other slots keep their places.
  EXPECT_EQ(Store(4).at("items").at("special_slot")[0].at("quantity"), 0) << "sold out";
  const Answer again = Patch(buy);
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.message(), "This item is sold out.");
  EXPECT_EQ(Patch("world-map/islands/4/shop/50/buy").status, 404);
  EXPECT_EQ(Read("world-map/islands/1/shop").status, 400) << "a harvest island has no store";
  EXPECT_EQ(Read("world-map/islands/6/shop").status, 400) << "a locked store";

  Restart();
  EXPECT_EQ(Store(4).at("items").at("special_slot")[0].at("quantity"), 0) << "still sold out after a restart";

  // A paid restock rotates the offers and fills every slot again.
  const int pearls = Pearls();
  const json restocked =
      DataOf(Patch("world-map/islands/4/shop/refresh", {{"watched_ad", "0"}, {"use_shell", "0"}}), "restock");
  EXPECT_EQ(Pearls(), pearls - 10);
  // The offers move up by one: the item that stood second among the special slots now stands
  // first.
  EXPECT_EQ(restocked.at("items").at("special_slot")[0].at("id"), slots.at("special_slot")[1].at("id"));
  for (const json& slot : restocked.at("items").at("special_slot")) EXPECT_GT(slot.at("quantity").get<int>(), 0);

  // A stock lasts its refresh hours.
  const json stocked = Store(4);
  // Six hours on, the stock has run out, and the store must show other offers without anyone
  // paying.
  Advance(6 * kHour);
  EXPECT_NE(Store(4).at("items"), stocked.at("items"));
}

TEST_F(IslandActionsTest, StoresAndRefreshesChargeTheirPriceAndStayShutOnLockedIslands) {
  const json slot = Store(4).at("items").at("normal_slot")[0];
  const std::string buy = "world-map/islands/4/shop/" + std::to_string(slot.at("buy_id").get<int>()) + "/buy";
  // The full cost of the slot, price times units. The test sets the balance one shell below it and
  // then exactly to it, to check both sides of the limit.
  const std::int64_t price = slot.at("price").get<std::int64_t>() * slot.at("quantity").get<std::int64_t>();
  SetPlayerColumn("shell", price - 1);
  const Answer short_ = Patch(buy);
  EXPECT_EQ(short_.status, 400);
  EXPECT_EQ(Shells(), price - 1) << "nothing taken";
  // The refused purchase must not use up the slot either, or the paid one below would find it sold
  // out.
  EXPECT_GT(Store(4).at("items").at("normal_slot")[0].at("quantity").get<int>(), 0) << "still in stock";
  SetPlayerColumn("shell", price);
  ASSERT_EQ(Patch(buy).status, 200) << "exactly the price is enough";
  EXPECT_EQ(Shells(), 0);

  // The restock costs 10 pearls when neither an ad nor shells are chosen.
  SetPlayerColumn("pearl", 9);
  EXPECT_EQ(Patch("world-map/islands/4/shop/refresh", {{"watched_ad", "0"}, {"use_shell", "0"}}).status, 400)
      << "one pearl short of the restock";
  EXPECT_EQ(Pearls(), 9);

  struct Case {
    const char* path;
    Fields fields;
  };
  // Island 6 is a locked store and island 7 a locked harvest island; buying, restocking,
  // refreshing and previewing must all be refused there.
  const Case locked[] = {
      {"world-map/islands/6/shop/1/buy", {}},
      {"world-map/islands/6/shop/refresh", {{"watched_ad", "0"}, {"use_shell", "1"}}},
      {"world-map/islands/7/harvest/refresh", {{"watched_ad", "0"}, {"use_shell", "1"}}},
      {"world-map/islands/7/harvest/detail", {}},
  };
  // Plenty of shells, so that the refusals do not come from an empty purse.
  SetPlayerColumn("shell", 100000);
  for (const Case& c : locked) {
    // The preview is a GET and the other rows are PATCH requests, so the method is chosen by the
    // path.
    const Answer answer = std::string(c.path).find("detail") != std::string::npos ? Read(c.path) : Patch(c.path, c.fields);
    EXPECT_EQ(answer.status, 400) << c.path;
  }
  EXPECT_EQ(Shells(), 100000) << "a locked island takes nothing";
}

}  // namespace
}  // namespace localservertest::game
