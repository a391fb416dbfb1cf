// Writes the Fish Race level table: the level rules drawn once with the
// shipped seed. Run it after a change of the rules and commit the file.
//
//   fishrace-levels PATH [SEED]
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "minigames/FishRace/LevelConfig.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: fishrace-levels PATH [SEED]\n";
    return 2;
  }
  std::uint32_t seed = FishRace::GameLevelConfig::kShippedSeed;
  if (argc == 3) seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
  FishRace::GameLevelConfig table;
  table.GenerateData(FishRace::GameLevelConfig::SeededDraw(seed));
  std::ofstream out(argv[1]);
  if (!out) {
    std::cerr << "fishrace-levels: cannot write " << argv[1] << "\n";
    return 1;
  }
  out << FishRace::GameLevelConfig::FormatTable(table.ToJson(seed)) << "\n";
  std::cout << "fishrace-levels: wrote " << table.GameConfigs.size() << " levels (seed " << seed << ") to "
            << argv[1] << "\n";
  return 0;
}
