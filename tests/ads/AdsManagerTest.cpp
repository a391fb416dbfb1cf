// The rewarded-ad service against the ad network's stand-in: one request at
// a time, each ending in exactly one outcome, the music silenced while an
// ad plays, and the watch-ad mission reported when an ad starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "server/DataManager.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;

// What the callbacks of one request heard.
struct Heard {
  // The arguments of the completion callback in the order they came, so the size tells how often
  // it ran and the contents with what result.
  std::vector<bool> completions;
  int skips = 0;
};

class AdsManagerTest : public ShopsTest {
 protected:
  // Both callbacks keep a reference to `heard`, so it has to stay alive until the request has
  // ended. The tests wait for that end before their `Heard` goes out of scope.
  void RequestRewarded(Heard& heard) {
    ads_->ShowAd_WithCallBack([&heard](bool ok) { heard.completions.push_back(ok); }, [&heard] { ++heard.skips; });
  }
  // Counts in whatever the server's record still holds, so a test that expects one report for one
  // ad clears the record before asking.
  int WatchAdReports() const {
    int n = 0;
    for (const auto& r : Received("task/progress")) n += Field(r, "type") == "watch_ad" ? 1 : 0;
    return n;
  }
};

TEST_F(AdsManagerTest, StartsTheNetworkWithItsSettingsAndLoadsBothUnits) {
  AdsReady();
  EXPECT_EQ(AdService::gameId(), "test-game");
  EXPECT_FALSE(AdService::testMode()) << "test mode only when the settings ask for it";
  EXPECT_EQ(data_->MobilePlatform, "android");
  EXPECT_EQ(AdService::loadRequests(AdsManager::Android_AdUnitId), 1);
  EXPECT_EQ(AdService::loadRequests(AdsManager::Android_UnSkippable_AdUnitId), 1);
}

TEST_F(AdsManagerTest, WithNoAdReadyTheCallbackHearsFalseAtOnceAndALoadIsAsked) {
  // Set before any frame is pumped here, so the first load meets it. Nothing is scripted for the
  // second load, which therefore fills.
  AdService::ScriptLoad(false);  // the first rewarded load finds no ad
  ASSERT_TRUE(PumpUntil([] { return AdService::loadRequests(AdsManager::Android_AdUnitId) == 1; }));
  // The request is counted when it is asked; a few more frames let its answer arrive before the
  // test relies on there being no ad.
  eng().RunFrames(3);
  ASSERT_FALSE(ads_->Ad_WasLoaded());

  Heard heard;
  RequestRewarded(heard);
  EXPECT_EQ(heard.completions, std::vector<bool>{false}) << "before the request returns";
  EXPECT_FALSE(ads_->isRewardedAdShowing);
  EXPECT_EQ(AdService::loadRequests(AdsManager::Android_AdUnitId), 2);
  EXPECT_EQ(AdService::showRequests(AdsManager::Android_AdUnitId), 0);
  eng().RunFrames(5);
  EXPECT_EQ(heard.completions.size(), 1u) << "and never again";
  EXPECT_TRUE(ads_->Ad_WasLoaded()) << "the second load filled";
}

TEST_F(AdsManagerTest, EachWayAnAdEndsCallsBackOnceAndGivesTheMusicBack) {
  struct Case {
    const char* name;
    ShowOutcome outcome;
    // What the completion callback should hear. In all four rows the size of this list plus
    // `skips` is 1: an ad ends in a completion or in a skip, not in both.
    std::vector<bool> completions;
    int skips;
    bool readyAfter;  // the same ad can be shown again
  };
  const Case cases[] = {
      {"watched to the end", ShowOutcome::WatchToTheEnd, {true}, 0, false},
      {"skipped", ShowOutcome::Skip, {}, 1, false},
      {"ended undetermined", ShowOutcome::Undetermined, {}, 1, false},
      {"failed to show", ShowOutcome::Fail, {false}, 0, true},
  };
  SignIn();
  AdsReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ad of the case before may have been used up, so its replacement has to be loaded first.
    // After a failed show the wait is met at once.
    ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
    server_.ClearReceived();
    // Loads add up over the cases, so the test compares with the count before the show and not
    // with a fixed number.
    const int loadsBefore = AdService::loadRequests(AdsManager::Android_AdUnitId);
    AdService::ScriptShow(c.outcome);
    Heard heard;
    RequestRewarded(heard);
    EXPECT_TRUE(ads_->isRewardedAdShowing);
    EXPECT_TRUE(sounds_->isTemporarilyStopBackground) << "silent while the ad plays";
    EXPECT_TRUE(data_->isShowingUI);

    // A second request while this one is in progress hears nothing at all.
    Heard refused;
    // Both kinds of request are tried, because a rewarded ad in progress also shuts out an
    // unskippable one.
    RequestRewarded(refused);
    ads_->Show_UnSkippableAd_WithCallBack([&refused](bool ok) { refused.completions.push_back(ok); });

    // The showing mark drops first; the idle wait then lets the mission report reach the server,
    // and the extra frames would expose a callback that comes twice.
    ASSERT_TRUE(PumpUntil([&] { return !ads_->isRewardedAdShowing; }));
    PumpUntilIdle();
    eng().RunFrames(5);
    EXPECT_EQ(heard.completions, c.completions);
    EXPECT_EQ(heard.skips, c.skips);
    EXPECT_TRUE(refused.completions.empty());
    EXPECT_EQ(refused.skips, 0);
    EXPECT_FALSE(sounds_->isTemporarilyStopBackground);
    EXPECT_EQ(WatchAdReports(), 1) << "every ad that starts counts, also one skipped or failed later";
    const int loadsAfter = AdService::loadRequests(AdsManager::Android_AdUnitId);
    if (c.readyAfter) {
      EXPECT_TRUE(ads_->Ad_WasLoaded()) << "the ready mark stays after a failed show";
      EXPECT_EQ(loadsAfter, loadsBefore);
    } else {
      EXPECT_EQ(loadsAfter, loadsBefore + 1) << "the next ad is asked for at once";
    }
  }
}

TEST_F(AdsManagerTest, WatchAdIsReportedWhenTheAdStartsBeforeItIsWatched) {
  SignIn();
  AdsReady();
  Heard heard;
  RequestRewarded(heard);
  ASSERT_TRUE(AdService::panel() != nullptr) << "nothing scripted: the stand-in's panel plays it";
  // The ad stays open until it is answered below, which leaves a gap where the report must already
  // be in while the callback is still silent.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(WatchAdReports(), 1);
  EXPECT_TRUE(heard.completions.empty());
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(PumpUntil([&] { return !heard.completions.empty(); }));
  EXPECT_EQ(heard.completions, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, AnUnskippableAdEndingUndeterminedCallsNothingBackEvenAfterARewardedOne) {
  AdsReady();
  // A rewarded request leaves its skip callback behind.
  AdService::ScriptShow(ShowOutcome::WatchToTheEnd);
  Heard rewarded;
  RequestRewarded(rewarded);
  ASSERT_TRUE(PumpUntil([&] { return !rewarded.completions.empty(); }));

  AdService::ScriptShow(ShowOutcome::Undetermined);
  std::vector<bool> unskippable;
  ads_->Show_UnSkippableAd_WithCallBack([&](bool ok) { unskippable.push_back(ok); });
  // No callback will come to wait for, so the wait is on the showing mark, which covers
  // unskippable ads too.
  ASSERT_TRUE(PumpUntil([&] { return !ads_->isRewardedAdShowing; }));
  eng().RunFrames(3);
  EXPECT_TRUE(unskippable.empty());
  EXPECT_EQ(rewarded.skips, 0);
  EXPECT_FALSE(sounds_->isTemporarilyStopBackground);
  // One load came from the start-up and one replaces the ad just shown, even though its end was
  // undetermined.
  EXPECT_EQ(AdService::loadRequests(AdsManager::Android_UnSkippable_AdUnitId), 2);
}

}  // namespace
}  // namespace shopstest
