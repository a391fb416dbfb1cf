// What the player does at the islands: choosing the island the ship visits,
// harvesting (once per cooldown), paying to end a cooldown, the harvest
// preview, and the island stores with their stock, purchases and refreshes.
//
// A harvest yields the island's common ingredients, its rare ingredient every
// few harvests and, on fishing islands, a fish. The first harvest flagged as
// the Fish Race tutorial's is granted at once with a rare item and a fish; the
// flag is honoured only once per player.
//
// Everything but the island list is for unlocked islands only: a locked
// island gives no preview, harvest, refresh, stock or purchase.
//
// A store shows a stock of slots that rotates through the island's offers with
// every new stock; a stock lasts the store's refresh hours from when it was
// first shown, and each slot sells once.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <fmt/format.h>

namespace localserver {
namespace {

using nlohmann::json;

// Counter that goes above zero with the player's tutorial harvest; from then on the flag in the
// form has no effect.
constexpr const char* kTutorialHarvest = "tutorial_harvest";
// Special slots are numbered from 1 and normal ones from here, so the two ranges stay apart as
// long as a store has at most 100 special slots.
constexpr int kFirstNormalBuyId = 101;

// Throws instead of returning null, so the handlers can use the island at once. The reference
// points into the catalogue's content, which must outlive its use.
const IslandPlan& RequireIsland(const RequestContext& ctx) {
  const IslandPlan* island = ctx.catalogue().content().FindIsland(static_cast<int>(ctx.PathInt("islandId")));
  if (island == nullptr) throw RequestError(404, "Island not found.");
  return *island;
}

// A missing row counts as locked, the same as a row with is_unlocked at 0.
void RequireUnlocked(Database& db, std::int64_t playerId, const IslandPlan& island) {
  auto q = db.Prepare("SELECT is_unlocked FROM player_islands WHERE player_id = ? AND island_id = ?");
  q.Bind(playerId, island.id);
  if (!q.Step() || q.Int(0) == 0) throw RequestError(400, fmt::format("{} is locked.", island.name));
}

const HarvestPlan& RequireHarvest(const IslandPlan& island) {
  if (!island.harvest) throw RequestError(400, fmt::format("There is nothing to harvest on {}.", island.name));
  return *island.harvest;
}

// CurrentStock and StoreJson use island.store without testing it, so a handler must pass this
// check before calling them.
const StorePlan& RequireStore(const IslandPlan& island) {
  if (!island.store) throw RequestError(400, fmt::format("{} has no store.", island.name));
  return *island.store;
}

// Pays for ending a cooldown or restocking a store: an ad (counted against a
// daily allowance), shells, or else pearls, at the configured price.
void PayRefresh(RequestContext& ctx, std::int64_t playerId, const char* priceKey, const char* adAllowance) {
  // Neither flag set means pearls. Both callers run this inside their own transaction, so that the
  // payment and what it pays for are committed together.
  const bool watchedAd = ctx.form.Flag("watched_ad");
  const bool useShell = ctx.form.Flag("use_shell");
  if (watchedAd && useShell) throw RequestError(400, "Choose one way to pay for the refresh.");
  if (watchedAd) {
    // The caller names the counter, so harvest and store refreshes are counted separately, though
    // both are held to the same configured limit.
    UseDaily(ctx.db(), playerId, adAllowance, ctx.catalogue().ConfigInt("MAX_AD_WATCH_REFRESH", 5), ctx.Now(),
             "No more refreshes for ads today.");
  } else if (useShell) {
    Spend(ctx.db(), playerId, Currency::Shell, ctx.catalogue().ConfigMember("SHELL_COST", priceKey, 1000));
  } else {
    Spend(ctx.db(), playerId, Currency::Pearl, ctx.catalogue().ConfigMember("PEARL_COST", priceKey, 10));
  }
}

// --- Visiting and harvesting ---------------------------------------------------

Reply Visit(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  const Player player = RequirePlayer(ctx);
  RequireUnlocked(ctx.db(), player.id, island);
  // One column holds the visited island, so choosing an island replaces the previous choice.
  ctx.db().Prepare("UPDATE players SET visiting_island_id = ? WHERE id = ?").Bind(island.id, player.id).Run();
  return Ok({{"id", island.id}, {"is_visiting", true}});
}

// An empty lastAt means there is no cooldown: the island was never harvested, or the cooldown was
// paid off. The count covers all the player's harvests of the island and sets when the rare
// ingredient is due.
struct HarvestState {
  std::optional<std::int64_t> lastAt;
  int count = 0;
};

// An island never harvested has no row and gives the defaults, no time and a count of 0. A NULL
// time is tested for, because read as a number it could not be told from a real time.
HarvestState LoadHarvest(Database& db, std::int64_t playerId, int islandId) {
  HarvestState state;
  auto q = db.Prepare("SELECT last_at, count FROM island_harvests WHERE player_id = ? AND island_id = ?");
  q.Bind(playerId, islandId);
  if (q.Step()) {
    if (!q.IsNull(0)) state.lastAt = q.Int(0);
    state.count = static_cast<int>(q.Int(1));
  }
  return state;
}

std::int64_t CooldownSeconds(const Catalogue& catalogue) {
  return catalogue.ConfigInt("HARVEST_COOLDOWN_HOURS", 3) * 3600;
}

// The cooldown ends at the exact second: with 3 hours, 10800 seconds, a harvest at 1000 blocks the
// next one at 11799 but not at 11800.
bool CoolingDown(const HarvestState& state, const Catalogue& catalogue, std::int64_t now) {
  return state.lastAt && now < *state.lastAt + CooldownSeconds(catalogue);
}

// What harvest number `number` of the island yields.
std::vector<ItemAmount> Yield(const GameContent& content, const HarvestPlan& plan, int number, bool withRare,
                              bool withFish) {
  // The number counts from 1. With rareEvery at 3, harvests 3, 6 and 9 bring the rare ingredient.
  // When withRare falls on such a harvest, the rare line is still added once, not twice.
  std::vector<ItemAmount> lines = plan.common;
  if (plan.rare && (withRare || number % plan.rareEvery == 0)) lines.push_back(*plan.rare);
  // A fish id of 0 means none. An island's own fish comes with each of its harvests and takes
  // precedence, so the tutorial fish is added only on an island without one.
  if (plan.fish != 0) {
    lines.push_back({plan.fish, 1});
  } else if (withFish && content.tutorialFish != 0) {
    lines.push_back({content.tutorialFish, 1});
  }
  return lines;
}

// Also used for the preview, so the preview and the real harvest answer in the same shape. The
// type is told from the id alone.
json YieldJson(const GameContent& content, const std::vector<ItemAmount>& lines) {
  json list = json::array();
  for (const ItemAmount& line : lines) {
    list.push_back({{"name", content.ItemName(line.id)},
                    {"id", line.id},
                    {"quantity", line.quantity},
                    {"type", ids::IsFish(line.id) ? "fish-race" : "ingredient"}});
  }
  return list;
}

// Changes nothing. It asks Yield for number count + 1, the same number Harvest will use, so the
// preview shows the harvest that comes next. The two flags shape this answer and are not
// remembered.
Reply HarvestDetail(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  const HarvestPlan& plan = RequireHarvest(island);
  const bool withRare = ctx.query.FlagOr("must_include_rare", false);
  const bool withFish = ctx.query.FlagOr("must_include_fish", false);
  const Player player = RequirePlayer(ctx);
  RequireUnlocked(ctx.db(), player.id, island);
  const HarvestState state = LoadHarvest(ctx.db(), player.id, island.id);
  const GameContent& content = ctx.catalogue().content();
  return Ok(YieldJson(content, Yield(content, plan, state.count + 1, withRare, withFish)));
}

// Checks come first and the writes follow in one transaction, so the goods, the cooldown, the
// counters and the experience are saved together.
Reply Harvest(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  const HarvestPlan& plan = RequireHarvest(island);
  const bool tutorialFlag = ctx.form.FlagOr("is_tutorial", false);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const GameContent& content = ctx.catalogue().content();
  RequireUnlocked(db, player.id, island);
  const HarvestState state = LoadHarvest(db, player.id, island.id);
  // The tutorial harvest skips the cooldown check, which is why the counter must be zero:
  // otherwise a client could send the flag again to harvest without waiting.
  const bool tutorial = tutorialFlag && CounterValue(db, player.id, kTutorialHarvest) == 0;
  if (!tutorial && CoolingDown(state, ctx.catalogue(), ctx.Now())) {
    return Fail(400, fmt::format("{} is not ready to harvest yet.", island.name));
  }
  // Uses the count from before this harvest, so the number matches the count stored below: after 2
  // harvests this is number 3. The tutorial passes true twice, for a certain rare item and a fish.
  const std::vector<ItemAmount> lines = Yield(content, plan, state.count + 1, tutorial, tutorial);

  Database::Transaction transaction(db);
  GrantAll(db, content, player.id, lines, ctx.Now());
  // The first harvest inserts a count of 1 and later ones add to it. The numbered parameters let
  // the time be bound once and used in both branches.
  db.Prepare(
        "INSERT INTO island_harvests (player_id, island_id, last_at, count) VALUES (?1, ?2, ?3, 1) "
        "ON CONFLICT (player_id, island_id) DO UPDATE SET last_at = ?3, count = count + 1")
      .Bind(player.id, island.id, ctx.Now())
      .Run();
  // A text copy of the time, which the island list shows. The cooldown itself goes by
  // island_harvests.last_at, so whatever changes one must change the other, as RefreshHarvest
  // does.
  db.Prepare("UPDATE player_islands SET harvested_at = ? WHERE player_id = ? AND island_id = ?")
      .Bind(IsoTime(ctx.Now()), player.id, island.id)
      .Run();
  db.Prepare("UPDATE players SET harvests_done = harvests_done + 1 WHERE id = ?").Bind(player.id).Run();
  // Raised in the same transaction as the goods, so the tutorial harvest is used up exactly when
  // it is granted.
  if (tutorial) AddToCounter(db, player.id, kTutorialHarvest, 1);
  CountMission(db, content, player.id, "harvested", 1, ctx.Now());
  GainExperience(db, content, player.id, act::kHarvest);
  transaction.Commit();
  return Ok(YieldJson(content, lines));
}

Reply RefreshHarvest(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  RequireHarvest(island);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  RequireUnlocked(db, player.id, island);
  // Refused before any payment, so the player is not charged when there is no cooldown to end.
  if (!CoolingDown(LoadHarvest(db, player.id, island.id), ctx.catalogue(), ctx.Now())) {
    return Fail(400, fmt::format("{} can be harvested already.", island.name));
  }
  Database::Transaction transaction(db);
  // Comes before the updates: when the payment throws, the cooldown has not been touched.
  PayRefresh(ctx, player.id, "REFRESH_HARVEST_COOLDOWN_PRICE", "ad_watch_harvest_refresh");
  // Clears the time but keeps the row, because its count decides when the rare ingredient comes.
  // With rareEvery at 3 and a count of 2, the next harvest is still number 3.
  db.Prepare("UPDATE island_harvests SET last_at = NULL WHERE player_id = ? AND island_id = ?")
      .Bind(player.id, island.id)
      .Run();
  // The empty text is also what the island list gives for an island the player has no row for.
  db.Prepare("UPDATE player_islands SET harvested_at = '' WHERE player_id = ? AND island_id = ?")
      .Bind(player.id, island.id)
      .Run();
  transaction.Commit();
  return Ok({{"id", island.id}, {"harvested_at", ""}});
}

// --- Island stores --------------------------------------------------------------

struct StoreStock {
  // Counts the player's stocks at this island from 0. Slots uses it as the offset into the offers,
  // so it alone fixes what is on show.
  int generation = 0;
  std::int64_t startedAt = 0;
};

// The stock on show, starting a new one when the last one has run out.
StoreStock CurrentStock(Database& db, std::int64_t playerId, const IslandPlan& island, std::int64_t now, bool restock) {
  // Widened before multiplying so that the seconds are worked out in 64 bits.
  const std::int64_t lifetime = static_cast<std::int64_t>(island.store->refreshHours) * 3600;
  auto q = db.Prepare("SELECT generation, started_at FROM island_stores WHERE player_id = ? AND island_id = ?");
  q.Bind(playerId, island.id);
  StoreStock stock;
  const bool exists = q.Step();
  if (exists) stock = {static_cast<int>(q.Int(0)), q.Int(1)};
  // With 4 refresh hours, a stock started at 1000 is kept up to 15399 and replaced from 15400. A
  // restock skips this test.
  if (exists && !restock && now < stock.startedAt + lifetime) return stock;
  // The new stock starts now, not when the old one ran out, so a player who stays away for several
  // lifetimes moves on by one generation, not several.
  stock = {exists ? stock.generation + 1 : 0, now};
  db.Prepare(
        "INSERT INTO island_stores (player_id, island_id, generation, started_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, island_id) DO UPDATE SET generation = ?3, started_at = ?4")
      .Bind(playerId, island.id, stock.generation, stock.startedAt)
      .Run();
  // Sales are recorded by slot number, not by item. Left in place, they would mark the new stock's
  // offers as sold.
  db.Prepare("DELETE FROM island_store_sold WHERE player_id = ? AND island_id = ?").Bind(playerId, island.id).Run();
  return stock;
}

// One place in the stock. The buyId is the number a purchase names in its path, and it belongs to
// the place, not to the offer in it.
struct Slot {
  int buyId = 0;
  StoreOffer offer;
  bool special = false;
};

// Depends on nothing but the plan and the generation, so the stock's contents need not be stored:
// listing and buying work out the same slots.
std::vector<Slot> Slots(const StorePlan& plan, int generation) {
  std::vector<Slot> slots;
  const auto fill = [&](const std::vector<StoreOffer>& offers, int count, int firstBuyId, bool special) {
    for (int k = 0; k < count; ++k) {
      // Moves one offer on per generation and wraps round. With 5 offers and 3 slots, generation 0
      // shows offers 0, 1, 2 and generation 4 shows 4, 0, 1. More slots than offers repeat offers.
      // The list must not be empty when the count is above 0, since its size is the divisor.
      const std::size_t index = static_cast<std::size_t>(k + generation) % offers.size();
      slots.push_back({firstBuyId + k, offers[index], special});
    }
  };
  fill(plan.specials, plan.specialSlots, 1, true);
  fill(plan.normals, plan.normalSlots, kFirstNormalBuyId, false);
  return slots;
}

// The row's existence is the mark; there is no quantity left to track, as a slot sells whole.
bool SlotSold(Database& db, std::int64_t playerId, int islandId, int buyId) {
  auto q = db.Prepare("SELECT 1 FROM island_store_sold WHERE player_id = ? AND island_id = ? AND buy_id = ?");
  q.Bind(playerId, islandId, buyId);
  return q.Step();
}

// A sold slot stays in the list with quantity 0 and still counts in items_count, so the places do
// not shift after a purchase.
json StoreJson(Database& db, const GameContent& content, std::int64_t playerId, const IslandPlan& island,
               const StoreStock& stock) {
  json specials = json::array();
  json normals = json::array();
  const std::vector<Slot> slots = Slots(*island.store, stock.generation);
  for (const Slot& slot : slots) {
    (slot.special ? specials : normals)
        .push_back({{"buy_id", slot.buyId},
                    {"price", slot.offer.price},
                    {"name", content.ItemName(slot.offer.id)},
                    {"id", slot.offer.id},
                    {"quantity", SlotSold(db, playerId, island.id, slot.buyId) ? 0 : slot.offer.quantity}});
  }
  // Must be the same sum as the lifetime in CurrentStock, or the time shown would not be when the
  // stock changes.
  const std::int64_t refreshAt = stock.startedAt + static_cast<std::int64_t>(island.store->refreshHours) * 3600;
  return {{"items_count", slots.size()},
          {"refresh_at", IsoTime(refreshAt)},
          {"items", {{"special_slot", std::move(specials)}, {"normal_slot", std::move(normals)}}}};
}

// Although a GET, this may write: the first look, or one after the stock ran out, starts a new
// stock and clears the sales, hence the transaction.
Reply GetStore(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  RequireStore(island);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  RequireUnlocked(db, player.id, island);
  Database::Transaction transaction(db);
  const StoreStock stock = CurrentStock(db, player.id, island, ctx.Now(), false);
  json answer = StoreJson(db, ctx.catalogue().content(), player.id, island, stock);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply BuyAtStore(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  const StorePlan& plan = RequireStore(island);
  const int buyId = static_cast<int>(ctx.PathInt("buyId"));
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  RequireUnlocked(db, player.id, island);
  Database::Transaction transaction(db);
  // Looks up the stock again at purchase time, so the slot is taken from the stock valid now and
  // not from an earlier listing.
  const StoreStock stock = CurrentStock(db, player.id, island, ctx.Now(), false);
  // Points into the vector below, which must stay unchanged while the pointer is used.
  const Slot* slot = nullptr;
  const std::vector<Slot> slots = Slots(plan, stock.generation);
  for (const Slot& s : slots) {
    if (s.buyId == buyId) slot = &s;
  }
  if (slot == nullptr) return Fail(404, "That item is not in the store.");
  if (SlotSold(db, player.id, island.id, buyId)) return Fail(400, "This item is sold out.");
  // The price is per piece and the slot sells whole: 5 pieces at 20 cost 100 shells. Spending
  // comes before the goods are added, so a payment that throws adds none.
  Spend(db, player.id, Currency::Shell, static_cast<std::int64_t>(slot->offer.price) * slot->offer.quantity);
  AddStock(db, player.id, slot->offer.id, slot->offer.quantity);
  // Must come before StoreJson, so that the answer already shows the slot with quantity 0.
  db.Prepare("INSERT INTO island_store_sold (player_id, island_id, buy_id) VALUES (?, ?, ?)")
      .Bind(player.id, island.id, buyId)
      .Run();
  // Counts one purchase, however many pieces the slot held.
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  json answer = StoreJson(db, ctx.catalogue().content(), player.id, island, stock);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply RefreshStore(RequestContext& ctx) {
  const IslandPlan& island = RequireIsland(ctx);
  RequireStore(island);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  RequireUnlocked(db, player.id, island);
  Database::Transaction transaction(db);
  // Paid inside the transaction and before the restock, so a payment that throws leaves the old
  // stock and its sales in place.
  PayRefresh(ctx, player.id, "REFRESH_ISLAND_STORE_PRICE", "ad_watch_store_refresh");
  // The true forces a new generation even while the old stock is still running, and its full
  // lifetime starts now.
  const StoreStock stock = CurrentStock(db, player.id, island, ctx.Now(), true);
  json answer = StoreJson(db, ctx.catalogue().content(), player.id, island, stock);
  transaction.Commit();
  return Ok(std::move(answer));
}

}  // namespace

// The names in braces are the ones the handlers pass to PathInt, so the two must be renamed
// together.
void AddIslandActionRoutes(Router& router) {
  router.Add("PATCH", "world-map/islands/{islandId}", Visit);
  router.Add("PATCH", "world-map/islands/{islandId}/harvest", Harvest);
  router.Add("PATCH", "world-map/islands/{islandId}/harvest/refresh", RefreshHarvest);
  router.Add("GET", "world-map/islands/{islandId}/harvest/detail", HarvestDetail);
  router.Add("GET", "world-map/islands/{islandId}/shop", GetStore);
  router.Add("PATCH", "world-map/islands/{islandId}/shop/{buyId}/buy", BuyAtStore);
  router.Add("PATCH", "world-map/islands/{islandId}/shop/refresh", RefreshStore);
}

}  // namespace localserver
