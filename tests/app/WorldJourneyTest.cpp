// The ways out of the restaurant end to end, headless, as the program
// assembles it against the local game server: to the world map, a voyage to
// an island, a harvest, a purchase in an island store, and back; and through
// the mini-game list into Prep Rumble.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "prep_rumble/RoundSelector.h"
#include "frame/Views/BaseView.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/app/JourneyFixture.h"
#include "world/HarvestItem.h"
#include "world/IslandCards.h"
#include "world/IslandStore.h"
#include "world/MapManager.h"
#include "world/StartJourneyView.h"
#include "tests/support/LevelUpTaps.h"

namespace journey {
namespace {

using Map::IslandId;

class WorldJourneyTest : public JourneyTest {
 protected:
  static engine::GameObject* Named(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root->transform->FindDeep([&](engine::Transform* c) { return c->gameObject->name == name; });
    return t != nullptr ? t->gameObject : nullptr;
  }
  void TapIn(ViewId view, const std::string& button) {
    BaseView* shown = ActiveView(view);
    ASSERT_NE(shown, nullptr) << button;
    Tap(Named(shown->gameObject, button));
  }
  static Map::IslandController* Card(IslandId id) {
    for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
      if (card->id == id) return card;
    }
    return nullptr;
  }
  bool On(const std::string& scene) { return ActiveSceneName() == scene; }
};

TEST_F(WorldJourneyTest, FromTheRestaurantToAnIslandHarvestAStoreAndBack) {
  ReachRestaurant("voyager@example.org");
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 3);
  GameData::Saver::SaveIslandInstruction("InconvenientStore", 3);

  // The restaurant's left menu, its travel entry, the world map.
  TapIn(ViewId::ShipMenuView, "BtnLeftMenu");
  eng().RunSeconds(0.3f);
  TapIn(ViewId::ShipMenuView, "BtnTravel");
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::PopupTravel); }));
  eng().RunSeconds(0.4f);
  TapIn(ViewId::PopupTravel, "BtnWorldMap");
  ASSERT_TRUE(PumpUntil(
      [&] {
        return On("WorldMap") && IsActive(ViewId::ShipMenuView) && !IsActive(ViewId::Loading_RestaurantToIslandMap);
      },
      2400));
  eng().RunSeconds(0.6f);
  EXPECT_EQ(data().currentScene, Manager::CurrentScene::WorldMap);

  // A voyage to Benji Ranch.
  auto* manager = engine::Object::FindObjectOfType<Manager::MapManager>();
  ASSERT_NE(manager, nullptr);
  manager->ScrollToRectPosition(Card(IslandId::BenjiRanch)->recenterRect.get());
  Tap(Card(IslandId::BenjiRanch)->unlockButton.get());
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::StartJourneyView); }));
  eng().RunSeconds(0.3f);
  TapIn(ViewId::StartJourneyView, "BtnStart");
  ASSERT_TRUE(PumpUntil(
      [&] { return On("BenjiRanch") && IsActive(ViewId::ShipMenuView) && !IsActive(ViewId::Loading_MapToIsland); },
      2400));
  EXPECT_EQ(data().currentIslandId, IslandId::BenjiRanch);

  // A harvest with a tap on the spot.
  ASSERT_TRUE(PumpUntil([&] {
    auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
    return spot != nullptr && spot->harvestable;
  }));
  eng().RunSeconds(1.1f);  // the island opens to taps a second after the start
  auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
  Tap(spot->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return spot->coolingDown; }));
  const auto calls = ReceivedCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "PATCH world-map/islands/2/harvest"), calls.end());

  // Over the map to the store island, and a purchase there.
  TapIn(ViewId::ShipMenuView, "BtnWorldMap");
  ASSERT_TRUE(PumpUntil([&] { return On("WorldMap"); }));
  eng().RunSeconds(0.7f);
  manager = engine::Object::FindObjectOfType<Manager::MapManager>();
  manager->ScrollToRectPosition(Card(IslandId::InconvenientStore)->recenterRect.get());
  Tap(Card(IslandId::InconvenientStore)->unlockButton.get());
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::StartJourneyView); }));
  eng().RunSeconds(0.3f);
  TapIn(ViewId::StartJourneyView, "BtnStart");
  ASSERT_TRUE(PumpUntil([&] { return On("InconvenientStore") && !IsActive(ViewId::Loading_MapToIsland); }, 2400));
  eng().RunSeconds(1.1f);
  Tap(engine::Object::FindObjectOfType<Island::IslandStoreItem>()->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::IslandStoreView); }));
  eng().RunSeconds(0.4f);
  auto* store = dynamic_cast<Island::IslandStoreView*>(ActiveView(ViewId::IslandStoreView));
  Island::IslandStoreBtn* slot = store->inconvenient_NormalButtons.front().get();
  const std::int64_t shells = data().shell;
  const std::int64_t price =
      static_cast<std::int64_t>(slot->currentItemAtIslandStore.itemPrice) * slot->currentItemAtIslandStore.quantity;
  Tap(slot->gameObject);
  eng().RunSeconds(0.4f);
  Tap(store->yesButton);
  ASSERT_TRUE(PumpUntil([&] { return slot->soldOutImg->activeSelf() && data().shell == shells - price; }));

  // Out of the store, and back to the restaurant.
  TapIn(ViewId::IslandStoreView, "BtnClose");
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::ShipMenuView) && !IsActive(ViewId::IslandStoreView); }));
  eng().RunSeconds(0.5f);
  // The harvest and the purchase earned experience: the level-up news may
  // come over the HUD at any moment. A player waits for it to go and taps
  // again when it took the tap.
  auto stillOnTheIsland = [&] {
    return On("InconvenientStore") && IsActive(ViewId::ShipMenuView) && !IsActive(ViewId::Loading_IslandToRestaurant);
  };
  ASSERT_TRUE(testsupport::TapPastTheLevelUp(
      [&](const std::function<bool()>& done, int frames) { return PumpUntil(done, frames); },
      [&] { TapIn(ViewId::ShipMenuView, "BtnBackToRestaurant"); },
      [&] { return !stillOnTheIsland(); }, 60))
      << "the level-up news stays";
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400))
      << "in " << ActiveSceneName() << "; loading shown: " << IsActive(ViewId::Loading_IslandToRestaurant)
      << ", HUD shown: " << IsActive(ViewId::ShipMenuView) << ", arrival film shown: " << IsActive(ViewId::EnterGameVideo);
}

// The mini-game list's Prep Rumble button loads the scene and opens its
// round selector with the player's shifts.
TEST_F(WorldJourneyTest, TheMiniGameListLeadsIntoPrepRumblesRoundSelector) {
  ReachRestaurant("rumbler@example.org");
  TapIn(ViewId::ShipMenuView, "BtnLeftMenu");
  eng().RunSeconds(0.3f);
  TapIn(ViewId::ShipMenuView, "BtnMiniGames");
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::ListMiniGames); }));
  engine::Button* prepRumble = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    BaseView* list = ActiveView(ViewId::ListMiniGames);
    engine::GameObject* go = list != nullptr ? Named(list->gameObject, "BtnPrepRumble") : nullptr;
    prepRumble = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    return prepRumble != nullptr && prepRumble->IsInteractable();
  }));
  eng().RunSeconds(0.4f);
  Tap(prepRumble->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return On("PrepRumble"); }, 2400));
  PrepRumble::RumbleRoundSelector* selector = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    selector = engine::Object::FindObjectOfType<PrepRumble::RumbleRoundSelector>();
    return selector != nullptr && selector->window && selector->window->isFullyOn();
  }, 1200));
  EXPECT_EQ(data().currentScene, Manager::CurrentScene::PrepRumble);
}

}  // namespace
}  // namespace journey
