// The world map's Refill in a real window, with the mouse: from the HUD to
// the map, Refill opens the harvest-refresh offer of the island the ship is
// at (its harvest cools down), the offer is closed, and a tap on another
// island still plans the voyage and opens that island.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandCards.h"
#include "world/MapManager.h"
#include "world/StartJourneyView.h"

using desktoptest::ScreenPointIn;
using engine::Vector2;
using Map::IslandId;
using Utilities::UI_Manager_System::BaseView;

namespace {

class MapRefillWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    const std::string token = SignInDirect("refill.sailor@example.org");
    GameData::Saver::SaveToken(token);
    PastTheFirstDay(token);
    // The ship is at Kavra Fuji San, harvested a moment ago: its harvest cools down.
    EXPECT_EQ(ServerPatch(token, "world-map/islands/1/harvest"), 200);
  }

  static BaseView* Shown(ViewId id) { return Active(id) ? View(id) : nullptr; }
  static bool In(const char* scene) { return engine::SceneManager::GetActiveScene().name == scene; }
  static Map::IslandController* Card(IslandId id) { return IslandCard(id); }
  static Vector2 CardPoint(IslandId id) {
    return ScreenPointIn(static_cast<engine::RectTransform*>(Card(id)->unlockImage->transform), 0.5f, 0.4f);
  }
};

TEST_F(MapRefillWindowTest, RefillOpensTheOfferAndAnIslandStillOpensAfterIt) {
  ASSERT_TRUE(FramesUntil(
      [] { return In("Restaurant") && Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::EnterGameVideo); }));
  Frames(30);
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 3);

  TravelToTheWorldMap();
  if (HasFatalFailure()) return;
  Frames(60);
  ASSERT_EQ(Ddol()->DataManager->currentIslandId, IslandId::KavraFujiSan);

  // Refill: the offer for the ship's island, which holds the map while open.
  ClickOn(Shown(ViewId::ShipMenuView)->gameObject, "BtnRefill");
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::HarvestRefreshView) != nullptr; }, 120)) << "Refill opens its offer";
  Frames(30);
  auto* offer = dynamic_cast<HarvestRefreshView*>(Shown(ViewId::HarvestRefreshView));
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->islandId, IslandId::KavraFujiSan);
  EXPECT_TRUE(Ddol()->DataManager->isShowingUI);
  Shot("map-refill-offer");
  ClickOn(offer->gameObject, "BtnClose");
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::HarvestRefreshView) == nullptr; }, 120));
  Frames(20);
  EXPECT_FALSE(Ddol()->DataManager->isShowingUI) << "the map takes taps again";

  // Another island: the voyage is planned and the island opens.
  ASSERT_NE(Card(IslandId::BenjiRanch), nullptr);
  // A drag to the left brings it in.
  for (int i = 0; i < 8 && CardPoint(IslandId::BenjiRanch).x > 300; ++i) {
    MouseDrag({300, 420}, {190, 420}, 30);
    Frames(20);
  }
  ASSERT_LT(CardPoint(IslandId::BenjiRanch).x, 320.0f);
  ASSERT_GT(CardPoint(IslandId::BenjiRanch).x, 40.0f);
  std::string why;
  ASSERT_TRUE(desktoptest::ClickAt(*window_, CardPoint(IslandId::BenjiRanch), why)) << why;
  Frames(3);
  ASSERT_TRUE(FramesUntil([] { return Shown(ViewId::StartJourneyView) != nullptr; }, 120)) << "the island card took the tap";
  Frames(20);
  ASSERT_NE(Shown(ViewId::StartJourneyView), nullptr);
  ClickOn(Shown(ViewId::StartJourneyView)->gameObject, "BtnStart");
  ASSERT_TRUE(FramesUntil([] {
    return In("BenjiRanch") && Shown(ViewId::ShipMenuView) != nullptr && !Shown(ViewId::Loading_MapToIsland);
  }));
  Shot("map-refill-island");
}

}  // namespace
