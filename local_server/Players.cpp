/*
 * Keeps player records, bearer tokens, daily allowances and seen tutorials in SQLite, and builds
 * the JSON answers from them. CreateSchema has to run at each start before the other functions,
 * since it makes or upgrades the tables and turns on the foreign keys that DeletePlayer relies on.
 * A sign-up goes through CreatePlayer, which seeds the starting possessions, and IssueToken; later
 * requests pass AuthenticateToken to get a player id and LoadPlayer to get the record. The
 * functions share no state except the database, and the time comes in as an argument in epoch
 * seconds.
 */
#include "local_server/Players.h"

#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Settings.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <algorithm>

namespace localserver {
namespace {

// 1: players, tokens, codes, tutorials, islands, daily allowances.
// 2: what the players own and do in the game (items, furniture, staff,
//    serves, harvests, stores, calendar, codes, premium purchases, missions,
//    mini-games, fish, accessories, cabin).
// 3: sign-in codes kept as salted hashes, the limits on sending and guessing
//    them, and when each token was last used.
constexpr int kSchemaVersion = 3;

// Foreign keys are per connection, so the pragma is part of every start.
constexpr const char* kSchema = R"sql(
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT UNIQUE,
  created_at INTEGER NOT NULL,
  level INTEGER NOT NULL,
  shell INTEGER NOT NULL,
  pearl INTEGER NOT NULL,
  ticket INTEGER NOT NULL,
  gachapon_token INTEGER NOT NULL,
  skip_ad_ticket INTEGER NOT NULL,
  trash_count INTEGER NOT NULL,
  offline_earnings_shell INTEGER NOT NULL,
  customer_spawn_rate REAL NOT NULL,
  rare_customer_spawn_rate REAL NOT NULL,
  visiting_island_id INTEGER NOT NULL,
  customers_served INTEGER NOT NULL DEFAULT 0,
  harvests_done INTEGER NOT NULL DEFAULT 0,
  shell_per_hour INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tokens (
  hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  last_used_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tokens_by_player ON tokens(player_id);
-- The pending code of an address, as SHA-256 of its salt and the code.
CREATE TABLE IF NOT EXISTS otp_codes (
  email TEXT PRIMARY KEY,
  salt TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
-- Every code sent, by address and by the client that asked, for the send limits.
CREATE TABLE IF NOT EXISTS otp_sends (
  email TEXT NOT NULL,
  client TEXT NOT NULL,
  sent_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS otp_sends_by_email ON otp_sends(email, sent_at);
CREATE INDEX IF NOT EXISTS otp_sends_by_client ON otp_sends(client, sent_at);
-- Wrong codes given for an address across all its codes, and its lock.
CREATE TABLE IF NOT EXISTS otp_guards (
  email TEXT PRIMARY KEY,
  wrong INTEGER NOT NULL,
  locks INTEGER NOT NULL,
  last_wrong_at INTEGER NOT NULL,
  locked_until INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tutorials_seen (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  tutorial TEXT NOT NULL,
  seen_at INTEGER NOT NULL,
  UNIQUE (player_id, tutorial)
);
CREATE TABLE IF NOT EXISTS player_islands (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  island_id INTEGER NOT NULL,
  is_unlocked INTEGER NOT NULL,
  harvested_at TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (player_id, island_id)
);
CREATE TABLE IF NOT EXISTS daily_use (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  day INTEGER NOT NULL,
  used INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE IF NOT EXISTS player_items (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  star INTEGER NOT NULL DEFAULT 0,
  quantity INTEGER NOT NULL DEFAULT 0,
  unlocked_at TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (player_id, item_id)
);
CREATE TABLE IF NOT EXISTS player_furniture (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  furniture_id INTEGER NOT NULL,
  star INTEGER NOT NULL,
  style_id INTEGER NOT NULL,
  unlocked_at TEXT NOT NULL,
  PRIMARY KEY (player_id, furniture_id)
);
CREATE TABLE IF NOT EXISTS player_furniture_styles (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  style_id INTEGER NOT NULL,
  unlocked_at TEXT NOT NULL,
  PRIMARY KEY (player_id, style_id)
);
CREATE TABLE IF NOT EXISTS player_staff (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  staff_id INTEGER NOT NULL,
  star INTEGER NOT NULL,
  unlocked_at TEXT NOT NULL,
  PRIMARY KEY (player_id, staff_id)
);
CREATE TABLE IF NOT EXISTS serves (
  serve_id TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  recipe_id INTEGER NOT NULL,
  customer_id INTEGER NOT NULL,
  table_id INTEGER NOT NULL,
  shell INTEGER NOT NULL,
  served_at INTEGER NOT NULL,
  claimed_at INTEGER
);
CREATE INDEX IF NOT EXISTS serves_by_player ON serves(player_id);
CREATE TABLE IF NOT EXISTS shell_claims (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  request TEXT NOT NULL,
  shell INTEGER NOT NULL,
  claimed_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, request)
);
CREATE TABLE IF NOT EXISTS island_harvests (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  island_id INTEGER NOT NULL,
  last_at INTEGER,
  count INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, island_id)
);
CREATE TABLE IF NOT EXISTS island_stores (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  island_id INTEGER NOT NULL,
  generation INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, island_id)
);
CREATE TABLE IF NOT EXISTS island_store_sold (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  island_id INTEGER NOT NULL,
  buy_id INTEGER NOT NULL,
  PRIMARY KEY (player_id, island_id, buy_id)
);
CREATE TABLE IF NOT EXISTS attendance (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  week INTEGER NOT NULL,
  day INTEGER NOT NULL,
  received_at TEXT NOT NULL,
  made_up INTEGER NOT NULL,
  PRIMARY KEY (player_id, week, day)
);
CREATE TABLE IF NOT EXISTS gift_code_redemptions (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  redeemed_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE IF NOT EXISTS premium_transactions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  package_id INTEGER NOT NULL,
  transaction_id TEXT NOT NULL UNIQUE,
  platform TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  completed_at INTEGER,
  currency TEXT
);
-- Receipts the stand-in store issued (hashes), each for one product and one
-- premium-shop transaction; it pays for that transaction only.
CREATE TABLE IF NOT EXISTS store_receipts (
  hash TEXT PRIMARY KEY,
  product_id TEXT NOT NULL,
  transaction_id TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS missions (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  mission_id INTEGER NOT NULL,
  period INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  completed_at TEXT NOT NULL DEFAULT '',
  reward_received_at TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (player_id, kind, mission_id, period)
);
CREATE TABLE IF NOT EXISTS minigame_levels (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  game_id INTEGER NOT NULL,
  level INTEGER NOT NULL,
  star INTEGER NOT NULL,
  PRIMARY KEY (player_id, game_id, level)
);
CREATE TABLE IF NOT EXISTS minigame_rounds (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  game_id INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  level INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, game_id)
);
CREATE TABLE IF NOT EXISTS minigame_star_claims (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  reward_id INTEGER NOT NULL,
  claimed_at TEXT NOT NULL,
  PRIMARY KEY (player_id, reward_id)
);
CREATE TABLE IF NOT EXISTS player_fish (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  star INTEGER NOT NULL,
  raced_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS fish_by_player ON player_fish(player_id);
CREATE TABLE IF NOT EXISTS player_counters (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE IF NOT EXISTS player_accessories (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  accessory_id INTEGER NOT NULL,
  equipped INTEGER NOT NULL DEFAULT 0,
  obtained_at TEXT NOT NULL,
  PRIMARY KEY (player_id, accessory_id)
);
CREATE TABLE IF NOT EXISTS cabin_rooms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  decoration TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS cabin_rooms_by_player ON cabin_rooms(player_id);
CREATE TABLE IF NOT EXISTS cabin_items (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  PRIMARY KEY (player_id, item_id)
);
-- Outside accounts: credentials the stand-in identity service issued
-- (hashes, single use) and the players they sign in.
CREATE TABLE IF NOT EXISTS provider_credentials (
  hash TEXT PRIMARY KEY,
  issuer TEXT NOT NULL,
  user_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS social_accounts (
  issuer TEXT NOT NULL,
  user_id TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  PRIMARY KEY (issuer, user_id)
);
CREATE INDEX IF NOT EXISTS social_accounts_by_player ON social_accounts(player_id);
-- Orders the prep-serve check accepted that no serve has reported yet: a
-- serve is paid only for a seated customer whose order the server agreed to.
CREATE TABLE IF NOT EXISTS open_orders (
  order_id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  recipe_id INTEGER NOT NULL,
  ordered_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS open_orders_by_player ON open_orders(player_id, recipe_id);
-- The special customers' visits the server handed out, and what each gave.
CREATE TABLE IF NOT EXISTS special_visits (
  visit_id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  customer_id INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  ended_at INTEGER,
  shells_claimed INTEGER NOT NULL DEFAULT 0,
  rewarded INTEGER NOT NULL DEFAULT 0,
  interacted INTEGER NOT NULL DEFAULT 0,
  chased INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS special_visits_by_player ON special_visits(player_id, customer_id);
-- Wrong gift codes a player tried, for the bound on guessing them.
CREATE TABLE IF NOT EXISTS gift_code_misses (
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  missed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS gift_code_misses_by_player ON gift_code_misses(player_id, missed_at);
)sql";

// The order here is a contract with ReadPlayer, which reads by position from 0 (id) to 16
// (shell_per_hour). A new column goes at the end of both; one inserted in the middle would shift
// the values after it into the wrong fields.
constexpr const char* kPlayerColumns =
    "id, email, created_at, level, shell, pearl, ticket, gachapon_token, skip_ad_ticket, trash_count, "
    "offline_earnings_shell, customer_spawn_rate, rare_customer_spawn_rate, visiting_island_id, "
    "customers_served, harvests_done, shell_per_hour";

// Expects a row that has already been stepped to and was selected with kPlayerColumns. The 64-bit
// columns are narrowed to int except for the id, the creation time and the two shell amounts,
// which stay 64 bits wide.
Player ReadPlayer(const Statement& row) {
  Player p;
  p.id = row.Int(0);
  p.email = row.Text(1);
  p.createdAt = row.Int(2);
  p.level = static_cast<int>(row.Int(3));
  p.shell = row.Int(4);
  p.pearl = static_cast<int>(row.Int(5));
  p.ticket = static_cast<int>(row.Int(6));
  p.gachaponToken = static_cast<int>(row.Int(7));
  p.skipAdTicket = static_cast<int>(row.Int(8));
  p.trashCount = static_cast<int>(row.Int(9));
  p.offlineEarningsShell = row.Int(10);
  p.customerSpawnRate = row.Real(11);
  p.rareCustomerSpawnRate = row.Real(12);
  p.visitingIsland = static_cast<int>(row.Int(13));
  p.customersServed = static_cast<int>(row.Int(14));
  p.harvestsDone = static_cast<int>(row.Int(15));
  p.shellPerHour = static_cast<int>(row.Int(16));
  return p;
}

// Clamped at zero, because the use may exceed the limit, for example after the limit in the
// catalogue was lowered: 3 per day with 5 used gives 0, not -2.
int Remaining(std::int64_t perDay, int used) {
  return static_cast<int>(std::max<std::int64_t>(0, perDay - used));
}

// What a new player owns: the starting recipes, ingredients, furniture in its
// first style, and staff.
void SeedPlayerState(Database& db, const StartingProfile& s, std::int64_t id, std::int64_t now) {
  // One timestamp text serves all the rows, so everything a player starts with carries the same
  // unlock time.
  const std::string at = IsoTime(now);
  // OR IGNORE leaves a row that already exists as it is. A recipe listed twice in the profile
  // therefore keeps the star of its first entry instead of failing on the primary key.
  for (const OwnedSeed& recipe : s.recipes) {
    db.Prepare("INSERT OR IGNORE INTO player_items (player_id, item_id, star, unlocked_at) VALUES (?, ?, ?, ?)")
        .Bind(id, recipe.id, recipe.star, at)
        .Run();
  }
  // Stock goes through AddStock and not through an insert of its own, so the quantities are
  // changed by the same function the game state uses.
  for (const ItemAmount& stock : s.ingredients) AddStock(db, id, stock.id, stock.quantity);
  for (const OwnedSeed& piece : s.furniture) {
    db.Prepare(
          "INSERT OR IGNORE INTO player_furniture (player_id, furniture_id, star, style_id, unlocked_at) "
          "VALUES (?, ?, ?, ?, ?)")
        .Bind(id, piece.id, piece.star, FirstStyleOf(piece.id), at)
        .Run();
    // The style set in the furniture row is also recorded in the table of owned styles; without
    // this the piece would be wearing a style the player does not have. Two pieces that share a
    // first style leave just one row here.
    db.Prepare("INSERT OR IGNORE INTO player_furniture_styles (player_id, style_id, unlocked_at) VALUES (?, ?, ?)")
        .Bind(id, FirstStyleOf(piece.id), at)
        .Run();
  }
  for (const OwnedSeed& member : s.staff) {
    db.Prepare("INSERT OR IGNORE INTO player_staff (player_id, staff_id, star, unlocked_at) VALUES (?, ?, ?, ?)")
        .Bind(id, member.id, member.star, at)
        .Run();
  }
}

bool HasColumn(Database& db, std::string_view table, std::string_view column) {
  auto q = db.Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
  q.Bind(table, column);
  return q.Step();
}

}  // namespace

// Brings a database of any earlier schema to the current one. A new file has user_version 0, so it
// gets the full tables from the script and skips the seeding. Version 1 gets the tables, the added
// columns and the seeding; version 2 gets only the tables and columns it lacks. The version number
// is written at the very end, after all these steps.
void CreateSchema(Database& db) {
  // The lambda ends the life of the version query before the tables are dropped or altered below.
  const std::int64_t current = [&db] {
    auto version = db.Prepare("PRAGMA user_version");
    version.Step();
    return version.Int(0);
  }();
  // Checked before anything is changed, so a database from a newer server is left as it was found.
  if (current > kSchemaVersion) {
    throw DatabaseError(fmt::format("the database has schema {}, newer than this server's {}", current,
                                    kSchemaVersion));
  }
  // Earlier servers kept pending codes in clear: those codes are dropped (a
  // player asks for a new one), and the table is made anew by the script.
  if (HasColumn(db, "otp_codes", "code")) db.ExecScript("DROP TABLE otp_codes");
  // The script creates what is absent but never alters a table that is already there. A column
  // added to an existing table therefore needs both its place in the script, for new databases,
  // and an ALTER step below, for old ones.
  db.ExecScript(kSchema);
  // The level a mini-game round was started for (0: not named).
  if (!HasColumn(db, "minigame_rounds", "level")) {
    db.ExecScript("ALTER TABLE minigame_rounds ADD COLUMN level INTEGER NOT NULL DEFAULT 0;");
  }
  // The default of 0 would make each existing token look unused since 1970, and AuthenticateToken
  // would expire it at its next use. Copying created_at gives old tokens a plausible last use
  // instead.
  if (!HasColumn(db, "tokens", "last_used_at")) {
    db.ExecScript(
        "ALTER TABLE tokens ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;"
        "UPDATE tokens SET last_used_at = created_at;");
  }
  if (current == 1) {
    // Players of the first schema owned nothing in the game yet: they get
    // what a new player starts with.
    const StartingProfile start = Catalogue::LoadEmbedded().start();
    // The list is read to its end before the transaction begins, so no query over players is still
    // being stepped while the seeding writes.
    std::vector<std::pair<std::int64_t, std::int64_t>> players;
    auto q = db.Prepare("SELECT id, created_at FROM players");
    while (q.Step()) players.emplace_back(q.Int(0), q.Int(1));
    Database::Transaction transaction(db);
    // The account's creation time is passed as the current time, so the possessions are dated as
    // if they had been given at sign-up.
    for (const auto& [id, createdAt] : players) SeedPlayerState(db, start, id, createdAt);
    transaction.Commit();
  }
  // PRAGMA takes no bound parameters; the value is our own constant.
  db.ExecScript(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
}

// Only the constant column list is formatted into the SQL; the id is bound. The result is a
// snapshot, so after an update of the row the caller has to load it again to see the new values.
std::optional<Player> LoadPlayer(Database& db, std::int64_t id) {
  auto q = db.Prepare(fmt::format("SELECT {} FROM players WHERE id = ?", kPlayerColumns));
  q.Bind(id);
  if (!q.Step()) return std::nullopt;
  return ReadPlayer(q);
}

// The column has SQLite's default collation, so the comparison is exact, letter case included. The
// caller must pass the address in the form in which it was stored.
std::optional<std::int64_t> FindPlayerByEmail(Database& db, std::string_view email) {
  auto q = db.Prepare("SELECT id FROM players WHERE email = ?");
  q.Bind(email);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

// Inserts the player row first, because the islands and possessions refer to it by foreign key.
// The columns customers_served, harvests_done and shell_per_hour are not named and start at their
// default of 0. An address that is already taken violates the UNIQUE constraint on email. No
// transaction is opened here, so a caller that needs all of these inserts to succeed or fail
// together has to open one.
std::int64_t CreatePlayer(Database& db, const StartingProfile& s, std::string_view email, std::int64_t now) {
  db.Prepare(
        "INSERT INTO players (email, created_at, level, shell, pearl, ticket, gachapon_token, skip_ad_ticket, "
        "trash_count, offline_earnings_shell, customer_spawn_rate, rare_customer_spawn_rate, visiting_island_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(email, now, s.level, s.shell, s.pearl, s.ticket, s.gachaponToken, s.skipAdTicket, s.trashCount,
            s.offlineEarningsShell, s.customerSpawnRate, s.rareCustomerSpawnRate, s.visitingIsland)
      .Run();
  // Must be read before the next insert, since the island and item rows below would replace the
  // last id.
  const std::int64_t id = db.LastInsertId();
  for (int island : s.unlockedIslands) {
    db.Prepare("INSERT OR IGNORE INTO player_islands (player_id, island_id, is_unlocked) VALUES (?, ?, 1)")
        .Bind(id, island)
        .Run();
  }
  SeedPlayerState(db, s, id, now);
  return id;
}

// One DELETE is enough because the tables with a player_id column cascade, which SQLite does only
// while foreign_keys is on for this connection. Rows keyed by address or hash alone, such as
// otp_sends and store_receipts, have no such reference and stay.
void DeletePlayer(Database& db, std::int64_t id) { db.Prepare("DELETE FROM players WHERE id = ?").Bind(id).Run(); }

// Works in the order purge, insert, trim. The purge uses the same limits as AuthenticateToken:
// last_used_at <= now - idle is the same test as now - last_used_at >= idle. The plain token
// exists only in the return value, so it cannot be fetched again later.
std::string IssueToken(Database& db, std::int64_t playerId, std::int64_t now, const ServerSettings& settings) {
  db.Prepare("DELETE FROM tokens WHERE player_id = ? AND (last_used_at <= ? OR created_at <= ?)")
      .Bind(playerId, now - settings.tokenIdleSeconds, now - settings.tokenMaxAgeSeconds)
      .Run();
  std::string token = RandomHex(32);
  db.Prepare("INSERT INTO tokens (hash, player_id, created_at, last_used_at) VALUES (?, ?, ?, ?)")
      .Bind(Sha256Hex(token), playerId, now, now)
      .Run();
  // The newest stay; among tokens of one second, the later sign-in.
  db.Prepare(
        "DELETE FROM tokens WHERE player_id = ?1 AND rowid NOT IN "
        "(SELECT rowid FROM tokens WHERE player_id = ?1 ORDER BY created_at DESC, rowid DESC LIMIT ?2)")
      .Bind(playerId, settings.maxTokensPerPlayer)
      .Run();
  return token;
}

// Takes the hash of the token, as stored by IssueToken, not the token itself. An unknown hash and
// an expired token both give nullopt, so the caller cannot tell them apart.
std::optional<std::int64_t> AuthenticateToken(Database& db, std::string_view tokenHash, std::int64_t now,
                                              const ServerSettings& settings) {
  auto q = db.Prepare("SELECT player_id, created_at, last_used_at FROM tokens WHERE hash = ?");
  q.Bind(tokenHash);
  if (!q.Step()) return std::nullopt;
  const std::int64_t playerId = q.Int(0);
  const std::int64_t createdAt = q.Int(1);
  const std::int64_t lastUsedAt = q.Int(2);
  // Either limit is enough to end a token: regular use resets the idle time but never the age.
  // Both limits are exclusive, so with an idle limit of 3600 a token last used at 1000 still works
  // at 4599 and is removed at 4600.
  if (now - lastUsedAt >= settings.tokenIdleSeconds || now - createdAt >= settings.tokenMaxAgeSeconds) {
    RevokeToken(db, tokenHash);
    return std::nullopt;
  }
  // With a use recorded at 1000, a request at 1059 writes nothing and one at 1060 does. The stored
  // time can therefore lag the real last use by up to 59 seconds, and the idle limit may strike
  // that much early; it should be kept well above a minute.
  if (now - lastUsedAt >= 60) {
    db.Prepare("UPDATE tokens SET last_used_at = ? WHERE hash = ?").Bind(now, tokenHash).Run();
  }
  return playerId;
}

void RevokeToken(Database& db, std::string_view tokenHash) {
  db.Prepare("DELETE FROM tokens WHERE hash = ?").Bind(tokenHash).Run();
}

std::int64_t DayNumber(std::int64_t epochSeconds) {
  // Floor division, so times before 1970 still fall on the right day.
  return epochSeconds >= 0 ? epochSeconds / 86400 : -((-epochSeconds + 86399) / 86400);
}

// The table holds one row for each player and allowance, stamped with the day it counts. A row
// left from another day does not match and reads as 0, so allowances restart at midnight UTC
// without any clean-up job.
int DailyUsed(Database& db, std::int64_t playerId, std::string_view name, std::int64_t day) {
  auto q = db.Prepare("SELECT used FROM daily_use WHERE player_id = ? AND name = ? AND day = ?");
  q.Bind(playerId, name, day);
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// Adds to the count when the stored row is of the same day and starts over otherwise. With 2 used
// on day 100, adding 1 on day 100 stores 3, while adding 1 on day 101 stores 1. The CASE sees the
// old day, since SQLite evaluates the right-hand sides before it assigns. The limit is not checked
// here; that is up to the caller, through DailyUsed.
void AddDailyUse(Database& db, std::int64_t playerId, std::string_view name, std::int64_t day, int amount) {
  db.Prepare(
        "INSERT INTO daily_use (player_id, name, day, used) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, name) DO UPDATE SET "
        "used = CASE WHEN day = ?3 THEN used + ?4 ELSE ?4 END, day = ?3")
      .Bind(playerId, name, day, amount)
      .Run();
}

std::vector<std::string> TutorialsSeen(Database& db, std::int64_t playerId) {
  // The table has no integer key of its own, so its implicit rowid grows with each insert and
  // gives the order in which the keys were first seen. Keys seen within the same second stay in
  // order too, which seen_at could not ensure.
  auto q = db.Prepare("SELECT tutorial FROM tutorials_seen WHERE player_id = ? ORDER BY rowid");
  q.Bind(playerId);
  std::vector<std::string> keys;
  while (q.Step()) keys.push_back(q.Text(0));
  return keys;
}

bool MarkTutorialSeen(Database& db, std::int64_t playerId, std::string_view key, std::int64_t now) {
  db.Prepare("INSERT OR IGNORE INTO tutorials_seen (player_id, tutorial, seen_at) VALUES (?, ?, ?)")
      .Bind(playerId, key, now)
      .Run();
  // A repeated key is ignored through the UNIQUE constraint and changes no row, so the count is 0
  // and the first seen_at stays. The count belongs to the latest statement, so nothing may run
  // between the insert and this line.
  return db.Changes() > 0;
}

// Mixes two sources: the balances come from the Player passed in, while the allowances, tutorials
// and holdings are read from the database now. A caller that has just changed the player should
// reload it first, or the answer combines old balances with new counts.
nlohmann::json ProfileJson(Database& db, const Catalogue& catalogue, const Player& p, ProfileLists lists,
                           bool isSignup, std::int64_t now) {
  const StartingProfile& start = catalogue.start();
  const std::int64_t today = DayNumber(now);
  // Each call runs a query of its own. The day is fixed once above, so all the allowances in one
  // answer refer to the same day.
  const auto used = [&](const char* name) { return DailyUsed(db, p.id, name, today); };

  // The keys travel as one comma-separated string, such as "a,b", and an empty string when none
  // was seen. A key that contains a comma would read as two on the other side.
  std::string tutorials;
  for (const std::string& key : TutorialsSeen(db, p.id)) {
    if (!tutorials.empty()) tutorials += ',';
    tutorials += key;
  }

  nlohmann::json j = {
      {"id", p.id},
      {"email", p.email},
      {"level", p.level},
      {"shell", p.shell},
      {"pearl", p.pearl},
      {"ticket", p.ticket},
      {"gachapon_token", p.gachaponToken},
      {"skip_ad_ticket", p.skipAdTicket},
      {"offline_earnings", {{"shell", p.offlineEarningsShell}}},
      {"trash_count", p.trashCount},
      {"customer_spawn_rate", p.customerSpawnRate},
      {"rare_customer_spawn_rate", p.rareCustomerSpawnRate},
      {"tutorials_showed", tutorials},
      {"is_signup", isSignup},
      {"is_sign_up_this_week", WeekNumber(p.createdAt) == WeekNumber(now)},
      {"is_claimed_today_golden_bag", used(daily::kGoldenBag) > 0},
      {"free_gachapon_token", Remaining(start.freeGachaponTokensPerDay, used(daily::kFreeGachaponToken))},
      {"is_claimed_today_free_pearl", used(daily::kFreePearl) > 0},
      {"ad_watch_ticket_time_left",
       Remaining(catalogue.ConfigInt("MAX_AD_WATCH_TICKET", 1), used(daily::kAdWatchTicket))},
      {"ad_watch_free_pearl_time_left",
       Remaining(catalogue.ConfigInt("MAX_AD_WATCH_FREE_PEARL", 1), used(daily::kAdWatchFreePearl))},
      {"ad_watch_gachapon_token_time_left",
       Remaining(start.adWatchesForGachaponTokenPerDay, used(daily::kAdWatchGachaponToken))},
  };
  const GameContent& content = catalogue.content();
  // The holdings are loaded once and shared by the four lists that need them, and not at all when
  // none is asked for. A list that was not requested is left out of the answer rather than sent
  // empty.
  if (lists.staffs || lists.orderableRecipes || lists.restaurant || lists.kitchen) {
    const Holdings holdings = Holdings::Load(db, p.id);
    if (lists.staffs) j["staffs"] = ProfileStaffs(content, holdings, p);
    if (lists.orderableRecipes) j["orderable_recipes"] = ProfileOrderableRecipes(content, holdings, p);
    if (lists.restaurant) j["restaurant"] = ProfileFurniture(content, holdings, p, "restaurant", true);
    if (lists.kitchen) j["kitchen"] = ProfileFurniture(content, holdings, p, "kitchen", true);
  }
  // Built from the catalogue content alone, so asking only for customers does not load the
  // holdings.
  if (lists.customers) j["customers"] = ProfileCustomers(content);
  return j;
}

// Walks the catalogue's recipes and looks each one up in the holdings, instead of counting the
// player's item rows. Unlocked items that are not recipes, or that the catalogue no longer lists,
// are thus left out.
int UnlockedRecipeCount(Database& db, const Catalogue& catalogue, std::int64_t playerId) {
  const Holdings holdings = Holdings::Load(db, playerId);
  int count = 0;
  for (const ShopItem& item : catalogue.content().shopItems) {
    if (item.kind == ShopKind::Recipe && holdings.UnlockedItem(item.id) != nullptr) ++count;
  }
  return count;
}

// Reports the record as passed in and does not touch the database, so after a purchase or reward
// it needs a Player that already carries the new balances.
nlohmann::json CurrencyJson(const Player& p) {
  return {{"shell", p.shell},
          {"pearl", p.pearl},
          {"ticket", p.ticket},
          {"gachapon_token", p.gachaponToken},
          {"skip_ad_ticket", p.skipAdTicket}};
}

}  // namespace localserver
