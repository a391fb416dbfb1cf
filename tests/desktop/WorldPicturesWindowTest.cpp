// The world in a real window shows pictures, not labelled boxes: the map's
// sea, its islands, a locked island's veil and the ship; the voyage view's
// island and ingredients; an island with its ground, its harvest spot, the
// bear as a bear and the locals; an island store's goods; and no asset name
// can be read on any of these screens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/desktop/PictureSources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/desktop/ScreenChecks.h"
#include "world/HarvestItem.h"
#include "world/IslandBear.h"
#include "world/IslandCards.h"
#include "world/IslandStore.h"
#include "world/StartJourneyView.h"

using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using Map::IslandId;

namespace {

class WorldPicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  WorldPicturesWindowTest() { pictures_ = true; }
  void BeforeLaunch() override {
    const std::string token = SignInDirect("world.pictures@example.org");
    GameData::Saver::SaveToken(token);
    PastTheFirstDay(token);
  }

  static bool In(const char* scene) { return engine::SceneManager::GetActiveScene().name == scene; }
  static Utilities::UI_Manager_System::BaseView* Shown(ViewId id) { return Active(id) ? View(id) : nullptr; }

  // The screen rectangle of a rect transform on a screen-space canvas.
  static engine::Rect OnScreenRect(const engine::GameObject* part) {
    const auto* rt = static_cast<const engine::RectTransform*>(part->transform);
    const Vector2 a = ScreenPointIn(rt, 0, 0), b = ScreenPointIn(rt, 1, 1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  // The screen rectangle of a world sprite.
  static engine::Rect OnScreenRect(const engine::SpriteRenderer* sprite) {
    const Vector3 c = sprite->transform->position();
    const Vector2 low = OnScreen({c.x - sprite->size.x / 2, c.y - sprite->size.y / 2, 0});
    const Vector2 high = OnScreen({c.x + sprite->size.x / 2, c.y + sprite->size.y / 2, 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  static Vector2 CardPoint(IslandId id) {
    return ScreenPointIn(static_cast<engine::RectTransform*>(IslandCard(id)->unlockImage->transform), 0.5f, 0.4f);
  }
  // The map dragged with the mouse until the island's card is in the middle part of the screen.
  void DragMapTo(IslandId id) {
    ASSERT_NE(IslandCard(id), nullptr);
    constexpr float kW = desktoptest::kScreenW;
    for (int i = 0; i < 30; ++i) {
      const float x = CardPoint(id).x;
      if (x > kW * 0.25f && x < kW * 0.75f) return;
      const float step = std::clamp((kW / 2 - x) / 2, -kW * 0.4f, kW * 0.4f);
      MouseDrag({kW / 2 - step / 2, 420}, {kW / 2 + step / 2, 420}, 30);
      Frames(40);
    }
    FAIL() << "the map does not bring " << Map::ToString(id) << " into view";
  }
  // A click on the island's card on the map opens its voyage view.
  void OpenTheVoyage(IslandId id) {
    ASSERT_NO_FATAL_FAILURE(DragMapTo(id));
    ASSERT_NO_FATAL_FAILURE(ClickAt(CardPoint(id)));
    ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::StartJourneyView) != nullptr; }, 120)) << Map::ToString(id);
    Frames(40);
  }
  void ClickAt(Vector2 at) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, at, why)) << why;
    Frames(3);
  }
  // The land of an island's card: the left of its lower half, clear of a lock.
  static engine::Rect Land(const engine::Rect& card) {
    return {card.x + card.width * 0.14f, card.y + card.height * 0.16f, card.width * 0.2f, card.height * 0.24f};
  }
  // The average of the region's colour channels' spread (max - min): grey is 0.
  static float Colourfulness(const Picture& shot, const engine::Rect& region) {
    float sum = 0;
    int n = 0;
    for (float y = region.yMin() + 0.5f; y < region.yMax(); y += 2) {
      for (float x = region.xMin() + 0.5f; x < region.xMax(); x += 2) {
        const auto p = shot.AtScreen(x, y);
        sum += static_cast<float>(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
        ++n;
      }
    }
    return n > 0 ? sum / static_cast<float>(n) : 0;
  }
};

TEST_F(WorldPicturesWindowTest, TheMapShowsItsSeaItsIslandsTheirLocksAndTheShip) {
  ASSERT_TRUE(FramesUntil([] { return In("Restaurant") && Shown(ViewId::ShipMenuView) && !Shown(ViewId::EnterGameVideo); }));
  Frames(30);
  ASSERT_NO_FATAL_FAILURE(TravelToTheWorldMap());
  Frames(60);
  const Picture open = Shot("world-map");
  ASSERT_FALSE(open.empty());
  ExpectNoAssetNamesOn("world-map");
  // The sea with its ripples along the top of the screen, below the HUD's counters.
  ExpectPictureIn(open, {0, desktoptest::kScreenH * 0.78f, static_cast<float>(desktoptest::kScreenW), 60}, 6, "the sea");
  // The ship's island: its shores, its ground and its snowy peak.
  Map::IslandController* fuji = IslandCard(IslandId::KavraFujiSan);
  ASSERT_NE(fuji, nullptr);
  const engine::Rect fujiRect = OnScreenRect(fuji->unlockImage.get());
  ExpectPictureIn(open, fujiRect, 60, "Kavra Fuji San's island");
  // The island's own colours over its land.
  EXPECT_GT(Colourfulness(open, Land(fujiRect)), 60.0f) << "an open island in its colours";
  engine::GameObject* ship = Named("Ship");
  ASSERT_NE(ship, nullptr);
  ExpectPictureIn(open, OnScreenRect(ship), 30, "the ship");

  // An island of a later level is veiled: a picture still, but grey and locked.
  ASSERT_NO_FATAL_FAILURE(DragMapTo(IslandId::TropicalParadise));
  Map::IslandController* tropical = IslandCard(IslandId::TropicalParadise);
  ASSERT_FALSE(tropical->unlockImage->activeSelf());
  ASSERT_TRUE(tropical->lockImage->activeSelf());
  const Picture locked = Shot("world-map-locked");
  ExpectNoAssetNamesOn("world-map-locked");
  const engine::Rect lockedRect = OnScreenRect(tropical->lockImage.get());
  ExpectPictureIn(locked, lockedRect, 40, "Tropical Paradise under its lock");
  EXPECT_LT(Colourfulness(locked, Land(lockedRect)), 40.0f) << "a locked island is greyed";
  // The lock in the middle of the card.
  engine::desktop::PictureSources sources;
  const engine::art::Pixmap* lock = sources.Glyph("🔒");
  ASSERT_NE(lock, nullptr);
  const engine::Rect middle{lockedRect.x + lockedRect.width * 0.35f, lockedRect.y + lockedRect.height * 0.3f,
                            lockedRect.width * 0.3f, lockedRect.height * 0.35f};
  EXPECT_GT(desktoptest::PixelsInColoursOf(locked, middle, *lock, {0, desktoptest::kScreenH * 0.85f, 40, 40}), 60)
      << "the lock shows on the locked island";
}

TEST_F(WorldPicturesWindowTest, TheVoyageAnIslandWithItsBearAndAStoreShowPictures) {
  ASSERT_TRUE(FramesUntil([] { return In("Restaurant") && Shown(ViewId::ShipMenuView) && !Shown(ViewId::EnterGameVideo); }));
  Frames(30);
  GameData::Saver::SaveIslandInstruction("InconvenientStore", 3);
  ASSERT_NO_FATAL_FAILURE(TravelToTheWorldMap());
  Frames(60);

  // The voyage view: the island in its sea, what it offers and its ingredients.
  ASSERT_NO_FATAL_FAILURE(OpenTheVoyage(IslandId::BenjiRanch));
  auto* voyage = dynamic_cast<GameView::StartJourneyView*>(Shown(ViewId::StartJourneyView));
  ASSERT_NE(voyage, nullptr);
  const Picture journey = Shot("world-voyage");
  ExpectNoAssetNamesOn("world-voyage");
  ExpectPictureIn(journey, OnScreenRect(voyage->islandImage->gameObject), 60, "Benji Ranch in the voyage view");
  ExpectPictureIn(journey, OnScreenRect(voyage->harvestStoreImg->gameObject), 20, "the harvest badge");
  int cells = 0;
  for (auto* image : voyage->gameObject->GetComponentsInChildren<engine::Image>()) {
    if (image->gameObject->name != "Image" || !image->gameObject->activeInHierarchy()) continue;
    ExpectPictureIn(journey, OnScreenRect(image->gameObject), 15, ("the ingredient " + image->sprite).c_str());
    ++cells;
  }
  EXPECT_EQ(cells, 3) << "the ranch's three ingredients";

  // Benji Ranch: the ground, the harvest spot, the bear and the rancher.
  ClickOn(voyage->gameObject, "BtnStart");
  ASSERT_TRUE(FramesUntil([] { return In("BenjiRanch") && Shown(ViewId::ShipMenuView) && !Shown(ViewId::Loading_MapToIsland); }));
  Frames(60 * 6);  // the rancher says something after five seconds
  const Picture island = Shot("world-island");
  ExpectNoAssetNamesOn("world-island");
  auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
  ASSERT_NE(spot, nullptr);
  auto* fruit = Part(spot->gameObject, "Fruit");
  ASSERT_NE(fruit, nullptr) << "the spot is ready to harvest";
  const engine::Rect spotRect = OnScreenRect(fruit->GetComponent<engine::SpriteRenderer>());
  ExpectPictureIn(island, spotRect, 40, "the harvest spot with its eggs and milk");
  // The ground's pasture at the left, where nobody stands: its fence and its cow.
  const Vector2 pastureLow = OnScreen({-5.6f, 2.2f, 0}), pastureHigh = OnScreen({-4.0f, 4.6f, 0});
  const engine::Rect pasture{pastureLow.x, pastureLow.y, pastureHigh.x - pastureLow.x, pastureHigh.y - pastureLow.y};
  ExpectPictureIn(island, pasture, 20, "the ranch's pasture");
  auto* bear = engine::Object::FindObjectOfType<BearNavigation>();
  ASSERT_NE(bear, nullptr);
  const engine::SpriteRenderer* bearSprite = bear->GetComponent<engine::SpriteRenderer>();
  const engine::Rect bearRect = OnScreenRect(bearSprite);
  engine::desktop::PictureSources sources;
  const engine::art::Pixmap* bearGlyph = sources.Glyph("🐻");
  ASSERT_NE(bearGlyph, nullptr);
  const engine::Rect beside{bearRect.x - bearRect.width * 1.5f, bearRect.y, bearRect.width, bearRect.height};
  EXPECT_GT(desktoptest::PixelsInColoursOf(island, bearRect, *bearGlyph, beside), 80)
      << bearSprite->sprite << " shows a bear's colours";
  engine::GameObject* rancher = Named("UnitRancher");
  ASSERT_NE(rancher, nullptr);
  ExpectPictureIn(island, OnScreenRect(rancher->GetComponent<engine::SpriteRenderer>()), 30, "the rancher");

  // Over the map to the store island: its store's goods as pictures.
  ClickOn(Shown(ViewId::ShipMenuView)->gameObject, "BtnWorldMap");
  ASSERT_TRUE(FramesUntil([] { return In("WorldMap") && Shown(ViewId::ShipMenuView) != nullptr; }));
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(OpenTheVoyage(IslandId::InconvenientStore));
  ClickOn(Shown(ViewId::StartJourneyView)->gameObject, "BtnStart");
  ASSERT_TRUE(FramesUntil([] { return In("InconvenientStore") && !Shown(ViewId::Loading_MapToIsland); }));
  Frames(80);
  auto* stall = engine::Object::FindObjectOfType<Island::IslandStoreItem>();
  ASSERT_NE(stall, nullptr);
  ClickAt(OnScreen(stall->transform->position()));
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::IslandStoreView) != nullptr; }, 600));
  Frames(40);
  auto* store = dynamic_cast<Island::IslandStoreView*>(Shown(ViewId::IslandStoreView));
  ASSERT_NE(store, nullptr);
  const Picture shelves = Shot("world-store");
  ExpectNoAssetNamesOn("world-store");
  for (const auto& slot : store->inconvenient_NormalButtons) {
    ExpectPictureIn(shelves, OnScreenRect(slot->itemImage->gameObject), 15, slot->itemImage->sprite.c_str());
  }
}

}  // namespace
