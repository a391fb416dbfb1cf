#pragma once
// The document feed: the player's state as read-only documents under
// "/api/docs/". The shared document "kavra_staging/data" carries the day of
// the week; "kavra_staging/data/users/<id>" is the player's own document,
// readable only with that player's bearer token (403 for anyone else's).
// A player document is built from the player record and the player's level
// and experience (families/Levels.h), with the fields the game rules (or a
// test) set on top of it.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace localserver {

class Database;

// Sets one field of the player's document (any JSON value); the next read
// shows it. `null` removes the field again.
void SetPlayerDocumentField(Database& db, std::int64_t playerId, std::string_view field, const nlohmann::json& value);

}  // namespace localserver
