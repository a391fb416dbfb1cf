// The staff panel: the staff list, a member's detail with its attributes (and
// its requirements when asked for everything), and hiring or upgrading a
// member for shells: the member's price times the configured staff ratio of
// the next star.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/Levels.h"

#include <fmt/format.h>

#include <algorithm>

namespace localserver {
namespace {

using nlohmann::json;

// Throws a 404 for an unknown id, so the handlers need no null check; the reference points at the
// catalogue's own entry.
const StaffMember& RequireMember(const RequestContext& ctx) {
  const StaffMember* member = ctx.catalogue().content().FindStaff(static_cast<int>(ctx.PathInt("staffId")));
  if (member == nullptr) throw RequestError(404, "Staff member not found.");
  return *member;
}

Reply GetStaff(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  // Loaded once and shared by all members in the list.
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  json list = json::array();
  for (const StaffMember& member : ctx.catalogue().content().staff) list.push_back(StaffJson(member, holdings, player));
  return Ok(std::move(list));
}

Reply GetDetail(RequestContext& ctx) {
  const StaffMember& member = RequireMember(ctx);
  const bool withRequirements = ctx.query.FlagOr("all", false);
  const Player player = RequirePlayer(ctx);
  const Holdings holdings = Holdings::Load(ctx.db(), player.id);
  const StaffHolding* hired = holdings.HiredStaff(member.id);
  const int star = hired != nullptr ? hired->star : 0;
  // A hired member can change until its last star; one not hired yet needs only the player's
  // level. With maxStar 5, star 4 gives true and star 5 false. The player's shells play no part,
  // so true does not mean the upgrade can be paid for.
  const bool canChange = hired != nullptr ? star < member.maxStar : player.level >= member.level;

  json current = json::array();
  json next = json::array();
  for (const StarAttribute& attribute : member.attributes) {
    current.push_back(StarAttributeJson(attribute, star, true));
    // The next star is capped at the last one, so a member at star 5 of 5 shows the same values as
    // current and next. A member not hired shows star 0 beside star 1.
    next.push_back(StarAttributeJson(attribute, std::min(star + 1, member.maxStar), true));
  }
  json requirements = json::array();
  // Listed only on request, and only when the level is above 1, as level 1 asks nothing of the
  // player. The entry describes hiring, so it stays the same whatever star the member has.
  if (withRequirements && member.level > 1) {
    requirements.push_back({{"id", 1},
                            {"staff_id", member.id},
                            {"requirement_id", 1},
                            {"star", 1},
                            {"progress", player.level},
                            {"name", "Level"},
                            {"description", fmt::format("Reach level {}", member.level)}});
  }
  return Ok({{"id", member.id},
             {"upgrade_price", member.upgradePrice},
             {"max_star", member.maxStar},
             {"star", star},
             {"can_unlock_or_upgrade", canChange},
             {"name", member.name},
             {"description", member.description},
             {"role", member.role},
             {"image", member.image},
             {"unlocked_at", hired != nullptr ? hired->unlockedAt : std::string()},
             {"requirements", std::move(requirements)},
             {"attributes", {{"current_attribute_new", std::move(current)}, {"next_attribute_new", std::move(next)}}}});
}

// Hires a member (star 0 to 1) or raises its star.
Reply Upgrade(RequestContext& ctx) {
  const StaffMember& member = RequireMember(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Holdings holdings = Holdings::Load(db, player.id);
  const StaffHolding* hired = holdings.HiredStaff(member.id);
  const int star = hired != nullptr ? hired->star : 0;
  // The level matters only for hiring; a member already hired is upgraded without a level check.
  if (hired == nullptr && player.level < member.level) {
    return Fail(400, fmt::format("Reach level {} to hire {}.", member.level, member.name));
  }
  if (star >= member.maxStar) return Fail(400, fmt::format("{} is at the last star.", member.name));
  // The ratio is that of the star being reached: hiring uses star 1's, and going from star 3 to 4
  // uses star 4's.
  const std::int64_t price =
      ApplyRatio(member.upgradePrice, StarRatio(ctx.catalogue(), "STAFF_UPGRADE_RATIO_", star + 1));
  // The payment, the star and the experience are committed together, so a member is not raised
  // without being paid for.
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, price);
  // One statement covers both cases: without a row it inserts star 1, with one it adds a star. The
  // update leaves unlocked_at alone, so the time of hiring survives later upgrades.
  db.Prepare(
        "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) VALUES (?1, ?2, 1, ?3) "
        "ON CONFLICT (player_id, staff_id) DO UPDATE SET star = star + 1")
      .Bind(player.id, member.id, IsoTime(ctx.Now()))
      .Run();
  // The star is read back because the statement above decides it. The row must exist by now, so
  // the result of Step is not tested.
  auto row = db.Prepare("SELECT rowid, star FROM player_staff WHERE player_id = ? AND staff_id = ?");
  row.Bind(player.id, member.id);
  row.Step();
  json answer = {{"id", row.Int(0)}, {"user_id", player.id}, {"staff_id", member.id}, {"star", row.Int(1)}};
  GainExperience(db, ctx.catalogue().content(), player.id, act::kUpgradeStaff);
  transaction.Commit();
  return Ok(std::move(answer));
}

}  // namespace

// Makes this file's local handlers reachable; hiring has no route of its own and goes through
// upgrade.
void AddStaffRoutes(Router& router) {
  router.Add("GET", "staff", GetStaff);
  router.Add("GET", "staff/{staffId}", GetDetail);
  router.Add("PATCH", "staff/{staffId}/upgrade", Upgrade);
}

}  // namespace localserver
