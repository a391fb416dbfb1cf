// The recipe shop in a real window, played with the mouse: opened from the
// HUD, paged through with its arrows, a recipe unlocked with the shell
// counter counting down, and the recipe then ordered by a customer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "restaurant/NormalCustomer.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/AllShopItemPanel.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;

namespace {

constexpr int kTamagoNigiri = 1;

class RecipeShopWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override { GameData::Saver::SaveToken(SignInDirect("galley@example.org")); }

  // The sprite's placeholder colour shows at the given points of the part.
  static void ExpectDrawn(const Picture& shot, engine::GameObject* part, const char* sprite,
                          std::vector<Vector2> at = {{0.02f, 0.5f}, {0.98f, 0.5f}}) {
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->name + " as " + sprite);
    const engine::Color colour = engine::desktop::StableColor(sprite);
    for (Vector2 f : at) {
      const Vector2 p = ScreenPointIn(static_cast<engine::RectTransform*>(part->transform), f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(p.x, p.y), colour, 12)) << Describe(shot.AtScreen(p.x, p.y));
    }
  }
  static ShowRecipeDetailButton* CellOf(ShopView* view, int itemId) {
    for (auto& cell : view->allShopItemPanel->showRecipeDetailButtons) {
      if (cell->gameObject->activeInHierarchy() && cell->currentItem && cell->currentItem->id == itemId) return cell.get();
    }
    return nullptr;
  }
  static NormalCustomer* Ordering(int recipeId) {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      if (c->currentState >= Restaurant::State::OrderWasMade && c->SelectedRecipeId() == recipeId) return c;
    }
    return nullptr;
  }
};

TEST_F(RecipeShopWindowTest, OpenedFromTheHudPagedThroughAndARecipeUnlockedForTheNextCustomers) {
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  DataManager* data = Ddol()->DataManager.get();
  // The player keeps the first recipe's Chilli in stock, as one who plays
  // on buys it: a diner whose dish cannot be cooked waits at the only table.
  OnServer([](localserver::Database& db) {
    db.Prepare(
          "INSERT INTO player_items (player_id, item_id, quantity) SELECT id, 97, 200 FROM players WHERE true "
          "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = quantity + 200")
        .Run();
  });
  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  engine::Text* shells = Part(Part(hud, "Shell"), "Amount")->GetComponent<engine::Text>();
  ASSERT_EQ(shells->text(), "4,996") << "a new player after the first table, stove and Chilli";

  ClickOn(Part(hud, "BtnRecipeShop"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShopRecipeView); }));
  auto* shop = dynamic_cast<ShopView*>(View(ViewId::ShopRecipeView));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(FramesUntil([shop] { return CellOf(shop, kTamagoNigiri) != nullptr; }));
  Frames(30);
  {
    const Picture shot = Shot("recipe-shop-open");
    ExpectDrawn(shot, shop->gameObject, "popup_background", {{0.01f, 0.5f}, {0.99f, 0.5f}, {0.5f, 0.005f}});
    // Tamago Nigiri waits to be unlocked: its cell on the open background.
    ExpectDrawn(shot, Part(CellOf(shop, kTamagoNigiri)->gameObject, "Open"), "shop_cell_open");
    ExpectDrawn(shot, Part(shop->subCateFilter->toggles[0]->gameObject, "On"), "sub_category_on", {{0.5f, 0.5f}});
  }

  // The arrows walk through the recipes' sub-categories and back.
  engine::GameObject* next = shop->allShopItemPanel->nextPageBtn.get();
  ClickOn(next);
  ASSERT_TRUE(FramesUntil([shop] { return shop->currentSubCateId == 1; }));
  ClickOn(next);
  ASSERT_TRUE(FramesUntil([shop] { return shop->currentSubCateId == 2; }));
  Frames(10);
  {
    const Picture shot = Shot("recipe-shop-paged");
    ExpectDrawn(shot, Part(shop->subCateFilter->toggles[2]->gameObject, "On"), "sub_category_on", {{0.5f, 0.5f}});
    EXPECT_EQ(CellOf(shop, kTamagoNigiri), nullptr) << "another sub-category's recipes";
  }
  ClickOn(shop->allShopItemPanel->backPageBtn.get());
  ClickOn(shop->allShopItemPanel->backPageBtn.get());
  ASSERT_TRUE(FramesUntil([shop] { return shop->currentSubCateId == 0 && CellOf(shop, kTamagoNigiri) != nullptr; }));
  Frames(20);

  // Unlock: the confirmation, then the counter counts down to 3,500.
  ClickOn(CellOf(shop, kTamagoNigiri)->gameObject);
  ShopWindowController* window = shop->shopWindowController.get();
  ASSERT_TRUE(FramesUntil([window] { return window->window->isFullyOn(); }));
  EXPECT_EQ(window->text(), "Unlock Tamago Nigiri for <sprite name=\"shell\">1.5K?");
  ExpectDrawn(Shot("recipe-shop-confirm"), window->gameObject, "popup_background", {{0.02f, 0.5f}, {0.98f, 0.5f}});
  ClickOn(window->unlockUpgradeBtn->gameObject);
  std::vector<std::string> counted{shells->text()};
  ASSERT_TRUE(FramesUntil([&] {
    if (counted.back() != shells->text()) counted.push_back(shells->text());
    return shells->text() == "3,496";
  }));
  EXPECT_GE(counted.size(), 3u) << "the counter counts through values on its way down";
  EXPECT_EQ(data->shell, 3496);
  ASSERT_TRUE(FramesUntil([window] { return !window->isOpen(); }));
  EXPECT_FALSE(CellOf(shop, kTamagoNigiri)->_lockIcon->activeSelf());

  // Back in the restaurant a customer orders it.
  ClickOn(Part(shop->gameObject, "BtnClose"));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::ShopRecipeView); }));
  // Customers pick among the orderable recipes at random when they sit down,
  // and at the only table one sits down every two minutes or so: give them
  // half an hour. What the room did meanwhile is said when none ordered it.
  std::set<int> ordered;
  const auto orders = [&ordered] {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      const auto state = c->currentState;
      if (state >= Restaurant::State::OrderWasMade && state <= Restaurant::State::Eating) {
        ordered.insert(c->SelectedRecipeId());
      }
    }
    return ordered.count(kTamagoNigiri) > 0;
  };
  ASSERT_TRUE(FramesUntil(orders, 60 * 60 * 30)) << "no customer ordered the unlocked recipe; orderable: " << [&] {
    std::string ids;
    for (const auto& r : data->profileData.orderableRecipes) ids += std::to_string(r.id) + " ";
    ids += "; ordered meanwhile:";
    for (int id : ordered) ids += " " + std::to_string(id);
    ids += "; in the room (state):";
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      ids += " " + std::to_string(static_cast<int>(c->currentState));
    }
    return ids;
  }();
}

}  // namespace
