#pragma once
// What the restaurant earns while its player is away. The server notes when
// it last saw each player (any request on the player's token, noted at most
// once a minute); the first request after an absence of at least the rules'
// threshold adds the absence's earnings to the player's unclaimed pile,
// which the profile reports as "offline_earnings" and the claim pays out.
#include <cstdint>

namespace localserver {

class Database;
struct GameContent;
struct OfflineEarningRules;

// The player's counter holding when the server last saw the player.
inline constexpr const char* kLastSeenCounter = "offline.last_seen_at";

// The shells an absence of `awaySeconds` earns a restaurant of that level:
// nothing below the threshold, whole shells at the hourly rate for at most
// the rules' longest absence.
std::int64_t OfflineShells(const OfflineEarningRules& rules, int level, std::int64_t awaySeconds);
// The shells an hour away earns a restaurant of that level (the level
// view's tip shells per hour).
std::int64_t OfflineHourlyRate(const OfflineEarningRules& rules, int level);
// The most the unclaimed pile may hold at that level.
std::int64_t OfflinePileLimit(const OfflineEarningRules& rules, int level);

// Notes a request of the player at `now`, first adding what the absence
// since the last one earned (only for a restaurant that has served a
// customer). A player seen for the first time is counted from the account's
// creation.
void NotePlayerSeen(Database& db, const GameContent& content, std::int64_t playerId, std::int64_t now);

}  // namespace localserver
