// Gift codes from gift_codes.json. A code is matched without regard to case
// or surrounding spaces, works until it expires, and gives its rewards once
// per player. A player who tries too many wrong codes in a window
// (settings) is refused every code until the window has moved on.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Settings.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

namespace localserver {
namespace {

using nlohmann::json;

// Brings a code to the one form used for matching and storing: spaces and tabs go from both ends,
// and a to z become capitals, so " ab1 " becomes "AB1". Spaces inside the code stay.
std::string CodeKey(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string key(text);
  for (char& c : key) {
    // Works on ASCII letters alone, independent of the locale; the bytes of other characters pass
    // through unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

Reply Redeem(RequestContext& ctx) {
  const std::string key = CodeKey(ctx.form.Text("code"));
  const GameContent& content = ctx.catalogue().content();
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const ServerSettings& settings = ctx.settings();
  const std::int64_t windowStart = ctx.Now() - settings.giftCodeGuessWindowSeconds;
  // Dropping the misses that have left the window first lets the count below go without a time
  // condition. With a window of 600 and now at 10000, a miss at 9400 goes and one at 9401 stays.
  db.Prepare("DELETE FROM gift_code_misses WHERE player_id = ? AND missed_at <= ?").Bind(player.id, windowStart).Run();
  auto misses = db.Prepare("SELECT COUNT(*), MIN(missed_at) FROM gift_code_misses WHERE player_id = ?");
  misses.Bind(player.id);
  misses.Step();
  if (misses.Int(0) >= settings.giftCodeMaxWrongGuesses) {
    // The wait runs until the oldest miss leaves the window: missed at 9500 with a window of 600
    // and now at 10000, that is 100 seconds.
    return Fail(429, fmt::format("Too many wrong gift codes. Please try again {}.",
                                 WaitText(misses.Int(1) + settings.giftCodeGuessWindowSeconds - ctx.Now())));
  }
  const GiftCode* code = nullptr;
  for (const GiftCode& candidate : content.giftCodes) {
    if (CodeKey(candidate.code) == key) code = &candidate;
  }
  if (code == nullptr) {
    // Only an unknown code counts as a miss; an expired or already redeemed one does not.
    db.Prepare("INSERT INTO gift_code_misses (player_id, missed_at) VALUES (?, ?)").Bind(player.id, ctx.Now()).Run();
    return Fail(400, "This gift code is not valid.");
  }
  if (code->expiresAt && ctx.Now() >= *code->expiresAt) return Fail(400, "This gift code has expired.");
  Database::Transaction transaction(db);
  db.Prepare("INSERT OR IGNORE INTO gift_code_redemptions (player_id, code, redeemed_at) VALUES (?, ?, ?)")
      .Bind(player.id, key, ctx.Now())
      .Run();
  // The insert is ignored when the player already has this key, so no changed row means an earlier
  // redemption. Ask before running another statement, which would replace the count.
  if (db.Changes() == 0) return Fail(400, "You have already redeemed this gift code.");
  GrantAll(db, content, player.id, code->rewards, ctx.Now());
  transaction.Commit();
  json rewards = json::array();
  for (const ItemAmount& reward : code->rewards) rewards.push_back(RewardItemJson(content, reward));
  return Ok(std::move(rewards));
}

}  // namespace

void AddGiftCodeRoutes(Router& router) { router.Add("POST", "gift-code/redeem", Redeem); }

}  // namespace localserver
