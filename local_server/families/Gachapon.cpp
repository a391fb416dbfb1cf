// Gachapon draws and the staff accessories they give.
//
// One draw is paid with the day's free draw when one is left, else a
// gachapon token; "pearl" pays the content's pearl price and "watched_ad" one
// of the day's ad draws. Ten draws take ten tokens. The prizes follow the
// prize weights through a fixed sequence per player (the player's id and the
// number of draws made so far), so they are deterministic. An accessory the
// player already owns is a duplicate and is paid out in shells.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <limits>
#include <set>

namespace localserver {
namespace {

using nlohmann::json;

// Runs the capsule draws and decides which accessory a staff member wears. Draw opens a
// transaction, takes the payment through PayForDraw, picks each prize from the player's id and a
// running draw number, stores the prizes and finally moves the counter named here forward. That
// counter is the only state of the sequence, so it has to advance together with the prizes. Equip
// and Unequip work on the accessory rows that Draw inserts and share UnequipMember to clear what
// is worn.
constexpr const char* kDraws = "gachapon_draws";

// Mixes the bits so that neighbouring inputs, such as draws 7 and 8, give unrelated results. The
// unsigned arithmetic wraps by design. Changing a constant or a shift changes the upcoming prizes
// of all players.
std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Needs a non-empty list whose weights are not negative and add up to more than 0, since the total
// is used as a divisor. With weights 5, 3 and 2 the total is 10; a pick of 6 passes the first
// prize, becomes 1 and lands on the second. Editing the prizes, their order or their weights
// changes what later draws give.
const GachaponPrize& PrizeOfDraw(const GameContent& content, std::int64_t playerId, std::int64_t drawNumber) {
  std::uint64_t total = 0;
  for (const GachaponPrize& prize : content.prizes) total += static_cast<std::uint64_t>(prize.weight);
  // The player's id fills the upper half and the draw number the lower, so two pairs do not
  // collide while both numbers fit in 32 bits.
  std::uint64_t pick =
      SplitMix64((static_cast<std::uint64_t>(playerId) << 32) ^ static_cast<std::uint64_t>(drawNumber)) % total;
  for (const GachaponPrize& prize : content.prizes) {
    if (pick < static_cast<std::uint64_t>(prize.weight)) return prize;
    pick -= static_cast<std::uint64_t>(prize.weight);
  }
  // The pick is below the total, so the loop has already returned; this line only gives the
  // function a result on every path.
  return content.prizes.back();
}

std::set<int> OwnedAccessories(Database& db, std::int64_t playerId) {
  std::set<int> owned;
  auto q = db.Prepare("SELECT accessory_id FROM player_accessories WHERE player_id = ?");
  q.Bind(playerId);
  while (q.Step()) owned.insert(static_cast<int>(q.Int(0)));
  return owned;
}

json PrizeDetail(const GameContent& content, const GachaponPrize& prize) {
  // Stays null for other prize types and for an accessory id the content does not know; both then
  // get the fallback description, image and rarity below.
  const Accessory* accessory = prize.type == "accessory" ? content.FindAccessory(prize.itemId) : nullptr;
  return {{"id", prize.itemId},
          {"name", content.ItemName(prize.itemId)},
          {"description", accessory != nullptr ? accessory->description : std::string()},
          {"image", accessory != nullptr ? accessory->image : fmt::format("ingredient_{}", prize.itemId)},
          {"rarity", accessory != nullptr ? accessory->rarity : std::string("common")},
          {"unlock_price", 0},
          {"upgrade_price", 0},
          {"price", 0},
          {"max_star", 0},
          {"cat_id", 0},
          {"is_default", 0},
          {"tag_id", ""},
          {"order", ""}};
}

// Must run inside the caller's transaction, because it writes balances and daily counts. It
// reports a refusal by throwing, which keeps Draw from reaching its commit.
void PayForDraw(RequestContext& ctx, const Player& player, int times, const std::string& type) {
  Database& db = ctx.db();
  if (times == 10) {
    if (!type.empty()) throw RequestError(400, "Ten draws are paid with gachapon tokens.");
    // One token for each of the ten draws; the day's free draws are neither used nor counted here.
    Spend(db, player.id, Currency::GachaponToken, 10);
  } else if (type == "pearl") {
    // The price the client shows: the configuration's.
    const std::int64_t price = ctx.catalogue().ConfigInt("GACHAPON_PEARL_PRICE", 0);
    // A missing setting reads as 0, which closes the pearl draw instead of making it free.
    if (price <= 0) throw RequestError(400, "The pearl draw is not available now.");
    Spend(db, player.id, Currency::Pearl, price);
  } else if (type == "watched_ad") {
    UseDaily(db, player.id, daily::kAdWatchGachaponToken, ctx.catalogue().start().adWatchesForGachaponTokenPerDay,
             ctx.Now(), "No more draws for ads today.");
  } else if (type.empty()) {
    const std::int64_t today = DayNumber(ctx.Now());
    // Free draws go first. With one free draw a day, the first untyped draw records a daily use
    // and the second spends a token.
    if (DailyUsed(db, player.id, daily::kFreeGachaponToken, today) < ctx.catalogue().start().freeGachaponTokensPerDay) {
      AddDailyUse(db, player.id, daily::kFreeGachaponToken, today, 1);
    } else {
      Spend(db, player.id, Currency::GachaponToken, 1);
    }
  } else {
    throw RequestError(400, "The type must be empty, pearl or watched_ad.");
  }
}

Reply Draw(RequestContext& ctx) {
  const int times = static_cast<int>(ctx.form.Int("time", 1, 10));
  // The form check lets through 1 to 10; this narrows it to the two sizes PayForDraw has prices
  // for.
  if (times != 1 && times != 10) return Fail(400, "Draw one capsule or ten.");
  const std::string type = ctx.form.Get("type").value_or("");
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  // Tested before the payment, and PrizeOfDraw relies on it.
  if (content.prizes.empty()) return Fail(404, "The gachapon machine is empty.");
  Database& db = ctx.db();
  Database::Transaction transaction(db);
  PayForDraw(ctx, player, times, type);
  std::set<int> owned = OwnedAccessories(db, player.id);
  // Number of the first draw in this request. At a count of 12, ten draws use the numbers 12 to 21
  // and leave the count at 22.
  const std::int64_t first = CounterValue(db, player.id, kDraws);
  const std::int64_t duplicateShells = ctx.catalogue().ConfigInt("DUPLICATED_ACCESSORY_SHELL_PRICE", 0);
  json prizes = json::array();
  for (int i = 0; i < times; ++i) {
    const GachaponPrize& prize = PrizeOfDraw(content, player.id, first + i);
    bool duplicate = false;
    if (prize.type == "accessory") {
      // The set grows during the loop, so an accessory won twice within the same ten draws counts
      // as a duplicate the second time.
      duplicate = !owned.insert(prize.itemId).second;
      if (duplicate) {
        Earn(db, player.id, Currency::Shell, duplicateShells);
      } else {
        db.Prepare("INSERT INTO player_accessories (player_id, accessory_id, obtained_at) VALUES (?, ?, ?)")
            .Bind(player.id, prize.itemId, IsoTime(ctx.Now()))
            .Run();
      }
    } else {
      // Other prizes are granted in their quantity. An accessory is stored as a single row,
      // whatever its quantity says.
      Grant(db, content, player.id, {prize.itemId, prize.quantity}, ctx.Now());
    }
    prizes.push_back({{"item_id", prize.itemId},
                      {"type", prize.type},
                      {"quantity", prize.quantity},
                      {"item", PrizeDetail(content, prize)},
                      {"is_duplicated", duplicate}});
  }
  // Without this step the next request would draw the same numbers, and so the same prizes, again.
  AddToCounter(db, player.id, kDraws, times);
  transaction.Commit();
  return Ok(std::move(prizes));
}

Reply ListAccessories(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  auto q = ctx.db().Prepare("SELECT accessory_id, equipped FROM player_accessories WHERE player_id = ? ORDER BY rowid");
  q.Bind(player.id);
  json list = json::array();
  while (q.Step()) {
    const Accessory* accessory = content.FindAccessory(static_cast<int>(q.Int(0)));
    // Owned accessories that the content no longer lists are left out; their rows stay in the
    // table.
    if (accessory == nullptr) continue;
    list.push_back({{"id", accessory->id},
                    {"name", accessory->name},
                    {"description", accessory->description},
                    {"is_active", q.Int(1) != 0}});
  }
  return Ok(std::move(list));
}

// The member comes from the form rather than the path, and an unknown id is answered with 400.
const StaffMember& RequireStaffField(const RequestContext& ctx) {
  const int staffId = static_cast<int>(ctx.form.Int("staff_id", 1, std::numeric_limits<std::int32_t>::max()));
  const StaffMember* member = ctx.catalogue().content().FindStaff(staffId);
  if (member == nullptr) throw RequestError(400, "Unknown staff member.");
  return *member;
}

// Takes off whatever the member wears.
void UnequipMember(RequestContext& ctx, std::int64_t playerId, int staffId) {
  // Finds the member's accessories through the catalogue. The update also runs for those the
  // player does not own, where it matches no row.
  for (const Accessory& accessory : ctx.catalogue().content().accessories) {
    if (accessory.staffId != staffId) continue;
    ctx.db()
        .Prepare("UPDATE player_accessories SET equipped = 0 WHERE player_id = ? AND accessory_id = ?")
        .Bind(playerId, accessory.id)
        .Run();
  }
}

Reply Equip(RequestContext& ctx) {
  const StaffMember& member = RequireStaffField(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const int accessoryId = static_cast<int>(ctx.PathInt("accessoryId"));
  const Accessory* accessory = ctx.catalogue().content().FindAccessory(accessoryId);
  // An unknown accessory and one the player does not own get the same answer.
  if (accessory == nullptr || !OwnedAccessories(db, player.id).count(accessoryId)) {
    return Fail(404, "You do not own that accessory.");
  }
  if (accessory->staffId != member.id) return Fail(400, fmt::format("{} cannot wear that accessory.", member.name));
  if (Holdings::Load(db, player.id).HiredStaff(member.id) == nullptr)
    return Fail(400, fmt::format("Hire {} first.", member.name));
  Database::Transaction transaction(db);
  // Clearing comes first so that the member wears one accessory at most; done after the next
  // update, it would take the new one off too. The shared transaction keeps a failure in between
  // from leaving the member with nothing on.
  UnequipMember(ctx, player.id, member.id);
  db.Prepare("UPDATE player_accessories SET equipped = 1 WHERE player_id = ? AND accessory_id = ?")
      .Bind(player.id, accessoryId)
      .Run();
  transaction.Commit();
  return Ok({{"id", accessoryId}, {"staff_id", member.id}, {"is_active", true}});
}

Reply Unequip(RequestContext& ctx) {
  const StaffMember& member = RequireStaffField(ctx);
  const Player player = RequirePlayer(ctx);
  Database::Transaction transaction(ctx.db());
  // Nothing has to be worn: with no accessory equipped the rows stay at 0 and the answer is the
  // same.
  UnequipMember(ctx, player.id, member.id);
  transaction.Commit();
  return Ok({{"staff_id", member.id}});
}

}  // namespace

void AddGachaponRoutes(Router& router) {
  router.Add("PATCH", "gachapon/gacha", Draw);
  router.Add("GET", "gachapon/accessory", ListAccessories);
  router.Add("PATCH", "gachapon/accessory/{accessoryId}/equip", Equip);
  router.Add("PATCH", "gachapon/accessory/unequip", Unequip);
}

}  // namespace localserver
