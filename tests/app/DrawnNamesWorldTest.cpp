// The drawn-names walk through the world (tests/app/DrawnNamesWalk.h): the
// map scrolled from end to end, locked and open; the voyage view; every
// island's scene with its bear, paws, ground, decorations and people; a
// harvest with its flying rewards, the harvest-refresh view, the island
// stores with their slots and windows; and the harvest and island-travel
// tutorials. Every sprite or image name drawn on the way must have a
// picture in the art catalogue.
//
// A player reaches a level by playing for hours; here the server is told
// the level between two launches of the game, as the developer's level keys
// would, and the game is started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Levels.h"
#include "server/DataManager.h"
#include "server/Records/IslandId.h"
#include "server/Saver.h"
#include "tests/app/DrawnNamesWalk.h"
#include "tutorial_scenes/HarvestTutorial.h"
#include "tutorial_scenes/IslandTravelTutorial.h"
#include "world/HarvestItem.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandCards.h"
#include "world/IslandStore.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

using Map::IslandId;
using Stop = DrawnNamesWalk::Stop;

class DrawnNamesWorldWalk : public DrawnNamesWalk {};

// The active part of that name below root, or null.
engine::GameObject* Part(engine::GameObject* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  engine::Transform* t = root->transform->FindDeep(
      [&](engine::Transform* c) { return c->gameObject->name == name && c->gameObject->activeInHierarchy(); });
  return t != nullptr ? t->gameObject : nullptr;
}

engine::GameObject* PartOf(DrawnNamesWalk& w, ViewId view, const std::string& name) {
  BaseView* shown = w.ActiveView(view);
  return shown != nullptr ? Part(shown->gameObject, name) : nullptr;
}

void TapIn(DrawnNamesWalk& w, ViewId view, const std::string& name) {
  engine::GameObject* part = PartOf(w, view, name);
  ASSERT_NE(part, nullptr) << name;
  w.Tap(part);
}

bool OnWindow(const engine::ToggleWindow* window) {
  return window != nullptr && window->gameObject->activeInHierarchy() && window->isOn();
}

Map::IslandController* Card(IslandId id) {
  for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
    if (card->id == id) return card;
  }
  return nullptr;
}

// Where a card's picture is on the screen (x of its middle).
float CardX(IslandId id) {
  Map::IslandController* card = Card(id);
  if (card == nullptr || !card->unlockImage) return -1;
  return engine::InputDriver::ScreenPointOf(card->unlockImage.get()).x;
}

// The map dragged sideways, as a finger does, until the card's picture is
// in the middle part of the screen.
void ScrollMapTo(DrawnNamesWalk& w, IslandId id) {
  constexpr float kW = DrawnNamesWalk::kWidth;
  for (int i = 0; i < 40; ++i) {
    const float x = CardX(id);
    if (x > kW * 0.25f && x < kW * 0.75f) return;
    // The map glides on after a drag about as far again.
    const float step = std::clamp((kW / 2 - x) / 2, -kW * 0.6f, kW * 0.6f);
    engine::InputDriver(w.engine()).Drag({kW / 2 - step / 2, 300}, {kW / 2 + step / 2, 300}, 20);
    w.Frames(40);
  }
  FAIL() << "the map does not bring " << Map::ToString(id) << " into view";
}

bool OnIsland(DrawnNamesWalk& w, IslandId id) {
  return w.ActiveSceneName() == Map::ToString(id) && w.IsActive(ViewId::ShipMenuView) &&
         !w.IsActive(ViewId::Loading_MapToIsland);
}

// From the restaurant's HUD through the left menu and travel to the map.
void RestaurantToMap(DrawnNamesWalk& w) {
  TapIn(w, ViewId::ShipMenuView, "BtnLeftMenu");
  w.Frames(20);
  TapIn(w, ViewId::ShipMenuView, "BtnTravel");
  ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::PopupTravel); }));
  w.Frames(30);
  TapIn(w, ViewId::PopupTravel, "BtnWorldMap");
  ASSERT_TRUE(w.PumpUntil(
      [&] {
        return w.ActiveSceneName() == "WorldMap" && w.IsActive(ViewId::ShipMenuView) &&
               !w.IsActive(ViewId::Loading_RestaurantToIslandMap);
      },
      2400));
  w.Frames(40);
}

// From an island's HUD back to the map.
void IslandToMap(DrawnNamesWalk& w) {
  TapIn(w, ViewId::ShipMenuView, "BtnWorldMap");
  ASSERT_TRUE(w.PumpUntil([&] { return w.ActiveSceneName() == "WorldMap" && w.IsActive(ViewId::ShipMenuView); }, 2400));
  w.Frames(40);
}

// The map dragged from its first island to its last and back.
void ScrollAcrossTheMap(DrawnNamesWalk& w) {
  ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, IslandId::WinterWonderland));
  ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, IslandId::KavraFujiSan));
}

// A tap on the card opens its voyage view (the ship lies elsewhere).
void OpenTheVoyage(DrawnNamesWalk& w, IslandId id) {
  ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, id));
  Map::IslandController* card = Card(id);
  ASSERT_NE(card, nullptr);
  w.Tap(card->unlockButton.get());
  ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::StartJourneyView); }, 300)) << Map::ToString(id);
  w.Frames(40);
}

void WaitForTheIsland(DrawnNamesWalk& w, IslandId id) {
  ASSERT_TRUE(w.PumpUntil([&] { return OnIsland(w, id); }, 2400)) << Map::ToString(id);
  w.Frames(70);  // the island opens to taps a second after the start
}

// Set sail in the voyage view, and the island's scene once it has loaded.
void SetSail(DrawnNamesWalk& w, IslandId id) {
  TapIn(w, ViewId::StartJourneyView, "BtnStart");
  WaitForTheIsland(w, id);
}

// From the map to the island: a voyage, or straight there when the ship lies at it.
void Visit(DrawnNamesWalk& w, IslandId id) {
  if (w.data().currentIslandId != id) {
    ASSERT_NO_FATAL_FAILURE(OpenTheVoyage(w, id));
    ASSERT_NO_FATAL_FAILURE(SetSail(w, id));
    return;
  }
  ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, id));
  w.Tap(Card(id)->unlockButton.get());
  WaitForTheIsland(w, id);
}

HarvestItem* Spot() { return engine::Object::FindObjectOfType<HarvestItem>(); }

// A tap on the island's harvest spot, its rewards flying, its cooldown.
void Harvest(DrawnNamesWalk& w) {
  // The island's harvest state comes from the server: a slow build on a busy
  // machine waits long for it, as long as a request may take before it fails
  // (half a minute).
  ASSERT_TRUE(w.PumpUntil([&] { return Spot() != nullptr && Spot()->harvestable; }, 7200))
      << "the spot is " << (Spot() == nullptr ? "gone" : Spot()->coolingDown ? "cooling down" : "not harvestable");
  w.Tap(Spot()->gameObject);
  ASSERT_TRUE(w.PumpUntil([&] { return Spot() != nullptr && Spot()->coolingDown; }, 1800));
  w.Frames(150);
}

// A tap on the island's store opens it; its first slot's picture shows.
Island::IslandStoreView* OpenTheStore(DrawnNamesWalk& w) {
  auto* item = engine::Object::FindObjectOfType<Island::IslandStoreItem>();
  EXPECT_NE(item, nullptr);
  if (item == nullptr) return nullptr;
  w.Tap(item->gameObject);
  EXPECT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::IslandStoreView); }, 1800));
  w.Frames(40);
  return dynamic_cast<Island::IslandStoreView*>(w.ActiveView(ViewId::IslandStoreView));
}

void CloseTheStore(DrawnNamesWalk& w) {
  TapIn(w, ViewId::IslandStoreView, "BtnClose");
  ASSERT_TRUE(w.PumpUntil([&] { return !w.IsActive(ViewId::IslandStoreView); }, 300));
  w.Frames(20);
}

// The server puts the player at a level (the islands up to it open, the
// tutorials of the levels before it seen) and the game starts again.
void AtLevel(DrawnNamesWalk& w, int level, const std::vector<const char*>& seen) {
  ASSERT_NO_FATAL_FAILURE(testsupport::WithServerRecords(w.serverDir(), [&](localserver::Database& db) {
    const auto id = localserver::FindPlayerByEmail(db, "world.walker@example.org");
    ASSERT_TRUE(id.has_value());
    localserver::SetLevel(db, localserver::Catalogue::LoadEmbedded().content(), *id, level);
    for (const char* key : seen) localserver::MarkTutorialSeen(db, *id, key, 0);
  }));
  w.Restart();
  ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
  ASSERT_EQ(w.data().profileData.level, level);
}

// Signed up, then at a level past the first day's intros, where the
// harvests and purchases of a stop bring no level-up over the screen.
Stop TheRestaurant() {
  return {"the sign-in and the restaurant", [](DrawnNamesWalk& w) {
            w.Launch();
            ASSERT_TRUE(w.ReachSignIn());
            w.SignInByEmail("world.walker@example.org");
            ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
            ASSERT_NO_FATAL_FAILURE(AtLevel(w, 2, {"buying-furniture-ingredient", "prep-rumble-intro"}));
            w.Frames(60);
          }};
}

// An early player: the map with its locks, a voyage, a harvest, a paid
// refresh and the island's notice on the map, an island store.
const std::vector<Stop>& AnEarlyPlayersWorld() {
  static const std::vector<Stop> stops = {
      TheRestaurant(),
      {"the world map with its locks, from end to end",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(RestaurantToMap(w));
         ASSERT_NO_FATAL_FAILURE(ScrollAcrossTheMap(w));
       }},
      {"the voyage view of Benji Ranch and an ingredient's name",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(OpenTheVoyage(w, IslandId::BenjiRanch));
         TapIn(w, ViewId::StartJourneyView, "BtnIngredient");
         ASSERT_TRUE(w.PumpUntil([&] { return PartOf(w, ViewId::StartJourneyView, "NameTag") != nullptr; }, 120));
         w.Frames(20);
       }},
      {"Benji Ranch: its ground, the bear, the paws to the spot and the rancher",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(SetSail(w, IslandId::BenjiRanch));
         w.Frames(60 * 7);  // the rancher's chat shows after five seconds
         // A drag up (screen points rise upwards) takes the camera down to the shore and its waves.
         constexpr float kW = DrawnNamesWalk::kWidth, kH = DrawnNamesWalk::kHeight;
         engine::InputDriver(w.engine()).Drag({kW / 2, kH * 0.3f}, {kW / 2, kH * 0.7f}, 20);
         w.Frames(60);
       }},
      {"a harvest on Benji Ranch, its rewards flying", [](DrawnNamesWalk& w) { Harvest(w); }},
      {"the harvest-refresh view and a refresh paid in shells",
       [](DrawnNamesWalk& w) {
         w.Tap(Spot()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::HarvestRefreshView); }, 1800));
         w.Frames(40);
         auto* view = dynamic_cast<HarvestRefreshView*>(w.ActiveView(ViewId::HarvestRefreshView));
         ASSERT_NE(view, nullptr);
         w.Tap(view->btnRefreshByShell);
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(view->harvestViewConfirmWindow->window.get()); }, 120));
         w.Frames(20);
         w.Tap(view->harvestViewConfirmWindow->yesButton);
         ASSERT_TRUE(w.PumpUntil([&] { return Spot()->harvestable; }, 1800)) << "the spot grows again";
         w.Frames(30);
         if (w.IsActive(ViewId::HarvestRefreshView)) TapIn(w, ViewId::HarvestRefreshView, "BtnClose");
         ASSERT_TRUE(w.PumpUntil([&] { return !w.IsActive(ViewId::HarvestRefreshView); }, 300));
       }},
      {"the map with the refreshed island's notice",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(IslandToMap(w));
         ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, IslandId::BenjiRanch));
         ASSERT_TRUE(w.PumpUntil([&] { return Card(IslandId::BenjiRanch)->noti->activeInHierarchy(); }, 120));
         w.Frames(30);
       }},
      {"Inconvenient Store: its store, a purchase and a sold-out slot",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(OpenTheVoyage(w, IslandId::InconvenientStore));
         ASSERT_NO_FATAL_FAILURE(SetSail(w, IslandId::InconvenientStore));
         Island::IslandStoreView* store = OpenTheStore(w);
         ASSERT_NE(store, nullptr);
         ASSERT_FALSE(store->inconvenient_NormalButtons.empty());
         Island::IslandStoreBtn* slot = store->inconvenient_NormalButtons.front().get();
         w.Tap(slot->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(store->confirmWindow.get()); }, 120));
         w.Frames(20);
         w.Tap(store->yesButton);
         ASSERT_TRUE(w.PumpUntil([&] { return slot->soldOutImg->activeSelf(); }, 600));
         w.Frames(30);
         w.Tap(slot->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(store->soldOutWindow.get()); }, 120));
         w.Frames(30);
       }},
      {"the store's restock offer", [](DrawnNamesWalk& w) {
         auto* store = dynamic_cast<Island::IslandStoreView*>(w.ActiveView(ViewId::IslandStoreView));
         ASSERT_NE(store, nullptr);
         w.Tap(Part(store->soldOutWindow->gameObject, "BtnOk"));
         w.Frames(30);
         TapIn(w, ViewId::IslandStoreView, "BtnRefreshByShell");
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(store->refreshConfirmWindow->window.get()); }, 120));
         w.Frames(20);
         w.Tap(Part(store->refreshConfirmWindow->gameObject, "BtnNo"));
         w.Frames(30);
         ASSERT_NO_FATAL_FAILURE(CloseTheStore(w));
       }},
  };
  return stops;
}

TEST_F(DrawnNamesWorldWalk, TheMapWithItsLocksAVoyageAHarvestAndAStore) { Walk(AnEarlyPlayersWorld()); }

// Every island at a level that opens them all: each one's scene, a harvest
// on each harvest island and each store's page.
std::vector<Stop> EveryIsland() {
  std::vector<Stop> stops = {
      TheRestaurant(),
      {"the world map with every island open, from end to end",
       [](DrawnNamesWalk& w) {
         // The islands' tutorials and the sailor's introduction seen.
         GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                               GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
         ASSERT_NO_FATAL_FAILURE(AtLevel(w, 22, {"harvest", "unlock-recipe", "travel", "fish-race-mini-game"}));
         ASSERT_NO_FATAL_FAILURE(RestaurantToMap(w));
         ASSERT_NO_FATAL_FAILURE(ScrollAcrossTheMap(w));
       }},
  };
  // The ship lies at Kavra Fuji San: it comes last, for its voyage view.
  std::vector<IslandId> order;
  for (IslandId id : Map::kAllIslandIds) {
    if (id != IslandId::KavraFujiSan) order.push_back(id);
  }
  order.push_back(IslandId::KavraFujiSan);
  for (IslandId id : order) {
    stops.push_back({Map::ToString(id) + ": its scene and its harvest or its store", [id](DrawnNamesWalk& w) {
                       if (w.ActiveSceneName() != "WorldMap") ASSERT_NO_FATAL_FAILURE(IslandToMap(w));
                       ASSERT_NO_FATAL_FAILURE(Visit(w, id));
                       if (Spot() != nullptr) {
                         ASSERT_NO_FATAL_FAILURE(Harvest(w));
                       } else {
                         ASSERT_NE(OpenTheStore(w), nullptr);
                         ASSERT_NO_FATAL_FAILURE(CloseTheStore(w));
                       }
                     }});
  }
  return stops;
}

TEST_F(DrawnNamesWorldWalk, EveryIslandWithItsHarvestOrItsStore) { Walk(EveryIsland()); }

// A tutorial's window shows; taps on its button (a second one when the
// first only finished the typing) until the tutorial moves on.
void CloseWindow(DrawnNamesWalk& w, engine::ToggleWindow* window, const std::function<bool()>& movedOn) {
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(window); }, 600));
  w.Frames(20);
  for (int i = 0; i < 6 && !movedOn() && OnWindow(window); ++i) {
    w.Tap(Part(window->gameObject, "BtnClose"));
    w.Frames(15);
  }
  ASSERT_TRUE(w.PumpUntil(movedOn, 600));
}

// Frames until the scene has loaded with the tutorial's window on it.
void ReachWindowIn(DrawnNamesWalk& w, const std::string& scene, const std::function<engine::ToggleWindow*()>& window) {
  ASSERT_TRUE(w.PumpUntil([&] { return w.ActiveSceneName() == scene && OnWindow(window()); }, 2400)) << scene;
}

// A tap on the island's card, where the tutorial has put the ship, lands on
// the island with the tutorial's window on it.
void LandOn(DrawnNamesWalk& w, IslandId id, const std::function<engine::ToggleWindow*()>& window) {
  w.Frames(30);
  ASSERT_NO_FATAL_FAILURE(ScrollMapTo(w, id));
  w.Tap(Card(id)->unlockButton.get());
  ASSERT_NO_FATAL_FAILURE(ReachWindowIn(w, Map::ToString(id), window));
}

Intro::TutorialView_Harvesting* HarvestTutorial(DrawnNamesWalk& w) {
  return dynamic_cast<Intro::TutorialView_Harvesting*>(w.ActiveView(ViewId::TutorialHarvesting));
}
Intro::TutorialView_IslandTraveling* TravelTutorial(DrawnNamesWalk& w) {
  return dynamic_cast<Intro::TutorialView_IslandTraveling*>(w.ActiveView(ViewId::TutorialIslandTraveling));
}
engine::ToggleWindow* HarvestWindow(DrawnNamesWalk& w, int step) {
  auto* view = HarvestTutorial(w);
  return view != nullptr && view->dialogs.count(step) != 0 ? view->dialogs.at(step).get() : nullptr;
}
engine::ToggleWindow* TravelWindow(DrawnNamesWalk& w, int step) {
  auto* view = TravelTutorial(w);
  return view != nullptr && view->dialogs.count(step) != 0 ? view->dialogs.at(step).get() : nullptr;
}

// The harvest tutorial at level 3 and the island-travel tutorial at level 5,
// on the map and the islands they lead to.
const std::vector<Stop>& TheIslandsTutorials() {
  using Intro::TutorialView_IslandTraveling;
  static const std::vector<Stop> stops = {
      TheRestaurant(),
      {"the harvest tutorial's first windows in the restaurant",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(AtLevel(w, 3, {}));
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(HarvestWindow(w, 31)); }, 1200));
         for (int step : {31, 32, 33}) {
           ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, step), [&] {
             return step == 33 ? w.data().tutorialStepID == 34 : HarvestTutorial(w)->stepIndex == step + 1;
           }));
         }
       }},
      {"the harvest tutorial on the map and on Kavra Fuji San",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(ReachWindowIn(w, "WorldMap", [&] { return HarvestWindow(w, 34); }));
         ASSERT_NO_FATAL_FAILURE(LandOn(w, IslandId::KavraFujiSan, [&] { return HarvestWindow(w, 35); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, 35), [&] { return HarvestTutorial(w)->stepIndex == 36; }));
       }},
      {"the harvest tutorial's harvests, its pearls and its refresh",
       [](DrawnNamesWalk& w) {
         w.Frames(30);
         w.Tap(Spot()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return HarvestTutorial(w)->stepIndex == 38; }, 3600));
         const int pearls = w.data().pearl;
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, 38), [&] { return w.data().pearl == pearls + 10; }));
         w.Frames(30);
         w.Tap(Spot()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return HarvestTutorial(w)->stepIndex == 39; }, 600));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, 39), [&] { return OnWindow(HarvestWindow(w, 40)); }));
         w.Frames(150);  // the fruit grows back
         w.Tap(Spot()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(HarvestWindow(w, 41)); }, 1200));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, 41), [&] { return HarvestTutorial(w)->stepIndex == 42; }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, HarvestWindow(w, 42), [&] { return w.data().tutorialStepID == 43; }));
       }},
      {"the harvest tutorial back in the restaurant",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(ReachWindowIn(w, "Restaurant", [&] { return HarvestWindow(w, 43); }));
         ASSERT_NO_FATAL_FAILURE(
             CloseWindow(w, HarvestWindow(w, 43), [&] { return !w.data().isPlayingTutorialHarvest; }));
       }},
      {"the island-travel tutorial in the restaurant",
       [](DrawnNamesWalk& w) {
         // The sailor's introduction was seen: the level shows only the tutorial.
         GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                               GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
         ASSERT_NO_FATAL_FAILURE(AtLevel(w, 5, {"unlock-recipe"}));
         const auto at = [](int step) { return TutorialView_IslandTraveling::stepIndex == step; };
         ASSERT_TRUE(w.PumpUntil([&] { return OnWindow(TravelWindow(w, 45)); }, 1200));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 45), [&] { return at(46); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 46), [&] { return at(47); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 47), [&] { return w.data().tutorialStepID == 48; }));
       }},
      {"the island-travel tutorial on the map and on Benji Ranch",
       [](DrawnNamesWalk& w) {
         const auto at = [](int step) { return TutorialView_IslandTraveling::stepIndex == step; };
         ASSERT_NO_FATAL_FAILURE(ReachWindowIn(w, "WorldMap", [&] { return TravelWindow(w, 48); }));
         ASSERT_NO_FATAL_FAILURE(LandOn(w, IslandId::BenjiRanch, [&] { return TravelWindow(w, 49); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 49), [&] { return at(50); }));
         w.Frames(30);
         w.Tap(Spot()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return at(52); }, 3600));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 52), [&] { return at(53); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 53), [&] { return at(54); }));
         ASSERT_NO_FATAL_FAILURE(CloseWindow(w, TravelWindow(w, 54), [&] { return w.data().tutorialStepID == 55; }));
       }},
      {"the island-travel tutorial back in the restaurant",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(ReachWindowIn(w, "Restaurant", [&] { return TravelWindow(w, 55); }));
         ASSERT_NO_FATAL_FAILURE(
             CloseWindow(w, TravelWindow(w, 55), [&] { return !w.data().playingTutorialIslandTraveling; }));
       }},
  };
  return stops;
}

TEST_F(DrawnNamesWorldWalk, TheHarvestAndIslandTravelTutorials) { Walk(TheIslandsTutorials()); }

}  // namespace
}  // namespace journey
