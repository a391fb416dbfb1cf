#pragma once
// The mini-game frame's way to the server: a game's levels and the submit
// of a round's stars. A failure shows the server's message in the scene's
// notice pop-up. Without a server client (a scene run on its own) the level
// select gets an empty list and the win pop-up no rewards.
#include <functional>
#include <string>
#include <vector>

#include "minigames/LevelSelectData.h"
#include "server/Records/MiniGameRecords.h"

namespace MiniGame {

class ApiMapping {
 public:
  static void GetListLevel(int gameId, std::function<void(UILevelSelectData)> onComplete);
  static void SubmitEndGame(int gameId, int levelId, int star,
                            std::function<void(std::vector<MiniGameData::RewardAfterPlayingRoundData>)> onComplete);
  static void ShowPopupMessage(const std::string& message);
};

}  // namespace MiniGame
