#pragma once
// The special customers' visits. The game asks for a visit when a special
// customer walks in (customer/{customerId}/visit); whatever that customer
// gives the player names its visit: the shells it drops (the shell claim's
// "visit_ids"), Owlbert's and Gully's rewards ("visit_id"), and the task
// reports of meeting it and chasing it out.
//
// The customer clock brings one special customer at a time, and one only
// now and then: visits begin no more often than the clock could bring them
// at the player's own arrival interval and odds (promote presses at full
// speed), a few of them at once after a quiet spell. A new visit ends the
// one before it. What a visit gives is bounded by its time: a special
// customer's shells come at the pace of its drops from the visit's start to
// its end, and no more than its act lets it drop in one visit.
#include "local_server/Players.h"
#include "local_server/Router.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace localserver {

class Database;
struct Customer;
struct GameContent;

struct SpecialVisit {
  std::int64_t id = 0;
  std::int64_t playerId = 0;
  int customerId = 0;
  std::int64_t startedAt = 0;
  std::optional<std::int64_t> endedAt;  // when the next visit began
  std::int64_t shellsClaimed = 0;
  bool rewarded = false;
  bool interacted = false;
  bool chased = false;
};

// A visit of this player; none for an unknown id or another player's.
std::optional<SpecialVisit> FindVisit(Database& db, std::int64_t playerId, std::int64_t visitId);
// The player's latest visit of that customer.
std::optional<SpecialVisit> LatestVisitOf(Database& db, std::int64_t playerId, int customerId);

// The shells the visit's customer can have dropped by `now`.
std::int64_t DroppableShells(const Customer& customer, const SpecialVisit& visit, std::int64_t now);

// Records what the visit gave: shells claimed; the reward, the meeting or
// the chase handed out (each once).
void AddClaimedShells(Database& db, std::int64_t visitId, std::int64_t shells);
enum class VisitMark { Rewarded, Interacted, Chased };
void MarkVisit(Database& db, std::int64_t visitId, VisitMark mark);

// PATCH customer/{customerId}/visit: a special customer walks in; its
// visit's id, or 400 when none can come now.
Reply StartSpecialVisit(RequestContext& ctx);

}  // namespace localserver
