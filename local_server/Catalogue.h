#pragma once
// The server's authored data (content/server/*.json): the configuration
// entries, the island list, the values a new player starts with and the
// game's content (families/Content.h). Every file is also kept as parsed
// JSON, so a family adds its own file and reads it with Document().
#include "local_server/families/Content.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

struct ConfigEntry {
  std::string name;
  int id = 0;
  std::string value;  // always text on the wire; JSON-valued entries hold JSON text
};

// Something a new player owns from the start, at a star.
struct OwnedSeed {
  int id = 0;
  int star = 1;
};

// What a new player starts with (starting_profile.json).
struct StartingProfile {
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
  int freeGachaponTokensPerDay = 0;
  int adWatchesForGachaponTokenPerDay = 0;
  std::vector<int> unlockedIslands;
  int visitingIsland = 0;
  // Owned from the start: recipes and sauces ("orderable_recipes"), furniture
  // ("restaurant" and "kitchen", in their first style), staff ("staffs") and
  // ingredients in stock.
  std::vector<OwnedSeed> recipes;
  std::vector<OwnedSeed> furniture;
  std::vector<OwnedSeed> staff;
  std::vector<ItemAmount> ingredients;
  // The recipe entries as authored.
  nlohmann::json orderableRecipes = nlohmann::json::array();
};

class Catalogue {
 public:
  // From the files compiled into the server. Throws std::runtime_error
  // naming the file and the fault.
  static Catalogue LoadEmbedded();
  // From file name -> text (tests, and LoadEmbedded itself).
  static Catalogue FromTexts(const std::map<std::string, std::string, std::less<>>& files);

  const std::vector<ConfigEntry>& configs() const { return configs_; }
  // The value of the last entry with the name (the client's rule too).
  std::optional<std::string> Config(std::string_view name) const;
  // The value as a decimal integer, or `fallback` when missing or not one.
  std::int64_t ConfigInt(std::string_view name, std::int64_t fallback) const;
  // The value as a number ("1.5"), or `fallback` when missing or not one.
  double ConfigNumber(std::string_view name, double fallback) const;
  // An integer member of a JSON-valued entry ("PEARL_COST" ->
  // "MAKEUP_ATTENDANCE_PRICE"), or `fallback`.
  std::int64_t ConfigMember(std::string_view name, std::string_view member, std::int64_t fallback) const;

  // Island records (without the player's state), in list order.
  const nlohmann::json& islands() const { return islands_; }
  const StartingProfile& start() const { return start_; }
  // The recipes, furniture, staff, customers and the rest of the game.
  const GameContent& content() const { return content_; }

  // A data file by name ("islands.json"); null JSON when there is none.
  const nlohmann::json& Document(std::string_view fileName) const;

 private:
  std::map<std::string, nlohmann::json, std::less<>> documents_;
  std::vector<ConfigEntry> configs_;
  nlohmann::json islands_ = nlohmann::json::array();
  StartingProfile start_;
  GameContent content_;
};

}  // namespace localserver
