/*
 * Builds, stores and looks up the per-level race settings, and answers speed questions from a
 * level's gauge table. Generation runs level by level from sparse tables keyed by starting level,
 * taking its random numbers from a caller-supplied draw, so the same draw sequence yields the same
 * levels. The result goes through ToJson and FormatTable to text, and FromJson turns such data
 * back into a table after checking it. Shipped does that once for the embedded data and keeps the
 * outcome, after which levels are fetched by their 1-based number.
 */
#include "minigames/FishRace/LevelConfig.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "minigames/MiniGamesContent.h"

namespace FishRace {

using TT = TIMELINE_EVENT_TYPE;

// ---------------------------------------------------------------- speed table

float SpeedConfig::GetSpeedRatioByProcess(float process) const {
  if (speedStates.empty()) return 1.0f;
  // Sorting a copy keeps the method const, and the search below needs ascending starts because it
  // compares each zone with its neighbour.
  std::vector<SpeedState> states = speedStates;
  std::stable_sort(states.begin(), states.end(),
                   [](const SpeedState& a, const SpeedState& b) { return a.process < b.process; });
  // The last zone has no upper neighbour, so it is settled before the loop. With starts 0, 13, 31,
  // 55, 73 and 91.5, a position of 95 gets the last ratio, 0.2, while 40 falls between 31 and 55
  // and gets 1.5.
  if (process >= states.back().process) return states.back().speed;
  for (std::size_t i = 0; i + 1 < states.size(); ++i) {
    if (states[i].process <= process && process < states[i + 1].process) return states[i].speed;
  }
  return 1.0f;
}

std::vector<float> SpeedConfig::DistinctSpeeds() const {
  std::vector<float> speeds;
  for (const SpeedState& state : speedStates) {
    // Ratios are matched by exact float equality, which works for values repeated from the same
    // literals. The six generated zones reduce to 0.2, 1.2, 1.5 and 2.0.
    if (std::find(speeds.begin(), speeds.end(), state.speed) == speeds.end()) speeds.push_back(state.speed);
  }
  std::sort(speeds.begin(), speeds.end());
  return speeds;
}

float SpeedConfig::GetSpeedRandom(bool shouldGetFastSpeed) const {
  const std::vector<float> speeds = DistinctSpeeds();
  if (speeds.empty()) return 1.0f;
  const int count = static_cast<int>(speeds.size());
  // The upper bound must be exclusive, since count itself is no valid index. With four distinct
  // speeds a fast pick draws index 2 or 3, giving 1.5 or 2.0; with a single speed both modes
  // return it.
  const int index = engine::Random::Range(shouldGetFastSpeed ? count / 2 : 0, count);
  return speeds[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- one level

float GameConfig::GetBoostSpeed(int type) {
  // A number outside the enumerators is still a valid value of this int-based enum; it matches no
  // case and falls through to the neutral ratio.
  switch (static_cast<speedBarType>(type)) {
    case speedBarType::Red: return 0.2f;
    case speedBarType::orange: return 1.2f;
    case speedBarType::yellow: return 1.5f;
    case speedBarType::green: return 2.0f;
  }
  return 1.0f;
}

void GameConfig::GenerateObstacles(int l, const IndexDraw& draw) {
  const int level = l + 1;
  // Old obstacles are dropped first, so a repeated call replaces the timeline instead of extending
  // it.
  mainPathData = RacePathData{};
  const std::vector<TT>& available = GameLevelConfig::GetListAvailableObstacles(level);
  // Levels 1 to 5 have an empty list, and this test keeps the code from drawing an index into it.
  if (!available.empty()) {
    int count = 12;
    if (level < 6) {
      count = 0;
    } else if (level <= 20) {
      count = 3;
    } else if (level <= 40) {
      count = 4;
    } else if (level <= 60) {
      count = 6;
    } else if (level <= 80) {
      count = 8;
    } else if (level <= 100) {
      count = 10;
    }
    // Count is the number of slots, one more than the obstacles placed. Three slots give a step of
    // 6.67 and obstacles at 6 and 13; four give 5, 10 and 15.
    for (int i = 0; i < count; ++i) {
      // Single precision, truncated: the slot at i = 0 is always skipped.
      const float step = 20.0f / static_cast<float>(count);
      const float at = step * static_cast<float>(i);
      const int t = static_cast<int>(at);
      // The skip comes before the draw, so an unused slot consumes no random number. Moving it
      // below would shift every later draw and change the levels a seed produces.
      if (t == 0) continue;
      const int pick = draw(static_cast<int>(available.size()));
      mainPathData.timeLines.push_back({t, available[static_cast<std::size_t>(pick)]});
    }
  }
  subPathData.clear();
  // The lanes are copies, so a later change to the main timeline does not reach them.
  for (int i = 0; i < 3; ++i) subPathData.push_back(mainPathData);
}

// Pairs six ascending zone starts with a fixed ratio curve that climbs to 2.0 in the fourth zone
// and falls back to 0.2. It appends, so calling it twice on one config leaves twelve zones.
void GameConfig::AddSpeedStates(const float (&p)[6]) {
  const float speeds[6] = {0.2f, 1.2f, 1.5f, 2.0f, 1.2f, 0.2f};
  for (int i = 0; i < 6; ++i) speedConfig.speedStates.push_back({p[i], speeds[i]});
}

void GameConfig::GenSpeed(int l) {
  static const float kBands[6][6] = {
      {0, 13, 31, 55, 73, 91.5f},   {0, 13, 36.5f, 55, 72.5f, 87},  {0, 7.5f, 31, 55, 72.5f, 91.5f},
      {0, 12.5f, 36, 55, 67, 87},   {0, 17, 33, 45.5f, 60, 83.5f},  {0, 20.5f, 36, 45, 60, 77.5f}};
  // The limits compare the 0-based level: l = 4 is level 5 and still takes the first row, l = 5 is
  // level 6 and takes the second. Everything from level 81 up keeps the last row.
  int band = 5;
  if (l < 5) {
    band = 0;
  } else if (l < 20) {
    band = 1;
  } else if (l < 40) {
    band = 2;
  } else if (l < 60) {
    band = 3;
  } else if (l < 80) {
    band = 4;
  }
  AddSpeedStates(kBands[band]);
}

// ---------------------------------------------------------------- the table

const std::map<int, std::vector<int>> GameLevelConfig::FISH_LEVEL_REQUIREMENTS = {
    {1, {226}},
    {11, {226, 227}},
    {15, {226, 227, 228}},
    {21, {226, 227, 228, 229}},
    {31, {226, 227, 228, 229, 230}},
    {35, {226, 227, 228, 229, 230, 231}},
    {41, {226, 227, 228, 229, 230, 231, 232}},
    {45, {227, 228, 229, 230, 231, 233, 233}},
    {51, {228, 229, 230, 231, 233, 233, 234}},
    {55, {229, 230, 231, 233, 233, 234, 235}},
    {61, {230, 231, 233, 233, 234, 235, 236}},
    {68, {231, 233, 233, 234, 235, 236, 237}},
    {71, {232, 233, 234, 235, 236, 237, 238}},
    {81, {233, 234, 235, 236, 237, 238, 239}},
    {91, {234, 235, 236, 237, 238, 239}},
    {100, {235, 236, 237, 238, 239}},
    {105, {236, 237, 238, 239}},
    {110, {237, 238, 239}},
    {115, {238, 239}},
    {200, {239}},
};

// A key opens a range that lasts until the next key, so level 12 uses the row of 9 and draws among
// 0, 1 and 2. No row may be empty, because the draw indexes it without a check.
const std::map<int, std::vector<int>> GameLevelConfig::FISH_STAR_REQUIREMENTS = {
    {1, {0}},          {5, {0, 1}},       {9, {0, 1, 2}},    {15, {0, 1, 2, 3}}, {18, {0, 1, 2, 3, 4}},
    {28, {0, 1, 2, 3, 4, 5}}, {35, {1, 2, 3, 4, 5}}, {38, {1, 2, 3, 4, 5}}, {45, {2, 3, 4, 5}}, {48, {2, 3, 4, 5}},
    {55, {3, 4, 5}},   {58, {3, 4, 5}},   {68, {3, 4, 5}},   {78, {3, 4, 5}},    {88, {4, 5}},
    {98, {4, 5}},      {108, {4, 5}},     {118, {4, 5}},     {200, {5}},
};

// The order inside a row matters as well as its content: the drawn number is an index, so swapping
// entries changes what a given seed generates.
const std::map<int, std::vector<TT>> GameLevelConfig::OBSTACLE_AVAILABLE_MAPPING = {
    {1, {}},
    {6, {TT::OBSTACLE_UP}},
    {11, {TT::OBSTACLE_DOWN}},
    {21, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
    {200, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
};

const std::vector<TT>& GameLevelConfig::GetListAvailableObstacles(int level) {
  return ListForLevel(OBSTACLE_AVAILABLE_MAPPING, level);
}

int GameLevelConfig::GetARandomFish(int level, const IndexDraw& draw) {
  const std::vector<int>& kinds = ListForLevel(FISH_LEVEL_REQUIREMENTS, level);
  return kinds[static_cast<std::size_t>(draw(static_cast<int>(kinds.size())))];
}

int GameLevelConfig::GetARandomStarForFish(int level, const IndexDraw& draw) {
  const std::vector<int>& stars = ListForLevel(FISH_STAR_REQUIREMENTS, level);
  return stars[static_cast<std::size_t>(draw(static_cast<int>(stars.size())))];
}

// The order of draws is part of the result: a level's obstacles first, then kind and star for each
// bot in turn. Reordering these calls, or adding a draw between them, alters the table for the
// same seed.
void GameLevelConfig::GenerateData(const IndexDraw& draw) {
  GameConfigs.clear();
  for (int l = 0; l < maxLevel; ++l) {
    const int level = l + 1;
    GameConfig config;
    config.GenerateObstacles(l, draw);
    // The number of bots follows the lanes, so GenerateObstacles must have run before this loop.
    for (std::size_t i = 0; i < config.subPathData.size(); ++i) {
      config.subSkin.push_back(GetARandomFish(level, draw));
      config.subStar.push_back(GetARandomStarForFish(level, draw));
    }
    config.GenSpeed(l);
    config.sensitivity = level;
    GameConfigs.push_back(std::move(config));
  }
}

IndexDraw GameLevelConfig::SeededDraw(std::uint32_t seed) {
  // The 32-bit Mersenne Twister's output is the same on every platform; the
  // modulo keeps the draw independent of the library's distributions.
  auto engine = std::make_shared<std::mt19937>(seed);
  // The engine is held by shared pointer so that copies of the returned function advance one
  // common sequence rather than each replaying it. A non-positive n yields 0 without advancing the
  // sequence.
  return [engine](int n) { return n <= 0 ? 0 : static_cast<int>((*engine)() % static_cast<std::uint32_t>(n)); };
}

const GameConfig* GameLevelConfig::GetGameConfigByLevel(int levelIdx) const {
  if (levelIdx < 1 || levelIdx > static_cast<int>(GameConfigs.size())) return nullptr;
  // The pointer refers into GameConfigs and goes stale when that vector is rebuilt, resized or
  // destroyed.
  return &GameConfigs[static_cast<std::size_t>(levelIdx - 1)];
}

// ---------------------------------------------------------------- stored form

nlohmann::json GameLevelConfig::ToJson(std::uint32_t seed) const {
  // Levels are numbered by their position, and the seed is only recorded as given. The lanes are
  // not written, since they repeat the main timeline and FromJson rebuilds them.
  nlohmann::json levels = nlohmann::json::array();
  int level = 0;
  for (const GameConfig& config : GameConfigs) {
    ++level;
    nlohmann::json obstacles = nlohmann::json::array();
    for (const TimeLineData& entry : config.mainPathData.timeLines) {
      obstacles.push_back({entry.timeTrigger, static_cast<int>(entry.eventTypes)});
    }
    nlohmann::json speeds = nlohmann::json::array();
    // A direct widening would store 1.2f as about 1.2000000477; going through the shortest decimal
    // text gives 1.2.
    for (const SpeedState& state : config.speedConfig.speedStates) {
      // Stored as the decimal text of the float, so the file reads as the tables do.
      speeds.push_back({std::stod(fmt::format("{}", state.process)), std::stod(fmt::format("{}", state.speed))});
    }
    levels.push_back({{"level", level},
                      {"time_of_travel", config.timeOfTravel},
                      {"sensitivity", config.sensitivity},
                      {"obstacles", std::move(obstacles)},
                      {"bot_kinds", config.subSkin},
                      {"bot_stars", config.subStar},
                      {"speed", std::move(speeds)}});
  }
  return {{"seed", seed}, {"max_level", static_cast<int>(GameConfigs.size())}, {"levels", std::move(levels)}};
}

std::string GameLevelConfig::FormatTable(const nlohmann::json& doc) {
  std::string out = "{\"seed\": " + doc.at("seed").dump() + ", \"max_level\": " + doc.at("max_level").dump() +
                    ",\n \"levels\": [\n";
  const nlohmann::json& levels = doc.at("levels");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The comma is left off the last level, as JSON allows no trailing one.
    out += "  " + levels[i].dump() + (i + 1 < levels.size() ? ",\n" : "\n");
  }
  out += "]}";
  return out;
}

GameLevelConfig GameLevelConfig::FromJson(const nlohmann::json& doc) {
  GameLevelConfig table;
  try {
    const nlohmann::json& levels = doc.at("levels");
    int expected = 0;
    for (const nlohmann::json& entry : levels) {
      ++expected;
      // Lookup relies on position alone, so a gap, a duplicate or a swap in the stored numbers is
      // rejected here rather than shifting the levels after it.
      if (entry.at("level").get<int>() != expected) {
        throw std::runtime_error(fmt::format("level {} is stored out of order", expected));
      }
      GameConfig config;
      config.timeOfTravel = entry.at("time_of_travel").get<int>();
      config.sensitivity = entry.at("sensitivity").get<int>();
      for (const nlohmann::json& o : entry.at("obstacles")) {
        const int type = o.at(1).get<int>();
        // The check precedes the cast, so only the two real obstacle kinds can enter a timeline.
        if (type != 0 && type != 1) throw std::runtime_error(fmt::format("level {}: unknown obstacle {}", expected, type));
        config.mainPathData.timeLines.push_back({o.at(0).get<int>(), static_cast<TT>(type)});
      }
      for (int i = 0; i < 3; ++i) config.subPathData.push_back(config.mainPathData);
      config.subSkin = entry.at("bot_kinds").get<std::vector<int>>();
      config.subStar = entry.at("bot_stars").get<std::vector<int>>();
      // Three entries are required in both lists to match the three lanes built above.
      if (config.subSkin.size() != 3 || config.subStar.size() != 3) {
        throw std::runtime_error(fmt::format("level {}: three bots are needed", expected));
      }
      for (const nlohmann::json& s : entry.at("speed")) {
        config.speedConfig.speedStates.push_back({s.at(0).get<float>(), s.at(1).get<float>()});
      }
      table.GameConfigs.push_back(std::move(config));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("the level table is malformed: ") + e.what());
  }
  return table;
}

const GameLevelConfig& GameLevelConfig::Shipped() {
  // The lambda runs on the first call only, and a failure is kept too: there is no retry. Callers
  // then hold an empty table, in which GetGameConfigByLevel returns null for every level.
  static const GameLevelConfig table = [] {
    for (const auto& file : minigamescontent::EmbeddedContent()) {
      if (file.name != "fish_race_levels.json") continue;
      // Parsing happens outside FromJson, so this handler covers both broken JSON text and data
      // that fails its checks.
      try {
        return FromJson(nlohmann::json::parse(file.text));
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Fish Race: ") + e.what());
        return GameLevelConfig{};
      }
    }
    engine::Log::Error("Fish Race: the level table fish_race_levels.json is missing from the build");
    return GameLevelConfig{};
  }();
  return table;
}

}  // namespace FishRace
