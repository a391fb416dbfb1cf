// The cabin's screen and pop-ups: buying the second room, the storage bar,
// the furniture shop, the postcard and the way back to the restaurant.
#include <fmt/format.h>

#include "engine/JsonRecord.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using engine::Vector3;

// Plays the built cabin scene through clicks, taps and events, then checks the outcome in up to
// three places: the widgets, the client's pools and shell count, and the server's log of requests.
// Purchases made with Buy come before BuildScene, so the scene starts with them. The helper below
// counts logged requests by method and path, and the log is cleared first where loading traffic
// would blur the result. Frames gives animations time to run, while Settle lets a started request
// finish, so leaving Settle out is how a test looks at a purchase still under way.
int Requests(const localserver::Server& server, const std::string& method, const std::string& path) {
  int n = 0;
  // The path must match whole after the /api/ prefix, so a count for "cabin/shop/322" takes in no
  // other item's purchase.
  for (const auto& r : server.received()) n += r.method == method && r.path == "/api/" + path ? 1 : 0;
  return n;
}

// Three attempts in a row: 149999 shells is stopped on the client, 150000 succeeds and leaves 0,
// and a further try is refused by the server. Each depends on the state the one before left.
TEST_F(CabinTest, ExactlyTheRoomsPriceBuysTheSecondRoomAndOneShellLessDoesNot) {
  SetServerShells(149999);
  BuildScene();
  server_.ClearReceived();
  manager()->_btnBuyRoom2->onButtonUpEvent.Invoke();
  Frames(40);
  ASSERT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_BUY_ROOM));
  Click(buyRoom()->_btnYes.get());
  Frames(40);
  EXPECT_EQ(NoticeText(), "Not enough money");
  EXPECT_FALSE(PopupOpen(MiniGame::PopupType::POPUP_BUY_ROOM)) << "the pop-up closes";
  EXPECT_EQ(Requests(server_, "PATCH", "cabin/room/unlock"), 0) << "nothing is sent";

  frame()->HidePopup(MiniGame::PopupType::POPUP_NOTI);
  SetServerShells(150000);
  manager()->_btnBuyRoom2->onButtonUpEvent.Invoke();
  Frames(40);
  Click(buyRoom()->_btnYes.get());
  // No frame may run between the click and this check: once the request completes, the pop-up is
  // no longer in its locked state.
  EXPECT_FALSE(buyRoom()->_btnYes->interactable()) << "one purchase at a time";
  // Calling the handler directly bypasses the disabled button, so the handler itself has to ignore
  // a second call. The single PATCH counted below shows that it does.
  buyRoom()->OnClickBtnBuy();  // a second tap while it runs
  Settle();
  Frames(40);
  EXPECT_EQ(Requests(server_, "PATCH", "cabin/room/unlock"), 1);
  EXPECT_EQ(data_->shell, 0);
  EXPECT_EQ(ServerShells(), 0);
  EXPECT_FALSE(PopupOpen(MiniGame::PopupType::POPUP_BUY_ROOM));
  EXPECT_TRUE(manager()->_rooms.rooms[1].owned);
  EXPECT_FALSE(manager()->_lockRoomUis[1]->activeSelf());
  EXPECT_EQ(manager()->_RoomBorderState->currentStateIndex, 1);
  EXPECT_EQ(manager()->_rooms.rooms[1].roomId, ServerRooms().at(1).id);
  // Two pairs of basics were owned from the start, one laid in each room even while the second was
  // locked, so unlocking leaves none spare.
  EXPECT_EQ(pools().StorageCount(317), 0) << "the bought room already held its basics";

  // A refused purchase leaves the pop-up open and usable.
  manager()->_btnBuyRoom2->onButtonUpEvent.Invoke();
  // The purchase left 0 shells. Without this refill the client would stop at its own money check
  // and the server's refusal would never be reached.
  data_->shell = 150000;  // the player's local count is what is checked
  Frames(40);
  Click(buyRoom()->_btnYes.get());
  Settle();
  EXPECT_EQ(NoticeText(), "You own every cabin room.");
  EXPECT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_BUY_ROOM));
  EXPECT_TRUE(buyRoom()->_btnYes->interactable());
  EXPECT_EQ(data_->shell, 150000) << "nothing deducted";
}

TEST_F(CabinTest, TheUnlockEventWithoutARoomDoesNothingAndClosingTheEditorTwiceChangesNothing) {
  BuildScene();
  // Loading the scene sends requests of its own; they must be dropped for the empty log below to
  // mean anything.
  server_.ClearReceived();
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::UNLOCK_ROOM_SERVER);
  Settle();
  EXPECT_TRUE(server_.received().empty());
  EXPECT_FALSE(manager()->_rooms.rooms[1].owned);

  // The editor was never opened here, so the close event reaches a view that is already closed,
  // and both state widgets must stay at 0.
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::EDITOR_MODE_CLOSE);
  Frames(2);
  EXPECT_FALSE(view()->isEditorMode);
  EXPECT_EQ(view()->_restaurantAndExitState->currentStateIndex, 0);
  EXPECT_EQ(view()->_storeAndInventoryState->currentStateIndex, 0);
}

TEST_F(CabinTest, TheStorageBarSlidesAndItsTabsShowThePool) {
  Buy(331, 2);  // two sci-fi floors
  Buy(327);     // a special item
  BuildScene();
  view()->OnClickBtnStorage();
  Frames(40);
  Cabin::UIPopupStorage* bar = storage();
  EXPECT_FLOAT_EQ(bar->_toolBarContent->localPosition().y, 250.0f);
  EXPECT_EQ(bar->backgroundState->currentStateIndex, 0);
  EXPECT_EQ(bar->currentTab, Cabin::TabType::ALL);

  // Open, the items and the tabs show whole on the screen.
  const auto onScreen = [](engine::Transform* t) -> bool {
    // Corner 0 is the bottom left and corner 2 the top right. Only the height is checked, with
    // half a pixel of slack, so an item scrolled off sideways still passes.
    const auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
    return corners[0].y >= -0.5f && corners[2].y <= engine::Screen::height() + 0.5f;
  };
  // With no buttons the loops over them would pass without checking anything.
  ASSERT_FALSE(bar->ActiveButtons().empty());
  for (Cabin::DragDropButton* b : bar->ActiveButtons()) EXPECT_TRUE(onScreen(b->transform)) << "open";
  for (auto& tab : bar->_btnTab) EXPECT_TRUE(onScreen(tab->transform)) << "open";

  // A press beside the furniture lowers the bar; its items still show whole.
  mouse().Tap(Screen(CellCentre(FloorOf(1), 6, 3)));
  Frames(40);
  EXPECT_FLOAT_EQ(bar->_toolBarContent->localPosition().y, 75.0f);
  EXPECT_EQ(bar->backgroundState->currentStateIndex, 1);
  for (Cabin::DragDropButton* b : bar->ActiveButtons()) {
    EXPECT_TRUE(onScreen(b->transform)) << "an item cut off at the screen's bottom edge";
  }
  for (auto& tab : bar->_btnTab) EXPECT_FALSE(tab->gameObject->activeInHierarchy()) << "the tabs wait below";
  bar->PlayAnimUp();
  Frames(40);
  EXPECT_FLOAT_EQ(bar->_toolBarContent->localPosition().y, 250.0f);

  // The floor: "2/2", not draggable; a tap restyles the room the camera shows.
  Cabin::DragDropButton* floor = StorageButton(331);
  ASSERT_NE(floor, nullptr);
  // The first number is the copies free in storage, so laying one floor turns "2/2" into "1/2".
  // The bed, which has no such limit, shows a bare count.
  EXPECT_EQ(floor->_tmpQuatity->text(), "2/2");
  EXPECT_TRUE(floor->_isSpecial);
  EXPECT_EQ(StorageButton(321)->_tmpQuatity->text(), "1");
  mouse().Tap(floor->gameObject);
  Frames(2);
  EXPECT_EQ(manager()->_rooms.rooms[0]._floorStyleState->currentStateIndex, 1);
  EXPECT_EQ(pools().StorageCount(331), 1);
  EXPECT_EQ(pools().StorageCount(317), 1) << "the basic floor went back to storage";
  EXPECT_EQ(StorageButton(331)->_tmpQuatity->text(), "1/2");
  EXPECT_EQ(manager()->_itemParent->childCount(), 0) << "nothing was placed";

  // SPECIAL: every special item; an unrevealed one does nothing when tapped.
  bar->scrollRect->SetHorizontalNormalizedPosition(1);
  // The bar was scrolled to its far end just before, so a position of 0 can only come from the tab
  // change.
  bar->onTabSelect(Cabin::TabType::SPECIAL);
  EXPECT_FLOAT_EQ(bar->scrollRect->horizontalNormalizedPosition(), 0) << "the special tab starts at its beginning";
  const auto special = bar->ActiveButtons();
  EXPECT_EQ(special.size(), Cabin::CabinContent::Shipped().info.itemSpecial.size());
  Cabin::DragDropButton* ship = StorageButton(327);
  ASSERT_NE(ship, nullptr);
  // Owning the item is not enough to reveal it: 327 was bought above but is not yet in the pool's
  // _special list.
  EXPECT_FALSE(ship->_isTrigger);
  EXPECT_EQ(ship->_imgIcon->sprite, ship->_spriteSpecial);
  mouse().Tap(ship->gameObject);
  Frames(40);
  EXPECT_FALSE(PopupOpen(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD));
  pools()._special.push_back(327);
  // Adding to the list tells nobody, so the bar is refreshed by hand, and the button is then
  // looked up again in case the refresh bound it differently.
  bar->ToolBarRefresh();
  mouse().Tap(StorageButton(327)->gameObject);
  Frames(40);
  EXPECT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD));
  auto* postcard = dynamic_cast<Cabin::UIPopupShowSpecialItem*>(
      frame()->GetPopupBase(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD));
  EXPECT_EQ(postcard->_imgItem->sprite, "cabin_postcard_special_ship_in_a_bottle");

  // Leaving the editor slides the bar out and closes it.
  view()->OnClickBtnExitEditorMode();
  Frames(70);
  EXPECT_FALSE(PopupOpen(MiniGame::PopupType::POPUP_STORAGE));
}

TEST_F(CabinTest, TheShopPagesItsTilesAndBuysOnceWhateverTheTaps) {
  Buy(322, 6);
  BuildScene();
  Cabin::UIShopView* s = shop();
  // The shop is given a plain pointer to this local, so _data is set back to the shipped shop data
  // before the test goes on. Eight tiles at six a page make pages of six and two.
  Cabin::UIShopData pages;
  for (int i = 0; i < 8; ++i) pages.basicData.push_back({322, 1322, 1200, fmt::format("Tile {}", i)});
  s->_data = &pages;
  view()->OnClickBtnShopFurniture();
  Frames(40);
  ASSERT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_SHOP_CABIN));
  const auto visible = [&] {
    int n = 0;
    for (auto& tile : s->_itemViews) n += tile->gameObject->activeSelf() ? 1 : 0;
    return n;
  };
  const int perPage = s->itemCount();
  ASSERT_EQ(perPage, 6);
  EXPECT_EQ(visible(), 6);
  EXPECT_FALSE(s->_btnLeft->gameObject->activeSelf());
  EXPECT_TRUE(s->_btnRight->gameObject->activeSelf());
  Click(s->_btnRight.get());
  EXPECT_EQ(visible(), 2) << "the second page shows the rest and hides the other tiles";
  EXPECT_FALSE(s->_btnRight->gameObject->activeSelf());
  EXPECT_TRUE(s->_btnLeft->gameObject->activeSelf());
  // Page two starts at index 6, and the first tile view is reused for it.
  EXPECT_EQ(s->_itemViews[0]->_tmpName->text(), "Tile 6") << "tiles show the shop data's names";
  EXPECT_EQ(s->_itemViews[0]->_tmpPrice->text(), "1.2K<sprite name=\"shell\">");
  // The data shrinks while page two is showing. Going back must work out the page count afresh:
  // six tiles fill one page, and a next arrow would lead to an empty one.
  pages.basicData.resize(6);  // exactly one page: no next arrow
  s->onPreviousPage();
  EXPECT_EQ(visible(), 6);
  EXPECT_FALSE(s->_btnRight->gameObject->activeSelf());
  s->_data = &Cabin::CabinContent::Shipped().shop;

  // The info panel reads the catalogue and the owned pool.
  struct Case {
    int id;
    const char* count;
    bool buyShown;
  };
  // Here the first number is the copies owned, not those free: 317 reads "2/2" though both are
  // laid. At the limit the buy button is hidden. The chair comes last because the purchase below
  // buys whatever the panel shows.
  const Case cases[] = {{317, "2/2", false}, {331, "0/2", true}, {322, "6", true}};
  for (const Case& c : cases) {
    s->OnItemClick(c.id, 1000 + c.id);
    EXPECT_EQ(s->_tmpQuatity->text(), c.count) << c.id;
    EXPECT_EQ(s->_btnBuy->gameObject->activeSelf(), c.buyShown) << c.id;
  }
  EXPECT_EQ(s->_tmpItemName->text(), "Wooden Chair");

  // Exactly the price is enough; taps while the purchase runs buy nothing more.
  Frames(40);  // the panel has opened
  data_->shell = 1200;
  server_.ClearReceived();
  Click(s->_btnBuy.get());
  EXPECT_FALSE(s->_btnBuy->interactable());
  // Called past the disabled button, as a second tap would be. The close message that follows must
  // also be ignored, or the panel would lose its item while the purchase runs.
  s->onBuy();
  engine::Messenger::Broadcast(TutorialEvent::Cabin_CloseInfoPopupInShop);  // does not close the panel now
  EXPECT_EQ(s->ID, 322);
  Settle();
  Frames(40);
  EXPECT_EQ(Requests(server_, "PATCH", "cabin/shop/322"), 1);
  EXPECT_EQ(data_->shell, 0);
  EXPECT_EQ(pools().OwnedCount(322), 7);
  // No chair is placed, so the owned and stored counts rise together from 6 to 7.
  EXPECT_EQ(pools().StorageCount(322), 7);
  EXPECT_EQ(s->_tmpQuatity->text(), "7");
  EXPECT_TRUE(s->_btnBuy->interactable());
  EXPECT_GT(s->goTextPurchange->alpha, 0.0f) << "the purchase notice floats up";

  // Short of shells: the notice, nothing sent.
  server_.ClearReceived();
  Click(s->_btnBuy.get());
  EXPECT_EQ(NoticeText(), "Not enough shells!");
  // Waiting first gives a wrongly sent request time to reach the log.
  Settle();
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(CabinTest, FloorsAndWallpapersAreSoldUpToTwoAndTheServerHoldsToIt) {
  // One copy is owned beforehand, so a single purchase in the shop reaches the limit of two.
  Buy(331);
  BuildScene();
  Cabin::UIShopView* s = shop();
  view()->OnClickBtnShopFurniture();
  Frames(40);
  s->OnItemClick(331, 1331);
  Frames(40);
  Click(s->_btnBuy.get());
  Settle();
  EXPECT_EQ(pools().OwnedCount(331), 2);
  EXPECT_FALSE(s->_btnBuy->gameObject->activeSelf()) << "at the limit the buy button goes";
  // A third, sent anyway, is refused by the server.
  const CallOutcome third = Await([&](auto ok, auto error) { api_->BuyCabinShopItem(331, 1331, ok, error); });
  // This call goes straight to the API, past the hidden button, so the refusal shows the limit
  // does not rest on the screen alone.
  EXPECT_TRUE(third.failed);
  EXPECT_EQ(third.message, "A cabin holds at most 2 of Sci-Fi Floor.");
}

TEST_F(CabinTest, TheBackButtonLeavesThroughTheLoadingViewWithoutReopeningTheMiniGameList) {
  BuildScene();
  Click(view()->_btnBackToRestaurant.get());
  Frames(5);
  auto* loading = dynamic_cast<LoadingStandIn*>(views_->GetView(ViewId::Loading_MiniGameToRestaurant));
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->gameObject->activeSelf());
  // The parameter has to be passed as false; it is what tells the loading view not to bring the
  // mini-game list back.
  EXPECT_EQ(GetViewParam<bool>(loading->received, "ShowMiniGame"), false);
  EXPECT_FALSE(view()->gameObject->activeSelf());
}

}  // namespace
}  // namespace cabintest
