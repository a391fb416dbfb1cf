// The player's own records: the profile in its readings, the statistics, the
// skip-ad ticket and the tutorials seen.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/OfflineEarnings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace localserver {
namespace {

// The counter holding the last day (plus one) the restaurant was opened on.
constexpr const char* kRestaurantDay = "missions.restaurant_day";

void CountRestaurantDay(Database& db, const GameContent& content, std::int64_t playerId, std::int64_t now) {
  const std::int64_t day = DayNumber(now) + 1;
  const std::int64_t counted = CounterValue(db, playerId, kRestaurantDay);
  if (counted == day) return;
  Database::Transaction transaction(db);
  AddToCounter(db, playerId, kRestaurantDay, day - counted);
  CountMission(db, content, playerId, "login", 1, now);
  transaction.Commit();
}

Player CurrentPlayer(RequestContext& ctx) {
  auto player = LoadPlayer(ctx.db(), ctx.playerId);
  if (!player) throw RequestError(401, "Unauthenticated.");
  return *player;
}

// me/profile?all=0&restaurant=1&...: "all" (on when not given) asks for every
// list; with all=0 each named flag asks for its own list, and without any the
// answer carries no lists.
Reply GetProfile(RequestContext& ctx) {
  const Form& q = ctx.query;
  const bool all = q.FlagOr("all", true);
  ProfileLists lists;
  lists.restaurant = q.FlagOr("restaurant", all);
  lists.kitchen = q.FlagOr("kitchen", all);
  lists.staffs = q.FlagOr("staffs", all);
  lists.customers = q.FlagOr("customers", all);
  lists.orderableRecipes = q.FlagOr("orderable_recipes", all);
  const Player player = CurrentPlayer(ctx);
  // The full profile is read when the restaurant opens: the day counts for
  // the missions of opening it.
  if (lists.restaurant) CountRestaurantDay(ctx.db(), ctx.catalogue().content(), player.id, ctx.Now());
  return Ok(ProfileJson(ctx.db(), ctx.catalogue(), player, lists, false, ctx.Now()));
}

Reply GetStatistic(RequestContext& ctx) {
  const Player player = CurrentPlayer(ctx);
  const int unlockedRecipes = UnlockedRecipeCount(ctx.db(), ctx.catalogue(), player.id);
  // The tips an hour away brings, once the restaurant has served someone.
  const std::int64_t tips =
      player.customersServed > 0 ? OfflineHourlyRate(ctx.catalogue().content().offlineEarnings, player.level) : 0;
  return Ok({{"customers_served", player.customersServed},
             {"unlocked_recipes", unlockedRecipes},
             {"shell_per_hour", tips},
             {"harvests_done", player.harvestsDone}});
}

Reply UseSkipAdTicket(RequestContext& ctx) {
  Player player = CurrentPlayer(ctx);
  if (player.skipAdTicket <= 0) return Fail(400, "You have no skip ad ticket.");
  ctx.db().Prepare("UPDATE players SET skip_ad_ticket = skip_ad_ticket - 1 WHERE id = ?").Bind(player.id).Run();
  player.skipAdTicket -= 1;
  return Ok(CurrencyJson(player));
}

// Tutorial keys are words joined by '-' or '_' ("unlock-recipe",
// "mini-game_12"); a comma would break the comma-joined list.
bool IsTutorialKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

Reply MarkTutorial(RequestContext& ctx) {
  const std::string key = ctx.form.Text("tutorial-type");
  if (!IsTutorialKey(key)) throw RequestError(400, "The tutorial-type field is not a tutorial key.");
  const Player player = CurrentPlayer(ctx);
  MarkTutorialSeen(ctx.db(), player.id, key, ctx.Now());
  std::string joined;
  for (const std::string& seen : TutorialsSeen(ctx.db(), player.id)) {
    if (!joined.empty()) joined += ',';
    joined += seen;
  }
  return Ok({{"tutorials_showed", joined}});
}

// What finishing a step of a tutorial grants, by tutorial key: the harvest
// tutorial, which comes at level 3, hands out the pearls its refresh lesson
// is paid with; the cabin tutorial's bed is its own (cabin.json), for a
// player who cannot pay for it.
struct TutorialReward {
  const char* key;
  Currency currency;
  std::int64_t amount;
  int level;  // the tutorial comes at this level
};
constexpr TutorialReward kTutorialRewards[] = {{"harvest", Currency::Pearl, 10, 3}};
constexpr const char* kCabinTutorial = "cabin";

// Each reward is granted once per player; a second claim is refused.
Reply ClaimTutorialReward(RequestContext& ctx) {
  const std::string key = ctx.form.Text("tutorial-type");
  const TutorialReward* reward = nullptr;
  for (const TutorialReward& r : kTutorialRewards) {
    if (key == r.key) reward = &r;
  }
  const ItemAmount& bed = ctx.catalogue().content().cabinTutorialGift;
  const bool cabin = key == kCabinTutorial && bed.id != 0;
  if (reward == nullptr && !cabin) throw RequestError(400, "The tutorial-type field names no tutorial with a reward.");
  const Player player = CurrentPlayer(ctx);
  if (reward != nullptr && player.level < reward->level) {
    return Fail(400, fmt::format("This tutorial comes at level {}.", reward->level));
  }
  if (cabin) {
    // The bed is a gift only for a player who could not buy it.
    const CabinItem* item = ctx.catalogue().content().FindCabinItem(bed.id);
    if (item != nullptr && player.shell >= static_cast<std::int64_t>(item->price) * bed.quantity) {
      return Fail(400, "You have the shells to buy it yourself.");
    }
  }
  Database& db = ctx.db();
  const std::string counter = "tutorial_reward_" + key;
  if (cabin) SetUpCabin(db, ctx.catalogue().content(), player.id, ctx.Now());
  Database::Transaction transaction(db);
  if (CounterValue(db, player.id, counter) != 0) return Fail(400, "This tutorial's reward was claimed already.");
  if (cabin) {
    GiveCabinItem(db, player.id, bed);
  } else {
    Earn(db, player.id, reward->currency, reward->amount);
  }
  AddToCounter(db, player.id, counter, 1);
  transaction.Commit();
  const auto updated = LoadPlayer(db, player.id);
  return Ok(CurrencyJson(updated ? *updated : player));
}

}  // namespace

void AddMeRoutes(Router& router) {
  router.Add("GET", "me/profile", GetProfile);
  router.Add("GET", "me/statistic", GetStatistic);
  router.Add("PATCH", "me/used-skip-ad-ticket", UseSkipAdTicket);
  router.Add("PATCH", "v2/me/tutorial", MarkTutorial);
  router.Add("PATCH", "v2/me/tutorial/reward", ClaimTutorialReward);
}

}  // namespace localserver
