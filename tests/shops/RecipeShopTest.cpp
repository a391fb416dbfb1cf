// The recipe shop against the local game server: the shop sorted into tabs
// and sub-categories, the per-tab memory, paging into the neighbouring
// sub-categories, the cells by status, unlocking with its confirmation,
// the reasons an item is locked, the recipe's prices and upgrade, the
// ingredient stepper and purchase, and every refused or failed call
// leaving the shop usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/AllShopItemPanel.h"
#include "shops/FurnitureView.h"
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/RecipeShop.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopPanel.h"
#include "shops/ShopRecipeDetailPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

constexpr int kTamagoNigiri = 1;    // can_unlock for 1,500 shells
constexpr int kSpicyYakiniku = 53;   // owned at star 1: price 40, upgrade 2,000
constexpr int kMatchaLatte = 30;    // needs level 3
constexpr int kRice = 61;           // owned, 30 in stock, 5 shells each
// Rich-text tag that draws the shell icon. The expected texts below are built from it, so a price
// of 1,500 reads as this tag followed directly by "1.5K", with no space between.
constexpr const char* kShell = "<sprite name=\"shell\">";

// Drives the shop the way a player would: each helper acts on a toggle, cell or button and then
// lets time and server answers run, so a test can check the result on the next line. The test
// bodies call the panels' own methods where they need to act without that wait, or where no helper
// exists.
class RecipeShopTest : public ShopsTest {
 protected:
  // Recording starts only after the sign-in, so the requests a test looks up with Received come
  // from the shop and not from signing in.
  void SetUp() override {
    SignInAndRead();
    server_.RecordRequests(true);
  }

  // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one. A test therefore carries on with the returned pointer
  // even if opening failed.
  ShopView* OpenShop() {
    ShopView* view = Open<ShopView>(ViewId::ShopRecipeView);
    EXPECT_NE(view, nullptr);
    return view;
  }
  // Lets the press feedback and the answers play out.
  void Settle() {
    // The order matters: the first 0.15 s lets a delayed action start its request, the pump then
    // waits for the answers, and the last 0.05 s lets the screen react to them. Together they take
    // at least 0.2 s of engine time.
    eng().RunSeconds(0.15f);
    PumpUntilIdle();
    eng().RunSeconds(0.05f);
  }

  // Finds the cell showing an item on the current page, or null if it is not there. Cells are
  // reused between pages, so the active check comes first: a hidden cell may still hold the item
  // it showed earlier. The pointer belongs to the panel, and after a page turn the same cell can
  // stand for another item.
  static ShowRecipeDetailButton* CellOf(ShopView* view, int itemId) {
    for (auto& cell : view->allShopItemPanel->showRecipeDetailButtons) {
      if (cell->gameObject->activeSelf() && cell->currentItem && cell->currentItem->id == itemId) return cell.get();
    }
    return nullptr;
  }
  // Ids of the visible items in the order of the grid's cells, so tests can compare whole pages
  // and take front() as the first item. Unlike CellOf it reads currentItem without a null check:
  // an active cell has to hold an item.
  static std::vector<int> ShownIds(ShopView* view) {
    std::vector<int> ids;
    for (auto& cell : view->allShopItemPanel->showRecipeDetailButtons) {
      if (cell->gameObject->activeSelf()) ids.push_back(cell->currentItem->id);
    }
    return ids;
  }
  void Press(ShopView* view, int itemId) {
    ShowRecipeDetailButton* cell = CellOf(view, itemId);
    // A failed ASSERT leaves only this helper, not the calling test. The test then goes on without
    // a press, so the later failures in its output follow from this one.
    ASSERT_NE(cell, nullptr) << itemId << " is not on the page";
    cell->Press();
    Settle();
    eng().RunSeconds(0.1f);  // past the 0.2 s the cells wait after a press
  }
  // Takes the tab's number as the shop counts it, from 1: recipes, ingredients, sauces. Tab 2 is
  // therefore toggles[1]. Switching through the toggle runs the same handler as a tap, including
  // the saving and restoring of each tab's state.
  void Tab(ShopView* view, int tab) {
    engine::Toggle* toggles[] = {view->cateFilter->_category1Toggle.get(), view->cateFilter->_category2Toggle.get(),
                                 view->cateFilter->_category3Toggle.get()};
    toggles[tab - 1]->SetIsOn(true);
    Settle();
  }
  // Takes the position in the row, counted from 0, and not the category's id. currentSubCateId in
  // the view is compared with the same positions.
  void SubCategory(ShopView* view, int position) {
    view->subCateFilter->toggles[position]->toggle->SetIsOn(true);
    Settle();
  }
  // Unlocking, upgrading and buying share this one button, so the question opened last decides
  // what a confirmation does. Open the question first, then call this.
  void Confirm(ShopView* view) {
    Click(view->shopWindowController->unlockUpgradeBtn.get());
    Settle();
  }
  // A shop item the test adds to a list, as the server would send it.
  static ShopItemRef Item(int id, int catId, const std::string& status = "unlocked") {
    auto item = std::make_shared<ItemsInShop>(id);
    item->name = "Item " + std::to_string(id);
    item->catID = catId;
    item->status = status;
    return item;
  }
  static bool ShellsShownFor(const ShopWindowController* window) { return window->text().find(kShell) != std::string::npos; }
};

// ---------------------------------------------------------------- texts

TEST(RecipeShopTexts, WhyALockedItemCannotBeUnlocked) {
  // Builds one requirement. The {?} in the description is where the target number goes, so "Serve
  // {?} dishes" with 20 becomes "Serve 20 dishes".
  const auto req = [](const char* name, int target, const char* description) {
    RequirementToUnlockShopItem r;
    r.name = name;
    r.target = target;
    r.description = description;
    return r;
  };
  struct Case {
    const char* what;
    std::vector<RequirementToUnlockShopItem> reqs;
    std::string message;
    int level;
  };
  // The cases fix these rules: a level is reported separately in the result and left out of the
  // message when another requirement follows it, but it supplies the message when it stands alone.
  // At most two texts are joined with an ampersand, the target 1,500 is shortened to 1.5K, and
  // without a level the number is 0. With no requirements the message still keeps its ending,
  // leading space included.
  const Case cases[] = {
      {"a level, then a text", {req("Level", 10, "Reach level {?}"), req("Shells", 1500, "Earn {?} shells")},
       "Earn 1.5K shells to unlock Unadon", 10},
      {"two texts", {req("Serve", 20, "Serve {?} dishes"), req("Cook", 3, "Cook {?} rice")},
       "Serve 20 dishes & Cook 3 rice to unlock Unadon", 0},
      {"three texts: two shown", {req("A", 1, "a{?}"), req("B", 2, "b{?}"), req("C", 3, "c{?}")},
       "a1 & b2 to unlock Unadon", 0},
      {"one level", {req("Level", 5, "Reach level {?}")}, "Reach level 5 to unlock Unadon", 5},
      {"none", {}, " to unlock Unadon", 0},
  };
  for (const Case& c : cases) {
    DetailOfShopItemData data;
    data.name = "Unadon";
    data.requirements = c.reqs;
    const recipeshop::LockedReason reason = recipeshop::WhyLocked(data);
    EXPECT_EQ(reason.message, c.message) << c.what;
    EXPECT_EQ(reason.level, c.level) << c.what;
  }
  // Both occurrences of the word have to be replaced, not just the first, and the text around
  // them, comma included, stays as it was. A text without the word comes back unchanged.
  EXPECT_EQ(recipeshop::ReplaceTextOfShell("Earn shells, spend shells"),
            std::string("Earn ") + kShell + ", spend " + kShell);
  EXPECT_EQ(recipeshop::ReplaceTextOfShell("Buy x2 Rice"), "Buy x2 Rice");
}

TEST(RecipeShopTexts, UpgradeRequirementsAreJoinedAndShellTargetsShortened) {
  // The joining text is added after each requirement, so the last one leaves a surplus at the end.
  // Only that trailing piece is cut: the one between a and b stays, and a text without a surplus
  // is left alone.
  EXPECT_EQ(ShopRecipeDetailPanel::RemoveEndingAnd("a & b & "), "a & b");
  EXPECT_EQ(ShopRecipeDetailPanel::RemoveEndingAnd("a & b"), "a & b");
  // 40 times 1.2 gives 48, the price of the recipe at star 2 that the upgrade tests expect on
  // screen.
  EXPECT_EQ(ShopRecipeDetailPanel::PriceAt(40, 1.2f), 48);
  EXPECT_EQ(ShopRecipeDetailPanel::PriceAt(40, 0.0f), -1) << "a missing ratio is no price, never a free one";
}

// ---------------------------------------------------------------- loading and sorting

TEST_F(RecipeShopTest, TheShopIsSortedIntoSubCategoriesAndSauces) {
  ShopView* view = OpenShop();
  ShopData expected;
  bool read = false;
  // Reads the shop a second time straight from the server, so the view's sorting is compared with
  // the raw answer and not with fixed counts. The callback fills locals of this test, which is why
  // the pump has to see the flag before anything uses them.
  api_->GetShopData([&](ShopData d) {
    expected = std::move(d);
    read = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return read; }));

  // Parent 1 stands for recipes and parent 2 for ingredients. The ids are collected in the order
  // the server sent them, so the comparisons below also check that the view keeps that order.
  std::vector<int> recipeSubs, ingredientSubs;
  for (const CategoryInShop& c : expected.categories) {
    if (c.parentID == 1) recipeSubs.push_back(c.id);
    if (c.parentID == 2) ingredientSubs.push_back(c.id);
  }
  const auto ids = [](const std::vector<ShopSubCategory>& list) {
    std::vector<int> out;
    for (const auto& s : list) out.push_back(s.category.id);
    return out;
  };
  EXPECT_EQ(ids(view->listSubCategoryOfRecipe), recipeSubs);
  EXPECT_EQ(ids(view->listSubCategoryOfIngredient), ingredientSubs);
  // Counts the items of both sub-category lists. Sauces have no sub-categories and are added from
  // their own flat list, so an item that was dropped or put in twice would shift the total away
  // from the server's.
  std::size_t sorted = 0;
  for (const auto* list : {&view->listSubCategoryOfRecipe, &view->listSubCategoryOfIngredient}) {
    for (const ShopSubCategory& sub : *list) {
      for (const ShopItemRef& item : sub.items) EXPECT_EQ(item->catID, sub.category.id) << item->id;
      sorted += sub.items.size();
    }
  }
  for (const ShopItemRef& item : view->allSauceList) EXPECT_EQ(item->catID, 3);
  EXPECT_EQ(sorted + view->allSauceList.size(), expected.items.size()) << "every item sits in exactly one place";
  // The flat lists are filled beside the sub-category lists, so they need their own check against
  // the server's total.
  EXPECT_EQ(view->allRecipeList.size() + view->allIngredientList.size() + view->allSauceList.size(),
            expected.items.size());

  // The recipes tab opens on its first sub-category and page, with one click.
  EXPECT_TRUE(view->IsAtTabRecipe());
  EXPECT_EQ(view->currentSubCateId, 0);
  EXPECT_EQ(view->allShopItemPanel->currentPage, 0);
  // Comparing a page with the whole sub-category works only while the first one fits on a page,
  // which is eight cells.
  EXPECT_EQ(ShownIds(view).size(), view->listSubCategoryOfRecipe[0].items.size());
  EXPECT_EQ(view->clickSounds, 1);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(RecipeShopTest, EachTabRemembersItsSubCategoryPageAndOpenDetail) {
  ShopView* view = OpenShop();
  // The ingredients tab at sub-category position 3 (11 items), page 1.
  Tab(view, 2);
  SubCategory(view, 3);
  view->allShopItemPanel->NextMove();
  ASSERT_EQ(view->allShopItemPanel->currentPage, 1);
  // Kept to compare after the tabs were switched: the same ids in the same order show that both
  // the sub-category and the page were restored, not just their numbers.
  const std::vector<int> page1 = ShownIds(view);

  // A recipe detail open on the recipes tab.
  Tab(view, 1);
  EXPECT_EQ(view->currentSubCateId, 0);
  Press(view, kSpicyYakiniku);
  ASSERT_TRUE(view->recipeDetailPanel->shown());

  Tab(view, 2);
  EXPECT_EQ(view->currentSubCateId, 3);
  EXPECT_EQ(view->allShopItemPanel->currentPage, 1);
  EXPECT_EQ(ShownIds(view), page1);
  EXPECT_FALSE(view->recipeDetailPanel->shown());

  // The press on the recipe has already requested shop/53. Clearing the record here means that a
  // request found afterwards can only come from switching the tab.
  server_.ClearReceived();
  Tab(view, 1);
  EXPECT_TRUE(view->recipeDetailPanel->shown()) << "the detail comes back from the kept data";
  EXPECT_EQ(view->recipeDetailPanel->currentData.id, kSpicyYakiniku);
  EXPECT_TRUE(Received("shop/53").empty()) << "without a server call";

  // Another sub-category replaces the detail, which is then forgotten.
  SubCategory(view, 2);
  EXPECT_TRUE(view->allShopItemPanel->shown());
  // Leaving the tab and returning is what would bring a kept detail back. That it stays hidden
  // shows that choosing a sub-category also dropped the stored data, not just the panel on screen.
  Tab(view, 3);
  Tab(view, 1);
  EXPECT_EQ(view->currentSubCateId, 2);
  EXPECT_FALSE(view->recipeDetailPanel->shown());
}

// A closed shop is inactive: its sub-category row shows the first toggle a
// moment after the close all the same, without an error line.
TEST_F(RecipeShopTest, AClosedShopSelectsItsFirstSubCategoryAgainWithoutAnErrorLine) {
  ShopView* view = OpenShop();
  // Moves away from the first toggle, so that finding it on after the close is a real change and
  // not the state the shop opened with.
  SubCategory(view, 2);
  ASSERT_TRUE(view->subCateFilter->toggles[2]->toggle->isOn());
  views_->Hide(view, 0);
  // The selection happens some time after the close, so the test gives it half a second before
  // looking at the toggles.
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_TRUE(view->subCateFilter->toggles[0]->toggle->isOn());
  EXPECT_FALSE(view->subCateFilter->toggles[2]->toggle->isOn());
  EXPECT_FALSE(Logged("Coroutine couldn't be started"));
}

// ---------------------------------------------------------------- paging

TEST_F(RecipeShopTest, ArrowsPageThroughASubCategoryAndOnIntoTheNext) {
  ShopView* view = OpenShop();
  Tab(view, 2);
  // Position 3 with 17 items: pages of 8, 8 and 1.
  ShopSubCategory& sub = view->listSubCategoryOfIngredient[3];
  sub.items.clear();
  for (int i = 0; i < 17; ++i) sub.items.push_back(Item(200 + i, sub.category.id));
  SubCategory(view, 3);
  AllShopItemPanel* grid = view->allShopItemPanel.get();
  EXPECT_EQ(grid->totalPage, 3);
  EXPECT_EQ(ShownIds(view).size(), 8u);
  grid->NextMove();
  EXPECT_EQ(ShownIds(view).size(), 8u);
  grid->NextMove();
  EXPECT_EQ(grid->currentPage, 2);
  // Ids run from 200 to 216. Pages 0 and 1 take the first sixteen, so the third page holds 216
  // alone.
  EXPECT_EQ(ShownIds(view), std::vector<int>{216});
  EXPECT_TRUE(grid->nextPageBtn->activeSelf()) << "position 3 is not the last";

  // On into position 4 at page 0, its toggle selected without its handler.
  grid->NextMove();
  EXPECT_EQ(view->currentSubCateId, 4);
  EXPECT_EQ(grid->currentPage, 0);
  EXPECT_EQ(ShownIds(view).front(), view->listSubCategoryOfIngredient[4].items.front()->id);
  EXPECT_TRUE(view->subCateFilter->toggles[4]->toggle->isOn());
  EXPECT_FALSE(view->subCateFilter->toggles[3]->toggle->isOn());

  // And back into position 3 at its last page.
  grid->PreviousMove();
  EXPECT_EQ(view->currentSubCateId, 3);
  // Going back enters a sub-category at its end: with three pages that is page 2. Landing on page
  // 0 would make the player skip the pages between.
  EXPECT_EQ(grid->currentPage, 2);
  EXPECT_EQ(ShownIds(view), std::vector<int>{216});
}

TEST_F(RecipeShopTest, TheEndsOfATabHideTheirArrowsAndAnEmptySubCategoryIsWalkedThrough) {
  ShopView* view = OpenShop();
  AllShopItemPanel* grid = view->allShopItemPanel.get();
  EXPECT_FALSE(grid->backPageBtn->activeSelf()) << "page 0 of position 0";

  // An empty recipe sub-category at position 1: shown empty at page 0, and
  // the next press walks on (the page never goes to -1).
  view->listSubCategoryOfRecipe[1].items.clear();
  // A single press leaves position 0 only because that sub-category fits on one page. With more
  // items this press would just turn its page.
  grid->NextMove();
  ASSERT_EQ(view->currentSubCateId, 1);
  EXPECT_TRUE(ShownIds(view).empty());
  EXPECT_EQ(grid->currentPage, 0);
  grid->NextMove();
  EXPECT_EQ(grid->currentPage, 0);
  EXPECT_EQ(view->currentSubCateId, 2);
  grid->PreviousMove();  // into its last page, of which it has none
  EXPECT_EQ(view->currentSubCateId, 1);
  EXPECT_EQ(grid->currentPage, 0);
  grid->NextMove();
  EXPECT_EQ(view->currentSubCateId, 2);

  // The last position's last page has no next arrow.
  SubCategory(view, 5);
  // Selecting a position opens its page 0, so this check relies on position 5 being the last of
  // the recipes tab and having no more than one page.
  EXPECT_FALSE(grid->nextPageBtn->activeSelf());

  // Nine sauces: 8, then 1 with the next arrow hidden.
  Tab(view, 3);
  while (view->allSauceList.size() < 9) view->allSauceList.push_back(Item(300 + static_cast<int>(view->allSauceList.size()), 3));
  // The loop above only adds sauces. The resize also trims a longer list, so the count is exactly
  // nine whatever the server sent.
  view->allSauceList.resize(9);
  // The list was changed behind the grid's back. Changing to the same category again makes the
  // view lay out the nine sauces and count their pages.
  view->ChangeCategory(3);
  EXPECT_EQ(ShownIds(view).size(), 8u);
  EXPECT_FALSE(grid->backPageBtn->activeSelf());
  grid->NextMove();
  EXPECT_EQ(ShownIds(view).size(), 1u);
  EXPECT_FALSE(grid->nextPageBtn->activeSelf());
}

// ---------------------------------------------------------------- cells and unlocking

TEST_F(RecipeShopTest, UnlockingARecipeTakesItsShellsAndMakesItOrderable) {
  ShopView* view = OpenShop();
  ShopWindowController* window = view->shopWindowController.get();
  ShowRecipeDetailButton* cell = CellOf(view, kTamagoNigiri);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->_lockIcon->activeSelf());
  EXPECT_TRUE(cell->_showPriceTag->activeSelf());
  EXPECT_EQ(cell->_priceText->text(), std::string(kShell) + "1.5K");
  const std::int64_t shells = data_->shell;
  // The view's shell count and the server's have to start out equal, otherwise checking that both
  // fell by 1,500 would not show that they still agree.
  ASSERT_EQ(shells, ServerShells());

  Press(view, kTamagoNigiri);
  ASSERT_TRUE(window->isOpen());
  EXPECT_TRUE(window->confirmShown());
  EXPECT_EQ(window->text(), std::string("Unlock Tamago Nigiri for ") + kShell + "1.5K?");
  EXPECT_FALSE(view->PressingButton_ShopItem) << "cleared 0.2 s after a confirmation";

  Confirm(view);
  EXPECT_EQ(Received("shop/1/unlock").size(), 1u);
  EXPECT_EQ(data_->shell, shells - 1500);
  EXPECT_EQ(ServerShells(), shells - 1500);
  EXPECT_NE(data_->GetARecipeInOrderableList(kTamagoNigiri), nullptr);
  // This is the same cell pointer as before the unlock, so the checks show that the cell on screen
  // was refreshed in place, without turning the page or opening the shop again.
  EXPECT_FALSE(cell->_lockIcon->activeSelf());
  EXPECT_FALSE(cell->_showPriceTag->activeSelf());
  EXPECT_TRUE(cell->_upgradeIcon->activeSelf());
  // The window does not close at once after a successful unlock. The extra time lets it finish
  // before isOpen is checked.
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(window->isOpen());
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(RecipeShopTest, ASecondQuickPressIsIgnoredAndTheConfirmTakesOneClick) {
  ShopView* view = OpenShop();
  ShopWindowController* window = view->shopWindowController.get();
  // Both presses go straight to the cells and not through the Press helper, because the helper
  // would let the waiting time run out. The second one has to arrive while PressingButton_ShopItem
  // is still set.
  CellOf(view, kTamagoNigiri)->Press();
  CellOf(view, 2)->Press();  // Tuna Maki, also can_unlock
  EXPECT_NE(window->text().find("Tamago Nigiri"), std::string::npos) << window->text();
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(view->PressingButton_ShopItem);

  // Only one unlock however often the confirm is tapped.
  {
    engine::InputDriver taps(eng());
    // There is no Settle between the two taps. A second unlock request would mean that the button
    // stayed live while the first was being handled.
    taps.Tap(view->shopWindowController->unlockUpgradeBtn->gameObject);
    taps.Tap(view->shopWindowController->unlockUpgradeBtn->gameObject);
  }
  Settle();
  EXPECT_EQ(Received("shop/1/unlock").size(), 1u);

  // A page turned during the wait after a press leaves no cell blocked.
  eng().RunSeconds(0.3f);
  // Closes the window before the next press, so that what follows starts from the plain grid.
  view->shopWindowController->Hide();
  CellOf(view, 2)->Press();
  ASSERT_TRUE(view->PressingButton_ShopItem);
  // Turning the page changes or hides the pressed cell while its wait is running. If clearing the
  // flag depended on that cell staying as it was, the flag would remain set and block every cell
  // in the shop.
  view->allShopItemPanel->NextMove();
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(view->PressingButton_ShopItem);
}

TEST_F(RecipeShopTest, ShortShellsAndUnmetRequirementsExplainThemselves) {
  ShopView* view = OpenShop();
  ShopWindowController* window = view->shopWindowController.get();
  // Sets only the count the client holds, one shell short of the price of 1,500. The server's own
  // balance is untouched.
  data_->shell = 1499;
  Press(view, kTamagoNigiri);
  EXPECT_EQ(window->text(), "Not enough shells!");
  EXPECT_FALSE(window->confirmShown());
  data_->shell = 1500;
  window->Hide();
  Press(view, kTamagoNigiri);
  EXPECT_TRUE(window->confirmShown()) << "shells equal to the price are enough";

  // A locked recipe says what it needs, with the level box.
  window->Hide();
  SubCategory(view, 4);
  Press(view, kMatchaLatte);
  // A level is the only requirement here, so it supplies the message as well as the number in the
  // level box. Compare the single-level case in the text tests.
  EXPECT_EQ(window->text(), "Reach level 3 to unlock Matcha Latte");
  EXPECT_TRUE(window->levelRequireContainer->activeSelf());
  EXPECT_EQ(window->levelRequireTxt->text(), "3");
  EXPECT_FALSE(window->confirmShown());
}

TEST_F(RecipeShopTest, ARefusedUnlockTakesNothingAndLeavesTheShopUsable) {
  ShopView* view = OpenShop();
  SubCategory(view, 4);
  // The cell believes the locked Matcha Latte may be unlocked; the server knows better.
  ShowRecipeDetailButton* cell = CellOf(view, kMatchaLatte);
  ASSERT_NE(cell, nullptr);
  cell->currentItem->status = "can_unlock";
  // The cell takes its look from the item when it is set up, so it is set up again after the
  // status was changed.
  cell->SetupForItem(cell->currentItem);
  // Enough shells on the client's side, so the press gets as far as the confirmation and the
  // refusal comes from the server. From here on the two balances differ, which is why each is
  // compared with its own earlier value.
  data_->shell = 100000;
  Press(view, kMatchaLatte);
  ASSERT_TRUE(view->shopWindowController->confirmShown());
  const std::int64_t serverShells = ServerShells();
  Confirm(view);
  EXPECT_EQ(Received("shop/30/unlock").size(), 1u);
  EXPECT_TRUE(Toasted("Reach level 3 to unlock Matcha Latte.")) << "the server's message";
  EXPECT_EQ(data_->shell, 100000);
  EXPECT_EQ(ServerShells(), serverShells);
  EXPECT_EQ(data_->GetARecipeInOrderableList(kMatchaLatte), nullptr);
  EXPECT_TRUE(view->shopWindowController->isOpen());
  EXPECT_TRUE(view->shopWindowController->unlockUpgradeBtn->interactable()) << "the player may try again";
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_FALSE(view->PressingButton_ShopItem);
}

TEST_F(RecipeShopTest, FailedLoadsClearTheBusyFlagsAndSayWhy) {
  localserver::Failure down;
  down.status = 503;
  down.message = "The kitchen is closed.";
  // Has to be in place before the shop opens, because opening it is what sends the first load.
  server_.InjectFailure("v2/shop", down);
  ShopView* view = OpenShop();
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_TRUE(Toasted("The kitchen is closed."));
  server_.ClearFailures();
  // Loads again in the same open view. This works only if the failed load has left nothing busy
  // behind.
  view->LoadShopData_FromApi();
  Settle();
  ASSERT_FALSE(view->allRecipeList.empty());

  // The pattern stands for any item id, so it makes the detail request fail while the list loaded
  // before stays usable.
  server_.InjectFailure("shop/{id}", down);
  Press(view, kSpicyYakiniku);
  EXPECT_FALSE(view->PressingButton_ShopItem) << "a failed detail load frees the cells";
  EXPECT_FALSE(view->recipeDetailPanel->shown());
  server_.ClearFailures();
  // Uses the same cell as the failed press, with nothing reset in between except the injected
  // failure.
  Press(view, kSpicyYakiniku);
  EXPECT_TRUE(view->recipeDetailPanel->shown()) << "the very next press works";
}

TEST_F(RecipeShopTest, ARecycledCellTakesTheLookOfItsNewItem) {
  ShopView* view = OpenShop();
  ShowRecipeDetailButton* cell = view->allShopItemPanel->showRecipeDetailButtons[0].get();
  struct Case {
    const char* status;
    int tab;
    int star;
    bool lock, price, upgrade, stock;
    int stars, background;
  };
  // The rows run in order on a single cell, so each has to undo what the one before it turned on.
  // The same status can look different by tab: an unlocked sauce shows its stars, while an
  // unlocked ingredient shows its stock. Only the locked item has background 1.
  const Case cases[] = {
      {"locked", 1, 0, true, true, false, false, 0, 1},
      {"can_upgrade", 1, 2, false, false, true, false, 2, 0},
      {"unlocked", 3, 3, false, false, false, false, 3, 0},
      {"unlocked", 2, 0, false, false, false, true, 0, 0},
      {"can_unlock", 2, 0, true, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Set directly instead of switching the tab, which would refill the grid and put another item
    // in this cell.
    view->currentCateId = c.tab;
    auto item = Item(1, 4, c.status);
    item->star = c.star;
    // Each item gets the same stock, so a hidden stock icon is due to the status or the tab and
    // not to an empty store.
    item->quantity = 7;
    cell->SetupForItem(item);
    SCOPED_TRACE(std::string(c.status) + " on tab " + std::to_string(c.tab));
    EXPECT_EQ(cell->_lockIcon->activeSelf(), c.lock);
    EXPECT_EQ(cell->_showPriceTag->activeSelf(), c.price);
    EXPECT_EQ(cell->_upgradeIcon->activeSelf(), c.upgrade);
    EXPECT_EQ(cell->_storeIcon->activeSelf(), c.stock);
    int shown = 0;
    for (auto& s : cell->stars) shown += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.stars);
    EXPECT_EQ(cell->_btnStateView->currentStateIndex, c.background);
  }
}

// ---------------------------------------------------------------- recipe detail

TEST_F(RecipeShopTest, ARecipeShowsItsPricesAndUpgradesByTheRatio) {
  ShopView* view = OpenShop();
  Press(view, kSpicyYakiniku);
  ShopRecipeDetailPanel* panel = view->recipeDetailPanel.get();
  ASSERT_TRUE(panel->shown());
  // Price 40 at star 1 (ratio 1) and 48 at star 2 (1.2); upgrade 2,000 x 1.5.
  EXPECT_EQ(panel->priceForCurrentStar->text(), std::string(kShell) + "40");
  // The difference between the two prices: 48 at star 2 less 40 now.
  EXPECT_EQ(panel->increaseShellValue->text(), "+8");
  EXPECT_EQ(panel->upgradePriceText->text(), std::string(kShell) + "3K");
  EXPECT_EQ(panel->currentStarInUpgrade->text(), "1");
  EXPECT_EQ(panel->nextUpgradeStar->text(), "2");

  const std::int64_t shells = data_->shell;
  // Only opens the question. The request is sent by Confirm, so the balance is read before this
  // and compared after it.
  panel->Upgrade();
  ShopWindowController* window = view->shopWindowController.get();
  EXPECT_EQ(window->text(), std::string("Upgrade Spicy Yakiniku for ") + kShell + "3K?");
  Confirm(view);
  EXPECT_EQ(Received("shop/53/upgrade").size(), 1u);
  EXPECT_EQ(data_->shell, shells - 3000);
  EXPECT_EQ(ServerShells(), shells - 3000);
  EXPECT_EQ(panel->currentData.star, 2);
  EXPECT_EQ(panel->priceForCurrentStar->text(), std::string(kShell) + "48");
  // After the upgrade the figures move on a star: the next price is 40 times 1.5, which is 60, and
  // 60 less 48 gives 12.
  EXPECT_EQ(panel->increaseShellValue->text(), "+12");           // 60 at star 3 (1.5)
  EXPECT_EQ(panel->upgradePriceText->text(), std::string(kShell) + "4K");  // 2,000 x 2
  EXPECT_FALSE(FurnitureView::IsInProcessing);

  // Back on the grid the cell shows its two stars.
  Click(panel->backButton.get());
  Settle();
  int stars = 0;
  // Looks the cell up again instead of keeping a pointer from before, because the grid was
  // replaced by the detail panel in the meantime.
  for (auto& s : CellOf(view, kSpicyYakiniku)->stars) stars += s->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, 2);
}

TEST_F(RecipeShopTest, AnUpgradeWhoseReloadFailsShowsTheNewStarItPaidFor) {
  ShopView* view = OpenShop();
  Press(view, kSpicyYakiniku);
  ShopRecipeDetailPanel* panel = view->recipeDetailPanel.get();
  panel->Upgrade();
  localserver::Failure down;
  down.status = 503;
  // Limited to GET and set after the detail was opened, so the upgrade itself goes through and
  // only the reading of the new detail fails.
  down.method = "GET";
  server_.InjectFailure("shop/{id}", down);
  Confirm(view);
  EXPECT_EQ(Received("shop/53/upgrade").size(), 1u);
  EXPECT_EQ(panel->currentData.star, 2);
  // With no fresh detail to read, the figures for star 2 have to come from the base values and the
  // ratios: 40 times 1.2 is 48, and 2,000 times 2 is 4,000.
  EXPECT_EQ(panel->priceForCurrentStar->text(), std::string(kShell) + "48");
  EXPECT_EQ(panel->upgradePriceText->text(), std::string(kShell) + "4K");
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(RecipeShopTest, AMissingRatioMakesNoPriceAndSendsNothing) {
  ShopView* view = OpenShop();
  auto& configs = data_->configs;
  // Removes the ratio before the recipe is pressed, because the detail works out its prices when
  // it is loaded. Taking it away later would leave the old price on the panel.
  configs.erase(std::remove_if(configs.begin(), configs.end(),
                               [](const auto& c) { return c.name == "RECIPE_UPGRADE_RATIO_2_STAR"; }),
                configs.end());
  Press(view, kSpicyYakiniku);
  ShopRecipeDetailPanel* panel = view->recipeDetailPanel.get();
  // The value -1 marks a price that cannot be worked out. The panel shows it as a dash, and
  // Upgrade answers with the no-price message instead of a question.
  EXPECT_EQ(panel->currentData.realUpgradePriceWithStar, -1);
  EXPECT_EQ(panel->upgradePriceText->text(), "-");
  panel->Upgrade();
  Settle();
  EXPECT_EQ(view->shopWindowController->text(), recipeshop::kNoPrice);
  EXPECT_FALSE(view->shopWindowController->confirmShown());
  EXPECT_TRUE(Received("shop/53/upgrade").empty());
}

TEST_F(RecipeShopTest, AStarAboveThePlayersLevelListsWhatItNeeds) {
  data_->shell = 100000;
  ShopView* view = OpenShop();
  SubCategory(view, 3);  // noodles: Shoyu Ramen's second star needs level 2
  Press(view, 10);
  // The recipe is not owned yet, so the first press opens the unlock question and not the detail.
  // It has to be unlocked before its second star can be asked for.
  Confirm(view);
  ASSERT_EQ(Received("shop/10/unlock").size(), 1u);
  eng().RunSeconds(0.3f);
  // The same cell now opens the detail, because the item is unlocked. The wait above lets the
  // window of the unlock close first.
  Press(view, 10);
  ShopRecipeDetailPanel* panel = view->recipeDetailPanel.get();
  ASSERT_TRUE(panel->shown());
  EXPECT_FALSE(panel->currentData.canUnlockOrUpgrade);
  panel->Upgrade();
  Settle();
  EXPECT_EQ(view->shopWindowController->text(), "Reach level 2 to upgrade Shoyu Ramen");
  EXPECT_TRUE(Received("shop/10/upgrade").empty());
}

// ---------------------------------------------------------------- ingredients

TEST_F(RecipeShopTest, TheStepperIsCappedByShellsAndAPurchaseShowsTheServersStock) {
  ShopView* view = OpenShop();
  Tab(view, 2);
  const auto& subs = view->listSubCategoryOfIngredient;
  // Searches for the sub-category that holds rice instead of fixing its position, so the test
  // keeps working when the categories are reordered.
  for (std::size_t i = 0; i < subs.size(); ++i) {
    for (const ShopItemRef& item : subs[i].items) {
      if (item->id == kRice) SubCategory(view, static_cast<int>(i));
    }
  }
  Press(view, kRice);
  IngredientDetailPanel* panel = view->ingredientDetailPanel.get();
  ASSERT_TRUE(panel->shown());
  EXPECT_FALSE(view->PressingButton_ShopItem);
  EXPECT_EQ(panel->quantity->text(), "30");
  // The unit price is read from the panel and the cases are built from it. At 5 shells, three and
  // a half is 17 shells and allows 3, 15 allows exactly 3, and 14 allows only 2.
  const int unit = panel->currentItem.price;
  ASSERT_GT(unit, 0);

  // The plus button stops at what the shells pay for, an exact price included.
  struct Case {
    const char* what;
    int shells;
    int most;
  };
  const Case cases[] = {
      {"shells for three and a half", unit * 3 + unit / 2, 3},
      {"exactly three's price", unit * 3, 3},
      {"a shell short of three", unit * 3 - 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (panel->currentAmount > 1) Click(panel->minusButton.get());
    data_->shell = c.shells;
    // Four presses from 1 would reach 5 without a limit, so a smaller result shows that the shells
    // stopped it.
    for (int i = 0; i < 4; ++i) panel->IncreaseAmount();
    EXPECT_EQ(panel->currentAmount, c.most);
    EXPECT_EQ(panel->amountTxt->text(), std::to_string(c.most));
  }
  // The last case ended at 2, so a single press on minus brings the amount back to 1 for the
  // purchase.
  Click(panel->minusButton.get());
  EXPECT_EQ(panel->currentAmount, 1);

  // Five bought: "quantity" 5 sent, the server's stock shown in the panel and the cell.
  data_->shell = 100000;
  const std::int64_t serverShells = ServerShells();
  for (int i = 0; i < 4; ++i) panel->IncreaseAmount();
  ASSERT_EQ(panel->currentAmount, 5);
  panel->BuyQuestion();
  EXPECT_EQ(view->shopWindowController->text(),
            "Buy x5 Rice for " + std::string(kShell) + std::to_string(unit * 5) + "?");
  Confirm(view);
  const auto bought = Received("shop/61/buy");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Field(bought[0], "quantity"), "5");
  EXPECT_EQ(panel->quantity->text(), "35");
  // A purchase puts the stepper back to 1, so the next one does not repeat the larger amount by
  // accident.
  EXPECT_EQ(panel->currentAmount, 1);
  EXPECT_EQ(data_->shell, 100000 - unit * 5);
  EXPECT_EQ(ServerShells(), serverShells - unit * 5);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  Click(panel->backButton.get());
  Settle();
  EXPECT_EQ(CellOf(view, kRice)->_storeCountText->text(), "35");
}

TEST_F(RecipeShopTest, AnIngredientWithoutAPriceIsNotOffered) {
  ShopView* view = OpenShop();
  IngredientDetailPanel* panel = view->ingredientDetailPanel.get();
  // The detail is built by hand and shown directly, so no server answer is needed. Its category is
  // taken from an ingredient sub-category, as the ingredient panel is the one expected to open.
  DetailOfShopItemData free;
  free.id = kRice;
  free.name = "Rice";
  free.catID = view->listSubCategoryOfIngredient[0].category.id;
  free.price = 0;
  view->ShowDetailOfShopItem(free);
  ASSERT_TRUE(panel->shown());
  EXPECT_EQ(panel->buyIngredientPriceTxt->text(), "");
  // With a price of 0 no number of shells could set a limit, so the stepper has to stay at 1
  // instead of counting up freely.
  panel->IncreaseAmount();
  EXPECT_EQ(panel->currentAmount, 1);
  panel->BuyQuestion();
  Settle();
  EXPECT_EQ(view->shopWindowController->text(), recipeshop::kNoPrice);
  EXPECT_FALSE(view->shopWindowController->confirmShown());
  EXPECT_TRUE(Received("shop/61/buy").empty());
}

// ---------------------------------------------------------------- detail lists

std::vector<IngredientOfShopItem> NeededLines(int n) {
  std::vector<IngredientOfShopItem> out;
  for (int i = 0; i < n; ++i) {
    IngredientOfShopItem line;
    line.ingredientID = 61 + i;
    line.quantity = 5;
    line.ownedQuantity = i == 0 ? 12 : 3;
    line.name = "Line " + std::to_string(i);
    out.push_back(line);
  }
  return out;
}

// The rows the list shows now, in order, with their data index.
template <class Cell>
std::vector<std::pair<int, Cell*>> RowsInView(engine::RecyclingListView& list) {
  std::vector<std::pair<int, Cell*>> out;
  for (auto [index, go] : list.activeCells()) {
    if (go->activeSelf()) out.emplace_back(index, go->GetComponent<Cell>());
  }
  return out;
}

// The cast is unchecked, so the row has to be a UI object whose transform is a RectTransform.
float RowHeight(engine::GameObject* row) { return static_cast<engine::RectTransform*>(row->transform)->sizeDelta().y; }

TEST_F(RecipeShopTest, NeededIngredientsFillTwoARowAndScrollFromFive) {
  ShopView* view = OpenShop();
  IngredientScrollerInShopItem* list = view->recipeDetailPanel->ingredientsScroller.get();
  list->InitScroller(NeededLines(4));
  eng().RunFrames(2);  // the lock waits a frame
  // The list counts rows and not ingredients: four lines make two rows, and five make three with
  // the last one half filled.
  EXPECT_EQ(list->_scroller->numberOfCells(), 2);
  EXPECT_EQ(list->totalPage, 2);
  auto rows = RowsInView<IngredientForShopItemCell>(*list->_scroller);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(RowHeight(rows[0].second->gameObject), list->bigCellViewHeight);
  EXPECT_FALSE(list->scrollRect->enabled());
  EXPECT_FALSE(list->scrollbar->activeSelf());
  EXPECT_EQ(rows[0].second->recipe1Txt->text(), "12/5") << "no cap";
  EXPECT_EQ(rows[0].second->recipe2Txt->text(), "3/5");

  list->InitScroller(NeededLines(5));
  eng().RunFrames(2);
  EXPECT_EQ(list->_scroller->numberOfCells(), 3);
  rows = RowsInView<IngredientForShopItemCell>(*list->_scroller);
  ASSERT_EQ(rows.size(), 3u);
  // From five lines on the rows use the small height, while up to two rows get the big one. The
  // limit falls together with the point where scrolling is switched on.
  EXPECT_EQ(RowHeight(rows[2].second->gameObject), list->smallCellViewHeight);
  EXPECT_TRUE(list->scrollRect->enabled());
  EXPECT_TRUE(list->scrollbar->activeSelf());
  IngredientForShopItemCell* last = rows[2].second;
  EXPECT_FALSE(last->slot1Locked);
  // The fifth line takes the first slot of the third row. The second slot has no entry, so it is
  // locked and both its text and its image are cleared.
  EXPECT_TRUE(last->slot2Locked);
  EXPECT_EQ(last->recipe2Txt->text(), "");
  EXPECT_FALSE(last->recipe2Img->gameObject->activeSelf());
}

TEST_F(RecipeShopTest, AListOfFiveShownRightAfterOneOfFourStillScrolls) {
  ShopView* view = OpenShop();
  IngredientScrollerInShopItem* list = view->recipeDetailPanel->ingredientsScroller.get();
  list->InitScroller(NeededLines(4));
  list->InitScroller(NeededLines(5));  // the same frame: the first list's lock is still waiting
  eng().RunFrames(3);
  // The lock of the first list would switch scrolling off once its frame has passed. It must not
  // act any more when a longer list has taken its place.
  EXPECT_TRUE(list->scrollRect->enabled());
  EXPECT_TRUE(list->scrollbar->activeSelf());
}

TEST_F(RecipeShopTest, ScrollingALongIngredientListReusesRowsForTheRightEntries) {
  ShopView* view = OpenShop();
  IngredientScrollerInShopItem* list = view->recipeDetailPanel->ingredientsScroller.get();
  // 19 lines: ten short rows, more than the list shows; the last row has one.
  list->InitScroller(NeededLines(19));
  eng().RunFrames(2);
  const auto top = RowsInView<IngredientForShopItemCell>(*list->_scroller);
  ASSERT_FALSE(top.empty());
  ASSERT_LT(top.size(), 10u) << "only the rows in view are made";
  EXPECT_EQ(top.front().first, 0);
  // Remembers the row objects made for the top of the list. Finding at least one of them again at
  // the bottom shows that rows are reused and not created anew.
  std::vector<engine::GameObject*> made;
  for (auto& [index, cell] : top) made.push_back(cell->gameObject);

  // A normalized position of 0 is the bottom of the content and 1 is the top.
  list->scrollRect->SetVerticalNormalizedPosition(0);  // to the bottom
  eng().RunFrames(2);
  const auto bottom = RowsInView<IngredientForShopItemCell>(*list->_scroller);
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(bottom.back().first, 9);
  bool reused = false;
  for (auto& [index, cell] : bottom) {
    SCOPED_TRACE("row " + std::to_string(index));
    reused = reused || std::find(made.begin(), made.end(), cell->gameObject) != made.end();
    const int first = index * 2;
    EXPECT_EQ(cell->name1Txt->text(), "Line " + std::to_string(first));
    EXPECT_EQ(cell->recipe1Img->sprite, "ingredient_" + std::to_string(61 + first));
    if (index == 9) {
      // A row that showed two entries before now shows one and a locked, empty slot.
      EXPECT_TRUE(cell->slot2Locked);
      EXPECT_EQ(cell->recipe2Txt->text(), "");
      EXPECT_FALSE(cell->recipe2Img->gameObject->activeSelf());
    } else {
      EXPECT_FALSE(cell->slot2Locked);
      EXPECT_EQ(cell->name2Txt->text(), "Line " + std::to_string(first + 1));
      // The second slot holds the odd lines, so it is not the first line with its 12 owned and
      // reads "3/5" in each row.
      EXPECT_EQ(cell->recipe2Txt->text(), "3/5");
    }
  }
  EXPECT_TRUE(reused) << "the rows that left the view were handed out again";
}

TEST_F(RecipeShopTest, ReusedInvolvedRecipeAndSourceRowsShowTheirNewEntries) {
  ShopView* view = OpenShop();
  IngredientDetailPanel* panel = view->ingredientDetailPanel.get();
  RecipeInvolvedScroller* recipes = panel->recipeInvolvedScroller.get();
  IngredientSourceScroller* sources = panel->ingredientSourceScroller.get();
  // Rarities take turns, so a row re-used two entries on must change its sticker.
  const char* const rarities[] = {"common", "rare", "uncommon"};
  std::vector<RecipeInvolved> involved;
  std::vector<IngredientSource> places;
  for (int i = 0; i < 20; ++i) {
    RecipeInvolved r;
    r.id = 1 + i;
    r.name = "Recipe " + std::to_string(i);
    r.rarity = rarities[i % 3];
    involved.push_back(r);
    IngredientSource place;
    place.id = i;
    place.title = "Island " + std::to_string(i);
    places.push_back(place);
  }
  // The last source has no title: its row keeps what it showed.
  places.back().title.clear();
  recipes->InitScroller(involved);
  sources->InitScroller(places);
  eng().RunFrames(2);
  const auto firstRecipes = RowsInView<InvolvedRecipeCellView>(*recipes->_scroller);
  ASSERT_FALSE(firstRecipes.empty());
  // Fewer rows than entries means that the entries at the bottom have to be shown by rows that
  // served others before.
  ASSERT_LT(firstRecipes.size(), 20u);

  recipes->_scroller->scrollRect->SetVerticalNormalizedPosition(0);
  sources->_scroller->scrollRect->SetVerticalNormalizedPosition(0);
  eng().RunFrames(2);
  const auto shownRecipes = RowsInView<InvolvedRecipeCellView>(*recipes->_scroller);
  ASSERT_FALSE(shownRecipes.empty());
  EXPECT_EQ(shownRecipes.back().first, 19);
  for (auto& [index, cell] : shownRecipes) {
    SCOPED_TRACE("recipe row " + std::to_string(index));
    EXPECT_EQ(cell->recipeNameTxt->text(), "Recipe " + std::to_string(index));
    EXPECT_EQ(cell->recipeImg->sprite, "recipe_" + std::to_string(1 + index));
    // The expected sticker is worked out from the data index, so a row that kept the sticker of
    // its earlier entry would differ. Row 19 has index 1 in the cycle and needs the rare one.
    EXPECT_EQ(cell->stickyRarityImage->sprite,
              RaritySprite(rarities[index % 3], "sticker_common", "sticker_rare", "sticker_uncommon"));
  }
  const auto shownSources = RowsInView<IngredientSourceCellView>(*sources->_scroller);
  // The last row is skipped in the loop below, so at least two are needed for the loop to check
  // anything.
  ASSERT_GE(shownSources.size(), 2u);
  EXPECT_EQ(shownSources.back().first, 19);
  for (auto& [index, cell] : shownSources) {
    // Row 19 has no title of its own and shows whatever its reused row held before. Which text
    // that is depends on the scrolling, so afterwards it is only checked for not being empty.
    if (index == 19) continue;
    EXPECT_EQ(cell->titleText->text(), "Island " + std::to_string(index));
  }
  EXPECT_NE(shownSources.back().second->titleText->text(), "") << "an empty title leaves the row's text";

  // A new, short list starts again from its top.
  recipes->InitScroller({involved[4]});
  eng().RunFrames(1);
  const auto one = RowsInView<InvolvedRecipeCellView>(*recipes->_scroller);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first, 0);
  EXPECT_EQ(one[0].second->recipeNameTxt->text(), "Recipe 4");
}

}  // namespace
}  // namespace shopstest
