// The wiki in a real window, played with the mouse: opened from the HUD's
// left menu, the cashier's wages raised for shells, and the visor equipped
// on its accessories page, after which the cashier standing at the till in
// the restaurant is drawn wearing it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/FurnitureInfoWindow.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "wiki/WikiPanels.h"
#include "wiki/WikiView.h"

using desktoptest::Near;
using engine::desktop::Picture;

namespace {

constexpr int kCashier = 5;
constexpr int kVisor = 504;

class WikiWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    // A returning player with the cashier hired, its visor won and shells to spend.
    GameData::Saver::SaveToken(SignInDirect("wiki-window@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      db.Prepare("UPDATE players SET shell = 50000").Run();
      db.Prepare(
            "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
            "SELECT id, ?1, 1, '2026-01-01T00:00:00Z' FROM players")
          .Bind(kCashier)
          .Run();
      db.Prepare(
            "INSERT INTO player_accessories (player_id, accessory_id, obtained_at) "
            "SELECT id, ?1, '2026-01-01T00:00:00Z' FROM players")
          .Bind(kVisor)
          .Run();
    }));
  }

  static Wiki::WikiView* Wiki() { return dynamic_cast<Wiki::WikiView*>(View(ViewId::WikiView)); }
  static engine::SpriteRenderer* CashierLook() {
    auto* roster = engine::Object::FindObjectOfType<Manager::StaffController>();
    if (roster == nullptr || !roster->cashierController) return nullptr;
    return roster->cashierController->autoAnimation->spriteRenderer.get();
  }
  static Wiki::AllPagePanel_Button* CellOf(int id) {
    for (auto& cell : Wiki()->allStaffPanel->detailButtons) {
      if (cell && cell->gameObject->activeInHierarchy() && cell->data.id == id) return cell.get();
    }
    return nullptr;
  }
  // How many points near the sprite's lower corners and sides (clear of its
  // name, and of the HUD's button over the till's top corner) show its colour.
  static int DrawnPoints(const Picture& shot, const engine::SpriteRenderer* look) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || look == nullptr) return 0;
    engine::Color colour = engine::desktop::StableColor(look->sprite);
    colour = {colour.r * look->color.r, colour.g * look->color.g, colour.b * look->color.b, 1.0f};
    const engine::Vector3 c = look->transform->position();
    const engine::Vector2 half = look->size * 0.5f;
    int n = 0;
    for (engine::Vector2 f : {engine::Vector2{-0.8f, -0.3f}, engine::Vector2{0.8f, -0.3f},
                              engine::Vector2{-0.8f, -0.7f}, engine::Vector2{0.8f, -0.7f}}) {
      const engine::Vector3 p = camera->WorldToScreenPoint({c.x + f.x * half.x, c.y + f.y * half.y, 0});
      n += Near(shot.AtScreen(p.x, p.y), colour, 12);
    }
    return n;
  }
  // The points of the cashier's look drawn in a picture taken while one frame
  // of it shows (the frames change every quarter second).
  int DrawnAtTheTill(const std::string& name) {
    int drawn = 0;
    for (int attempt = 0; attempt < 10 && drawn < 4; ++attempt) {
      Frames(3);
      const std::string before = CashierLook()->sprite;
      const Picture till = Shot(name);
      if (CashierLook()->sprite == before) drawn = DrawnPoints(till, CashierLook());
    }
    return drawn;
  }
};

TEST_F(WikiWindowTest, RaiseTheCashiersWagesAndSeeItWearTheVisorAtTheTill) {
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  ASSERT_TRUE(FramesUntil([] { return CashierLook() != nullptr && CashierLook()->isActiveAndEnabled(); }, 600));
  ASSERT_TRUE(FramesUntil([] { return !Ddol()->DataManager->accessoryUnlock.empty(); }, 600))
      << "the restaurant read the accessories";
  Frames(30);
  EXPECT_EQ(CashierLook()->sprite.find("visor"), std::string::npos) << CashierLook()->sprite;
  EXPECT_EQ(DrawnAtTheTill("wiki-cashier-plain"), 4) << "the plain look at the till";

  // The wiki from the HUD's left menu opens on the staff list.
  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnWiki"), 20);
  ASSERT_TRUE(FramesUntil([] { return Wiki() != nullptr && CellOf(kCashier) != nullptr; }));
  Frames(30);
  const Picture list = Shot("wiki-staff-list");
  ExpectPictureDrawn(list, static_cast<engine::RectTransform*>(CellOf(kCashier)->bearImage->transform),
                     "cashier idle 1");

  // The cashier's page: Raise wages, Yes.
  ClickOn(CellOf(kCashier)->gameObject);
  Wiki::StaffDetailPanel* detail = Wiki()->staffDetailPanel.get();
  ASSERT_TRUE(FramesUntil([detail] { return detail->detailData.id == kCashier; }));
  Frames(20);
  const std::int64_t shells = Ddol()->DataManager->shell;
  ClickOn(detail->raiseWagesButton->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Wiki()->confirmWindow->confirmShown(); }));
  Frames(20);
  Shot("wiki-raise-confirm");
  ClickOn(Wiki()->confirmWindow->yesButton->gameObject);
  ASSERT_TRUE(FramesUntil([detail] { return detail->detailData.star == 2; }));
  Frames(20);
  EXPECT_EQ(Ddol()->DataManager->shell, shells - 10500);  // trunc(7000 x 1.5)
  EXPECT_EQ(detail->currentStarTxtInUpgrade->text(), "2");
  Shot("wiki-raised");

  // Its accessories: the visor slot, then the wiki closed.
  ClickOn(Part(Wiki()->gameObject, "TabAccessories"));
  auto* accessories = dynamic_cast<Wiki::AccessoriesDetailPanel*>(
      Wiki()->Mapping()->Find(Wiki::StaffViewType::Staff_Accessory)->_view.get());
  ASSERT_NE(accessories, nullptr);
  ASSERT_TRUE(FramesUntil([accessories] { return accessories->_items.size() == 2; }));
  Frames(20);
  ClickOn(accessories->_items[1]->gameObject);
  ASSERT_TRUE(FramesUntil([accessories] { return accessories->_items[1]->_isEquipped; }));
  Frames(20);
  const Picture page = Shot("wiki-visor-equipped");
  ExpectPictureDrawn(page, static_cast<engine::RectTransform*>(accessories->bearImage->transform),
                     "cashier visor idle 1");
  ClickOn(Part(Wiki()->gameObject, "BtnClose"));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::WikiView); }));

  // At the till the cashier wears it.
  ASSERT_TRUE(FramesUntil([] { return CashierLook()->sprite.find("visor") != std::string::npos; }, 120))
      << CashierLook()->sprite;
  EXPECT_EQ(DrawnAtTheTill("wiki-cashier-visor"), 4) << CashierLook()->sprite;
  EXPECT_NE(CashierLook()->sprite.find("visor"), std::string::npos) << CashierLook()->sprite;
}

}  // namespace
