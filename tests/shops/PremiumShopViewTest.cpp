// The premium shop against the local game server: opening on a category,
// the tabs, the package cells (prices, limits, countdowns), the two-call
// purchase, the free daily pearls, money packages through the store, and
// lists with more or fewer packages than cells.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/net/Reachability.h"
#include "engine/store/StoreService.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Events.h"
#include "engine/ui/Graphic.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

using Cate = GameData::CatePremiumShopID;
using GameData::PremiumShopItem;
using engine::store::Choice;
using engine::store::StoreService;

// TabsOn and ListsShown walk this array and answer in its order. A category left out here would be
// invisible to both, and a test could pass with its tab wrongly on.
constexpr Cate kCates[] = {Cate::Bundles, Cate::Shells, Cate::Pearls, Cate::MiniGameTicket, Cate::GachaponToken,
                           Cate::SkipAds};

// Drives one shop view through its buttons and reads back the view, the local balances and the
// requests the server received. The device clock and the time zone belong to the whole process, so
// the destructor has to deal with both.
class PremiumShopViewTest : public ShopsTest {
 protected:
  ~PremiumShopViewTest() override {
    // The clock is set through a static call and would outlive the test, so the lambda DeviceAt
    // installed is dropped here.
    Utilities::TimeUtils::SetClock(nullptr);
    if (oldTz_) {
      setenv("TZ", oldTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // A changed TZ reaches the C library's local time functions for certain only after tzset.
    tzset();
  }

  // The device's clock at a UTC time, in a time zone.
  void DeviceAt(std::chrono::sys_seconds utc, const char* zone) {
    // The value is copied into a string before setenv runs, because the pointer getenv gives may
    // not survive a change to the environment.
    if (!oldTz_ && getenv("TZ") != nullptr) oldTz_ = getenv("TZ");
    setenv("TZ", zone, 1);
    tzset();
    // The lambda holds the instant by value and returns it at each call, so this clock stands
    // still while frames run. That is what lets a test compare a countdown to the exact second.
    Utilities::TimeUtils::SetClock([utc] { return Utilities::DateTimeOffset{utc}; });
  }
  // Empty means no value was saved, and the destructor then removes TZ from the environment.
  std::optional<std::string> oldTz_;

  // The check is an EXPECT because gtest's fatal assertions need a function that returns void. A
  // failed open therefore hands null on to the caller.
  PremiumShopView* OpenShop(const ViewParams& params = {}) {
    auto* shop = Open<PremiumShopView>(ViewId::PremiumShop, params);
    EXPECT_NE(shop, nullptr);
    return shop;
  }
  // Collects all the tabs that are on instead of stopping at the first, so comparing with a
  // one-element vector also proves that the other tabs are off.
  static std::vector<Cate> TabsOn(PremiumShopView* shop) {
    std::vector<Cate> on;
    for (Cate c : kCates) {
      if (shop->TabOf(c)->IsOn) on.push_back(c);
    }
    return on;
  }
  // Reads each list's own active flag, not that of its parents, so the result tells which list the
  // shop chose even if something above it is off.
  static std::vector<Cate> ListsShown(PremiumShopView* shop) {
    std::vector<Cate> shown;
    for (Cate c : kCates) {
      if (shop->ListOf(c)->gameObject->activeSelf()) shown.push_back(c);
    }
    return shown;
  }
  // The cell of the list that shows this package.
  static PremiumShopCellView* CellFor(PremiumShopView* shop, Cate cate, int package) {
    // An empty cell is passed over before its item is read. The cell's active flag is not looked
    // at, so a package whose cell is hidden is still found; the tests on hidden packages depend on
    // that. Null means no cell holds the package.
    for (const auto& cell : shop->ListOf(cate)->psCells) {
      if (cell->hasItem() && cell->item().id == package) return cell.get();
    }
    return nullptr;
  }
  void PressBuy(PremiumShopCellView* cell) {
    // A fatal assertion leaves just this helper, not the test that called it: after a null cell
    // the test goes on without a press.
    ASSERT_NE(cell, nullptr);
    Click(cell->gameObject, "BtnBuy");
  }
  // Says yes to the confirm pop-up and runs frames until the purchase is over.
  void Confirm(PremiumShopView* shop, const std::function<bool()>& over) {
    // The pop-up must already be open, so PressBuy comes first. The wait for the caller's
    // condition comes before the wait for idle, since the condition names the end state the test
    // is after, such as a new balance or a toast.
    ASSERT_TRUE(shop->confirmBuyingPS->window->isOn());
    Click(shop->confirmBuyingPS->yesButton.get());
    ASSERT_TRUE(PumpUntil(over));
    ASSERT_TRUE(PumpUntilIdle());
    // The pop-up closes a moment after the yes; the shop is tapped again once it has.
    ASSERT_TRUE(PumpUntil([shop] { return !shop->confirmBuyingPS->window->isOn(); }));
  }
  static bool LoadingShown(PremiumShopView* shop) { return shop->_loadingView->gameObject->activeSelf(); }
};

TEST_F(PremiumShopViewTest, OpensOnTheCategoryItIsAskedFor) {
  SignInAndRead();
  struct Case {
    const char* name;
    ViewParams params;
    std::vector<Cate> on;
  };
  // Without a parameter the shop falls back to Bundles, but an unknown category such as 99 has no
  // fallback: no tab is on and no list is shown, hence the empty vector.
  const std::vector<Case> cases = {
      {"no category", {}, {Cate::Bundles}},
      {"mini-game tickets", {{"cate", Cate::MiniGameTicket}}, {Cate::MiniGameTicket}},
      {"skip ads", {{"cate", Cate::SkipAds}}, {Cate::SkipAds}},
      {"no such category", {{"cate", static_cast<Cate>(99)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PremiumShopView* shop = OpenShop(c.params);
    EXPECT_EQ(TabsOn(shop), c.on);
    EXPECT_EQ(ListsShown(shop), c.on);
    // front() on an empty vector is undefined, so the unknown category skips the package checks.
    if (!c.on.empty()) {
      const auto items = shop->ItemsOf(c.on.front());
      ASSERT_FALSE(items.empty());
      for (const auto& item : items) {
        EXPECT_EQ(item.cateID, static_cast<int>(c.on.front()));
        // Looks for each package in a cell as well, so a list with fewer cells than the category
        // has packages would fail here.
        EXPECT_NE(CellFor(shop, c.on.front(), item.id), nullptr) << item.id;
      }
    }
    // The view is hidden and given time to close, so that the next case starts from a closed shop
    // and its category comes from its own parameters.
    views_->Hide(ViewId::PremiumShop);
    eng().RunSeconds(0.4f);
  }
}

TEST_F(PremiumShopViewTest, ATabShowsItsListAtOnceAndAPressOnTheOpenTabDoesNothing) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop();
  engine::GameObject* tab = Part(shop->gameObject, "TabShells");
  Click(tab->GetComponent<engine::Button>());
  // The test runs no frames between the click and these checks, so a list that changed over only
  // after an animation would fail.
  EXPECT_EQ(TabsOn(shop), std::vector<Cate>{Cate::Shells});
  EXPECT_EQ(ListsShown(shop), std::vector<Cate>{Cate::Shells});
  EXPECT_EQ(shop->currentCate(), Cate::Shells);

  // Pressed again: not even the press feedback plays.
  engine::InputDriver(eng()).Tap(tab);
  eng().RunFrames(2);
  // Press feedback would show as a scale other than 1. It is read two frames after the tap,
  // because feedback that had run its course would have put the scale back.
  EXPECT_FLOAT_EQ(tab->transform->localScale().x, 1.0f);
  EXPECT_EQ(ListsShown(shop), std::vector<Cate>{Cate::Shells});
}

TEST_F(PremiumShopViewTest, ACellShowsItsPriceAndTheCounterOfALimitOfTwoOrMore) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::SkipAds}});
  PremiumShopCellView* limited = CellFor(shop, Cate::SkipAds, 12);  // three a month
  ASSERT_NE(limited, nullptr);
  // Packages 12, 11 and 1 cover the three sides of the rule: a limit of three shows the counter,
  // no limit hides it, and so does a limit of one.
  EXPECT_TRUE(limited->_goLimitCounter->activeSelf());
  // Purchases left come before the limit, so an untouched package reads 3/3.
  EXPECT_EQ(limited->_tmpLeftLimitCounter->text(), "3/3");
  EXPECT_TRUE(limited->_goMonthlyBuy->activeSelf());
  EXPECT_EQ(limited->priceTxt->text(), "40<sprite name=\"pearl\">");
  EXPECT_FALSE(CellFor(shop, Cate::SkipAds, 11)->_goLimitCounter->activeSelf()) << "no limit";

  PremiumShopView* bundles = OpenShop({{"cate", Cate::Bundles}});
  PremiumShopCellView* starter = CellFor(bundles, Cate::Bundles, 1);  // once, for money
  ASSERT_NE(starter, nullptr);
  EXPECT_FALSE(starter->_goLimitCounter->activeSelf()) << "a limit of one shows no counter";
  EXPECT_EQ(starter->priceTxt->text(), "$4.99");

  PremiumShopView* tickets = OpenShop({{"cate", Cate::MiniGameTicket}});
  PremiumShopCellView* fifty = CellFor(tickets, Cate::MiniGameTicket, 21);
  ASSERT_NE(fifty, nullptr);
  EXPECT_TRUE(fifty->secondButtonContainer->activeSelf()) << "pearls or shells";
  EXPECT_EQ(fifty->priceTxt->text(), "65<sprite name=\"pearl\">");
  EXPECT_EQ(fifty->price2Txt->text(), "75K<sprite name=\"shell\">");
}

TEST_F(PremiumShopViewTest, APurchaseIsATransactionThenAPaymentAndTheServerMovesTheCurrencies) {
  SignInAndRead();  // 50 pearls, 35000 shells
  PremiumShopView* shop = OpenShop({{"cate", Cate::Shells}});
  // Drops the requests made by signing in and opening the shop, so that what is counted below
  // belongs to the purchase.
  server_.ClearReceived();
  PremiumShopCellView* bag = CellFor(shop, Cate::Shells, 3);  // 20 pearls for 5000 shells
  PressBuy(bag);
  EXPECT_EQ(shop->confirmBuyingPS->messageTxt->text(), "Get Bag of Shells for \n20<sprite name=\"pearl\">?");
  EXPECT_TRUE(server_.received().empty()) << "nothing before the yes";
  EXPECT_EQ(data_->pearl, 50);

  bool loadingWhileBuying = false;
  // The loading view is sampled inside the event, because by the time Confirm returns it is off
  // again and could not be checked.
  engine::Messenger::AddListener<std::string>(UIEvent::PremiumShopBuyProcess,
                                              [&](std::string) { loadingWhileBuying = LoadingShown(shop); });
  // Waits for the balance and the loading view together: 50 pearls less the price of 20 makes 30,
  // and the shop is ready only when the loading view is gone too.
  Confirm(shop, [&] { return data_->pearl == 30 && !LoadingShown(shop); });
  EXPECT_TRUE(loadingWhileBuying);
  const auto opened = Received("premium-shop/3/transaction");
  const auto paid = Received("premium-shop/3/buy");
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(Field(paid[0], "currency"), "pearl");
  // The payment has to carry the id kept from the transaction call; this ties the two requests to
  // one purchase.
  EXPECT_EQ(Field(paid[0], "transaction_id"), data_->transactionData.transactionIDUseForBuyItem);
  EXPECT_EQ(data_->pearl, 30) << "the server's balance, nothing taken off locally";
  EXPECT_EQ(data_->shell, 40000);
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(shop->confirmBuyingPS->window->isOn());
}

TEST_F(PremiumShopViewTest, APurchaseConfirmedWithoutNetworkLeavesNoLoadingAndTheShopBuysOnceItIsBack) {
  SignInAndRead();  // 50 pearls, 35000 shells
  PremiumShopView* shop = OpenShop({{"cate", Cate::Shells}});
  PremiumShopCellView* bag = CellFor(shop, Cate::Shells, 3);  // 20 pearls for 5000 shells
  server_.ClearReceived();
  bool loadingShown = false;
  // Here the flag records that the event was sent at all, whatever the loading view does, so false
  // after the offline attempt means the purchase process was never announced.
  engine::Messenger::AddListener<std::string>(UIEvent::PremiumShopBuyProcess, [&](std::string) { loadingShown = true; });

  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  PressBuy(bag);
  // Offline there is no balance change to wait for, so the toast marks the end of the attempt.
  Confirm(shop, [&] { return Toasted(APICaller::MESSAGE_NO_CONNECTION); });
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(loadingShown) << "nothing was under way";
  EXPECT_FALSE(LoadingShown(shop));
  EXPECT_TRUE(server_.received().empty());
  EXPECT_EQ(data_->pearl, 50);
  EXPECT_EQ(data_->shell, 35000);

  // The shop takes the same purchase once the network is back.
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  PressBuy(bag);
  Confirm(shop, [&] { return data_->pearl == 30 && !LoadingShown(shop); });
  EXPECT_TRUE(loadingShown);
  EXPECT_EQ(data_->shell, 40000);
  // The received requests were last cleared before the offline attempt, so a count of one covers
  // both tries: the first was not queued and sent later.
  EXPECT_EQ(Received("premium-shop/3/buy").size(), 1u);
}

TEST_F(PremiumShopViewTest, TheBalanceCheckLetsExactlyThePriceThrough) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::Shells}});
  PremiumShopCellView* chest = CellFor(shop, Cate::Shells, 5);  // 80 pearls
  server_.ClearReceived();
  // Just the local balance is changed. The shop decides from it without asking the server, as the
  // empty request list below shows; 79 against a price of 80 is one pearl short.
  data_->pearl = 79;
  PressBuy(chest);
  EXPECT_TRUE(shop->notEnoughPearlW->isOn());
  EXPECT_FALSE(shop->confirmBuyingPS->window->isOn());
  EXPECT_TRUE(server_.received().empty());

  // Closed at once, without an animation, so that the check after the second press cannot see the
  // window left over from the first.
  shop->notEnoughPearlW->SetOnInstantly(false);
  data_->pearl = 80;
  PressBuy(chest);
  EXPECT_FALSE(shop->notEnoughPearlW->isOn());
  EXPECT_TRUE(shop->confirmBuyingPS->window->isOn());
}

TEST_F(PremiumShopViewTest, ShellPricesReadWithSeparatorsOrShortened) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::MiniGameTicket}});
  PremiumShopCellView* fifty = CellFor(shop, Cate::MiniGameTicket, 21);
  // Enough for both prices below, 75,000 and 123,456, so the balance check lets each one through
  // to the confirm pop-up.
  data_->shell = 200000;
  Click(fifty->gameObject, "BtnBuyShells");
  EXPECT_EQ(shop->confirmBuyingPS->messageTxt->text(), "Get 50 tickets for \n75K<sprite name=\"shell\">?");
  // The single button of a package priced in shells.
  fifty->BuyPack(123456, 0);
  // The two ways in word the price differently: the shell button shortens 75,000 to 75K, while
  // BuyPack writes 123456 out with a separator. The case of "tickets" differs as well, so each
  // message is compared whole.
  EXPECT_EQ(shop->confirmBuyingPS->messageTxt->text(), "Get 50 Tickets for \n123,456<sprite name=\"shell\">?");
}

TEST_F(PremiumShopViewTest, TheFreeDailyPearlsAreClaimedOnceThenOfferMoreForAnAd) {
  SignInAndRead();
  // The rest needs an unclaimed day; had the pearls been claimed already, the button would not
  // read "Claim".
  ASSERT_FALSE(data_->profileData.isFreePearlClaimedToday);
  PremiumShopView* shop = OpenShop({{"cate", Cate::Pearls}});
  PremiumShopCellView* free = CellFor(shop, Cate::Pearls, 4);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->priceTxt->text(), "Claim");
  EXPECT_TRUE(free->redDot->activeSelf());
  // The tab's dot follows the claim: state 1 while the free pearls wait, state 0 once they are
  // taken.
  EXPECT_EQ(shop->pearlCateItem->redDot->currentStateIndex, 1);
  EXPECT_EQ(shop->moreFreePearlWindow->pearlToWatchAd, 5) << "the package's quantity";

  PressBuy(free);
  EXPECT_FALSE(shop->confirmBuyingPS->window->isOn()) << "free: no confirm";
  ASSERT_TRUE(PumpUntilIdle());
  // at(0) throws if no payment was received, which fails the test instead of reading past the end
  // of the vector.
  EXPECT_EQ(Field(Received("premium-shop/4/buy").at(0), "currency"), "free");
  eng().RunSeconds(1.0f);  // two pearls fly to the counter
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(free->priceTxt->text(), "More");
  EXPECT_FALSE(free->redDot->activeSelf());
  EXPECT_TRUE(data_->profileData.isFreePearlClaimedToday);
  EXPECT_EQ(shop->pearlCateItem->redDot->currentStateIndex, 0);
  // The 50 pearls from signing in plus the package's 5.
  EXPECT_EQ(data_->pearl, 55);

  // "More" opens the free-pearl window and buys nothing.
  server_.ClearReceived();
  PressBuy(free);
  EXPECT_TRUE(shop->moreFreePearlWindow->window->isOn());
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("premium-shop/4/transaction").empty());

  // The shop opened again later today still offers "More", no countdown.
  shop->moreFreePearlWindow->window->SetOnInstantly(false);
  views_->Hide(ViewId::PremiumShop);
  eng().RunSeconds(0.4f);
  shop = OpenShop({{"cate", Cate::Pearls}});
  // The cell is looked up again because the shop has been opened anew, and the package may sit in
  // another cell.
  free = CellFor(shop, Cate::Pearls, 4);
  ASSERT_NE(free, nullptr);
  // Although the package was claimed today, it must not be treated like other limited packages: a
  // countdown would take away the button that leads to the ad window.
  EXPECT_FALSE(free->isCoolingDown());
  EXPECT_FALSE(free->_goCooldown->activeSelf());
  EXPECT_EQ(free->priceTxt->text(), "More");
  PressBuy(free);
  EXPECT_TRUE(shop->moreFreePearlWindow->window->isOn());
}

TEST_F(PremiumShopViewTest, LimitedPackagesCountDownToTheServersNextUtcPeriodInAnyTimeZone) {
  using namespace std::chrono;
  SignInAndRead();
  struct Case {
    const char* name;
    const char* zone;
    PremiumShopItem::SHOP_LIMIT_ITEM_TYPE kind;
    // Expected time left, worked out from 22:00 UTC on the 15th. Midnight is 2 hours away, or
    // 7,200 seconds. Monday the 20th is 4 days and 2 hours away, or 352,800. The first of December
    // is 15 days and 2 hours away, or 1,303,200. Counted to Tokyo's own midnight the daily case
    // would give 17 hours, so using local time by mistake would show.
    double seconds;
  };
  using Kind = PremiumShopItem::SHOP_LIMIT_ITEM_TYPE;
  // Wednesday 15 November 2023, 22:00 UTC: Thursday 07:00 in Tokyo, 17:00 in New York.
  const Case cases[] = {{"daily: to midnight", "UTC", Kind::Daily, 2 * 3600.0},
                        {"weekly: to Monday", "UTC", Kind::Weekly, (4 * 24 + 2) * 3600.0},
                        {"monthly: to the first", "UTC", Kind::Monthly, (15 * 24 + 2) * 3600.0},
                        {"daily, in Tokyo: to midnight UTC", "Asia/Tokyo", Kind::Daily, 2 * 3600.0},
                        {"weekly, in New York: to Monday UTC", "America/New_York", Kind::Weekly,
                         (4 * 24 + 2) * 3600.0}};
  PremiumShopView* shop = OpenShop({{"cate", Cate::Pearls}});
  // One cell serves all the cases, since the kind of limit is passed to UpdateStateByType and does
  // not have to be the package's own.
  PremiumShopCellView* cell = CellFor(shop, Cate::Pearls, 6);
  ASSERT_NE(cell, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock has to be set before the cell is updated, because the time left is worked out from
    // it during the update.
    DeviceAt(sys_days{year{2023} / November / 15} + hours{22}, c.zone);
    cell->UpdateStateByType(c.kind, true);
    EXPECT_DOUBLE_EQ(cell->timeCoolDown(), c.seconds);
    EXPECT_TRUE(cell->_goCooldown->activeSelf());
    EXPECT_FALSE(cell->_goBtnBuy->activeSelf());
  }

  // When the period ends the cell can be bought again and the shop reads the packages anew.
  DeviceAt(sys_days{year{2023} / November / 15} + hours{23} + minutes{59} + seconds{59}, "Asia/Tokyo");
  // One second before midnight UTC, so the countdown is short enough to run out within the test.
  cell->UpdateStateByType(Kind::Daily, true);
  ASSERT_DOUBLE_EQ(cell->timeCoolDown(), 1.0);
  server_.ClearReceived();
  // The device clock stands still here, so the countdown must run on the engine's frame time; 1.2
  // seconds carries it past its last second.
  eng().RunSeconds(1.2f);
  EXPECT_FALSE(cell->isCoolingDown());
  EXPECT_TRUE(cell->_goBtnBuy->activeSelf());
  EXPECT_FALSE(cell->_goCooldown->activeSelf());
  ASSERT_TRUE(PumpUntilIdle());
  // Exactly one new read of the packages: a cell that asked again on each frame after its end
  // would be caught here.
  EXPECT_EQ(Received("premium-shop").size(), 1u);
}

TEST_F(PremiumShopViewTest, AHiddenPackageShowsAgainOnceTheServerSellsItAgain) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::Bundles}});
  PremiumShopCellView* cell = CellFor(shop, Cate::Bundles, 1);
  // A copy of the cell's package, so the edits reach the cell only through SetData.
  PremiumShopItem item = cell->item();
  item.canBuy = false;
  item.purchase_limit_reach = "hidden";
  cell->SetData(item);
  EXPECT_FALSE(cell->gameObject->activeSelf());
  item.canBuy = true;
  // The limit text still says "hidden" at this point, so canBuy alone must be enough to bring the
  // cell back.
  cell->SetData(item);
  EXPECT_TRUE(cell->gameObject->activeSelf());

  // A "once" package in its cooldown is not shown either, and comes back the same way.
  item.canBuy = false;
  item.purchase_limit_reach = "cooldown";
  cell->SetData(item);
  EXPECT_FALSE(cell->gameObject->activeSelf());
  item.canBuy = true;
  cell->SetData(item);
  EXPECT_TRUE(cell->gameObject->activeSelf());
}

TEST_F(PremiumShopViewTest, AMoneyPackageIsPaidInTheStoreAndOnlyAVerifiedReceiptCredits) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::Pearls}});
  PremiumShopCellView* pouch = CellFor(shop, Cate::Pearls, 6);  // $0.99 for 50 pearls
  struct Case {
    const char* name;
    Choice choice;
    int pearls;
    bool toast;
  };
  // The order matters: cancelling and failing leave the balance at 50, so the purchase that raises
  // it to 100 has to come last.
  const Case cases[] = {{"cancelled", Choice::Cancel, 50, false},
                        {"failed", Choice::Fail, 50, true},
                        {"bought", Choice::Buy, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new presenter for each case, or the toast of the failed payment would still be there when
    // the successful one is checked.
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);
    server_.ClearReceived();
    StoreService::Script(c.choice);
    PressBuy(pouch);
    EXPECT_EQ(shop->confirmBuyingPS->messageTxt->text(), "Get Pouch of Pearls for \n$0.99?");
    // In the cancelled case the balance is at its expected 50 from the start, so the count of
    // store requests keeps the wait from ending before the store has been asked.
    Confirm(shop, [&] { return data_->pearl == c.pearls && StoreService::purchaseRequests() > 0 && !LoadingShown(shop); });
    // None left means the store took the scripted answer, and nothing spills over into the next
    // case.
    EXPECT_EQ(StoreService::ScriptedCount(), 0u);
    EXPECT_FALSE(LoadingShown(shop)) << "the shop is usable again";
    EXPECT_EQ(data_->pearl, c.pearls);
    // Without a completed store payment the server must not be asked to credit anything.
    EXPECT_EQ(Received("premium-shop/6/buy").size(), c.choice == Choice::Buy ? 1u : 0u);
    EXPECT_EQ(!toasts_->messages().empty(), c.toast);
  }
  // Requests are cleared at the start of each case, so what is left after the loop is the
  // successful purchase.
  const auto paid = Received("premium-shop/6/buy");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(Field(paid[0], "currency"), "money");
  EXPECT_NE(Field(paid[0], "receipt"), "<none>");
}

// The once-only Starter Bundle: its first purchase shows what it gave and
// leaves the shop at once; a package at its limit that a list still shows
// starts nothing, least of all a store purchase.
TEST_F(PremiumShopViewTest, AOnceOnlyPackageIsBoughtOnceShowsItsRewardsAndStartsNothingAtItsLimit) {
  SignInAndRead();  // 50 pearls, 35000 shells
  PremiumShopView* shop = OpenShop({{"cate", Cate::Bundles}});
  PremiumShopCellView* starter = CellFor(shop, Cate::Bundles, 1);  // once, $4.99: 20000 shells and 100 pearls
  ASSERT_NE(starter, nullptr);
  StoreService::Script(Choice::Buy);
  PressBuy(starter);
  // The window closes by itself a while after it opens: its rows are read at once.
  ASSERT_TRUE(shop->confirmBuyingPS->window->isOn());
  // The yes is pressed directly instead of through Confirm, whose waits for idle and for the
  // pop-up to close could outlast the reward window.
  Click(shop->confirmBuyingPS->yesButton.get());
  ASSERT_TRUE(PumpUntil([&] { return shop->rewardWindow->isOn(); }));
  const auto cells = shop->rewardWindow->CellsFor(2);
  ASSERT_EQ(cells.size(), 2u);
  // Amounts are shortened here as well: 20,000 shells read x20K, while 100 pearls stay as they
  // are.
  EXPECT_EQ(cells[0]->amountText->text(), "x20K");
  EXPECT_EQ(cells[1]->amountText->text(), "x100");
  EXPECT_FALSE(starter->gameObject->activeSelf()) << "bought once, it leaves the shop";
  EXPECT_EQ(StoreService::purchaseRequests(), 1);
  // 50 pearls at the start and 100 from the bundle.
  ASSERT_TRUE(PumpUntil([&] { return data_->pearl == 150 && !LoadingShown(shop); }));

  // Read again, the shop does not list it either.
  views_->HideAll();
  eng().RunSeconds(0.3f);
  shop = OpenShop({{"cate", Cate::Bundles}});
  // Package 2 turning up in a cell is the sign that the list has been filled. Before that, the
  // search for package 1 could return null and the next check would read through it.
  ASSERT_TRUE(PumpUntil([&] { return CellFor(shop, Cate::Bundles, 2) != nullptr; }));
  EXPECT_FALSE(CellFor(shop, Cate::Bundles, 1)->gameObject->activeSelf());

  // A list that still shows a package at its limit, with its buy button.
  PremiumShopCellView* stale = CellFor(shop, Cate::Bundles, 1);
  PremiumShopItem item = stale->item();
  // The cell is put in the state a stale list would leave: the package cannot be bought and has
  // none left, yet its cell is still active and can be pressed.
  item.canBuy = false;
  item.purchase_left = 0;
  item.purchase_limit_reach = "";
  stale->SetData(item);
  ASSERT_TRUE(stale->gameObject->activeSelf());
  server_.ClearReceived();
  PressBuy(stale);
  eng().RunSeconds(0.3f);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(shop->confirmBuyingPS->window->isOn());
  EXPECT_TRUE(Received("premium-shop/1/transaction").empty());
  // This count runs from the first purchase and is not touched by ClearReceived, so it stays at 1
  // if the press on the stale cell asks the store for nothing.
  EXPECT_EQ(StoreService::purchaseRequests(), 1) << "no store purchase for a package at its limit";
  EXPECT_TRUE(Toasted("You have reached this package's purchase limit."));
}

TEST_F(PremiumShopViewTest, AListShowsAsManyPackagesAsItHasCellsAndLeavesTheRestEmpty) {
  SignInAndRead();
  PremiumShopView* shop = OpenShop({{"cate", Cate::GachaponToken}});
  PremiumShopScrollerByCate* list = shop->ListOf(Cate::GachaponToken);
  // The checks below depend on two cells and two packages, so other numbers stop the test here.
  ASSERT_EQ(list->psCells.size(), 2u);
  std::vector<PremiumShopItem> items = shop->ItemsOf(Cate::GachaponToken);
  ASSERT_EQ(items.size(), 2u);

  std::vector<PremiumShopItem> more = items;
  more.push_back(items.front());
  // The extra package is a copy of the first with an id of its own. If it were written over the
  // last cell, that cell would report 77 instead of the second package's id.
  more.back().id = 77;
  list->Show(more);
  EXPECT_TRUE(Logged("3 packages for 2 cells", engine::LogType::Warning));
  EXPECT_EQ(list->psCells[1]->item().id, items[1].id);

  // The second cell still holds a package from the longer list, so this also checks that Show
  // empties the cells it does not fill.
  list->Show({items.front()});
  EXPECT_TRUE(list->psCells[0]->content->activeSelf());
  EXPECT_FALSE(list->psCells[1]->hasItem());
  EXPECT_FALSE(list->psCells[1]->content->activeSelf()) << "an empty cell";
  // activeInHierarchy takes the parents into account, so the button counts as gone even if it is
  // one of them that is turned off.
  EXPECT_FALSE(ButtonIn(list->psCells[1]->gameObject, "BtnBuy")->gameObject->activeInHierarchy())
      << "an empty cell offers nothing to buy";
}

TEST_F(PremiumShopViewTest, AShopThatCannotBeReadSaysSoAndStaysUsable) {
  SignInAndRead();
  // Set after signing in and before opening, and for GET alone, so that it is the shop's read of
  // its packages that fails.
  server_.InjectFailure("premium-shop", {.status = 500, .message = "The shop is closed.", .method = "GET"});
  PremiumShopView* shop = OpenShop();
  EXPECT_TRUE(Toasted("The shop is closed."));
  // With nothing read, not even the default Bundles tab is turned on.
  EXPECT_TRUE(TabsOn(shop).empty());
  // The close button has to work without any packages, or the player would be stuck in an empty
  // shop.
  Click(shop->gameObject, "BtnClose");
  eng().RunSeconds(0.4f);
  EXPECT_FALSE(shop->gameObject->activeSelf());
}

}  // namespace
}  // namespace shopstest
