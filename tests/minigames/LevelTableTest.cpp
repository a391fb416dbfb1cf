// The Fish Race level table the game ships: one seeded draw of the level
// rules, read from content/minigames/fish_race_levels.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "minigames/FishRace/LevelConfig.h"

namespace {

using FishRace::GameLevelConfig;
using FishRace::SpeedConfig;
using TT = FishRace::TIMELINE_EVENT_TYPE;

const GameLevelConfig& Table() { return GameLevelConfig::Shipped(); }

std::vector<int> Times(int level) {
  std::vector<int> times;
  // Follows the looked-up pointer without a check, so the level must lie within 1 to 200; outside
  // that range the lookup gives null.
  for (const auto& entry : Table().GetGameConfigByLevel(level)->mainPathData.timeLines) times.push_back(entry.timeTrigger);
  return times;
}

TEST(LevelTable, HoldsTwoHundredLevelsAndRefusesOthers) {
  ASSERT_EQ(Table().GameConfigs.size(), 200u);
  // Levels count from 1. Both neighbours of the range give null instead of the nearest level.
  EXPECT_EQ(Table().GetGameConfigByLevel(0), nullptr);
  EXPECT_EQ(Table().GetGameConfigByLevel(201), nullptr);
  ASSERT_NE(Table().GetGameConfigByLevel(200), nullptr);
  for (int level = 1; level <= 200; ++level) {
    const auto* config = Table().GetGameConfigByLevel(level);
    EXPECT_EQ(config->sensitivity, level);
    EXPECT_EQ(config->timeOfTravel, 20);
    ASSERT_EQ(config->subPathData.size(), 3u);
    for (const auto& lane : config->subPathData) EXPECT_EQ(lane, config->mainPathData) << "every lane, one timeline";
  }
}

TEST(LevelTable, ObstacleTimesAndTypesFollowTheLevelBands) {
  struct Band {
    int first, last;
    std::vector<int> times;
    std::set<TT> types;
  };
  const Band bands[] = {
      {1, 5, {}, {}},
      {6, 10, {6, 13}, {TT::OBSTACLE_UP}},
      {11, 20, {6, 13}, {TT::OBSTACLE_DOWN}},
      {21, 40, {5, 10, 15}, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
      {41, 60, {3, 6, 10, 13, 16}, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
      {61, 80, {2, 5, 7, 10, 12, 15, 17}, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
      {81, 100, {2, 4, 6, 8, 10, 12, 14, 16, 18}, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
      {101, 200, {1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18}, {TT::OBSTACLE_DOWN, TT::OBSTACLE_UP}},
  };
  // The bands join without a gap from level 1 to 200. Each level must have exactly its band's
  // times, but the types are gathered over the whole band, because a single level need not use
  // both kinds of obstacle. Levels 1 to 5 have no obstacles, so both sets stay empty.
  for (const Band& band : bands) {
    std::set<TT> seen;
    for (int level = band.first; level <= band.last; ++level) {
      SCOPED_TRACE(level);
      EXPECT_EQ(Times(level), band.times);
      for (const auto& entry : Table().GetGameConfigByLevel(level)->mainPathData.timeLines) seen.insert(entry.eventTypes);
    }
    EXPECT_EQ(seen, band.types) << "levels " << band.first << "-" << band.last;
  }
}

TEST(LevelTable, BotsComeFromTheirLevelsLists) {
  for (int level = 1; level <= 200; ++level) {
    const auto* config = Table().GetGameConfigByLevel(level);
    // The bots were drawn at random, so only membership in the level's lists can be checked here.
    // Level 200 below can be compared outright.
    const auto& kinds = FishRace::ListForLevel(GameLevelConfig::FISH_LEVEL_REQUIREMENTS, level);
    const auto& stars = FishRace::ListForLevel(GameLevelConfig::FISH_STAR_REQUIREMENTS, level);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), config->subSkin[i]), kinds.end()) << level;
      EXPECT_NE(std::find(stars.begin(), stars.end(), config->subStar[i]), stars.end()) << level;
    }
  }
  const auto* top = Table().GetGameConfigByLevel(200);
  EXPECT_EQ(top->subSkin, (std::vector<int>{239, 239, 239}));
  EXPECT_EQ(top->subStar, (std::vector<int>{5, 5, 5}));
  // The lists' own edges: key 45 drops kind 232 and doubles 233, key 71 brings 232 back.
  EXPECT_EQ(FishRace::ListForLevel(GameLevelConfig::FISH_LEVEL_REQUIREMENTS, 44).front(), 226);
  EXPECT_EQ(FishRace::ListForLevel(GameLevelConfig::FISH_LEVEL_REQUIREMENTS, 45),
            (std::vector<int>{227, 228, 229, 230, 231, 233, 233}));
  EXPECT_EQ(FishRace::ListForLevel(GameLevelConfig::FISH_LEVEL_REQUIREMENTS, 71).front(), 232);
}

TEST(LevelTable, SpeedTablesByBand) {
  struct Band {
    int level;
    std::vector<float> starts;
  };
  const Band bands[] = {{1, {0, 13, 31, 55, 73, 91.5f}},    {6, {0, 13, 36.5f, 55, 72.5f, 87}},
                        {21, {0, 7.5f, 31, 55, 72.5f, 91.5f}}, {41, {0, 12.5f, 36, 55, 67, 87}},
                        {61, {0, 17, 33, 45.5f, 60, 83.5f}},  {81, {0, 20.5f, 36, 45, 60, 77.5f}},
                        {200, {0, 20.5f, 36, 45, 60, 77.5f}}};
  const std::vector<float> speeds{0.2f, 1.2f, 1.5f, 2.0f, 1.2f, 0.2f};
  for (const Band& band : bands) {
    // The six speeds are the same in every band; only the places where the zones start differ. The
    // fastest zone, 2.0, runs from 55 to 73 at level 1 but from 45 to 60 at level 81.
    const auto& states = Table().GetGameConfigByLevel(band.level)->speedConfig.speedStates;
    ASSERT_EQ(states.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(states[i].process, band.starts[i]) << band.level << " zone " << i;
      EXPECT_EQ(states[i].speed, speeds[i]) << band.level << " zone " << i;
    }
  }
  // The band's last level keeps it, the next level starts the next one.
  EXPECT_EQ(Table().GetGameConfigByLevel(5)->speedConfig.speedStates[2].process, 31.0f);
  EXPECT_EQ(Table().GetGameConfigByLevel(80)->speedConfig.speedStates[3].process, 45.5f);
}

TEST(SpeedTable, TheGaugePositionGivesItsZonesRatio) {
  const SpeedConfig& level1 = Table().GetGameConfigByLevel(1)->speedConfig;
  const std::pair<float, float> cases[] = {{0, 0.2f},   {12.99f, 0.2f}, {13, 1.2f}, {54.99f, 1.5f}, {55, 2.0f},
                                           {72.99f, 2.0f}, {73, 1.2f},   {91.5f, 0.2f}, {100, 0.2f}, {-1, 1.0f}};
  // A zone includes its start and ends just before the next one: 12.99 still gives 0.2, 13 gives
  // 1.2. The last zone has no end, so 100 gives 0.2. A position before the first start falls back
  // to the neutral 1.0, as an empty table does.
  for (const auto& [position, ratio] : cases) EXPECT_EQ(level1.GetSpeedRatioByProcess(position), ratio) << position;
  EXPECT_EQ(SpeedConfig{}.GetSpeedRatioByProcess(50), 1.0f) << "an empty table";
  // Out of order as given, looked up in order.
  SpeedConfig shuffled{{{50, 2.0f}, {0, 0.2f}, {20, 1.5f}}};
  // Position 30 lies between the starts 20 and 50, so the answer is the speed of the zone at 20,
  // although 50 is listed first.
  EXPECT_EQ(shuffled.GetSpeedRatioByProcess(30), 1.5f);
}

TEST(SpeedTable, RandomSpeedsAreTheTablesDistinctOnesAndFastOnesFromTheUpperHalf) {
  // The fixed seed makes the 400 draws the same in each run, enough for every possible speed to
  // turn up in the sets.
  engine::Random::InitState(7);
  const SpeedConfig& table = Table().GetGameConfigByLevel(1)->speedConfig;
  // Six zones but four speeds, since 0.2 and 1.2 each occur twice. The upper half of the four is
  // 1.5 and 2.0, which is what the fast draws may give.
  EXPECT_EQ(table.DistinctSpeeds(), (std::vector<float>{0.2f, 1.2f, 1.5f, 2.0f}));
  std::set<float> fast, any;
  for (int i = 0; i < 400; ++i) {
    fast.insert(table.GetSpeedRandom(true));
    any.insert(table.GetSpeedRandom(false));
  }
  EXPECT_EQ(fast, (std::set<float>{1.5f, 2.0f}));
  EXPECT_EQ(any, (std::set<float>{0.2f, 1.2f, 1.5f, 2.0f}));
}

TEST(LevelTable, TheShippedFileIsTheSeededDrawOfTheRules) {
  GameLevelConfig drawn;
  drawn.GenerateData(GameLevelConfig::SeededDraw(GameLevelConfig::kShippedSeed));
  std::ifstream in(std::string(KAVRA_SOURCE_DIR) + "/content/minigames/fish_race_levels.json");
  std::stringstream text;
  text << in.rdbuf();
  // Compares the whole text, including the final newline. A changed rule, another order of random
  // draws or other formatting each makes it differ until the file is generated again. A file that
  // cannot be opened reads as empty text and fails as well.
  EXPECT_EQ(GameLevelConfig::FormatTable(drawn.ToJson(GameLevelConfig::kShippedSeed)) + "\n", text.str())
      << "regenerate with: fishrace-levels content/minigames/fish_race_levels.json";
  // The loop indexes both tables, so their sizes must agree first. Its messages print i + 1, the
  // level number.
  ASSERT_EQ(drawn.GameConfigs.size(), Table().GameConfigs.size());
  for (std::size_t i = 0; i < drawn.GameConfigs.size(); ++i) {
    EXPECT_EQ(drawn.GameConfigs[i].mainPathData, Table().GameConfigs[i].mainPathData) << i + 1;
    EXPECT_EQ(drawn.GameConfigs[i].subSkin, Table().GameConfigs[i].subSkin) << i + 1;
  }
}

TEST(LevelTable, MalformedDataIsRefusedWithWhatIsWrong) {
  const char* cases[] = {
      R"({"levels": [{"level": 2}]})",
      R"({"levels": [{"level": 1, "time_of_travel": 20, "sensitivity": 1, "obstacles": [[3, 7]], "bot_kinds": [226, 226, 226], "bot_stars": [0, 0, 0], "speed": []}]})",
      R"({"levels": [{"level": 1, "time_of_travel": 20, "sensitivity": 1, "obstacles": [], "bot_kinds": [226], "bot_stars": [0], "speed": []}]})",
      R"({"nothing": true})",
  };
  for (const char* text : cases) {
    // All the texts are valid JSON, so the exception must come from FromJson: a parse error is not
    // a std::runtime_error. The rows include a first level numbered 2, one bot where three are
    // needed, and an object without levels.
    EXPECT_THROW(GameLevelConfig::FromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
  }
}

}  // namespace
