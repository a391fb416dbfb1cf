// The daily features on a portrait phone screen: every text fits its box
// (with the server's longest texts in it), the controls a player can reach
// sit apart on the screen, and the premium shop's layout sells the server's
// packages in the server's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Widgets/RewardWindow.h"
#include "local_server/EmbeddedContent.h"
#include "shops/AllShopItemPanel.h"
#include "shops/DailySignInRewardView.h"
#include "missions/MissionView.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "ads/SkipAdWindowController.h"
#include "shops/ToogleSubcategory.h"
#include "tests/shops/ShopsFixture.h"
#include "tests/support/LayoutChecks.h"

namespace shopstest {
namespace {

using Cate = GameData::CatePremiumShopID;

using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

// Fills the daily features with wide texts and measures the result on the fixture's portrait
// canvas. Each layout test signs in, opens its view, waits for server data where the view needs
// it, writes long texts into the labels and passes the root to the shared fit and spacing checks.
// Writing comes after loading, so the server's values do not replace the test's. The last test
// opens no view and compares the premium layout table with the package list embedded for the
// server.
class ShopLayoutTest : public ShopsTest {};

TEST_F(ShopLayoutTest, ThePremiumShopHoldsEveryCategoryAndItsWindows) {
  SignInAndRead();
  auto* shop = Open<PremiumShopView>(ViewId::PremiumShop);
  ASSERT_NE(shop, nullptr);
  for (Cate cate : {Cate::Bundles, Cate::Shells, Cate::Pearls, Cate::MiniGameTicket, Cate::GachaponToken,
                    Cate::SkipAds}) {
    SCOPED_TRACE(static_cast<int>(cate));
    // The category is chosen by a direct call instead of a tap on its tab, so the tab is switched
    // on by hand as well.
    shop->Press_Category(cate, nullptr);
    shop->TabOf(cate)->On();
    eng().RunFrames(2);
    // All the category's cells get the long cooldown and limit texts, so the check does not depend
    // on which packages happen to be limited or cooling down.
    for (const auto& cell : shop->ListOf(cate)->psCells) {
      cell->_tmpCooldown->SetText("Refreshes in 23h:59m:59s");
      cell->_tmpLeftLimitCounter->SetText("10/10");
    }
    ExpectTextsFit(shop->gameObject);
    ExpectButtonsApart(shop->gameObject);
  }
  // The pop-ups, each over the shop.
  shop->confirmBuyingPS->ShowConfirm_BuyOrUpgrade("Get 125 Skip-ad Tickets for \n3000<sprite name=\"pearl\">?", [] {});
  // Set before the window is shown, so that the three-digit amount is in place when it opens.
  shop->moreFreePearlWindow->pearlToWatchAd = 500;
  shop->moreFreePearlWindow->ShowWindow();
  shop->moreFreePearlWindow->skipAdWindowController->window->TurnOn();
  shop->moreFreePearlWindow->skipAdWindowController->skipAdRemainTxt->SetText("Tickets remaining: 999");
  shop->notEnoughPearlW->TurnOn();
  // Gives the windows time to finish opening before they are measured. All four are open together,
  // so one pass over the shop covers their texts.
  eng().RunSeconds(0.3f);
  ExpectTextsFit(shop->gameObject);
  // Buttons are compared one window at a time: the open windows lie over each other and over the
  // shop, where buttons of different windows may well share a spot.
  for (engine::GameObject* window :
       {shop->confirmBuyingPS->gameObject, shop->moreFreePearlWindow->gameObject,
        shop->moreFreePearlWindow->skipAdWindowController->gameObject, shop->notEnoughPearlW->gameObject}) {
    SCOPED_TRACE(window->name);
    ExpectButtonsApart(shop->gameObject, window);
  }
}

TEST_F(ShopLayoutTest, TheTasksViewHoldsItsLongestRows) {
  SignInAndRead();
  auto* view = Open<MissionView>(ViewId::MissionView);
  ASSERT_NE(view, nullptr);
  // The rows arrive with the server's answer, and the call to front() further down needs at least
  // one of them.
  ASSERT_TRUE(PumpUntil([view] { return !view->rows().empty(); }));
  for (int tab : {0, 1}) {
    view->OnTabSelected(tab);
    eng().RunFrames(2);
    ExpectTextsFit(view->gameObject);
    ExpectButtonsApart(view->gameObject);
  }
  // A made-up row with a long sentence and five- and six-digit numbers goes straight into the
  // first row, so the check does not wait for a player with such progress.
  MissionItemViewData longest{1, "Promote the restaurant 200 times.", 10000, 10000, {221, 150000, {}}, true, true};
  view->rows().front()->Init(longest);
  ExpectTextsFit(view->gameObject);
}

// The recipe shop's sub-category row holds the server's names on both tabs
// ("Vegetables, Fruits & Drinks" the longest).
TEST_F(ShopLayoutTest, TheRecipeShopsSubCategoryRowHoldsTheServersNames) {
  SignInAndRead();
  auto* view = Open<ShopView>(ViewId::ShopRecipeView);
  ASSERT_NE(view, nullptr);
  // The sub-category names come from the server, and before they arrive there is nothing in the
  // row to measure.
  ASSERT_TRUE(PumpUntil([view] { return !view->listSubCategoryOfIngredient.empty(); }));
  for (engine::Toggle* tab : {view->cateFilter->_category1Toggle.get(), view->cateFilter->_category2Toggle.get()}) {
    tab->SetIsOn(true);
    eng().RunSeconds(0.3f);
    // The row has to be showing on both tabs, or the fit check would measure something the player
    // does not see.
    ASSERT_TRUE(view->subCateGroup->activeInHierarchy());
    ExpectTextsFit(view->subCateGroup.get());
  }
  // After the loop the second tab is still on, so the toggles hold its names. Finding the longest
  // one among them proves that the loop measured it and did not pass on shorter names.
  bool longest = false;
  for (const auto& toggle : view->subCateFilter->toggles) {
    longest = longest || toggle->tmpName->text() == "Vegetables, Fruits & Drinks";
  }
  EXPECT_TRUE(longest) << "the ingredients' row was checked";
}

TEST_F(ShopLayoutTest, TheCalendarHoldsItsDaysAndTheMakeUpWindow) {
  SignInAndRead();
  auto* view = Open<DailySignInRewardView>(ViewId::DailySignReward);
  ASSERT_NE(view, nullptr);
  // The days' container turning active is the sign that the calendar has its data. Texts written
  // earlier could be replaced when it fills.
  ASSERT_TRUE(PumpUntil([view] { return view->daysContainer->activeSelf(); }));
  view->days[0]->text_Ammount->SetText("+999.99K");
  view->makeUpTimeLeftText->SetText("Purchase chances left: 99");
  ExpectTextsFit(view->gameObject);
  // The calendar's own buttons are checked before the make-up window opens over them. After that
  // only the window's buttons are compared.
  ExpectButtonsApart(view->gameObject);
  view->ShowWindow_Makeup();
  eng().RunSeconds(0.3f);
  ExpectButtonsApart(view->gameObject, view->makeUpWindow->gameObject);
}

TEST_F(ShopLayoutTest, ThePremiumShopsCellsSellTheServersPackagesInTheServersOrder) {
  nlohmann::json server;
  for (const auto& file : localserver::EmbeddedContent()) {
    if (file.name == "premium_shop.json") server = nlohmann::json::parse(file.text);
  }
  // A missing premium_shop.json would leave the value null, and the test stops here instead of
  // failing inside the lookups below.
  ASSERT_TRUE(server.is_object());
  // With an empty layout the loop would compare nothing and the test would still pass.
  ASSERT_FALSE(PremiumLayout().categories.empty());
  for (const PremiumCategoryLayout& category : PremiumLayout().categories) {
    SCOPED_TRACE(category.id);
    // Holds pointers into the parsed document, which stays unchanged for the whole test. They keep
    // the file's order, and that is the order the cells have to match.
    std::vector<const nlohmann::json*> packages;
    for (const auto& p : server.at("packages")) {
      if (p.at("cat_id").get<int>() == category.id) packages.push_back(&p);
    }
    // The loop below uses one index for both lists, so a difference in length has to end the test
    // first.
    ASSERT_EQ(packages.size(), category.cells.size());
    for (std::size_t i = 0; i < packages.size(); ++i) {
      const nlohmann::json& p = *packages[i];
      const PremiumCellLayout& cell = category.cells[i];
      EXPECT_EQ(p.at("id").get<int>(), cell.package) << "cell " << i;
      // The word the cell pays with is the one the server sells the package for.
      const std::string currency = PurchasePackage(cell.package, cell.currency).Currency();
      // The order of the cases matters: free comes before the prices, and pearls before shells. A
      // missing price counts as 0, so a package with only price_pearl 300 expects "pearl", and one
      // with neither price expects "money".
      if (p.value("is_free", false)) EXPECT_EQ(currency, "free");
      else if (category.id == static_cast<int>(Cate::MiniGameTicket)) {
        // Ticket packages have to carry both prices, so the cell's currency is not held to a
        // single word.
        EXPECT_GT(p.value("price_pearl", 0), 0) << cell.package;
        EXPECT_GT(p.value("price_shell", 0), 0) << cell.package;
      } else if (p.value("price_pearl", 0) > 0) EXPECT_EQ(currency, "pearl") << cell.package;
      else if (p.value("price_shell", 0) > 0) EXPECT_EQ(currency, "shell") << cell.package;
      else EXPECT_EQ(currency, "money") << cell.package;
    }
  }
}

}  // namespace
}  // namespace shopstest
