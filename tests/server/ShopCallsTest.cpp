// Shop, furniture and staff calls against the local game server: what goes
// out on the wire, what reaches the caller, and which operations change the
// local shells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"
#include "server/APICaller.h"
#include "tests/support/server/ProgressLog.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Condition = PlayerProgress::Condition;
using servertest::ScriptedPeer;
using Spending = std::vector<Listener::ShellChangeAction>;

constexpr int kRice = 61;  // price 5, 30 in stock at the start
constexpr int kSalmonNigiri = 53;
constexpr int kTable1 = 178;  // 15000 shells
constexpr int kTable4 = 181;  // 40000 shells, more than a new player holds
constexpr int kDecor1 = 196;  // 5500 shells
constexpr int kStove1 = 201;  // 15000 shells

// Calls answer asynchronously, so each test starts one and then pumps until its callback has run.
// The fixture records every shell change announced meanwhile, which lets a test tell operations
// that spend locally from those that leave the balance to the server.
class ShopCallsTest : public servertest::ServerTest {
 protected:
  ShopCallsTest() {
    engine::Messenger::AddListener(BuyItemEvent::ShellChanged,
                                   [this](Listener::ShellChangeAction action) { shellActions.push_back(action); });
  }

  // Signs in and reads the server's shells into DataManager.
  void SignInWithShells() {
    SignIn();
    ASSERT_TRUE(ReadCurrencies());
    // The sums in the tests below start from this balance, so a different opening amount stops the
    // test here instead of failing each sum.
    ASSERT_EQ(data_->shell, 35000);
    // Reading the currencies may announce changes of its own. Dropping them leaves just those
    // caused by the test's own calls.
    shellActions.clear();
  }

  // Kept in order of arrival, so a test can compare the whole list, its length included.
  std::vector<Listener::ShellChangeAction> shellActions;
};

TEST_F(ShopCallsTest, EachOperationSendsItsVerbPathAndFieldsInOrder) {
  SignIn();
  // Each row holds a name, the call, then the verb, path, query and body fields expected of it.
  // The furniture prices passed to the calls appear in no row's fields: they serve the local
  // total, and the server charges its own price. The callbacks are null because only the outgoing
  // request matters here.
  ExpectWire({
      {"shop", [&] { api_->GetShopData(nullptr); }, "GET", "/api/v2/shop", "", {}},
      {"unlock", [&] { api_->UnlockShopItem(1, nullptr, nullptr); }, "PATCH", "/api/shop/1/unlock", "", {}},
      {"upgrade", [&] { api_->UpgradeShopItem(kSalmonNigiri, nullptr); }, "PATCH", "/api/shop/53/upgrade", "", {}},
      {"buy",
       [&] { api_->BuyIngredientQuantity(kRice, 12, nullptr, nullptr); },
       "PATCH",
       "/api/shop/61/buy",
       "",
       {{"quantity", "12"}}},
      {"detail", [&] { api_->GetDetailOfShopItem_All(kRice, nullptr); }, "GET", "/api/shop/61", "all=true", {}},
      {"requirements",
       [&] { api_->GetDetailOfShopItem_OnlyRequirement(30, nullptr); },
       "GET",
       "/api/shop/30",
       "requirements=true",
       {}},
      {"restaurant", [&] { api_->LoadRestaurantData(nullptr); }, "GET", "/api/v2/furniture", "place=restaurant", {}},
      {"kitchen", [&] { api_->LoadKitchenData(nullptr); }, "GET", "/api/v2/furniture", "place=kitchen", {}},
      {"furniture detail",
       [&] { api_->LoadDetailOfFurniture(kTable1, nullptr); },
       "GET",
       "/api/furniture/178",
       "all=true",
       {}},
      {"furniture unlock",
       [&] { api_->UnlockFurnitureItem(kTable1, 15000, nullptr, nullptr); },
       "PATCH",
       "/api/furniture/178/unlock",
       "",
       {}},
      {"furniture unlock, awaited",
       [&] { (void)api_->UnlockFurnitureItemAsyn(kStove1); },
       "PATCH",
       "/api/furniture/201/unlock",
       "",
       {}},
      {"furniture upgrade",
       [&] { api_->UpgradeFurnitureItem(kTable1, 3000, nullptr, nullptr); },
       "PATCH",
       "/api/furniture/178/upgrade",
       "",
       {}},
      {"style unlock",
       [&] { api_->UnlockStyleOfFurniture(kTable1, 17802, 3000, nullptr, nullptr); },
       "PATCH",
       "/api/furniture/178/styles/17802/unlock",
       "",
       {}},
      {"style activation",
       [&] { api_->ActiveStyleOfFurniture(kTable1, 17802, nullptr, nullptr); },
       "PATCH",
       "/api/furniture/178/styles/17802/active",
       "",
       {}},
      {"staff", [&] { api_->GetListStaff(nullptr, nullptr); }, "GET", "/api/staff", "", {}},
      {"staff detail with requirements",
       [&] { api_->GetStaffDetail(2, nullptr, true); },
       "GET",
       "/api/staff/2",
       "all=true",
       {}},
      {"staff detail for the restaurant",
       [&] { api_->GetStaffDetail(2, nullptr, false); },
       "GET",
       "/api/staff/2",
       "attributes=true",
       {}},
      {"staff upgrade", [&] { api_->UpgradeStaff(2, nullptr); }, "PATCH", "/api/staff/2/upgrade", "", {}},
  });
}

TEST_F(ShopCallsTest, ShopAnswersReachTheCallerAndChangeNoLocalCurrency) {
  SignInWithShells();
  ShopData shop;
  // A separate flag marks the arrival, because an empty answer would look just like one that has
  // not come yet.
  bool gotShop = false;
  api_->GetShopData([&](ShopData answer) {
    shop = std::move(answer);
    gotShop = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return gotShop; }));
  EXPECT_FALSE(shop.categories.empty());
  EXPECT_FALSE(shop.items.empty());

  ShopUnlockAndUpgradeItemData unlocked;
  // Await hands out a success callback without arguments, so the typed callback stores its answer
  // first and then calls ok. It holds ok by value because it runs after the lambda that started
  // the call has returned.
  EXPECT_TRUE(Await([&](auto ok, auto error) {
                api_->UnlockShopItem(
                    1,
                    [&unlocked, ok](ShopUnlockAndUpgradeItemData answer) {
                      unlocked = answer;
                      ok();
                    },
                    error);
              }).succeeded);
  EXPECT_EQ(unlocked.itemID, 1);
  EXPECT_EQ(unlocked.star, 1);

  ShopUnlockAndUpgradeItemData upgraded;
  api_->UpgradeShopItem(kSalmonNigiri, [&](ShopUnlockAndUpgradeItemData answer) { upgraded = answer; });
  // A default answer has item id 0, so a non-zero id doubles as the sign that the answer is in.
  ASSERT_TRUE(PumpUntil([&] { return upgraded.itemID != 0; }));
  EXPECT_EQ(upgraded.star, 2);

  EXPECT_EQ(data_->shell, 35000) << "the shop's callers refresh the currencies";
  EXPECT_TRUE(shellActions.empty());
  // The server is down to 30500 while the local copy still says 35000. The two agree again only
  // after the currencies are read.
  EXPECT_EQ(ServerShells(), 35000 - 1500 - 3000) << "the server charged its prices";

  // An id the shop does not know must reach the caller's error callback with the server's code and
  // text, not its success callback.
  const CallOutcome unknown = Await([&](auto ok, auto error) {
    api_->UnlockShopItem(
        9999, [ok](ShopUnlockAndUpgradeItemData) { ok(); }, error);
  });
  EXPECT_TRUE(unknown.failed);
  EXPECT_EQ(unknown.code, 404);
  EXPECT_EQ(unknown.message, "Item not found.");
  EXPECT_TRUE(unknown.defaultHandlerFirst);
}

TEST_F(ShopCallsTest, ABuyCallsBackThenReportsItsQuantityAsProgress) {
  SignIn();
  // The log has to exist before the purchase, or the progress it reports would go uncounted.
  servertest::ProgressLog progress;
  // Starting at -1 tells a callback that never ran from one that ran and found nothing counted
  // yet, which is 0.
  int countedWhenCalledBack = -1;
  BuyIngredientQuantity bought;
  EXPECT_TRUE(Await([&](auto ok, auto error) {
                api_->BuyIngredientQuantity(
                    kRice, 3,
                    [&, ok](BuyIngredientQuantity answer) {
                      // The sum is read inside the callback because the order is the point: a
                      // moment later the progress is there and the two orders could no longer be
                      // told apart.
                      countedWhenCalledBack = progress.Sum(Condition::TopUpIngredient10Qty);
                      bought = answer;
                      ok();
                    },
                    error);
              }).succeeded);
  EXPECT_EQ(countedWhenCalledBack, 0) << "the caller hears first";
  // Progress counts units and not purchases: one purchase of 3 adds 3.
  EXPECT_EQ(progress.Sum(Condition::TopUpIngredient10Qty), 3);
  EXPECT_EQ(bought.itemID, kRice);
  // The answer carries the new stock, the 30 at the start plus the 3 bought, and not the amount of
  // this purchase.
  EXPECT_EQ(bought.quantity, 33) << "the stock after the purchase";

  const CallOutcome tooMany = Await([&](auto ok, auto error) {
    api_->BuyIngredientQuantity(
        kRice, 1000, [ok](BuyIngredientQuantity) { ok(); }, error);
  });
  EXPECT_TRUE(tooMany.failed);
  EXPECT_EQ(tooMany.code, 400);
  EXPECT_TRUE(tooMany.defaultHandlerFirst);
  EXPECT_EQ(progress.Sum(Condition::TopUpIngredient10Qty), 3) << "a refused purchase counts nothing";
}

TEST_F(ShopCallsTest, TheFullDetailKeepsTheFirstEntryOfEachRecipe) {
  // A scripted peer answers in place of the local server, so that the recipe list can hold
  // repeated ids. Recipes 1 and 53 both come twice, with different names and stars to show which
  // entry survived.
  ScriptedPeer peer;
  UsePeer(peer);
  peer.ScriptData("shop/61", R"({"id":61,"name":"Rice","recipes_involved":[
      {"id":1,"name":"Tamago Nigiri","star":1},
      {"id":53,"name":"Salmon Nigiri","star":2},
      {"id":1,"name":"Tamago Nigiri again","star":4},
      {"id":2,"name":"Tuna Maki","star":0},
      {"id":53,"name":"Salmon Nigiri again","star":5}]})");
  // The two calls share a callback type, so one loop can put both through the same checks; ids is
  // the expected recipe list in its exact order.
  struct Case {
    const char* name;
    std::function<void(APICaller::OnSuccess<DetailOfShopItemData>)> call;
    std::vector<int> ids;
  };
  // Both rows receive the same script, with ids 1, 53, 1, 2, 53. The full detail drops the third
  // and fifth entries and keeps the rest in order, giving 1, 53, 2, while the requirements reading
  // passes on all five.
  const std::vector<Case> cases = {
      {"all", [&](auto done) { api_->GetDetailOfShopItem_All(kRice, std::move(done)); }, {1, 53, 2}},
      {"requirements only",
       [&](auto done) { api_->GetDetailOfShopItem_OnlyRequirement(kRice, std::move(done)); },
       {1, 53, 1, 2, 53}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailOfShopItemData detail;
    bool done = false;
    c.call([&](DetailOfShopItemData answer) {
      detail = std::move(answer);
      done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(detail.name, "Rice");
    std::vector<int> ids;
    for (const RecipeInvolved& recipe : detail.recipesInvolved) ids.push_back(recipe.id);
    EXPECT_EQ(ids, c.ids);
    // Stops the test before the two indexed reads below if the list came back too short.
    ASSERT_GE(detail.recipesInvolved.size(), 2u);
    EXPECT_EQ(detail.recipesInvolved[0].name, "Tamago Nigiri") << "the first entry is the one kept";
    // The first entry for recipe 53 has 2 stars and the repeat has 5, so a 2 here means the later
    // one did not replace it.
    EXPECT_EQ(detail.recipesInvolved[1].star, 2);
  }
}

TEST_F(ShopCallsTest, PayingFurnitureOperationsTakeTheirPriceFromTheTotalWhenTheAnswerArrives) {
  SignInWithShells();
  // Both in flight at once: each answer takes its own price from the total of that moment.
  std::int64_t tableSaw = -1;
  // No balance in this test can be -1, so it marks an answer that has not arrived, and the wait
  // below ends once both values have changed.
  std::int64_t decorSaw = -1;
  // The price given here is what comes off the local total on success. The callback notes the
  // total it finds, which shows whether the price was already taken when the caller was told.
  api_->UnlockFurnitureItem(
      kTable1, 15000, [&] { tableSaw = data_->shell; }, nullptr);
  api_->UnlockFurnitureItem(
      kDecor1, 5500, [&] { decorSaw = data_->shell; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return tableSaw != -1 && decorSaw != -1; }));
  EXPECT_EQ(data_->shell, 35000 - 15000 - 5500);
  // Whichever answered first, each caller hears after its own price came off.
  EXPECT_TRUE(tableSaw == 20000 || tableSaw == 14500) << tableSaw;
  // If the decoration answers first it sees 35000 - 5500 = 29500 and the table then sees 14500. If
  // the table answers first it sees 20000 and the decoration 14500. A total computed when the
  // calls were sent would lose one of the two prices.
  EXPECT_TRUE(decorSaw == 29500 || decorSaw == 14500) << decorSaw;
  EXPECT_EQ(shellActions, (Spending{Listener::ShellChangeAction::Spending, Listener::ShellChangeAction::Spending}));

  // A price of 0 marks an operation that costs nothing and so must not announce a change either.
  struct Case {
    const char* name;
    std::function<void(APICaller::Action, APICaller::OnError)> call;
    std::int64_t price;
  };
  // The rows build on each other and on the purchases above. The upgrade needs Table 1 to be
  // bought already, and the style is activated after the row that unlocks it.
  const std::vector<Case> cases = {
      {"upgrade", [&](auto ok, auto error) { api_->UpgradeFurnitureItem(kTable1, 3000, ok, error); }, 3000},
      {"style unlock", [&](auto ok, auto error) { api_->UnlockStyleOfFurniture(kTable1, 17802, 3000, ok, error); },
       3000},
      {"style activation", [&](auto ok, auto error) { api_->ActiveStyleOfFurniture(kTable1, 17802, ok, error); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so that the spending of the row before does not count for this one.
    shellActions.clear();
    const std::int64_t before = data_->shell;
    EXPECT_TRUE(Await(c.call).succeeded);
    EXPECT_EQ(data_->shell, before - c.price);
    if (c.price != 0) {
      // The balance before the deduction is kept beside the new one. After the upgrade, for
      // example, the old value is 14500 and the current one 11500.
      EXPECT_EQ(data_->oldShell, before) << "the counters count down from it";
      EXPECT_EQ(shellActions, Spending{Listener::ShellChangeAction::Spending});
    } else {
      EXPECT_TRUE(shellActions.empty());
    }
  }
  // Both sides end at 8500: 14500 less 3000 for the upgrade and 3000 for the style. Since the
  // client subtracts the price it was given, this is where a difference from the server's own
  // price would show.
  EXPECT_EQ(ServerShells(), data_->shell) << "the server charged the same prices";
}

TEST_F(ShopCallsTest, ARefusedFurniturePurchaseLeavesTheShellsUnchanged) {
  SignInWithShells();
  struct Case {
    const char* name;
    std::function<void(APICaller::Action, APICaller::OnError)> call;
    int code;
    const char* message;
  };
  // Each row is refused for a different reason, and none changes the player's state, so their
  // order does not matter. In the style row the table is not bought either, yet the server answers
  // 404 about the style and not 400 about the missing purchase.
  const std::vector<Case> cases = {
      {"short balance", [&](auto ok, auto error) { api_->UnlockFurnitureItem(kTable4, 40000, ok, error); }, 400,
       "Not enough shells."},
      {"upgrade of a piece not bought",
       [&](auto ok, auto error) { api_->UpgradeFurnitureItem(kTable1, 3000, ok, error); }, 400,
       "Unlock Table 1 first."},
      {"style of another piece",
       [&](auto ok, auto error) { api_->UnlockStyleOfFurniture(kTable1, 17902, 3000, ok, error); }, 404,
       "Table 1 has no such style."},
      {"unknown piece", [&](auto ok, auto error) { api_->UnlockFurnitureItem(999, 100, ok, error); }, 404,
       "Furniture not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CallOutcome out = Await(c.call);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.message, c.message);
    EXPECT_TRUE(out.defaultHandlerFirst);
    // Checked after every row, so that a wrong deduction is reported under the name of the call
    // that made it.
    EXPECT_EQ(data_->shell, 35000);
  }
  EXPECT_TRUE(shellActions.empty());
  // The server's balance is compared too, since an unchanged local total alone would not show that
  // nothing was charged.
  EXPECT_EQ(ServerShells(), 35000);
}

TEST_F(ShopCallsTest, TheAwaitedUnlockChangesNoLocalShellsAndCompletesWithTheServersAnswer) {
  SignInWithShells();
  // Turns the awaited call into a plain one by pumping until its task completes. It takes the
  // player's piece id and returns the server's whole answer.
  auto unlock = [&](int id) {
    auto task = api_->UnlockFurnitureItemAsyn(id);
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    // The result is read only from a completed task. After a timeout an empty answer is returned,
    // and the comparisons in the test then report the failure.
    return task.IsCompleted() ? task.Result() : APICaller::ApiResponse<APICaller::Untyped>();
  };
  const auto first = unlock(kTable1);
  EXPECT_EQ(first.code, 200);
  // The callback version would have brought this down to 20000. After the awaited one the local
  // total stays as it was until the currencies are read again.
  EXPECT_EQ(data_->shell, 35000);
  EXPECT_TRUE(shellActions.empty());
  EXPECT_EQ(ServerShells(), 20000) << "the server charged it";

  struct Case {
    int id;
    double code;
    const char* message;
  };
  // The first row depends on the successful unlock above: the same table is refused the second
  // time because it is now owned. Refusals come back as ordinary answers with a code and a
  // message, as this call takes no error callback.
  const Case refused[] = {{kTable1, 400, "Table 1 is already unlocked."}, {999, 404, "Furniture not found."}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.id);
    const auto answer = unlock(c.id);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.message, c.message);
  }
  EXPECT_EQ(data_->shell, 35000);
}

TEST_F(ShopCallsTest, FurnitureReadingsPassTheirRecords) {
  SignIn();
  GameData::Furniture::RestaurantData restaurant;
  GameData::Furniture::KitchenData kitchen;
  GameData::Furniture::FurnitureItem table;
  // The three readings are in flight together and may answer in any order, so the test counts the
  // answers and waits for the third.
  int answers = 0;
  api_->LoadRestaurantData([&](GameData::Furniture::RestaurantData d) {
    restaurant = std::move(d);
    ++answers;
  });
  api_->LoadKitchenData([&](GameData::Furniture::KitchenData d) {
    kitchen = std::move(d);
    ++answers;
  });
  api_->LoadDetailOfFurniture(kTable1, [&](GameData::Furniture::FurnitureItem d) {
    table = std::move(d);
    ++answers;
  });
  ASSERT_TRUE(PumpUntil([&] { return answers == 3; }));
  // The emptiness checks must stop the test, because calling front on an empty vector is
  // undefined.
  ASSERT_FALSE(restaurant.items.empty());
  EXPECT_EQ(restaurant.items.front().id, kTable1);
  ASSERT_FALSE(kitchen.items.empty());
  EXPECT_EQ(kitchen.items.front().id, kStove1);
  EXPECT_EQ(table.name, "Table 1");
  EXPECT_EQ(table.unlockPrice, 15000);
  EXPECT_FALSE(table.styles.empty());

  // This reading has no error callback, so a refusal shows only in the log. The success callback
  // fails the test if it is ever called.
  api_->LoadDetailOfFurniture(999, [](GameData::Furniture::FurnitureItem) { ADD_FAILURE(); });
  // With no callback to wait for, the test runs until no work is left before it looks at the log.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Error api returns: Furniture not found."));
}

TEST_F(ShopCallsTest, StaffReadingsAndUpgrades) {
  SignIn();
  std::vector<Staff::StaffData> staff;
  EXPECT_TRUE(Await([&](auto ok, auto error) {
                api_->GetListStaff(
                    [&staff, ok](std::vector<Staff::StaffData> list) {
                      staff = std::move(list);
                      ok();
                    },
                    error);
              }).succeeded);
  EXPECT_EQ(staff.size(), 8u);

  // includeRequirement is what the call asks for, while requirements says whether the answer
  // should hold any. They are separate because asking does not mean there is something to return.
  struct Case {
    int id;
    bool includeRequirement;
    bool requirements;
  };
  // Staff member 5 has requirements, but they come only when asked for. Member 1 has none even in
  // the full detail, so an empty list there is a proper answer.
  const Case details[] = {{5, true, true}, {5, false, false}, {1, true, false}};
  for (const Case& c : details) {
    SCOPED_TRACE(testing::Message() << c.id << (c.includeRequirement ? " all" : " attributes"));
    Staff::Detail detail;
    bool done = false;
    api_->GetStaffDetail(
        c.id,
        [&](Staff::Detail d) {
          detail = std::move(d);
          done = true;
        },
        c.includeRequirement);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(detail.id, c.id);
    EXPECT_FALSE(detail.attributes.currentAttributes.empty());
    // Compares in both directions: requirements must be there when expected and absent otherwise.
    EXPECT_EQ(!detail.requirements.empty(), c.requirements);
  }

  Staff::UpgradeStaff upgraded;
  api_->UpgradeStaff(1, [&](Staff::UpgradeStaff answer) { upgraded = answer; });
  // Staff id 0 is the untouched default, so any other id means the answer has come.
  ASSERT_TRUE(PumpUntil([&] { return upgraded.staffID != 0; }));
  EXPECT_EQ(upgraded.staffID, 1);
  EXPECT_EQ(upgraded.star, 2);

  api_->UpgradeStaff(999, [](Staff::UpgradeStaff) { ADD_FAILURE(); });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Error api returns: Staff member not found."));

  localserver::Failure down;
  down.status = 503;
  down.message = "Maintenance.";
  // Limits the failure to a single request, so the server answers normally again after it.
  down.count = 1;
  server_.InjectFailure("staff", down);
  // The same reading succeeded at the start of this test, so the 503 can only come from the
  // injected failure.
  const CallOutcome failed =
      Await([&](auto ok, auto error) { api_->GetListStaff([ok](std::vector<Staff::StaffData>) { ok(); }, error); });
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.code, 503);
  EXPECT_TRUE(failed.defaultHandlerFirst);
}

}  // namespace
