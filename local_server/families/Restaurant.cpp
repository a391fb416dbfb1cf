// The restaurant's traffic: whether a recipe can be served, serves and the
// shells they drop, shell claims, offline earnings, the daily golden shell
// bag and the customer wiki (the visiting customers' rewards are in
// Visitors.cpp).
//
// A serve takes the recipe's ingredients and records the dish's price
// (catalogue price at the recipe's star) under a serve id issued to the
// player; a claim pays only such ids, each once, and no more of the other
// floor shells than the game could have made by then (see ClaimShells). A
// serve needs a seated customer: an order for that recipe the prep-serve
// check accepted and no serve has used yet.
#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"
#include "local_server/families/SpecialVisits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace localserver {
namespace {

using nlohmann::json;

constexpr int kTableCategory = 16;
// Accepted orders a player may have open at once (two per table), and how
// long one waits for its serve: a meal takes seconds, a customer that waits
// for a free stove a few minutes at most.
constexpr std::int64_t kMaxOpenOrders = 16;
constexpr std::int64_t kOrderLifetimeSeconds = 30 * 60;
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

const ShopItem& RequireRecipe(const RequestContext& ctx, std::int64_t id) {
  const ShopItem* recipe = ctx.catalogue().content().FindShopItem(static_cast<int>(id));
  if (recipe == nullptr || recipe->kind != ShopKind::Recipe) throw RequestError(404, "Recipe not found.");
  return *recipe;
}

// The ingredients the player lacks for one dish.
json MissingIngredients(const GameContent& content, const ShopItem& recipe, const Holdings& holdings) {
  json missing = json::array();
  for (const ItemAmount& need : recipe.ingredients) {
    if (holdings.Stock(need.id) < need.quantity) {
      missing.push_back({{"item_id", need.id}, {"item_name", content.ItemName(need.id)}});
    }
  }
  return missing;
}

// A seated customer's accepted order, kept until its serve; the oldest go
// beyond the limit and after their lifetime.
void OpenOrder(Database& db, std::int64_t playerId, int recipeId, std::int64_t now) {
  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM open_orders WHERE player_id = ? AND ordered_at <= ?")
      .Bind(playerId, now - kOrderLifetimeSeconds)
      .Run();
  db.Prepare("INSERT INTO open_orders (player_id, recipe_id, ordered_at) VALUES (?, ?, ?)")
      .Bind(playerId, recipeId, now)
      .Run();
  db.Prepare(
        "DELETE FROM open_orders WHERE player_id = ?1 AND order_id NOT IN "
        "(SELECT order_id FROM open_orders WHERE player_id = ?1 ORDER BY order_id DESC LIMIT ?2)")
      .Bind(playerId, kMaxOpenOrders)
      .Run();
  transaction.Commit();
}

// Uses the oldest open order for the recipe; false when there is none.
bool TakeOrder(Database& db, std::int64_t playerId, int recipeId, std::int64_t now) {
  auto q = db.Prepare(
      "SELECT order_id FROM open_orders WHERE player_id = ? AND recipe_id = ? AND ordered_at > ? "
      "ORDER BY order_id LIMIT 1");
  q.Bind(playerId, recipeId, now - kOrderLifetimeSeconds);
  if (!q.Step()) return false;
  const std::int64_t order = q.Int(0);
  db.Prepare("DELETE FROM open_orders WHERE order_id = ?").Bind(order).Run();
  return true;
}

Reply PrepServe(RequestContext& ctx) {
  ctx.form.FlagOr("is_server_working", false);  // read for its shape; it changes nothing here
  const ShopItem& recipe = RequireRecipe(ctx, ctx.PathInt("recipeId"));
  const Player player = RequirePlayer(ctx);
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  if (holdings.UnlockedItem(recipe.id) == nullptr) return Fail(400, fmt::format("{} is not unlocked.", recipe.name));
  json missing = MissingIngredients(ctx.catalogue().content(), recipe, holdings);
  const bool canServe = missing.empty();
  if (canServe) OpenOrder(ctx.db(), player.id, recipe.id, ctx.Now());
  return Ok({{"can_serve", canServe}, {"missing_ingredients", std::move(missing)}});
}

Reply Serve(RequestContext& ctx) {
  const GameContent& content = ctx.catalogue().content();
  const ShopItem& recipe = RequireRecipe(ctx, ctx.PathInt("recipeId"));
  const int customerId = static_cast<int>(ctx.form.Int("customer_id", 1, kIntMax));
  const int tableId = static_cast<int>(ctx.form.Int("table_id", 1, kIntMax));
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Holdings holdings = Holdings::Load(db, player.id);

  const ItemHolding* owned = holdings.UnlockedItem(recipe.id);
  if (owned == nullptr) return Fail(400, fmt::format("{} is not unlocked.", recipe.name));
  const Customer* customer = content.FindCustomer(customerId);
  if (customer == nullptr) return Fail(400, "Unknown customer.");
  if (customer->special()) return Fail(400, fmt::format("{} does not order dishes.", customer->name));
  const FurniturePiece* table = content.FindFurniture(tableId);
  if (table == nullptr || table->catId != kTableCategory || holdings.OwnedFurniture(tableId) == nullptr) {
    return Fail(400, "That table is not in the restaurant.");
  }
  if (!MissingIngredients(content, recipe, holdings).empty()) {
    return Fail(400, fmt::format("Not enough ingredients for {}.", recipe.name));
  }

  // The table's star adds to the dish's price and to the serve's experience.
  const int tableStar = holdings.OwnedFurniture(tableId)->star;
  const std::int64_t shell = DishPrice(ctx.catalogue(), recipe, owned->star) +
                             static_cast<std::int64_t>(table->AttributeAt("increase_shell", tableStar));
  const std::string serveId = RandomHex(8);
  Database::Transaction transaction(db);
  if (!TakeOrder(db, player.id, recipe.id, ctx.Now())) {
    return Fail(400, fmt::format("No seated customer ordered {}.", recipe.name));
  }
  for (const ItemAmount& need : recipe.ingredients) AddStock(db, player.id, need.id, -need.quantity);
  db.Prepare(
        "INSERT INTO serves (serve_id, player_id, recipe_id, customer_id, table_id, shell, served_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(serveId, player.id, recipe.id, customerId, tableId, shell, ctx.Now())
      .Run();
  db.Prepare("UPDATE players SET customers_served = customers_served + 1 WHERE id = ?").Bind(player.id).Run();
  CountMission(db, content, player.id, "serve_customer", 1, ctx.Now());
  GainExperience(db, content, player.id, act::kServe, 1,
                 static_cast<std::int64_t>(table->AttributeAt("increase_xp", tableStar)));
  transaction.Commit();
  return Ok(
      {{"id", recipe.id}, {"name", recipe.name}, {"can_serve", true}, {"shell", shell}, {"shell_serve_id", serveId}});
}

// --- What a claim may pay -----------------------------------------------------
//
// A claim pays only floor shells the game could have put on the floor by
// now. Shells wait on the floor across claims and visits, so the account
// keeps what it could have had since it was made and each claim uses up
// its part; a claim that asks for more is refused whole.
// - Trash: one piece per TRASH_SPAWN_INTERVAL_SECONDS (the spawner's pace,
//   never faster after a scene load), plus what piled up offline.
// - Special customers' shells: each names the visit it was dropped in
//   (SpecialVisits.h), which pays no more than its customer can have dropped
//   since the visit began and until it ended (Tom Dravsy gives up to 6 a
//   tap, taps 0.28 s apart, for his act's time; an ink blot of Cranky Inky's
//   comes every "interval_spew_trash" seconds), each shell once.
// - Kitchen incentives: the kitchen drops one shell per
//   KITCHEN_FURNITURE_INCENTIVE_SECONDS after its first delay, at whichever
//   paying piece.
// - Restaurant incentives: a served customer is paid at most three furniture
//   visits, each after staying CUSTOMER_STAY_FOR_INCENTIVE_SECONDS.
// The server's clock counts whole seconds, so "now" is taken as the end of
// the current second: rounding never refuses honest play.

constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kClaimedTrash = "shell_claim.trash";
constexpr const char* kClaimedKitchen = "shell_claim.kitchen";
constexpr const char* kClaimedRestaurant = "shell_claim.restaurant";

// What the game could have produced for the player since the account began.
struct Producible {
  std::int64_t trash = 0;
  std::int64_t kitchen = 0;
  std::int64_t restaurant = 0;
};

Producible ProducibleBy(RequestContext& ctx, const Player& player) {
  const Catalogue& catalogue = ctx.catalogue();
  const GameContent& content = catalogue.content();
  const ShellClaimRules& rules = content.shellClaims;
  const std::int64_t end = ctx.Now() + 1;
  const double elapsed = std::max<double>(0, static_cast<double>(end - player.createdAt));
  Producible p;

  const double trashEvery = std::max(catalogue.ConfigNumber("TRASH_SPAWN_INTERVAL_SECONDS", 30), kFrameSeconds);
  p.trash = player.trashCount + static_cast<std::int64_t>(std::floor(elapsed / trashEvery));

  double kitchenEvery = catalogue.ConfigNumber("KITCHEN_FURNITURE_INCENTIVE_SECONDS", 60);
  if (!(kitchenEvery > 0)) kitchenEvery = 60;
  p.kitchen = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(std::floor((elapsed - rules.kitchenFirstDropSeconds) / kitchenEvery)));

  const double stay = catalogue.ConfigNumber("CUSTOMER_STAY_FOR_INCENTIVE_SECONDS", 0);
  auto q = ctx.db().Prepare(
      "SELECT COALESCE(SUM(MIN(?1, MAX(0, CAST((?2 - served_at) / ?3 AS INTEGER)))), 0), COUNT(*) "
      "FROM serves WHERE player_id = ?4");
  q.Bind(rules.restaurantVisitsPerCustomer, end, std::max(stay, kFrameSeconds), player.id);
  q.Step();
  p.restaurant = stay > 0 ? q.Int(0) : rules.restaurantVisitsPerCustomer * q.Int(1);
  return p;
}

// Uses `amount` of what the game could have produced; false, and nothing
// used, when the player's earlier claims and this one ask for more.
bool Use(Database& db, std::int64_t playerId, const char* counter, std::int64_t amount, std::int64_t producible) {
  if (amount == 0) return true;
  if (CounterValue(db, playerId, counter) + amount > producible) return false;
  AddToCounter(db, playerId, counter, amount);
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ",") + part;
  return out;
}
std::string Joined(const std::vector<int>& values) {
  std::vector<std::string> parts;
  for (int v : values) parts.push_back(std::to_string(v));
  return Joined(parts);
}

// One tap's collection: serve shells by their ids, shells dropped by special
// customers, furniture incentives by style, and trash. Everything is checked
// before anything is paid; a claim with one bad entry pays nothing.
//
// A claim that carries a claim id or serve ids can be told apart from every
// other one, so the same claim sent again (its answer was lost) is answered
// as the first time and pays nothing more. Claims with neither look alike
// and pay each time, within what the game could have produced.
Reply ClaimShells(RequestContext& ctx) {
  const GameContent& content = ctx.catalogue().content();
  const std::int64_t trash = ctx.form.Int("trash", 0, kIntMax);
  const std::vector<std::string> serveIds = CommaList(ctx.form, "shell_serve_ids");
  const std::vector<int> customerIds = CommaInts(ctx.form, "customer_ids", 1, static_cast<int>(kIntMax));
  const std::vector<int> styleIds = CommaInts(ctx.form, "style_ids", 1, static_cast<int>(kIntMax));
  const std::vector<int> visitIds =
      ctx.form.Has("visit_ids") ? CommaInts(ctx.form, "visit_ids", 1, static_cast<int>(kIntMax)) : std::vector<int>{};
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();

  // The game names each tap's claim; a claim without serve ids is told apart
  // from an honest second one by that name alone.
  const std::string claimId = ctx.form.Has("claim_id") ? ctx.form.PrintableText("claim_id", 64) : std::string{};
  const std::string request =
      claimId.empty() ? fmt::format("trash={}&shell_serve_ids={}&customer_ids={}&style_ids={}&visit_ids={}", trash,
                                    Joined(serveIds), Joined(customerIds), Joined(styleIds), Joined(visitIds))
                      : fmt::format("claim_id={}", claimId);
  if (!serveIds.empty() || !claimId.empty()) {
    auto earlier = db.Prepare("SELECT shell FROM shell_claims WHERE player_id = ? AND request = ?");
    earlier.Bind(player.id, request);
    if (earlier.Step()) return Ok({{"shell", earlier.Int(0)}});
  }

  std::int64_t total = trash * ctx.catalogue().ConfigInt("SHELL_REWARD_CLEAN_TRASH", 1);

  Database::Transaction transaction(db);
  std::set<std::string> seen;
  for (const std::string& id : serveIds) {
    if (!seen.insert(id).second) return Fail(400, "A serve id is listed twice.");
    auto q = db.Prepare("SELECT shell, claimed_at FROM serves WHERE serve_id = ? AND player_id = ?");
    q.Bind(id, player.id);
    if (!q.Step()) return Fail(400, "Unknown serve id.");
    if (!q.IsNull(1)) return Fail(400, "Those shells were already claimed.");
    total += q.Int(0);
    db.Prepare("UPDATE serves SET claimed_at = ? WHERE serve_id = ?").Bind(ctx.Now(), id).Run();
  }
  // Each special customer's shell names its visit, in the same order.
  if (visitIds.size() != customerIds.size()) {
    return Fail(400, "Each special customer's shell needs the visit it was dropped in.");
  }
  std::map<std::int64_t, std::int64_t> shellsOfVisit;
  for (std::size_t i = 0; i < customerIds.size(); ++i) {
    const Customer* customer = content.FindCustomer(customerIds[i]);
    if (customer == nullptr || !customer->special() || customer->claimShell <= 0) {
      return Fail(400, fmt::format("Customer {} drops no shells.", customerIds[i]));
    }
    const std::optional<SpecialVisit> visit = FindVisit(db, player.id, visitIds[i]);
    if (!visit || visit->customerId != customer->id) {
      return Fail(400, fmt::format("{} paid no visit of that number.", customer->name));
    }
    const std::int64_t shells = ++shellsOfVisit[visit->id];
    if (visit->shellsClaimed + shells > DroppableShells(*customer, *visit, ctx.Now())) {
      return Fail(400, "Special customers cannot have dropped that many shells yet.");
    }
    total += customer->claimShell;
  }
  const Holdings holdings = Holdings::Load(db, player.id);
  std::int64_t kitchenShells = 0, restaurantShells = 0;
  for (int styleId : styleIds) {
    const FurniturePiece* piece = content.FindFurnitureOfStyle(styleId);
    const FurnitureHolding* owned = piece != nullptr ? holdings.OwnedFurniture(piece->id) : nullptr;
    const int paid =
        owned != nullptr && owned->styleId == styleId ? piece->IncentiveAt(owned->star, piece->Style(styleId)) : 0;
    if (paid <= 0) return Fail(400, fmt::format("Style {} pays no incentive in this restaurant.", styleId));
    total += paid;
    ++(piece->place == "kitchen" ? kitchenShells : restaurantShells);
  }

  const Producible producible = ProducibleBy(ctx, player);
  if (!Use(db, player.id, kClaimedTrash, trash, producible.trash)) {
    return Fail(400, "There is not that much trash in the restaurant.");
  }
  if (!Use(db, player.id, kClaimedKitchen, kitchenShells, producible.kitchen)) {
    return Fail(400, "The kitchen cannot have made that many incentive shells yet.");
  }
  if (!Use(db, player.id, kClaimedRestaurant, restaurantShells, producible.restaurant)) {
    return Fail(400, "Customers cannot have visited the furniture that often yet.");
  }
  for (const auto& [visit, shells] : shellsOfVisit) AddClaimedShells(db, visit, shells);
  // The trash a claim pays is the trash the player cleaned up.
  if (trash > 0) CountMission(db, content, player.id, "clean_up_trash", static_cast<int>(trash), ctx.Now());
  Earn(db, player.id, Currency::Shell, total);
  if (!serveIds.empty() || !claimId.empty()) {
    db.Prepare("INSERT INTO shell_claims (player_id, request, shell, claimed_at) VALUES (?, ?, ?, ?)")
        .Bind(player.id, request, total, ctx.Now())
        .Run();
  }
  transaction.Commit();
  return Ok({{"shell", total}});
}

Reply ClaimOfflineEarnings(RequestContext& ctx, int times) {
  const Player player = RequirePlayer(ctx);
  if (player.offlineEarningsShell <= 0) return Fail(400, "There are no offline earnings to claim.");
  const std::int64_t paid = player.offlineEarningsShell * times;
  ctx.db()
      .Prepare("UPDATE players SET offline_earnings_shell = 0, shell = shell + ? WHERE id = ?")
      .Bind(paid, player.id)
      .Run();
  return Ok({{"shell", paid}});
}

Reply ClaimGoldenBag(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  const std::int64_t shells = ctx.catalogue().ConfigMember("GOLDEN_SHELLS", "SHELLS", 100);
  Database::Transaction transaction(ctx.db());
  UseDaily(ctx.db(), player.id, daily::kGoldenBag, 1, ctx.Now(), "Today's golden shell bag was already claimed.");
  Earn(ctx.db(), player.id, Currency::Shell, shells);
  transaction.Commit();
  return Ok({{"shell", shells}});
}

// The wiki lists customers in the staff record's shape.
json WikiEntry(const Customer& customer) {
  json attributes = json::array();
  for (const TextAttribute& a : customer.attributes) {
    attributes.push_back(
        {{"id", a.id}, {"name", a.name}, {"value", a.value}, {"star", 0}, {"description", a.description}});
  }
  return {{"name", customer.name},
          {"id", customer.id},
          {"upgrade_price", 0},
          {"star", 0},
          {"max_star", 0},
          {"description", customer.description},
          {"role", customer.type},
          {"image", fmt::format("customer_{}_idle_0", customer.id)},
          {"unlocked_at", ""},
          {"attributes", std::move(attributes)},
          {"special_effect_description", ""},
          {"is_locked", false}};
}

Reply GetCustomers(RequestContext& ctx) {
  RequirePlayer(ctx);
  json normal = json::array();
  json special = json::array();
  for (const Customer& customer : ctx.catalogue().content().customers) {
    (customer.special() ? special : normal).push_back(WikiEntry(customer));
  }
  return Ok({{"normal_customers", std::move(normal)}, {"special_customers", std::move(special)}});
}

}  // namespace

void AddRestaurantRoutes(Router& router) {
  router.Add("PATCH", "shop/{recipeId}/prep-serve", PrepServe);
  router.Add("PATCH", "v2/shop/{recipeId}/serve", Serve);
  router.Add("PATCH", "v2/shell/claim", ClaimShells);
  router.Add("PATCH", "offline-earnings/claim", [](RequestContext& ctx) { return ClaimOfflineEarnings(ctx, 1); });
  router.Add("PATCH", "offline-earnings/double", [](RequestContext& ctx) { return ClaimOfflineEarnings(ctx, 2); });
  router.Add("PATCH", "shell/bag/claim", ClaimGoldenBag);
  router.Add("GET", "customer", GetCustomers);
}

}  // namespace localserver
