// Golden shell bags: when they come, how many, where and for how long; the
// view that pays one for an unskippable ad only once the server agreed; and
// no bag after a claim until the next day.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/ads/AdService.h"
#include "frame/Events.h"
#include "frame/Widgets/RewardWindow.h"
#include "bars/GoldenShells.h"
#include "server/Saver.h"
#include "tests/bars/BarsFixture.h"

namespace restauranttest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;

class GoldenShellsTest : public BarsTest {
 protected:
  // Signed in, the bags configured (minutes), the quiet restaurant open
  // (framesLater frames after the sign-in ended when given).
  void Open(int intervalMinutes, int maxBags, int expiryMinutes, int framesLater = 0) {
    SignInWithTableAndStove();
    data_->GoldBagSpawnIntervalMinute = intervalMinutes;
    data_->MaxGoldBag = maxBags;
    data_->GoldBagExpiredMinute = expiryMinutes;
    Frames(framesLater);
    OpenQuietRestaurant();
  }
  static GoldenShellsManager* Bags() { return Master()->goldenShellsManager.get(); }
  static int OnFloor() { return static_cast<int>(Bags()->spawnedBags.size()); }
  static int Existing() { return static_cast<int>(engine::Object::FindObjectsOfType<GoldenShellBag>().size()); }

  // A bag on the floor, tapped: the view shows.
  GameView::GoldenShellsView* TapABag() {
    EXPECT_EQ(OnFloor(), 1);
    GoldenShellBag* bag = Bags()->spawnedBags.front().get();
    bag->TapToCollectBag();
    Run(0.4f);
    return dynamic_cast<GameView::GoldenShellsView*>(views_->GetView(ViewId::GoldenShellsView));
  }
  int Claims() const { return Received("shell/bag/claim"); }
};

// The restaurant opens as many frames in as the sign-in's answers took. A
// long wait runs in quarter-second steps on a float clock: opened on some
// frames, the step that should end the manager's 3 s start delay falls a
// hair short of it, the delay ends a step later and the first bag comes
// after the checks. The start delay runs frame by frame, and the restaurant
// opens on each of 23 frames in a row after the sign-in, however many
// frames the sign-in took.
class GoldenShellsScheduleTest : public GoldenShellsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GoldenShellsScheduleTest, TheFirstBagComesTenMinutesAndThreeSecondsInAndAtMostTwoLieOnTheFloor) {
  ASSERT_NO_FATAL_FAILURE(Open(10, 2, 15, GetParam()));
  EXPECT_EQ(GameData::Saver::GoldenShell_LoadLastSpawnTime(), 0) << "a fresh player has no recorded spawn";
  Run(3.5f);
  Skip(599.0f);
  Run(0.4f);
  EXPECT_EQ(OnFloor(), 0) << "not before 10 min 3 s";
  Run(0.3f);
  EXPECT_EQ(OnFloor(), 1);
  Skip(600.0f);
  EXPECT_EQ(OnFloor(), 2) << "the second 10 min later";
  Bags()->SpawnGoldenBag();
  EXPECT_EQ(OnFloor(), 2) << "no third while two are on the floor";
  // The first expires 15 min after it came and is gone 0.22 s after its effect.
  Skip(300.0f);
  EXPECT_EQ(OnFloor(), 1);
  Run(0.3f);
  EXPECT_EQ(Existing(), 1);
  Skip(300.0f);
  EXPECT_EQ(OnFloor(), 2) << "with room again the next one comes on time";
}

INSTANTIATE_TEST_SUITE_P(OpenedFramesAfterTheSignIn, GoldenShellsScheduleTest, ::testing::Range(0, 23));

TEST_F(GoldenShellsTest, PointsAreUsedWithoutRepetitionUntilEachWasUsedOnce) {
  Open(10, 6, 15);
  std::vector<engine::Ref<engine::Transform>> points;
  for (float x : {0.0f, 10.0f, 20.0f}) {
    engine::GameObject* p = engine::GameObject::Create("TestPoint", Bags()->transform);
    p->transform->SetPosition({x, -5.0f});
    points.emplace_back(p->transform);
  }
  Bags()->spawnPoints = points;
  Bags()->_spawnPositionCache.clear();
  Skip(4);  // the manager has read the settings
  std::set<int> used;
  for (int round = 0; round < 2; ++round) {
    std::set<int> inRound;
    for (int i = 0; i < 3; ++i) {
      Bags()->SpawnGoldenBag();
      const engine::Vector3 at = Bags()->spawnedBags.back()->transform->position();
      const int point = static_cast<int>(std::lround(at.x / 10.0f));
      EXPECT_LE(std::abs(at.x - point * 10.0f), 1.0f);
      EXPECT_FLOAT_EQ(at.y, -5.0f) << "y unchanged";
      inRound.insert(point);
    }
    EXPECT_EQ(inRound.size(), 3u) << "round " << round;
  }
}

TEST_F(GoldenShellsTest, TheFirstBagOfAVisitWaitsWhatIsLeftOfTheIntervalSinceTheLastSpawn) {
  struct Case {
    float interval, elapsed, delay;
  } cases[] = {{10, 0, 600}, {10, 100, 500}, {10, 600, 0}, {10, 700, -100}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GoldenShellsManager::InitialDelay(c.interval, c.elapsed), c.delay) << c.elapsed;
  }
  // A spawn is recorded for the player, so the next visit waits the rest.
  Open(1, 2, 15);
  Skip(63.5f);
  ASSERT_EQ(OnFloor(), 1);
  const float since = GameData::Saver::GoldenShell_LoadLastSpawnTime();
  EXPECT_GE(since, 0.0f);
  EXPECT_LT(since, 5.0f);
}

TEST_F(GoldenShellsTest, ABagPaysAfterTheAdOnceTheServerAgreedAndNoneComesAgainUntilTheNextDay) {
  Open(1, 2, 15);
  AdsReady();
  Skip(63.5f);
  GameView::GoldenShellsView* view = TapABag();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->gameObject->activeSelf());
  EXPECT_TRUE(view->mainWindow->isOn());
  EXPECT_EQ(Bags()->SelectingBag.get(), Bags()->spawnedBags.front().get());
  const std::int64_t shells = data_->shell;
  const int paid = data_->ShellsFromGoldBag;
  ASSERT_GT(paid, 0);

  Click(view->gameObject, "BtnClaim");
  ASSERT_NE(AdService::panel(), nullptr) << "the unskippable ad plays";
  EXPECT_TRUE(view->canNotWatchAdPanel->activeSelf());
  EXPECT_EQ(Claims(), 0) << "nothing claimed before the ad ends";
  EXPECT_EQ(data_->shell, shells);
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(RunUntil([&] { return data_->shell == shells + paid; }, 5));
  EXPECT_TRUE(view->rewardWindow->isOn());
  EXPECT_EQ(OnFloor(), 0) << "the paid bag leaves the floor at once";
  Run(0.6f);
  EXPECT_FALSE(view->mainWindow->isOn());
  EXPECT_EQ(Existing(), 0) << "and is gone after its effect";
  EXPECT_EQ(ServerShells(), data_->shell);

  // The reward window closes itself and the view with it.
  Run(RewardWindow::DELAY_BEFORE_HIDE + 0.5f);
  EXPECT_FALSE(view->gameObject->activeSelf());

  // Claimed today: no more bags until "NewDay".
  Skip(120.0f);
  EXPECT_EQ(OnFloor(), 0);
  engine::Messenger::Broadcast(RestaurantEvent::NewDay);
  Skip(60.0f);
  EXPECT_EQ(OnFloor(), 1);
  EXPECT_EQ(Claims(), 1);
}

TEST_F(GoldenShellsTest, WithoutAnAdOrWithAFailedOneNothingIsClaimedAndTheOfferStaysUsable) {
  // The network has no ad for either unit at first.
  AdService::ScriptLoad(false);
  AdService::ScriptLoad(false);
  Open(1, 2, 15);
  Skip(63.5f);
  GameView::GoldenShellsView* view = TapABag();
  ASSERT_NE(view, nullptr);
  // No ad loaded yet: the press only logs.
  ASSERT_FALSE(ads_->UnSkippableAd_WasLoaded());
  Click(view->gameObject, "BtnClaim");
  EXPECT_EQ(AdService::panel(), nullptr);
  EXPECT_TRUE(view->canvasGroup->interactable);

  // An ad that fails to play: the waiting panel stays, the view answers taps.
  AdService::ScriptLoad(true);
  ads_->LoadAd_UnSkippable();
  ASSERT_TRUE(RunUntil([&] { return ads_->UnSkippableAd_WasLoaded(); }, 2));
  AdService::ScriptShow(ShowOutcome::Fail);
  Click(view->gameObject, "BtnClaim");
  Run(0.5f);
  EXPECT_TRUE(view->canNotWatchAdPanel->activeSelf());
  EXPECT_FALSE(view->canWatchAdPanel->activeSelf());
  EXPECT_TRUE(view->canvasGroup->interactable);
  EXPECT_EQ(Claims(), 0);

  // Leave it: the view goes, the bag stays.
  Click(view->gameObject, "BtnLeaveIt");
  Run(0.5f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_EQ(OnFloor(), 1);
}

TEST_F(GoldenShellsTest, ARefusedClaimCreditsNothingSaysWhyAndTheNextPressClaimsWithoutAnotherAd) {
  Open(1, 2, 15);
  AdsReady();
  Skip(63.5f);
  // Today's bag was already taken on the server (another device).
  bool done = false;
  api_->ClaimGoldenShells([&] { done = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  data_->profileData.isGoldenShellBagWasClaimedToday = false;
  ASSERT_TRUE(ReadCurrencies());
  const std::int64_t shells = data_->shell;

  GameView::GoldenShellsView* view = TapABag();
  ASSERT_NE(view, nullptr);
  Click(view->gameObject, "BtnClaim");
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(RunUntil([&] { return Claims() == 2 && !view->claiming; }, 5));
  EXPECT_EQ(data_->shell, shells);
  EXPECT_TRUE(Toasted("already claimed"));
  EXPECT_TRUE(view->mainWindow->isOn());
  EXPECT_TRUE(view->canvasGroup->interactable);
  EXPECT_EQ(OnFloor(), 1);

  Click(view->gameObject, "BtnClaim");
  EXPECT_EQ(AdService::panel(), nullptr) << "the ad already watched counts";
  ASSERT_TRUE(RunUntil([&] { return Claims() == 3 && !view->claiming; }, 5));
  EXPECT_EQ(data_->shell, shells);
}

}  // namespace
}  // namespace restauranttest
