// Daily tasks (their progress restarts each UTC day) and achievements, their
// rewards, and the progress the client reports.
//
// The server counts what it sees itself: serves, purchases, harvests and
// mini-game rounds. Reports of those kinds are answered but not counted, so a
// client cannot add to them. The kinds only the client sees (trash cleaned,
// ads watched, troublemakers chased, special customers met, logins, promoting
// the restaurant) are counted from its reports, with their customer ids and
// quantities checked.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <set>

namespace localserver {
namespace {

using nlohmann::json;

struct Kind {
  const char* name;  // "task" or "achievement"
  bool daily;
  const std::vector<Mission>& (*missions)(const GameContent&);
};

const std::vector<Mission>& Tasks(const GameContent& content) { return content.tasks; }
const std::vector<Mission>& Achievements(const GameContent& content) { return content.achievements; }

constexpr Kind kTask{"task", true, Tasks};
constexpr Kind kAchievement{"achievement", false, Achievements};

std::int64_t PeriodOf(const Kind& kind, std::int64_t now) { return kind.daily ? DayNumber(now) : 0; }

struct Progress {
  int progress = 0;
  std::string completedAt;
  std::string rewardReceivedAt;
};

Progress LoadProgress(Database& db, std::int64_t playerId, const Kind& kind, int missionId, std::int64_t period) {
  auto q = db.Prepare(
      "SELECT progress, completed_at, reward_received_at FROM missions "
      "WHERE player_id = ? AND kind = ? AND mission_id = ? AND period = ?");
  q.Bind(playerId, kind.name, missionId, period);
  if (!q.Step()) return {};
  return {static_cast<int>(q.Int(0)), q.Text(1), q.Text(2)};
}

Reply List(RequestContext& ctx, const Kind& kind) {
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  const std::int64_t period = PeriodOf(kind, ctx.Now());
  json list = json::array();
  for (const Mission& m : kind.missions(content)) {
    const Progress p = LoadProgress(ctx.db(), player.id, kind, m.id, period);
    // The reward travels as the plain JSON text of one reward record.
    const json reward = {
        {"item_id", m.reward.id}, {"quantity", m.reward.quantity}, {"info", {{"name", content.ItemName(m.reward.id)}}}};
    list.push_back({{"id", m.id},
                    {"name", m.name},
                    {"description", m.description},
                    {"progress", p.progress},
                    {"target", m.target},
                    {"reward", reward.dump()},
                    {"reward_received_at", p.rewardReceivedAt},
                    {"completed_at", p.completedAt}});
  }
  return Ok(std::move(list));
}

Reply ClaimReward(RequestContext& ctx, const Kind& kind) {
  const int missionId = static_cast<int>(ctx.PathInt("missionId"));
  const GameContent& content = ctx.catalogue().content();
  const Mission* mission = nullptr;
  for (const Mission& m : kind.missions(content)) {
    if (m.id == missionId) mission = &m;
  }
  if (mission == nullptr) return Fail(404, fmt::format("There is no such {}.", kind.name));
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const std::int64_t period = PeriodOf(kind, ctx.Now());
  const Progress p = LoadProgress(db, player.id, kind, mission->id, period);
  if (p.completedAt.empty()) return Fail(400, fmt::format("This {} is not complete yet.", kind.name));
  if (!p.rewardReceivedAt.empty()) return Fail(400, "This reward was already claimed.");
  Database::Transaction transaction(db);
  Grant(db, content, player.id, mission->reward, ctx.Now());
  db.Prepare(
        "UPDATE missions SET reward_received_at = ? WHERE player_id = ? AND kind = ? AND mission_id = ? AND period = ?")
      .Bind(IsoTime(ctx.Now()), player.id, kind.name, mission->id, period)
      .Run();
  transaction.Commit();
  return Ok(json::array({{{"item_id", mission->reward.id},
                          {"quantity", mission->reward.quantity},
                          {"item", {{"name", content.ItemName(mission->reward.id)}}}}}));
}

bool CountedByServer(const std::string& type) {
  static const std::set<std::string> kServerKinds = {"serve_customer", "purchase", "harvested", "play_mini_game"};
  return kServerKinds.count(type) > 0;
}

const std::set<std::string>& ReportedKinds() {
  static const std::set<std::string> kKinds = {"clean_up_trash", "watch_ad", "chase",
                                               "interact",       "login",    "promote_restaurant"};
  return kKinds;
}

// The special customer a chase or an interaction names.
void RequireSpecialCustomer(const RequestContext& ctx, const std::string& type) {
  const int id = static_cast<int>(ctx.form.Int("customer_id", 1, 1000000));
  const Customer* customer = ctx.catalogue().content().FindCustomer(id);
  const bool ok = customer != nullptr && customer->special() && (type != "chase" || customer->troublemaker);
  if (!ok) {
    throw RequestError(400, type == "chase" ? "Only troublemakers are chased." : "That is not a special customer.");
  }
}

Reply ReportProgress(RequestContext& ctx, const Kind& kind) {
  const std::string type = ctx.form.Text("type");
  if (!CountedByServer(type) && !ReportedKinds().count(type)) return Fail(400, "Unknown mission type.");
  const Player player = RequirePlayer(ctx);
  if (CountedByServer(type)) return Ok(nullptr, "Counted by the server.");
  int amount = 1;
  if (kind.daily) {
    if (type == "clean_up_trash") amount = static_cast<int>(ctx.form.Int("quantity", 1, 100));
    if (type == "chase" || type == "interact") RequireSpecialCustomer(ctx, type);
  } else if (type == "promote_restaurant") {
    amount = static_cast<int>(ctx.form.Int("quantity", 1, 10000));
  }
  CountMission(ctx.db(), ctx.catalogue().content(), player.id, type, amount, ctx.Now(),
               kind.daily ? MissionScope::Tasks : MissionScope::Achievements);
  return Ok();
}

}  // namespace

void AddMissionRoutes(Router& router) {
  router.Add("GET", "task", [](RequestContext& ctx) { return List(ctx, kTask); });
  router.Add("GET", "achievement", [](RequestContext& ctx) { return List(ctx, kAchievement); });
  router.Add("PATCH", "task/{missionId}/reward", [](RequestContext& ctx) { return ClaimReward(ctx, kTask); });
  router.Add("PATCH", "achievement/{missionId}/reward",
             [](RequestContext& ctx) { return ClaimReward(ctx, kAchievement); });
  router.Add("PATCH", "task/progress", [](RequestContext& ctx) { return ReportProgress(ctx, kTask); });
  router.Add("PATCH", "achievement/progress", [](RequestContext& ctx) { return ReportProgress(ctx, kAchievement); });
}

}  // namespace localserver
