#pragma once
// Mini-games: the game list, a game's levels, the end-of-level rewards and
// the star rewards.
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/MiniGameId.h"

namespace API::MiniGame {

// The id when it is a declared mini-game, else UNKNOWN (-1).
Id ConvertToEnum(int id);
// The word that precedes a level number: "Shift " (Prep Rumble), "Race "
// (Fish Race), "Round " (Chirashi); empty for any other id.
std::string GetPrefixLevelName(int id);
std::string GetPrefixLevelName(Id id);

}  // namespace API::MiniGame

namespace MiniGameData {

// One mini-game of the list.
struct ListMiniGame {
  std::string name;
  int id = 0;
  std::string description;
  bool isLocked = false;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("name", &ListMiniGame::name), Field("id", &ListMiniGame::id),
                      Field("description", &ListMiniGame::description),
                      Field("isLocked", "is_locked", &ListMiniGame::isLocked)};
  }
};

struct GameLevelInfo {
  int id = 0;
  int mini_game_id = 0;
  int level = 0;
  int star = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("id", &GameLevelInfo::id), Field("mini_game_id", &GameLevelInfo::mini_game_id),
                      Field("level", &GameLevelInfo::level), Field("star", &GameLevelInfo::star)};
  }
};

// The answer of a mini-game's levels.
struct GameLevelData {
  int currentLevel = 0;
  int totalStars = 0;
  bool hasReward = false;
  std::vector<GameLevelInfo> levels;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("currentLevel", "current_level", &GameLevelData::currentLevel),
                      Field("totalStars", "total_stars", &GameLevelData::totalStars),
                      Field("hasReward", "has_reward", &GameLevelData::hasReward),
                      Field("levels", &GameLevelData::levels)};
  }
};

// One reward of the end-of-level answer.
struct RewardAfterPlayingRoundData {
  std::string rewardName;
  int id = 0;
  int quantity = 0;
  std::string ingredientImageUrl;

  static auto Fields() {
    using engine::json::Field;
    using T = RewardAfterPlayingRoundData;
    return std::tuple{Field("rewardName", "name", &T::rewardName), Field("id", &T::id),
                      Field("quantity", &T::quantity), Field("ingredientImageUrl", "image", &T::ingredientImageUrl)};
  }
};

}  // namespace MiniGameData

struct MiniGameRewardByTypeData {
  int id = 0;  // the item id
  int quantity = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("id", "item_id", &MiniGameRewardByTypeData::id),
                      Field("quantity", "amount", &MiniGameRewardByTypeData::quantity)};
  }
};

// One entry of a mini-game's star-reward list.
struct RewardByStarData {
  int star = 0;
  MiniGameRewardByTypeData rewardData;
  bool canClaim = false;
  std::string claimedAt;
  int userMiniGameRewardID = 0;

  bool WasClaimed() const { return !claimedAt.empty(); }
  bool ShouldShowNoti() const { return canClaim && claimedAt.empty(); }

  static auto Fields() {
    using engine::json::Field;
    using T = RewardByStarData;
    return std::tuple{Field("star", &T::star), Field("rewardData", "reward", &T::rewardData),
                      Field("canClaim", "can_claim", &T::canClaim), Field("claimedAt", "claimed_at", &T::claimedAt),
                      Field("userMiniGameRewardID", "user_mini_game_reward_id", &T::userMiniGameRewardID)};
  }
};

// The "type" sent when a level is started: paid with a ticket or an ad, or
// a tutorial's lesson round, which the server grants a few times and free.
struct PlayMiniGameType {
  static constexpr const char* TYPE_MINI_GAME_TICKET = "ticket";
  static constexpr const char* TYPE_AD = "watched_ad";
  static constexpr const char* TYPE_TUTORIAL = "tutorial";
};
