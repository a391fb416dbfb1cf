#pragma once
// The server's authored data (content/server/*.json): the configuration
// entries, the island list and the values a new player starts with. Every
// file is also kept as parsed JSON, so a family adds its own file and reads it
// with Document().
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
  // The profile's lists, sent as authored.
  nlohmann::json staffs = nlohmann::json::array();
  nlohmann::json customers = nlohmann::json::array();
  nlohmann::json orderableRecipes = nlohmann::json::array();
  nlohmann::json restaurant = nlohmann::json::array();
  nlohmann::json kitchen = nlohmann::json::array();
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

  // Island records (without the player's state), in list order.
  const nlohmann::json& islands() const { return islands_; }
  const StartingProfile& start() const { return start_; }

  // A data file by name ("islands.json"); null JSON when there is none.
  const nlohmann::json& Document(std::string_view fileName) const;

 private:
  std::map<std::string, nlohmann::json, std::less<>> documents_;
  std::vector<ConfigEntry> configs_;
  nlohmann::json islands_ = nlohmann::json::array();
  StartingProfile start_;
};

}  // namespace localserver
