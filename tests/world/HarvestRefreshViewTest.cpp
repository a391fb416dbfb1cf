// The harvest-refresh view: its looks by island, the refresh for pearls,
// shells or an ad (or a skip-ad ticket), its confirmation window, and what
// a refused refresh or a failed ad leaves behind.
#include "engine/ads/AdService.h"
#include "server/Saver.h"
#include "ads/SkipAdWindowController.h"
#include "tests/world/WorldFixture.h"
#include "world/HarvestRefreshView.h"

namespace worldtest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;
using Map::IslandId;

// The helpers press the view's own handlers and read back what the local server received. Two ways
// lead to the view: a real harvest followed by a tap on the spot, or Show with made-up data when
// only the looks matter.
class HarvestRefreshViewTest : public WorldTest {
 protected:
  // Island 1 cooling down, its spot tapped: the view open over it.
  HarvestRefreshView* CoolingIslandWithTheViewOpen() {
    SignInAndLoad();
    GameData::Saver::SaveIslandInstruction("KavraFujiSan", 3);
    bool done = false;
    // This harvest goes through the API and not through the spot, so the client has to reload the
    // islands before entering; otherwise the spot would not know of the cooldown. The pump also
    // keeps `done` in scope until the callback has written to it.
    api_->HarvestAtIsland(IslandId::KavraFujiSan, [&](const auto&) { done = true; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    ReloadIslands();
    EnterIsland(IslandId::KavraFujiSan);
    Tap(Spot()->gameObject);
    eng().RunSeconds(0.6f);
    return ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  }
  // Needs no cooldown on the server: the view takes its time, island and name from the passed
  // data, so a test can choose the seconds freely.
  HarvestRefreshView* OpenFor(IslandId id, double seconds) {
    views_->Show(ViewId::HarvestRefreshView,
                 {{HarvestRefreshView::kDataKey, HarvestViewData{seconds, id, "Somewhere"}}});
    eng().RunSeconds(0.4f);
    return ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  }
  static std::string Question(HarvestRefreshView* view) { return view->harvestViewConfirmWindow->questionText->text(); }
  static bool YesShown(HarvestRefreshView* view) {
    return view->harvestViewConfirmWindow->parentOfYesButton->activeSelf();
  }
  void Yes(HarvestRefreshView* view) {
    view->harvestViewConfirmWindow->yesButton->onClick.Invoke();
    // Short enough that a shell refresh still has its yes button locked afterwards, since that
    // lock lasts half a second.
    eng().RunSeconds(0.12f);
  }
  void WatchAdButton(HarvestRefreshView* view) {
    engine::Button* button = ButtonIn(view->gameObject, "BtnWatchAd");
    ASSERT_NE(button, nullptr);
    view->Press_Refresh_ByWatchingAd(static_cast<engine::RectTransform*>(button->transform));
  }
  std::vector<localserver::ReceivedRequest> Refreshes() {
    // The path is fixed to island 1, Kavra Fuji San, so refreshes of other islands do not show up
    // here.
    return Received("PATCH", "world-map/islands/1/harvest/refresh");
  }
  void AdsReady() {
    ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
  }
};

TEST_F(HarvestRefreshViewTest, PearlsExactlyAtThePriceRefreshAndArePaidOnlyOnTheServersWord) {
  HarvestRefreshView* view = CoolingIslandWithTheViewOpen();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pearlCostRefreshHarvestItem->text(), "10");
  EXPECT_EQ(view->shellCostRefreshHarvestItem->text(), "1K");
  // The price is 10 and the check sits on its edge: 9 is one short and gets a message without a
  // yes button, 10 is enough.
  data_->pearl = 9;
  view->Press_Refresh_ByPearl(nullptr);
  EXPECT_EQ(Question(view), "Not enough pearls!");
  EXPECT_FALSE(YesShown(view));

  data_->pearl = 10;
  view->Press_Refresh_ByPearl(nullptr);
  EXPECT_EQ(Question(view), "Refresh harvest item at Kavra Fuji San island for <sprite name=\"pearl\">10?");
  EXPECT_TRUE(YesShown(view));
  server_.ClearReceived();
  Yes(view);
  EXPECT_EQ(data_->pearl, 10) << "nothing is spent before the server's answer";
  ASSERT_TRUE(PumpUntil([&] { return Spot()->harvestable; }));
  ASSERT_EQ(Refreshes().size(), 1u);
  // Pearls are what the request means when both flags are 0; an ad or a ticket sends watched_ad as
  // 1.
  EXPECT_EQ(Field(Refreshes()[0], "watched_ad"), "0");
  EXPECT_EQ(Field(Refreshes()[0], "use_shell"), "0");
  EXPECT_EQ(data_->pearl, 0);
  // The refreshed island gets its badge, since its spot can be harvested again. The view and both
  // interaction flags below have to be back as well, or taps on the island would stay blocked.
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{1}));
  EXPECT_FALSE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView));
  EXPECT_FALSE(data_->isShowingUI);
  EXPECT_TRUE(data_->canInteractWithHarvest);
}

TEST_F(HarvestRefreshViewTest, ARefusedRefreshSpendsNothingAndLeavesTheSpotTakingTaps) {
  HarvestRefreshView* view = CoolingIslandWithTheViewOpen();
  ASSERT_NE(view, nullptr);
  const std::int64_t shells = data_->shell;
  FailNext("world-map/islands/{islandId}/harvest/refresh", 400, "The harvest cannot be refreshed now.");
  view->Press_Refresh_ByShells(nullptr);
  EXPECT_EQ(Question(view), "Refresh harvest item for <sprite name=\"shell\">1K?");
  Yes(view);
  EXPECT_FALSE(view->harvestViewConfirmWindow->yesButton->interactable());
  // With the 0.12 s already run in Yes this makes 0.62 s, past the half second of the lock.
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(view->harvestViewConfirmWindow->yesButton->interactable()) << "the shell yes waits half a second";
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.3f);
  EXPECT_TRUE(Toasted("The harvest cannot be refreshed now."));
  EXPECT_EQ(data_->shell, shells);
  EXPECT_TRUE(data_->islandNotificationData.empty());
  HarvestItem* spot = Spot();
  // Two separate states: isRefreshing makes the spot ignore taps while a refresh is under way,
  // coolingDown sends a tap to this view. After a refusal the first has to end and the second has
  // to stay.
  EXPECT_FALSE(spot->isRefreshing);
  EXPECT_TRUE(spot->coolingDown) << "still cooling down";
  Tap(spot->gameObject);
  eng().RunSeconds(0.6f);
  EXPECT_TRUE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView)) << "the spot takes taps again";
}

TEST_F(HarvestRefreshViewTest, AnAdWatchedForARefusedRefreshStillCountsForTheNextTry) {
  HarvestRefreshView* view = CoolingIslandWithTheViewOpen();
  ASSERT_NE(view, nullptr);
  AdsReady();
  data_->skipAdTicket = 0;  // straight to the ad
  AdService::ScriptShow(ShowOutcome::WatchToTheEnd);
  FailNext("world-map/islands/{islandId}/harvest/refresh", 400, "No more refreshes for ads today.");
  server_.ClearReceived();
  WatchAdButton(view);
  // The server logs the request before the client has its answer, so waiting for the request alone
  // would be too early to read the refusal; the client must have no call open either.
  ASSERT_TRUE(PumpUntil([&] { return !Refreshes().empty() && engine::HttpClient::Current().activeCount() == 0; }));
  eng().RunSeconds(0.6f);  // the view has closed
  EXPECT_EQ(Field(Refreshes()[0], "watched_ad"), "1");
  EXPECT_TRUE(Toasted("The ad you watched still counts"));
  EXPECT_FALSE(Spot()->isRefreshing);
  // The counter belongs to the service and not to this test, so the later check compares with the
  // value taken here.
  const int shows = AdService::showRequests(AdsManager::Android_AdUnitId);

  Tap(Spot()->gameObject);
  eng().RunSeconds(0.6f);
  view = ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->watchAdCaption->text(), "Refresh (ad watched)");
  WatchAdButton(view);
  ASSERT_TRUE(PumpUntil([&] { return Spot()->harvestable; }));
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_AdUnitId), shows) << "no second ad";
  EXPECT_EQ(Refreshes().size(), 2u);
  // The accepted refresh has used up the kept ad, so the caption asks for a new one.
  EXPECT_EQ(view->watchAdCaption->text(), "Watch ad");
}

TEST_F(HarvestRefreshViewTest, AFailedOrSkippedAdRestoresTheOfferAndTheSpot) {
  HarvestRefreshView* view = CoolingIslandWithTheViewOpen();
  ASSERT_NE(view, nullptr);
  AdsReady();
  data_->skipAdTicket = 0;
  for (ShowOutcome outcome : {ShowOutcome::Fail, ShowOutcome::Skip}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // A fresh presenter in each round; the toast of the failed ad would otherwise satisfy the wait
    // in the skipped round at once.
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);
    AdService::ScriptShow(outcome);
    server_.ClearReceived();
    WatchAdButton(view);
    ASSERT_TRUE(PumpUntil([&] { return Toasted("Loading ads failed"); }));
    EXPECT_TRUE(view->canWatchAdPanel->activeSelf());
    EXPECT_FALSE(view->canNotWatchAdPanel->activeSelf());
    EXPECT_TRUE(Refreshes().empty());
    EXPECT_TRUE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView));
    EXPECT_FALSE(Spot()->isRefreshing);
    // The next round needs a loaded ad again after this one has been used.
    ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
  }
}

TEST_F(HarvestRefreshViewTest, ASkipAdTicketPaysInsteadOfAnAd) {
  HarvestRefreshView* view = CoolingIslandWithTheViewOpen();
  ASSERT_NE(view, nullptr);
  ASSERT_GT(data_->skipAdTicket, 0);
  WatchAdButton(view);
  ASSERT_TRUE(PumpUntil([&] { return view->skipAdWindowController->window->isOn(); }));
  server_.ClearReceived();
  Click(view->skipAdWindowController->gameObject, "BtnUseTicket");
  ASSERT_TRUE(PumpUntil([&] { return Spot()->harvestable; }));
  EXPECT_EQ(Received("PATCH", "me/used-skip-ad-ticket").size(), 1u);
  ASSERT_EQ(Refreshes().size(), 1u);
  // The refresh request reads the same as after an ad; the ticket itself is paid by the request
  // checked above.
  EXPECT_EQ(Field(Refreshes()[0], "watched_ad"), "1");
}

TEST_F(HarvestRefreshViewTest, TheViewsLooksFollowTheIsland) {
  SignInAndLoad();
  struct Case {
    IslandId island;
    const char* heading;
    const char* label;
    const char* icon;
  };
  const Case cases[] = {{IslandId::WaterfallBoost, "Fish refresh in", "FISHING", "badge_fishing"},
                        {IslandId::BenjiRanch, "Stocks refresh in", "HARVEST", "badge_harvest"},
                        {IslandId::MapleTown, "Crops refresh in", "HARVEST", "badge_harvest"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Map::ToString(c.island));
    HarvestRefreshView* view = OpenFor(c.island, 90);
    ASSERT_NE(view, nullptr);
    // Opened with 90 s, and OpenFor runs 0.4 s, so about 89.6 s are left, which show as 89 whole
    // seconds: 00:01:29.
    EXPECT_EQ(view->coolDownTimeTxt->text(), std::string(c.heading) + "\n00:01:29");
    EXPECT_EQ(view->islandLabelTypeTxt->text(), c.label);
    EXPECT_EQ(view->harvestStoreImg->sprite, c.icon);
    views_->Hide(view);
    eng().RunSeconds(0.3f);
  }
  // Opened with nothing left: the count stops at once and the label stays.
  HarvestRefreshView* view = OpenFor(IslandId::KavraFujiSan, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->timerIsRunning);
  // The time is what the Maple Town round left in the label; a rewrite with 0 s left could not
  // read 00:01:29.
  EXPECT_EQ(view->coolDownTimeTxt->text(), "Crops refresh in\n00:01:29") << "not rewritten";
  // A shell price of 1500 in its short form.
  data_->ShellCostRefreshHarvestItem = 1500;
  view = OpenFor(IslandId::KavraFujiSan, 60);
  EXPECT_EQ(view->shellCostRefreshHarvestItem->text(), "1.5K");
  view->Press_Refresh_ByShells(nullptr);
  EXPECT_EQ(Question(view), "Refresh harvest item for <sprite name=\"shell\">1.5K?");
}

}  // namespace
}  // namespace worldtest
