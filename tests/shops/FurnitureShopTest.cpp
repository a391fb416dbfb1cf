// The furniture shops against the local game server: the tabs from the
// server's categories, the busy flag on tab taps, the grid, the picture
// lookup, the detail's unlock and upgrade, the attribute texts, the style
// list and style purchase, the decoration slots of both shops, and refused
// calls that leave the shop usable and the item as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Internet/InternetChecker.h"
#include "shops/AllFurniturePanel.h"
#include "shops/CategoryFilter.h"
#include "shops/DecorateStyleScroller.h"
#include "shops/FurnitureAttributeCellView.h"
#include "shops/FurnitureDecorateShop.h"
#include "shops/FurnitureDecorateStyleCellView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurniturePlace.h"
#include "shops/FurnitureShop.h"
#include "shops/FurnitureShopView.h"
#include "shops/FurnitureShowInfoFilter.h"
#include "shops/FurnitureStyleCellView.h"
#include "shops/FurnitureView.h"
#include "shops/KitchenFurnitureView.h"
#include "shops/RFurnitureDetail.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShowFurnitureDetailBtn.h"
#include "tests/shops/ShopsFixture.h"
#include "tests/support/LayoutChecks.h"

namespace shopstest {
namespace {

using GameData::Furniture::FurnitureItem;
using namespace furnitureshop;

constexpr int kTable1 = 178;  // 15,000 shells, upgrade 2,000, not owned at the start
// Two styles of Table 1. The item id and the style id both go into the request path, as in
// furniture/178/styles/17802/active.
constexpr int kWooden = 17801;
constexpr int kAmerican = 17802;

// Fixture for both furniture shops. It signs in, then keeps the style-change and bought-item
// messages as short strings, so a test can compare the whole sequence and notice a missing or
// doubled message. The helpers open a shop, find a cell, open its detail and confirm the dialog,
// and they call Settle so that the answers are in before the test looks.
class FurnitureShopTest : public ShopsTest {
 protected:
  void SetUp() override {
    SignInAndRead();
    server_.RecordRequests(true);
    engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle,
                                   [this](const FurnitureStyleChange& c) {
                                     // Reads as id, style and shop: "178 American r" is Table 1
                                     // turned American in the restaurant, and a trailing k means
                                     // the kitchen.
                                     changed_.push_back(std::to_string(c.furnitureId) + " " + c.styleName +
                                                        (c.isStayInRestaurant ? " r" : " k"));
                                   });
    engine::Messenger::AddListener(BuyItemEvent::ShowFurnitureItemAfterBuy, [this](const FurnitureBought& b) {
      shownAfterBuy_.push_back(std::to_string(b.furnitureID) + " " + b.currFurnitureStyleName);
    });
  }
  void TearDown() override {
    // The listeners hold this fixture and the busy flag is static, so both would outlast the test.
    // A listener left behind would write into a destroyed fixture, and a flag left up would make
    // the next test's tab taps be dropped.
    engine::Messenger::Cleanup();
    FurnitureView::IsInProcessing = false;
  }

  template <class V>
  V* OpenShop(ViewId id) {
    V* view = Open<V>(id);
    EXPECT_NE(view, nullptr);
    Settle();
    return view;
  }
  // Game time can send requests and their answers can start timers, so the two are run in turn,
  // with a last short run for whatever the final answers started. The explicit runs add up to 0.4
  // s with the default and 0.5 s when 0.3 is passed; tests that check a timed state must allow for
  // that.
  void Settle(float seconds = 0.2f) {
    eng().RunSeconds(0.15f);
    PumpUntilIdle();
    eng().RunSeconds(seconds);
    PumpUntilIdle();
    eng().RunSeconds(0.05f);
  }
  static ShowFurnitureDetailBtn* CellOf(FurnitureShopView* view, int id) {
    for (auto& cell : view->allFurniturePanel->_showFurnitureDetailBtnList) {
      // The list can hold cells that are switched off or have no item. Without the first two
      // checks a hidden cell could match, or a null item be read.
      if (cell->gameObject->activeSelf() && cell->data && cell->data->id == id) return cell.get();
    }
    return nullptr;
  }
  static std::vector<int> ShownIds(FurnitureShopView* view) {
    std::vector<int> ids;
    // Keeps the order of the list, so tests can compare the order of the items as well as their
    // ids.
    for (auto& cell : view->allFurniturePanel->_showFurnitureDetailBtnList) {
      if (cell->gameObject->activeSelf() && cell->data) ids.push_back(cell->data->id);
    }
    return ids;
  }
  // Opens the detail of a grid item of tab 0.
  RFurnitureDetail* OpenDetail(FurnitureShopView* view, int id) {
    ShowFurnitureDetailBtn* cell = CellOf(view, id);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and null is returned. The panel returned on success belongs to the view and is the same one
    // for any item, so opening another item changes what an earlier pointer shows.
    EXPECT_NE(cell, nullptr) << id;
    if (cell == nullptr) return nullptr;
    cell->OnPressShowFurnitureDetail();
    Settle();
    return view->detailPanel.get();
  }
  void Yes(FurnitureShopView* view) {
    // Makes sure that a question is being asked before Yes is pressed; on failure the window's
    // text is printed, which often is the server's reason. The fatal failure ends this helper but
    // not the calling test.
    ASSERT_TRUE(view->infoWindow->confirmShown()) << view->infoWindow->text();
    Click(view->infoWindow->yesButton.get());
    Settle();
  }
  FurnitureStyleCellView* StyleCell(DecorateStyleScroller* list, int styleId) {
    // Searches only the rows the scroller has active now, so a style without a live row gives null
    // even if the item has it. Within a row, unused cells are switched off or have no style and
    // are passed over.
    for (auto [index, go] : list->_scroller->activeCells()) {
      auto* row = go->GetComponent<FurnitureDecorateStyleCellView>();
      for (auto& cell : row->_rowCellViews) {
        if (cell->gameObject->activeSelf() && cell->style() != nullptr && cell->style()->styleID == styleId) {
          return cell.get();
        }
      }
    }
    return nullptr;
  }
  // The cell of a style on the detail's style page, with the messages so far forgotten.
  FurnitureStyleCellView* StylePageCell(RFurnitureDetail* detail, int styleId) {
    // Unlocking Table 1 has already announced "178 Wooden r". With that dropped, the style tests
    // can compare the full list with the one change they cause.
    changed_.clear();
    detail->ShowStyles();
    eng().RunFrames(2);
    return StyleCell(detail->styleScroller.get(), styleId);
  }
  // Leaves Table 1 owned at one star with the shop visible again. It costs 15,000 of the 35,000
  // shells, so tests that use it go on from 20,000. The wait covers the time the shop stays hidden
  // after a purchase.
  RFurnitureDetail* UnlockTable1(FurnitureShopView* view) {
    RFurnitureDetail* detail = OpenDetail(view, kTable1);
    if (detail == nullptr) return nullptr;
    detail->Press_BuyOrUpgrade();
    Yes(view);
    eng().RunSeconds(RFurnitureDetail::HideAfterPurchase + 0.1f);
    Settle();
    return detail;
  }

  std::vector<std::string> changed_;
  std::vector<std::string> shownAfterBuy_;
};

TEST_F(FurnitureShopTest, TheListBuildsFiveTabsWithSubCategoriesInServerOrder) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  ASSERT_EQ(Received("v2/furniture").size(), 1u);
  ASSERT_EQ(view->parentCategories.size(), 5u);
  std::vector<int> ids;
  for (const auto& p : view->parentCategories) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<int>{16, 17, 18, 19, 20}));
  // The parent at index 3 is category 19 and the one at index 4 is category 20. The sub-categories
  // are compared as ordered lists, so a sorted or regrouped answer fails too.
  EXPECT_EQ(view->parentCategories[3].subCategoriesID, (std::vector<int>{23, 24, 25, 26}));
  EXPECT_EQ(view->parentCategories[4].subCategoriesID, (std::vector<int>{27, 28, 29, 30, 31, 41}));
  EXPECT_TRUE(view->parentCategories[0].subCategoriesID.empty());
  // Tab 0 shows the tables, the content group visible.
  EXPECT_EQ(view->cateFilter->selected(), 0);
  EXPECT_TRUE(view->allFurniturePanel->shown());
  EXPECT_EQ(view->_viewCg->alpha, 1.0f);
  EXPECT_EQ(ShownIds(view).front(), kTable1);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(FurnitureShopTest, ATabTapWhileBusyIsDroppedAndWorksOnceTheFlagClears) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  FurnitureView::StopTouching();  // another feature's call in flight
  view->cateFilter->OnChangeCategory(1);
  EXPECT_EQ(view->cateFilter->selected(), 0) << "dropped";
  const int clicks = view->clickSounds;
  // OpenTouching does not clear the flag at once: it stays up for Duration. The tap right after it
  // is still dropped, without a click sound, and the same tap works 0.01 s past that time.
  FurnitureView::OpenTouching();
  view->cateFilter->OnChangeCategory(1);
  EXPECT_EQ(view->clickSounds, clicks) << "still busy until the timer";
  eng().RunSeconds(FurnitureView::Duration + 0.01f);
  view->cateFilter->OnChangeCategory(1);
  EXPECT_EQ(view->cateFilter->selected(), 1);
  EXPECT_EQ(ShownIds(view), (std::vector<int>{186, 187, 188}));
}

// A closed shop is inactive: its tab goes back to the first a moment after
// the close all the same, without an error line, a click or a busy flag.
TEST_F(FurnitureShopTest, AClosedShopShowsItsFirstTabAgainQuietly) {
  for (ViewId id : {ViewId::RestaurantFurnitureView, ViewId::KitchenFurnitureView}) {
    SCOPED_TRACE(static_cast<int>(id));
    // The two shops are different types, so both branches are cast to their common base to give
    // the conditional one type.
    FurnitureShopView* view = id == ViewId::RestaurantFurnitureView
                                  ? static_cast<FurnitureShopView*>(OpenShop<RestaurantFurnitureView>(id))
                                  : static_cast<FurnitureShopView*>(OpenShop<KitchenFurnitureView>(id));
    ASSERT_NE(view, nullptr);
    view->cateFilter->OnChangeCategory(1);
    Settle();
    ASSERT_EQ(view->cateFilter->selected(), 1);
    // Counted after the tap on tab 1, so a click heard later could only come from the return to
    // the first tab.
    const int clicks = view->clickSounds;
    views_->Hide(view, 0);
    eng().RunSeconds(0.5f);
    EXPECT_FALSE(view->gameObject->activeSelf());
    EXPECT_EQ(view->cateFilter->selected(), 0);
    EXPECT_EQ(view->clickSounds, clicks);
    EXPECT_FALSE(FurnitureView::IsInProcessing);
    // This line would be logged if the reset tried to start a coroutine on the shop after it had
    // become inactive.
    EXPECT_FALSE(Logged("Coroutine couldn't be started"));
  }
}

TEST_F(FurnitureShopTest, ATabWithRepeatedIdsShowsOneCellTheFirstInServerOrder) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  auto item = [](int id, const char* name) {
    auto f = std::make_shared<FurnitureItem>();
    f->id = id;
    f->name = name;
    f->catID = 16;
    return f;
  };
  // Replaces the server's items. The helper puts them all in category 16, the first tab's, and the
  // last is then moved to 17. Of 179, 178, 179 and 300 the grid must keep 179 and 178 in that
  // order, with the earlier 179 winning.
  view->items = {item(179, "first"), item(178, "a"), item(179, "second"), item(300, "other tab")};
  view->items.back()->catID = 17;
  view->allFurniturePanel->ShowAllItems();
  EXPECT_EQ(ShownIds(view), (std::vector<int>{179, 178}));
  EXPECT_EQ(CellOf(view, 179)->data->name, "first");
}

TEST_F(FurnitureShopTest, PicturesAreLookedUpByIdAndStyleName) {
  const std::string wooden = FindPicture(kTable1, "Wooden", {});
  ASSERT_FALSE(wooden.empty());
  struct Case {
    int id;
    const char* style;
    PictureSearch search;
    bool found;
    const char* why;
  };
  const Case cases[] = {
      {kTable1, "", {.emptyIsWooden = true}, true, "an empty style is Wooden on a grid cell"},
      {kTable1, "", {}, false, "no default elsewhere"},
      {kTable1, "wooden", {}, false, "names match exactly"},
      {201, "Wooden", {.restaurant = true, .kitchen = false}, false, "a stove is not in the restaurant catalogue"},
      {201, "Wooden", {}, true, "the kitchen catalogue after the restaurant's"},
      {999, "Wooden", {}, false, "an unknown id"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!FindPicture(c.id, c.style, c.search).empty(), c.found) << c.why;
  }
  // Being found is not enough: the empty style must give the very picture of Wooden, and American
  // must give a different one.
  EXPECT_EQ(FindPicture(kTable1, "", {.emptyIsWooden = true}), wooden);
  EXPECT_NE(FindPicture(kTable1, "American", {}), wooden);
}

TEST_F(FurnitureShopTest, ALockedItemUnlocksForItsPriceAndIsAnnouncedToTheRestaurant) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  RFurnitureDetail* detail = OpenDetail(view, kTable1);
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->shown());
  EXPECT_EQ(detail->upgradeOrUnlockTxt->text(), "Unlock");
  EXPECT_EQ(detail->_priceText->text(), ShellPrice(15000));
  EXPECT_TRUE(detail->buyOrUpgradeButton->gameObject->activeSelf());
  EXPECT_FALSE(FurnitureView::IsInProcessing);

  detail->Press_BuyOrUpgrade();
  EXPECT_EQ(view->infoWindow->text(), "Unlock Table 1\nfurniture for " + ShellPrice(15000) + "?");
  Click(view->infoWindow->yesButton.get());
  // Waits for the request and the new balance together, 35,000 - 15,000 = 20,000, because a
  // request being recorded does not mean that its answer has been applied to the player's data.
  PumpUntil([&] { return !Received("furniture/178/unlock").empty() && data_->shell == 20000; });
  eng().RunSeconds(0.2f);
  EXPECT_EQ(Received("furniture/178/unlock").size(), 1u);
  EXPECT_EQ(Received("furniture/178/unlock").front().method, "PATCH");
  EXPECT_EQ(data_->shell, 20000);
  // The balance is checked on both sides, so a client that subtracts the price by itself without
  // the server charging it would fail.
  EXPECT_EQ(ServerShells(), 20000);
  EXPECT_EQ(changed_, (std::vector<std::string>{"178 Wooden r"}));
  EXPECT_EQ(shownAfterBuy_, (std::vector<std::string>{"178 Wooden"}));
  EXPECT_EQ(view->canvasGroup->alpha, 0.0f) << "the shop steps aside while the piece appears";
  eng().RunSeconds(RFurnitureDetail::HideAfterPurchase);
  Settle();
  EXPECT_EQ(view->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_FALSE(CellOf(view, kTable1)->_lockIcon->activeSelf());
  ASSERT_TRUE(detail->detail);
  EXPECT_EQ(detail->detail->star, 1);
  // Counts the entries instead of searching for one, so a piece missing from the profile and a
  // piece added twice both fail.
  int listed = 0;
  for (const auto& f : data_->profileData.restaurants) listed += f.id == kTable1;
  EXPECT_EQ(listed, 1);
}

TEST_F(FurnitureShopTest, UpgradePricesFollowTheRatioOfTheNextStar) {
  FurnitureItem item;
  item.upgradePrice = 1000;
  item.star = 2;
  // The price is the item's upgrade price times the ratio: 1,000 at 1.5 gives 1,500. A ratio of 0
  // stands for a missing one and gives -1, which cannot be mistaken for a free upgrade.
  EXPECT_EQ(UpgradePrice(item, 1.5f), 1500);
  EXPECT_EQ(UpgradePrice(item, 0.0f), -1) << "a missing ratio gives no price, never 0";

  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  RFurnitureDetail* detail = UnlockTable1(view);
  ASSERT_NE(detail, nullptr);
  detail->ShowUpgrade();
  EXPECT_EQ(detail->upgradeOrUnlockTxt->text(), "Upgrade");
  EXPECT_EQ(detail->upgradePrice(), 3000);  // 2,000 at the 2-star ratio 1.5
  detail->Press_BuyOrUpgrade();
  Yes(view);
  PumpUntil([&] { return detail->detail && detail->detail->star == 2; });
  Settle();
  EXPECT_EQ(detail->detail->star, 2);
  // 35,000 less 15,000 for the unlock and 3,000 for the upgrade leaves 17,000.
  EXPECT_EQ(data_->shell, 17000);
  EXPECT_EQ(CellOf(view, kTable1)->data->star, 2);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(FurnitureShopTest, ARefusedCallShowsTheServersReasonAndClearsTheFlag) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  RFurnitureDetail* detail = OpenDetail(view, kTable1);
  ASSERT_NE(detail, nullptr);
  struct Case {
    const char* message;
    const char* shown;
  };
  // The shell message is replaced by the shop's own text, while the level message is shown exactly
  // as the server sent it.
  const Case cases[] = {{"Not enough shells.", kNotEnoughShells}, {"Reach level 3 to unlock Table 1.",
                                                                   "Reach level 3 to unlock Table 1."}};
  for (const Case& c : cases) {
    // With a count of 1 the failure is used up by a single call, so each round injects its own. A
    // failure that was not consumed would spoil the next round.
    server_.InjectFailure("furniture/178/unlock", {.status = 400, .message = c.message, .count = 1});
    detail->Press_BuyOrUpgrade();
    Yes(view);
    eng().RunSeconds(0.1f);
    EXPECT_EQ(view->infoWindow->text(), c.shown);
    EXPECT_FALSE(FurnitureView::IsInProcessing);
    EXPECT_EQ(data_->shell, 35000);
    EXPECT_TRUE(shownAfterBuy_.empty());
    // The reason appears in the same window as the question, so it is closed before the next round
    // asks again.
    view->infoWindow->TurnOff();
    Settle();
  }
  // A failed detail after a cell press leaves the tabs usable.
  view->BackToShowFirstCate();
  server_.InjectFailure("furniture/179", {.status = 500, .count = 1});
  CellOf(view, 179)->OnPressShowFurnitureDetail();
  Settle();
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  view->cateFilter->OnChangeCategory(1);
  EXPECT_EQ(view->cateFilter->selected(), 1);
}

TEST_F(FurnitureShopTest, AttributeRowsReadTheirValues) {
  struct Case {
    const char* name;
    float current, next, incentive, incentiveNext;
    const char* currentText;
    const char* nextText;
  };
  // The second text is the change to the next star and not its value: 10 to 12 reads "+2", 3 to 2
  // reads "-1", and no change reads as empty. For increase_incentive the incentive pair is used in
  // place of current and next, so 1, 1, 4, 5 reads "4" and "+1".
  const Case functional[] = {
      {"reduce_prep_time", 2, 3, 0, 0, "+2s", "+1s"},
      {"reduce_prep_time_all", 0, 0, 0, 0, "0s", ""},
      {"increase_shell", 10, 12, 0, 0, "10", "+2"},
      {"offline_earning_limit", 1000, 1500, 0, 0, "1K", "+500"},
      {"increase_incentive", 1, 1, 4, 5, "4", "+1"},
      {"increase_incentive", 1, 1, 5, 5, "5", ""},
      {"increase_customer_flow", 3, 2, 0, 0, "+3", "-1"},
  };
  for (const Case& c : functional) {
    const AttributeTexts t = FunctionalTexts(c.incentive, c.incentiveNext, c.name, c.current, c.next);
    EXPECT_EQ(t.current, c.currentText) << c.name;
    EXPECT_EQ(t.next, c.nextText) << c.name;
  }
  // Decorations go through their own function, which takes no incentive pair: here
  // increase_incentive reads current and next, and 4 to 4 gives "+4" with no change shown.
  const Case decorate[] = {
      {"increase_customer_flow", 2, 3, 0, 0, "+2s", "+1"},
      {"increase_customer_flow", 0, 0, 0, 0, "0s", ""},
      {"reduce_prep_time", 1, 2, 0, 0, "+1", "+1s"},
      {"increase_incentive", 4, 4, 0, 0, "+4", ""},
  };
  for (const Case& c : decorate) {
    const AttributeTexts t = DecorateTexts(c.name, c.current, c.next);
    EXPECT_EQ(t.current, c.currentText) << c.name;
    EXPECT_EQ(t.next, c.nextText) << c.name;
  }
}

TEST_F(FurnitureShopTest, StylesFillRowsOfFourCells) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  DecorateStyleScroller* list = view->detailPanel->styleScroller.get();
  struct Case {
    int styles;
    int rows;
  };
  // Rows are the styles divided by four, rounded up: 5 needs a second row for a single style, 8
  // fills two exactly, and 0 must give no row at all. The styles themselves stay blank, as only
  // their number counts here.
  for (Case c : {Case{5, 2}, Case{8, 2}, Case{4, 1}, Case{0, 0}}) {
    auto item = std::make_shared<FurnitureItem>();
    item->id = kTable1;
    item->styles.resize(static_cast<std::size_t>(c.styles));
    list->InitScroller(item);
    EXPECT_EQ(list->GetNumberOfCells(*list->_scroller), c.rows) << c.styles;
  }
}

TEST_F(FurnitureShopTest, BuyingAStyleChargesOnceAndActivatesIt) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  RFurnitureDetail* detail = UnlockTable1(view);
  ASSERT_NE(detail, nullptr);
  FurnitureStyleCellView* american = StylePageCell(detail, kAmerican);
  ASSERT_NE(american, nullptr);
  EXPECT_TRUE(american->_buyGroup->activeSelf());

  // A refused activation leaves the item as it was.
  server_.InjectFailure("furniture/178/styles/17802/active", {.status = 500, .count = 1});
  // Buying is two requests, unlock and then active, and only the second is made to fail. The price
  // is therefore gone, 20,000 to 17,000, and the style is owned, while Wooden stays in use and no
  // change is announced.
  american->Press_BuyStyle();
  Yes(view);
  eng().RunSeconds(RFurnitureDetail::HideAfterPurchase + 0.1f);
  Settle();
  EXPECT_EQ(Received("furniture/178/styles/17802/unlock").size(), 1u);
  EXPECT_EQ(data_->shell, 17000);
  EXPECT_FALSE(american->style()->isActive);
  EXPECT_FALSE(american->style()->unlockedAt.empty()) << "bought all the same";
  EXPECT_EQ(detail->detail->styleName, "Wooden");
  EXPECT_TRUE(changed_.empty());
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  view->infoWindow->TurnOff();

  // Owned now: a press activates it without a second charge.
  american->selectButton->SetInteractable(true);
  american->Press_SelectStyle();
  Settle();
  EXPECT_EQ(Received("furniture/178/styles/17802/unlock").size(), 1u);
  // One is the refused activation and one is this press. The unlock count stays at 1, which shows
  // that selecting an owned style does not buy it again.
  EXPECT_EQ(Received("furniture/178/styles/17802/active").size(), 2u);
  EXPECT_EQ(data_->shell, 17000);
  EXPECT_TRUE(american->style()->isActive);
  EXPECT_TRUE(american->_equippedMark->activeSelf());
  ASSERT_FALSE(detail->detail->styles.empty());
  // Goes through all the styles, so an old flag that was not cleared fails just like a new one
  // that was not set.
  for (const auto& style : detail->detail->styles) {
    EXPECT_EQ(style.isActive, style.styleName == "American") << "one active style: " << style.styleName;
  }
  EXPECT_EQ(detail->detail->styleName, "American");
  EXPECT_EQ(CellOf(view, kTable1)->data->styleName, "American") << "the cell shares the item";
  EXPECT_EQ(changed_, (std::vector<std::string>{"178 American r"}));

  // Back to the first style: the active flag moves with it.
  FurnitureStyleCellView* wooden = StylePageCell(detail, kWooden);
  ASSERT_NE(wooden, nullptr);
  wooden->Press_SelectStyle();
  Settle();
  EXPECT_EQ(Received("furniture/178/styles/17801/active").size(), 1u);
  for (const auto& style : detail->detail->styles) {
    EXPECT_EQ(style.isActive, style.styleName == "Wooden") << "one active style: " << style.styleName;
  }
  // Looked up again, because the style page has been shown anew since american was taken and that
  // cell may now hold another style.
  EXPECT_FALSE(StyleCell(detail->styleScroller.get(), kAmerican)->_equippedMark->activeSelf());
}

TEST_F(FurnitureShopTest, BuyingAStyleActivatesItAtOnce) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  RFurnitureDetail* detail = UnlockTable1(view);
  ASSERT_NE(detail, nullptr);
  FurnitureStyleCellView* american = StylePageCell(detail, kAmerican);
  ASSERT_NE(american, nullptr);
  american->Press_BuyStyle();
  Yes(view);
  // Yes has already run Settle, so the shop must still be hidden after that time. It returns once
  // HideAfterPurchase has passed.
  EXPECT_EQ(view->canvasGroup->alpha, 0.0f);
  eng().RunSeconds(RFurnitureDetail::HideAfterPurchase + 0.1f);
  Settle();
  EXPECT_EQ(Received("furniture/178/styles/17802/unlock").size(), 1u);
  EXPECT_EQ(Received("furniture/178/styles/17802/active").size(), 1u);
  EXPECT_EQ(data_->shell, 17000);
  EXPECT_EQ(ServerShells(), 17000);
  EXPECT_TRUE(american->style()->isActive);
  EXPECT_EQ(changed_, (std::vector<std::string>{"178 American r"}));
  EXPECT_EQ(view->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(FurnitureShopTest, WallDecorShowsItsFirstSlotWhateverOrderTheAnswersArriveIn) {
  auto* view = OpenShop<RestaurantFurnitureView>(ViewId::RestaurantFurnitureView);
  // Delaying 192 makes the answer for the first slot come late; delaying 191 does the same to the
  // window slot. In both rounds 192 must be the one on show, so the choice cannot depend on which
  // answer comes first or last.
  for (const char* slow : {"furniture/192", "furniture/191"}) {
    server_.InjectFailure(slow, {.delayMs = 150, .count = 1});
    view->cateFilter->OnChangeCategory(3);
    Settle(0.3f);
    ASSERT_TRUE(view->decoratePanel->selectingFurnitureData) << slow;
    EXPECT_EQ(view->decoratePanel->selectingFurnitureData->id, 192) << "wall decor 1";
    EXPECT_EQ(view->decoratePanel->_furnitureNameText->text(), view->decoratePanel->selectingFurnitureData->name);
    EXPECT_FALSE(FurnitureView::IsInProcessing);
    view->cateFilter->OnChangeCategory(0);
    Settle();
  }
  // The window slot hides the attribute row; a slot pressed first does nothing until its answer.
  view->cateFilter->OnChangeCategory(3);
  Settle();
  view->leftFilter->SelectJustOneToggle(2);
  Settle();
  EXPECT_EQ(view->decoratePanel->selectingFurnitureData->id, 191);
  EXPECT_FALSE(view->decoratePanel->requirementAndAttribute->activeSelf());
  // Emptying the slots puts them back to the state before their answers. Pressing one then must
  // neither read the null item nor replace the piece on show, so 191 stays.
  view->decoratePanel->slotItems.assign(view->decoratePanel->slotItems.size(), nullptr);
  view->decoratePanel->ShowSlot(3, 1);
  EXPECT_EQ(view->decoratePanel->selectingFurnitureData->id, 191) << "nothing to show yet";
}

TEST_F(FurnitureShopTest, KitchenSlotsLoadAndUnlock) {
  auto* view = OpenShop<KitchenFurnitureView>(ViewId::KitchenFurnitureView);
  EXPECT_FALSE(data_->playerIsStayInRestaurant);
  ASSERT_EQ(view->parentCategories.size(), 5u);
  EXPECT_EQ(view->parentCategories[0].id, 32);
  for (int tab : {2, 3, 4}) {
    view->cateFilter->OnChangeCategory(tab);
    EXPECT_TRUE(FurnitureView::IsInProcessing) << "a kitchen tab tap holds the flag";
    Settle();
    EXPECT_FALSE(FurnitureView::IsInProcessing);
  }
  // Items 211 to 220 are spread over the three tabs just tapped. Exactly one request for each
  // shows that none was left out and none was loaded twice.
  for (int id = 211; id <= 220; ++id) EXPECT_EQ(Received("furniture/" + std::to_string(id)).size(), 1u) << id;
  EXPECT_EQ(view->decoratePanel->selectingFurnitureData->id, 215) << "decor 1";

  view->cateFilter->OnChangeCategory(3);
  Settle();
  FurnitureDecorateShop* slots = view->decoratePanel.get();
  ASSERT_EQ(slots->selectingFurnitureData->id, 213);
  EXPECT_TRUE(slots->_buyButton->gameObject->activeSelf());
  // The balance and the price are read before the purchase and compared by difference, so the test
  // does not depend on what the piece costs.
  const std::int64_t before = data_->shell;
  const int price = slots->selectingFurnitureData->unlockPrice;
  slots->Buy_DecorateItem();
  Yes(view);
  eng().RunSeconds(RFurnitureDetail::HideAfterPurchase + 0.1f);
  Settle();
  EXPECT_EQ(Received("furniture/213/unlock").size(), 1u);
  EXPECT_EQ(data_->shell, before - price);
  EXPECT_FALSE(slots->_buyButton->gameObject->activeSelf());
  EXPECT_EQ(shownAfterBuy_, (std::vector<std::string>{"213 Wooden"}));
  int listed = 0;
  // The piece must be listed under the kitchens, exactly once; the restaurant test makes the same
  // check on the other list.
  for (const auto& f : data_->profileData.kitchens) listed += f.id == 213;
  EXPECT_EQ(listed, 1);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(FurnitureShopTest, AnOwnedStovesDetailAnnouncesItsStar) {
  std::vector<std::pair<int, int>> stoves;
  // The listener refers to a local list and stays registered until TearDown, so no stove message
  // may be sent once the test body has ended.
  engine::Messenger::AddListener(BuyItemEvent::StoveUpgradeSuccess,
                                 [&](const StoveUpgrade& s) { stoves.emplace_back(s.stoveID, s.star); });
  auto* view = OpenShop<KitchenFurnitureView>(ViewId::KitchenFurnitureView);
  ASSERT_NE(CellOf(view, 201), nullptr);
  RFurnitureDetail* detail = OpenDetail(view, 201);
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(stoves.empty()) << "a locked stove says nothing";
  detail->Press_BuyOrUpgrade();
  Yes(view);
  PumpUntil([&] { return !stoves.empty(); });
  // Opening the locked stove sent nothing; unlocking it announces stove 201 at star 1 once. A
  // second message would make the list longer and fail the comparison.
  EXPECT_EQ(stoves, (std::vector<std::pair<int, int>>{{201, 1}}));
  EXPECT_EQ(changed_, (std::vector<std::string>{"201 Wooden k"}));
}

// An owned piece's upgrade page lists each attribute now and at the next
// star, each row inside the attribute panel, its two values apart.
TEST_F(FurnitureShopTest, AnOwnedPiecesRowsShowNowAndNextApartInsideTheirPanel) {
  const struct {
    ViewId shop;
    int id;
    // The number of pairs is also the number of rows expected: two for the table and one for the
    // stove.
    std::vector<std::pair<std::string, std::string>> texts;  // now, next
  } cases[] = {
      {ViewId::RestaurantFurnitureView, kTable1, {{"0", "+2"}, {"0", "+1"}}},
      {ViewId::KitchenFurnitureView, 201, {{"-0.5s", "-0.5s"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    FurnitureShopView* view = c.shop == ViewId::RestaurantFurnitureView
                                  ? static_cast<FurnitureShopView*>(OpenShop<RestaurantFurnitureView>(c.shop))
                                  : static_cast<FurnitureShopView*>(OpenShop<KitchenFurnitureView>(c.shop));
    RFurnitureDetail* detail = OpenDetail(view, c.id);
    ASSERT_NE(detail, nullptr);
    detail->Press_BuyOrUpgrade();
    Yes(view);
    eng().RunSeconds(RFurnitureDetail::HideAfterPurchase + 0.1f);
    Settle();
    ASSERT_FALSE(detail->detail->unlockedAt.empty());
    // Fatal, because the loop below indexes the spawned rows by the expected count and would read
    // past the end if there were fewer.
    ASSERT_EQ(detail->spawnedObjects.size(), c.texts.size());
    const testsupport::ScreenBox panel = testsupport::BoxOf(detail->attributePanel.get());
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      FurnitureAttributeCellView* row = detail->spawnedObjects[i].get();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->currentTxt->text(), c.texts[i].first);
      EXPECT_EQ(row->nextTxt->text(), c.texts[i].second);
      const testsupport::ScreenBox box = testsupport::BoxOf(row->transform);
      EXPECT_TRUE(box.minY >= panel.minY && box.maxY <= panel.maxY && box.minX >= panel.minX && box.maxX <= panel.maxX)
          << "row " << i << " spills out of the panel";
      // The two texts are measured on screen and the right edge of the first must lie strictly
      // left of the second's left edge, so values that merely touch fail as well.
      const testsupport::ScreenBox now = testsupport::BoxOf(row->currentTxt->transform);
      const testsupport::ScreenBox next = testsupport::BoxOf(row->nextTxt->transform);
      EXPECT_LT(now.maxX, next.minX) << "the two values run together";
      testsupport::ExpectTextsFit(row->gameObject);
    }
    // Closes this shop and gives its delayed reset time to run before the next case opens the
    // other one.
    views_->Hide(view, 0);
    eng().RunSeconds(0.5f);
  }
}

TEST_F(FurnitureShopTest, TheNoNetworkDialogReleasesTheBusyFlag) {
  auto* checker = serviceObject_->AddComponent<Utilities::InternetChecker>();
  // Puts the flag up as a request would when the network drops in the middle of it. Closing the
  // dialog must release it, again after Duration and not at once.
  FurnitureView::StopTouching();
  checker->PopupShow();
  checker->OnOk();  // the network is back and the game runs on
  eng().RunSeconds(FurnitureView::Duration + 0.01f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

// The places file: the shipped one gives both shops their slots, and a
// malformed one is refused with the file, the place and the fault named.
TEST(FurniturePlacesTest, TheShippedPlacesReadAndAMalformedFileIsRefusedSayingWhy) {
  const FurniturePlace& dining = FurniturePlace::Restaurant();
  ASSERT_EQ(dining.slots.size(), 12u);
  EXPECT_TRUE(dining.restaurant);
  // Slots keep the order of the file, so index 2 is the third slot listed.
  EXPECT_EQ(dining.slots[2].categoryId, 24);
  EXPECT_EQ(dining.slots[2].caption, "Wall Decor 1");
  EXPECT_EQ(dining.slots[11].categoryId, 41);
  const FurniturePlace& kitchen = FurniturePlace::Kitchen();
  ASSERT_EQ(kitchen.slots.size(), 10u);
  EXPECT_FALSE(kitchen.restaurant);
  EXPECT_EQ(kitchen.wallId, 211);

  const std::string place = R"("table_tab": 16, "first_tab": 16, "second_tab": 17, "wall": 189, "floor": 190)";
  const std::string slot = R"({"tab": 2, "toggle": 0, "category": 21, "attribute": false, "caption": "Wall"})";
  // The two fragments are first read as a valid file. This shows that each bad case below is
  // refused for what it changes and not for a mistake in the shared parts.
  const FurniturePlace good =
      FurniturePlace::Read(R"({"restaurant": {)" + place + R"(, "slots": [)" + slot + "]}}", "restaurant");
  ASSERT_EQ(good.slots.size(), 1u);
  EXPECT_EQ(good.slots[0].caption, "Wall");
  struct Case {
    std::string text;
    const char* why;
  };
  // Each case breaks one thing: text cut short, the asked place absent, a key of the place
  // missing, a slot without its category, a category given as a string, a tab that is out of
  // range, and an empty slot list. The line breaks inside two of the raw strings fall between JSON
  // tokens and do not matter.
  const std::vector<Case> cases = {
      {R"({"restaurant": {)" + place + R"(, "slots": [)", "parse error"},
      {R"({"kitchen": {)" + place + R"(, "slots": [)" + slot + "]}}", "restaurant"},
      {R"({"restaurant": {"table_tab": 16, "slots": [)" + slot + "]}}", "first_tab"},
      {R"({"restaurant": {)" + place + R"(, "slots": [{"tab": 2, "toggle": 0, "attribute": false, "caption": "W"}]}})",
       "category"},
      {R"({"restaurant": {)" + place + R"(, "slots": [{"tab": 2, "toggle": 0, "category": "21", "attribute": false,
       "caption": "W"}]}})",
       "number"},
      {R"({"restaurant": {)" + place + R"(, "slots": [{"tab": 7, "toggle": 0, "category": 21, "attribute": false,
       "caption": "W"}]}})",
       "tab 7"},
      {R"({"restaurant": {)" + place + R"(, "slots": []}})", "no slots"},
  };
  for (const Case& c : cases) {
    try {
      FurniturePlace::Read(c.text, "restaurant");
      // Reached only if Read did not throw. It records the failure without ending the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // The file's path is expected even though the text came from a string, so it must be part of
      // the message itself. The place and the particular fault are looked for as well, since a
      // bare parse error would not say what to correct.
      EXPECT_NE(what.find("content/client/furniture_places.json"), std::string::npos) << what;
      EXPECT_NE(what.find("restaurant"), std::string::npos) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace shopstest
