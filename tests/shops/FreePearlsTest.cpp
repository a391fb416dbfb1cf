// More free pearls for an ad or a skip-ad ticket: the daily limit, the
// claim that follows the ad, and nothing shown before the server agrees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "frame/Events.h"
#include "server/DataManager.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopView.h"
#include "ads/SkipAdWindowController.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;
using Cate = GameData::CatePremiumShopID;

// Fixture for the offer of more pearls. It stores the id from each purchase-success message
// together with the number of claim requests the server had received at that moment, so a test can
// prove that the pearls are shown after the claim and not before it. OpenMore brings the player to
// the open offer; a test then presses a button, scripts or answers the ad, and pumps until the
// result is in.
class FreePearlsTest : public ShopsTest {
 protected:
  FreePearlsTest() {
    engine::Messenger::AddListener<int>(UIEvent::PremiumShopBuySuccess, [this](int id) {
      successes.push_back(id);
      // Counted inside the listener, because a count taken later could include requests that came
      // after the message.
      claimsAtSuccess = static_cast<int>(Received("premium-shop/4/claim").size());
    });
  }

  // The day's free pearls taken, the shop open on its pearls and the "More" window open.
  void OpenMore(int ticketsToKeep) {
    // A failed ASSERT in here only leaves this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE,
    // or the test would go on with shop and more still null.
    SignInAndRead();
    bool claimed = false;
    api_->IAP_CreateTransaction(4, [&] { api_->IAP_BuyPackage("", "free"); });
    ASSERT_TRUE(PumpUntil([&] { return data_->profileData.isFreePearlClaimedToday; }));
    // The player starts with two tickets, so ticketsToKeep is 0 to 2: keeping 1 spends one,
    // keeping 0 spends two, keeping 2 skips the loop. Each use is answered before the next is
    // sent.
    for (int spend = 2 - ticketsToKeep; spend > 0; --spend) {
      claimed = false;
      api_->UseSkipAdTicket([&] { claimed = true; });
      ASSERT_TRUE(PumpUntil([&] { return claimed; }));
    }
    ASSERT_TRUE(ReadCurrencies());
    AdsReady();
    shop = Open<PremiumShopView>(ViewId::PremiumShop, {{"cate", Cate::Pearls}});
    ASSERT_NE(shop, nullptr);
    successes.clear();
    more = shop->moreFreePearlWindow.get();
    shop->TurnOnMoreFreePearlWindow();
    ASSERT_TRUE(PumpUntilIdle());
    eng().RunSeconds(0.2f);
    // Cleared last, so that the request counts in the tests leave out the sign-in, the free pearls
    // and the spent tickets.
    server_.ClearReceived();
  }
  bool OfferShown() const { return more->canWatchAdPanel->activeSelf() && !more->canNotWatchAdPanel->activeSelf(); }

  PremiumShopView* shop = nullptr;
  MoreFreePearlWatchingAd* more = nullptr;
  std::vector<int> successes;
  int claimsAtSuccess = -1;
};

TEST_F(FreePearlsTest, AWatchedAdIsClaimedAfterTheAdAndThePearlsShowOnlyOnceTheServerAgrees) {
  ASSERT_NO_FATAL_FAILURE(OpenMore(0));
  EXPECT_EQ(more->adLimitText->text(), "Daily limit: 3/3");
  EXPECT_EQ(more->watchAdInExchangeText->text(), "Watch an ad in exchange for 5<sprite name=\"pearl\">?");
  const int pearls = data_->pearl;

  Click(more->gameObject, "BtnWatchAd");
  EXPECT_FALSE(more->skipAdWindowController->window->isOn()) << "no ticket: straight to the ad";
  EXPECT_FALSE(more->watchAdBtn->interactable());
  EXPECT_EQ(more->adLimitText->text(), "Daily limit: 2/3");
  ASSERT_NE(AdService::panel(), nullptr) << "the ad plays";
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(PumpUntil([this] { return !ads_->isRewardedAdShowing; }));

  // The claim waits a moment after the ad, and nothing is shown meanwhile.
  // Checked without pumping further: waiting for other requests to settle
  // would run the game clock past the delay on a slow machine.
  eng().RunSeconds(0.08f);
  // InFlight covers a claim still on its way and Received one that has already reached the server,
  // so both must be empty to show that no claim has started.
  EXPECT_FALSE(InFlight("premium-shop/4/claim"));
  EXPECT_TRUE(Received("premium-shop/4/claim").empty());
  EXPECT_TRUE(successes.empty());
  ASSERT_TRUE(PumpUntil([this] { return !successes.empty(); }));
  EXPECT_EQ(successes, std::vector<int>{4});
  EXPECT_EQ(claimsAtSuccess, 1) << "the pearls fly only after the claim was answered";
  const auto claims = Received("premium-shop/4/claim");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].body, "watched_ad=1");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->pearl, pearls + 5) << "the server's pearls";
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(more->window->isOn());
  EXPECT_FALSE(data_->isShowingUI);
  EXPECT_TRUE(OfferShown());
}

TEST_F(FreePearlsTest, ARefusedClaimSaysWhyAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenMore(0));
  // The day's ads are used up elsewhere while this window still offers one.
  for (int i = 0; i < 3; ++i) {
    bool done = false;
    // Goes to the API directly, so the window does not learn of it. Three claims match the limit
    // of 3/3, which leaves the server nothing to grant when the window's own claim arrives.
    api_->ClaimMoreFreePearlsAtPremiumShop([&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  ASSERT_TRUE(ReadCurrencies());
  // Taken after the three claims, so whatever they granted is already in the baseline and the
  // later check sees only the refused one.
  const int pearls = data_->pearl;
  AdService::ScriptShow(ShowOutcome::WatchToTheEnd);
  Click(more->gameObject, "BtnWatchAd");
  ASSERT_TRUE(PumpUntil([this] { return Toasted("No more free pearls for ads today."); }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(successes.empty()) << "no pearls shown";
  EXPECT_EQ(data_->pearl, pearls);
  EXPECT_TRUE(more->window->isOn());
  EXPECT_TRUE(OfferShown());
  EXPECT_TRUE(more->watchAdBtn->interactable());
  EXPECT_TRUE(more->noThanksBtn->interactable());
  EXPECT_FALSE(data_->isShowingUI);
  EXPECT_EQ(more->adRemainCount, 0) << "read again from the server";
}

TEST_F(FreePearlsTest, WithNoAdsLeftTheWatchButtonDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenMore(2));
  // The window still shows its offer, but the count is forced to zero. Two tickets are kept, so a
  // press that got past the count would have the skip-ad window to open; that window, the ad and
  // the server are all checked.
  more->adRemainCount = 0;
  Click(more->gameObject, "BtnWatchAd");
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(more->skipAdWindowController->window->isOn());
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_AdUnitId), 0);
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(FreePearlsTest, ATicketInsteadOfAnAdGrantsThePearlsWithoutAnAdAndKeepsTheAdCount) {
  ASSERT_NO_FATAL_FAILURE(OpenMore(1));
  ASSERT_EQ(data_->skipAdTicket, 1);
  const int pearls = data_->pearl;
  Click(more->gameObject, "BtnWatchAd");
  ASSERT_TRUE(PumpUntil([this] { return more->skipAdWindowController->window->isOn(); }));
  Click(more->skipAdWindowController->gameObject, "BtnUseTicket");
  ASSERT_TRUE(PumpUntil([this] { return !successes.empty(); }));
  ASSERT_TRUE(PumpUntilIdle());
  // The ticket way takes two requests, one to use the ticket and one for the claim. The ad count
  // stays at 3, while the tickets go from 1 to 0.
  EXPECT_EQ(Received("me/used-skip-ad-ticket").size(), 1u);
  EXPECT_EQ(Received("premium-shop/4/claim").size(), 1u);
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_AdUnitId), 0);
  EXPECT_EQ(more->adRemainCount, 3);
  EXPECT_EQ(data_->pearl, pearls + 5);
  EXPECT_EQ(data_->skipAdTicket, 0);
}

TEST_F(FreePearlsTest, AnAdThatCannotPlayGivesTheOfferBackWithAToast) {
  ASSERT_NO_FATAL_FAILURE(OpenMore(0));
  AdService::ScriptShow(ShowOutcome::Fail);
  Click(more->gameObject, "BtnWatchAd");
  ASSERT_TRUE(PumpUntil([this] { return Toasted(MoreFreePearlWatchingAd::kLoadingAdsFailed); }));
  EXPECT_TRUE(OfferShown());
  EXPECT_TRUE(more->watchAdBtn->interactable());
  EXPECT_FALSE(data_->isShowingUI);
  // Pumped until idle first, so that a claim already on its way would be recorded before the list
  // is checked.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("premium-shop/4/claim").empty());
}

}  // namespace
}  // namespace shopstest
