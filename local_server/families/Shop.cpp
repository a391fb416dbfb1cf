// The recipe, ingredient and sauce shop: the list, an item's detail, and
// unlocking, upgrading and buying, paid in shells at the catalogue's prices.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <fmt/format.h>

namespace localserver {
namespace {

using nlohmann::json;

// Throws a 404 instead of returning null, so each handler may use the reference unchecked. It
// refers to the catalogue's own entry, not to a copy.
const ShopItem& RequireItem(const RequestContext& ctx) {
  const ShopItem* item = ctx.catalogue().content().FindShopItem(static_cast<int>(ctx.PathInt("itemId")));
  if (item == nullptr) throw RequestError(404, "Item not found.");
  return *item;
}

// Gives 0 when the player has no player_items row for the item.
std::int64_t ItemRowId(Database& db, std::int64_t playerId, int itemId) {
  auto q = db.Prepare("SELECT rowid FROM player_items WHERE player_id = ? AND item_id = ?");
  q.Bind(playerId, itemId);
  return q.Step() ? q.Int(0) : 0;
}

// ShopUnlockAndUpgradeItemData after a change.
json ChangedItemJson(Database& db, const ShopItem& item, const Player& player) {
  // Loaded afresh so that stock, star and status show the write just made; holdings read before
  // the change would still give the old star. The player, by contrast, is the caller's copy, so
  // the status is judged at the level held before any experience gained by this request.
  const Holdings holdings = Holdings::Load(db, player.id);
  const ItemHolding* owned = holdings.UnlockedItem(item.id);
  return {{"id", ItemRowId(db, player.id, item.id)},
          {"quantity", holdings.Stock(item.id)},
          {"user_id", player.id},
          {"item_id", item.id},
          {"star", owned != nullptr ? owned->star : 0},
          {"status", ShopStatus(item, holdings, player)}};
}

Reply GetShop(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  // One load serves the whole list; each item's JSON is worked out from this snapshot and the
  // player.
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  json categories = json::array();
  for (const NamedCategory& c : content.shopCategories) {
    categories.push_back({{"name", c.name}, {"id", c.id}, {"parent_id", c.parentId}});
  }
  json items = json::array();
  for (const ShopItem& item : content.shopItems) items.push_back(ShopItemJson(item, holdings, player));
  return Ok({{"categories", std::move(categories)}, {"items", std::move(items)}});
}

Reply Unlock(RequestContext& ctx) {
  const ShopItem& item = RequireItem(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  // The refusals run from here down to the level check, before the transaction opens, so a refused
  // request charges nothing.
  if (item.kind == ShopKind::Ingredient) return Fail(400, "Ingredients are bought, not unlocked.");
  const Holdings holdings = Holdings::Load(db, player.id);
  if (holdings.UnlockedItem(item.id) != nullptr) return Fail(400, fmt::format("{} is already unlocked.", item.name));
  if (player.level < item.level) return Fail(400, fmt::format("Reach level {} to unlock {}.", item.level, item.name));
  // The payment, the row, the mission count and the experience belong to one transaction and take
  // effect together at Commit. A new step that changes the player's state belongs between these
  // two points.
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, item.unlockPrice);
  // A row may already exist without counting as unlocked, so a conflict sets it to star 1 instead
  // of failing. The numbered parameters let the one bound time serve both the insert and the
  // update.
  db.Prepare(
        "INSERT INTO player_items (player_id, item_id, star, unlocked_at) VALUES (?1, ?2, 1, ?3) "
        "ON CONFLICT (player_id, item_id) DO UPDATE SET star = 1, unlocked_at = ?3")
      .Bind(player.id, item.id, IsoTime(ctx.Now()))
      .Run();
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  // Built after the insert, so it reads the new row, and before the experience is granted.
  json answer = ChangedItemJson(db, item, player);
  GainExperience(db, ctx.catalogue().content(), player.id, act::kUnlockRecipe);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply Upgrade(RequestContext& ctx) {
  const ShopItem& item = RequireItem(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  if (item.kind == ShopKind::Ingredient) return Fail(400, "Ingredients have no stars.");
  const Holdings holdings = Holdings::Load(db, player.id);
  const ItemHolding* owned = holdings.UnlockedItem(item.id);
  if (owned == nullptr) return Fail(400, fmt::format("Unlock {} first.", item.name));
  // Must come before the level and price lookups, which both ask about the star after the current
  // one and so need that star to exist.
  if (owned->star >= item.maxStar) return Fail(400, fmt::format("{} is at its last star.", item.name));
  // The level asked for is that of the star being reached: an item at star 2 is checked against
  // LevelForStar(3), not against the level that unlocked it.
  if (const int level = item.LevelForStar(owned->star + 1); player.level < level) {
    return Fail(400, fmt::format("Reach level {} to upgrade {}.", level, item.name));
  }
  // The ratio also belongs to the star being reached, so going from star 2 to 3 multiplies the
  // base upgrade price by the ratio for star 3.
  const std::int64_t price =
      ApplyRatio(item.upgradePrice, StarRatio(ctx.catalogue(), "RECIPE_UPGRADE_RATIO_", owned->star + 1));
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, price);
  // The row is sure to exist, since the item was found among the unlocked ones above. The star is
  // raised in SQL, and ChangedItemJson then reads the result back.
  db.Prepare("UPDATE player_items SET star = star + 1 WHERE player_id = ? AND item_id = ?")
      .Bind(player.id, item.id)
      .Run();
  json answer = ChangedItemJson(db, item, player);
  GainExperience(db, ctx.catalogue().content(), player.id, act::kUpgradeRecipe);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply Buy(RequestContext& ctx) {
  const ShopItem& item = RequireItem(ctx);
  // The bounds of 1 and 999 keep the value within int for the cast and rule out a zero or negative
  // purchase, which would turn the price around.
  const int quantity = static_cast<int>(ctx.form.Int("quantity", 1, 999));
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  if (item.kind != ShopKind::Ingredient) return Fail(400, "Only ingredients are bought by quantity.");
  if (ShopStatus(item, Holdings::Load(db, player.id), player) == "locked") {
    return Fail(400, fmt::format("Reach level {} to buy {}.", item.level, item.name));
  }
  const Holdings before = Holdings::Load(db, player.id);
  // The cap comes from the configuration, with 9999 as the fallback.
  const auto maxStock = static_cast<std::int64_t>(ctx.catalogue().ConfigNumber("INGREDIENT_MAX_STOCK", 9999));
  // Filling the stock exactly to the cap is allowed: with a cap of 9999 and 9990 held, buying 9
  // passes and buying 10 is refused. The whole purchase is refused, never cut down to what fits.
  if (before.Stock(item.id) + quantity > maxStock) {
    return Fail(400, fmt::format("You can keep at most {} {}; you have {}.", maxStock, item.name,
                                 before.Stock(item.id)));
  }
  Database::Transaction transaction(db);
  // The price is widened before the multiplication, so the product is formed in 64 bits.
  Spend(db, player.id, Currency::Shell, static_cast<std::int64_t>(item.price) * quantity);
  AddStock(db, player.id, item.id, quantity);
  // Counts one purchase whatever the quantity: buying 50 at once moves the mission by 1, not by
  // 50.
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  // A second load, because the earlier holdings do not include the stock just added.
  const Holdings after = Holdings::Load(db, player.id);
  json answer = {{"id", ItemRowId(db, player.id, item.id)},
                 {"user_id", player.id},
                 {"item_id", item.id},
                 {"star", 0},
                 {"quantity", after.Stock(item.id)},
                 {"purchase_at", IsoTime(ctx.Now())},
                 {"item_skin_id", 0}};
  transaction.Commit();
  return Ok(std::move(answer));
}

// The full detail answers both readings: the requirements-only reading
// reads the same record.
Reply GetDetail(RequestContext& ctx) {
  const ShopItem& item = RequireItem(ctx);
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  const ItemHolding* owned = holdings.UnlockedItem(item.id);
  const std::string status = ShopStatus(item, holdings, player);
  const bool ingredient = item.kind == ShopKind::Ingredient;

  json ingredients = json::array();
  for (const ItemAmount& need : item.ingredients) {
    // The entry's id is made up from both ids: item 12 needing ingredient 7 gives 12007. Entries
    // of different items stay apart as long as ingredient ids are below 1000.
    ingredients.push_back({{"name", content.ItemName(need.id)},
                           {"id", item.id * 1000 + need.id},
                           {"item_id", item.id},
                           {"ingredient_id", need.id},
                           {"quantity", need.quantity},
                           {"owned_quantity", holdings.Stock(need.id)}});
  }
  json requirements = json::array();
  if (owned != nullptr) {
    // An owned item lists what its next star still needs.
    const int level = owned->star < item.maxStar ? item.LevelForStar(owned->star + 1) : 1;
    // At the last star the level is taken as 1, so a player of level 1 or more gets no entry. With
    // star 2 of 5, a next-star level of 8 and a player at level 6, the entry has star 3, target 8
    // and progress 6.
    if (player.level < level) {
      requirements.push_back({{"id", 2},
                              {"item_id", item.id},
                              {"star", owned->star + 1},
                              {"target", level},
                              {"progress", player.level},
                              {"name", "Level"},
                              {"description", "Reach level {?}"}});
    }
  } else if (item.level > 1) {
    // An item not owned lists its unlock level even when the player has already reached it;
    // progress against target tells the two cases apart. Id 1 marks this entry, id 2 the upgrade
    // one above.
    requirements.push_back({{"id", 1},
                            {"item_id", item.id},
                            {"star", 0},
                            {"target", item.level},
                            {"progress", player.level},
                            {"name", "Level"},
                            {"description", "Reach level {?}"}});
  }
  json sources = json::array();
  json involved = json::array();
  // Only an ingredient has sources and recipes that use it; for other kinds both arrays stay empty
  // but are still sent.
  if (ingredient) {
    for (const IslandPlan& island : content.islands) {
      // Gathers every way the island can supply the ingredient into one flag, so an island that
      // both harvests and sells it is listed once.
      bool yields = false;
      if (island.harvest) {
        for (const ItemAmount& a : island.harvest->common) yields = yields || a.id == item.id;
        yields = yields || (island.harvest->rare && island.harvest->rare->id == item.id);
      }
      if (island.store) {
        // Pointers let one loop walk both offer lists without copying them.
        for (const auto* offers : {&island.store->specials, &island.store->normals}) {
          for (const StoreOffer& offer : *offers) yields = yields || offer.id == item.id;
        }
      }
      if (yields) sources.push_back({{"id", island.id}, {"title", island.name}});
    }
    for (const ShopItem& recipe : content.shopItems) {
      for (const ItemAmount& need : recipe.ingredients) {
        // Recipes the player has not unlocked are listed too, with star 0.
        if (need.id != item.id) continue;
        const ItemHolding* recipeOwned = holdings.UnlockedItem(recipe.id);
        involved.push_back({{"star", recipeOwned != nullptr ? recipeOwned->star : 0},
                            {"id", recipe.id},
                            {"name", recipe.name},
                            {"rarity", recipe.rarity}});
      }
    }
  }
  // For an ingredient, purchase_price is the unit price and can_unlock_or_upgrade means it can be
  // bought, which is the status "unlocked". For other kinds they are the unlock price and whether
  // the status is "can_unlock" or "can_upgrade".
  return Ok({{"status", status},
             {"id", item.id},
             {"name", item.name},
             {"description", item.description},
             {"rarity", item.rarity},
             {"purchase_price", ingredient ? item.price : item.unlockPrice},
             {"upgrade_price", item.upgradePrice},
             {"price", item.price},
             {"quantity", holdings.Stock(item.id)},
             {"max_star", item.maxStar},
             {"star", owned != nullptr ? owned->star : 0},
             {"cat_id", item.catId},
             {"unlocked_at", owned != nullptr ? owned->unlockedAt : std::string()},
             {"can_unlock_or_upgrade",
              ingredient ? status == "unlocked" : (status == "can_unlock" || status == "can_upgrade")},
             {"ingredients", std::move(ingredients)},
             {"requirements", std::move(requirements)},
             {"sources", std::move(sources)},
             {"recipes_involved", std::move(involved)}});
}

}  // namespace

// The handlers are local to this file, so this function is what makes them reachable.
void AddShopRoutes(Router& router) {
  router.Add("GET", "v2/shop", GetShop);
  router.Add("PATCH", "shop/{itemId}/unlock", Unlock);
  router.Add("PATCH", "shop/{itemId}/upgrade", Upgrade);
  router.Add("PATCH", "shop/{itemId}/buy", Buy);
  router.Add("GET", "shop/{itemId}", GetDetail);
}

}  // namespace localserver
