/*
 * Turns the time between a player's requests into shells on an unclaimed pile. NotePlayerSeen
 * measures the absence from a last-seen counter, and the other functions work out the rate, the
 * shells earned and the pile's cap from the rules and the level. Pile and counter change in one
 * transaction, so no absence is paid twice.
 */
#include "local_server/families/OfflineEarnings.h"

#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Content.h"
#include "local_server/families/GameState.h"

#include <algorithm>
#include <optional>

namespace localserver {
namespace {

constexpr std::int64_t kHour = 3600;
// Requests closer together than this leave the last-seen time as it is, so
// most requests do not write.
constexpr std::int64_t kNoteEverySeconds = 60;

}  // namespace

std::int64_t OfflineHourlyRate(const OfflineEarningRules& rules, int level) {
  return rules.shellsPerHour + rules.shellsPerHourPerLevel * std::max(0, level - 1);
}

std::int64_t OfflineShells(const OfflineEarningRules& rules, int level, std::int64_t awaySeconds) {
  if (awaySeconds < rules.awaySeconds || awaySeconds <= 0) return 0;
  const std::int64_t counted = std::min(awaySeconds, rules.mostHours * kHour);
  // Multiplying first keeps part hours: at 100 shells an hour, 5400 seconds give 540000 / 3600 =
  // 150, where dividing first would give 100.
  return OfflineHourlyRate(rules, level) * counted / kHour;
}

std::int64_t OfflinePileLimit(const OfflineEarningRules& rules, int level) {
  return OfflineHourlyRate(rules, level) * rules.mostHours;
}

void NotePlayerSeen(Database& db, const GameContent& content, std::int64_t playerId, std::int64_t now) {
  const std::int64_t noted = CounterValue(db, playerId, kLastSeenCounter);
  std::int64_t lastSeen = noted;
  std::optional<Player> player;
  if (noted == 0) {
    player = LoadPlayer(db, playerId);
    if (!player) return;
    lastSeen = player->createdAt;
  }
  const std::int64_t away = now - lastSeen;
  // A clock set back counts from now on and earns nothing.
  if (away >= 0 && away < kNoteEverySeconds && noted != 0) return;

  Database::Transaction transaction(db);
  const OfflineEarningRules& rules = content.offlineEarnings;
  if (away >= rules.awaySeconds && away > 0) {
    if (!player) player = LoadPlayer(db, playerId);
    if (player && player->customersServed > 0) {
      const std::int64_t pile = player->offlineEarningsShell;
      const std::int64_t grown = std::min(OfflinePileLimit(rules, player->level),
                                          pile + OfflineShells(rules, player->level, away));
      // A pile already above the limit, which the min would cut, stays as it is.
      if (grown > pile) {
        db.Prepare("UPDATE players SET offline_earnings_shell = ? WHERE id = ?").Bind(grown, playerId).Run();
      }
    }
  }
  // The counter takes a difference: adding now - noted leaves it at now, whether it was zero or
  // ahead of the clock.
  AddToCounter(db, playerId, kLastSeenCounter, now - noted);
  transaction.Commit();
}

}  // namespace localserver
