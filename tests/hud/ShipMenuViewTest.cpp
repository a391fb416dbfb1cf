/*
 * Exercises the ship menu HUD from the catalogue entry to the layout of its buttons. Most tests
 * show it in a named scene with ShowHudIn, click parts by object name or broadcast messages, run
 * the time the tweens need, and compare positions, flags and shown views. The scene decides what
 * is visible: the side columns in the restaurant, the large map on the world map, the small one on
 * an island. Player data is shared state, read by the HUD when it is shown and written back by its
 * set-up and handlers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "tests/hud/HudFixture.h"

namespace {

using engine::Vector3;
using hudtest::HudTest;

// The resting place of a group that has slid in; parked groups sit at their StartPos constants
// instead.
constexpr Vector3 kZero{0, 0, 0};

// Local position, so the result compares directly with the StartPos constants whatever the
// parent's place on the canvas.
Vector3 LocalOf(const engine::Ref<engine::GameObject>& go) { return go->transform->localPosition(); }

TEST_F(HudTest, TheCatalogueHoldsTheHudInTheMenuLayer) {
  EXPECT_EQ(assets->GetAssetById(ViewId::ShipMenuView), std::optional<std::string>(HudViewPrefabs::ShipMenu));
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(Hud()->transform->parent(), vm->parentViewMenu.get());
  EXPECT_EQ(Hud()->itemsInRightMenu.size(), 5u);
}

TEST_F(HudTest, InTheRestaurantEverythingSlidesInAndTheMapsStayHidden) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  ASSERT_TRUE(Shown(ViewId::ShipMenuView));
  // ShowHudIn has run three frames after showing, and the groups must have arrived by then. The
  // left menu group and the right menu stay at their closed positions, since these open on a
  // click.
  EXPECT_EQ(LocalOf(hud->_upGo), kZero);
  EXPECT_EQ(LocalOf(hud->_leftGo), kZero);
  EXPECT_EQ(LocalOf(hud->_rightGo), kZero);
  EXPECT_EQ(LocalOf(hud->_menuGroupGo), ShipMenuView::MenuGroupStartPos);
  EXPECT_FLOAT_EQ(hud->_rightMenuGroupGo->anchoredPosition().y, ShipMenuView::RightMenuInitPosY);
  EXPECT_TRUE(hud->_playerInfoGroup->activeSelf());
  EXPECT_FALSE(hud->mapGo->activeSelf());
  EXPECT_FALSE(hud->miniMapGo->activeSelf());
  EXPECT_FALSE(hud->promoteButton->IsDivaState());
  EXPECT_TRUE(Logged("SetUp Shipmenuview, current scene: Restaurant"));
  // The view manager never makes the HUD its current view.
  EXPECT_FALSE(vm->currentView);
}

TEST_F(HudTest, TheDivaInTheRestaurantPutsThePromoteButtonInHerState) {
  // The promote button takes its normal state when it first starts, so the
  // HUD has been shown once before.
  ShowHudIn("Restaurant");
  std::vector<int> asked;
  // The hook is static and this lambda refers to a local, so it is replaced below before that
  // local goes out of scope.
  ShipMenuView::specialCustomerPresent = [&asked](int id) {
    asked.push_back(id);
    return id == 29;
  };
  ShipMenuView* hud = ShowHudIn("Restaurant");
  // One set-up asks once, and about id 29 alone.
  EXPECT_EQ(asked, std::vector<int>{29});
  EXPECT_TRUE(hud->promoteButton->IsDivaState());
  EXPECT_EQ(hud->promoteButton->_promoteBar->color(), hud->promoteButton->heartDivaColor);

  // She left: the next set-up goes back to the normal state.
  ShipMenuView::specialCustomerPresent = [](int) { return false; };
  // ChangeScene makes the HUD set itself up again without being hidden and shown.
  engine::Messenger::Broadcast(UIEvent::ChangeScene);
  EXPECT_FALSE(hud->promoteButton->IsDivaState());
  EXPECT_EQ(hud->promoteButton->_promoteBar->color(), hud->promoteButton->heartColor);
}

TEST_F(HudTest, OnAnIslandTheSmallMapAndPlayerInfoShowAndTheColumnsStayOff) {
  ShipMenuView* hud = ShowHudIn("KavraFujiSan");
  // One second is longer than any slide or busy time tested here, so the left and right columns
  // are parked for good and not merely late.
  eng().RunSeconds(1.0f);
  EXPECT_EQ(LocalOf(hud->_upGo), kZero);
  EXPECT_EQ(LocalOf(hud->_leftGo), ShipMenuView::LeftStartPos);
  EXPECT_EQ(LocalOf(hud->_rightGo), ShipMenuView::RightStartPos);
  EXPECT_TRUE(hud->miniMapGo->activeSelf());
  EXPECT_FALSE(hud->mapGo->activeSelf());
  EXPECT_TRUE(hud->_playerInfoGroup->activeSelf());
  EXPECT_FALSE(data->isShowingUI);
}

TEST_F(HudTest, OnTheWorldMapTheUiIsBusyForHalfASecondAndPlayerInfoHides) {
  LoadScene("WorldMap");
  data->isShowingUI = true;  // cleared by the initialisation, then set again by the set-up
  vm->HideAllAndShow(ViewId::ShipMenuView);
  // Two frames are enough for the set-up, and the half second of being busy has barely begun.
  eng().RunFrames(2);
  ShipMenuView* hud = Hud();
  EXPECT_TRUE(data->isShowingUI);
  EXPECT_TRUE(data->canInteractWithHarvest);
  EXPECT_FALSE(hud->_playerInfoGroup->activeSelf());
  EXPECT_TRUE(hud->mapGo->activeSelf());
  EXPECT_FALSE(hud->miniMapGo->activeSelf());
  EXPECT_EQ(LocalOf(hud->_leftGo), ShipMenuView::LeftStartPos);
  // The busy time is bracketed: still set after 0.4 s and cleared after 0.55 s.
  eng().RunSeconds(0.4f);
  EXPECT_TRUE(data->isShowingUI);
  eng().RunSeconds(0.15f);
  EXPECT_FALSE(data->isShowingUI);
}

TEST_F(HudTest, AnyCompletedSceneLoadSetsTheHudUpAgain) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  // Loads through the game's own loader while the HUD stays shown. No further Show follows, so the
  // maps can change only because the HUD reacts to the load.
  Utilities::LoadSceneUtil::LoadSceneV2("KavraFujiSan");
  eng().RunFrames(5);
  EXPECT_TRUE(hud->miniMapGo->activeSelf());
  Utilities::LoadSceneUtil::LoadSceneV2("WorldMap");
  eng().RunFrames(5);
  EXPECT_FALSE(hud->miniMapGo->activeSelf());
  EXPECT_TRUE(hud->mapGo->activeSelf());
  EXPECT_FALSE(hud->_playerInfoGroup->activeSelf());
}

TEST_F(HudTest, HidingSendsTheTopGroupBackAndStopsListening) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  vm->Hide(ViewId::ShipMenuView);
  eng().RunFrames(3);
  EXPECT_FALSE(Shown(ViewId::ShipMenuView));
  // The top group is back at its start position, ready to slide in at the next showing.
  EXPECT_EQ(LocalOf(hud->_upGo), ShipMenuView::UpStartPos);
  EXPECT_TRUE(Logged("OnEndHiding Menu"));

  // Set to true because a HUD that is still listening would clear it on MoveToRestaurant; the
  // furniture button test shows it doing so.
  data->isAtKitchen = true;
  engine::Messenger::Broadcast(UIEvent::MoveToRestaurant);
  engine::Messenger::Broadcast(RestaurantEvent::FillPromoteBar, 0.7f);
  EXPECT_TRUE(data->isAtKitchen);
  // The 0.7 sent above did not reach the bar, which keeps its empty fill.
  EXPECT_FLOAT_EQ(hud->promoteButton->_promoteBar->fillAmount(), 0.0f);
}

TEST_F(HudTest, InitialisingResetsTheDataFlagsAndHandsTheShellPointOverOnce) {
  // Both flags begin with the opposite of the expected values, so the checks below prove a reset.
  data->canInteractWithHarvest = false;
  data->isShowingUI = true;
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_TRUE(hud->_pointOfShellSet);
  EXPECT_FALSE(data->isShowingUI);
  EXPECT_TRUE(data->canInteractWithHarvest);
  // The target for flying money is the shell icon's world position, recorded at the first
  // initialisation.
  const Vector3 first = data->pointToMoveMoney;
  EXPECT_EQ(first, hud->shellRect->position());

  vm->Hide(ViewId::ShipMenuView);
  eng().RunFrames(2);
  // Shifted by 50, so handing the point over a second time would give a different value and fail
  // the last check.
  hud->shellRect->SetLocalPosition(hud->shellRect->localPosition() + Vector3{50, 0, 0});
  vm->HideAllAndShow(ViewId::ShipMenuView);
  eng().RunFrames(2);
  EXPECT_EQ(data->pointToMoveMoney, first);
}

TEST_F(HudTest, PendingOfflineShellsAreOfferedAtEachInitialisationUntilReceived) {
  // An offer needs both a waiting amount and the received flag still false. The steps below switch
  // off one condition at a time.
  data->shellOfflineEarnings = 120;
  data->ReceivedOfflineEarning = false;
  ShowHudIn("Restaurant");
  EXPECT_TRUE(Shown(ViewId::OfflineEarningsView));
  vm->HideAll();
  eng().RunFrames(2);
  // A static helper that hides all views and shows the HUD, which initialises it once more; the
  // offer must then come back.
  ShipMenuView::HideAll_AndShowThisView();
  eng().RunFrames(2);
  EXPECT_TRUE(Shown(ViewId::ShipMenuView));
  EXPECT_TRUE(Shown(ViewId::OfflineEarningsView));

  // The 120 shells are still in the data, so the flag alone must stop the offer.
  data->ReceivedOfflineEarning = true;
  vm->HideAll();
  eng().RunFrames(2);
  ShipMenuView::HideAll_AndShowThisView();
  eng().RunFrames(2);
  EXPECT_FALSE(Shown(ViewId::OfflineEarningsView));

  // The reverse case: nothing has been received, but the amount is zero, so there is nothing to
  // offer.
  data->ReceivedOfflineEarning = false;
  data->shellOfflineEarnings = 0;
  vm->HideAll();
  eng().RunFrames(2);
  ShipMenuView::HideAll_AndShowThisView();
  eng().RunFrames(2);
  EXPECT_FALSE(Shown(ViewId::OfflineEarningsView));
}

TEST_F(HudTest, TheFurnitureShopButtonFollowsWhereThePlayerIs) {
  // Set before the first showing, so the HUD has to read the room from the data and not wait for a
  // move message.
  data->isAtKitchen = true;
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_TRUE(hud->_gotoKitchenFurnitureShopBtn->activeSelf());
  EXPECT_FALSE(hud->_gotoRestaurantFurnitureShopBtn->activeSelf());

  // The HUD clears the flag itself when this message arrives, then swaps the two shop buttons.
  engine::Messenger::Broadcast(UIEvent::MoveToRestaurant);
  EXPECT_FALSE(data->isAtKitchen);
  EXPECT_TRUE(hud->_gotoRestaurantFurnitureShopBtn->activeSelf());
  EXPECT_FALSE(hud->_gotoKitchenFurnitureShopBtn->activeSelf());

  engine::Messenger::Broadcast(UIEvent::MoveToKitchen);
  EXPECT_TRUE(hud->_gotoKitchenFurnitureShopBtn->activeSelf());
  EXPECT_FALSE(hud->_gotoRestaurantFurnitureShopBtn->activeSelf());
}

TEST_F(HudTest, TheTopCountersShowThePlayersNumbersFromTheStartAndFollowThem) {
  data->shell = 12500;
  data->pearl = 40;
  data->currentLevel = 7;
  ShowHudIn("Restaurant");
  // The label in each counter is called Amount, so the search starts from the counter's own part
  // and not from the HUD's root.
  auto amount = [this](const char* counter) {
    return Part(counter)->transform->FindDeep([](engine::Transform* t) { return t->gameObject->name == "Amount"; })
        ->gameObject->GetComponent<engine::Text>();
  };
  // Thousands are grouped with a comma: 12500 is shown as 12,500. Smaller numbers stay as they
  // are.
  EXPECT_EQ(amount("Shell")->text(), "12,500");
  EXPECT_EQ(amount("Pearl")->text(), "40");
  EXPECT_EQ(amount("BtnShipInfo")->text(), "7");

  data->currentLevel = 8;
  // The level label is refreshed by this message after the data has changed.
  engine::Messenger::Broadcast(UIEvent::EventLevelUpdated);
  EXPECT_EQ(amount("BtnShipInfo")->text(), "8");
}

TEST_F(HudTest, MessagesFillTheBarAndFreeTheUi) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  EXPECT_FLOAT_EQ(hud->promoteButton->_promoteBar->fillAmount(), 0.0f);
  // The fill is a fraction, passed straight to the bar's image.
  engine::Messenger::Broadcast(RestaurantEvent::FillPromoteBar, 0.4f);
  EXPECT_FLOAT_EQ(hud->promoteButton->_promoteBar->fillAmount(), 0.4f);

  data->isShowingUI = true;
  // Closing the connection view must free the UI again, or the busy flag would stay set.
  engine::Messenger::Broadcast(UIEvent::HideCannotGetConnectionView);
  EXPECT_FALSE(data->isShowingUI);

  // The next showing starts the bar empty again.
  ShipMenuView::HideAll_AndShowThisView();
  eng().RunFrames(2);
  EXPECT_FLOAT_EQ(hud->promoteButton->_promoteBar->fillAmount(), 0.0f);
}

TEST_F(HudTest, TheLeftMenuSlidesOpenAndClosedInATenthOfASecond) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  Click("BtnLeftMenu");
  // 0.06 s into a slide of 0.1 s, so the group must be strictly between its two ends.
  eng().RunSeconds(0.06f);
  const float halfway = LocalOf(hud->_menuGroupGo).x;
  EXPECT_GT(halfway, -1000.0f);
  EXPECT_LT(halfway, 0.0f);
  // The flag changes when the slide ends, not at the click, so it is still false halfway.
  EXPECT_FALSE(hud->leftMenuIsOpening);
  eng().RunSeconds(0.1f);
  EXPECT_EQ(LocalOf(hud->_menuGroupGo), kZero);
  EXPECT_TRUE(hud->leftMenuIsOpening);

  Click("BtnLeftMenu");
  eng().RunSeconds(0.15f);
  EXPECT_EQ(LocalOf(hud->_menuGroupGo), ShipMenuView::MenuGroupStartPos);
  EXPECT_FALSE(hud->leftMenuIsOpening);

  // An action given to the slide replaces the flag's update.
  bool ran = false;
  hud->OpenMenu_LeftGroup([&ran] { ran = true; });
  eng().RunSeconds(0.15f);
  EXPECT_TRUE(ran);
  // The menu has slid open by now, yet the flag is still false: a caller that passes an action
  // takes over the bookkeeping.
  EXPECT_FALSE(hud->leftMenuIsOpening);
}

TEST_F(HudTest, TheRightMenuDropsToItsCentreAndBack) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  // Switched on by hand, so that opening the menu has a dot to clear.
  hud->ToggleRedDotRightMenu(true);
  Click("BtnRightMenu");
  eng().RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(hud->_rightMenuGroupGo->anchoredPosition().y, ShipMenuView::RightMenuCenterPosY);
  EXPECT_TRUE(hud->rightMenuIsOpening);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 0);

  int done = 0;
  // Unlike the left menu's opening, closing the right menu with an action still updates the flag,
  // as the last check shows.
  hud->CloseMenu_RightGroup([&done] { ++done; });
  eng().RunSeconds(0.15f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(hud->_rightMenuGroupGo->anchoredPosition().y, ShipMenuView::RightMenuInitPosY);
  EXPECT_FALSE(hud->rightMenuIsOpening);
}

TEST_F(HudTest, TheSummaryRedDotFollowsTheItemsWhileTheMenuIsClosed) {
  data->profileData.isFreePearlClaimedToday = true;  // nothing waits in the shop
  ShipMenuView* hud = ShowHudIn("Restaurant");
  // The items are picked by position in the list: missions first, daily second.
  RightMenuItem* missions = hud->itemsInRightMenu[0].get();
  RightMenuItem* daily = hud->itemsInRightMenu[1].get();
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 0);

  missions->SetRedDot(true);
  EXPECT_EQ(missions->GetCurrentStateRedDot(), 1);
  // Changing an item is enough to update the summary; the test makes no separate call for it.
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 1);
  // State 1 activates the child named On, so the index and what the player sees agree.
  EXPECT_TRUE(hud->svRedDotSum->transform->Find("On")->gameObject->activeSelf());

  // Open: the summary is off and stays off while items change.
  Click("BtnRightMenu");
  eng().RunSeconds(0.15f);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 0);
  daily->SetRedDot(true);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 0);

  // Closed again: the summary shows what the items have.
  Click("BtnRightMenu");
  eng().RunSeconds(0.15f);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 1);
  // The summary is on while at least one item has a dot. Missions goes off here, but the daily dot
  // keeps it at 1 until that is cleared too.
  missions->SetRedDot(false);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 1);
  daily->SetRedDot(false);
  EXPECT_EQ(hud->svRedDotSum->currentStateIndex, 0);
}

TEST_F(HudTest, ARightMenuItemClosesTheMenuAndOpensItsView) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  Click("BtnRightMenu");
  eng().RunSeconds(0.15f);
  Click("ItemMissions");
  // The press animation and the closing slide both have to fit into this wait before the view is
  // checked.
  eng().RunSeconds(0.15f);
  EXPECT_TRUE(Shown(ViewId::MissionView));
  EXPECT_FALSE(hud->rightMenuIsOpening);
  EXPECT_FLOAT_EQ(hud->_rightMenuGroupGo->anchoredPosition().y, ShipMenuView::RightMenuInitPosY);
}

// One row of the button table: the part to click, the view it must open, and whether the left menu
// closes on the way. The two buttons of the top group leave the menu as it is.
struct ShowCase {
  const char* button;
  ViewId view;
  bool closesLeftMenu;
};

TEST_F(HudTest, ButtonsOpenTheirViews) {
  const ShowCase cases[] = {
      {"BtnSetting", ViewId::MainSettingView, false},
      {"BtnShipInfo", ViewId::ShowPlayerLevelView, false},
      {"BtnRestaurantFurniture", ViewId::RestaurantFurnitureView, true},
      {"BtnRecipeShop", ViewId::ShopRecipeView, true},
      {"BtnMiniGames", ViewId::ListMiniGames, true},
      {"BtnWiki", ViewId::WikiView, true},
      {"BtnTravel", ViewId::PopupTravel, true},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Showing the HUD anew closes both menus. Without it a menu left open by the previous row
    // would be closed by the click below instead of opened.
    ShipMenuView* hud = ShowHudIn("Restaurant");
    Click("BtnLeftMenu");
    eng().RunSeconds(0.15f);
    ASSERT_TRUE(hud->leftMenuIsOpening);
    Click(c.button);
    eng().RunSeconds(0.15f);
    EXPECT_TRUE(Shown(c.view));
    // The view opens over the HUD, which stays shown beneath it.
    EXPECT_TRUE(Shown(ViewId::ShipMenuView));
    EXPECT_EQ(hud->leftMenuIsOpening, !c.closesLeftMenu);
    if (c.closesLeftMenu) EXPECT_EQ(LocalOf(hud->_menuGroupGo), ShipMenuView::MenuGroupStartPos);
  }
}

TEST_F(HudTest, TheKitchenShopAndMiniGamesButtons) {
  data->isAtKitchen = true;
  ShowHudIn("Restaurant");
  Click("BtnKitchenFurniture");
  eng().RunFrames(2);
  EXPECT_TRUE(Shown(ViewId::KitchenFurnitureView));
  // The kitchen shop leaves the player in the kitchen, while the mini-games button below clears
  // the flag.
  EXPECT_TRUE(data->isAtKitchen);

  Click("BtnMiniGames");
  eng().RunFrames(2);
  EXPECT_TRUE(Shown(ViewId::ListMiniGames));
  EXPECT_FALSE(data->isAtKitchen);
}

TEST_F(HudTest, GachaponLeavesTheRestaurantAndHidesTheViewsOnceLoaded) {
  int left = 0;
  // The listener refers to a local counter, so the token is kept and the listener removed before
  // the test ends.
  auto token = engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, [&left] { ++left; });
  ShowHudIn("Restaurant");
  Click("BtnGachapon");
  // The restaurant is told at the click itself, before a frame runs. The HUD is still shown then
  // and goes away once the new scene is active.
  EXPECT_EQ(left, 1);
  EXPECT_TRUE(Shown(ViewId::ShipMenuView));
  eng().RunFrames(6);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Gachapon");
  EXPECT_FALSE(Shown(ViewId::ShipMenuView));
  engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, token);
}

TEST_F(HudTest, MapButtonsLoadTheWorldMapRecentreAndGoBack) {
  ShipMenuView* hud = ShowHudIn("KavraFujiSan");
  Click("BtnWorldMap");
  eng().RunFrames(6);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "WorldMap");
  EXPECT_TRUE(hud->mapGo->activeSelf());

  int recentred = 0;
  auto token = engine::Messenger::AddListener(MapEvent::RecenterMapToShipPos, [&recentred] { ++recentred; });
  // The button exists for the large map, so the world map has to be loaded first.
  Click("BtnReCenter");
  EXPECT_EQ(recentred, 0);  // after the press animation
  eng().RunSeconds(0.15f);
  EXPECT_EQ(recentred, 1);
  engine::Messenger::RemoveListener(MapEvent::RecenterMapToShipPos, token);

  ShowHudIn("KavraFujiSan");
  Click("BtnBackToRestaurant");
  // Nothing opens at the click; the loading view follows the press animation and takes the HUD's
  // place.
  EXPECT_FALSE(Shown(ViewId::Loading_IslandToRestaurant));
  eng().RunSeconds(0.15f);
  EXPECT_TRUE(Shown(ViewId::Loading_IslandToRestaurant));
  EXPECT_FALSE(Shown(ViewId::ShipMenuView));
}

// The map opens the offer Refill names; the HUD itself never leaves the
// map's taps held (nothing would release them).
TEST_F(HudTest, RefillAsksTheMapForItsOfferUnlessTheCameraIsMovingToTheShip) {
  int asked = 0;
  auto token = engine::Messenger::AddListener(MapEvent::PressRefill, [&asked] { ++asked; });
  ShowHudIn("WorldMap");
  // The world map keeps the UI busy for half a second, so the test waits that out before it
  // clicks.
  eng().RunSeconds(0.6f);
  ASSERT_FALSE(data->isShowingUI);
  // A static flag, shared with the map. While it is set, a click on Refill is dropped and not kept
  // for later, so the count stays at 0.
  DataManager::cameraIsMovingToShipPosition = true;
  Click("BtnRefill");
  EXPECT_EQ(asked, 0);
  Hud()->ResetMovingToShip();
  EXPECT_FALSE(DataManager::cameraIsMovingToShipPosition);
  // The same click now gets through, and the count of 1 also shows that the earlier one was not
  // delivered late.
  Click("BtnRefill");
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(data->isShowingUI);
  engine::Messenger::RemoveListener(MapEvent::PressRefill, token);
}

// Every caption fits inside its rectangle on one line.
TEST_F(HudTest, EveryLabelFitsItsRectangle) {
  ShowHudIn("Restaurant");
  std::vector<engine::Text*> labels;
  // The search serves as a walk here: the predicate collects labels and returns false, so no match
  // ends it early and the whole tree is visited.
  Hud()->transform->FindDeep([&labels](engine::Transform* t) {
    if (auto* text = t->gameObject->GetComponent<engine::Text>()) labels.push_back(text);
    return false;
  });
  // Guards against a walk that finds few or no labels, where the loop below would pass without
  // checking much.
  ASSERT_GT(labels.size(), 15u);
  for (engine::Text* label : labels) {
    SCOPED_TRACE(label->text());
    // The huge width limit prevents wrapping, so size.x is the length of the text on one line.
    const engine::Vector2 size = label->GetPreferredValues(label->text(), 100000.0f);
    const engine::Vector2 box = label->rectTransform()->sizeDelta();
    EXPECT_LE(size.x, box.x);
    EXPECT_LE(size.y, box.y);
  }
}

}  // namespace

namespace {

// A button's rectangle in world units, with its name for the failure messages.
struct ScreenBox {
  float minX, minY, maxX, maxY;
  std::string name;
};

// The buttons a player sees: active, with their centre on the 1000 x 2000 screen.
std::vector<ScreenBox> VisibleButtons(ShipMenuView* hud) {
  std::vector<ScreenBox> boxes;
  for (engine::Button* button : hud->gameObject->GetComponentsInChildren<engine::Button>()) {
    // Corner 0 is the bottom left and corner 2 the top right, which together give the whole
    // rectangle.
    auto corners = button->rectTransform()->GetWorldCorners();
    ScreenBox b{corners[0].x, corners[0].y, corners[2].x, corners[2].y, button->gameObject->name};
    const float cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
    // Testing the centre drops buttons parked off the screen but keeps one that sticks out over an
    // edge, so that ExpectApartAndOnScreen can report it.
    if (cx >= 0 && cx <= 1000 && cy >= 0 && cy <= 2000) boxes.push_back(b);
  }
  return boxes;
}

// Checks each box against the screen's edges and against the boxes after it, so a pair is compared
// once.
void ExpectApartAndOnScreen(const std::vector<ScreenBox>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ScreenBox& a = boxes[i];
    EXPECT_GE(a.minX, 0.0f) << a.name;
    EXPECT_GE(a.minY, 0.0f) << a.name;
    EXPECT_LE(a.maxX, 1000.0f) << a.name;
    EXPECT_LE(a.maxY, 2000.0f) << a.name;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const ScreenBox& b = boxes[j];
      // Two boxes are apart if a gap exists along one axis. Shared edges count as apart: a box
      // ending at x = 200 and one starting at 200 pass.
      const bool apart = a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

}  // namespace

TEST_F(HudTest, TheButtonsSitApartOnTheScreenInEveryScene) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  // Both menus are opened so that their buttons are on the screen and take part in the check.
  Click("BtnLeftMenu");
  Click("BtnRightMenu");
  eng().RunSeconds(0.15f);
  std::vector<ScreenBox> restaurant = VisibleButtons(hud);
  // The exact count matters as much as the layout: a button missing from the screen would
  // otherwise make the overlap check easier to pass.
  EXPECT_EQ(restaurant.size(), 16u);  // top 2, left 7, right 7
  ExpectApartAndOnScreen(restaurant);

  // Showing the HUD again closes the menus opened above, so what remains belongs to the new scene.
  hud = ShowHudIn("WorldMap");
  std::vector<ScreenBox> map = VisibleButtons(hud);
  EXPECT_EQ(map.size(), 3u);  // settings, recentre, refill
  ExpectApartAndOnScreen(map);

  hud = ShowHudIn("KavraFujiSan");
  std::vector<ScreenBox> island = VisibleButtons(hud);
  EXPECT_EQ(island.size(), 4u);  // level, settings, world map, back
  ExpectApartAndOnScreen(island);
}

TEST_F(HudTest, EachShowingStartsWithBothMenusClosed) {
  ShipMenuView* hud = ShowHudIn("Restaurant");
  Click("BtnLeftMenu");
  Click("BtnRightMenu");
  eng().RunSeconds(0.06f);  // still sliding: the slides must not finish after the reset
  ShipMenuView::HideAll_AndShowThisView();
  // Twice the length of a slide, so one that survived the reset would have reached its end and set
  // its flag by now.
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(hud->leftMenuIsOpening);
  EXPECT_FALSE(hud->rightMenuIsOpening);
  EXPECT_EQ(LocalOf(hud->_menuGroupGo), ShipMenuView::MenuGroupStartPos);
  EXPECT_FLOAT_EQ(hud->_rightMenuGroupGo->anchoredPosition().y, ShipMenuView::RightMenuInitPosY);
  // The column itself has slid in again; it is the menu inside it that stays closed.
  EXPECT_EQ(LocalOf(hud->_leftGo), kZero);
}
