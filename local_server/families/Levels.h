#pragma once
// The player's level: experience for the acts the game reports (serves,
// harvests, unlocks and upgrades, mini-game stars), level-ups with the
// islands they open, and the level and experience the player's document
// shows. The numbers are in content/server/levels.json.
#include "local_server/Players.h"
#include "local_server/families/Content.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace localserver {

class Database;

// The acts of levels.json "acts".
namespace act {
inline constexpr const char* kServe = "serve";
inline constexpr const char* kHarvest = "harvest";
inline constexpr const char* kUnlockRecipe = "unlock_recipe";
inline constexpr const char* kUpgradeRecipe = "upgrade_recipe";
inline constexpr const char* kUnlockFurniture = "unlock_furniture";
inline constexpr const char* kUpgradeFurniture = "upgrade_furniture";
inline constexpr const char* kUpgradeStaff = "upgrade_staff";
inline constexpr const char* kMiniGameStar = "mini_game_star";
}  // namespace act

// Reads levels.json into content.levels, the player stopping at `lastLevel`;
// throws std::runtime_error with the fault. The islands it names must be in
// content.islands when that is read.
void ReadLevels(const nlohmann::json& doc, int lastLevel, GameContent& content);

// Adds `times` the experience of an act and `extra` more. Each time the
// experience reaches what the level needs, the level goes up (the rest
// carries over) and the islands of the new level open.
void GainExperience(Database& db, const GameContent& content, std::int64_t playerId, std::string_view act,
                    std::int64_t times = 1, std::int64_t extra = 0);

// The experience gathered towards the next level.
std::int64_t Experience(Database& db, std::int64_t playerId);

// Puts the player at a level with no experience towards the next, the
// islands up to that level open (the developer's level keys).
void SetLevel(Database& db, const GameContent& content, std::int64_t playerId, int level);

// The level fields of the player's document: "current_level",
// "next_level", "current_xp", "xp_to_up_level" and "last_unlocked_islands"
// (the islands levels opened so far). The first read after a level-up shows
// the finished level with its bar full (experience equal to what it needed),
// once; the next read shows the new level.
nlohmann::json LevelDocumentFields(Database& db, const GameContent& content, const Player& player);

}  // namespace localserver
