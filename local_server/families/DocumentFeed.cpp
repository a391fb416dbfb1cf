// The read-only document feed the client's document store listens to.
#include "local_server/families/DocumentFeed.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <string>

namespace localserver {
namespace {

// Serves two GET routes, each answering with an object holding an "exists" flag and the "fields".
// The player's document is built in layers: level fields first, then values from the player
// record, then the rows of document_fields, so a later layer replaces an earlier one under the
// same name. SetPlayerDocumentField writes those rows as JSON text and GetPlayerDocument parses
// them again on the next read. Both create the table first, so either can run first on a new
// database.
constexpr const char* kDocumentTable = R"sql(
CREATE TABLE IF NOT EXISTS document_fields (
  player_id INTEGER NOT NULL,
  field TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, field)
);
)sql";

void EnsureTable(Database& db) { db.ExecScript(kDocumentTable); }

nlohmann::json Document(bool exists, nlohmann::json fields) {
  return {{"exists", exists}, {"fields", exists ? std::move(fields) : nlohmann::json::object()}};
}

Reply GetSharedData(RequestContext& ctx) {
  return Ok(Document(true, {{"current_day_of_week", DayOfWeek(ctx.Now())}}));
}

Reply GetPlayerDocument(RequestContext& ctx) {
  const std::int64_t id = ctx.PathInt("userID");
  // Only the player's own document: the token decides whose it is.
  if (id != ctx.playerId) return Fail(403, "This document belongs to another player.");
  const auto player = LoadPlayer(ctx.db(), id);
  // The empty braces are a JSON null here; Document puts an empty object in its place.
  if (!player) return Ok(Document(false, {}));
  nlohmann::json fields = LevelDocumentFields(ctx.db(), ctx.catalogue().content(), *player);
  fields["shell"] = player->shell;
  fields["pearl"] = player->pearl;
  fields["special_customer_spawn_rate"] = player->rareCustomerSpawnRate;
  fields["customer_spawn_rate"] = player->customerSpawnRate;
  EnsureTable(ctx.db());
  auto rows = ctx.db().Prepare("SELECT field, value FROM document_fields WHERE player_id = ? ORDER BY field");
  rows.Bind(id);
  while (rows.Step()) {
    // With exceptions turned off, text that does not parse gives a discarded value. That row is
    // skipped, so the value from the lower layers stays.
    auto value = nlohmann::json::parse(rows.Text(1), nullptr, false);
    if (!value.is_discarded()) fields[rows.Text(0)] = std::move(value);
  }
  return Ok(Document(true, std::move(fields)));
}

}  // namespace

void SetPlayerDocumentField(Database& db, std::int64_t playerId, std::string_view field, const nlohmann::json& value) {
  EnsureTable(db);
  // Removing a row uncovers the computed value again: after deleting a stored "shell", the
  // document shows the player record's shells.
  if (value.is_null()) {
    db.Prepare("DELETE FROM document_fields WHERE player_id = ? AND field = ?").Bind(playerId, field).Run();
    return;
  }
  db.Prepare("INSERT INTO document_fields (player_id, field, value) VALUES (?, ?, ?) "
             "ON CONFLICT (player_id, field) DO UPDATE SET value = excluded.value")
      .Bind(playerId, field, value.dump())
      .Run();
}

void AddDocumentRoutes(Router& router) {
  router.Add("GET", "docs/kavra_staging/data", GetSharedData);
  router.Add("GET", "docs/kavra_staging/data/users/{userID}", GetPlayerDocument);
}

}  // namespace localserver
