// Daily tasks (their progress restarts each UTC day) and achievements, their
// rewards, and the progress the client reports.
//
// The server counts what it sees itself: serves, purchases, harvests,
// mini-game rounds, the days the restaurant was opened (the first full
// profile of each day) and the trash the shell claims paid. Reports of those
// kinds are answered but not counted, so a client cannot add to them. Of the
// kinds only the client sees, a meeting with a special customer and a chase
// count once per visit the server handed out (SpecialVisits.h), and ads
// watched and promote presses no faster than an ad lasts and the button can
// be pressed.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/SpecialVisits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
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
  static const std::set<std::string> kServerKinds = {"serve_customer", "purchase",       "harvested",
                                                     "play_mini_game", "clean_up_trash", "login"};
  return kServerKinds.count(type) > 0;
}

const std::set<std::string>& ReportedKinds() {
  static const std::set<std::string> kKinds = {"watch_ad", "chase", "interact", "promote_restaurant"};
  return kKinds;
}

// The special customer a chase or an interaction names.
const Customer& RequireSpecialCustomer(const RequestContext& ctx, const std::string& type) {
  const int id = static_cast<int>(ctx.form.Int("customer_id", 1, 1000000));
  const Customer* customer = ctx.catalogue().content().FindCustomer(id);
  const bool ok = customer != nullptr && customer->special() && (type != "chase" || customer->troublemaker);
  if (!ok) {
    throw RequestError(400, type == "chase" ? "Only troublemakers are chased." : "That is not a special customer.");
  }
  return *customer;
}

// Uses the latest visit of the customer not counted yet for this kind of
// report; 400 when there is none.
void UseVisit(RequestContext& ctx, std::int64_t playerId, const Customer& customer, const std::string& type) {
  const bool chase = type == "chase";
  auto q = ctx.db().Prepare(fmt::format(
      "SELECT visit_id FROM special_visits WHERE player_id = ? AND customer_id = ? AND {} = 0 "
      "ORDER BY visit_id DESC LIMIT 1",
      chase ? "chased" : "interacted"));
  q.Bind(playerId, customer.id);
  if (!q.Step()) throw RequestError(400, fmt::format("There is no visit of {} left to count.", customer.name));
  MarkVisit(ctx.db(), q.Int(0), chase ? VisitMark::Chased : VisitMark::Interacted);
}

// Counts at most as many of `amount` events as can have happened by now,
// one per `seconds` and no more than `bankSeconds` of them at once; the
// player's counter `name` keeps when the last one counted happened.
int Paced(RequestContext& ctx, std::int64_t playerId, const std::string& name, int amount, double seconds,
          double bankSeconds) {
  constexpr double kMicros = 1e6;
  Database& db = ctx.db();
  const std::int64_t end = (ctx.Now() + 1) * static_cast<std::int64_t>(kMicros);  // the end of this second
  const std::int64_t each = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds * kMicros)));
  const std::int64_t last = CounterValue(db, playerId, name);
  const std::int64_t from = std::max(last, end - static_cast<std::int64_t>(std::ceil(bankSeconds * kMicros)));
  const std::int64_t counted = std::clamp<std::int64_t>((end - from) / each, 0, amount);
  if (counted > 0) AddToCounter(db, playerId, name, from + counted * each - last);
  return static_cast<int>(counted);
}

// Promote presses banked at most: a batch of presses comes every few seconds.
constexpr double kPromoteBankSeconds = 10;

Reply ReportProgress(RequestContext& ctx, const Kind& kind) {
  const std::string type = ctx.form.Text("type");
  if (!CountedByServer(type) && !ReportedKinds().count(type)) return Fail(400, "Unknown mission type.");
  const Player player = RequirePlayer(ctx);
  if (CountedByServer(type)) return Ok(nullptr, "Counted by the server.");
  const GameContent& content = ctx.catalogue().content();
  Database::Transaction transaction(ctx.db());
  int amount = 1;
  if (type == "chase" || type == "interact") {
    // Counted for both once per visit, with the task report.
    if (!kind.daily) return Ok(nullptr, "Counted with the task report.");
    const Customer& customer = RequireSpecialCustomer(ctx, type);
    UseVisit(ctx, player.id, customer, type);
    CountMission(ctx.db(), content, player.id, type, 1, ctx.Now());
    transaction.Commit();
    return Ok();
  }
  const std::string pace = fmt::format("report_pace.{}.{}", kind.name, type);
  if (type == "promote_restaurant") {
    const int reported = kind.daily ? 1 : static_cast<int>(ctx.form.Int("quantity", 1, 10000));
    const double press = content.shellClaims.promotePressSeconds;
    amount = Paced(ctx, player.id, pace, reported, press, kPromoteBankSeconds);
  } else if (type == "watch_ad") {
    amount = Paced(ctx, player.id, pace, 1, content.secondsPerAd, content.secondsPerAd);
  }
  if (amount > 0) {
    CountMission(ctx.db(), content, player.id, type, amount, ctx.Now(),
                 kind.daily ? MissionScope::Tasks : MissionScope::Achievements);
  }
  transaction.Commit();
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
