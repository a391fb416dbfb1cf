#pragma once
// The configuration of every Fish Race level: the obstacle timeline of the
// lanes (on a 20-second scale), the three bot fish with their star indexes,
// the bots' reaction sensitivity and the speed table that turns the speed
// gauge's position into a speed ratio.
//
// The 200 levels are generated once from the level tables below with
// random draws (GenerateData, run by the fishrace-levels tool with a fixed
// seed) and kept as data in content/minigames/fish_race_levels.json; the
// game reads that data (LoadEmbedded).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace FishRace {

enum class TIMELINE_EVENT_TYPE : int {
  OBSTACLE_DOWN = 0,  // a low obstacle, jumped over
  OBSTACLE_UP = 1,    // a high obstacle, ducked under
  NONE = 999,
};

struct TimeLineData {
  int timeTrigger = 0;  // seconds after the start, on the race-duration scale
  TIMELINE_EVENT_TYPE eventTypes = TIMELINE_EVENT_TYPE::NONE;
  friend bool operator==(const TimeLineData&, const TimeLineData&) = default;
};

struct RacePathData {
  std::vector<TimeLineData> timeLines;
  friend bool operator==(const RacePathData&, const RacePathData&) = default;
};

// A zone of the speed gauge: where it begins (percent) and its speed ratio.
// Two states are equal when their speeds are.
struct SpeedState {
  float process = 0.0f;
  float speed = 0.0f;
  friend bool operator==(const SpeedState& a, const SpeedState& b) { return a.speed == b.speed; }
};

struct SpeedConfig {
  static constexpr float RATIO_SPEED_MAX = 2.0f;
  static constexpr float RATIO_SPEED_ORANGE = 2.0f;
  static constexpr float RATIO_SPEED_MIN = 0.2f;

  std::vector<SpeedState> speedStates;

  // The ratio of the zone the gauge position lies in: 1 for an empty table
  // or a position below the first zone, the last zone's from its start on.
  float GetSpeedRatioByProcess(float process) const;
  // A random one of the table's distinct speeds (ascending): from the upper
  // half when fast, else any with equal chance. 1 for an empty table.
  float GetSpeedRandom(bool shouldGetFastSpeed) const;
  // The distinct speeds of the table, ascending.
  std::vector<float> DistinctSpeeds() const;
};

// A uniform random index in [0, n) for the generator's draws.
using IndexDraw = std::function<int(int n)>;

struct GameConfig {
  enum class speedBarType : int { Red = 1, orange = 2, yellow = 3, green = 4 };
  // Red 0.2, orange 1.2, yellow 1.5, green 2.0, anything else 1.
  static float GetBoostSpeed(int type);

  int timeOfTravel = 20;
  int minSpeed = 0;
  int maxSpeed = 0;
  int sensitivity = 0;
  SpeedConfig speedConfig;
  RacePathData mainPathData;
  std::vector<RacePathData> subPathData;  // three lanes, each the main timeline
  std::vector<int> subSkin;               // the bots' fish kinds
  std::vector<int> subStar;               // the bots' star indexes

  // l is the 0-based level.
  void GenerateObstacles(int l, const IndexDraw& draw);
  void GenSpeed(int l);
  void AddSpeedStates(const float (&progresses)[6]);
};

class GameLevelConfig {
 public:
  static constexpr int maxLevel = 200;
  static constexpr std::uint32_t kShippedSeed = 20240611u;

  std::vector<GameConfig> GameConfigs;  // entry i for level i + 1

  static const std::map<int, std::vector<int>> FISH_LEVEL_REQUIREMENTS;
  static const std::map<int, std::vector<int>> FISH_STAR_REQUIREMENTS;
  static const std::map<int, std::vector<TIMELINE_EVENT_TYPE>> OBSTACLE_AVAILABLE_MAPPING;

  // Rebuilds the table of every level with the draws given.
  void GenerateData(const IndexDraw& draw);
  // The seeded draw the shipped table was made with.
  static IndexDraw SeededDraw(std::uint32_t seed);

  // The level's configuration; none for a level outside 1 to the table's size.
  const GameConfig* GetGameConfigByLevel(int levelIdx) const;

  static const std::vector<TIMELINE_EVENT_TYPE>& GetListAvailableObstacles(int level);
  static int GetARandomFish(int level, const IndexDraw& draw);
  static int GetARandomStarForFish(int level, const IndexDraw& draw);

  // The stored form: {"seed", "max_level", "levels": [...]}.
  nlohmann::json ToJson(std::uint32_t seed) const;
  // The stored text: one level a line, so a regenerated table diffs by level.
  static std::string FormatTable(const nlohmann::json& doc);
  // Throws std::runtime_error naming what is wrong with the data.
  static GameLevelConfig FromJson(const nlohmann::json& doc);
  // The table the game ships (content/minigames/fish_race_levels.json);
  // an empty table, logged, when the data cannot be read.
  static const GameLevelConfig& Shipped();
};

// The list of the greatest key not above the level (key 1 when none is).
template <class T>
const std::vector<T>& ListForLevel(const std::map<int, std::vector<T>>& table, int level) {
  auto it = table.upper_bound(level);
  if (it == table.begin()) return table.begin()->second;
  return std::prev(it)->second;
}

}  // namespace FishRace
