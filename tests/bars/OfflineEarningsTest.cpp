// The offline earnings view: the amount shortened with the shell tag; a
// claim, or a doubled one after an ad or a ticket, credits the server's
// count once; the ad's ways back to the offer; and a failed claim gives the
// buttons back and says why.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "frame/Widgets/RewardWindow.h"
#include "local_server/Database.h"
#include "bars/OfflineEarningsView.h"
#include "ads/SkipAdWindowController.h"
#include "tests/bars/BarsFixture.h"

namespace restauranttest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;
using GameView::OfflineEarningsView;

class OfflineEarningsTest : public BarsTest {
 protected:
  // Signed in, with this much earned offline on the server and in the profile read.
  void EarnedOffline(std::int64_t shells) {
    SignInAndRead();
    server_.Stop();
    {
      localserver::Database db;
      db.Open(folder_.File("server") + "/kavra.db");
      db.Prepare("UPDATE players SET offline_earnings_shell = ? WHERE id = ?").Bind(shells, data_->profileData.id).Run();
    }
    ASSERT_GT(server_.Start(0, folder_.File("server")), 0) << server_.lastError();
    UseLocalServer();
    ReadPlayer();
    ASSERT_TRUE(ReadCurrencies());
    ASSERT_EQ(data_->shellOfflineEarnings, shells);
  }
  OfflineEarningsView* Open() {
    views_->Show(ViewId::OfflineEarningsView);
    Run(0.4f);
    return dynamic_cast<OfflineEarningsView*>(views_->GetView(ViewId::OfflineEarningsView));
  }
  int Claims(const char* path) const { return Received(path); }
  static bool ButtonsUsable(OfflineEarningsView* v) {
    return v->claimBtn->interactable() && v->claimX2Btn->interactable();
  }
};

TEST_F(OfflineEarningsTest, AClaimCreditsTheServersCountOnceHoweverOftenTheViewWasShown) {
  EarnedOffline(1500);
  OfflineEarningsView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->shellTxt->text(), "+1.5K<sprite name=\"shell\">");
  EXPECT_TRUE(ButtonsUsable(view));
  for (int i = 0; i < 2; ++i) {
    view->Press_CloseWithoutClaim();
    Run(0.4f);
    EXPECT_FALSE(view->gameObject->activeSelf());
    view = Open();
  }
  const std::int64_t shells = data_->shell;
  data_->shellOfflineEarnings = 1000;  // a stale local figure: the server's count is what is paid
  Click(view->gameObject, "BtnClaim");
  EXPECT_FALSE(ButtonsUsable(view)) << "claiming";
  ASSERT_TRUE(RunUntil([&] { return !view->claiming(); }, 5));
  EXPECT_EQ(Claims("offline-earnings/claim"), 1);
  EXPECT_EQ(data_->shell, shells + 1500);
  EXPECT_EQ(ServerShells(), data_->shell);
  EXPECT_TRUE(data_->ReceivedOfflineEarning);
  EXPECT_TRUE(view->rewardWindow->isOn());
  const int hudShows = StandInView::shown;
  Run(RewardWindow::DELAY_BEFORE_HIDE + 0.5f);
  EXPECT_EQ(data_->shellOfflineEarnings, 0);
  EXPECT_GT(StandInView::shown, hudShows) << "the HUD comes back";
  EXPECT_FALSE(view->gameObject->activeSelf());
}

TEST_F(OfflineEarningsTest, ADoubledClaimWithATicketNeverTouchesTheAdsAndCreditsTheServersDouble) {
  EarnedOffline(400);
  OfflineEarningsView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_GT(data_->skipAdTicket, 0);
  const std::int64_t shells = data_->shell;
  Click(view->gameObject, "BtnClaimX2");
  ASSERT_TRUE(RunUntil([&] { return view->skipAdWindowController->window->isOn(); }, 3));
  Click(view->skipAdWindowController->gameObject, "BtnUseTicket");
  ASSERT_TRUE(RunUntil([&] { return data_->ReceivedOfflineEarning; }, 5));
  EXPECT_EQ(Claims("offline-earnings/double"), 1);
  EXPECT_EQ(Claims("offline-earnings/claim"), 0);
  EXPECT_EQ(data_->shell, shells + 800);
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_AdUnitId), 0);
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_UnSkippable_AdUnitId), 0);
}

TEST_F(OfflineEarningsTest, TheAdsWaysBackToTheOffer) {
  EarnedOffline(300);
  AdsReady();
  OfflineEarningsView* view = Open();
  ASSERT_NE(view, nullptr);
  data_->skipAdTicket = 0;  // straight to the ad
  const std::int64_t shells = data_->shell;

  // Skipped: the offer again, no toast.
  Click(view->gameObject, "BtnClaimX2");
  ASSERT_NE(AdService::panel(), nullptr);
  EXPECT_FALSE(ButtonsUsable(view));
  AdService::Answer(ShowOutcome::Skip);
  ASSERT_TRUE(RunUntil([&] { return ButtonsUsable(view); }, 3));
  EXPECT_FALSE(Toasted("Loading ads failed"));

  // Failed to play: the offer again, with the toast.
  ASSERT_TRUE(RunUntil([&] { return ads_->Ad_WasLoaded(); }, 3));
  AdService::ScriptShow(ShowOutcome::Fail);
  Click(view->gameObject, "BtnClaimX2");
  ASSERT_TRUE(RunUntil([&] { return Toasted("Loading ads failed"); }, 3));
  EXPECT_TRUE(ButtonsUsable(view));
  EXPECT_TRUE(view->canWatchAdPanel->activeSelf());
  EXPECT_EQ(Claims("offline-earnings/double"), 0);

  // Watched to the end: the doubled claim.
  ASSERT_TRUE(RunUntil([&] { return ads_->Ad_WasLoaded(); }, 3));
  Click(view->gameObject, "BtnClaimX2");
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(RunUntil([&] { return data_->ReceivedOfflineEarning; }, 5));
  EXPECT_EQ(data_->shell, shells + 600);
  EXPECT_EQ(Claims("offline-earnings/double"), 1);
}

TEST_F(OfflineEarningsTest, AFailedPlainClaimGivesTheButtonsBackAndSaysWhy) {
  EarnedOffline(700);
  // Claimed meanwhile elsewhere: the server has nothing left for this one.
  bool done = false;
  api_->ClaimOfflineEarning(false, [&](int) { done = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  data_->shellOfflineEarnings = 700;
  ASSERT_TRUE(ReadCurrencies());
  const std::int64_t shells = data_->shell;
  OfflineEarningsView* view = Open();
  ASSERT_NE(view, nullptr);
  Click(view->gameObject, "BtnClaim");
  ASSERT_TRUE(RunUntil([&] { return !view->claiming(); }, 5));
  EXPECT_TRUE(ButtonsUsable(view));
  EXPECT_TRUE(Toasted("no offline earnings"));
  EXPECT_EQ(data_->shell, shells);
  EXPECT_FALSE(data_->ReceivedOfflineEarning);
  EXPECT_FALSE(view->rewardWindow->isOn());
}

}  // namespace
}  // namespace restauranttest
