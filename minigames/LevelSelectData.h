#pragma once
// The level select's data, read from the server's level list of a game.
#include <string>
#include <vector>

#include "server/Records/MiniGameRecords.h"

namespace MiniGame {

struct UILevelSelectItemData {
  int id = 0;     // the level record's id on the server, sent back with the round's stars
  int level = 0;  // the level number
  int backgroundId = 0;
  std::string levelName;
  int starCurrent = 0;

  // 0 up to level 40, 1 for 41 to 80, 2 above.
  static int BackgroundIdForLevel(int level);
};

struct UILevelSelectData {
  int currentLevel = 0;
  int totalStar = 0;
  bool hasRewardByStar = false;
  std::vector<UILevelSelectItemData> items;

  // Copies the standing and appends one item per level, in the server's order.
  void MapData(int gameId, const MiniGameData::GameLevelData& levelState);
};

}  // namespace MiniGame
