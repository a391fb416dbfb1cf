// The red dots of the HUD's right menu against the local game server: what
// turns each one on, where the two that ask the server check, and the
// tasks dot's checks going on after a failed reading.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "frame/Events.h"
#include "hud/HudView.h"
#include "hud/RightMenuCheckers.h"
#include "hud/ShipMenuView.h"
#include "server/DataManager.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

// Shows the HUD over a chosen scene and reads the state each right-menu entry holds for its red
// dot. A test changes something on the local server or in the player data, then broadcasts a
// message or lets a checker's interval pass. Where a checker asks the server, the requests are
// drained before the dot is read. ShowHudIn does the loading and showing, and Dot finds an entry
// by its checker's type. The last test follows the taps from the menu to the features instead.
class RedDotsTest : public ShopsTest {
 protected:
  RedDotsTest() {
    // The scenes are registered with builders that add nothing: loading one changes the active
    // scene without building any content.
    for (const char* scene : {"Restaurant", "WorldMap", "Gachapon"}) {
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    }
    auto* menu = engine::GameObject::CreateWith<engine::RectTransform>("Menu", canvas_->transform);
    views_->parentViewMenu = menu->transform;
    RegisterHudView(*views_->viewAssets);
  }

  ShipMenuView* ShowHudIn(const std::string& scene) {
    // The scene is loaded before the view is shown, so the checkers first run with that scene
    // already active. Pending requests are drained at the end, so a caller reads dots that the
    // first checks have settled.
    engine::SceneManager::LoadScene(scene);
    eng().RunFrames(2);
    views_->HideAllAndShow(ViewId::ShipMenuView);
    eng().RunFrames(3);
    auto* hud = dynamic_cast<ShipMenuView*>(views_->GetView(ViewId::ShipMenuView));
    EXPECT_NE(hud, nullptr);
    PumpUntilIdle();
    eng().RunFrames(2);
    return hud;
  }
  // The menu keeps its items in one mixed list, so the entry is picked by dynamic type. The first
  // match wins, and a menu without such a checker gives null.
  template <class Checker>
  static Checker* Entry(ShipMenuView* hud) {
    for (const auto& item : hud->itemsInRightMenu) {
      if (auto* c = dynamic_cast<Checker*>(item.get())) return c;
    }
    return nullptr;
  }
  template <class Checker>
  static int Dot(ShipMenuView* hud) {
    return Entry<Checker>(hud)->GetCurrentStateRedDot();
  }
};

TEST_F(RedDotsTest, TheSignInDotShowsTodaysRewardUntilItIsCollected) {
  SignInAndRead();
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_EQ(Dot<DailySignInChecker>(hud), 1);
  // The server's clock stands on a Wednesday, which is day 3 when Monday is 1.
  EXPECT_EQ(data_->CurrentDayOfWeek, 3) << "kept for the new-day watch";
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 1);

  bool claimed = false;
  // The reward is claimed through the API, not the calendar view, so the test has to broadcast the
  // message itself before the dot is checked again.
  api_->ClaimRewardDailySignInToday([&] { claimed = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));
  engine::Messenger::Broadcast(UIEvent::CheckDailySignInReward);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Dot<DailySignInChecker>(hud), 0);
}

TEST_F(RedDotsTest, OutsideTheRestaurantTheServerDotsStayOffAndAskNothing) {
  SignInAndRead();
  // Cleaning up five pieces makes a task claimable, so the tasks dot stays off here because of the
  // scene and not for want of a reward. The request log is cleared afterwards, leaving only what
  // the HUD asks.
  CleanUpTrash(5);
  server_.ClearReceived();
  ShipMenuView* hud = ShowHudIn("WorldMap");
  eng().RunSeconds(Entry<MissionChecker>(hud)->INTERVAL * 2);
  engine::Messenger::Broadcast(RestaurantEvent::NewDay);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Dot<DailySignInChecker>(hud), 0);
  EXPECT_EQ(Dot<MissionChecker>(hud), 0);
  EXPECT_TRUE(Received("attendance").empty());
  EXPECT_TRUE(Received("task").empty());
}

TEST_F(RedDotsTest, AClaimableAchievementLightsTheTasksDotWithoutAClaimableTask) {
  SignInAndRead();
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_EQ(Dot<MissionChecker>(hud), 0);
  // Goes out as two batches of 100. No message follows: the checker has to notice the progress at
  // its next interval.
  Promote(200);
  eng().RunSeconds(Entry<MissionChecker>(hud)->INTERVAL);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Dot<MissionChecker>(hud), 1);
  EXPECT_FALSE(MissionView::AnyClaimable(Entry<MissionChecker>(hud)->viewData().dailys));
}

TEST_F(RedDotsTest, AFailedReadingDoesNotStopTheTasksChecks) {
  SignInAndRead();
  ShipMenuView* hud = ShowHudIn("Restaurant");
  MissionChecker* tasks = Entry<MissionChecker>(hud);
  // With a count of 1 only the next GET of the tasks fails. The trash is cleaned up after that
  // failure, so the dot can light only if a further check runs.
  server_.InjectFailure("task", {.status = 500, .count = 1, .method = "GET"});
  eng().RunSeconds(tasks->INTERVAL);
  ASSERT_TRUE(PumpUntilIdle());
  CleanUpTrash(5);
  ASSERT_TRUE(PumpUntil([hud] { return Dot<MissionChecker>(hud) == 1; })) << "a later check saw the task";
}

TEST_F(RedDotsTest, ThePremiumShopDotFollowsTheFreePearls) {
  SignInAndRead();
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_EQ(Dot<PremiumShopChecker>(hud), 1);
  // The purchase is made in the callback of the transaction's creation, because it needs the
  // transaction to be there first.
  api_->IAP_CreateTransaction(4, [this] { api_->IAP_BuyPackage("", "free"); });
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_TRUE(PumpUntil([hud] { return Dot<PremiumShopChecker>(hud) == 0; })) << "on the purchase's message";

  data_->profileData.isFreePearlClaimedToday = false;  // a new day's reading
  engine::Messenger::Broadcast(RestaurantEvent::NewDay);
  // Nothing is pumped between the broadcast and this reading, so the dot has to be worked out from
  // the player data during the broadcast itself.
  EXPECT_EQ(Dot<PremiumShopChecker>(hud), 1);
}

TEST_F(RedDotsTest, TheGachaponDotNeedsAFreeTokenAndLevelTwentyTwo) {
  struct Case {
    int level;
    int freeTokens;
    int dot;
  };
  // Level 21 with a token falls one short, level 22 with a token is just enough, and level 30
  // without a token shows that level alone does not light the dot.
  const Case cases[] = {{21, 1, 0}, {22, 1, 1}, {30, 0, 0}};
  ShipMenuView* hud = ShowHudIn("WorldMap");  // this dot checks anywhere
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", free tokens " << c.freeTokens);
    data_->profileData.level = c.level;
    data_->profileData.freeGachaponToken = c.freeTokens;
    engine::Messenger::Broadcast(RestaurantEvent::NewDay);
    EXPECT_EQ(Dot<GachaponChecker>(hud), c.dot);
  }
}

TEST_F(RedDotsTest, EachEntryOpensItsFeature) {
  SignInAndRead();
  ShipMenuView* hud = ShowHudIn("Restaurant");
  struct Case {
    const char* entry;
    ViewId view;
  };
  const Case cases[] = {{"ItemMissions", ViewId::MissionView},
                        {"ItemDailyReward", ViewId::DailySignReward},
                        {"ItemPremiumShop", ViewId::PremiumShop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Choosing an entry closes the menu, so each pass opens it again. The short wait lets the
    // entries come into place before the tap, which lands on whatever is drawn at that spot.
    Click(hud->gameObject, "BtnRightMenu");
    eng().RunSeconds(0.2f);
    Click(hud->gameObject, c.entry);
    eng().RunSeconds(0.3f);
    EXPECT_TRUE(views_->GetView(c.view) && views_->GetView(c.view)->gameObject->activeSelf());
    EXPECT_FALSE(hud->rightMenuIsOpening);
    // The feature is hidden and given time to go, or it could still cover the menu button when the
    // next pass taps it.
    views_->Hide(c.view);
    eng().RunSeconds(0.4f);
    PumpUntilIdle();
  }
  // The gachapon comes last and outside the table because it loads another scene instead of
  // showing a view.
  Click(hud->gameObject, "BtnRightMenu");
  eng().RunSeconds(0.2f);
  Click(hud->gameObject, "ItemGachapon");
  ASSERT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "Gachapon"; }));
}

}  // namespace
}  // namespace shopstest
