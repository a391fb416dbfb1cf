// The seven-day sign-in calendar (Monday to Sunday, UTC): today's reward once
// a day, and making up the earliest missed day of the week for pearls, a few
// times a week, from the week after the player signed up on (the days
// before the sign-up were not missed).
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <map>

namespace localserver {
namespace {

using nlohmann::json;

// One player's claims in one week. Made-up days appear in the map like days claimed on time, so
// neither kind can be claimed again.
struct WeekState {
  std::map<int, std::string> received;  // day -> received at
  int makeupsUsed = 0;
};

// Rows are selected by week number, so a new week starts with no claims and a full make-up
// allowance without anything being reset.
WeekState LoadWeek(Database& db, std::int64_t playerId, std::int64_t week) {
  WeekState state;
  auto q = db.Prepare("SELECT day, received_at, made_up FROM attendance WHERE player_id = ? AND week = ?");
  q.Bind(playerId, week);
  while (q.Step()) {
    state.received[static_cast<int>(q.Int(0))] = q.Text(1);
    if (q.Int(2) != 0) ++state.makeupsUsed;
  }
  return state;
}

// The game shows no make-up in the week of the sign-up.
bool SignedUpThisWeek(const Player& player, std::int64_t now) {
  return WeekNumber(player.createdAt) == WeekNumber(now);
}

// The reference points into the catalogue's content, not to a copy. Handlers call this first, so
// the code after it can count on at least one day in the plan.
const AttendancePlan& RequirePlan(const RequestContext& ctx) {
  const AttendancePlan& plan = ctx.catalogue().content().attendance;
  if (plan.days.empty()) throw RequestError(404, "There is no sign-in calendar.");
  return plan;
}

Reply GetCalendar(RequestContext& ctx) {
  const AttendancePlan& plan = RequirePlan(ctx);
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  const WeekState week = LoadWeek(ctx.db(), player.id, WeekNumber(ctx.Now()));
  json rewards = json::array();
  for (const AttendanceDay& day : plan.days) {
    auto received = week.received.find(day.day);
    rewards.push_back({{"id", day.reward.id},
                       {"quantity", day.reward.quantity},
                       {"day_of_week", day.day},
                       {"name", content.ItemName(day.reward.id)},
                       {"image", day.image},
                       {"rarity", day.rarity},
                       {"received_at", received != week.received.end() ? received->second : std::string()},
                       {"in_event", nullptr}});
  }
  // The floor of zero matters when the plan now allows fewer make-ups than were already used: 1
  // allowed and 2 used shows 0, not -1.
  const int makeupsLeft = SignedUpThisWeek(player, ctx.Now()) ? 0 : std::max(0, plan.makeupsPerWeek - week.makeupsUsed);
  return Ok({{"makeup_times_left", makeupsLeft},
             {"background_id", plan.backgroundId},
             {"current_day_of_week", DayOfWeek(ctx.Now())},
             {"rewards", std::move(rewards)}});
}

// Records the claim and grants its reward for both Mark and MakeUp. It opens no transaction
// itself, so the caller must hold one; otherwise a failing Grant could leave the day marked as
// received with nothing given. The row always carries the current week, and madeUp is what
// LoadWeek later counts against the allowance.
Reply Receive(RequestContext& ctx, const AttendanceDay& day, bool madeUp) {
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const GameContent& content = ctx.catalogue().content();
  db.Prepare("INSERT INTO attendance (player_id, week, day, received_at, made_up) VALUES (?, ?, ?, ?, ?)")
      .Bind(player.id, WeekNumber(ctx.Now()), day.day, IsoTime(ctx.Now()), madeUp)
      .Run();
  Grant(db, content, player.id, day.reward, ctx.Now());
  return Ok(json::array({RewardItemJson(content, day.reward)}));
}

Reply Mark(RequestContext& ctx) {
  const AttendancePlan& plan = RequirePlan(ctx);
  const Player player = RequirePlayer(ctx);
  const int today = DayOfWeek(ctx.Now());
  if (LoadWeek(ctx.db(), player.id, WeekNumber(ctx.Now())).received.count(today)) {
    return Fail(400, "You already checked in today.");
  }
  Database::Transaction transaction(ctx.db());
  // Indexing by today - 1 relies on the plan listing its days in order from day 1 with no gaps: on
  // day 3 it takes days[2].
  Reply reply = Receive(ctx, plan.days[static_cast<std::size_t>(today - 1)], false);
  transaction.Commit();
  return reply;
}

// The refusals run from sign-up week to used-up allowance to no missed day, and all of them come
// before the transaction, so a refused make-up costs no pearls.
Reply MakeUp(RequestContext& ctx) {
  const AttendancePlan& plan = RequirePlan(ctx);
  const Player player = RequirePlayer(ctx);
  const int today = DayOfWeek(ctx.Now());
  const WeekState week = LoadWeek(ctx.db(), player.id, WeekNumber(ctx.Now()));
  if (SignedUpThisWeek(player, ctx.Now())) return Fail(400, "Make-ups open in the week after you sign up.");
  if (week.makeupsUsed >= plan.makeupsPerWeek) return Fail(400, "No make-ups left this week.");
  const AttendanceDay* missed = nullptr;
  for (const AttendanceDay& day : plan.days) {
    // Today is left out because Mark still covers it. As the plan runs in day order, the first
    // match is the earliest: on day 4 with days 1 and 3 received, day 2 is made up, and a second
    // call finds nothing missed.
    if (day.day < today && !week.received.count(day.day)) {
      missed = &day;
      break;
    }
  }
  if (missed == nullptr) return Fail(400, "There is no missed day to make up.");
  // The charge, the attendance row and the reward share one transaction, and Commit is reached
  // only when all three went through, so an exception on the way never commits a payment without
  // its reward.
  Database::Transaction transaction(ctx.db());
  Spend(ctx.db(), player.id, Currency::Pearl, ctx.catalogue().ConfigMember("PEARL_COST", "MAKEUP_ATTENDANCE_PRICE", 5));
  Reply reply = Receive(ctx, *missed, true);
  transaction.Commit();
  return reply;
}

}  // namespace

void AddAttendanceRoutes(Router& router) {
  router.Add("GET", "attendance", GetCalendar);
  router.Add("PATCH", "attendance/mark", Mark);
  router.Add("PATCH", "attendance/makeup", MakeUp);
}

}  // namespace localserver
