// Restaurant and kitchen furniture: the lists of a place, a piece's detail
// (also a stove's attributes), and unlocking, upgrading and styles, paid in
// shells at the catalogue's prices.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <fmt/format.h>

namespace localserver {
namespace {

using nlohmann::json;

// Handles furniture requests in a fixed order: find the piece and any style in the catalogue, load
// the player, read the holdings, check, then write. Paid changes put the spending and the new rows
// in one transaction, and PieceAfterChange reads the holdings again to build the answer. Ownership
// of styles lives in player_furniture_styles, while the style in use is the style_id of the
// player_furniture row. An unlock writes both, UnlockStyle only the first and ActivateStyle only
// the second.
const FurniturePiece& RequirePiece(const RequestContext& ctx) {
  const FurniturePiece* piece = ctx.catalogue().content().FindFurniture(static_cast<int>(ctx.PathInt("furnitureId")));
  if (piece == nullptr) throw RequestError(404, "Furniture not found.");
  return *piece;
}

// Asks the piece rather than the whole catalogue, so the style id is resolved within the piece
// named in the path. The reference points into catalogue data.
const FurnitureStyle& RequireStyle(const RequestContext& ctx, const FurniturePiece& piece) {
  const FurnitureStyle* style = piece.Style(static_cast<int>(ctx.PathInt("styleId")));
  if (style == nullptr) throw RequestError(404, fmt::format("{} has no such style.", piece.name));
  return *style;
}

// Call it after the writes: it reloads the holdings so that they show the change. The player,
// however, is the copy loaded at the start of the request, so its balance and level are those from
// before the payment.
json PieceAfterChange(Database& db, const FurniturePiece& piece, const Player& player) {
  return FurnitureJson(piece, Holdings::Load(db, player.id), player);
}

Reply GetPlace(RequestContext& ctx) {
  const std::string place = ctx.query.Text("place");
  // Refused before anything is loaded. The same text then selects the categories and the
  // furniture, so another place has to be allowed here first.
  if (place != "restaurant" && place != "kitchen") throw RequestError(400, "The place must be restaurant or kitchen.");
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  json categories = json::array();
  for (const FurnitureCategory& c : content.furnitureCategories) {
    if (c.place == place) categories.push_back({{"name", c.name}, {"id", c.id}, {"parent_id", c.parentId}});
  }
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  return Ok({{"categories", std::move(categories)}, {"items", ProfileFurniture(content, holdings, player, place)}});
}

// The same record answers ?all=true (the shop) and ?attributes=true (a stove).
Reply GetPiece(RequestContext& ctx) {
  // There is no ownership check, so a piece the player has not unlocked can be asked for too.
  const FurniturePiece& piece = RequirePiece(ctx);
  const Player player = RequirePlayer(ctx);
  return Ok(FurnitureJson(piece, Holdings::Load(ctx.db(), player.id), player));
}

Reply Unlock(RequestContext& ctx) {
  const FurniturePiece& piece = RequirePiece(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  // Checked ahead of the payment, so a repeated unlock costs nothing.
  if (Holdings::Load(db, player.id).OwnedFurniture(piece.id) != nullptr) {
    return Fail(400, fmt::format("{} is already unlocked.", piece.name));
  }
  if (player.level < piece.level)
    return Fail(400, fmt::format("Reach level {} to unlock {}.", piece.level, piece.name));
  const std::string at = IsoTime(ctx.Now());
  // The first listed style comes with the piece at no extra price and is active at once. This
  // relies on the piece listing at least one style.
  const int style = piece.styles.front().id;
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, piece.unlockPrice);
  db.Prepare(
        "INSERT INTO player_furniture (player_id, furniture_id, star, style_id, unlocked_at) VALUES (?, ?, 1, ?, ?)")
      .Bind(player.id, piece.id, style, at)
      .Run();
  // OR IGNORE lets the unlock go through when the table's constraints already hold a row for this
  // style.
  db.Prepare("INSERT OR IGNORE INTO player_furniture_styles (player_id, style_id, unlocked_at) VALUES (?, ?, ?)")
      .Bind(player.id, style, at)
      .Run();
  // Counted inside the transaction, so a purchase that is not committed does not advance the
  // mission. UnlockStyle counts as a purchase as well; Upgrade does not.
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  // Built before the experience is added, so the answer does not reflect a level gained by this
  // unlock.
  json answer = PieceAfterChange(db, piece, player);
  GainExperience(db, ctx.catalogue().content(), player.id, act::kUnlockFurniture);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply Upgrade(RequestContext& ctx) {
  const FurniturePiece& piece = RequirePiece(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Holdings holdings = Holdings::Load(db, player.id);
  const FurnitureHolding* owned = holdings.OwnedFurniture(piece.id);
  if (owned == nullptr) return Fail(400, fmt::format("Unlock {} first.", piece.name));
  // Unlocking stores star 1, so a piece with a maxStar of 5 can be upgraded four times.
  if (owned->star >= piece.maxStar) return Fail(400, fmt::format("{} is at its last star.", piece.name));
  // The ratio is chosen by the star being bought, not the one held: going from star 1 to star 2
  // uses the ratio for star 2. It is applied to the piece's base upgrade price, not to the price
  // paid last time.
  const std::int64_t price =
      ApplyRatio(piece.upgradePrice, StarRatio(ctx.catalogue(), "FURNITURE_UPGRADE_RATIO_", owned->star + 1));
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, price);
  db.Prepare("UPDATE player_furniture SET star = star + 1 WHERE player_id = ? AND furniture_id = ?")
      .Bind(player.id, piece.id)
      .Run();
  json answer = PieceAfterChange(db, piece, player);
  GainExperience(db, ctx.catalogue().content(), player.id, act::kUpgradeFurniture);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply UnlockStyle(RequestContext& ctx) {
  const FurniturePiece& piece = RequirePiece(ctx);
  const FurnitureStyle& style = RequireStyle(ctx, piece);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Holdings holdings = Holdings::Load(db, player.id);
  // A style can only be bought for a piece the player owns, because ActivateStyle needs that
  // piece's row to store the choice.
  if (holdings.OwnedFurniture(piece.id) == nullptr) return Fail(400, fmt::format("Unlock {} first.", piece.name));
  if (holdings.styles.count(style.id)) return Fail(400, fmt::format("The {} style is already unlocked.", style.name));
  Database::Transaction transaction(db);
  // Pays the style's own price, with no star ratio and no level requirement. The style in use
  // stays as it was until ActivateStyle is called.
  Spend(db, player.id, Currency::Shell, style.price);
  db.Prepare("INSERT INTO player_furniture_styles (player_id, style_id, unlocked_at) VALUES (?, ?, ?)")
      .Bind(player.id, style.id, IsoTime(ctx.Now()))
      .Run();
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  json answer = PieceAfterChange(db, piece, player);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply ActivateStyle(RequestContext& ctx) {
  const FurniturePiece& piece = RequirePiece(ctx);
  const FurnitureStyle& style = RequireStyle(ctx, piece);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Holdings holdings = Holdings::Load(db, player.id);
  if (holdings.OwnedFurniture(piece.id) == nullptr) return Fail(400, fmt::format("Unlock {} first.", piece.name));
  if (!holdings.styles.count(style.id)) return Fail(400, fmt::format("Unlock the {} style first.", style.name));
  // Switching is free and takes a single statement, so no transaction is opened. Activating the
  // current style again just writes the same value.
  db.Prepare("UPDATE player_furniture SET style_id = ? WHERE player_id = ? AND furniture_id = ?")
      .Bind(style.id, player.id, piece.id)
      .Run();
  return Ok(PieceAfterChange(db, piece, player));
}

}  // namespace

// The names in braces must match the ones RequirePiece and RequireStyle pass to PathInt.
void AddFurnitureRoutes(Router& router) {
  router.Add("GET", "v2/furniture", GetPlace);
  router.Add("GET", "furniture/{furnitureId}", GetPiece);
  router.Add("PATCH", "furniture/{furnitureId}/unlock", Unlock);
  router.Add("PATCH", "furniture/{furnitureId}/upgrade", Upgrade);
  router.Add("PATCH", "furniture/{furnitureId}/styles/{styleId}/unlock", UnlockStyle);
  router.Add("PATCH", "furniture/{furnitureId}/styles/{styleId}/active", ActivateStyle);
}

}  // namespace localserver
