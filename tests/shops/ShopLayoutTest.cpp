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
#include "shops/DailySignInRewardView.h"
#include "shops/MissionView.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "shops/SkipAdWindowController.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

using Cate = GameData::CatePremiumShopID;

struct Box {
  float minX, minY, maxX, maxY;
  std::string name;
};

Box BoxOf(engine::Transform* t) {
  auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
  return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
          std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y), t->gameObject->name};
}

// Whether a player sees the object: active, and no window it sits in is closed.
bool Visible(engine::GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  for (engine::Transform* t = go->transform; t != nullptr; t = t->parent()) {
    for (auto* w : t->gameObject->GetComponents<engine::ToggleWindow>()) {
      if (w->state() == engine::ToggleWindow::State::Off) return false;
    }
  }
  return true;
}

// Every label of root, shown or not, holds its text.
void ExpectTextsFit(engine::GameObject* root) {
  for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true)) {
    if (label->GetComponentInParent<RewardWindow>() != nullptr) continue;  // the reward window lays itself out
    SCOPED_TRACE(label->gameObject->name + ": " + label->text());
    const engine::Vector2 box = label->rectTransform()->sizeDelta();
    const engine::Vector2 size = label->GetPreferredValues(label->text(), label->wordWrap() ? box.x : 100000.0f);
    EXPECT_LE(size.x, box.x);
    EXPECT_LE(size.y, box.y);
  }
}

// The buttons a player can press now sit apart, on the 1080 x 1920 screen.
// Those of an open window inside root are compared among themselves only.
void ExpectButtonsApart(engine::GameObject* root, engine::GameObject* window = nullptr) {
  std::vector<Box> boxes;
  for (engine::Button* b : (window ? window : root)->GetComponentsInChildren<engine::Button>()) {
    if (!Visible(b->gameObject)) continue;
    bool inOtherWindow = false;
    for (engine::Transform* t = b->transform->parent(); t != nullptr && t != (window ? window : root)->transform;
         t = t->parent()) {
      inOtherWindow = inOtherWindow || t->gameObject->GetComponent<engine::ToggleWindow>() != nullptr;
    }
    if (!inOtherWindow) boxes.push_back(BoxOf(b->transform));
  }
  EXPECT_GE(boxes.size(), 1u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    EXPECT_GE(a.minX, 0.0f) << a.name;
    EXPECT_GE(a.minY, 0.0f) << a.name;
    EXPECT_LE(a.maxX, 1080.0f) << a.name;
    EXPECT_LE(a.maxY, 1920.0f) << a.name;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& b = boxes[j];
      const bool apart = a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

class ShopLayoutTest : public ShopsTest {};

TEST_F(ShopLayoutTest, ThePremiumShopHoldsEveryCategoryAndItsWindows) {
  SignInAndRead();
  auto* shop = Open<PremiumShopView>(ViewId::PremiumShop);
  ASSERT_NE(shop, nullptr);
  for (Cate cate : {Cate::Bundles, Cate::Shells, Cate::Pearls, Cate::MiniGameTicket, Cate::GachaponToken,
                    Cate::SkipAds}) {
    SCOPED_TRACE(static_cast<int>(cate));
    shop->Press_Category(cate, nullptr);
    shop->TabOf(cate)->On();
    eng().RunFrames(2);
    for (const auto& cell : shop->ListOf(cate)->psCells) {
      cell->_tmpCooldown->SetText("Refreshes in 23h:59m:59s");
      cell->_tmpLeftLimitCounter->SetText("10/10");
    }
    ExpectTextsFit(shop->gameObject);
    ExpectButtonsApart(shop->gameObject);
  }
  // The pop-ups, each over the shop.
  shop->confirmBuyingPS->ShowConfirm_BuyOrUpgrade("Get 125 Skip-ad Tickets for \n3000<sprite name=\"pearl\">?", [] {});
  shop->moreFreePearlWindow->pearlToWatchAd = 500;
  shop->moreFreePearlWindow->ShowWindow();
  shop->moreFreePearlWindow->skipAdWindowController->window->TurnOn();
  shop->moreFreePearlWindow->skipAdWindowController->skipAdRemainTxt->SetText("Tickets remaining: 999");
  shop->notEnoughPearlW->TurnOn();
  eng().RunSeconds(0.3f);
  ExpectTextsFit(shop->gameObject);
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
  ASSERT_TRUE(PumpUntil([view] { return !view->rows().empty(); }));
  for (int tab : {0, 1}) {
    view->OnTabSelected(tab);
    eng().RunFrames(2);
    ExpectTextsFit(view->gameObject);
    ExpectButtonsApart(view->gameObject);
  }
  MissionItemViewData longest{1, "Promote the restaurant 200 times.", 10000, 10000, {221, 150000, {}}, true, true};
  view->rows().front()->Init(longest);
  ExpectTextsFit(view->gameObject);
}

TEST_F(ShopLayoutTest, TheCalendarHoldsItsDaysAndTheMakeUpWindow) {
  SignInAndRead();
  auto* view = Open<DailySignInRewardView>(ViewId::DailySignReward);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(PumpUntil([view] { return view->daysContainer->activeSelf(); }));
  view->days[0]->text_Ammount->SetText("+999.99K");
  view->makeUpTimeLeftText->SetText("Purchase chances left: 99");
  ExpectTextsFit(view->gameObject);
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
  ASSERT_TRUE(server.is_object());
  ASSERT_FALSE(PremiumLayout().categories.empty());
  for (const PremiumCategoryLayout& category : PremiumLayout().categories) {
    SCOPED_TRACE(category.id);
    std::vector<const nlohmann::json*> packages;
    for (const auto& p : server.at("packages")) {
      if (p.at("cat_id").get<int>() == category.id) packages.push_back(&p);
    }
    ASSERT_EQ(packages.size(), category.cells.size());
    for (std::size_t i = 0; i < packages.size(); ++i) {
      const nlohmann::json& p = *packages[i];
      const PremiumCellLayout& cell = category.cells[i];
      EXPECT_EQ(p.at("id").get<int>(), cell.package) << "cell " << i;
      // The word the cell pays with is the one the server sells the package for.
      const std::string currency = PurchasePackage(cell.package, cell.currency).Currency();
      if (p.value("is_free", false)) EXPECT_EQ(currency, "free");
      else if (category.id == static_cast<int>(Cate::MiniGameTicket)) {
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
