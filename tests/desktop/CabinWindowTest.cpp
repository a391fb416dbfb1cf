// The cabin in a real window, played with the mouse: from the restaurant's
// HUD through the travel pop-up into the cabin, a chair bought in the shop,
// dragged out of the storage bar onto the floor, dragged again, turned and
// stored, a chest placed, the bear walking round it once the editor is
// closed, and the second room bought. Each step is checked on the window's
// pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cabin/Bear.h"
#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "cabin/Cameras.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/nav/Navigation.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Buttons/Clickable.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "server/Saver.h"
#include "local_server/Database.h"
#include "minigames/UIGameManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using engine::desktop::StableColor;

namespace {

class CabinWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    // A player who signed in before, with the shells for the second room.
    GameData::Saver::SaveToken(SignInDirect("cabin-boy@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      // The room, the chair and the chest, and the first table and stove
      // (15,000 each) and the Chilli (4) the entry loading buys for a
      // first-level player.
      db.Prepare("UPDATE players SET shell = ?").Bind(150000 + 1200 + 2000 + 2 * 15000 + 4).Run();
    }));
  }

  static engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }
  static Cabin::CabinGameManager* Cabin() { return Cabin::CabinGameManager::Current(); }
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
  template <class P>
  static P* Popup(MiniGame::PopupType type) {
    return Frame() != nullptr ? dynamic_cast<P*>(Frame()->GetPopupBase(type)) : nullptr;
  }
  static Cabin::UIGameView* View() {
    return Frame() != nullptr ? dynamic_cast<Cabin::UIGameView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay))
                              : nullptr;
  }
  // The centre of a cell of room 1's floor.
  static Vector3 Cell(int x, int y) {
    const Vector3 o = Cabin()->_rooms.rooms[0].groupFloorLv->transform->position();
    return {o.x + static_cast<float>(x) + 0.5f, o.y + static_cast<float>(y) + 0.5f, 0};
  }

  void Click(const engine::Component* part) {
    ASSERT_NE(part, nullptr);
    ClickOn(part->gameObject, 20);
  }
  void ClickWorld(Vector3 world) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, OnScreen(world), why)) << why;
    Frames(20);
  }
  // A mouse drag from one screen point to another in steps, release at the end.
  void Swipe(Vector2 from, Vector2 to, int steps = 12) {
    MouseDrag(from, to, steps);
    Frames(1);
  }
  Picture Shot(const std::string& name) { return GameWindowTest::Shot("cabin-" + name); }
  // A world point shows the sprite (clear of the name the drawer writes in its middle).
  static bool Shows(const Picture& shot, Vector3 world, const std::string& sprite, int tolerance = 14) {
    const Vector2 at = OnScreen(world);
    return Near(shot.AtScreen(at.x, at.y), StableColor(sprite), tolerance);
  }
  // The same under the green border of the selection.
  static bool ShowsSelected(const Picture& shot, Vector3 world, const std::string& sprite) {
    const Vector2 at = OnScreen(world);
    const engine::Color border = engine::desktop::Multiply(StableColor("cabin_border"), {0, 1, 0, 1});
    return Near(shot.AtScreen(at.x, at.y), desktoptest::Over(border, 0.2f, StableColor(sprite)), 14);
  }
  Cabin::DragDropButton* StorageButton(int id) {
    auto* bar = Popup<Cabin::UIPopupStorage>(MiniGame::PopupType::POPUP_STORAGE);
    if (bar == nullptr) return nullptr;
    for (Cabin::DragDropButton* b : bar->ActiveButtons()) {
      if (b->boundId == id) return b;
    }
    return nullptr;
  }
  void Buy(int tileIndex, const char* name) {
    auto* shop = Popup<Cabin::UIShopView>(MiniGame::PopupType::POPUP_SHOP_CABIN);
    ASSERT_NE(shop, nullptr);
    Click(shop->_itemViews[static_cast<std::size_t>(tileIndex)]->_btnItem.get());
    Frames(40);
    ASSERT_EQ(shop->_tmpItemName->text(), name);
    Click(shop->_btnBuy.get());
    ASSERT_TRUE(FramesUntil([&] { return !shop->_isLockInfoClose; }, 300));
    Frames(10);
    Click(shop->_btnInfoClose.get());
    Frames(40);
  }
};

TEST_F(CabinWindowTest, DecoratingTheCabinWithTheMouseFromTheHudToTheSecondRoom) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  Click(Named("BtnLeftMenu")->GetComponent<engine::Button>());
  Click(Named("BtnTravel")->GetComponent<engine::Button>());
  ASSERT_TRUE(FramesUntil([] { return Named("BtnCabin") != nullptr; }, 120));
  Frames(30);
  Click(Named("BtnCabin")->GetComponent<engine::Button>());
  ASSERT_TRUE(FramesUntil([] { return Cabin() != nullptr && Cabin()->roomsBuilt() && View() != nullptr; }));
  Frames(30);

  // The rooms: room 1's floor and wallpaper, and the bear on the floor.
  Picture shot = Shot("rooms");
  EXPECT_TRUE(Shows(shot, Cell(0, 0) + Vector3{-0.3f, -0.3f, 0}, "cabin_floor_basic"))
      << Describe(shot.AtScreen(OnScreen(Cell(0, 0)).x, OnScreen(Cell(0, 0)).y));
  EXPECT_TRUE(Shows(shot, Cell(0, 7) + Vector3{-0.3f, -0.3f, 0}, "cabin_wallpaper_basic"));

  // The shop: a chair and a chest bought with shells.
  Click(View()->_btnFurnitureShop.get());
  Frames(40);
  Buy(3, "Wooden Chair");
  Buy(5, "Sea Chest");
  auto* shop = Popup<Cabin::UIShopView>(MiniGame::PopupType::POPUP_SHOP_CABIN);
  EXPECT_EQ(shop->_tmpQuatity->text(), "1");
  Click(shop->_btnClose.get());
  Frames(40);

  // The storage opens the editor with the bar up; the chair is dragged onto the floor.
  Click(View()->_btnStorage.get());
  Frames(40);
  ASSERT_TRUE(Cabin()->isEditorMode);
  auto* bar = Popup<Cabin::UIPopupStorage>(MiniGame::PopupType::POPUP_STORAGE);
  EXPECT_FLOAT_EQ(bar->_toolBarContent->localPosition().y, 250.0f);
  Cabin::DragDropButton* chair = StorageButton(322);
  ASSERT_NE(chair, nullptr);
  Swipe(ScreenPointIn(static_cast<engine::RectTransform*>(chair->transform), 0.5f, 0.5f), OnScreen(Cell(5, 2)));
  Frames(10);
  shot = Shot("placed");
  EXPECT_TRUE(ShowsSelected(shot, Cell(5, 2) + Vector3{-0.35f, 0.35f, 0}, "cabin_wooden_chair_d0"))
      << Describe(shot.AtScreen(OnScreen(Cell(5, 2)).x, OnScreen(Cell(5, 2)).y));
  EXPECT_EQ(StorageButton(322), nullptr);

  // Dragged to another cell, turned, then stored.
  Swipe(OnScreen(Cell(5, 2)), OnScreen(Cell(6, 4)));
  Frames(10);
  shot = Shot("moved");
  EXPECT_TRUE(ShowsSelected(shot, Cell(6, 4) + Vector3{-0.35f, 0.35f, 0}, "cabin_wooden_chair_d0"));
  EXPECT_FALSE(ShowsSelected(shot, Cell(5, 2) + Vector3{-0.35f, 0.35f, 0}, "cabin_wooden_chair_d0"));
  Click(View()->_btnRotation.get());
  shot = Shot("turned");
  EXPECT_TRUE(ShowsSelected(shot, Cell(6, 4) + Vector3{-0.35f, 0.35f, 0}, "cabin_wooden_chair_d90"));
  Click(View()->_btnDelete.get());
  shot = Shot("stored");
  EXPECT_FALSE(ShowsSelected(shot, Cell(6, 4) + Vector3{-0.35f, 0.35f, 0}, "cabin_wooden_chair_d90"));
  ASSERT_NE(StorageButton(322), nullptr) << "back in storage";

  // A chest across the bear's way, then the editor closed: the area is rebuilt.
  Cabin::DragDropButton* chest = StorageButton(324);
  ASSERT_NE(chest, nullptr);
  Swipe(ScreenPointIn(static_cast<engine::RectTransform*>(chest->transform), 0.5f, 0.5f), OnScreen(Cell(3, 1)));
  Frames(10);
  Cabin::DecorationObject* placed = Cabin()->GetSelectedObject();
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(placed->Id(), 324);
  Click(View()->_btnExitEditorMode.get());
  Frames(30);
  ASSERT_FALSE(Cabin()->isEditorMode);
  shot = Shot("closed");
  EXPECT_TRUE(Shows(shot, Cell(3, 1) + Vector3{-0.35f, 0.35f, 0}, "cabin_sea_chest_d0"));
  Cabin::Cabin_BearNavigation* bear = Cabin()->_directBear->bearNavigation.get();
  ASSERT_TRUE(bear->gameObject->activeInHierarchy());
  ASSERT_TRUE(bear->agent->Warp(Cell(3, 0)));
  Cabin()->_directBear->SetNewPositionAndCancelRoaming(Cell(4, 3).x, Cell(4, 3).y);
  const Vector3 chestAt = placed->transform->position();
  bool through = false;
  for (int i = 0; i < 60 * 8 && bear->isOnPath; ++i) {
    Frames(1);
    const Vector3 p = bear->transform->position();
    through = through || (p.x > chestAt.x + 0.25f && p.x < chestAt.x + 1.75f && p.y > chestAt.y + 0.25f &&
                          p.y < chestAt.y + 0.75f);
  }
  EXPECT_FALSE(through) << "the bear walks round the chest";
  EXPECT_LT((bear->transform->position() - Cell(4, 3)).Magnitude(), 0.3f);
  shot = Shot("bear");
  {
    const Vector3 feet = bear->transform->position();
    const std::string look = bear->skin->GetAutoAnim()->spriteRenderer->sprite;
    EXPECT_TRUE(Shows(shot, feet + Vector3{-0.4f, 0.2f, 0}, look, 40)) << look;
  }

  // The second room: the camera panned by dragging, the room bought.
  for (int i = 0; i < 4; ++i) Swipe(OnScreen(Cell(7, 4)), OnScreen(Cell(0, 4)), 8);
  ASSERT_TRUE(FramesUntil([] { return Cabin()->cameraController->GetCurrentRoom() == 2; }, 200));
  Frames(60);
  ClickWorld(Cabin()->_btnBuyRoom2->transform->position());
  Frames(30);
  auto* buy = Popup<Cabin::UIPopupBuyRoom>(MiniGame::PopupType::POPUP_BUY_ROOM);
  ASSERT_TRUE(buy->gameObject->activeSelf());
  Click(buy->_btnYes.get());
  ASSERT_TRUE(FramesUntil([] { return Cabin()->_rooms.rooms[1].owned; }, 300));
  Frames(40);
  const Vector3 room2 = Cabin()->_rooms.rooms[1].groupFloorLv->transform->position() + Vector3{0.2f, 0.2f, 0};
  shot = Shot("room2");
  EXPECT_TRUE(Shows(shot, room2, "cabin_floor_basic")) << Describe(shot.AtScreen(OnScreen(room2).x, OnScreen(room2).y));
  EXPECT_FALSE(buy->gameObject->activeSelf());
}

}  // namespace
