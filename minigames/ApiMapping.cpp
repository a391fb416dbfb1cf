/*
 * Passes mini-game requests to the API caller and turns the level answer into the data the level
 * selection shows. GetListLevel hands the answer to MapData before calling back, while
 * SubmitEndGame passes the rewards on unchanged. A failed request shows its message as a popup and
 * does not call onComplete. Without an API caller, onComplete gets an empty result at once.
 */
#include "minigames/ApiMapping.h"

#include <utility>

#include <fmt/format.h>

#include "frame/Services.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"

namespace MiniGame {

// Each bound belongs to the lower group: level 40 gives 0, 41 and 80 give 1, 81 gives 2.
int UILevelSelectItemData::BackgroundIdForLevel(int level) {
  if (level <= 40) return 0;
  if (level <= 80) return 1;
  return 2;
}

// Appends to items without clearing them, so mapping twice into one object would list the levels
// twice.
void UILevelSelectData::MapData(int gameId, const MiniGameData::GameLevelData& levelState) {
  currentLevel = levelState.currentLevel;
  totalStar = levelState.totalStars;
  hasRewardByStar = levelState.hasReward;
  const std::string prefix = API::MiniGame::GetPrefixLevelName(gameId);
  for (const MiniGameData::GameLevelInfo& info : levelState.levels) {
    UILevelSelectItemData item;
    item.id = info.id;
    item.level = info.level;
    item.backgroundId = UILevelSelectItemData::BackgroundIdForLevel(info.level);
    item.levelName = fmt::format("{0} {1}", prefix, info.level);
    item.starCurrent = info.star;
    items.push_back(std::move(item));
  }
}

void ApiMapping::GetListLevel(int gameId, std::function<void(UILevelSelectData)> onComplete) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (onComplete) onComplete(UILevelSelectData{});
    return;
  }
  api->GetListLevel(
      gameId,
      [gameId, onComplete = std::move(onComplete)](MiniGameData::GameLevelData answer) {
        UILevelSelectData data;
        data.MapData(gameId, answer);
        if (onComplete) onComplete(std::move(data));
      },
      [](int, const std::string& message) { ShowPopupMessage(message); });
}

void ApiMapping::SubmitEndGame(
    int gameId, int levelId, int star,
    std::function<void(std::vector<MiniGameData::RewardAfterPlayingRoundData>)> onComplete) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (onComplete) onComplete({});
    return;
  }
  api->SubmitEndGame(
      gameId, levelId, star,
      [onComplete = std::move(onComplete)](std::vector<MiniGameData::RewardAfterPlayingRoundData> rewards) {
        if (onComplete) onComplete(std::move(rewards));
      },
      [](int, const std::string& message) { ShowPopupMessage(message); });
}

void ApiMapping::ShowPopupMessage(const std::string& message) {
  // The frame may be gone when an answer arrives; the message is then dropped.
  if (UIGameManager* frame = CurrentFrame()) frame->ShowNoti(message);
}

}  // namespace MiniGame
