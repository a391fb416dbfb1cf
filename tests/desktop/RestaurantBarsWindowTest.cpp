// The restaurant's offers in a real window on a (virtual) display, played
// with the mouse: a golden bag on the floor is tapped, its view offers the
// shells for a video, the ad network's panel plays it, and the shells come
// once the server paid them, counted up on the HUD; the promote bar fills
// with the customer clock and a press of its button brings the next
// customer closer and floats a heart. The screenshots show each where the
// model puts it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/RewardWindow.h"
#include "hud/PromoteButton.h"
#include "hud/ShipMenuView.h"
#include "restaurant/CustomerController.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "bars/GoldenShells.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "missions/MissionEventHandler.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::ClickAt;
using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;

namespace {

class RestaurantBarsWindowTest : public desktoptest::GameWindowTest {
 protected:
  RestaurantBarsWindowTest() { freshAds_ = true; }
  void BeforeLaunch() override { GameData::Saver::SaveToken(SignInDirect("bars@example.org")); }
  static RestaurantSceneMaster* Master() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }
  static void ExpectColourAt(const Picture& shot, Vector2 at, engine::Color colour, const std::string& what) {
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 12)) << what << " " << Describe(shot.AtScreen(at.x, at.y));
  }
};

TEST_F(RestaurantBarsWindowTest, AGoldenBagTappedWithTheMousePaysAfterTheAdPanel) {
  WaitForTheRestaurant();
  GoldenShellsManager* bags = Master()->goldenShellsManager.get();
  ASSERT_NE(bags, nullptr);
  // The manager has its settings 3 s in; a bag comes on its interval, here now.
  ASSERT_TRUE(FramesUntil([bags] { return bags->maxBags > 0; }, 600));
  bags->SpawnGoldenBag();
  ASSERT_EQ(bags->spawnedBags.size(), 1u);
  GoldenShellBag* bag = bags->spawnedBags.front().get();
  Frames(10);
  // The bag is on a world canvas: its corners are world points, seen through the camera.
  auto* look = static_cast<engine::RectTransform*>(Part(bag->gameObject, "Bag")->transform);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto onScreen = [&](float fx, float fy) { return OnScreenIn(look, fx, fy); };
  const Picture floor = Shot("golden-bag");
  for (Vector2 f : {Vector2{0.12f, 0.15f}, Vector2{0.88f, 0.85f}}) {
    ExpectColourAt(floor, onScreen(f.x, f.y), engine::desktop::StableColor("Golden shell bag"), "the bag");
  }

  DataManager* data = Ddol()->DataManager.get();
  const std::int64_t shells = data->shell;
  std::string why;
  ASSERT_TRUE(ClickAt(*window_, onScreen(0.5f, 0.5f), why)) << why;
  Frames(15);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::GoldenShellsView); }));
  auto* view = dynamic_cast<GameView::GoldenShellsView*>(View(ViewId::GoldenShellsView));
  ASSERT_TRUE(FramesUntil([view] { return view->mainWindow->isFullyOn(); }));
  Frames(5);
  const Picture offer = Shot("golden-offer");
  ExpectButtonDrawn(offer, view->watchAdButton.get(), "button");

  ASSERT_TRUE(FramesUntil([] { return Ddol()->AdsManager && engine::ads::AdService::hasLoadedAd("UnSkippable_Ad_Android"); }));
  ClickOn(view->gameObject, "BtnClaim");
  ASSERT_TRUE(FramesUntil([] { return engine::ads::AdService::panel() != nullptr; }));
  Frames(10);
  EXPECT_EQ(data->shell, shells) << "nothing paid before the ad";
  const Picture ad = Shot("golden-ad");
  const auto* adPanel = static_cast<engine::RectTransform*>(Part(engine::ads::AdService::panel(), "Panel")->transform);
  ExpectColourAt(ad, ScreenPointIn(adPanel, 0.02f, 0.02f), {0.96f, 0.96f, 0.98f, 1.0f}, "the ad panel");
  ClickOn(Part(engine::ads::AdService::panel(), "BtnWatchAd"));

  ASSERT_TRUE(FramesUntil([&] { return data->shell == shells + data->ShellsFromGoldBag; })) << "the server's shells";
  ASSERT_TRUE(FramesUntil([view] { return view->rewardWindow->isFullyOn(); }));
  engine::Text* counter = Part(Part(View(ViewId::ShipMenuView)->gameObject, "Shell"), "Amount")->GetComponent<engine::Text>();
  const std::string before = counter->text();
  ASSERT_TRUE(FramesUntil([&] { return counter->text() != before; })) << "the shell counter counts up";
  const Picture paid = Shot("golden-paid");
  const auto* reward = static_cast<engine::RectTransform*>(view->rewardWindow->transform);
  for (Vector2 f : {Vector2{0.02f, 0.02f}, Vector2{0.98f, 0.98f}}) {
    ExpectColourAt(paid, ScreenPointIn(reward, f.x, f.y), engine::desktop::StableColor("popup_background"),
                   "the reward window");
  }
  EXPECT_TRUE(bags->spawnedBags.empty());
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::GoldenShellsView); }, 600)) << "the view closes with its reward";
}

TEST_F(RestaurantBarsWindowTest, ThePromoteBarFillsWithTheClockAndAPressBringsTheNextCustomerCloser) {
  WaitForTheRestaurant();
  auto* hud = dynamic_cast<ShipMenuView*>(View(ViewId::ShipMenuView));
  GameView::PromoteBar::PromoteButton* bar = hud->promoteButton.get();
  CustomerController* clock = Master()->customerController.get();
  ASSERT_TRUE(FramesUntil([clock] { return clock->canSpawnCustomer; }));
  // Half way to the next customer: the bar's left half drawn in its colour, its right end not.
  ASSERT_TRUE(FramesUntil([bar] { return bar->_promoteBar->fillAmount() > 0.5f && bar->_promoteBar->fillAmount() < 0.8f; }));
  const Picture filling = Shot("promote-filling");
  const engine::Color fill =
      engine::desktop::Multiply(engine::desktop::StableColor("promote_bar_fill"), bar->_promoteBar->color());
  const auto* barRect = bar->_promoteBar->rectTransform();
  ExpectColourAt(filling, ScreenPointIn(barRect, 0.1f, 0.5f), fill, "filled part");
  EXPECT_FALSE(Near(filling.AtScreen(ScreenPointIn(barRect, 0.97f, 0.5f).x, ScreenPointIn(barRect, 0.97f, 0.5f).y),
                    fill, 12))
      << "the rest is empty";

  const float before = clock->elapsedTime;
  DataManager* data = Ddol()->DataManager.get();
  engine::Button* press = bar->_promoteBarBtn.get();
  ClickOn(press->gameObject, 4);
  EXPECT_EQ(MissionEventHandler::countPromote(), 1);
  // 4 frames passed, and the press added 5 % of the interval.
  EXPECT_GT(clock->elapsedTime, before + data->customerSpawnRate * CustomerController::kTapShare - 0.01f);
  Frames(10);
  const Picture hearts = Shot("promote-heart");
  auto flying = bar->heartPool->GetComponentsInChildren<GameView::PromoteBar::PromoteHeart>();
  ASSERT_EQ(flying.size(), 1u);
  ExpectColourAt(hearts, ScreenPointIn(flying.front()->thisRect.get(), 0.5f, 0.2f),
                 engine::desktop::Multiply(engine::desktop::StableColor("heart"), flying.front()->thisImage->color()),
                 "a heart rising");
  EXPECT_TRUE(press->interactable()) << "the button answers again";
}

}  // namespace
