// The daily features in a real window on a (virtual) display, played with
// mouse clicks from the HUD on a Monday: the premium shop, its free pearls
// and an ad watched in the ad network's panel for more, the sign-in
// calendar whose reward shows and whose shells the counter counts up, and
// the tasks view; and the HUD's counters, drawn from the first frame and
// following changes. The screenshots show each where the UI model puts it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ChangeActions.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Singleton.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/RewardWindow.h"
#include "local_server/Server.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/DailySignInRewardView.h"
#include "missions/MissionEventHandler.h"
#include "missions/MissionView.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Ink;
using desktoptest::InkCount;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::Window;

namespace {

// Monday 2023-11-13 12:00:00 UTC: the calendar's day of 1000 shells.
constexpr std::int64_t kMondayNoon = 1'699'876'800;

class DailyFeaturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    engine::ads::AdService::Reset();
    engine::store::StoreService::Reset();
    MissionEventHandler::Reset();
    server_.SetClock([] { return kMondayNoon; });
    // A player who signed in before: the game goes straight to the restaurant.
    GameData::Saver::SaveToken(SignInDirect("deckhand@example.org"));
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    engine::ads::AdService::Reset();
    engine::store::StoreService::Reset();
    MissionEventHandler::Reset();
  }

  // The picture's colour shows near the corners of the part's rectangle.
  static void ExpectDrawn(const Picture& shot, engine::GameObject* part, engine::Color colour) {
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->name);
    const auto* rect = static_cast<engine::RectTransform*>(part->transform);
    for (Vector2 f : {Vector2{0.01f, 0.01f}, Vector2{0.99f, 0.01f}, Vector2{0.01f, 0.99f}, Vector2{0.99f, 0.99f}}) {
      const Vector2 at = ScreenPointIn(rect, f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 12)) << Describe(shot.AtScreen(at.x, at.y));
    }
  }
  void OpenFromTheRightMenu(engine::GameObject* hud, const std::string& entry) {
    ClickOn(hud, "BtnRightMenu");
    Frames(15);
    ClickOn(hud, entry);
  }
  void EnterTheRestaurant() { ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant()); }
};

// The shell, pearl and level counters of the HUD show the player's numbers
// from the first frame the HUD is up, and follow every change: drawn in the
// window, not only set in the labels.
TEST_F(DailyFeaturesWindowTest, TheHudCountersShowTheBalancesAtOnceAndFollowTheirChanges) {
  EnterTheRestaurant();
  DataManager* data = Ddol()->DataManager.get();
  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  struct Counter {
    const char* part;
    std::function<std::string()> expected;
    engine::Text* label = nullptr;
    std::vector<bool> ink;
  };
  Counter counters[] = {
      {"Shell", [data] { return Utilities::Formatter::AddNumberGroupdSeparator(data->shell); }, nullptr, {}},
      {"Pearl", [data] { return Utilities::Formatter::AddNumberGroupdSeparator(data->pearl); }, nullptr, {}},
      {"BtnShipInfo", [data] { return std::to_string(data->currentLevel); }, nullptr, {}},
  };
  const Picture first = Shot("counters");
  for (Counter& c : counters) {
    SCOPED_TRACE(c.part);
    engine::GameObject* amount = Part(Part(hud, c.part), "Amount");
    ASSERT_NE(amount, nullptr);
    c.label = amount->GetComponent<engine::Text>();
    EXPECT_EQ(c.label->text(), c.expected());
    EXPECT_FALSE(c.label->text().empty());
    c.ink = Ink(first, c.label);
    EXPECT_GT(InkCount(c.ink), 5) << "the number is drawn";
  }
  // A new player's 35,000 from the server, less the first table and stove
  // (15,000 each) and the first recipe's Chilli (4) the entry bought before
  // the restaurant opened.
  EXPECT_EQ(counters[0].label->text(), "4,996") << "a new player's shells, from the server";

  // Changes, as the server's answers make them: the pearls count up, the level jumps.
  data->UpdatePearl(data->pearl + 250, -1, Listener::PearlChangeAction::Earning);
  data->currentLevel += 1;
  engine::Messenger::Broadcast(UIEvent::EventLevelUpdated);
  std::vector<std::string> pearls{counters[1].label->text()};
  ASSERT_TRUE(FramesUntil([&] {
    if (pearls.back() != counters[1].label->text()) pearls.push_back(counters[1].label->text());
    return counters[1].label->text() == counters[1].expected();
  }));
  EXPECT_GE(pearls.size(), 3u) << "the pearls count through values on their way up";
  Frames(5);
  const Picture after = Shot("counters-changed");
  for (std::size_t i = 1; i < 3; ++i) {
    Counter& c = counters[i];
    SCOPED_TRACE(c.part);
    EXPECT_EQ(c.label->text(), c.expected());
    const std::vector<bool> ink = Ink(after, c.label);
    EXPECT_GT(InkCount(ink), 5);
    EXPECT_NE(ink, c.ink) << "the drawn number changed";
  }
  EXPECT_EQ(Ink(after, counters[0].label), counters[0].ink) << "the shells stayed as they were";
}

TEST_F(DailyFeaturesWindowTest, TheShopTheCalendarAndTheTasksOpenFromTheHudAndPlayWithTheMouse) {
  EnterTheRestaurant();
  DataManager* data = Ddol()->DataManager.get();
  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  const engine::Color panel = engine::desktop::StableColor("popup_background");

  // The premium shop, on its pearls: the day's free pearls, then more for an ad.
  OpenFromTheRightMenu(hud, "ItemPremiumShop");
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::PremiumShop); }));
  auto* shop = dynamic_cast<PremiumShopView*>(View(ViewId::PremiumShop));
  ASSERT_TRUE(FramesUntil([shop] { return shop->bundleCateItem->IsOn; }));
  Frames(20);
  ExpectDrawn(Shot("daily-shop"), shop->gameObject, panel);
  ClickOn(shop->gameObject, "TabPearls");
  ASSERT_TRUE(FramesUntil([shop] { return shop->pearlCateItem->IsOn; }));
  engine::GameObject* freeCell = shop->ListOf(GameData::CatePremiumShopID::Pearls)->psCells[0]->gameObject;
  ClickOn(freeCell, "BtnBuy");
  ASSERT_TRUE(FramesUntil([data] { return data->profileData.isFreePearlClaimedToday && data->pearl == 55; }));
  Frames(60);
  ClickOn(freeCell, "BtnBuy");  // "More"
  ASSERT_TRUE(FramesUntil([shop] { return shop->moreFreePearlWindow->window->isFullyOn(); }));
  Frames(10);
  // A new player holds skip-ad tickets: the reward-for-ad window asks first.
  ClickOn(Part(shop->moreFreePearlWindow->gameObject, "Offer"), "BtnWatchAd");
  engine::GameObject* skip = Part(shop->gameObject, "SkipAdWindow");
  ASSERT_TRUE(FramesUntil([&] { return skip != nullptr && Part(skip, "BtnWatchAd") != nullptr &&
                                       skip->GetComponent<engine::ToggleWindow>()->isFullyOn(); }));
  ClickOn(skip, "BtnWatchAd");
  ASSERT_TRUE(FramesUntil([] { return engine::ads::AdService::panel() != nullptr; }));
  Frames(10);
  const Picture ad = Shot("daily-ad");
  ExpectDrawn(ad, Part(engine::ads::AdService::panel(), "Panel"), {0.96f, 0.96f, 0.98f, 1.0f});
  ClickOn(Part(engine::ads::AdService::panel(), "BtnWatchAd"));
  ASSERT_TRUE(FramesUntil([data] { return data->pearl == 60; })) << "the server's pearls for the ad";
  Frames(20);
  EXPECT_FALSE(shop->moreFreePearlWindow->window->isOn());
  ClickOn(shop->gameObject, "BtnClose");
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::PremiumShop); }));

  // The calendar: today's 1000 shells, shown once the server granted them and counted up on the HUD.
  engine::Text* shells = Part(Part(hud, "Shell"), "Amount")->GetComponent<engine::Text>();
  const std::string before = shells->text();
  OpenFromTheRightMenu(hud, "ItemDailyReward");
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::DailySignReward); }));
  auto* calendar = dynamic_cast<DailySignInRewardView*>(View(ViewId::DailySignReward));
  ASSERT_TRUE(FramesUntil([calendar] { return calendar->daysContainer->activeSelf(); }));
  Frames(20);
  ClickOn(calendar->gameObject, "Day1");
  ASSERT_TRUE(FramesUntil([calendar] { return calendar->rewardWindow->isFullyOn(); }));
  Frames(5);
  const Picture reward = Shot("daily-reward");
  ExpectDrawn(reward, calendar->rewardWindow->gameObject, panel);
  std::vector<std::string> counted{shells->text()};
  ASSERT_TRUE(FramesUntil([&] {
    if (counted.back() != shells->text()) counted.push_back(shells->text());
    return shells->text() == "5,996";
  })) << "from " << before << " the counter stopped at " << counted.back();
  // A new player's 35,000 less the first table and stove (15,000 each) and
  // the first recipe's Chilli (4) the entry bought before the restaurant opened.
  EXPECT_EQ(before, "4,996");
  EXPECT_GE(counted.size(), 3u) << "the counter counts through values on its way up";
  ClickOn(calendar->gameObject, "BtnClose");
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::DailySignReward); }));

  // The tasks: the purchases of the shop completed one; the tab's dot says so.
  OpenFromTheRightMenu(hud, "ItemMissions");
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::MissionView); }));
  auto* tasks = dynamic_cast<MissionView*>(View(ViewId::MissionView));
  ASSERT_TRUE(FramesUntil([tasks] { return !tasks->rows().empty(); }));
  Frames(20);
  ExpectDrawn(Shot("daily-tasks"), tasks->gameObject, panel);
  EXPECT_EQ(tasks->_btnTaskReddot->currentStateIndex, 1);
}

}  // namespace
