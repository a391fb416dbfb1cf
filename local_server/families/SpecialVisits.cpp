#include "local_server/families/SpecialVisits.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Content.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace localserver {
namespace {

constexpr const char* kVisitColumns =
    "visit_id, player_id, customer_id, started_at, ended_at, shells_claimed, rewarded, interacted, chased";

SpecialVisit ReadVisit(const Statement& row) {
  SpecialVisit v;
  v.id = row.Int(0);
  v.playerId = row.Int(1);
  v.customerId = static_cast<int>(row.Int(2));
  v.startedAt = row.Int(3);
  if (!row.IsNull(4)) v.endedAt = row.Int(4);
  v.shellsClaimed = row.Int(5);
  v.rewarded = row.Int(6) != 0;
  v.interacted = row.Int(7) != 0;
  v.chased = row.Int(8) != 0;
  return v;
}

}  // namespace

std::optional<SpecialVisit> FindVisit(Database& db, std::int64_t playerId, std::int64_t visitId) {
  auto q = db.Prepare(fmt::format("SELECT {} FROM special_visits WHERE visit_id = ? AND player_id = ?", kVisitColumns));
  q.Bind(visitId, playerId);
  if (!q.Step()) return std::nullopt;
  return ReadVisit(q);
}

std::optional<SpecialVisit> LatestVisitOf(Database& db, std::int64_t playerId, int customerId) {
  auto q = db.Prepare(fmt::format(
      "SELECT {} FROM special_visits WHERE player_id = ? AND customer_id = ? ORDER BY visit_id DESC LIMIT 1",
      kVisitColumns));
  q.Bind(playerId, customerId);
  if (!q.Step()) return std::nullopt;
  return ReadVisit(q);
}

std::int64_t DroppableShells(const Customer& customer, const SpecialVisit& visit, std::int64_t now) {
  const ShellDrops& drops = customer.drops;
  if (customer.claimShell <= 0 || drops.perAct <= 0 || !(drops.actSeconds > 0)) return 0;
  // Whole seconds on the server's clock: an end is taken as the end of its
  // second, so rounding never refuses honest play.
  const std::int64_t end = visit.endedAt ? *visit.endedAt + 1 : now + 1;
  const double elapsed = static_cast<double>(std::max<std::int64_t>(0, end - visit.startedAt));
  std::int64_t acts = (drops.firstActAtOnce ? 1 : 0) + static_cast<std::int64_t>(std::floor(elapsed / drops.actSeconds));
  if (drops.mostActsPerVisit > 0) acts = std::min<std::int64_t>(acts, drops.mostActsPerVisit);
  return acts * drops.perAct;
}

void AddClaimedShells(Database& db, std::int64_t visitId, std::int64_t shells) {
  db.Prepare("UPDATE special_visits SET shells_claimed = shells_claimed + ? WHERE visit_id = ?")
      .Bind(shells, visitId)
      .Run();
}

void MarkVisit(Database& db, std::int64_t visitId, VisitMark mark) {
  const char* column = mark == VisitMark::Rewarded ? "rewarded" : mark == VisitMark::Interacted ? "interacted" : "chased";
  db.Prepare(fmt::format("UPDATE special_visits SET {} = 1 WHERE visit_id = ?", column)).Bind(visitId).Run();
}

namespace {

// When the next visit may begin at the earliest, in microseconds: one per
// period the clock could bring a special customer in, counted on from the
// last visit (a quiet spell banks a few).
constexpr const char* kNextVisitMicros = "special_visit.next_us";

constexpr double kMicros = 1e6;

// The shortest time between two special customers the player's clock can
// bring, in seconds; none when it brings none.
std::optional<double> SecondsPerSpecialVisit(const Player& player, const ShellClaimRules& rules) {
  const double period = player.customerSpawnRate;
  if (!(period > 0) || player.rareCustomerSpawnRate < 0) return std::nullopt;
  // Each promote press brings the next customer a share of a period closer.
  const double fastest = period / (1 + rules.promotePeriodShare * period / rules.promotePressSeconds);
  // A rate of p lets floor(p) + 1 of 100 periods bring a special customer.
  const double odds = std::min(1.0, (std::floor(player.rareCustomerSpawnRate) + 1) / 100);
  return fastest / odds;
}

}  // namespace

Reply StartSpecialVisit(RequestContext& ctx) {
  const int customerId = static_cast<int>(ctx.PathInt("customerId"));
  const Customer* customer = ctx.catalogue().content().FindCustomer(customerId);
  if (customer == nullptr) return Fail(404, "Customer not found.");
  if (!customer->special()) return Fail(400, fmt::format("{} is no special customer.", customer->name));
  const Player player = RequirePlayer(ctx);
  const ShellClaimRules& rules = ctx.catalogue().content().shellClaims;
  const std::optional<double> every = SecondsPerSpecialVisit(player, rules);
  if (!every) return Fail(400, "No special customer comes to this restaurant.");
  if (static_cast<double>(ctx.Now() + 1 - player.createdAt) < rules.specialFirstArrivalSeconds) {
    return Fail(400, "No special customer can come in yet.");
  }
  Database& db = ctx.db();
  const std::int64_t interval = static_cast<std::int64_t>(std::ceil(*every * kMicros));
  const std::int64_t now = (ctx.Now() + 1) * static_cast<std::int64_t>(kMicros);
  const std::int64_t next = CounterValue(db, player.id, kNextVisitMicros);
  if (next > now + (rules.specialVisitsAtOnce - 1) * interval) {
    return Fail(400, "No special customer can come in yet.");
  }
  Database::Transaction transaction(db);
  AddToCounter(db, player.id, kNextVisitMicros, std::max(next, now) + interval - next);
  // One special customer at a time: this visit ends the one before it.
  db.Prepare("UPDATE special_visits SET ended_at = ? WHERE player_id = ? AND ended_at IS NULL")
      .Bind(ctx.Now(), player.id)
      .Run();
  db.Prepare("INSERT INTO special_visits (player_id, customer_id, started_at) VALUES (?, ?, ?)")
      .Bind(player.id, customer->id, ctx.Now())
      .Run();
  const std::int64_t visitId = db.LastInsertId();
  transaction.Commit();
  return Ok({{"visit_id", visitId}, {"customer_id", customer->id}});
}

}  // namespace localserver
