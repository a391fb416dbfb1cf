#pragma once
// The player's state as the families share it: the schema, player records,
// bearer tokens (kept only as SHA-256 hashes), daily allowances, tutorials
// seen, and the profile answer built from them. What a player owns in the
// game is read and changed through families/GameState.h.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class Catalogue;
class Database;
struct ServerSettings;
struct StartingProfile;

// Creates the tables on first start; a database written by a newer server is
// refused with DatabaseError.
void CreateSchema(Database& db);

struct Player {
  std::int64_t id = 0;
  std::string email;
  std::int64_t createdAt = 0;
  int level = 1;
  std::int64_t shell = 0;
  int pearl = 0;
  int ticket = 0;
  int gachaponToken = 0;
  int skipAdTicket = 0;
  int trashCount = 0;
  std::int64_t offlineEarningsShell = 0;
  double customerSpawnRate = 0;
  double rareCustomerSpawnRate = 0;
  int visitingIsland = 0;
  int customersServed = 0;
  int harvestsDone = 0;
  int shellPerHour = 0;
};

std::optional<Player> LoadPlayer(Database& db, std::int64_t id);
std::optional<std::int64_t> FindPlayerByEmail(Database& db, std::string_view email);
// A new player with the starting values, islands and possessions; returns
// the id. Ids are never reused, also after an account was deleted.
std::int64_t CreatePlayer(Database& db, const StartingProfile& start, std::string_view email, std::int64_t now);
// Removes the player with everything it owns (tokens, islands, ...).
void DeletePlayer(Database& db, std::int64_t id);

// A new random bearer token for the player; only its hash is stored. The
// player's expired tokens go, and so do the oldest beyond the most one
// player may hold.
std::string IssueToken(Database& db, std::int64_t playerId, std::int64_t now, const ServerSettings& settings);
// The player of a token, while it is neither unused too long nor too old
// (settings); an expired token is removed. A use is recorded at most once a
// minute, so most requests do not write.
std::optional<std::int64_t> AuthenticateToken(Database& db, std::string_view tokenHash, std::int64_t now,
                                              const ServerSettings& settings);
void RevokeToken(Database& db, std::string_view tokenHash);

// Days since 1970-01-01 (UTC); daily allowances restart when it changes.
std::int64_t DayNumber(std::int64_t epochSeconds);
// How much of a daily allowance the player used on that day.
int DailyUsed(Database& db, std::int64_t playerId, std::string_view name, std::int64_t day);
void AddDailyUse(Database& db, std::int64_t playerId, std::string_view name, std::int64_t day, int amount);

// Names of the daily allowances.
namespace daily {
inline constexpr const char* kGoldenBag = "golden_bag";
inline constexpr const char* kFreePearl = "free_pearl";
inline constexpr const char* kFreeGachaponToken = "free_gachapon_token";
inline constexpr const char* kAdWatchTicket = "ad_watch_ticket";
inline constexpr const char* kAdWatchFreePearl = "ad_watch_free_pearl";
inline constexpr const char* kAdWatchGachaponToken = "ad_watch_gachapon_token";
}  // namespace daily

// Tutorial keys in the order first seen.
std::vector<std::string> TutorialsSeen(Database& db, std::int64_t playerId);
// Records a key; false when it was seen before.
bool MarkTutorialSeen(Database& db, std::int64_t playerId, std::string_view key, std::int64_t now);

// Which lists a profile answer carries.
struct ProfileLists {
  bool staffs = false;
  bool customers = false;
  bool orderableRecipes = false;
  bool restaurant = false;
  bool kitchen = false;

  static ProfileLists All() { return {true, true, true, true, true}; }
};

// The profile record with its wire names. `isSignup` is true only in the
// answer of the sign-in that created the account.
nlohmann::json ProfileJson(Database& db, const Catalogue& catalogue, const Player& player, ProfileLists lists,
                           bool isSignup, std::int64_t now);
// The five currencies with their wire names.
nlohmann::json CurrencyJson(const Player& player);

// How many recipes the player has unlocked (the statistic's count).
int UnlockedRecipeCount(Database& db, const Catalogue& catalogue, std::int64_t playerId);

}  // namespace localserver
