// A player on a flaky connection, headless, as the program assembles it
// against the local game server: one screen of every endpoint family, its
// call made while the device has no network. Nothing is sent, the
// no-internet view shows until the network is back, the screen is left
// usable with its reason said and its busy flags down, and the same call
// then goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "engine/input/InputDriver.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Toast.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/RewardWindow.h"
#include "hud/ShipMenuView.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/Gachapon/RewardPopup.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/AllShopItemPanel.h"
#include "shops/DailySignInRewardView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurnitureShopView.h"
#include "shops/FurnitureView.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeShop.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShopPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "signin/LogoutWindow.h"
#include "signin/RedemptionCodeInputWindow.h"
#include "signin/SettingsView.h"
#include "tests/app/JourneyFixture.h"
#include "ui/Internet/NoInternetView.h"
#include "ui/Internet/SlowInternetConnectionChecker.h"
#include "wiki/CustomerWiki.h"
#include "wiki/WikiPanels.h"
#include "wiki/WikiView.h"
#include "world/IslandCards.h"
#include "world/MapManager.h"
#include "world/StartJourneyView.h"

namespace journey {
namespace {

// The fixture runs a table of screens through one script: reach the screen, make its call offline,
// wait for the no-internet view, restore the network, check the screen, then make the same call
// again and see it succeed. Rows share one running program and one player, so each must end where
// the next can begin, in the restaurant with its HUD. The server's record of received calls is the
// proof that a request was held back or went out. Reachability is forced for the whole process, so
// Offline() holds until Online() is called. A separate test delays one answer to watch the
// slow-connection icon.
class OfflineJourneyTest : public JourneyTest {
 protected:
  // The presenter is shared by the whole program, so the destructor takes it out again and later
  // tests do not write into this fixture's list.
  OfflineJourneyTest() { engine::Toast::SetPresenter(toasts_); }
  ~OfflineJourneyTest() override { engine::Toast::SetPresenter(nullptr); }

  // One screen of a family: how to reach it from the restaurant, the call
  // made there, what the screen is like after the call failed, what shows
  // once the same call went through, and the way back.
  struct Row {
    const char* family;
    std::vector<std::string> requests;  // the call's requests ("PATCH attendance/mark"): never sent offline
    std::function<void()> open;      // may be empty: the call opens the screen
    // The player's taps up to the call; the network goes (or stays) as it
    // is meant to right before the last one, which makes the call.
    std::function<void(const std::function<void()>& lastTap)> call;
    std::function<void()> usable;    // EXPECTs on flags, buttons and the reason shown
    std::function<bool()> answered;  // the second call's outcome shows
    std::function<void()> close;
  };

  // A null root gives null, so lookups can be chained. Only objects active in the hierarchy match,
  // which skips a hidden part of the same name.
  static engine::GameObject* Named(engine::GameObject* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    engine::Transform* t = root->transform->FindDeep([&](engine::Transform* c) {
      return c->gameObject->name == name && c->gameObject->activeInHierarchy();
    });
    return t != nullptr ? t->gameObject : nullptr;
  }
  // Null means either that the view is not active or that it has another type, so one check covers
  // both.
  template <class V>
  V* Shown(ViewId id) {
    return dynamic_cast<V*>(ActiveView(id));
  }
  // A failed ASSERT here ends only this helper. The caller goes on, and Run() stops the table by
  // asking HasFatalFailure().
  void TapIn(ViewId view, const std::string& part) {
    BaseView* shown = ActiveView(view);
    ASSERT_NE(shown, nullptr) << part;
    engine::GameObject* target = Named(shown->gameObject, part);
    ASSERT_NE(target, nullptr) << part;
    Tap(target);
  }
  // An entry of the HUD's left or right menu, the menu opened first when it is not.
  void HudMenu(const char* menu, const char* entry, const std::function<void()>& lastTap = [] {}) {
    auto* hud = Shown<ShipMenuView>(ViewId::ShipMenuView);
    ASSERT_NE(hud, nullptr);
    const bool left = std::string(menu) == "BtnLeftMenu";
    // Tapping the menu button of an open menu could close it, so the state is read first and the
    // tap is made only when needed.
    if (!(left ? hud->leftMenuIsOpening : hud->rightMenuIsOpening)) {
      TapIn(ViewId::ShipMenuView, menu);
      eng().RunSeconds(0.5f);
    }
    // Called after the menu has opened and directly before the entry is tapped, so that the
    // entry's own request is the first to meet the missing network.
    lastTap();
    TapIn(ViewId::ShipMenuView, entry);
  }
  // Waits for the view to show and settle.
  void Reach(ViewId id) {
    ASSERT_TRUE(PumpUntil([&] { return IsActive(id); })) << ToString(id);
    eng().RunSeconds(0.6f);
  }
  void CloseView(ViewId id, const char* button = "BtnClose") {
    TapIn(id, button);
    // Waits until the view is no longer active, since a later IsActive() would otherwise still see
    // the old one and pass too early.
    ASSERT_TRUE(PumpUntil([&] { return !IsActive(id); })) << ToString(id);
  }
  bool Toasted(const std::string& fragment) const {
    const auto& all = toasts_->messages();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
  }
  // Compares the whole call, verb and path, so "GET staff" is not satisfied by a longer path that
  // begins the same way.
  bool Received(const std::string& call) const {
    const auto calls = ReceivedCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  // Null outside a mini-game scene, where there is no current frame, so it can be polled while a
  // scene is still loading.
  static MiniGame::UILevelSelectView* LevelSelect() {
    MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
    return frame != nullptr ? dynamic_cast<MiniGame::UILevelSelectView*>(frame->GetViewBase(MiniGame::ViewType::LevelSelect))
                            : nullptr;
  }
  static FishRace::UIInventoryView* Stable() {
    MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
    return frame != nullptr ? dynamic_cast<FishRace::UIInventoryView*>(frame->GetViewBase(MiniGame::ViewType::FishInventory))
                            : nullptr;
  }

  // A mini-game scene's way back, up to the restaurant settled (the
  // mini-game list that may open over it closed).
  void BackFromAMiniGame(const engine::Ref<engine::Button>& back) {
    Tap(back);
    // Both conditions are needed: the HUD can be up while the loading view still covers it and
    // would take the next tap.
    ASSERT_TRUE(PumpUntil(
        [&] { return InRestaurantWithHud() && !IsActive(ViewId::Loading_MiniGameToRestaurant); }, 2400));
    eng().RunSeconds(0.6f);
    if (IsActive(ViewId::ListMiniGames)) CloseView(ViewId::ListMiniGames);
  }

  static void Offline() { engine::Reachability::Force(engine::NetworkReachability::NotReachable); }
  static void Online() { engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork); }

  // The call without a network, then the no-internet view until it is back.
  void CallOffline(const Row& row) {
    // The row calls this back just before its last tap. Wait, clear and switch off must come in
    // that order: a request finishing after the clear would be recorded and look as if it had been
    // sent offline.
    row.call([this] {
      // A request already on its way (a check the HUD makes by itself) still
      // reaches the server: the network goes once none is.
      ASSERT_TRUE(PumpUntil([] { return !engine::HttpClient::Exists() || engine::HttpClient::Current().activeCount() == 0; }));
      server_.ClearReceived();
      Offline();
    });
    ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::NotificationView_NoInternet); }));
    // Keeps running for 120 frames to show that the view does not close by itself, and gives a
    // wrongly sent request time to reach the server before the record is read.
    Frames(120);
    EXPECT_TRUE(IsActive(ViewId::NotificationView_NoInternet)) << "it stays while there is no network";
    for (const std::string& request : row.requests) EXPECT_FALSE(Received(request)) << request << " was not sent";
    Online();
    auto* view = Shown<Internet::NoInternetView>(ViewId::NotificationView_NoInternet);
    ASSERT_NE(view, nullptr);
    // Two outcomes are accepted once the network is back: the retry button becomes usable, or the
    // view has already closed. That is why the view is checked again before the tap.
    ASSERT_TRUE(PumpUntil([&] { return view->btnRetry->interactable() || !IsActive(ViewId::NotificationView_NoInternet); }));
    if (IsActive(ViewId::NotificationView_NoInternet)) Tap(view->btnRetry);
    ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::NotificationView_NoInternet); }));
    // Lets the screen underneath settle before its flags and buttons are checked.
    eng().RunSeconds(0.5f);
  }

  void Run(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.family);
      // Makes every row start from the same place. It is also why the logout is the last row:
      // after it there is no restaurant to return to.
      ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }));
      if (row.open) row.open();
      // The row's steps are lambdas, and an ASSERT inside one does not leave this loop. Without
      // these checks the following steps would run on a screen that was never reached.
      if (HasFatalFailure()) return;
      CallOffline(row);
      if (HasFatalFailure()) return;
      row.usable();
      // The same taps as before, but the last one now only empties the server's record, so the
      // requests found below come from this second call.
      row.call([this] { server_.ClearReceived(); });
      ASSERT_TRUE(PumpUntil([&] {
        // The request must have arrived and its outcome must show. Either alone would not do: data
        // can be left from earlier, and a request can arrive before its answer has been drawn.
        return std::all_of(row.requests.begin(), row.requests.end(), [&](const auto& r) { return Received(r); }) &&
               row.answered();
      }))
          << testing::PrintToString(ReceivedCalls());
      eng().RunSeconds(0.5f);
      row.close();
      if (HasFatalFailure()) return;
    }
  }

  std::shared_ptr<engine::MemoryToastPresenter> toasts_ = std::make_shared<engine::MemoryToastPresenter>();
};

TEST_F(OfflineJourneyTest, EveryFamilysCallWithoutNetworkLeavesItsScreenUsableAndGoesThroughOnceItIsBack) {
  ReachRestaurant("flaky@example.org");
  const std::string noConnection = APICaller::MESSAGE_NO_CONNECTION;
  // Declared outside the table because three steps of the premium shop row use it: opening stores
  // the balance, and the two checks compare against it.
  std::int64_t pearls = 0;  // before a purchase

  // The lambdas capture locals by reference, which holds because Run() uses the table before this
  // function returns.
  const std::vector<Row> rows = {
      {"shop: the recipe shop",
       {"GET v2/shop"},
       nullptr,
       [&](const auto& lastTap) { HudMenu("BtnLeftMenu", "BtnRecipeShop", lastTap); },
       [&] {
         // The shop opens even though its list could not be fetched. It is closed again here
         // because the second call starts from the HUD and has to open it anew.
         Reach(ViewId::ShopRecipeView);
         EXPECT_FALSE(FurnitureView::IsInProcessing) << "the shops' busy flag is down";
         EXPECT_TRUE(Toasted(noConnection));
         CloseView(ViewId::ShopRecipeView);
       },
       [&] {
         auto* shop = Shown<ShopView>(ViewId::ShopRecipeView);
         // Recipes in the list prove that the answer was applied, and the lowered flag that the
         // shop has finished with it.
         return shop != nullptr && !shop->allRecipeList.empty() && !FurnitureView::IsInProcessing;
       },
       [&] { CloseView(ViewId::ShopRecipeView); }},

      {"furniture: the restaurant's furniture shop",
       {"GET v2/furniture"},
       nullptr,
       [&](const auto& lastTap) { HudMenu("BtnLeftMenu", "BtnRestaurantFurniture", lastTap); },
       [&] {
         Reach(ViewId::RestaurantFurnitureView);
         EXPECT_FALSE(FurnitureView::IsInProcessing);
         auto* shop = Shown<FurnitureShopView>(ViewId::RestaurantFurnitureView);
         ASSERT_NE(shop, nullptr);
         EXPECT_TRUE(shop->infoWindow->isOpen());
         EXPECT_EQ(shop->infoWindow->text(), noConnection);
         // The message window lies over the shop, so it is dismissed before the shop's own close
         // button is tapped.
         Tap(Named(shop->infoWindow->gameObject, "BtnNo"));
         eng().RunSeconds(0.4f);
         EXPECT_FALSE(shop->infoWindow->isOpen());
         CloseView(ViewId::RestaurantFurnitureView);
       },
       [&] {
         auto* shop = Shown<FurnitureShopView>(ViewId::RestaurantFurnitureView);
         return shop != nullptr && !shop->items.empty() && !FurnitureView::IsInProcessing;
       },
       [&] { CloseView(ViewId::RestaurantFurnitureView); }},

      {"staff and restaurant: the wiki's staff and customer pages",
       {"GET staff", "GET customer"},
       nullptr,
       [&](const auto& lastTap) { HudMenu("BtnLeftMenu", "BtnWiki", lastTap); },
       [&] {
         Reach(ViewId::WikiView);
         auto* wiki = Shown<Wiki::WikiView>(ViewId::WikiView);
         ASSERT_NE(wiki, nullptr);
         // One window reports the failure although this screen makes two requests, for staff and
         // for customers.
         EXPECT_TRUE(wiki->messageWindow->isOpen());
         EXPECT_EQ(wiki->messageWindow->text(), noConnection);
         Tap(Named(wiki->messageWindow->gameObject, "BtnNo"));
         eng().RunSeconds(0.4f);
         CloseView(ViewId::WikiView);
       },
       [&] {
         auto* wiki = Shown<Wiki::WikiView>(ViewId::WikiView);
         // Each of the two requests fills its own panel, so both lists must hold something before
         // the page counts as loaded.
         auto* customers = engine::Object::FindObjectOfType<Wiki::AllWikiNormalCustomer>();
         return wiki != nullptr && !wiki->allStaffPanel->dataStaffs.empty() && customers != nullptr &&
                !customers->customerWikiData.normal_customers.empty();
       },
       [&] { CloseView(ViewId::WikiView); }},

      {"daily sign-in: today's reward",
       {"PATCH attendance/mark"},
       [&] {
         HudMenu("BtnRightMenu", "ItemDailyReward");
         Reach(ViewId::DailySignReward);
         // The days are filled in after the view opens, so this waits until one is marked as
         // today; the call has nothing to tap before that.
         ASSERT_TRUE(PumpUntil([&] {
           auto* calendar = Shown<DailySignInRewardView>(ViewId::DailySignReward);
           return calendar != nullptr && std::any_of(calendar->days.begin(), calendar->days.end(),
                                                     [](const auto& d) { return d && d->isCurrentDay; });
         }));
       },
       [&](const auto& lastTap) {
         auto* calendar = Shown<DailySignInRewardView>(ViewId::DailySignReward);
         ASSERT_NE(calendar, nullptr);
         for (const auto& day : calendar->days) {
           if (!day || !day->isCurrentDay) continue;
           // Only today's cell passes the check above, so the network changes right before that
           // tap and not while other days are skipped.
           lastTap();
           Tap(day->gameObject);
         }
       },
       [&] {
         auto* calendar = Shown<DailySignInRewardView>(ViewId::DailySignReward);
         ASSERT_NE(calendar, nullptr);
         // The claim must be over and no reward shown, otherwise the second tap on the same day
         // would be ignored or covered by the window.
         EXPECT_FALSE(calendar->claiming());
         EXPECT_TRUE(Toasted(noConnection));
         EXPECT_FALSE(calendar->rewardWindow->isOn());
       },
       [&] {
         auto* calendar = Shown<DailySignInRewardView>(ViewId::DailySignReward);
         return calendar != nullptr && calendar->rewardWindow->isOn();
       },
       [&] {
         eng().RunSeconds(3.0f);  // the reward window closes by itself
         CloseView(ViewId::DailySignReward);
       }},

      {"premium shop: a bag of shells for pearls",
       {"POST premium-shop/3/transaction"},
       [&] {
         HudMenu("BtnRightMenu", "ItemPremiumShop");
         Reach(ViewId::PremiumShop);
         ASSERT_TRUE(PumpUntil([&] { return !Shown<PremiumShopView>(ViewId::PremiumShop)->shopData.empty(); }));
         TapIn(ViewId::PremiumShop, "TabShells");
         eng().RunSeconds(0.4f);
         // Read after the shop has loaded and before anything is bought, as the balance for both
         // comparisons.
         pearls = data().pearl;
       },
       [&](const auto& lastTap) {
         auto* shop = Shown<PremiumShopView>(ViewId::PremiumShop);
         ASSERT_NE(shop, nullptr);
         PremiumShopCellView* bag = nullptr;
         for (const auto& cell : shop->ListOf(PremiumShopView::Cate::Shells)->psCells) {
           // Id 3 is the same number as in the request path premium-shop/3/transaction, so the
           // cell tapped is the one the server is expected to sell.
           if (cell->hasItem() && cell->item().id == 3) bag = cell.get();
         }
         ASSERT_NE(bag, nullptr);
         Tap(Named(bag->gameObject, "BtnBuy"));
         eng().RunSeconds(0.4f);
         // Tapping the bag only asks for confirmation. The request is made by the yes button, so
         // the network changes after this window is open.
         ASSERT_TRUE(shop->confirmBuyingPS->window->isOn());
         lastTap();
         Tap(shop->confirmBuyingPS->yesButton);
       },
       [&] {
         auto* shop = Shown<PremiumShopView>(ViewId::PremiumShop);
         ASSERT_NE(shop, nullptr);
         EXPECT_FALSE(shop->_loadingView->gameObject->activeSelf()) << "no loading pop-up left";
         EXPECT_TRUE(Toasted(noConnection));
         EXPECT_EQ(data().pearl, pearls) << "nothing spent";
       },
       [&] {
         auto* shop = Shown<PremiumShopView>(ViewId::PremiumShop);
         // The bag costs 20 pearls: a player who had 50 must read 30. An exact match also fails if
         // the offline attempt was charged as well.
         return shop != nullptr && data().pearl == pearls - 20 && !shop->_loadingView->gameObject->activeSelf();
       },
       [&] { CloseView(ViewId::PremiumShop); }},

      {"missions: the daily tasks",
       {"GET task"},
       nullptr,
       [&](const auto& lastTap) { HudMenu("BtnRightMenu", "ItemMissions", lastTap); },
       [&] {
         Reach(ViewId::MissionView);
         CloseView(ViewId::MissionView);
       },
       [&] { return IsActive(ViewId::MissionView); },
       [&] { CloseView(ViewId::MissionView); }},

      {"islands: a voyage from the world map",
       {"PATCH world-map/islands/2"},
       [&] {
         HudMenu("BtnLeftMenu", "BtnTravel");
         Reach(ViewId::PopupTravel);
         TapIn(ViewId::PopupTravel, "BtnWorldMap");
         ASSERT_TRUE(PumpUntil(
             [&] {
               // The scene's name can change while the loading view is still up, so the HUD must
               // be there and the loading view gone before the map is used.
               return ActiveSceneName() == "WorldMap" && IsActive(ViewId::ShipMenuView) &&
                      !IsActive(ViewId::Loading_RestaurantToIslandMap);
             },
             2400));
         eng().RunSeconds(0.6f);
         auto* manager = engine::Object::FindObjectOfType<Manager::MapManager>();
         ASSERT_NE(manager, nullptr);
         Map::IslandController* ranch = nullptr;
         // Cards are chosen by id and not by position, so the order of the islands on the map does
         // not matter.
         for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
           if (card->id == Map::IslandId::BenjiRanch) ranch = card;
         }
         ASSERT_NE(ranch, nullptr);
         // Taps land at a place on the screen, so the card is scrolled into view before its button
         // is tapped.
         manager->ScrollToRectPosition(ranch->recenterRect.get());
         Tap(ranch->unlockButton.get());
         Reach(ViewId::StartJourneyView);
       },
       [&](const auto& lastTap) {
         lastTap();
         TapIn(ViewId::StartJourneyView, "BtnStart");
       },
       [&] {
         auto* voyage = Shown<GameView::StartJourneyView>(ViewId::StartJourneyView);
         // The view has to stay because the second call taps its start button again without
         // returning to the map.
         ASSERT_NE(voyage, nullptr) << "the voyage view stays";
         EXPECT_EQ(ActiveSceneName(), "WorldMap");
         EXPECT_TRUE(voyage->startButton->interactable());
         EXPECT_EQ(voyage->messageText->text(), "The ship could not set sail: " + noConnection);
       },
       [&] {
         // Success means arriving on the island itself, with its HUD up and the loading view gone.
         return ActiveSceneName() == "BenjiRanch" && IsActive(ViewId::ShipMenuView) &&
                !IsActive(ViewId::Loading_MapToIsland);
       },
       [&] {
         eng().RunSeconds(1.1f);
         TapIn(ViewId::ShipMenuView, "BtnBackToRestaurant");
         ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
       }},

      {"mini-games: the list of mini-games",
       {"GET mini-game"},
       nullptr,
       [&](const auto& lastTap) { HudMenu("BtnLeftMenu", "BtnMiniGames", lastTap); },
       [&] {
         Reach(ViewId::ListMiniGames);
         EXPECT_TRUE(Toasted("The mini-games could not be loaded: " + noConnection));
         CloseView(ViewId::ListMiniGames);
       },
       [&] {
         auto* list = Shown<GameView::ListMiniGameView>(ViewId::ListMiniGames);
         // The list is shown only once the answer is in, so the view being active would not be
         // enough.
         return list != nullptr && list->vListMinigames->activeSelf();
       },
       [&] { CloseView(ViewId::ListMiniGames); }},

      {"gachapon: the day's free draw",
       {"PATCH gachapon/gacha"},
       [&] {
         HudMenu("BtnRightMenu", "ItemGachapon");
         ASSERT_TRUE(PumpUntil(
             [&] {
               auto* machine = engine::Object::FindObjectOfType<Gachapon::GachaponMainView>();
               // Looked up in each frame, since the object appears only when the scene has loaded.
               // A usable draw button tells that the machine is ready.
               return ActiveSceneName() == "Gachapon" && machine != nullptr && machine->_btnDrawOne->interactable();
             },
             2400));
         eng().RunSeconds(0.6f);
         // Checked before the call because the row is about the free draw; a paid one would leave
         // the token check further down without meaning.
         EXPECT_EQ(engine::Object::FindObjectOfType<Gachapon::GachaponMainView>()->_oneDrawState,
                   Gachapon::OneDrawState::FREE);
       },
       [&](const auto& lastTap) {
         lastTap();
         Tap(engine::Object::FindObjectOfType<Gachapon::GachaponMainView>()->_btnDrawOne);
       },
       [&] {
         auto* machine = engine::Object::FindObjectOfType<Gachapon::GachaponMainView>();
         ASSERT_NE(machine, nullptr);
         EXPECT_FALSE(machine->drawing());
         EXPECT_TRUE(machine->_btnDrawOne->interactable());
         EXPECT_TRUE(machine->_btnBack->interactable());
         // The token is still 1, so the failed draw did not use it up and the second call can draw
         // for free again.
         EXPECT_EQ(machine->freeGachaponToken, 1) << "the free draw is still there";
         auto* notice = MiniGame::FramePopup<MiniGame::UIPopupNoti>(MiniGame::PopupType::POPUP_NOTI);
         ASSERT_NE(notice, nullptr);
         EXPECT_TRUE(notice->gameObject->activeSelf());
         EXPECT_EQ(notice->text->text(), noConnection);
         // The notice covers the machine, so it has to be dismissed before the second call can
         // reach the draw button.
         Tap(notice->_btnNoti);
         eng().RunSeconds(0.6f);
         EXPECT_FALSE(notice->gameObject->activeSelf());
       },
       [&] {
         auto* machine = engine::Object::FindObjectOfType<Gachapon::GachaponMainView>();
         return machine != nullptr && machine->_oneDraw->_close->gameObject->activeInHierarchy();
       },
       [&] {
         auto* machine = engine::Object::FindObjectOfType<Gachapon::GachaponMainView>();
         // The result lies over the scene and is closed first, so that the tap on the back button
         // is not caught by it.
         Tap(machine->_oneDraw->_close);
         eng().RunSeconds(0.8f);
         BackFromAMiniGame(machine->_btnBack);
       }},

      {"fish: the Fish Race stable",
       {"GET fish/all"},
       [&] {
         HudMenu("BtnLeftMenu", "BtnMiniGames");
         Reach(ViewId::ListMiniGames);
         auto* list = Shown<GameView::ListMiniGameView>(ViewId::ListMiniGames);
         ASSERT_TRUE(PumpUntil([&] { return list->vListMinigames->activeSelf(); }));
         Tap(list->btnFishRace);
         ASSERT_TRUE(PumpUntil(
             [&] {
               auto* levels = LevelSelect();
               // Waits for at least one cell, because the call takes the first active cell without
               // checking whether there is one.
               return levels != nullptr && levels->gameObject->activeInHierarchy() &&
                      !levels->scrollerLevels->activeCells().empty();
             },
             2400));
         eng().RunSeconds(0.6f);
       },
       [&](const auto& lastTap) {
         // The cell is found before the network changes, which leaves only the tap itself to
         // happen offline.
         auto* first = LevelSelect()->scrollerLevels->activeCells().front().second->GetComponent<MiniGame::UILevelSelectItemView>();
         lastTap();
         Tap(first->_btnSelect);
       },
       [&] {
         auto* notice = MiniGame::FramePopup<MiniGame::UIPopupNoti>(MiniGame::PopupType::POPUP_NOTI);
         ASSERT_NE(notice, nullptr);
         EXPECT_TRUE(notice->gameObject->activeSelf()) << "the stable says why it is empty";
         EXPECT_EQ(notice->text->text(), noConnection);
         Tap(notice->_btnNoti);
         eng().RunSeconds(0.6f);
         auto* stable = Stable();
         ASSERT_NE(stable, nullptr);
         EXPECT_TRUE(stable->_btnBack->interactable());
         // The stable opened although its request failed. Going back to the level list puts the
         // program where the second call expects it.
         Tap(stable->_btnBack);
         ASSERT_TRUE(PumpUntil([&] { return LevelSelect()->gameObject->activeInHierarchy(); }));
         eng().RunSeconds(0.6f);
       },
       [&] {
         auto* stable = Stable();
         // The size is checked before the first item is read. An item view without data would be
         // an empty place in the stable and not a fish.
         return stable != nullptr && stable->gameObject->activeInHierarchy() && !stable->_itemViews.empty() &&
                stable->_itemViews[0]->_data.has_value();
       },
       [&] {
         // Two steps lead back: from the stable to the level list, and from there to the
         // restaurant.
         Tap(Stable()->_btnBack);
         ASSERT_TRUE(PumpUntil([&] { return LevelSelect()->gameObject->activeInHierarchy(); }));
         eng().RunSeconds(0.6f);
         BackFromAMiniGame(LevelSelect()->_btnClose);
       }},

      {"cabin: the cabin's rooms",
       {"GET cabin/furniture"},
       [&] {
         HudMenu("BtnLeftMenu", "BtnTravel");
         Reach(ViewId::PopupTravel);
       },
       [&](const auto& lastTap) {
         lastTap();
         // This tap changes the scene, and the cabin asks for its furniture while starting, so the
         // request fails only after the player has left the restaurant.
         TapIn(ViewId::PopupTravel, "BtnCabin");
       },
       [&] {
         ASSERT_TRUE(PumpUntil([&] {
           auto* cabin = Cabin::CabinGameManager::Current();
           // The cabin scene loads without a network; it is its start-up that fails. Waiting for
           // that flag makes sure the notice is already there to be read.
           return ActiveSceneName() == "Cabin" && cabin != nullptr && cabin->startUpFailed();
         }, 2400));
         eng().RunSeconds(0.6f);
         auto* notice = MiniGame::FramePopup<MiniGame::UIPopupNoti>(MiniGame::PopupType::POPUP_NOTI);
         ASSERT_NE(notice, nullptr);
         EXPECT_TRUE(notice->gameObject->activeSelf());
         EXPECT_EQ(notice->text->text(), noConnection);
         Tap(notice->_btnNoti);
         eng().RunSeconds(0.6f);
         auto* view = MiniGame::FrameView<Cabin::UIGameView>(MiniGame::ViewType::GamePlay);
         ASSERT_NE(view, nullptr);
         ASSERT_TRUE(view->_btnBackToRestaurant->interactable()) << "the way back is open";
         // A failed cabin is not repaired in place. The player goes back to the restaurant and
         // opens the travel pop-up again, because the second call begins with its cabin button.
         BackFromAMiniGame(view->_btnBackToRestaurant);
         HudMenu("BtnLeftMenu", "BtnTravel");
         Reach(ViewId::PopupTravel);
       },
       [&] {
         auto* cabin = Cabin::CabinGameManager::Current();
         // Built rooms with no failed start-up belong to the second visit, as the first one ended
         // with the flag set.
         return ActiveSceneName() == "Cabin" && cabin != nullptr && cabin->roomsBuilt() && !cabin->startUpFailed();
       },
       [&] {
         eng().RunSeconds(0.6f);
         BackFromAMiniGame(MiniGame::FrameView<Cabin::UIGameView>(MiniGame::ViewType::GamePlay)->_btnBackToRestaurant);
       }},

      {"gift codes: a code redeemed in the settings",
       {"POST gift-code/redeem"},
       [&] {
         TapIn(ViewId::ShipMenuView, "BtnSetting");
         Reach(ViewId::MainSettingView);
         auto* settings = Shown<MainSettingView>(ViewId::MainSettingView);
         ASSERT_NE(settings, nullptr);
         Tap(settings->buttonRedemption);
         eng().RunSeconds(0.5f);
         // The tap gives the field the focus; the typed text goes to whichever field holds it.
         Tap(settings->windowRedemptionInput->redemptionTextInputField->gameObject);
         engine::InputDriver(eng()).TypeText("WELCOMEABOARD");
       },
       [&](const auto& lastTap) {
         auto* settings = Shown<MainSettingView>(ViewId::MainSettingView);
         ASSERT_NE(settings, nullptr);
         lastTap();
         Tap(settings->windowRedemptionInput->buttonSubmit);
       },
       [&] {
         auto* window = Shown<MainSettingView>(ViewId::MainSettingView)->windowRedemptionInput.get();
         EXPECT_EQ(window->inputFieldWarning->text(), noConnection);
         // The second call only presses submit again, so it depends on the code still being in the
         // field.
         EXPECT_EQ(window->redemptionTextInputField->text(), "WELCOMEABOARD") << "the typed code stays";
         EXPECT_TRUE(window->isOn());
       },
       [&] {
         auto* settings = Shown<MainSettingView>(ViewId::MainSettingView);
         return settings != nullptr && settings->windowRedemptionInput->windowReward->isOn();
       },
       [&] {
         // The reward window is given time to go by itself, as it lies over the close button of
         // the input window.
         eng().RunSeconds(3.0f);
         auto* settings = Shown<MainSettingView>(ViewId::MainSettingView);
         Tap(settings->windowRedemptionInput->buttonClose);
         eng().RunSeconds(0.5f);
         Tap(settings->buttonClose);
         ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::MainSettingView); }));
       }},

      {"profile: the entry loading of the next start",
       {"GET me/profile"},
       nullptr,
       [&](const auto& lastTap) {
         // The forced reachability is not reset by Restart(), so the new run starts under the
         // state chosen here.
         lastTap();
         Restart();
       },
       [&] {
         EXPECT_FALSE(IsActive(ViewId::LoginSignUpView)) << "the saved sign-in stays";
         // The retry inside CallOffline() has already let the entry loading go on, so the
         // restaurant is reached without signing in. The second call then restarts once more with
         // the network present.
         ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400)) << "it goes on once the server answers";
       },
       [&] { return InRestaurantWithHud(); },
       [] {}},

      {"account: a logout",
       {"POST auth/logout"},
       [&] {
         TapIn(ViewId::ShipMenuView, "BtnSetting");
         Reach(ViewId::MainSettingView);
         Tap(Shown<MainSettingView>(ViewId::MainSettingView)->buttonLogout);
         eng().RunSeconds(0.6f);
       },
       [&](const auto& lastTap) {
         lastTap();
         Tap(Shown<MainSettingView>(ViewId::MainSettingView)->windowLogout->buttonLogout);
       },
       [&] {
         auto* window = Shown<MainSettingView>(ViewId::MainSettingView)->windowLogout.get();
         EXPECT_TRUE(window->isOn());
         // The warning joins two parts, the window's own message and the reason from the caller,
         // with one space between them.
         EXPECT_EQ(window->warningText->text(), std::string(LogoutWindow::MESSAGE_FAILED) + " " + noConnection);
         // The button has to be usable again, since the second call taps it in the same open
         // window.
         EXPECT_TRUE(window->buttonLogout->interactable());
       },
       [&] { return IsActive(ViewId::LoginSignUpView); },
       [] {}},
  };
  Run(rows);
}

// Only one request is slow here and the network itself stays up, so the icon must appear without
// the no-internet view and without closing the shop.
TEST_F(OfflineJourneyTest, TheSlowConnectionIconBlinksOverTheScreenWhileARequestWaitsLong) {
  ReachRestaurant("patient.sailor@example.org");
  auto* checker = engine::Object::FindObjectOfType<Internet::SlowInternetConnectionChecker>();
  ASSERT_NE(checker, nullptr) << "the program places the icon";
  ASSERT_TRUE(checker->iconSlowConnection);
  // Hidden at the start, so that its appearance below can only come from the delayed request.
  EXPECT_FALSE(checker->iconSlowConnection->activeSelf());

  // The shop's list answers after twenty seconds: the checker looks every
  // five seconds of game time, which a busy machine may stretch well past
  // the three seconds that make a request slow.
  localserver::Failure slow;
  slow.delayMs = 20000;
  // Just one answer is held back; any later request to the shop is served at once, which lets the
  // icon go away again.
  slow.count = 1;
  server_.InjectFailure("premium-shop", slow);
  HudMenu("BtnRightMenu", "ItemPremiumShop");
  // The limit is 6000 frames instead of the default 1200, to leave room for the long delay and the
  // checker's interval.
  ASSERT_TRUE(PumpUntil([&] { return checker->iconSlowConnection->activeSelf(); }, 6000));
  EXPECT_TRUE(IsActive(ViewId::PremiumShop));
  // The answer does arrive in the end: the shop fills, and only then is the icon expected to
  // disappear.
  ASSERT_TRUE(PumpUntil([&] { return !Shown<PremiumShopView>(ViewId::PremiumShop)->shopData.empty(); }, 6000));
  ASSERT_TRUE(PumpUntil([&] { return !checker->iconSlowConnection->activeSelf(); }));
}

}  // namespace
}  // namespace journey
