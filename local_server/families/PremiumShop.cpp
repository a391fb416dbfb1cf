// The premium shop: packages paid with pearls, shells or money, free
// packages, and the daily free pearls. A purchase is a transaction opened by
// the client and then completed with the currency it pays in; each
// transaction completes once, for its own package. "free" is honoured only
// for a free package, "pearl" and "shell" only at the package's price in that
// currency, and "money" only for a package with a money price and with a
// receipt of the stand-in store for that package's product and that very
// transaction. Purchase limits count completed purchases in the limit's
// period (ever, the UTC day, week or month); a package at its limit gets no
// transaction, so no store purchase starts for it. A completed purchase
// answers the balances and the rewards it gave.
//
// The stand-in store (store/purchase) plays the platform store's purchase
// server: it sells the products of the money-priced packages and hands out a
// random receipt bound to the product and the game's transaction id.
#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/ServerLog.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

namespace localserver {
namespace {

using nlohmann::json;

// The package whose free claim is the profile's daily free pearls.
constexpr int kFreePearlPackage = 4;

std::int64_t PeriodOf(const std::string& type, std::int64_t epochSeconds) {
  if (type == "daily") return DayNumber(epochSeconds);
  if (type == "weekly") return WeekNumber(epochSeconds);
  if (type == "monthly") return MonthNumber(epochSeconds);
  return 0;  // "once": one period for ever
}

int PurchasesThisPeriod(Database& db, std::int64_t playerId, const PremiumPackage& package, std::int64_t now) {
  auto q = db.Prepare(
      "SELECT completed_at FROM premium_transactions "
      "WHERE player_id = ? AND package_id = ? AND completed_at IS NOT NULL");
  q.Bind(playerId, package.id);
  int count = 0;
  const std::int64_t period = PeriodOf(package.purchaseLimitType, now);
  while (q.Step()) {
    if (PeriodOf(package.purchaseLimitType, q.Int(0)) == period) ++count;
  }
  return count;
}

bool LimitReached(Database& db, std::int64_t playerId, const PremiumPackage& package, std::int64_t now) {
  return package.purchaseLimit > 0 && PurchasesThisPeriod(db, playerId, package, now) >= package.purchaseLimit;
}

const PremiumPackage& RequirePackage(const RequestContext& ctx) {
  const PremiumPackage* package =
      ctx.catalogue().content().FindPremiumPackage(static_cast<int>(ctx.PathInt("packageId")));
  if (package == nullptr) throw RequestError(404, "Package not found.");
  return *package;
}

std::string PriceText(int price) { return price > 0 ? std::to_string(price) : std::string(); }

json PackageJson(Database& db, const PremiumPackage& p, std::int64_t playerId, std::int64_t now) {
  const int bought = p.purchaseLimit > 0 ? PurchasesThisPeriod(db, playerId, p, now) : 0;
  const bool reached = p.purchaseLimit > 0 && bought >= p.purchaseLimit;
  return {{"product_id", p.productId},
          {"name", p.name},
          {"id", p.id},
          {"quantity", p.rewards.front().quantity},
          {"cat_id", p.catId},
          {"price_money", p.priceMoney},
          {"price_shell", PriceText(p.priceShell)},
          {"price_pearl", PriceText(p.pricePearl)},
          {"is_free", p.isFree ? 1 : 0},
          {"is_special", p.isSpecial ? 1 : 0},
          {"is_claimed_today", reached && p.purchaseLimitType == "daily"},
          {"description", p.description},
          {"can_buy", !reached},
          {"purchase_limit", p.purchaseLimit},
          {"purchase_limit_reach", p.purchaseLimitReach},
          {"purchase_limit_type", p.purchaseLimitType},
          // A negative count means no limit.
          {"purchase_left", p.purchaseLimit > 0 ? p.purchaseLimit - bought : -1}};
}

constexpr const char* kReceiptNotVerified = "The store purchase could not be verified.";
constexpr std::size_t kMaxStoreFieldLength = 64;

// Whether the store issued the receipt for this package's product and this
// transaction. A receipt pays for its one transaction, which completes once,
// so it is spent with it.
bool ReceiptPaysFor(Database& db, const std::string& receipt, const PremiumPackage& package,
                    const std::string& transactionId) {
  if (receipt.empty()) return false;
  auto q = db.Prepare("SELECT product_id, transaction_id FROM store_receipts WHERE hash = ?");
  q.Bind(Sha256Hex(receipt));
  return q.Step() && q.Text(0) == package.productId && q.Text(1) == transactionId;
}

std::string RequireStoreField(const RequestContext& ctx, std::string_view field) {
  std::string value = ctx.form.Text(field);
  if (value.empty() || value.size() > kMaxStoreFieldLength) {
    throw RequestError(400, fmt::format("The {} field is not valid.", field));
  }
  return value;
}

// The stand-in store's purchase: the player bought the product for the
// game's transaction; the store hands the device a receipt of it.
Reply StorePurchase(RequestContext& ctx) {
  const std::string productId = RequireStoreField(ctx, "product_id");
  const std::string transactionId = RequireStoreField(ctx, "transaction_id");
  bool sold = false;
  for (const PremiumPackage& p : ctx.catalogue().content().premiumPackages) {
    sold = sold || (p.productId == productId && !p.priceMoney.empty());
  }
  if (!sold) return Fail(404, "The store has no such product.");
  const std::string receipt = RandomHex(32);
  ctx.db()
      .Prepare("INSERT INTO store_receipts (hash, product_id, transaction_id, created_at) VALUES (?, ?, ?, ?)")
      .Bind(Sha256Hex(receipt), productId, transactionId, ctx.Now())
      .Run();
  return Ok({{"product_id", productId}, {"receipt", receipt}});
}

Reply GetShop(RequestContext& ctx) {
  const Player player = RequirePlayer(ctx);
  const GameContent& content = ctx.catalogue().content();
  json categories = json::array();
  for (const NamedCategory& c : content.premiumCategories) {
    json packages = json::array();
    for (const PremiumPackage& p : content.premiumPackages) {
      if (p.catId == c.id) packages.push_back(PackageJson(ctx.db(), p, player.id, ctx.Now()));
    }
    categories.push_back({{"name", c.name}, {"id", c.id}, {"premium_shop", std::move(packages)}});
  }
  return Ok(std::move(categories));
}

// The platform the client names. The client always sends the field, empty
// until its ad service has named the platform, so an empty one is accepted.
std::string Platform(const RequestContext& ctx) { return ctx.form.PrintableText("platform", 32, true); }

// Purchases that were opened and never completed stay open only so long,
// and a player holds only so many of them: a new one drops the oldest.
void DropStaleTransactions(Database& db, std::int64_t playerId, std::int64_t now, const ServerSettings& settings) {
  db.Prepare("DELETE FROM premium_transactions WHERE player_id = ? AND completed_at IS NULL AND created_at <= ?")
      .Bind(playerId, now - settings.premiumTransactionSeconds)
      .Run();
  db.Prepare(
        "DELETE FROM premium_transactions WHERE player_id = ?1 AND completed_at IS NULL AND id NOT IN "
        "(SELECT id FROM premium_transactions WHERE player_id = ?1 AND completed_at IS NULL "
        "ORDER BY id DESC LIMIT ?2)")
      .Bind(playerId, settings.maxOpenPremiumTransactions - 1)
      .Run();
}

Reply CreateTransaction(RequestContext& ctx) {
  const PremiumPackage& package = RequirePackage(ctx);
  const std::string platform = Platform(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  // Refused before any store purchase starts: a real store would charge first.
  if (LimitReached(db, player.id, package, ctx.Now())) {
    return Fail(400, "You have reached this package's purchase limit.");
  }
  RequireTicketRoom(db, ctx.catalogue().content(), player.id, package.rewards);
  const std::string transactionId = RandomHex(16);
  Database::Transaction transaction(db);
  DropStaleTransactions(db, player.id, ctx.Now(), ctx.settings());
  db.Prepare(
        "INSERT INTO premium_transactions (player_id, package_id, transaction_id, platform, created_at) "
        "VALUES (?, ?, ?, ?, ?)")
      .Bind(player.id, package.id, transactionId, platform, ctx.Now())
      .Run();
  const std::int64_t id = db.LastInsertId();
  transaction.Commit();
  return Ok({{"premium_shop_package_id", package.id}, {"id", id}, {"transaction_id", transactionId}});
}

Reply Buy(RequestContext& ctx) {
  const PremiumPackage& package = RequirePackage(ctx);
  const std::string transactionId = ctx.form.Text("transaction_id");
  Platform(ctx);
  const std::string currency = ctx.form.Text("currency");
  const auto productId = ctx.form.Get("product_id");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();

  auto q = db.Prepare(
      "SELECT id, package_id, completed_at, created_at FROM premium_transactions "
      "WHERE transaction_id = ? AND player_id = ?");
  q.Bind(transactionId, player.id);
  if (!q.Step()) return Fail(400, "Unknown transaction.");
  const std::int64_t rowId = q.Int(0);
  if (q.Int(1) != package.id) return Fail(400, "The transaction is for another package.");
  if (!q.IsNull(2)) return Fail(400, "This transaction is already complete.");
  if (ctx.Now() - q.Int(3) >= ctx.settings().premiumTransactionSeconds) {
    return Fail(400, "This purchase has expired. Please start it again.");
  }
  if (productId && !productId->empty() && *productId != package.productId) {
    return Fail(400, "The product does not match the package.");
  }
  if (LimitReached(db, player.id, package, ctx.Now()))
    return Fail(400, "You have reached this package's purchase limit.");
  // A store payment was made at the transaction's check; the others are checked here.
  if (currency != "money") RequireTicketRoom(db, ctx.catalogue().content(), player.id, package.rewards);

  Database::Transaction transaction(db);
  if (currency == "free") {
    if (!package.isFree) return Fail(400, "This package is not free.");
  } else if (currency == "pearl") {
    if (package.pricePearl <= 0) return Fail(400, "This package is not sold for pearls.");
    Spend(db, player.id, Currency::Pearl, package.pricePearl);
  } else if (currency == "shell") {
    if (package.priceShell <= 0) return Fail(400, "This package is not sold for shells.");
    Spend(db, player.id, Currency::Shell, package.priceShell);
  } else if (currency == "money") {
    if (package.priceMoney.empty()) return Fail(400, "This package is not sold for money.");
    if (!ReceiptPaysFor(db, ctx.form.Text("receipt"), package, transactionId)) {
      ctx.log().Write(fmt::format("store purchase of package {} refused: receipt not verified", package.id));
      return Fail(400, kReceiptNotVerified);
    }
  } else {
    return Fail(400, "The currency must be pearl, shell, free or money.");
  }
  GrantAll(db, ctx.catalogue().content(), player.id, package.rewards, ctx.Now());
  db.Prepare("UPDATE premium_transactions SET completed_at = ?, currency = ? WHERE id = ?")
      .Bind(ctx.Now(), currency, rowId)
      .Run();
  if (package.id == kFreePearlPackage && currency == "free") {
    AddDailyUse(db, player.id, daily::kFreePearl, DayNumber(ctx.Now()), 1);
  }
  CountMission(db, ctx.catalogue().content(), player.id, "purchase", 1, ctx.Now());
  transaction.Commit();
  const auto after = LoadPlayer(db, player.id);
  // The balances, and what the package gave for the reward window.
  json answer = CurrencyJson(after.value_or(player));
  json rewards = json::array();
  for (const ItemAmount& reward : package.rewards) rewards.push_back(RewardItemJson(ctx.catalogue().content(), reward));
  answer["rewards"] = std::move(rewards);
  return Ok(std::move(answer));
}

// More free pearls after a rewarded ad, a few times a day.
Reply ClaimFreePearlsForAd(RequestContext& ctx) {
  const PremiumPackage* package = ctx.catalogue().content().FindPremiumPackage(kFreePearlPackage);
  if (package == nullptr) return Fail(404, "Package not found.");
  if (!ctx.form.Flag("watched_ad")) return Fail(400, "Watch an ad to claim more free pearls.");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  Database::Transaction transaction(db);
  UseDaily(db, player.id, daily::kAdWatchFreePearl, ctx.catalogue().ConfigInt("MAX_AD_WATCH_FREE_PEARL", 1), ctx.Now(),
           "No more free pearls for ads today.");
  GrantAll(db, ctx.catalogue().content(), player.id, package->rewards, ctx.Now());
  transaction.Commit();
  const auto after = LoadPlayer(db, player.id);
  return Ok(CurrencyJson(after.value_or(player)));
}

}  // namespace

void AddPremiumShopRoutes(Router& router) {
  router.Add("GET", "premium-shop", GetShop);
  router.Add("PATCH", "premium-shop/4/claim", ClaimFreePearlsForAd);
  router.Add("POST", "premium-shop/{packageId}/transaction", CreateTransaction);
  router.Add("PATCH", "premium-shop/{packageId}/buy", Buy);
  // The stand-in store.
  router.Add("POST", "store/purchase", StorePurchase, Access::Public);
}

}  // namespace localserver
