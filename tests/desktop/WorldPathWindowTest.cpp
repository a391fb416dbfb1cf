// The world's main path in a real window, read from its pixels: the map
// drawn with the islands and the ship, a drag of the map, a voyage, the
// harvest spot full and then empty after a click, an island store's slot
// sold out after a purchase, and the way back to the restaurant.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Camera.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "world/HarvestItem.h"
#include "world/IslandCards.h"
#include "world/IslandStore.h"
#include "world/StartJourneyView.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using Map::IslandId;
using Utilities::UI_Manager_System::BaseView;

namespace {

class WorldPathWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    // A player who signed in before: the game goes straight to the restaurant.
    const std::string token = SignInDirect("window.sailor@example.org");
    GameData::Saver::SaveToken(token);
    // Past level 1, so the voyage's harvest brings no level-up on the way.
    PastTheFirstDay(token);
  }

  Picture Shot(const char* name) { return GameWindowTest::Shot(std::string("world-path-") + name); }
  void Click(Vector2 at) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, at, why)) << why;
    Frames(3);
  }
  void ClickButton(BaseView* view, const std::string& name) {
    ASSERT_NE(view, nullptr) << name;
    engine::Transform* t = view->transform->FindDeep([&](engine::Transform* c) { return c->gameObject->name == name; });
    ASSERT_NE(t, nullptr) << name;
    Click(ScreenPointIn(static_cast<engine::RectTransform*>(t), 0.5f, 0.5f));
  }
  // A mouse drag, one step a frame.
  void DragBy(Vector2 from, Vector2 by, int steps) {
    std::string why;
    const auto y = [this](float screenY) { return window_->pixelHeight() - 1 - static_cast<int>(screenY); };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(from.x);
    e.motion.y = y(from.y);
    ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = static_cast<int>(from.x);
    down.button.y = y(from.y);
    ASSERT_TRUE(desktoptest::PushEvent(*window_, down, why)) << why;
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      SDL_Event m{};
      m.type = SDL_MOUSEMOTION;
      m.motion.x = static_cast<int>(from.x + by.x * i / steps);
      m.motion.y = y(from.y + by.y * i / steps);
      m.motion.state = SDL_BUTTON_LMASK;
      ASSERT_TRUE(desktoptest::PushEvent(*window_, m, why)) << why;
      Frames(1);
    }
    Frames(6);  // held still before the release: no glide afterwards
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    up.button.x = static_cast<int>(from.x + by.x);
    up.button.y = y(from.y + by.y);
    ASSERT_TRUE(desktoptest::PushEvent(*window_, up, why)) << why;
    Frames(2);
  }

  // The view of this id when it is active, else null.
  static BaseView* Shown(ViewId id) { return Active(id) ? View(id) : nullptr; }
  static bool In(const char* scene) { return engine::SceneManager::GetActiveScene().name == scene; }
  static Map::IslandController* Card(IslandId id) { return IslandCard(id); }

  static engine::RectTransform* Rect(engine::GameObject* go) {
    return static_cast<engine::RectTransform*>(go->transform);
  }
  void ExpectSprite(const Picture& shot, Vector2 at, const std::string& sprite) {
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), engine::desktop::StableColor(sprite), 10))
        << sprite << " at " << at.x << "," << at.y << ": " << Describe(shot.AtScreen(at.x, at.y));
  }
  // The card's picture, towards its lower-left corner (clear of its name text).
  static Vector2 CardPoint(IslandId id) { return ScreenPointIn(Rect(Card(id)->unlockImage.get()), 0.15f, 0.2f); }
};

TEST_F(WorldPathWindowTest, TheMapAVoyageAHarvestAStoreAndBackShowInTheWindow) {
  ASSERT_TRUE(FramesUntil(
      [] { return In("Restaurant") && Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::EnterGameVideo); }));
  Frames(30);
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 3);
  GameData::Saver::SaveIslandInstruction("InconvenientStore", 3);

  // From the restaurant: the menu, travel, the world map.
  TravelToTheWorldMap();
  if (HasFatalFailure()) return;
  Frames(40);
  ExpectSprite(Shot("map"), CardPoint(IslandId::KavraFujiSan), "map_kavra_fuji_san");
  const Vector2 ship = ScreenPointIn(Card(IslandId::KavraFujiSan)->location.get(), 0.5f, 0.5f);
  const engine::desktop::Rgba shipPixel = Shot("ship").AtScreen(ship.x + 20, ship.y - 15);
  EXPECT_TRUE(Near(shipPixel, engine::desktop::StableColor("ship_idle_0"), 10) ||
              Near(shipPixel, engine::desktop::StableColor("ship_idle_1"), 10))
      << "the ship lies at the island it is visiting: " << Describe(shipPixel);

  // A drag to the left brings the next island in.
  const float before = Card(IslandId::BenjiRanch)->recenterRect->position().x;
  DragBy({300, 420}, {-110, 0}, 30);
  Frames(30);
  const float after = Card(IslandId::BenjiRanch)->recenterRect->position().x;
  EXPECT_LT(after, before - 100) << "the map followed the mouse";
  EXPECT_GT(after, before - 160) << "and stopped near where the mouse let go";
  ExpectSprite(Shot("dragged"), CardPoint(IslandId::BenjiRanch), "map_benji_ranch");

  // A voyage to Benji Ranch.
  Click(CardPoint(IslandId::BenjiRanch));
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::StartJourneyView) != nullptr; }));
  Frames(20);
  auto* journey = dynamic_cast<GameView::StartJourneyView*>(Shown(ViewId::StartJourneyView));
  ExpectSprite(Shot("journey"), ScreenPointIn(Rect(journey->islandImage->gameObject), 0.1f, 0.15f),
               "picture_benji_ranch");
  ClickButton(journey, "BtnStart");
  ASSERT_TRUE(FramesUntil([] {
    return In("BenjiRanch") && Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::Loading_MapToIsland);
  }));
  ASSERT_TRUE(FramesUntil([] {
    auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
    return spot != nullptr && spot->harvestable;
  }));
  Frames(70);
  auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
  const engine::Vector3 at = spot->transform->position();
  const Vector2 spotPoint = OnScreen({at.x - 1.2f, at.y - 0.9f, 0});
  ExpectSprite(Shot("spot-full"), spotPoint, "harvest_benji_ranch_full");

  // A harvest with the mouse: the spot empties and counts down.
  Click(OnScreen(at));
  ASSERT_TRUE(FramesUntil([&] { return spot->timerIsRunning; }));
  Frames(10);
  Picture empty = Shot("spot-empty");
  ExpectSprite(empty, spotPoint, "harvest_benji_ranch_empty");
  EXPECT_EQ(spot->coolDownTxt->text().substr(0, 15), "Harvest refresh");

  // Over the map to the store island.
  ClickButton(Shown(ViewId::ShipMenuView), "BtnWorldMap");
  ASSERT_TRUE(FramesUntil([] { return In("WorldMap"); }));
  Frames(40);
  for (int i = 0; i < 8 && CardPoint(IslandId::InconvenientStore).x > 300; ++i) {
    DragBy({320, 420}, {-150, 0}, 25);
    Frames(10);
  }
  ExpectSprite(Shot("store-island"), CardPoint(IslandId::InconvenientStore), "map_inconvenient_store");
  Click(CardPoint(IslandId::InconvenientStore));
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::StartJourneyView) != nullptr; }));
  Frames(20);
  ClickButton(Shown(ViewId::StartJourneyView), "BtnStart");
  ASSERT_TRUE(FramesUntil([] { return In("InconvenientStore") && !Shown(ViewId::Loading_MapToIsland); }));
  Frames(70);
  auto* storeSpot = engine::Object::FindObjectOfType<Island::IslandStoreItem>();
  Click(OnScreen(storeSpot->transform->position()));
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::IslandStoreView) != nullptr; }));
  Frames(30);
  auto* store = dynamic_cast<Island::IslandStoreView*>(Shown(ViewId::IslandStoreView));
  Island::IslandStoreBtn* slot = store->inconvenient_NormalButtons.front().get();
  Click(ScreenPointIn(Rect(slot->gameObject), 0.5f, 0.5f));
  Frames(20);
  Click(ScreenPointIn(Rect(store->yesButton->gameObject), 0.5f, 0.5f));
  ASSERT_TRUE(FramesUntil([&] { return slot->soldOutImg->activeSelf(); }));
  Frames(10);
  ExpectSprite(Shot("sold-out"), ScreenPointIn(Rect(slot->soldOutImg.get()), 0.05f, 0.1f), "sold_out");

  // Out of the store and back to the restaurant.
  ClickButton(store, "BtnClose");
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::IslandStoreView); }));
  Frames(20);
  ClickButton(Shown(ViewId::ShipMenuView), "BtnBackToRestaurant");
  ASSERT_TRUE(FramesUntil([] {
    return In("Restaurant") && Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::Loading_IslandToRestaurant);
  }));
}

}  // namespace
