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
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/TableController.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/FurnitureShop.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Near;
using engine::desktop::Picture;

namespace {

constexpr int kTable2 = 179;
constexpr int kWall = 189;

class FurnitureShopWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override { GameData::Saver::SaveToken(SignInDirect("carpenter@example.org")); }

  // The player saved up: the server and the counter both hold the shells.
  void GiveShells(std::int64_t shells) {
    localserver::Database db;
    db.Open(std::filesystem::path(server_.dataDir()) / "kavra.db");
    db.Prepare("UPDATE players SET shell = ?").Bind(shells).Run();
    Ddol()->DataManager->shell = shells;
  }
  static ShowFurnitureDetailBtn* CellOf(FurnitureShopView* view, int id) {
    for (auto& cell : view->allFurniturePanel->_showFurnitureDetailBtnList) {
      if (cell->gameObject->activeInHierarchy() && cell->data && cell->data->id == id) return cell.get();
    }
    return nullptr;
  }
  static TableController* Table(int id) {
    for (TableController* t : engine::Object::FindObjectsOfType<TableController>()) {
      if (t->TableId() == id) return t;
    }
    return nullptr;
  }
  static bool Seated(int tableId) {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      if (c->selectedTable && c->selectedTable->TableId() == tableId) return true;
    }
    return false;
  }
  // The restaurant's wall of a style, when it shows.
  static engine::SpriteRenderer* Wall(const std::string& style) {
    for (StyleItem* item : engine::Object::FindObjectsOfType<StyleItem>()) {
      if (item->wallOrFloor == WallOrFloor::Wall && item->restaurantOrKitchen == RestaurantOrKitchen::Restaurant &&
          item->styleName == style && item->gameObject->activeInHierarchy()) {
        return item->GetComponentInChildren<engine::SpriteRenderer>();
      }
    }
    return nullptr;
  }
  static int PixelsOf(const Picture& shot, const std::string& sprite) {
    const engine::Color colour = engine::desktop::StableColor(sprite);
    int n = 0;
    for (int y = 0; y < shot.height(); y += 4) {
      for (int x = 0; x < shot.width(); x += 4) n += Near(shot.At(x, y), colour, 8);
    }
    return n;
  }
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
  ASSERT_TRUE(FramesUntil([] {
    return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ShipMenuView) &&
           !Active(ViewId::EnterGameVideo);
  }));
  Frames(30);
  GiveShells(40000);
  ASSERT_NE(Table(kTable2), nullptr);
  EXPECT_FALSE(Table(kTable2)->gameObject->activeInHierarchy()) << "not bought yet";

  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  ClickOn(Part(hud, "BtnRestaurantFurniture"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::RestaurantFurnitureView); }));
  auto* shop = dynamic_cast<FurnitureShopView*>(View(ViewId::RestaurantFurnitureView));
  ASSERT_NE(shop, nullptr);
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
  Shot("furniture-table-bought");

  // Close the shop: the next customers fill the new seat.
  ASSERT_TRUE(FramesUntil([shop] { return shop->canvasGroup->alpha == 1.0f; }));
  ClickOn(Part(shop->gameObject, "BtnClose"));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::RestaurantFurnitureView); }));
  ASSERT_TRUE(FramesUntil([] { return Seated(kTable2); }, 60 * 240)) << "nobody sat at the new table";
  Shot("furniture-table-seated");

  // The wall: tab 3, the American style bought; the room shows the new wall.
  const Picture before = Shot("furniture-wall-before");
  ASSERT_NE(Wall("Wooden"), nullptr);
  const std::string woodenSprite = Wall("Wooden")->sprite;
  const int woodenBefore = PixelsOf(before, woodenSprite);
  ASSERT_GT(woodenBefore, 100) << "the wooden wall shows";
  ClickOn(Part(hud, "BtnRestaurantFurniture"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::RestaurantFurnitureView); }));
  ASSERT_TRUE(FramesUntil([shop] { return shop->parentCategories.size() == 5 && shop->_viewCg->alpha == 1.0f; }));
  Frames(10);
  ClickOn(shop->cateFilter->cateToggles[2]->gameObject);
  ASSERT_TRUE(FramesUntil([shop] {
    return shop->decoratePanel->selectingFurnitureData && shop->decoratePanel->selectingFurnitureData->id == kWall;
  }));
  Frames(20);
  FurnitureStyleCellView* american = nullptr;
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
  EXPECT_LT(PixelsOf(after, woodenSprite), woodenBefore / 4) << "the wooden wall is gone";
  EXPECT_GT(PixelsOf(after, Wall("American")->sprite), 100) << "the american wall shows";
  EXPECT_EQ(Ddol()->DataManager->shell, 17000);
}

}  // namespace
