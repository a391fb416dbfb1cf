/*
 * Keeps a player's game state in the database and turns that state, joined with the game content,
 * into the JSON records that are sent out. Reads go through Holdings::Load, a snapshot that the
 * status and record builders consult without touching the database again. Writes go straight to
 * SQL: Spend and Earn change currency columns, AddStock and AddFish change goods, and Grant picks
 * among them by item id. A snapshot or Player loaded before a write keeps the old values, so load
 * again before building records that must show the change. Refusals meant for the player are
 * thrown as RequestError, while impossible arguments are thrown as std::logic_error.
 */
#include "local_server/families/GameState.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Form.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace localserver {
namespace {

using nlohmann::json;

// Uses gmtime_r, which fills the caller's own tm rather than a static buffer shared between
// threads. tm_year counts from 1900 and tm_mon from 0, hence the offsets added by the callers.
std::tm UtcTime(std::int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// The column is pasted into SQL text by Spend and Earn, so it must remain a fixed literal and
// never come from a request.
struct CurrencyColumn {
  const char* column;
  const char* shortMessage;
};

// There is no default case, so a currency added to the enum but not here ends at the throw below.
// It also needs a case in CurrencyOfItem before a reward can carry it.
CurrencyColumn ColumnOf(Currency currency) {
  switch (currency) {
    case Currency::Shell:
      return {"shell", "Not enough shells."};
    case Currency::Pearl:
      return {"pearl", "Not enough pearls."};
    case Currency::Ticket:
      return {"ticket", "Not enough mini-game tickets."};
    case Currency::GachaponToken:
      return {"gachapon_token", "Not enough gachapon tokens."};
    case Currency::SkipAdTicket:
      return {"skip_ad_ticket", "Not enough skip-ad tickets."};
  }
  throw std::logic_error("unknown currency");
}

// Attribute values travel as text in staff and customer records.
std::string NumberText(double value) { return fmt::format("{}", value); }

}  // namespace

// --- Attributes ---

json StarAttributeJson(const StarAttribute& attribute, int star, bool asText) {
  const double value = attribute.At(star);
  // Both forms share one record shape; asText only decides whether "value" is a JSON string such
  // as "1.5" or the number 1.5.
  return {{"name", attribute.name},
          {"id", attribute.id},
          {"description", attribute.description},
          {"value", asText ? json(NumberText(value)) : json(value)},
          {"star", star}};
}

// --- Time ---------------------------------------------------------------------

std::string IsoTime(std::int64_t epochSeconds) {
  const std::tm tm = UtcTime(epochSeconds);
  // The input has whole seconds only, so the milliseconds are always written as .000.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string PlainTime(std::int64_t epochSeconds) {
  const std::tm tm = UtcTime(epochSeconds);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

std::int64_t WeekNumber(std::int64_t epochSeconds) {
  // 1970-01-01 was a Thursday; floor division keeps earlier days right.
  const std::int64_t shifted = DayNumber(epochSeconds) + 3;
  // Integer division truncates towards zero, so negative values are rounded down by hand. Day 4,
  // Monday 5 January 1970, shifts to 7 and gives week 1; day -4, a Sunday, shifts to -1 and gives
  // -((1 + 6) / 7) = -1, while day -3, the Monday after it, gives week 0.
  return shifted >= 0 ? shifted / 7 : -((-shifted + 6) / 7);
}

int DayOfWeek(std::int64_t epochSeconds) {
  const std::int64_t shifted = DayNumber(epochSeconds) + 3;
  // The % operator keeps the sign of its left side, so adding 7 and reducing again brings the
  // result into 0 to 6. Day 0 gives 3 + 1 = 4, Thursday; day -4 shifts to -1, becomes 6 and gives
  // 7, Sunday.
  return static_cast<int>(((shifted % 7) + 7) % 7) + 1;
}

std::int64_t MonthNumber(std::int64_t epochSeconds) {
  const std::tm tm = UtcTime(epochSeconds);
  // Month 0 is January 1970, and consecutive months differ by one across a year's end. November
  // 2023 has tm_year 123 and tm_mon 10, so it gives 53 * 12 + 10 = 646.
  return static_cast<std::int64_t>(tm.tm_year - 70) * 12 + tm.tm_mon;
}

std::string WaitText(std::int64_t seconds) {
  // Rounds up so that the text does not name a time before the wait is over: 61 seconds become 2
  // minutes. Zero and negative waits become 1 minute.
  const std::int64_t minutes = std::max<std::int64_t>(1, (seconds + 59) / 60);
  if (minutes == 1) return "in 1 minute";
  if (minutes <= 90) return fmt::format("in {} minutes", minutes);
  // Hours round up too: 91 minutes give (91 + 59) / 60 = 2 hours and 121 give 3. This branch
  // starts at 91 minutes, so the number is at least 2 and the plural is right.
  const std::int64_t hours = (minutes + 59) / 60;
  return fmt::format("in {} hours", hours);
}

// --- The player and currencies -------------------------------------------------

Player RequirePlayer(RequestContext& ctx) {
  // The returned Player is a copy of what was loaded; a later Spend or Earn changes the row but
  // not this copy.
  auto player = LoadPlayer(ctx.db(), ctx.playerId);
  if (!player) throw RequestError(401, "Unauthenticated.");
  return *player;
}

// An empty result means "not a currency", which Grant relies on to go on to fish and ingredients.
std::optional<Currency> CurrencyOfItem(int itemId) {
  switch (itemId) {
    case ids::kShell:
      return Currency::Shell;
    case ids::kPearl:
      return Currency::Pearl;
    case ids::kTicket:
      return Currency::Ticket;
    case ids::kGachaponToken:
      return Currency::GachaponToken;
    case ids::kSkipAdTicket:
      return Currency::SkipAdTicket;
    default:
      return std::nullopt;
  }
}

void Spend(Database& db, std::int64_t playerId, Currency currency, std::int64_t amount) {
  // A negative price would pass the balance test and add money, so it is stopped as a programming
  // error.
  if (amount < 0) throw std::logic_error("a negative price");
  if (amount == 0) return;
  // The balance test and the subtraction are one UPDATE, so no other write can slip in between
  // them. With 50 shells and a price of 80 the WHERE clause matches no row and the balance stays
  // at 50.
  const CurrencyColumn c = ColumnOf(currency);
  // The column name is one of our constants; the amounts are bound.
  db.Prepare(fmt::format("UPDATE players SET {0} = {0} - ?1 WHERE id = ?2 AND {0} >= ?1", c.column))
      .Bind(amount, playerId)
      .Run();
  // Changes() must be read directly after the UPDATE, before another statement replaces its count.
  // A player id without a row also changes nothing and gets the same message.
  if (db.Changes() == 0) throw RequestError(400, c.shortMessage);
}

// Adds without an upper limit; the most tickets one may hold is applied by Grant, so a direct call
// for tickets bypasses that limit.
void Earn(Database& db, std::int64_t playerId, Currency currency, std::int64_t amount) {
  if (amount < 0) throw std::logic_error("a negative reward");
  if (amount == 0) return;
  db.Prepare(fmt::format("UPDATE players SET {0} = {0} + ? WHERE id = ?", ColumnOf(currency).column))
      .Bind(amount, playerId)
      .Run();
}

std::int64_t CounterValue(Database& db, std::int64_t playerId, std::string_view name) {
  auto q = db.Prepare("SELECT value FROM player_counters WHERE player_id = ? AND name = ?");
  q.Bind(playerId, name);
  // A counter that was never written reads as 0, so counters need no setup.
  return q.Step() ? q.Int(0) : 0;
}

// The first call inserts delta as the value and later calls add to it. The upsert depends on a
// unique key over player_id and name.
void AddToCounter(Database& db, std::int64_t playerId, std::string_view name, std::int64_t delta) {
  db.Prepare(
        "INSERT INTO player_counters (player_id, name, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, name) DO UPDATE SET value = value + ?3")
      .Bind(playerId, name, delta)
      .Run();
}

void SetCounter(Database& db, std::int64_t playerId, std::string_view name, std::int64_t value) {
  // Writes the difference to the present value: going from 3 to 10 adds 7. The read and the write
  // are separate statements, so the counter must not change between them.
  AddToCounter(db, playerId, name, value - CounterValue(db, playerId, name));
}

void UseDaily(Database& db, std::int64_t playerId, std::string_view name, std::int64_t perDay, std::int64_t now,
              const std::string& message) {
  const std::int64_t today = DayNumber(now);
  // The check comes before the count, so a refused call uses nothing up. With perDay 3, earlier
  // uses of 0, 1 and 2 pass and 3 is refused. Uses are looked up by day number, so a new day has
  // its own count.
  if (DailyUsed(db, playerId, name, today) >= perDay) throw RequestError(400, message);
  AddDailyUse(db, playerId, name, today, 1);
}

// --- Holdings -----------------------------------------------------------------

Holdings Holdings::Load(Database& db, std::int64_t playerId) {
  // Column numbers passed to Int and Text follow the order of each SELECT list, so the two must be
  // changed together.
  Holdings h;
  auto items = db.Prepare("SELECT item_id, star, quantity, unlocked_at FROM player_items WHERE player_id = ?");
  items.Bind(playerId);
  while (items.Step()) {
    h.items[static_cast<int>(items.Int(0))] =
        ItemHolding{static_cast<int>(items.Int(1)), static_cast<int>(items.Int(2)), items.Text(3)};
  }
  auto furniture =
      db.Prepare("SELECT furniture_id, star, style_id, unlocked_at FROM player_furniture WHERE player_id = ?");
  furniture.Bind(playerId);
  while (furniture.Step()) {
    h.furniture[static_cast<int>(furniture.Int(0))] =
        FurnitureHolding{static_cast<int>(furniture.Int(1)), static_cast<int>(furniture.Int(2)), furniture.Text(3)};
  }
  // These are all the styles the player has unlocked; the one in use is the style_id of the
  // furniture row.
  auto styles = db.Prepare("SELECT style_id, unlocked_at FROM player_furniture_styles WHERE player_id = ?");
  styles.Bind(playerId);
  while (styles.Step()) h.styles[static_cast<int>(styles.Int(0))] = styles.Text(1);
  auto staff = db.Prepare("SELECT staff_id, star, unlocked_at FROM player_staff WHERE player_id = ?");
  staff.Bind(playerId);
  while (staff.Step()) {
    h.staff[static_cast<int>(staff.Int(0))] = StaffHolding{static_cast<int>(staff.Int(1)), staff.Text(2)};
  }
  return h;
}

// A row alone does not prove an unlock, because AddStock creates rows in the same table without an
// unlock time. The pointer leads into the map and is valid only as long as this Holdings and its
// entry.
const ItemHolding* Holdings::UnlockedItem(int id) const {
  auto it = items.find(id);
  return it != items.end() && !it->second.unlockedAt.empty() ? &it->second : nullptr;
}

// A missing row counts as a stock of 0.
int Holdings::Stock(int ingredientId) const {
  auto it = items.find(ingredientId);
  return it != items.end() ? it->second.quantity : 0;
}

// Unlike items, furniture is owned as soon as its row exists, whatever its star. The same holds
// for staff in HiredStaff.
const FurnitureHolding* Holdings::OwnedFurniture(int id) const {
  auto it = furniture.find(id);
  return it != furniture.end() ? &it->second : nullptr;
}

const StaffHolding* Holdings::HiredStaff(int id) const {
  auto it = staff.find(id);
  return it != staff.end() ? &it->second : nullptr;
}

// Stock is held at 0 or more on both the insert and the update path. Taking 5 from a stock of 2
// leaves 0 and reports no error, which is why the caller has to check Stock first.
void AddStock(Database& db, std::int64_t playerId, int ingredientId, int delta) {
  db.Prepare(
        "INSERT INTO player_items (player_id, item_id, quantity) VALUES (?1, ?2, MAX(?3, 0)) "
        "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = MAX(quantity + ?3, 0)")
      .Bind(playerId, ingredientId, delta)
      .Run();
}

// Each fish is a row of its own starting at star 0, not a quantity on a shared row.
std::int64_t AddFish(Database& db, std::int64_t playerId, int kind, std::int64_t now) {
  db.Prepare("INSERT INTO player_fish (player_id, item_id, star, created_at) VALUES (?, ?, 0, ?)")
      .Bind(playerId, kind, now)
      .Run();
  // Must directly follow the insert, since another insert on this connection would replace the id.
  return db.LastInsertId();
}

std::int64_t TicketRoom(Database& db, const GameContent& content, std::int64_t playerId) {
  // A limit of zero or less means no limit, expressed as the largest value so that callers can
  // compare and take minimums as usual.
  if (content.maxTickets <= 0) return std::numeric_limits<std::int64_t>::max();
  auto q = db.Prepare("SELECT ticket FROM players WHERE id = ?");
  q.Bind(playerId);
  const std::int64_t held = q.Step() ? q.Int(0) : 0;
  // A player may already hold more than the limit. Holding 105 with a limit of 100 gives 0 rather
  // than -5, which Earn would reject as a negative reward.
  return std::max<std::int64_t>(0, content.maxTickets - held);
}

void RequireTicketRoom(Database& db, const GameContent& content, std::int64_t playerId,
                       const std::vector<ItemAmount>& rewards) {
  // Tickets are summed over the whole list, because rewards that fit singly may not fit together:
  // with room for 5, two rewards of 3 make 6 and are refused. Nothing is written here, so call it
  // before paying.
  std::int64_t tickets = 0;
  for (const ItemAmount& reward : rewards) {
    if (CurrencyOfItem(reward.id) == Currency::Ticket) tickets += reward.quantity;
  }
  if (tickets > TicketRoom(db, content, playerId)) {
    throw RequestError(400, fmt::format("You can hold at most {} mini-game tickets.", content.maxTickets));
  }
}

// Tries currency, then known fish kinds, then ingredients; an id that fits none throws instead of
// being dropped silently.
void Grant(Database& db, const GameContent& content, std::int64_t playerId, const ItemAmount& reward,
           std::int64_t now) {
  if (auto currency = CurrencyOfItem(reward.id)) {
    // Tickets beyond the room are lost without an error: a reward of 10 with room for 4 pays 4.
    // Callers that must not lose tickets call RequireTicketRoom first.
    const std::int64_t room =
        *currency == Currency::Ticket ? TicketRoom(db, content, playerId) : std::numeric_limits<std::int64_t>::max();
    Earn(db, playerId, *currency, std::min<std::int64_t>(reward.quantity, room));
  } else if (ids::IsFish(reward.id) && content.FindFishKind(reward.id) != nullptr) {
    for (int i = 0; i < reward.quantity; ++i) AddFish(db, playerId, reward.id, now);
  } else if (ids::IsIngredient(reward.id)) {
    AddStock(db, playerId, reward.id, reward.quantity);
  } else {
    throw std::logic_error(fmt::format("item {} cannot be given", reward.id));
  }
}

void GrantAll(Database& db, const GameContent& content, std::int64_t playerId, const std::vector<ItemAmount>& rewards,
              std::int64_t now) {
  // Ticket room is read afresh for each reward, so with room for 5 two rewards of 3 pay 3 and then
  // 2. No transaction is opened here; if a later reward throws, undoing the earlier ones is up to
  // the caller's transaction.
  for (const ItemAmount& reward : rewards) Grant(db, content, playerId, reward, now);
}

json RewardItemJson(const GameContent& content, const ItemAmount& reward) {
  return {{"id", reward.id}, {"quantity", reward.quantity}, {"name", content.ItemName(reward.id)}};
}

// --- Prices ---------------------------------------------------------------------

float StarRatio(const Catalogue& catalogue, std::string_view family, int star) {
  if (star < 1 || star > 5) return 1.0f;
  // The family is the key's prefix, trailing underscore included: "ITEM_PRICE_RATIO_" at star 3
  // looks up "ITEM_PRICE_RATIO_3_STAR".
  return static_cast<float>(catalogue.ConfigNumber(fmt::format("{}{}_STAR", family, star), 1.0));
}

std::int64_t ApplyRatio(std::int64_t base, float ratio) {
  // Keep the product in float, as double can change the whole part. 10 times 0.7f rounds to 7 in
  // float, but the same ratio widened to double gives just under 7 and is cut to 6.
  return static_cast<std::int64_t>(static_cast<float>(base) * ratio);
}

std::int64_t DishPrice(const Catalogue& catalogue, const ShopItem& recipe, int star) {
  return ApplyRatio(recipe.price, StarRatio(catalogue, "ITEM_PRICE_RATIO_", star));
}

// --- Missions ---------------------------------------------------------------------

void CountMission(Database& db, const GameContent& content, std::int64_t playerId, std::string_view type, int amount,
                  std::int64_t now, MissionScope scope) {
  // Amounts of zero or less are ignored, so progress cannot go down.
  if (amount <= 0) return;
  // The period is part of the row's key. Tasks use the day number and so start a new row each day
  // without a reset; achievements use 0 and keep one row for good.
  const auto count = [&](const std::vector<Mission>& missions, const char* kind, std::int64_t period) {
    for (const Mission& m : missions) {
      // Several missions may share a type, and each match is counted. With target 5, progress 3
      // and amount 4, the sum 7 reaches the target, so completed_at is set and progress is stored
      // as 5. Later calls keep the first completion time.
      if (m.type != type) continue;
      // Both updates read the old progress, so their order does not matter.
      db.Prepare(
            "INSERT INTO missions (player_id, kind, mission_id, period, progress, completed_at) "
            "VALUES (?1, ?2, ?3, ?4, MIN(?5, ?6), CASE WHEN ?5 >= ?6 THEN ?7 ELSE '' END) "
            "ON CONFLICT (player_id, kind, mission_id, period) DO UPDATE SET "
            "completed_at = CASE WHEN completed_at = '' AND progress + ?5 >= ?6 THEN ?7 ELSE completed_at END, "
            "progress = MIN(progress + ?5, ?6)")
          .Bind(playerId, kind, m.id, period, amount, m.target, IsoTime(now))
          .Run();
    }
  };
  // Each test excludes only the opposite scope, so Both passes the two of them.
  if (scope != MissionScope::Achievements) count(content.tasks, "task", DayNumber(now));
  if (scope != MissionScope::Tasks) count(content.achievements, "achievement", 0);
}

// --- Records ------------------------------------------------------------------------

std::string ShopStatus(const ShopItem& item, const Holdings& holdings, const Player& player) {
  const bool levelReached = player.level >= item.level;
  if (item.kind == ShopKind::Ingredient) {
    // Ingredients are never bought open or upgraded, so they have two states only. Stock on hand
    // unlocks one even below its level, for example after a reward.
    return levelReached || holdings.Stock(item.id) > 0 ? "unlocked" : "locked";
  }
  if (const ItemHolding* owned = holdings.UnlockedItem(item.id)) {
    // The star limit is tested first, so LevelForStar is not asked for a star past the maximum. An
    // item already unlocked does not fall back to "locked" when the player's level is too low.
    const bool nextStarOpen = owned->star < item.maxStar && player.level >= item.LevelForStar(owned->star + 1);
    return nextStarOpen ? "can_upgrade" : "unlocked";
  }
  return levelReached ? "can_unlock" : "locked";
}

json ShopItemJson(const ShopItem& item, const Holdings& holdings, const Player& player) {
  const ItemHolding* owned = holdings.UnlockedItem(item.id);
  const bool ingredient = item.kind == ShopKind::Ingredient;
  // Every kind gets the same fields: ingredients report star 0 and their stock, while recipes and
  // sauces report their star and quantity 0.
  return {{"name", item.name},
          {"id", item.id},
          {"description", item.description},
          {"rarity", item.rarity},
          {"unlock_price", item.unlockPrice},
          {"upgrade_price", item.upgradePrice},
          {"max_star", item.maxStar},
          {"star", ingredient || owned == nullptr ? 0 : owned->star},
          {"quantity", ingredient ? holdings.Stock(item.id) : 0},
          {"cat_id", item.catId},
          {"status", ShopStatus(item, holdings, player)}};
}

std::string FurnitureStatus(const FurniturePiece& piece, const Holdings& holdings, const Player& player) {
  if (const FurnitureHolding* owned = holdings.OwnedFurniture(piece.id)) {
    // Only the star limit decides an upgrade here; the player's level matters just for the first
    // unlock, unlike in ShopStatus.
    return owned->star < piece.maxStar ? "can_upgrade" : "unlocked";
  }
  return player.level >= piece.level ? "can_unlock" : "locked";
}

json FurnitureJson(const FurniturePiece& piece, const Holdings& holdings, const Player& player) {
  const FurnitureHolding* owned = holdings.OwnedFurniture(piece.id);
  const int star = owned != nullptr ? owned->star : 0;
  const FurnitureStyle* active = owned != nullptr ? piece.Style(owned->styleId) : nullptr;
  // Furniture not owned, or whose stored style is not found in the content, is shown in its first
  // style. This requires every piece to have at least one style.
  if (active == nullptr) active = &piece.styles.front();
  const std::string status = FurnitureStatus(piece, holdings, player);

  json styles = json::array();
  for (const FurnitureStyle& style : piece.styles) {
    // A style that is not unlocked gets an empty unlocked_at. Below, is_active compares addresses,
    // so active has to point into piece.styles.
    auto unlocked = holdings.styles.find(style.id);
    styles.push_back({{"name", style.name},
                      {"id", style.id},
                      {"description", style.description},
                      {"price", style.price},
                      {"unlocked_at", unlocked != holdings.styles.end() ? unlocked->second : std::string()},
                      {"is_active", &style == active},
                      {"incentive_shell", piece.IncentiveAt(star, &style)}});
  }
  json current = json::array();
  json next = json::array();
  // At the highest star the next star equals the current one, so both attribute lists show the
  // same values. For furniture not owned, star is 0 and the next star is normally 1.
  const int nextStar = std::min(star + 1, piece.maxStar);
  for (const StarAttribute& attribute : piece.attributes) {
    current.push_back(StarAttributeJson(attribute, star, false));
    next.push_back(StarAttributeJson(attribute, nextStar, false));
  }
  return {{"name", piece.name},
          {"id", piece.id},
          {"description", piece.description},
          {"unlock_price", piece.unlockPrice},
          {"max_star", piece.maxStar},
          {"star", star},
          {"cat_id", piece.catId},
          {"style_name", active->name},
          {"status", status},
          {"next_star_incentive_shell", piece.IncentiveAt(nextStar, active)},
          {"attributes", {{"current_attribute_new", current}, {"next_attribute_new", next}}},
          {"unlocked_at", owned != nullptr ? owned->unlockedAt : std::string()},
          {"upgrade_price", piece.upgradePrice},
          {"can_unlock_or_upgrade", status == "can_unlock" || status == "can_upgrade"},
          {"styles", styles},
          {"style_id", active->id},
          {"incentive_shell", piece.IncentiveAt(star, active)}};
}

json StaffJson(const StaffMember& member, const Holdings& holdings, const Player& player) {
  const StaffHolding* hired = holdings.HiredStaff(member.id);
  // Staff not hired are shown at star 0, with an empty unlocked_at. is_locked further down stays
  // false for hired staff even if the player's level is below the requirement.
  const int star = hired != nullptr ? hired->star : 0;
  json attributes = json::array();
  for (const StarAttribute& attribute : member.attributes)
    attributes.push_back(StarAttributeJson(attribute, star, true));
  return {{"name", member.name},
          {"id", member.id},
          {"upgrade_price", member.upgradePrice},
          {"star", star},
          {"max_star", member.maxStar},
          {"description", member.description},
          {"role", member.role},
          {"image", member.image},
          {"unlocked_at", hired != nullptr ? hired->unlockedAt : std::string()},
          {"attributes", attributes},
          {"special_effect_description", member.specialEffect},
          {"is_locked", hired == nullptr && player.level < member.level}};
}

json CustomerJson(const Customer& customer) {
  json attributes = json::array();
  for (const TextAttribute& a : customer.attributes) {
    attributes.push_back({{"name", a.name}, {"id", a.id}, {"description", a.description}, {"value", a.value}});
  }
  return {{"name", customer.name},
          {"type", customer.type},
          {"id", customer.id},
          {"description", customer.description},
          {"attributes", attributes}};
}

json ProfileStaffs(const GameContent& content, const Holdings& holdings, const Player& player) {
  // Starts as json::array() because a default json value is null, and an empty list must be sent
  // as []. The order follows the content, and hired ids absent from it are left out.
  json list = json::array();
  for (const StaffMember& member : content.staff) {
    if (holdings.HiredStaff(member.id) != nullptr) list.push_back(StaffJson(member, holdings, player));
  }
  return list;
}

json ProfileCustomers(const GameContent& content) {
  json list = json::array();
  for (const Customer& customer : content.customers) list.push_back(CustomerJson(customer));
  return list;
}

json ProfileOrderableRecipes(const GameContent& content, const Holdings& holdings, const Player& player) {
  json list = json::array();
  for (const ShopItem& item : content.shopItems) {
    // The kind test keeps out sauces, which can be unlocked in the same way as recipes.
    if (item.kind == ShopKind::Recipe && holdings.UnlockedItem(item.id) != nullptr) {
      list.push_back(ShopItemJson(item, holdings, player));
    }
  }
  return list;
}

json ProfileFurniture(const GameContent& content, const Holdings& holdings, const Player& player,
                      std::string_view place, bool ownedOnly) {
  json list = json::array();
  for (const FurniturePiece& piece : content.furniture) {
    if (piece.place != place) continue;
    // With ownedOnly false, furniture not owned is listed too, and FurnitureStatus marks it
    // "can_unlock" or "locked".
    if (ownedOnly && holdings.OwnedFurniture(piece.id) == nullptr) continue;
    list.push_back(FurnitureJson(piece, holdings, player));
  }
  return list;
}

std::vector<std::string> CommaList(const Form& form, std::string_view field) {
  const std::string text = form.Text(field);
  std::vector<std::string> parts;
  // Only a text of exactly "0" means an empty list; "0,3" is split into "0" and "3".
  if (text == "0") return parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For "12,7" the comma is at 2, so the first part is "12" and the search resumes at 3; no
    // comma is found there, so "7" is the last part.
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Catches an empty field as well as "1,,2" and a trailing comma as in "1,", whose last part is
    // empty.
    if (part.empty()) {
      throw RequestError(400, fmt::format("The {} field must be 0 or a list joined by commas.", field));
    }
    // Tested before adding, so with a limit of 3 the fourth part is refused and the list never
    // grows past the limit.
    if (parts.size() >= form.listLimit()) {
      throw RequestError(400, fmt::format("The {} field lists more than {} items.", field, form.listLimit()));
    }
    parts.push_back(std::move(part));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::vector<int> CommaInts(const Form& form, std::string_view field, int min, int max) {
  std::vector<int> values;
  for (const std::string& part : CommaList(form, field)) {
    // One unacceptable part refuses the whole list. A field of "0" yields no parts, so it returns
    // an empty list even when min is above 0.
    auto value = ParseInteger(part, min, max);
    if (!value) {
      throw RequestError(
          400, fmt::format("The {} field must be 0 or integers from {} to {} joined by commas.", field, min, max));
    }
    values.push_back(static_cast<int>(*value));
  }
  return values;
}

}  // namespace localserver
