// The restaurant furniture shop in a real window, played with the mouse:
// opened from the HUD, a table bought that then stands in the dining room
// and seats the next customer, and a new wall style bought that changes
// the room.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/TableController.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/AllFurniturePanel.h"
#include "shops/CategoryFilter.h"
#include "shops/DecorateStyleScroller.h"
#include "shops/FurnitureDecorateShop.h"
#include "shops/FurnitureDecorateStyleCellView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurnitureShopView.h"
#include "shops/FurnitureStyleCellView.h"
#include "shops/RFurnitureDetail.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShowFurnitureDetailBtn.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Near;
using engine::desktop::Picture;

namespace {

// Plays one session through two purchases with the same shop view, first a table and then a wall
// style. Lookup helpers search the live scene and give null or false until the wanted object is
// there, so the test also uses them as wait conditions. Purchases are confirmed both in the game's
// state and by comparing screenshot points with each sprite's placeholder colour. Order matters:
// the shells are granted once the restaurant is up, and the second balance check builds on the
// first purchase.
constexpr int kTable2 = 179;
// The id the decorate panel must have selected before a style is looked up, so that the styles
// searched are the wall's.
constexpr int kWall = 189;
// Points on the wall clear of its label, within the window.
constexpr engine::Vector2 kOnWall{0.45f, 0.3f};

class FurnitureShopWindowTest : public desktoptest::GameWindowTest {
 protected:
  // The token is saved ahead of the launch, so the test body only waits for the restaurant and
  // does not sign in through the window.
  void BeforeLaunch() override {
    const std::string token = SignInDirect("carpenter@example.org");
    GameData::Saver::SaveToken(token);
    PastTheFirstDay(token);
  }

  // The player saved up: the server and the counter both hold the shells.
  void GiveShells(std::int64_t shells) {
    // There is no WHERE clause, so every player row gets the amount.
    OnServer([shells](localserver::Database& db) { db.Prepare("UPDATE players SET shell = ?").Bind(shells).Run(); });
    // The client holds its own balance, which the later checks read. It is reached through Ddol(),
    // so call this only once the game is running.
    Ddol()->DataManager->shell = shells;
  }
  // Cells that are hidden or have no data are passed over, so null means the item cannot be
  // clicked yet.
  static ShowFurnitureDetailBtn* CellOf(FurnitureShopView* view, int id) {
    for (auto& cell : view->allFurniturePanel->_showFurnitureDetailBtnList) {
      if (cell->gameObject->activeInHierarchy() && cell->data && cell->data->id == id) return cell.get();
    }
    return nullptr;
  }
  // The search includes inactive objects, because a table that is not bought yet is in the scene
  // but switched off.
  static TableController* Table(int id) {
    for (TableController* t : engine::Object::FindObjectsOfType<TableController>(true)) {
      if (t->TableId() == id) return t;
    }
    return nullptr;
  }
  // Goes by the table a customer has selected, not by where the customer stands.
  static bool Seated(int tableId) {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      if (c->selectedTable && c->selectedTable->TableId() == tableId) return true;
    }
    return false;
  }
  // The table's own picture (not its dish).
  static engine::SpriteRenderer* TableLook(int id) {
    TableController* table = Table(id);
    if (table == nullptr || !table->restaurantFo) return nullptr;
    for (engine::SpriteRenderer* r : table->restaurantFo->GetComponentsInChildren<engine::SpriteRenderer>()) {
      // An empty sprite has no name to derive a placeholder colour from, so such renderers are
      // skipped along with the dish.
      if (r != table->_foodIcon.get() && !r->sprite.empty()) return r;
    }
    return nullptr;
  }
  // The restaurant's wall of a style, when it shows.
  static engine::SpriteRenderer* Wall(const std::string& style) {
    for (StyleItem* item : engine::Object::FindObjectsOfType<StyleItem>(true)) {
      // Inactive items are searched too, so the active check is what makes null mean that this
      // style is not showing.
      if (item->wallOrFloor == WallOrFloor::Wall && item->restaurantOrKitchen == RestaurantOrKitchen::Restaurant &&
          item->styleName == style && item->gameObject->activeInHierarchy()) {
        return item->GetComponentInChildren<engine::SpriteRenderer>();
      }
    }
    return nullptr;
  }
  // How many of the sprite's sample points, near its corners, show its colour.
  static int DrawnPoints(const Picture& shot, const engine::SpriteRenderer* look, engine::Vector2 at = {0.9f, 0.7f}) {
    const engine::Camera* camera = engine::Camera::main();
    // With nothing to look at the count is 0, so a null renderer fails a check for 4 but would
    // pass a check for 0.
    if (camera == nullptr || look == nullptr) return 0;
    // The placeholder's colour under the renderer's tint.
    engine::Color colour = engine::desktop::StableColor(look->sprite);
    // The tint multiplies each channel: a placeholder red of 0.8 under a tint of 0.5 is expected
    // as 0.4 on screen.
    colour = {colour.r * look->color.r, colour.g * look->color.g, colour.b * look->color.b, 1.0f};
    const engine::Vector3 centre = look->transform->position();
    const engine::Vector2 half = look->size * 0.5f;
    int n = 0;
    // The offsets are fractions of the half size. A 4 by 2 sprite centred on the origin, with the
    // default 0.9 and 0.7, is sampled at x = ±1.8 and y = ±0.7.
    for (engine::Vector2 f : {engine::Vector2{-at.x, at.y}, engine::Vector2{at.x, at.y}, engine::Vector2{-at.x, -at.y},
                              engine::Vector2{at.x, -at.y}}) {
      const engine::Vector3 p = camera->WorldToScreenPoint({centre.x + f.x * half.x, centre.y + f.y * half.y, 0});
      n += Near(shot.AtScreen(p.x, p.y), colour, 12);
    }
    return n;
  }
  // Each active scroller entry is a row holding several style cells, hence the two loops. A style
  // whose row is not active is not found.
  FurnitureStyleCellView* StyleCell(DecorateStyleScroller* list, const std::string& name) {
    for (auto [index, go] : list->_scroller->activeCells()) {
      for (auto& cell : go->GetComponent<FurnitureDecorateStyleCellView>()->_rowCellViews) {
        if (cell->gameObject->activeInHierarchy() && cell->style() && cell->style()->styleName == name) return cell.get();
      }
    }
    return nullptr;
  }
};

TEST_F(FurnitureShopWindowTest, ATableBoughtSeatsTheNextCustomerAndANewWallChangesTheRoom) {
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  // Enough for both purchases: 40000 less 20000 for the table leaves 20000, and 3000 for the wall
  // leaves 17000.
  GiveShells(40000);
  ASSERT_NE(Table(kTable2), nullptr);
  EXPECT_FALSE(Table(kTable2)->gameObject->activeInHierarchy()) << "not bought yet";

  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  ClickOn(Part(hud, "BtnRestaurantFurniture"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::RestaurantFurnitureView); }));
  auto* shop = dynamic_cast<FurnitureShopView*>(View(ViewId::RestaurantFurnitureView));
  ASSERT_NE(shop, nullptr);
  // The view can be active before its cells are filled, so the cell gets its own wait ahead of the
  // click.
  ASSERT_TRUE(FramesUntil([shop] { return CellOf(shop, kTable2) != nullptr; }));
  Frames(20);
  Shot("furniture-shop-open");

  // Table 2: its detail, Unlock, Yes; the shop steps aside and the table stands in the room.
  ClickOn(CellOf(shop, kTable2)->gameObject);
  ASSERT_TRUE(FramesUntil([shop] { return shop->detailPanel->shown(); }));
  Frames(20);
  EXPECT_EQ(shop->detailPanel->upgradeOrUnlockTxt->text(), "Unlock");
  ClickOn(shop->detailPanel->buyOrUpgradeButton->gameObject);
  ASSERT_TRUE(FramesUntil([shop] { return shop->infoWindow->confirmShown() && shop->infoWindow->window->isFullyOn(); }));
  Shot("furniture-shop-confirm");
  ClickOn(shop->infoWindow->yesButton->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Table(kTable2)->gameObject->activeInHierarchy(); }));
  EXPECT_EQ(Ddol()->DataManager->shell, 20000);
  Frames(10);
  // The picture needs the shop fully transparent, or it would cover the room. The limit is only 5
  // frames because 10 have already passed.
  ASSERT_TRUE(FramesUntil([shop] { return shop->canvasGroup->alpha == 0.0f; }, 5));
  EXPECT_EQ(DrawnPoints(Shot("furniture-table-bought"), TableLook(kTable2)), 4) << "the new table stands in the room";

  // Close the shop: the next customers fill the new seat.
  ASSERT_TRUE(FramesUntil([shop] { return shop->canvasGroup->alpha == 1.0f; }));
  ClickOn(Part(shop->gameObject, "BtnClose"));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::RestaurantFurnitureView); }));
  // Customers come in their own time, so the limit is generous: 14400 frames, or four minutes at
  // 60 frames a second.
  ASSERT_TRUE(FramesUntil([] { return Seated(kTable2); }, 60 * 240)) << "nobody sat at the new table";
  Shot("furniture-table-seated");

  // The wall: tab 3, the American style bought; the room shows the new wall.
  const Picture before = Shot("furniture-wall-before");
  ASSERT_NE(Wall("Wooden"), nullptr);
  // Kept for the final check: once the style changes, Wall("Wooden") no longer finds it, yet its
  // sprite, size and position are still needed to sample the same spots.
  engine::SpriteRenderer* wooden = Wall("Wooden");
  ASSERT_EQ(DrawnPoints(before, wooden, kOnWall), 4) << "the wooden wall shows";
  ClickOn(Part(hud, "BtnRestaurantFurniture"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::RestaurantFurnitureView); }));
  // The category toggles are indexed next, so the categories must have arrived and the view must
  // be fully opaque.
  ASSERT_TRUE(FramesUntil([shop] { return shop->parentCategories.size() == 5 && shop->_viewCg->alpha == 1.0f; }));
  Frames(10);
  ClickOn(shop->cateFilter->cateToggles[2]->gameObject);
  ASSERT_TRUE(FramesUntil([shop] {
    return shop->decoratePanel->selectingFurnitureData && shop->decoratePanel->selectingFurnitureData->id == kWall;
  }));
  Frames(20);
  FurnitureStyleCellView* american = nullptr;
  // The assignment inside the condition is intended: the wait ends on the first non-null cell and
  // leaves it in american.
  ASSERT_TRUE(FramesUntil([&] { return (american = StyleCell(shop->decoratePanel->styleScroller.get(), "American")); }));
  Shot("furniture-wall-styles");
  ClickOn(american->buyButton->gameObject);
  ASSERT_TRUE(FramesUntil([shop] { return shop->infoWindow->confirmShown() && shop->infoWindow->window->isFullyOn(); }));
  ClickOn(shop->infoWindow->yesButton->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Wall("American") != nullptr; }));
  ASSERT_TRUE(FramesUntil([shop] { return shop->canvasGroup->alpha == 1.0f; }));
  ClickOn(Part(shop->gameObject, "BtnClose"));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::RestaurantFurnitureView); }));
  Frames(20);
  const Picture after = Shot("furniture-wall-after");
  // None of the four points may still match, so even one spot of the old colour fails the check.
  EXPECT_EQ(DrawnPoints(after, wooden, kOnWall), 0) << "the wooden wall is gone";
  EXPECT_EQ(DrawnPoints(after, Wall("American"), kOnWall), 4) << "the american wall shows";
  EXPECT_EQ(Ddol()->DataManager->shell, 17000);
}

}  // namespace
