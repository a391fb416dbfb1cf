// The island stores: the store spot, the view's slots with their prices and
// sold-out marks, purchases for shells, the restock countdown, and paid or
// ad restocks, each checked against the local game server.
#include "engine/ads/AdService.h"
#include "server/Saver.h"
#include "shops/FurnitureView.h"
#include "tests/world/WorldFixture.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandStore.h"

namespace worldtest {
namespace {

using Island::IslandStoreBtn;
using Island::IslandStoreView;
using Map::IslandId;

class IslandStoreTest : public WorldTest {
 protected:
  // Saved before the test body signs in, and once more in EnterStoreIsland after signing in, so
  // that the island is entered with 3 whatever signing in does to the saved value.
  IslandStoreTest() { GameData::Saver::SaveIslandInstruction("InconvenientStore", 3); }

  void EnterStoreIsland() {
    SignInAndLoad();
    GameData::Saver::SaveIslandInstruction("InconvenientStore", 3);
    EnterIsland(IslandId::InconvenientStore);
  }
  // Opens the store the way a player does. The first wait lets the press end and the request go
  // out, the pump waits for the server's answer, and the last wait lets the view appear. The
  // result is null if the store didn't open, so callers assert on it before use.
  IslandStoreView* OpenStore() {
    Tap(Find<Island::IslandStoreItem>()->gameObject);
    eng().RunSeconds(0.3f);
    EXPECT_TRUE(PumpUntilIdle());
    eng().RunSeconds(0.4f);
    return ShownView<IslandStoreView>(ViewId::IslandStoreView);
  }
  // Shows a handmade record directly, without a tap on the store spot, so a test can choose slots
  // and restock time freely. The island id decides which backdrop and which set of buttons the
  // view uses.
  IslandStoreView* ShowRecord(IslandId id, const Island::IslandStoreData& record) {
    IslandStoreView::ShowWithParamIslandID({id, record});
    eng().RunSeconds(0.4f);
    return ShownView<IslandStoreView>(ViewId::IslandStoreView);
  }
  // The price is for one piece: a slot of 5 at 120 costs 600 in all. A quantity of 0 makes the
  // slot sold out.
  static ItemAtIslandStore Slot(int buyId, int id, const char* name, int quantity, int price) {
    ItemAtIslandStore item;
    item.buyID = buyId;
    item.id = id;
    item.name = name;
    item.quantity = quantity;
    item.itemPrice = price;
    return item;
  }
  // The moment that many seconds from the fixture's now_, in the text form the records carry. A
  // negative number gives a time already past, as for an expired stock.
  std::string In(std::int64_t seconds) const {
    return Utilities::TimeUtils::FormatIso(Utilities::DateTimeOffset{std::chrono::seconds(now_ + seconds)});
  }
  // Runs only 0.05 s after the press, so a caller can still look at the state between the request
  // and its answer, then pump for the answer itself.
  void Confirm(IslandStoreView* view) {
    view->yesButton->onClick.Invoke();
    eng().RunSeconds(0.05f);
  }
};

TEST_F(IslandStoreTest, SlotsShowTheirWholePriceTheQuantityAndSoldOut) {
  SignInAndLoad();
  Island::IslandStoreData record;
  record.refreshAt = In(3600);
  // Two edge cases sit in the normal slots: a name with a line break at its end, and a quantity of
  // 0.
  record.normalAndSpecialSlots.normals = {Slot(101, 61, "Rice\n", 5, 120), Slot(102, 64, "Egg", 0, 5)};
  record.normalAndSpecialSlots.specials = {Slot(1, 70, "Soy Sauce", 10, 3)};
  IslandStoreView* view = ShowRecord(IslandId::InconvenientStore, record);
  ASSERT_NE(view, nullptr);
  IslandStoreBtn* rice = view->inconvenient_NormalButtons[0].get();
  EXPECT_EQ(rice->nameText->text(), "Rice") << "the trailing line break is not shown";
  EXPECT_EQ(rice->priceText->text(), "<sprite name=\"shell\">600");
  EXPECT_EQ(rice->quantityText->text(), "x 5");
  EXPECT_EQ(rice->itemImage->sprite, "ingredient_61_big");
  EXPECT_FALSE(rice->soldOutImg->activeSelf());
  IslandStoreBtn* egg = view->inconvenient_NormalButtons[1].get();
  EXPECT_TRUE(egg->soldOutImg->activeSelf());
  EXPECT_FALSE(egg->topObj->activeSelf());
  EXPECT_FALSE(egg->bottomObj->activeSelf());
  EXPECT_FALSE(egg->itemImage->gameObject->activeSelf());
  // Special slots multiply in the same way: 10 pieces at 3 make 30.
  EXPECT_EQ(view->inconvenient_SpecialButtons[0]->priceText->text(), "<sprite name=\"shell\">30");
  EXPECT_TRUE(view->inconvenientStoreBg->activeSelf());
  EXPECT_FALSE(view->zeusBg->activeSelf());

  // Sold out and short of shells: a message, and nothing is sent.
  server_.ClearReceived();
  egg->OnClick();
  EXPECT_TRUE(view->soldOutWindow->isOn());
  // One shell short of 5 x 120 = 600. Raising it to exactly 600 below must open the confirm
  // window, so the two checks together pin the limit.
  data_->shell = 599;
  rice->OnClick();
  EXPECT_TRUE(view->notEnoughShellWindow->isOn());
  EXPECT_FALSE(view->confirmWindow->isOn());
  // Gives a wrongly sent request time to arrive before the list is checked.
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(server_.received().empty());
  data_->shell = 600;
  rice->OnClick();
  EXPECT_TRUE(view->confirmWindow->isOn()) << "600 shells are enough for 5 x 120";
  EXPECT_EQ(view->confirmPurchaseMsgTxt->text(), "Buy x5 Rice\nfor <sprite name=\"shell\">600?");
}

TEST_F(IslandStoreTest, BuyingASlotLowersTheShellsByItsWholePriceOnceTheServerSold) {
  EnterStoreIsland();
  IslandStoreView* view = OpenStore();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(data_->isShowingUI);
  IslandStoreBtn* rice = view->inconvenient_NormalButtons[0].get();
  ASSERT_EQ(rice->currentItemAtIslandStore.id, 61);
  // Purchases are checked as differences from this count, so the test doesn't depend on how many
  // shells the player starts with.
  const std::int64_t shells = data_->shell;
  rice->OnClick();
  EXPECT_EQ(view->confirmPurchaseMsgTxt->text(), "Buy x10 Rice\nfor <sprite name=\"shell\">40?");
  server_.ClearReceived();
  Confirm(view);
  EXPECT_FALSE(rice->button->interactable()) << "one purchase at a time";
  // Nothing is taken in advance: the shells drop only after the server has answered.
  EXPECT_EQ(data_->shell, shells);
  // The button taking taps again is the sign that the answer has been handled, for a sale and,
  // further down, for a refusal too.
  ASSERT_TRUE(PumpUntil([&] { return rice->button->interactable(); }));
  EXPECT_EQ(Received("PATCH", "world-map/islands/4/shop/101/buy").size(), 1u);
  EXPECT_TRUE(rice->soldOutImg->activeSelf());
  EXPECT_EQ(data_->shell, shells - 40);
  ASSERT_TRUE(PumpUntilIdle());
  // The player's data and the server keep separate counts, and both must have dropped by the same
  // 40.
  EXPECT_EQ(ServerShells(), shells - 40);

  // A refused purchase changes nothing and says why.
  IslandStoreBtn* egg = view->inconvenient_NormalButtons[1].get();
  // Failures are set by the route's pattern with its placeholders, while Received takes the real
  // path. Only the next matching request is refused, so the sale above is untouched.
  FailNext("world-map/islands/{islandId}/shop/{buyId}/buy", 400, "The shelf is being restocked.");
  egg->OnClick();
  Confirm(view);
  ASSERT_TRUE(PumpUntil([&] { return egg->button->interactable(); }));
  EXPECT_TRUE(Toasted("The shelf is being restocked."));
  EXPECT_FALSE(egg->soldOutImg->activeSelf());
  // Still only the 40 for the rice: the refused eggs cost nothing.
  EXPECT_EQ(data_->shell, shells - 40);
}

TEST_F(IslandStoreTest, TheCountdownReadsWithoutDaysAndAnExpiredStockIsFetchedAgain) {
  EnterStoreIsland();
  Island::IslandStoreData record;
  // 26 hours are one day and two hours. The day is dropped, and since ShowRecord runs 0.4 s the
  // two hours already read 01:59:59.
  record.refreshAt = In(26 * 3600);
  IslandStoreView* view = ShowRecord(IslandId::InconvenientStore, record);
  ASSERT_NE(view, nullptr);
  // Compares the first 21 characters: 13 for the caption with its space and 8 for the time.
  EXPECT_EQ(view->refreshTimeText->text().substr(0, 21), "Shop Refresh 01:59:59");

  // Ten seconds past its restock time. The countdown must stop at 00:00:00 instead of going below
  // zero, and the view must ask for the new stock by itself.
  record.refreshAt = In(-10);
  server_.ClearReceived();
  // The first frame, before the fresh stock can have come back.
  IslandStoreView::ShowWithParamIslandID({IslandId::InconvenientStore, record});
  eng().RunFrames(1);
  view = ShownView<IslandStoreView>(ViewId::IslandStoreView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->refreshTimeText->text(), "Shop Refresh 00:00:00");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_EQ(Received("GET", "world-map/islands/4/shop").size(), 1u) << "fetched once, not every frame";
  EXPECT_EQ(view->islandStoreData.refreshAt, "2023-11-15T18:00:00.000Z") << "the server's stock now";
  // The timer has to run again for the fetched stock, or the countdown would stand still at zero.
  EXPECT_TRUE(view->timerIsRunning);
}

TEST_F(IslandStoreTest, AnIslandWithoutAStoreShowsNoSlotsAndNoBackdrop) {
  SignInAndLoad();
  Island::IslandStoreData record;
  record.refreshAt = In(3600);
  // The record does hold a slot, so it is the island id, not an empty stock, that leaves the
  // backdrops off.
  record.normalAndSpecialSlots.normals = {Slot(101, 61, "Rice", 5, 4)};
  IslandStoreView* view = ShowRecord(IslandId::TropicalParadise, record);
  ASSERT_NE(view, nullptr);
  for (engine::GameObject* bg : {view->hanamiBg.get(), view->inconvenientStoreBg.get(), view->toyFareBg.get(),
                                 view->zeusBg.get(), view->winterBg.get()}) {
    EXPECT_FALSE(bg->activeSelf()) << bg->name;
  }
  // More slots than an island's buttons: the extra ones are left out, with a warning.
  record.normalAndSpecialSlots.normals.assign(6, Slot(101, 61, "Rice", 5, 4));
  // The same view is shown again for another island, so its backdrop has to come on after a
  // showing that had none.
  view = ShowRecord(IslandId::ZeusCreek, record);
  EXPECT_TRUE(view->zeusBg->activeSelf());
  EXPECT_TRUE(Logged("has no button for normal slot 3", engine::LogType::Warning));
}

TEST_F(IslandStoreTest, TheStoreSpotFetchesOnceAndAFailedFetchReopensTheIsland) {
  EnterStoreIsland();
  auto* spot = Find<Island::IslandStoreItem>();
  // Fails one fetch only, which is why OpenStore further down can succeed without clearing
  // anything.
  FailNext("world-map/islands/{islandId}/shop", 503, "The clerk is on a break.");
  server_.ClearReceived();
  Tap(spot->gameObject);
  Tap(spot->gameObject);  // during the press
  eng().RunSeconds(0.3f);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_EQ(Received("GET", "world-map/islands/4/shop").size(), 1u);
  EXPECT_FALSE(ShownView<IslandStoreView>(ViewId::IslandStoreView));
  EXPECT_TRUE(Toasted("The clerk is on a break."));
  // All three flags have to go back after the failure. If the spot stayed clicked or the island
  // stayed closed, the player could not try again.
  EXPECT_FALSE(spot->clicked);
  EXPECT_TRUE(data_->canInteractWithHarvest);
  EXPECT_FALSE(data_->isShowingUI);
  IslandStoreView* view = OpenStore();
  ASSERT_NE(view, nullptr) << "the next tap opens the store";

  // Closing gives the island back.
  view->CloseStoreView(static_cast<engine::RectTransform*>(ButtonIn(view->gameObject, "BtnClose")->transform));
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(data_->isShowingUI);
  EXPECT_TRUE(data_->canInteractWithHarvest);
  EXPECT_FALSE(spot->clicked);
  EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 2);
}

TEST_F(IslandStoreTest, ARestockForPearlsExactlyAtThePriceAndARefusedOneReleasesTheShops) {
  EnterStoreIsland();
  IslandStoreView* view = OpenStore();
  ASSERT_NE(view, nullptr);
  // The id in the first special slot serves as the mark of a stock: the tests take a restock as
  // shown once this id has changed.
  const int firstSpecial = view->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id;
  RefreshConfirmWindow* confirm = view->refreshConfirmWindow.get();

  FailNext("world-map/islands/{islandId}/shop/refresh", 400, "The store restocks itself soon.");
  // Exactly the price, so the question must offer the restock and not say that pearls are missing.
  data_->pearl = 10;
  view->Press_RefreshByPearls();
  EXPECT_EQ(confirm->questionText->text(), "Refresh shop items\nfor <sprite name=\"pearl\">10 ?");
  confirm->yesButton->onClick.Invoke();
  eng().RunSeconds(0.15f);
  // IsInProcessing is a static flag of FurnitureView that the island store shares, so leaving it
  // set here would block the other shops as well.
  EXPECT_TRUE(FurnitureView::IsInProcessing) << "the shops wait for the answer";
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(FurnitureView::IsInProcessing) << "a refusal releases them";
  EXPECT_TRUE(Toasted("The store restocks itself soon."));
  // The refused restock took no pearls, so the same 10 pay for the second try.
  EXPECT_EQ(data_->pearl, 10);

  view = ShownView<IslandStoreView>(ViewId::IslandStoreView);
  ASSERT_NE(view, nullptr);
  data_->islandNotificationData = {4};  // its badge is on already: listed once, quietly
  view->Press_RefreshByPearls();
  view->refreshConfirmWindow->yesButton->onClick.Invoke();
  ASSERT_TRUE(PumpUntil([&] {
    // Looked up anew on each pass, because the store can be away while the new stock is fetched; a
    // null view only means to keep waiting.
    IslandStoreView* v = ShownView<IslandStoreView>(ViewId::IslandStoreView);
    return v != nullptr && v->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id != firstSpecial;
  }));
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(data_->pearl, 0);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{4}));
  EXPECT_FALSE(Logged("AddIfNotExist", engine::LogType::Error));
  EXPECT_TRUE(data_->isShowingUI) << "the store is open again with its new stock";
  // One pearl short: the same window opens, but with a message in place of the question and its
  // yes button hidden.
  data_->pearl = 9;
  view->Press_RefreshByPearls();
  EXPECT_EQ(view->refreshConfirmWindow->questionText->text(), "Not enough pearls!");
  EXPECT_FALSE(view->refreshConfirmWindow->parentOfYesButton->activeSelf());
}

TEST_F(IslandStoreTest, ARestockWhoseNewStockCannotBeReadReleasesTheShopsAndReadsItOnceMore) {
  EnterStoreIsland();
  ASSERT_NE(OpenStore(), nullptr);
  struct Case {
    const char* name;
    // How many readings of the stock fail after the paid restock. With 1 the second reading
    // succeeds; with 2 it fails too, and the player is told that the stock shown is old.
    int failedReadings;
    bool newStockShown, staleSaid;
  };
  const Case cases[] = {{"read again", 1, true, false}, {"still unreadable", 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh presenter for each case, so a message from the case before can't count for this one.
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);
    IslandStoreView* view = ShownView<IslandStoreView>(ViewId::IslandStoreView);
    ASSERT_NE(view, nullptr);
    // Read inside the loop, since the second case starts from the stock the first one left behind.
    const int firstSpecial = view->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id;
    server_.ClearReceived();
    // Only GET requests to this route fail, so the restock itself goes through and is paid; what
    // breaks is the reading that follows.
    server_.InjectFailure("world-map/islands/{islandId}/shop",
                          {.status = 500, .message = "Busy.", .count = c.failedReadings, .method = "GET"});
    data_->pearl = 10;
    view->Press_RefreshByPearls();
    view->refreshConfirmWindow->yesButton->onClick.Invoke();
    const auto newStockShown = [&] {
      IslandStoreView* v = ShownView<IslandStoreView>(ViewId::IslandStoreView);
      return v != nullptr && v->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id != firstSpecial;
    };
    // Waits for either ending, so one loop serves both cases; which of the two came is checked
    // below.
    ASSERT_TRUE(PumpUntil([&] { return newStockShown() || Toasted(IslandStoreView::kStaleStock); }));
    ASSERT_TRUE(PumpUntilIdle());
    eng().RunSeconds(0.5f);
    EXPECT_EQ(data_->pearl, 0) << "the restock was paid";
    EXPECT_FALSE(FurnitureView::IsInProcessing) << "the shops take taps again";
    EXPECT_EQ(newStockShown(), c.newStockShown);
    EXPECT_EQ(Toasted(IslandStoreView::kStaleStock), c.staleSaid);
    // Two in both cases: one failed and one good reading, or two failed ones. A third would mean
    // the view keeps trying.
    EXPECT_EQ(Received("GET", "world-map/islands/4/shop").size(), 2u) << "read once more, no more";
    server_.ClearReceived();
    server_.ClearFailures();
  }
}

TEST_F(IslandStoreTest, ARestockForShellsPaysShellsOnlyAndLeavesTheYesButtonToTheNextOpening) {
  EnterStoreIsland();
  IslandStoreView* view = OpenStore();
  ASSERT_NE(view, nullptr);
  const int firstSpecial = view->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id;
  // Sets the shells to the exact price, so that a paid restock must leave 0.
  data_->shell = data_->ShellCostRefreshIslandStore;
  const int pearls = data_->pearl;
  view->Press_RefreshByShells();
  RefreshConfirmWindow* confirm = view->refreshConfirmWindow.get();
  EXPECT_EQ(confirm->questionText->text(), "Refresh shop items\nfor <sprite name=\"shell\">1K ?");
  confirm->yesButton->onClick.Invoke();
  ASSERT_TRUE(PumpUntil([&] {
    IslandStoreView* v = ShownView<IslandStoreView>(ViewId::IslandStoreView);
    return v != nullptr && v->inconvenient_SpecialButtons[0]->currentItemAtIslandStore.id != firstSpecial;
  }));
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(1.0f);
  EXPECT_EQ(data_->shell, 0);
  EXPECT_EQ(data_->pearl, pearls);
  // The yes button stays locked after the payment, so a late second press can't pay again; as the
  // test's name says, the next opening frees it.
  EXPECT_FALSE(confirm->yesButton->interactable());
  // Asserted before the request is indexed below; it also shows that one press sent one restock.
  ASSERT_EQ(Received("PATCH", "world-map/islands/4/shop/refresh").size(), 1u);
  EXPECT_EQ(Field(Received("PATCH", "world-map/islands/4/shop/refresh")[0], "use_shell"), "1");
}

TEST_F(IslandStoreTest, AnAdWatchedForARefusedRestockStillCountsForTheNextTry) {
  EnterStoreIsland();
  IslandStoreView* view = OpenStore();
  ASSERT_NE(view, nullptr);
  // The ad has to be loaded before the button is pressed, or there would be nothing to show.
  ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
  data_->skipAdTicket = 0;
  engine::ads::AdService::ScriptShow(engine::ads::ShowOutcome::WatchToTheEnd);
  // The ad is watched to its end, and only the restock after it is refused. That is the one order
  // in which a watched ad is left over.
  FailNext("world-map/islands/{islandId}/shop/refresh", 400, "No more refreshes for ads today.");
  server_.ClearReceived();
  view->Press_WatchAd();
  // Waits for the request first: while the ad is still running nothing may be under way, and
  // waiting for idle alone could end too early.
  ASSERT_TRUE(PumpUntil([&] { return !Received("PATCH", "world-map/islands/4/shop/refresh").empty(); }));
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(Toasted("The ad you watched still counts"));
  view = ShownView<IslandStoreView>(ViewId::IslandStoreView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->watchAdCaption->text(), "Restock (ad watched)");
  // The service counts shows in static state, so the second try is compared with the count so far,
  // not with a fixed number.
  const int shows = engine::ads::AdService::showRequests(AdsManager::Android_AdUnitId);
  view->Press_WatchAd();
  // The list hasn't been cleared since the first try, so the refused request is entry 0 and this
  // one is entry 1.
  ASSERT_TRUE(PumpUntil([&] { return Received("PATCH", "world-map/islands/4/shop/refresh").size() == 2; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(engine::ads::AdService::showRequests(AdsManager::Android_AdUnitId), shows) << "no second ad";
  EXPECT_EQ(Field(Received("PATCH", "world-map/islands/4/shop/refresh")[1], "watched_ad"), "1");
  // The accepted restock used up the watched ad, so the caption asks for a new one.
  EXPECT_EQ(view->watchAdCaption->text(), "Watch ad");
}

}  // namespace
}  // namespace worldtest
