// Prep Rumble, the cabin and the developer test scenes in a real window
// show pictures, not labelled boxes: the shift list's cards, a board of
// icons in fever mode with its fever bar and banner; the cabin's floor,
// wall, bear, shop tiles, storage bar and a piece placed from it; each test
// scene's character, backdrop, floor, walls and agent; and no asset name can
// be read on any of those screens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cabin/Bear.h"
#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "cabin/Decoration.h"
#include "devtools/DeveloperConsole.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "frame/DeveloperSettings.h"
#include "frame/Widgets/StateView.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/UIGameManager.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;

namespace {

class RumbleCabinPicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  RumbleCabinPicturesWindowTest() { pictures_ = true; }
  void BeforeLaunch() override {
    GameData::Saver::SaveToken(SignInDirect("pictures-rumble-cabin@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      // A bed for the cabin, and the first table and stove the entry loading buys.
      db.Prepare("UPDATE players SET shell = ?, ticket = 5").Bind(3000 + 2 * 15000 + 500).Run();
    }));
  }

  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
  static engine::Rect OnScreenRect(const engine::GameObject* part) {
    const auto* rt = static_cast<const engine::RectTransform*>(part->transform);
    const Vector2 a = ScreenPointIn(rt, 0, 0), b = ScreenPointIn(rt, 1, 1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  void TearDown() override {
    DeveloperSettings::enabled = false;
    GameWindowTest::TearDown();
  }
  // The screen box of a world sprite, the part of it on the screen.
  static engine::Rect OnScreenBox(const engine::SpriteRenderer* sprite) {
    const Vector3 c = sprite->transform->position();
    const Vector2 low = OnScreen({c.x - sprite->size.x / 2, c.y - sprite->size.y / 2, 0});
    const Vector2 high = OnScreen({c.x + sprite->size.x / 2, c.y + sprite->size.y / 2, 0});
    const float x0 = std::max(low.x, 0.0f), y0 = std::max(low.y, 0.0f);
    const float x1 = std::min(high.x, static_cast<float>(desktoptest::kScreenW));
    const float y1 = std::min(high.y, static_cast<float>(desktoptest::kScreenH));
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
  }
  void Click(const engine::Component* part) {
    ASSERT_NE(part, nullptr);
    ClickOn(part->gameObject, 20);
  }
};

TEST_F(RumbleCabinPicturesWindowTest, PrepRumbleShowsItsShiftCardsAndABoardOfIconsInFever) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  PrepRumble::RoundSelectorItemCellView* first = OpenThePrepRumbleShifts();
  ASSERT_NE(first, nullptr);
  Frames(30);
  Picture shot = Shot("rumble-shifts");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("rumble-shifts");
  // The first shift's card: its picture of the deck, its stars and its frame.
  ExpectPictureIn(shot, OnScreenRect(first->gameObject), 40, "the first shift's card");

  // Shift 1 for a ticket, behind its curtain; then its tutorial skipped.
  PrepRumble::LoadingRumbleGame* curtain = PlayToTheCurtain(first);
  ASSERT_NE(curtain, nullptr);
  Frames(10);
  shot = Shot("rumble-curtain");
  ExpectNoAssetNamesOn("rumble-curtain");
  ExpectPictureIn(shot, {0, 0, static_cast<float>(desktoptest::kScreenW), static_cast<float>(desktoptest::kScreenH)},
                  60, "the curtain");
  ASSERT_NO_FATAL_FAILURE(PastTheCurtainAndTheTutorial(curtain));
  PrepRumble::RumbleGameManager* game = PrepRumble::RumbleGameManager::Current();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(FramesUntil([game] { return game->uiManager->gamePlayCg->alpha > 0.99f && !game->isTimeUp; }, 60 * 20));
  ASSERT_TRUE(FramesUntil([game] {
    return static_cast<int>(game->spawningManager->allItems.size()) == game->spawningManager->capacity();
  }, 60 * 10)) << "the board did not fill";

  // Fever mode, as a full meter starts it.
  game->DoFeverMode();
  Frames(60);
  ASSERT_TRUE(game->IsFeverMode);
  shot = Shot("rumble-fever");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("rumble-fever");
  // Every icon on the board is a picture: its coloured token and its food.
  int icons = 0;
  for (const auto& item : game->spawningManager->allItems) {
    const auto* sprite = item->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    SCOPED_TRACE(sprite->sprite);
    ExpectPictureIn(shot, OnScreenBox(sprite), 25, "an icon");
    ++icons;
  }
  EXPECT_GT(icons, 0);
  PrepRumble::RumbleUIManager* ui = game->uiManager.get();
  ExpectPictureIn(shot, OnScreenRect(ui->feverFillImg->gameObject), 8, "the fever bar");
  ExpectPictureIn(shot, OnScreenRect(ui->feverMarqueeBg.get()), 20, "the fever banner");
  ExpectPictureIn(shot, OnScreenRect(Part(ui->gameObject, "BtnPause")), 20, "the pause button");
}

TEST_F(RumbleCabinPicturesWindowTest, TheCabinShowsItsRoomItsBearItsShopAndAPiecePlaced) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnTravel"), 20);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnCabin") != nullptr; }, 120));
  Frames(30);
  ClickOn(Named("BtnCabin"), 20);
  Cabin::CabinGameManager* cabin = nullptr;
  Cabin::UIGameView* view = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    cabin = Cabin::CabinGameManager::Current();
    view = Frame() != nullptr ? dynamic_cast<Cabin::UIGameView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay))
                              : nullptr;
    return cabin != nullptr && cabin->roomsBuilt() && view != nullptr;
  })) << "no cabin";
  Frames(90);
  Picture shot = Shot("cabin-room");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("cabin-room");
  // The floor's planks and the wall; the bear.
  const Vector3 floor = cabin->_rooms.rooms[0].groupFloorLv->transform->position();
  const Vector3 wall = cabin->_rooms.rooms[0].groupWallLv->transform->position();
  const auto cells = [](Vector3 o, int x, int y, float w, float h) {
    const Vector2 a = OnScreen({o.x + static_cast<float>(x), o.y + static_cast<float>(y), 0});
    const Vector2 b = OnScreen({o.x + static_cast<float>(x) + w, o.y + static_cast<float>(y) + h, 0});
    return engine::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  ExpectPictureIn(shot, cells(floor, 5, 5, 1.5f, 1.0f), 8, "the floor");
  // The wall's lower cells: its panelled skirting under the striped paper.
  ExpectPictureIn(shot, cells(wall, 3, 0, 2.0f, 2.0f), 6, "the wall");
  const engine::SpriteRenderer* bear = cabin->_directBear->bearNavigation->bearSprite.get();
  ASSERT_NE(bear, nullptr);
  ExpectPictureIn(shot, OnScreenBox(bear), 10, "the bear");

  // The shop's tiles, and the bed bought.
  Click(view->_btnFurnitureShop.get());
  Frames(40);
  auto* shop = dynamic_cast<Cabin::UIShopView*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_SHOP_CABIN));
  ASSERT_NE(shop, nullptr);
  shot = Shot("cabin-shop");
  ExpectNoAssetNamesOn("cabin-shop");
  engine::Button* bed = nullptr;
  for (const auto& tile : shop->_itemViews) {
    if (!tile->hasData || !tile->gameObject->activeInHierarchy()) continue;
    SCOPED_TRACE(tile->_data.id);
    ExpectPictureIn(shot, OnScreenRect(tile->gameObject), 30, "a shop tile");
    if (tile->_data.id == 321) bed = tile->_btnItem.get();
  }
  ASSERT_NE(bed, nullptr) << "no bed in the shop";
  Click(bed);
  Frames(40);
  Click(shop->_btnBuy.get());
  ASSERT_TRUE(FramesUntil([&] { return !shop->_isLockInfoClose; }, 300));
  Frames(10);
  Click(shop->_btnInfoClose.get());
  Frames(40);
  Click(shop->_btnClose.get());
  Frames(40);

  // The storage bar with the bed; the bed dragged onto the floor.
  Click(view->_btnStorage.get());
  Frames(40);
  ASSERT_TRUE(cabin->isEditorMode);
  auto* bar = dynamic_cast<Cabin::UIPopupStorage*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_STORAGE));
  ASSERT_NE(bar, nullptr);
  Cabin::DragDropButton* stored = nullptr;
  for (Cabin::DragDropButton* b : bar->ActiveButtons()) {
    if (b->boundId == 321) stored = b;
  }
  ASSERT_NE(stored, nullptr) << "the bed is not in storage";
  shot = Shot("cabin-storage");
  ExpectNoAssetNamesOn("cabin-storage");
  ExpectPictureIn(shot, OnScreenRect(stored->gameObject), 30, "the bed's storage button");
  const Vector3 at{floor.x + 3.5f, floor.y + 2.5f, 0};
  MouseDrag(ScreenPointIn(static_cast<engine::RectTransform*>(stored->transform), 0.5f, 0.5f), OnScreen(at), 12);
  Frames(20);
  Cabin::DecorationObject* placed = cabin->GetSelectedObject();
  ASSERT_NE(placed, nullptr) << "the bed was not placed";
  Click(view->_btnExitEditorMode.get());
  Frames(40);
  ASSERT_FALSE(cabin->isEditorMode);
  shot = Shot("cabin-furnished");
  ExpectNoAssetNamesOn("cabin-furnished");
  const engine::SpriteRenderer* piece = placed->_mainRenderer.get();
  ASSERT_NE(piece, nullptr);
  ExpectPictureIn(shot, OnScreenBox(piece), 30, "the bed");
}

TEST_F(RumbleCabinPicturesWindowTest, TheDeveloperTestScenesShowTheirCharactersAndGrounds) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  DeveloperSettings::enabled = true;
  // A sprite of that name and the part of its box checked, as shares of its
  // width from its left (a ground's left end, a square's middle: clear of
  // the Back button).
  struct Part {
    const char* name;
    int colours;
    float from = 0, to = 1;
  };
  struct Case {
    const char* scene;
    std::vector<Part> parts;
  };
  const Case cases[] = {
      {"FollowCamera", {{"Character", 20}, {"Post", 10}, {"Ground", 6, 0, 0.25f}}},
      {"ScrollingBackdrop", {{"Character", 20}, {"BackdropSquare", 6, 0.25f, 0.75f}}},
      {"Platformer", {{"Body", 10}, {"Floor", 6, 0, 0.25f}, {"Platform", 8}, {"Wall", 4}}},
      {"Navigation", {{"Agent", 15}, {"Target", 8}, {"NavFloor", 6}, {"Obstacle", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto* console = engine::Object::FindObjectOfType<DevTools::DeveloperConsole>();
    ASSERT_NE(console, nullptr);
    Key(SDLK_F12);
    Frames(5);
    ASSERT_TRUE(console->isOpen());
    ClickOn(console->input->gameObject, 5);
    std::string why;
    ASSERT_TRUE(desktoptest::TypeText(*window_, std::string("Test scene: ") + c.scene, why)) << why;
    Frames(2);
    Key(SDLK_RETURN);
    const std::string scene = std::string("Test_") + c.scene;
    ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::GetActiveScene().name == scene; }));
    Key(SDLK_F12);
    Frames(30);
    ASSERT_FALSE(console->isOpen());
    const std::string name = std::string("dev-") + c.scene;
    const Picture shot = Shot(name);
    ASSERT_FALSE(shot.empty());
    ExpectNoAssetNamesOn(name);
    for (const Part& part : c.parts) {
      SCOPED_TRACE(part.name);
      // Of the sprites of that name, the one most on the screen, then the
      // lowest and leftmost (a backdrop square clear of the texts above).
      const engine::SpriteRenderer* sprite = nullptr;
      engine::Rect best{};
      for (const engine::SpriteRenderer* r : engine::Object::FindObjectsOfType<engine::SpriteRenderer>()) {
        const engine::Rect box = OnScreenBox(r);
        const float area = box.width * box.height, bestArea = best.width * best.height;
        if (r->gameObject->name != part.name || area <= 0 || area < bestArea - 1) continue;
        if (area <= bestArea + 1 && sprite != nullptr && (box.y > best.y || (box.y == best.y && box.x >= best.x))) continue;
        sprite = r;
        best = box;
      }
      ASSERT_NE(sprite, nullptr) << "not on the screen";
      const float width = best.width;
      best.x += width * part.from;
      best.width = width * (part.to - part.from);
      ExpectPictureIn(shot, best, part.colours, part.name);
    }
    ClickOn(Named("BtnBack"));
    ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::GetActiveScene().name != scene; }));
    ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
    Frames(60);
  }
}

}  // namespace
