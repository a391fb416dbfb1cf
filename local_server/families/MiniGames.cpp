// Mini-games: the list, a game's levels and stars, starting a round (paid
// with a mini-game ticket or a rewarded ad, a few a day, or one of the few
// free rounds of a game's tutorial), submitting a round's stars for its
// rewards, and the rewards for total stars.
//
// A round's result is taken only for the round the player started and paid
// for: of its game, of the level it was started for (a round started
// without one is the current level's), which the player had reached (the
// level after the last one cleared with at least one star), and, when it
// wins stars, no sooner than such a round can be played. The best stars of
// a level count.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <fmt/format.h>

#include <limits>
#include <map>

namespace localserver {
namespace {

using nlohmann::json;

// A level's record id: the game's id times this, plus the level number.
constexpr int kLevelIdBase = 1000;
// The counter of a game's free tutorial rounds used, followed by the game's id.
constexpr const char* kTutorialRounds = "tutorial_rounds_";

const MiniGame& RequireGame(const RequestContext& ctx) {
  const MiniGame* game = ctx.catalogue().content().FindMiniGame(static_cast<int>(ctx.PathInt("gameId")));
  if (game == nullptr) throw RequestError(404, "Mini-game not found.");
  return *game;
}

struct Standing {
  std::map<int, int> stars;  // level -> best stars
  int currentLevel = 1;
  int totalStars = 0;
};

Standing LoadStanding(Database& db, std::int64_t playerId, const MiniGame& game) {
  Standing s;
  auto q = db.Prepare("SELECT level, star FROM minigame_levels WHERE player_id = ? AND game_id = ?");
  q.Bind(playerId, game.id);
  while (q.Step()) {
    const int stars = static_cast<int>(q.Int(1));
    s.stars[static_cast<int>(q.Int(0))] = stars;
    s.totalStars += stars;
  }
  while (s.currentLevel < game.levels) {
    auto it = s.stars.find(s.currentLevel);
    if (it == s.stars.end() || it->second < 1) break;
    ++s.currentLevel;
  }
  return s;
}

std::map<int, std::string> StarClaims(Database& db, std::int64_t playerId) {
  std::map<int, std::string> claims;
  auto q = db.Prepare("SELECT reward_id, claimed_at FROM minigame_star_claims WHERE player_id = ?");
  q.Bind(playerId);
  while (q.Step()) claims[static_cast<int>(q.Int(0))] = q.Text(1);
  return claims;
}

Reply ListGames(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  json list = json::array();
  for (const MiniGame& game : ctx.catalogue().content().miniGames) {
    list.push_back({{"name", game.name},
                    {"id", game.id},
                    {"description", game.description},
                    {"is_locked", player.level < game.level}});
  }
  return Ok(std::move(list));
}

Reply GetLevels(RequestContext& ctx) {
  const MiniGame& game = RequireGame(ctx);
  const Player player = RequirePlayer(ctx);
  const Standing s = LoadStanding(ctx.db(), player.id, game);
  const auto claims = StarClaims(ctx.db(), player.id);
  bool hasReward = false;
  for (const StarReward& reward : game.starRewards) {
    hasReward = hasReward || (s.totalStars >= reward.star && !claims.count(reward.id));
  }
  json levels = json::array();
  for (int level = 1; level <= game.levels; ++level) {
    auto it = s.stars.find(level);
    levels.push_back({{"id", game.id * kLevelIdBase + level},
                      {"mini_game_id", game.id},
                      {"level", level},
                      {"star", it != s.stars.end() ? it->second : 0}});
  }
  return Ok({{"current_level", s.currentLevel},
             {"total_stars", s.totalStars},
             {"has_reward", hasReward},
             {"levels", std::move(levels)}});
}

// A level named by its number (1 to the game's levels) or by its record id
// (the game's id times kLevelIdBase plus the number); 0 for a name of neither.
std::int64_t LevelNumber(const MiniGame& game, std::int64_t named) {
  const std::int64_t level =
      named >= 1 && named <= game.levels ? named : named - static_cast<std::int64_t>(game.id) * kLevelIdBase;
  return level >= 1 && level <= game.levels ? level : 0;
}

Reply Play(RequestContext& ctx) {
  const MiniGame& game = RequireGame(ctx);
  const std::string type = ctx.form.Text("type");
  if (type != "ticket" && type != "watched_ad" && type != "tutorial") {
    return Fail(400, "The type must be ticket, watched_ad or tutorial.");
  }
  // The level the round is for, when the game names it.
  std::int64_t level = 0;
  if (ctx.form.Has("level")) {
    level = LevelNumber(game, ctx.form.Int("level", 1, std::numeric_limits<std::int32_t>::max()));
    if (level == 0) return Fail(404, "Level not found.");
  }
  const Player player = RequirePlayer(ctx);
  if (player.level < game.level) return Fail(400, fmt::format("{} is locked.", game.name));
  Database& db = ctx.db();
  if (level > LoadStanding(db, player.id, game).currentLevel) return Fail(400, "That level is still locked.");
  Database::Transaction transaction(db);
  if (game.needsFish) {
    const std::int64_t fishId = ctx.form.Int("fish_id", 1, std::numeric_limits<std::int64_t>::max());
    auto q = db.Prepare("SELECT raced_at FROM player_fish WHERE id = ? AND player_id = ?");
    q.Bind(fishId, player.id);
    if (!q.Step()) return Fail(400, "That fish is not in your stable.");
    const std::int64_t rest = static_cast<std::int64_t>(ctx.catalogue().content().fishRestHours) * 3600;
    if (!q.IsNull(0) && ctx.Now() < q.Int(0) + rest) return Fail(400, "That fish is still resting.");
    db.Prepare("UPDATE player_fish SET raced_at = ? WHERE id = ?").Bind(ctx.Now(), fishId).Run();
  }
  if (type == "ticket") {
    Spend(db, player.id, Currency::Ticket, 1);
  } else if (type == "tutorial") {
    const std::string counter = fmt::format("{}{}", kTutorialRounds, game.id);
    if (CounterValue(db, player.id, counter) >= game.tutorialRounds) {
      return Fail(400, fmt::format("{} has no free tutorial round left.", game.name));
    }
    AddToCounter(db, player.id, counter, 1);
  } else {
    UseDaily(db, player.id, daily::kAdWatchTicket, ctx.catalogue().ConfigInt("MAX_AD_WATCH_TICKET", 1), ctx.Now(),
             "No more rounds for ads today.");
  }
  // A new round replaces one left unfinished.
  db.Prepare(
        "INSERT INTO minigame_rounds (player_id, game_id, started_at, level) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, game_id) DO UPDATE SET started_at = ?3, level = ?4")
      .Bind(player.id, game.id, ctx.Now(), level)
      .Run();
  CountMission(db, ctx.catalogue().content(), player.id, "play_mini_game", 1, ctx.Now());
  transaction.Commit();
  const auto after = LoadPlayer(db, player.id);
  return Ok(CurrencyJson(after.value_or(player)));
}

Reply SubmitRound(RequestContext& ctx) {
  const MiniGame& game = RequireGame(ctx);
  // The path names the level by its record id, as the level list gives it
  // (Fish Race), or by its number (Prep Rumble sends the round it played).
  // The two never meet: record ids start at the game's id times 1000.
  const std::int64_t level = LevelNumber(game, ctx.PathInt("level"));
  const int stars = static_cast<int>(ctx.form.Int("star", 0, 3));
  if (level == 0) return Fail(404, "Level not found.");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const GameContent& content = ctx.catalogue().content();
  const std::int64_t currentLevel = LoadStanding(db, player.id, game).currentLevel;
  if (level > currentLevel) return Fail(400, "That level is still locked.");
  auto round = db.Prepare("SELECT started_at, level FROM minigame_rounds WHERE player_id = ? AND game_id = ?");
  round.Bind(player.id, game.id);
  if (!round.Step()) return Fail(400, "Start a round before submitting it.");
  const std::int64_t startedAt = round.Int(0);
  const std::int64_t roundLevel = round.Int(1) != 0 ? round.Int(1) : currentLevel;
  if (level != roundLevel) return Fail(400, "That result is for another round than the one started.");
  if (stars > 0 && ctx.Now() - startedAt < game.shortestRoundSeconds) {
    return Fail(400, "That round ended sooner than it can be played.");
  }
  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM minigame_rounds WHERE player_id = ? AND game_id = ?").Bind(player.id, game.id).Run();
  db.Prepare(
        "INSERT INTO minigame_levels (player_id, game_id, level, star) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, game_id, level) DO UPDATE SET star = MAX(star, ?4)")
      .Bind(player.id, game.id, level, stars)
      .Run();
  json rewards = json::array();
  if (stars > 0) {
    const std::vector<ItemAmount>& lines = game.rewardsByStar[static_cast<std::size_t>(stars - 1)];
    GrantAll(db, content, player.id, lines, ctx.Now());
    for (const ItemAmount& line : lines) {
      rewards.push_back({{"name", content.ItemName(line.id)},
                         {"id", line.id},
                         {"quantity", line.quantity},
                         {"image", fmt::format("ingredient_{}", line.id)}});
    }
  }
  GainExperience(db, content, player.id, act::kMiniGameStar, stars);
  transaction.Commit();
  return Ok(std::move(rewards));
}

Reply ListStarRewards(RequestContext& ctx) {
  const MiniGame& game = RequireGame(ctx);
  const Player player = RequirePlayer(ctx);
  const Standing s = LoadStanding(ctx.db(), player.id, game);
  const auto claims = StarClaims(ctx.db(), player.id);
  json list = json::array();
  for (const StarReward& reward : game.starRewards) {
    auto claimed = claims.find(reward.id);
    const bool wasClaimed = claimed != claims.end();
    list.push_back({{"star", reward.star},
                    {"reward", {{"item_id", reward.reward.id}, {"amount", reward.reward.quantity}}},
                    {"can_claim", !wasClaimed && s.totalStars >= reward.star},
                    {"claimed_at", wasClaimed ? claimed->second : std::string()},
                    {"user_mini_game_reward_id", reward.id}});
  }
  return Ok(std::move(list));
}

Reply ClaimStarReward(RequestContext& ctx) {
  const MiniGame& game = RequireGame(ctx);
  const int rewardId = static_cast<int>(ctx.PathInt("rewardId"));
  const StarReward* reward = nullptr;
  for (const StarReward& r : game.starRewards) {
    if (r.id == rewardId) reward = &r;
  }
  if (reward == nullptr) return Fail(404, "Reward not found.");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  if (LoadStanding(db, player.id, game).totalStars < reward->star) {
    return Fail(400, fmt::format("Collect {} stars first.", reward->star));
  }
  Database::Transaction transaction(db);
  db.Prepare("INSERT OR IGNORE INTO minigame_star_claims (player_id, reward_id, claimed_at) VALUES (?, ?, ?)")
      .Bind(player.id, reward->id, IsoTime(ctx.Now()))
      .Run();
  if (db.Changes() == 0) return Fail(400, "This reward was already claimed.");
  Grant(db, ctx.catalogue().content(), player.id, reward->reward, ctx.Now());
  transaction.Commit();
  return Ok(RewardItemJson(ctx.catalogue().content(), reward->reward));
}

}  // namespace

void AddMiniGameRoutes(Router& router) {
  router.Add("GET", "mini-game", ListGames);
  router.Add("GET", "mini-game/{gameId}", GetLevels);
  router.Add("PATCH", "mini-game/{gameId}/play", Play);
  router.Add("PATCH", "mini-game/{gameId}/level/{level}/reward", SubmitRound);
  router.Add("GET", "mini-game/{gameId}/reward", ListStarRewards);
  router.Add("PATCH", "mini-game/{gameId}/reward/{rewardId}", ClaimStarReward);
}

}  // namespace localserver
