/*
 * Turns the acts a player performs into experience, levels and opened islands. ReadLevels checks
 * the rules and puts them into the content; GainExperience then applies them to the player's
 * stored level and counters. A level-up also leaves a mark, which LevelDocumentFields uses to show
 * the finished level once and then clears. GainExperience and SetLevel open no transaction, so
 * callers that want their writes kept together must hold one.
 */
#include "local_server/families/Levels.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace localserver {
namespace {

using nlohmann::json;

// Per player: the experience towards the next level, and the level whose
// full bar the document still has to show once (0: none).
constexpr const char* kExperience = "level.experience";
// Set by GainExperience, and cleared by LevelDocumentFields once shown or by SetLevel.
constexpr const char* kFinishedUnshown = "level.finished_unshown";

// Goes through the openings of all levels so far, so a jump over several levels misses none.
// Repeating it is harmless, and it never locks: an island stays open when SetLevel lowers the
// level.
void OpenIslandsUpTo(Database& db, const LevelRules& rules, std::int64_t playerId, int level) {
  for (const IslandOpening& opening : rules.islands) {
    if (opening.level > level) continue;
    db.Prepare(
          "INSERT INTO player_islands (player_id, island_id, is_unlocked) VALUES (?, ?, 1) "
          "ON CONFLICT (player_id, island_id) DO UPDATE SET is_unlocked = 1")
        .Bind(playerId, opening.island)
        .Run();
  }
}

int LevelOf(Database& db, std::int64_t playerId) {
  auto q = db.Prepare("SELECT level FROM players WHERE id = ?");
  q.Bind(playerId);
  if (!q.Step()) throw RequestError(401, "Unauthenticated.");
  return static_cast<int>(q.Int(0));
}

Reply SetLevelForDeveloper(RequestContext& ctx) {
  // Unknown to a server without developer commands, as any other path it does not serve.
  if (!ctx.settings().developerCommands) return Fail(404, "Not found.");
  const GameContent& content = ctx.catalogue().content();
  // The max keeps the upper bound from falling below the lower one.
  const int level = static_cast<int>(ctx.form.Int("level", 1, std::max(1, content.levels.lastLevel)));
  RequirePlayer(ctx);
  Database::Transaction transaction(ctx.db());
  SetLevel(ctx.db(), content, ctx.playerId, level);
  transaction.Commit();
  return Ok({{"level", level}});
}

}  // namespace

// Returns 0 when there is no next level, which the callers test for. With steps from 1 (100, 20
// more per level) and from 5 (300, 50 more), level 3 needs 100 + 2 * 20 = 140 and level 6 needs
// 300 + 50 = 350.
std::int64_t LevelRules::ToNext(int level) const {
  if (level >= lastLevel || steps.empty()) return 0;
  const LevelStep* step = &steps.front();
  for (const LevelStep& s : steps) {
    // Takes the last step that fits, which is the right one because ReadLevels insists on rising
    // starts.
    if (s.from <= level) step = &s;
  }
  return step->experience + step->morePerLevel * std::max(0, level - step->from);
}

// An act the rules do not name earns nothing and is no error.
std::int64_t LevelRules::ForAct(std::string_view act) const {
  auto it = acts.find(act);
  return it != acts.end() ? it->second : 0;
}

// Fills a local copy and moves it into the content at the end, so a fault that throws leaves the
// earlier rules as they were.
void ReadLevels(const json& doc, int lastLevel, GameContent& content) {
  LevelRules rules;
  rules.lastLevel = lastLevel;
  if (rules.lastLevel < 1 || rules.lastLevel > 10'000) throw std::runtime_error("the last level must be 1 to 10000");
  for (const auto& [name, value] : doc.at("acts").items()) {
    const std::int64_t points = value.get<std::int64_t>();
    if (points < 0 || points > 1'000'000) throw std::runtime_error(fmt::format("act {} earns {}", name, points));
    rules.acts.emplace(name, points);
  }
  int previous = 0;
  for (const json& s : doc.at("steps")) {
    LevelStep step{s.at("from").get<int>(), s.at("experience").get<std::int64_t>(),
                   s.value("more_per_level", std::int64_t{0})};
    if (previous == 0 && step.from != 1) throw std::runtime_error("the first step starts at level 1");
    if (step.from <= previous) throw std::runtime_error(fmt::format("step {} is not above the one before", step.from));
    // At least 1 experience keeps 0 free to mean the last level, and makes the loop in
    // GainExperience use up experience at each turn.
    if (step.experience < 1 || step.experience > 1'000'000'000 || step.morePerLevel < 0 ||
        step.morePerLevel > 1'000'000) {
      throw std::runtime_error(fmt::format("step {} needs 1 or more experience and no negative growth", step.from));
    }
    previous = step.from;
    rules.steps.push_back(step);
  }
  if (rules.steps.empty()) throw std::runtime_error("there is no step");
  std::set<int> opened;
  for (const json& i : doc.at("islands")) {
    IslandOpening opening{i.at("island").get<int>(), i.at("level").get<int>()};
    // The check is skipped while no islands are loaded, so they must be read first for it to work.
    if (!content.islands.empty() && content.FindIsland(opening.island) == nullptr) {
      throw std::runtime_error(fmt::format("island {} is not in islands.json", opening.island));
    }
    if (!opened.insert(opening.island).second) throw std::runtime_error(fmt::format("island {} twice", opening.island));
    if (opening.level < 2 || opening.level > rules.lastLevel) {
      throw std::runtime_error(fmt::format("island {} opens at level {}", opening.island, opening.level));
    }
    rules.islands.push_back(opening);
  }
  content.levels = std::move(rules);
}

void GainExperience(Database& db, const GameContent& content, std::int64_t playerId, std::string_view act,
                    std::int64_t times, std::int64_t extra) {
  const LevelRules& rules = content.levels;
  // Negative times or extra count as 0, so a call cannot take experience away.
  const std::int64_t points = rules.ForAct(act) * std::max<std::int64_t>(0, times) + std::max<std::int64_t>(0, extra);
  if (points == 0) return;
  int level = LevelOf(db, playerId);
  if (rules.ToNext(level) == 0) return;  // the last level
  std::int64_t experience = Experience(db, playerId) + points;
  const int before = level;
  // One gain can pass several levels. At level 1 with needs of 100 and 120, 250 experience leaves
  // 150, then 30, and the player is at level 3.
  for (std::int64_t need = rules.ToNext(level); need > 0 && experience >= need; need = rules.ToNext(level)) {
    experience -= need;
    ++level;
  }
  // At the last level there is nothing to gather for, so the rest is dropped.
  if (rules.ToNext(level) == 0) experience = 0;
  SetCounter(db, playerId, kExperience, experience);
  if (level == before) return;
  db.Prepare("UPDATE players SET level = ? WHERE id = ?").Bind(level, playerId).Run();
  // Only the last level finished is remembered: going from 1 to 3 shows level 2 with a full bar,
  // not level 1.
  SetCounter(db, playerId, kFinishedUnshown, level - 1);
  OpenIslandsUpTo(db, rules, playerId, level);
}

std::int64_t Experience(Database& db, std::int64_t playerId) { return CounterValue(db, playerId, kExperience); }

// Does not check the level; the developer route limits it beforehand. Clearing the mark keeps an
// earlier level-up from being shown afterwards.
void SetLevel(Database& db, const GameContent& content, std::int64_t playerId, int level) {
  db.Prepare("UPDATE players SET level = ? WHERE id = ?").Bind(level, playerId).Run();
  SetCounter(db, playerId, kExperience, 0);
  SetCounter(db, playerId, kFinishedUnshown, 0);
  OpenIslandsUpTo(db, content.levels, playerId, level);
}

json LevelDocumentFields(Database& db, const GameContent& content, const Player& player) {
  const LevelRules& rules = content.levels;
  json islands = json::array();
  for (const IslandOpening& opening : rules.islands) {
    // Goes by the player's real level, so a new island is already listed while the finished level
    // is still shown.
    if (opening.level > player.level) continue;
    const IslandPlan* island = content.FindIsland(opening.island);
    const std::string name = island != nullptr ? island->name : std::string();
    islands.push_back({{"id", opening.island}, {"name", name}, {"message", "A new island to sail to: " + name + "!"}});
  }
  int shownLevel = player.level;
  std::int64_t experience = Experience(db, player.id);
  std::int64_t need = rules.ToNext(player.level);
  const std::int64_t finished = CounterValue(db, player.id, kFinishedUnshown);
  // A mark that is not below the player's level is ignored.
  if (finished > 0 && finished < player.level) {
    shownLevel = static_cast<int>(finished);
    need = rules.ToNext(shownLevel);
    // Changes the shown value only. The stored experience stays, and the next read shows it with
    // the new level.
    experience = need;
    SetCounter(db, player.id, kFinishedUnshown, 0);
  }
  return {{"current_level", shownLevel},
          {"next_level", shownLevel + 1},
          {"current_xp", experience},
          {"xp_to_up_level", need},
          {"last_unlocked_islands", std::move(islands)}};
}

void AddLevelRoutes(Router& router) { router.Add("PATCH", "dev/level", SetLevelForDeveloper); }

}  // namespace localserver
