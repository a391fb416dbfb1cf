// The rewards of the visiting customers that pay the player directly: the
// quiz customer's shells and the parcel customer's ingredients
// (customer/{customerId}/reward), and the visits of every special customer
// (customer/{customerId}/visit, SpecialVisits.h).
//
// Each such customer hands out a fixed number of rewards per day whatever
// the client says. The quiz answer is chosen on the device, so
// "correct_answer" cannot be checked: a wrong answer without an ad earns
// nothing. A reward names the visit it is for ("visit_id", which the server
// handed out when the customer walked in): one visit of that customer, still
// under way (no other special customer came since), earns one reward, so a
// request sent again for the same visit is refused and pays nothing, and so
// is one without a visit.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"
#include "local_server/families/SpecialVisits.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace localserver {
namespace {

using nlohmann::json;

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kVisitMax = std::numeric_limits<std::int64_t>::max();

std::int64_t AttributeInt(const Customer& customer, std::string_view name) {
  auto value = ParseInteger(customer.AttributeValue(name), 0, kIntMax);
  if (!value) throw std::runtime_error(fmt::format("customer {} has no whole {}", customer.id, name));
  return *value;
}

// The visit the request names; 400 unless it is this customer's, under way
// and not rewarded yet.
SpecialVisit RequireVisit(RequestContext& ctx, std::int64_t playerId, const Customer& customer,
                          const std::string& spent) {
  if (!ctx.form.Has("visit_id")) throw RequestError(400, fmt::format("{} is not visiting.", customer.name));
  const std::optional<SpecialVisit> visit = FindVisit(ctx.db(), playerId, ctx.form.Int("visit_id", 1, kVisitMax));
  if (!visit || visit->customerId != customer.id || visit->endedAt) {
    throw RequestError(400, fmt::format("{} is not visiting.", customer.name));
  }
  if (visit->rewarded) throw RequestError(400, spent);
  return *visit;
}

// The visit, then the daily allowance: a request refused for either pays
// nothing; inside the reward's transaction, so a refused reward records
// nothing.
void UseReward(RequestContext& ctx, std::int64_t playerId, const Customer& customer, const char* plural,
               const char* singular) {
  const SpecialVisit visit =
      RequireVisit(ctx, playerId, customer, fmt::format("{} already handed out this visit's {}.", customer.name, singular));
  UseDaily(ctx.db(), playerId, fmt::format("customer_reward_{}", customer.id), customer.rewardsPerDay, ctx.Now(),
           fmt::format("{} has no more {} today.", customer.name, plural));
  MarkVisit(ctx.db(), visit.id, VisitMark::Rewarded);
}

Reply QuizReward(RequestContext& ctx, const Customer& customer) {
  const bool watchedAd = ctx.form.Flag("watched_ad");
  const bool correct = ctx.form.Flag("correct_answer");
  if (!watchedAd && !correct) return Fail(400, "A wrong answer earns no reward.");
  const Player player = RequirePlayer(ctx);
  const std::int64_t shells = AttributeInt(customer, watchedAd ? "reward_shell_sub" : "reward_shell");
  Database::Transaction transaction(ctx.db());
  UseReward(ctx, player.id, customer, "rewards", "reward");
  Earn(ctx.db(), player.id, Currency::Shell, shells);
  transaction.Commit();
  return Ok({{"shell", shells}});
}

Reply ParcelReward(RequestContext& ctx, const Customer& customer) {
  const GameContent& content = ctx.catalogue().content();
  const Player player = RequirePlayer(ctx);
  Database::Transaction transaction(ctx.db());
  UseReward(ctx, player.id, customer, "parcels", "parcel");
  GrantAll(ctx.db(), content, player.id, customer.parcel, ctx.Now());
  transaction.Commit();
  json ingredients = json::array();
  for (const ItemAmount& item : customer.parcel) ingredients.push_back(RewardItemJson(content, item));
  return Ok({{"ingredients", std::move(ingredients)}});
}

Reply CustomerReward(RequestContext& ctx) {
  const std::int64_t id = ctx.PathInt("customerId");
  const Customer* customer = ctx.catalogue().content().FindCustomer(static_cast<int>(id));
  if (customer == nullptr) return Fail(404, "Customer not found.");
  if (customer->rewardsPerDay > 0 && !customer->parcel.empty()) return ParcelReward(ctx, *customer);
  if (customer->rewardsPerDay > 0 && !customer->AttributeValue("reward_shell").empty()) {
    return QuizReward(ctx, *customer);
  }
  return Fail(400, fmt::format("{} has no reward to hand out.", customer->name));
}

}  // namespace

void AddVisitorRoutes(Router& router) {
  router.Add("PATCH", "customer/{customerId}/reward", CustomerReward);
  router.Add("PATCH", "customer/{customerId}/visit", StartSpecialVisit);
}

}  // namespace localserver
