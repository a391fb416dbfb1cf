// The Fish Race stable: the fish kinds, the player's fish, releasing a fish
// for shells, ending a fish's rest for pearls, feeding a fish to another of
// the same kind and star to raise its star, and the tutorial's fish (once).
// A fish rests for the content's rest hours after each race.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace localserver {
namespace {

using nlohmann::json;

// Serves the stable as snapshots: a handler loads the player's fish into a vector and looks ids up
// there, so another player's fish is answered with 404 and the later statements can address a row
// by id alone. Checks run on the snapshot before a transaction opens, and related writes are
// committed together at the end. The constant names the counter that marks the tutorial's fish as
// given. Stars count from 0 and are bounded by the number of speeds a kind has.
constexpr const char* kTutorialFish = "tutorial_fish";

struct Fish {
  std::int64_t id = 0;
  int kind = 0;
  int star = 0;
  // Time of the last race in seconds, or empty when the row holds NULL. EndRest sets it to NULL,
  // so empty does not prove that the fish never raced.
  std::optional<std::int64_t> racedAt;
};

std::vector<Fish> LoadStable(Database& db, std::int64_t playerId) {
  std::vector<Fish> stable;
  auto q = db.Prepare("SELECT id, item_id, star, raced_at FROM player_fish WHERE player_id = ? ORDER BY id");
  q.Bind(playerId);
  while (q.Step()) {
    Fish fish{q.Int(0), static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)), std::nullopt};
    if (!q.IsNull(3)) fish.racedAt = q.Int(3);
    stable.push_back(fish);
  }
  return stable;
}

// The end of the rest is exclusive: with 2 rest hours and a race at 1000, the fish rests through
// 8199 and is free at 8200. A fish without a race time is not resting. The cast makes the
// multiplication run in 64 bits.
bool Resting(const Fish& fish, const GameContent& content, std::int64_t now) {
  return fish.racedAt && now < *fish.racedAt + static_cast<std::int64_t>(content.fishRestHours) * 3600;
}

// A fish that another fish of the stable could eat to gain a star.
bool CanUpgrade(const Fish& fish, const std::vector<Fish>& stable, const GameContent& content, std::int64_t now) {
  const FishKind* kind = content.FindFishKind(fish.kind);
  // Star 0 goes with the first speed, so a kind with 4 speeds ends at star 3. Casting the size
  // before subtracting keeps an empty list at -1 instead of wrapping around to a huge number.
  if (kind == nullptr || fish.star >= static_cast<int>(kind->speeds.size()) - 1) return false;
  for (const Fish& other : stable) {
    // Only the food has to be rested; the eating fish may still be resting. Upgrade applies the
    // same conditions, so keep the two in step or can_upgrade will promise something the request
    // refuses.
    if (other.id != fish.id && other.kind == fish.kind && other.star == fish.star && !Resting(other, content, now)) {
      return true;
    }
  }
  return false;
}

// Shared by catalogue kinds and owned fish. "attributes" is the kind's whole speed list, not just
// the speed at the current star.
json FishJson(const FishKind& kind, std::int64_t id, int star, const std::string& lastRacedAt, bool canUpgrade) {
  return {
      {"id", id},     {"item_id", kind.id},           {"name", kind.name},         {"description", kind.description},
      {"star", star}, {"last_raced_at", lastRacedAt}, {"can_upgrade", canUpgrade}, {"attributes", kind.speeds}};
}

json StableFishJson(const Fish& fish, const std::vector<Fish>& stable, const GameContent& content, std::int64_t now) {
  const FishKind* kind = content.FindFishKind(fish.kind);
  // One fish whose kind has left the content makes the whole stable listing fail rather than
  // vanish from it silently.
  if (kind == nullptr) throw std::runtime_error(fmt::format("fish kind {} is gone", fish.kind));
  return FishJson(*kind, fish.id, fish.star, fish.racedAt ? PlainTime(*fish.racedAt) : std::string(),
                  CanUpgrade(fish, stable, content, now));
}

Fish RequireFish(const std::vector<Fish>& stable, std::int64_t id) {
  for (const Fish& fish : stable) {
    if (fish.id == id) return fish;
  }
  throw RequestError(404, "That fish is not in your stable.");
}

Reply ListKinds(RequestContext& ctx) {
  RequirePlayer(ctx);
  json list = json::array();
  // Kinds take the shape of a fish at star 0, with the kind's own id standing in both "id" and
  // "item_id".
  for (const FishKind& kind : ctx.catalogue().content().fishKinds)
    list.push_back(FishJson(kind, kind.id, 0, "", false));
  return Ok(std::move(list));
}

Reply ListStable(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  const std::vector<Fish> stable = LoadStable(ctx.db(), player.id);
  json list = json::array();
  for (const Fish& fish : stable) list.push_back(StableFishJson(fish, stable, ctx.catalogue().content(), ctx.Now()));
  return Ok(std::move(list));
}

Reply Release(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Fish fish = RequireFish(LoadStable(db, player.id), ctx.PathInt("fishId"));
  // The payout is one flat setting, 30 when it is not configured, whatever the fish's kind, star
  // or rest.
  const std::int64_t shells = ctx.catalogue().ConfigInt("SHELL_FISH_RELEASE", 30);
  // The deletion and the payment belong together: committed apart, a failure between them could
  // lose the fish without paying for it.
  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM player_fish WHERE id = ?").Bind(fish.id).Run();
  Earn(db, player.id, Currency::Shell, shells);
  transaction.Commit();
  return Ok({{"shell", shells}});
}

Reply EndRest(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const Fish fish = RequireFish(LoadStable(db, player.id), ctx.PathInt("fishId"));
  // Checked before paying, so no pearls are spent on a fish that is already free.
  if (!Resting(fish, ctx.catalogue().content(), ctx.Now())) return Fail(400, "That fish is not resting.");
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Pearl, ctx.catalogue().ConfigInt("REFRESH_FISH_COOLDOWN_PRICE", 5));
  db.Prepare("UPDATE player_fish SET raced_at = NULL WHERE id = ?").Bind(fish.id).Run();
  transaction.Commit();
  // The local fish still carries its old race time, so the answer uses a copy without one, and a
  // freshly read stable to work out can_upgrade.
  return Ok(StableFishJson({fish.id, fish.kind, fish.star, std::nullopt}, LoadStable(db, player.id),
                           ctx.catalogue().content(), ctx.Now()));
}

Reply Upgrade(RequestContext& ctx) {
  const std::int64_t foodId = ctx.form.Int("food_fish_id", 1, std::numeric_limits<std::int64_t>::max());
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  const GameContent& content = ctx.catalogue().content();
  const std::vector<Fish> stable = LoadStable(db, player.id);
  const Fish fish = RequireFish(stable, ctx.PathInt("fishId"));
  const Fish food = RequireFish(stable, foodId);
  if (food.id == fish.id) return Fail(400, "A fish cannot eat itself.");
  if (food.kind != fish.kind || food.star != fish.star)
    return Fail(400, "The food fish must be of the same kind and star.");
  if (Resting(food, content, ctx.Now())) return Fail(400, "The food fish is resting.");
  const FishKind* kind = content.FindFishKind(fish.kind);
  if (kind == nullptr || fish.star >= static_cast<int>(kind->speeds.size()) - 1) {
    return Fail(400, "That fish is at its last star.");
  }
  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM player_fish WHERE id = ?").Bind(food.id).Run();
  db.Prepare("UPDATE player_fish SET star = star + 1 WHERE id = ?").Bind(fish.id).Run();
  // Read again inside the transaction, because both writes affect the answer. Feeding fish 7 to
  // fish 4 at star 1 removes 7 and moves 4 to star 2; can_upgrade is then true only if another
  // rested fish of that kind has star 2 and a further star exists.
  const std::vector<Fish> after = LoadStable(db, player.id);
  json answer = StableFishJson(RequireFish(after, fish.id), after, content, ctx.Now());
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply TutorialFish(RequestContext& ctx) {
  const GameContent& content = ctx.catalogue().content();
  const FishKind* kind = content.FindFishKind(content.tutorialFish);
  if (kind == nullptr) return Fail(404, "There is no tutorial fish.");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  // The counter, not the stable, decides: releasing the tutorial fish does not make it available
  // again.
  if (CounterValue(db, player.id, kTutorialFish) > 0) return Fail(400, "The tutorial fish was already given.");
  Database::Transaction transaction(db);
  const std::int64_t id = AddFish(db, player.id, kind->id, ctx.Now());
  // Committed together with the new fish; a fish saved without its mark could be claimed a second
  // time.
  AddToCounter(db, player.id, kTutorialFish, 1);
  transaction.Commit();
  return Ok(FishJson(*kind, id, 0, "", false));
}

}  // namespace

// The fixed paths "fish/all" and "fish/reward" differ from each {fishId} path in method or number
// of segments. Adding a GET or PATCH on "fish/{fishId}" would make them overlap.
void AddFishRoutes(Router& router) {
  router.Add("GET", "fish/all", ListKinds);
  router.Add("GET", "fish", ListStable);
  router.Add("DELETE", "fish/{fishId}", Release);
  router.Add("PATCH", "fish/{fishId}/refresh", EndRest);
  router.Add("PATCH", "fish/{fishId}/upgrade", Upgrade);
  router.Add("PATCH", "fish/reward", TutorialFish);
}

}  // namespace localserver
