#pragma once
// The player's game state as the families share it: what the player owns
// (recipes, ingredients, furniture and styles, staff), paying and earning
// currencies, handing out rewards, the mission counters, and the records the
// client reads built from content and state with their wire names.
#include "local_server/Players.h"
#include "local_server/Router.h"
#include "local_server/families/Content.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class Catalogue;
class Database;

// --- Time ---------------------------------------------------------------------

// "2023-11-14T22:13:20.000Z", the date-time text of the answers.
std::string IsoTime(std::int64_t epochSeconds);
// "2023-11-14 22:13:20", the fish stable's text.
std::string PlainTime(std::int64_t epochSeconds);
// Monday-based week index (weeks restart at Monday 00:00 UTC).
std::int64_t WeekNumber(std::int64_t epochSeconds);
// 1 (Monday) to 7 (Sunday), UTC.
int DayOfWeek(std::int64_t epochSeconds);
// Months since January 1970, UTC.
std::int64_t MonthNumber(std::int64_t epochSeconds);
// "in 5 minutes", "in 2 hours": when a refused player may try again.
std::string WaitText(std::int64_t seconds);

// --- The player and currencies -------------------------------------------------

// The signed-in player; 401 when the account is gone.
Player RequirePlayer(RequestContext& ctx);

enum class Currency { Shell, Pearl, Ticket, GachaponToken, SkipAdTicket };

// The currency of an item id 221-225.
std::optional<Currency> CurrencyOfItem(int itemId);
// Takes `amount` (>= 0); 400 "Not enough shells." (pearls, ...) when the
// player holds less, and then nothing is taken.
void Spend(Database& db, std::int64_t playerId, Currency currency, std::int64_t amount);
void Earn(Database& db, std::int64_t playerId, Currency currency, std::int64_t amount);

// A named count kept per player (draws made, one-off rewards taken).
std::int64_t CounterValue(Database& db, std::int64_t playerId, std::string_view name);
void AddToCounter(Database& db, std::int64_t playerId, std::string_view name, std::int64_t delta);
void SetCounter(Database& db, std::int64_t playerId, std::string_view name, std::int64_t value);

// Uses one of a daily allowance of `perDay`; 400 with `message` when it is
// used up.
void UseDaily(Database& db, std::int64_t playerId, std::string_view name, std::int64_t perDay, std::int64_t now,
              const std::string& message);

// --- Holdings -----------------------------------------------------------------

struct ItemHolding {
  int star = 0;
  int quantity = 0;
  std::string unlockedAt;  // recipes and sauces: empty until unlocked
};

struct FurnitureHolding {
  int star = 0;
  int styleId = 0;  // the active style
  std::string unlockedAt;
};

struct StaffHolding {
  int star = 0;
  std::string unlockedAt;
};

// Everything a player owns of the shop, the furniture and the staff.
struct Holdings {
  std::map<int, ItemHolding> items;
  std::map<int, FurnitureHolding> furniture;
  std::map<int, std::string> styles;  // unlocked style id -> unlock time
  std::map<int, StaffHolding> staff;

  static Holdings Load(Database& db, std::int64_t playerId);

  // A recipe or sauce the player has unlocked.
  const ItemHolding* UnlockedItem(int id) const;
  int Stock(int ingredientId) const;
  const FurnitureHolding* OwnedFurniture(int id) const;
  const StaffHolding* HiredStaff(int id) const;
};

// Ingredients and fish in stock move through these; `delta` may be negative
// when the caller checked the stock.
void AddStock(Database& db, std::int64_t playerId, int ingredientId, int delta);
// Adds a fish of a kind to the player's stable; returns its id.
std::int64_t AddFish(Database& db, std::int64_t playerId, int kind, std::int64_t now);

// The mini-game tickets the player can take before holding the most one
// may hold (content.maxTickets); no limit without one.
std::int64_t TicketRoom(Database& db, const GameContent& content, std::int64_t playerId);
// Refuses (400) rewards that bring more mini-game tickets than there is
// room for: a purchase is not made for tickets that could not be held.
void RequireTicketRoom(Database& db, const GameContent& content, std::int64_t playerId,
                       const std::vector<ItemAmount>& rewards);

// Hands a reward to the player: currencies (mini-game tickets up to the
// most one may hold), ingredients, fish.
void Grant(Database& db, const GameContent& content, std::int64_t playerId, const ItemAmount& reward, std::int64_t now);
void GrantAll(Database& db, const GameContent& content, std::int64_t playerId, const std::vector<ItemAmount>& rewards,
              std::int64_t now);
// A player's cabin is set up on their first cabin call: the first room and
// the items every cabin starts with (once; in a transaction of its own).
void SetUpCabin(Database& db, const GameContent& content, std::int64_t playerId, std::int64_t now);
// Cabin furniture into the player's cabin.
void GiveCabinItem(Database& db, std::int64_t playerId, const ItemAmount& item);
// {"id", "quantity", "name"}, a reward line of the pop-ups.
nlohmann::json RewardItemJson(const GameContent& content, const ItemAmount& reward);

// --- Prices ---------------------------------------------------------------------

// A configured ratio per star ("RECIPE_UPGRADE_RATIO_" + star + "_STAR"),
// single precision like the client's; 1 for a star outside 1-5 or a missing
// entry.
float StarRatio(const Catalogue& catalogue, std::string_view family, int star);
// The whole part of base x ratio, computed as the client computes it.
std::int64_t ApplyRatio(std::int64_t base, float ratio);
// The shells a dish pays at a star.
std::int64_t DishPrice(const Catalogue& catalogue, const ShopItem& recipe, int star);

// --- Missions ---------------------------------------------------------------------

enum class MissionScope { Tasks, Achievements, Both };

// Counts `amount` of a mission kind ("serve_customer") towards today's tasks
// and (or only) the achievements of that kind.
void CountMission(Database& db, const GameContent& content, std::int64_t playerId, std::string_view type, int amount,
                  std::int64_t now, MissionScope scope = MissionScope::Both);

// --- Records ------------------------------------------------------------------------

// {"name", "id", "description", "value", "star"} of an attribute at a star;
// the value is a number for furniture and text for staff.
nlohmann::json StarAttributeJson(const StarAttribute& attribute, int star, bool valueAsText);
// "locked", "can_unlock", "unlocked" or "can_upgrade".
std::string ShopStatus(const ShopItem& item, const Holdings& holdings, const Player& player);
// ItemsInShop: the shop list and the profile's orderable recipes.
nlohmann::json ShopItemJson(const ShopItem& item, const Holdings& holdings, const Player& player);
// FurnitureItem with the player's star, styles and attributes.
nlohmann::json FurnitureJson(const FurniturePiece& piece, const Holdings& holdings, const Player& player);
std::string FurnitureStatus(const FurniturePiece& piece, const Holdings& holdings, const Player& player);
// Staff.StaffData.
nlohmann::json StaffJson(const StaffMember& member, const Holdings& holdings, const Player& player);
// CustomerData, the profile's customer entry.
nlohmann::json CustomerJson(const Customer& customer);

// The profile's lists built from the player's state.
nlohmann::json ProfileStaffs(const GameContent& content, const Holdings& holdings, const Player& player);
nlohmann::json ProfileCustomers(const GameContent& content);
nlohmann::json ProfileOrderableRecipes(const GameContent& content, const Holdings& holdings, const Player& player);
// Every piece of a place (the shop's list), or only those the player owns
// (the profile's, which the restaurant shows whole).
nlohmann::json ProfileFurniture(const GameContent& content, const Holdings& holdings, const Player& player,
                                std::string_view place, bool ownedOnly = false);

// Splits "a,b,c" (the client's comma lists, "0" for none) into its parts;
// 400 naming the field when a part is empty or there are more parts than
// the form's list limit.
std::vector<std::string> CommaList(const Form& form, std::string_view field);
// The same for lists of integers within [min, max].
std::vector<int> CommaInts(const Form& form, std::string_view field, int min, int max);

}  // namespace localserver
