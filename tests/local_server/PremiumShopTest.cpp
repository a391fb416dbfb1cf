// The premium shop over HTTP: the packages, purchases as a transaction and a
// payment, free packages, limits, and the free pearls for ads.
#include "GameFixture.h"

#include <map>
#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Drives the premium shop through its HTTP routes and checks what each step does to the player's
// balances. A purchase takes two calls: one opens a transaction for a package, the other pays for
// it with a currency and, for money, a store receipt. The helpers wrap these calls, and the tests
// combine them out of order, twice, too late or with the wrong partner. Balances are read before
// and after, so a refusal that still charged or credited would show. Package ids, prices and
// rewards are written out as numbers and must match the server's catalogue.
class PremiumShopTest : public GameTest {
 protected:
  Answer Transaction(int package) const {
    return Call("POST", "premium-shop/" + std::to_string(package) + "/transaction", {{"platform", "android"}});
  }
  // Opens a new transaction on each call and returns its id, or an empty string when the answer's
  // data has no such field. A test that expects the opening itself to be refused uses Transaction
  // instead, to see the status and message.
  std::string Open(int package) const {
    return DataOf(Transaction(package), "transaction").value("transaction_id", std::string());
  }
  Answer Buy(int package, const std::string& transaction, const std::string& currency,
             const std::string& product = {}) const {
    Fields fields = {{"transaction_id", transaction}, {"platform", "android"}, {"currency", currency}};
    // With no product given, the field is left out altogether rather than sent empty, so the
    // purchase also has to work without it.
    if (!product.empty()) fields.emplace_back("product_id", product);
    return Patch("premium-shop/" + std::to_string(package) + "/buy", fields);
  }
  // Reads the shop anew on each call and flattens its categories into one map by package id. A
  // result is a snapshot: after a purchase or a change of time, call it again to see the new
  // limits.
  std::map<int, json> Packages() const {
    std::map<int, json> packages;
    for (const json& category : DataOf(Read("premium-shop"), "premium shop")) {
      for (const json& item : category.at("premium_shop")) packages[item.at("id").get<int>()] = item;
    }
    return packages;
  }
};

TEST_F(PremiumShopTest, ListsCategoriesWithTheirPackages) {
  std::vector<int> categories;
  for (const json& category : DataOf(Read("premium-shop"), "premium shop")) {
    ExpectShape(category, {{"name", Kind::Text}, {"id", Kind::Int}, {"premium_shop", Kind::Array}}, "PremiumShopCate");
    categories.push_back(category.at("id").get<int>());
    for (const json& item : category.at("premium_shop")) {
      ExpectShape(item,
                  {{"product_id", Kind::Text},
                   {"name", Kind::Text},
                   {"id", Kind::Int},
                   {"quantity", Kind::Int},
                   {"cat_id", Kind::Int},
                   {"price_money", Kind::Text},
                   {"price_shell", Kind::Text},
                   {"price_pearl", Kind::Text},
                   {"is_free", Kind::Int},
                   {"is_special", Kind::Int},
                   {"is_claimed_today", Kind::Bool},
                   {"description", Kind::Text},
                   {"can_buy", Kind::Bool},
                   {"purchase_limit", Kind::Int},
                   {"purchase_limit_reach", Kind::Text},
                   {"purchase_limit_type", Kind::Text},
                   {"purchase_left", Kind::Int}},
                  "PremiumShopItem");
      EXPECT_EQ(item.at("cat_id"), category.at("id"));
    }
  }
  // Comparing vectors checks the order of the categories as well as their ids.
  EXPECT_EQ(categories, (std::vector<int>{51, 52, 53, 54, 55, 56}));
  const std::map<int, json> packages = Packages();
  EXPECT_EQ(packages.at(4).at("is_free"), 1);
  EXPECT_EQ(packages.at(3).at("price_pearl"), "20");
  // An empty price means the package is not sold in that currency: package 3 costs 20 pearls and
  // has no shell price.
  EXPECT_EQ(packages.at(3).at("price_shell"), "");
  EXPECT_EQ(packages.at(3).at("purchase_left"), -1) << "no limit";
  EXPECT_EQ(packages.at(12).at("purchase_left"), 3);
}

TEST_F(PremiumShopTest, APurchaseIsOneTransactionPaidInTheRightCurrency) {
  const std::string transaction = Open(3);
  // This opens a second transaction for the same package, and the first one must stay payable
  // beside it.
  const json opened = DataOf(Call("POST", "premium-shop/3/transaction", {{"platform", "android"}}), "transaction");
  ExpectShape(opened, {{"premium_shop_package_id", Kind::Int}, {"id", Kind::Int}, {"transaction_id", Kind::Text}},
              "IAP.TransactionData");
  EXPECT_EQ(opened.at("premium_shop_package_id"), 3);

  const std::int64_t shells = Shells();
  const int pearls = Pearls();
  // These four refusals all use the transaction that is paid further down, so a refused attempt
  // must neither complete nor drop it.
  EXPECT_EQ(Buy(3, transaction, "free").message(), "This package is not free.");
  EXPECT_EQ(Buy(3, transaction, "shell").status, 400) << "sold for pearls only";
  EXPECT_EQ(Buy(3, transaction, "money").status, 400);
  EXPECT_EQ(Buy(3, transaction, "pearl", "kavra.shell.chest").status, 400) << "another product";
  EXPECT_EQ(Shells(), shells);
  const json currencies = DataOf(Buy(3, transaction, "pearl"), "buy");
  // The answer to a purchase carries the new balance: 20 pearls are taken and, below, 5000 shells
  // are added.
  EXPECT_EQ(currencies.at("pearl"), pearls - 20);
  EXPECT_EQ(Shells(), shells + 5000);
  EXPECT_EQ(Buy(3, transaction, "pearl").message(), "This transaction is already complete.");

  const std::string ticket = Open(7);
  // Naming the wrong package must not use the transaction up, because it is paid for its own
  // package 7 a few lines later.
  EXPECT_EQ(Buy(3, ticket, "pearl").message(), "The transaction is for another package.");
  EXPECT_EQ(Buy(7, "0123456789abcdef0123456789abcdef", "shell").message(), "Unknown transaction.");
  const int tickets = Profile().at("ticket").get<int>();
  ASSERT_EQ(Buy(7, ticket, "shell").status, 200);
  EXPECT_EQ(Profile().at("ticket"), tickets + 1);
  // Package 7 takes 2000 shells for one ticket, so the balance is the earlier gain of 5000 less
  // 2000.
  EXPECT_EQ(Shells(), shells + 5000 - 2000);

  EXPECT_EQ(Buy(1, Open(1), "pearl").status, 400) << "sold for money only";
  // The transaction sent here is already complete, yet the answer is 404: the unknown package
  // decides the outcome first.
  EXPECT_EQ(
      Patch("premium-shop/99/buy", {{"transaction_id", ticket}, {"platform", "android"}, {"currency", "pearl"}}).status,
      404);
  EXPECT_EQ(Call("POST", "premium-shop/99/transaction", {{"platform", "android"}}).status, 404);
  EXPECT_EQ(Call("POST", "premium-shop/3/transaction").status, 400) << "the platform is required";
  // Empty until the client's ad service has named the platform.
  const std::string unnamed = DataOf(Call("POST", "premium-shop/3/transaction", {{"platform", ""}}), "unnamed platform")
                                  .value("transaction_id", std::string());
  EXPECT_EQ(Patch("premium-shop/3/buy", {{"transaction_id", unnamed}, {"platform", ""}, {"currency", "pearl"}}).status,
            200);
  EXPECT_EQ(Call("POST", "premium-shop/3/transaction", {{"platform", std::string(33, 'x')}}).status, 400);

  // Another player cannot complete this player's transaction.
  const std::string other = TokenFor("purser@example.org");
  // The other player gets the same message as for an id that does not exist, so the answer does
  // not reveal that the transaction is real.
  const std::string mine = Open(3);
  EXPECT_EQ(Send("PATCH", "premium-shop/3/buy",
                 {{"transaction_id", mine}, {"platform", "android"}, {"currency", "pearl"}}, other)
                .message(),
            "Unknown transaction.");
}

TEST_F(PremiumShopTest, UnansweredPurchasesExpireAndOnlySoManyStayOpen) {
  localserver::ServerSettings settings;
  settings.maxOpenPremiumTransactions = 3;
  server.SetSettings(settings);
  SetPlayerColumn("pearl", 1000);  // restarts with the settings
  // This purchase is completed before the four below are opened, so it takes none of the three
  // open places. It also uses up the weekly limit that is checked later.
  ASSERT_EQ(Buy(2, Open(2), "pearl").status, 200);  // once a week

  std::vector<std::string> open;
  // With room for three, the fourth opening pushes out open[0] and leaves open[1] to open[3]. They
  // are opened without moving the clock, so they share one expiry time.
  for (int i = 0; i < 4; ++i) open.push_back(Open(3));
  EXPECT_EQ(Buy(3, open[0], "pearl").message(), "Unknown transaction.") << "the oldest open one was dropped";
  EXPECT_EQ(Buy(3, open[1], "pearl").status, 200);
  // Completed purchases are not dropped: the weekly limit still counts one.
  EXPECT_EQ(Transaction(2).message(), "You have reached this package's purchase limit.");

  // One second short of the allowed time open[2] can still be paid; one second later, with the
  // full time gone, open[3] is refused.
  Advance(settings.premiumTransactionSeconds - 1);
  EXPECT_EQ(Buy(3, open[2], "pearl").status, 200);
  Advance(1);
  const Answer expired = Buy(3, open[3], "pearl");
  EXPECT_EQ(expired.status, 400);
  EXPECT_EQ(expired.message(), "This purchase has expired. Please start it again.");
  EXPECT_EQ(Buy(3, Open(3), "pearl").status, 200) << "a new one goes through";
}

TEST_F(PremiumShopTest, ThePlatformIsShortPrintableText) {
  struct Case {
    std::string platform;
    int status;
  };
  // The longest accepted text has 32 characters. Among the refused ones, C2 85 is valid UTF-8 but
  // encodes a control character, FF cannot occur in UTF-8, and a final C3 lacks its second byte.
  // The text with a NUL is built with an explicit length of 5, since a plain literal would end at
  // the NUL and pass as "nul".
  const Case cases[] = {
      {"", 200},
      {"android", 200},
      {"Google Play", 200},
      {"Plateforme \xc3\xa9", 200},
      {std::string(32, 'x'), 200},
      {std::string(33, 'x'), 400},
      {"and\nroid", 400},
      {std::string("nul\0l", 5), 400},
      {"tab\there", 400},
      {"del\x7f", 400},
      {"c1\xc2\x85", 400},
      {"bad\xff", 400},
      {"cut\xc3", 400},
  };
  for (const Case& c : cases) {
    const Answer answer = Call("POST", "premium-shop/3/transaction", {{"platform", c.platform}});
    // The platform is printed form-encoded so that control and broken bytes can be read in the
    // failure message.
    EXPECT_EQ(answer.status, c.status) << EncodeForm({{"platform", c.platform}}) << " " << answer.message();
  }
}

TEST_F(PremiumShopTest, ShortBalanceLeavesTheTransactionOpen) {
  SetPlayerColumn("pearl", 10);
  const std::string transaction = Open(5);
  const Answer poor = Buy(5, transaction, "pearl");
  EXPECT_EQ(poor.status, 400);
  EXPECT_EQ(poor.message(), "Not enough pearls.");
  EXPECT_EQ(Pearls(), 10);
  // Raising the balance restarts the server, so the open transaction also has to survive that.
  // Package 5 costs 80 pearls, which leaves exactly 0.
  SetPlayerColumn("pearl", 80);
  EXPECT_EQ(Buy(5, transaction, "pearl").status, 200);
  EXPECT_EQ(Pearls(), 0);
}

TEST_F(PremiumShopTest, FreePearlsOnceADayAndMoreForAds) {
  const int pearls = Pearls();
  ASSERT_EQ(Buy(4, Open(4), "free", "kavra.pearl.free").status, 200);
  EXPECT_EQ(Pearls(), pearls + 5);
  EXPECT_TRUE(Profile().at("is_claimed_today_free_pearl").get<bool>());
  const json free = Packages().at(4);
  EXPECT_FALSE(free.at("can_buy").get<bool>());
  EXPECT_TRUE(free.at("is_claimed_today").get<bool>());
  // The daily limit already applies when a transaction is opened, not just when it is paid.
  EXPECT_EQ(Transaction(4).message(), "You have reached this package's purchase limit.");

  // The free pearls for an ad: a few a day, and only after an ad.
  EXPECT_EQ(Patch("premium-shop/4/claim", {{"watched_ad", "0"}}).status, 400);
  // The free package claimed above does not use up any of these three claims: the two allowances
  // are counted separately.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Patch("premium-shop/4/claim", {{"watched_ad", "1"}}).status, 200) << i;
  EXPECT_EQ(Patch("premium-shop/4/claim", {{"watched_ad", "1"}}).status, 400);
  EXPECT_EQ(Profile().at("ad_watch_free_pearl_time_left"), 0);
  // 5 pearls from the free package and 3 times 5 from the ads make 20; the two refused claims add
  // nothing.
  EXPECT_EQ(Pearls(), pearls + 5 + 3 * 5);

  Advance(kDay);
  EXPECT_TRUE(Packages().at(4).at("can_buy").get<bool>());
  EXPECT_EQ(Buy(4, Open(4), "free").status, 200);
}

TEST_F(PremiumShopTest, PurchasesAndLimitsSurviveARestart) {
  SetPlayerColumn("pearl", 300);
  ASSERT_EQ(Buy(2, Open(2), "pearl").status, 200);  // once a week
  const std::int64_t shells = Shells();
  Restart();
  const json weekly = Packages().at(2);
  EXPECT_FALSE(weekly.at("can_buy").get<bool>());
  EXPECT_EQ(weekly.at("purchase_left"), 0);
  // A weekly package at its limit reports "cooldown", while the Starter Bundle in the next test
  // reports "hidden".
  EXPECT_EQ(weekly.at("purchase_limit_reach"), "cooldown");
  EXPECT_EQ(Shells(), shells);
  // Refilled so that a low balance cannot be the reason for the refusal below.
  SetPlayerColumn("pearl", 300);
  EXPECT_EQ(Transaction(2).status, 400);
}

// A package at its limit gets no transaction, so the game starts no store
// purchase for it; one opened before the limit was reached is still refused.
TEST_F(PremiumShopTest, APackageAtItsLimitIsRefusedBeforeAnyStorePurchase) {
  // Plays both halves of a money purchase: the store issues a receipt for the product and
  // transaction, then the shop is paid with it. The store call carries no player token. If the
  // store returns no receipt, an empty one is sent on and the shop's answer shows the failure.
  const auto storeBuys = [this](const std::string& transaction) {
    const json r = DataOf(
        Send("POST", "store/purchase", {{"product_id", "kavra.bundle.starter"}, {"transaction_id", transaction}}, ""),
        "store purchase");
    return Patch("premium-shop/1/buy", {{"transaction_id", transaction},
                                        {"platform", "android"},
                                        {"currency", "money"},
                                        {"receipt", r.value("receipt", std::string())}});
  };
  const std::string early = Open(1);  // a second one, opened before the first purchase
  const std::int64_t shells = Shells();
  const Answer bought = storeBuys(Open(1));
  const json paid = DataOf(bought, "the Starter Bundle");
  ASSERT_TRUE(paid.contains("rewards")) << bought.body;
  std::map<int, int> rewards;
  for (const json& line : paid.at("rewards")) {
    ExpectShape(line, {{"id", Kind::Int}, {"quantity", Kind::Int}, {"name", Kind::Text}}, "RewardItemData");
    rewards[line.at("id").get<int>()] = line.at("quantity").get<int>();
  }
  // Item 221 is the shells: its 20000 is the same amount the balance gains in the next check.
  EXPECT_EQ(rewards, (std::map<int, int>{{221, 20000}, {222, 100}})) << "what the reward window shows";
  EXPECT_EQ(Shells(), shells + 20000);

  const json starter = Packages().at(1);
  EXPECT_FALSE(starter.at("can_buy").get<bool>());
  EXPECT_EQ(starter.at("purchase_limit_reach"), "hidden");
  const Answer again = Transaction(1);
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.message(), "You have reached this package's purchase limit.");
  // This transaction was opened in time and comes with its own receipt, so only a second limit
  // check at payment can stop it. Without that check the bundle would be credited twice.
  EXPECT_EQ(storeBuys(early).message(), "You have reached this package's purchase limit.");
  EXPECT_EQ(Shells(), shells + 20000);
}

TEST_F(PremiumShopTest, AMoneyPackageCreditsOnlyWithTheStoresReceiptForItsProductAndTransaction) {
  // The stand-in store's receipt for a product bought for a transaction.
  const auto receiptFor = [this](const std::string& product, const std::string& transaction) {
    const json r = DataOf(Send("POST", "store/purchase", {{"product_id", product}, {"transaction_id", transaction}}, ""),
                          "store purchase");
    return r.value("receipt", std::string());
  };
  const int pearls = Pearls();
  const std::string transaction = Open(6);  // $0.99 for 50 pearls
  const std::string receipt = receiptFor("kavra.pearl.pouch", transaction);
  // Stops here if the store gave no receipt, because pay would then leave the field out and the
  // later cases would fail for a misleading reason.
  ASSERT_FALSE(receipt.empty());
  const auto pay = [&](const std::string& id, const std::string& withReceipt) {
    Fields fields = {{"transaction_id", id}, {"platform", "android"}, {"currency", "money"}};
    if (!withReceipt.empty()) fields.emplace_back("receipt", withReceipt);
    return Patch("premium-shop/6/buy", fields);
  };
  // The message defaults to the failed verification, so just the case without a receipt, which is
  // refused earlier, has to name its own.
  struct Refusal {
    const char* name;
    std::string transaction;
    std::string receipt;
    const char* message = "The store purchase could not be verified.";
  };
  const std::string other = Open(6);
  const std::vector<Refusal> refusals = {
      {"no receipt", transaction, "", "The receipt field is required."},
      {"a made-up receipt", transaction, std::string(64, 'a')},
      {"a receipt for another product", transaction, receiptFor("kavra.pearl.chest", transaction)},
      {"a receipt for another transaction", other, receipt},
  };
  // The first three cases use the transaction that is paid afterwards. They must leave it open and
  // its receipt unspent, and no case may change the pearls.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const Answer a = pay(r.transaction, r.receipt);
    EXPECT_EQ(a.status, 400);
    EXPECT_EQ(a.message(), r.message);
    EXPECT_EQ(Pearls(), pearls);
  }
  ASSERT_EQ(pay(transaction, receipt).status, 200);
  EXPECT_EQ(Pearls(), pearls + 50);
  EXPECT_EQ(pay(transaction, receipt).message(), "This transaction is already complete.");

  // A receipt is spent once, also on a fresh transaction it was not issued for.
  const std::string again = Open(6);
  EXPECT_EQ(pay(again, receipt).message(), "The store purchase could not be verified.");
  // No receipt is sent here, yet the answer is about the currency: whether the package is sold for
  // money is checked before the receipt is asked for.
  EXPECT_EQ(Buy(3, Open(3), "money").message(), "This package is not sold for money.");
  EXPECT_EQ(Send("POST", "store/purchase", {{"product_id", "kavra.shell.bag"}, {"transaction_id", again}}, "").status,
            404)
      << "the store sells only the money packages";
  // The store needs a transaction id as well as a product, since a receipt is tied to both.
  EXPECT_EQ(Send("POST", "store/purchase", {{"product_id", "kavra.pearl.pouch"}}, "").status, 400);
  EXPECT_EQ(Pearls(), pearls + 50);
}

}  // namespace
}  // namespace localservertest::game
