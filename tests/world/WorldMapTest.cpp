// The world map: the ship at the island being visited, the cards' locks and
// badges, taps that open the start-journey view or go to the island, and
// the two island tutorials' set-ups.
#include <cmath>

#include "engine/ui/Camera.h"
#include "entry/LoadingViews.h"
#include "frame/DeveloperSettings.h"
#include "server/Notices/IndicatorIslandHandler.h"
#include "tests/world/WorldFixture.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandCards.h"
#include "world/MapManager.h"
#include "world/StartJourneyView.h"

namespace worldtest {
namespace {

using Map::IslandId;

class WorldMapTest : public WorldTest {
 protected:
  static Map::IslandController* Card(IslandId id) {
    for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
      if (card->id == id) return card;
    }
    return nullptr;
  }
  static engine::RectTransform* Ship() {
    auto* manager = Find<Manager::MapManager>();
    return manager != nullptr && manager->shipMovement ? manager->shipMovement->shipRect.get() : nullptr;
  }
  // The screen x of a card's middle.
  static float CardMiddleX(IslandId id) {
    auto corners = Card(id)->recenterRect->GetWorldCorners();
    return (corners[0].x + corners[2].x) / 2;
  }
  void Visit(IslandId id) {
    bool done = false;
    api_->SaveIslandsVisiting(id, [&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  // Brings a card into view, taps its open (or locked) face and lets the pulse play.
  void TapCard(IslandId id) {
    Map::IslandController* card = Card(id);
    ASSERT_NE(card, nullptr);
    Find<Manager::MapManager>()->ScrollToRectPosition(card->recenterRect.get());
    eng().RunFrames(1);
    Tap(card->isUnlock ? card->unlockButton.get() : card->lockButton.get());
    eng().RunSeconds(0.4f);
  }
};

TEST_F(WorldMapTest, TheShipSitsAtTheVisitedIslandWhenTheListArrivesBeforeOrAfterTheMap) {
  SignInAndLoad();
  Visit(IslandId::BenjiRanch);
  ReloadIslands();
  EXPECT_EQ(data_->currentIslandId, IslandId::BenjiRanch);
  Load("WorldMap");
  EXPECT_EQ(data_->currentScene, Manager::CurrentScene::WorldMap);
  ASSERT_NE(Ship(), nullptr);
  EXPECT_NEAR(Ship()->position().x, Card(IslandId::BenjiRanch)->location->position().x, 0.5f);
  EXPECT_NEAR(CardMiddleX(IslandId::BenjiRanch), 540.0f, 1.0f) << "the map is centred on the ship's island";

  // A list that arrives later, with the ship elsewhere, moves ship and map.
  Visit(IslandId::InconvenientStore);
  data_->currentIslandId = IslandId::BenjiRanch;  // as the client knew it before the list
  data_->LoadIslandData();
  ASSERT_TRUE(PumpUntil([&] { return data_->currentIslandId == IslandId::InconvenientStore; }));
  eng().RunFrames(2);
  EXPECT_NEAR(Ship()->position().x, Card(IslandId::InconvenientStore)->location->position().x, 0.5f);
  EXPECT_NEAR(CardMiddleX(IslandId::InconvenientStore), 540.0f, 1.0f);
}

TEST_F(WorldMapTest, InitShowsTheHudAndOpensTheMapToTaps) {
  SignInAndLoad();
  Load("WorldMap");
  data_->isShowingUI = true;
  Find<Manager::MapManager>()->Init();
  eng().RunSeconds(0.1f);
  EXPECT_FALSE(data_->isShowingUI);
  EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1);
  // The HUD's recentre button brings the ship's island back to the middle.
  Find<Manager::MapManager>()->scrollToItem->contentPanel->SetLocalPosition({-4000, 0, 0});
  engine::Messenger::Broadcast(MapEvent::RecenterMapToShipPos);
  EXPECT_NEAR(CardMiddleX(IslandId::KavraFujiSan), 540.0f, 300.0f) << "the first card cannot pass the strip's start";
  Visit(IslandId::CaveIsland);
  engine::Messenger::Broadcast(MapEvent::RecenterMapToShipPos);
  EXPECT_NEAR(CardMiddleX(IslandId::CaveIsland), 540.0f, 1.0f);
}

TEST_F(WorldMapTest, TheShipsIslandLoadsAtOnceAndAnotherOpensTheStartJourneyView) {
  SignInAndLoad();
  Load("WorldMap");
  TapCard(IslandId::BenjiRanch);
  auto* journey = ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView);
  ASSERT_NE(journey, nullptr);
  EXPECT_EQ(journey->clickedIslandID, IslandId::BenjiRanch);
  EXPECT_EQ(journey->islandNameText->text(), "Benji Ranch");
  EXPECT_TRUE(data_->isShowingUI);

  // While the view is open the map takes no taps.
  TapCard(IslandId::CaveIsland);
  EXPECT_EQ(journey->clickedIslandID, IslandId::BenjiRanch);
  views_->Hide(journey);
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(data_->isShowingUI) << "closing the view opens the map again";

  // Nor while any other view is up, wherever it stands.
  data_->isShowingUI = true;
  TapCard(IslandId::CaveIsland);
  EXPECT_FALSE(ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView));
  data_->isShowingUI = false;

  // A second card tapped while the first one's press plays is ignored.
  Map::IslandController* ranch = Card(IslandId::BenjiRanch);
  Map::IslandController* cave = Card(IslandId::CaveIsland);
  ASSERT_TRUE(ranch && cave);
  // Both cards on the screen: the strip half-way between them.
  Find<Manager::MapManager>()->ScrollToRectPosition(cave->recenterRect.get());
  engine::Transform* strip = Find<Manager::MapManager>()->scrollToItem->contentPanel.get();
  strip->SetLocalPosition(strip->localPosition() + engine::Vector3{360, 0, 0});
  eng().RunFrames(1);
  Tap(ranch->unlockButton.get());
  Tap(cave->unlockButton.get());
  eng().RunSeconds(0.5f);
  journey = ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView);
  ASSERT_NE(journey, nullptr);
  EXPECT_EQ(journey->clickedIslandID, IslandId::BenjiRanch);
  views_->Hide(journey);
  eng().RunSeconds(0.5f);

  // The island the ship is at: no voyage to plan, the island loads.
  TapCard(IslandId::KavraFujiSan);
  EXPECT_EQ(Loading_MapToIsland::islandIdToLoad, IslandId::KavraFujiSan);
  EXPECT_FALSE(ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView));
  ASSERT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "KavraFujiSan"; }));
}

// The HUD's Refill on the map: the harvest-refresh offer of the ship's
// island while its harvest cools down, a note otherwise; the map takes taps
// again whatever happens.
TEST_F(WorldMapTest, RefillOffersTheShipsIslandsRefreshAndNeverLocksTheMap) {
  SignInAndLoad();
  Load("WorldMap");
  const auto refill = [&] {
    engine::Messenger::Broadcast(MapEvent::PressRefill);
    eng().RunSeconds(0.5f);
  };
  const auto mapTakesTaps = [&] {
    TapCard(IslandId::BenjiRanch);
    auto* journey = ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView);
    EXPECT_NE(journey, nullptr) << "the map takes taps";
    if (journey == nullptr) return;
    views_->Hide(journey);
    eng().RunSeconds(0.5f);
  };

  // A harvest that is ready: nothing to refill, and the map stays open.
  refill();
  EXPECT_TRUE(Toasted("Kavra Fuji San is ready to harvest"));
  EXPECT_EQ(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView), nullptr);
  EXPECT_FALSE(data_->isShowingUI);
  mapTakesTaps();

  // A harvest cooling down: the offer for that island, which holds the map
  // while it is open and lets go when it closes.
  ASSERT_TRUE(Await([&](APICaller::Action done, APICaller::OnError failed) {
                api_->HarvestAtIsland(
                    IslandId::KavraFujiSan, [done](const std::vector<IngredientGotFromHarvest>&) { done(); }, failed);
              }).succeeded);
  ReloadIslands();
  ASSERT_FALSE(Record(IslandId::KavraFujiSan)->harvestedAt.empty());
  refill();
  auto* offer = ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->islandId, IslandId::KavraFujiSan);
  EXPECT_GT(offer->timeRemainingInSecond, 2 * 3600.0);
  EXPECT_TRUE(data_->isShowingUI);
  offer->CloseThisViewCore();
  eng().RunSeconds(0.5f);
  EXPECT_EQ(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView), nullptr);
  EXPECT_FALSE(data_->isShowingUI);
  mapTakesTaps();

  // Paid for pearls: the island is ready again, and Refill says so.
  refill();
  offer = ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  ASSERT_NE(offer, nullptr);
  const int pearls = data_->pearl;
  offer->Press_Refresh_ByPearl(nullptr);
  offer->harvestViewConfirmWindow->yesButton->onClick.Invoke();
  eng().RunSeconds(0.5f);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(data_->pearl, pearls - data_->PearlCostRefreshHarvestItem);
  EXPECT_TRUE(Record(IslandId::KavraFujiSan)->harvestedAt.empty());
  EXPECT_FALSE(data_->isShowingUI);
  refill();
  EXPECT_EQ(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView), nullptr);
  mapTakesTaps();

  // A store island has no harvest: a note, no offer.
  Visit(IslandId::InconvenientStore);
  refill();
  EXPECT_TRUE(Toasted("Inconvenient Store has no harvest to refill"));
  EXPECT_EQ(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView), nullptr);
  EXPECT_FALSE(data_->isShowingUI);
}

TEST_F(WorldMapTest, LockedCardsIgnoreTapsUnlessTheDeveloperSettingOpensThem) {
  SignInAndLoad();
  Load("WorldMap");
  Map::IslandController* tropical = Card(IslandId::TropicalParadise);
  ASSERT_NE(tropical, nullptr);
  Find<Manager::MapManager>()->ScrollToRectPosition(tropical->recenterRect.get());
  EXPECT_FALSE(tropical->isUnlock);
  EXPECT_TRUE(tropical->lockImage->activeSelf());
  EXPECT_FALSE(tropical->unlockImage->activeSelf());
  TapCard(IslandId::TropicalParadise);
  EXPECT_FALSE(ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView));
  EXPECT_FALSE(data_->isShowingUI);

  DeveloperSettings::unlockAllIslands = true;
  Load("WorldMap");
  tropical = Card(IslandId::TropicalParadise);
  Find<Manager::MapManager>()->ScrollToRectPosition(tropical->recenterRect.get());
  EXPECT_TRUE(tropical->isUnlock);
  TapCard(IslandId::TropicalParadise);
  EXPECT_TRUE(ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView));
}

TEST_F(WorldMapTest, BadgesFollowTheRefreshNoticesAndAnIslandInBothListsIsListedOnce) {
  SignInAndLoad();
  Load("WorldMap");
  Map::IslandController* ranch = Card(IslandId::BenjiRanch);
  EXPECT_FALSE(ranch->noti->activeSelf());
  std::vector<Listener::IslandsHarvestRefreshFS> harvests(1);
  harvests[0].island_id = 2;
  std::vector<Listener::IslandsStoreRefreshFS> stores(2);
  stores[0].island_id = 2;
  stores[1].island_id = 4;
  IndicatorIslandHandler::UpdateIslandRefreshedIndicators(harvests, stores);
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{2, 4}));
  EXPECT_TRUE(ranch->noti->activeSelf());
  EXPECT_FALSE(Card(IslandId::KavraFujiSan)->noti->activeSelf());
  // The badge bobs.
  const float rest = ranch->noti->transform->localPosition().y;
  eng().RunSeconds(1.0f);
  EXPECT_LT(ranch->noti->transform->localPosition().y, rest - 5.0f);

  // A harvest takes the island off once, and its badge goes with the next refresh.
  data_->islandNotificationData.erase(data_->islandNotificationData.begin());
  engine::Messenger::Broadcast(UIEvent::RefreshNotiIsland);
  EXPECT_FALSE(ranch->noti->activeSelf());
  // A card out of view catches up as it comes into view.
  Find<Manager::MapManager>()->ScrollToRectPosition(Card(IslandId::InconvenientStore)->recenterRect.get());
  EXPECT_TRUE(Card(IslandId::InconvenientStore)->noti->activeSelf());
}

TEST_F(WorldMapTest, TheIslandTutorialsSetTheMapUpTheirWay) {
  SignInAndLoad();
  struct Case {
    const char* name;
    bool harvest;
    IslandId ship;
    ViewId tutorial;
    std::vector<IslandId> open, lookOpen;
  };
  const Case cases[] = {
      {"harvest", true, IslandId::KavraFujiSan, ViewId::TutorialHarvesting, {IslandId::KavraFujiSan}, {}},
      {"travel",
       false,
       IslandId::BenjiRanch,
       ViewId::TutorialIslandTraveling,
       {IslandId::BenjiRanch},
       {IslandId::KavraFujiSan, IslandId::CaveIsland}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_->isPlayingTutorialHarvest = c.harvest;
    data_->playingTutorialIslandTraveling = !c.harvest;
    data_->tutorialStepID = 33;
    Load("WorldMap");
    Find<Manager::MapManager>()->Init();
    eng().RunSeconds(0.1f);
    EXPECT_EQ(data_->currentIslandId, c.ship);
    EXPECT_EQ(StandInShown(c.tutorial), 1);
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 0);
    if (c.harvest) {
      EXPECT_EQ(GetViewParam<int>(StandInView::lastParams[c.tutorial], "StepID").value_or(-1), 33);
    }
    EXPECT_FALSE(Find<Manager::MapManager>()->scrollToItem->scrollRect->enabled()) << "the map holds still";
    for (IslandId id : Map::kAllIslandIds) {
      Map::IslandController* card = Card(id);
      const bool open = std::find(c.open.begin(), c.open.end(), id) != c.open.end();
      const bool looksOpen = open || std::find(c.lookOpen.begin(), c.lookOpen.end(), id) != c.lookOpen.end();
      EXPECT_EQ(card->isUnlock, open) << Map::ToString(id);
      EXPECT_EQ(card->unlockImage->activeSelf(), looksOpen) << Map::ToString(id);
    }
    // A look-open island does nothing when tapped.
    if (!c.lookOpen.empty()) {
      Map::IslandController* fuji = Card(IslandId::KavraFujiSan);
      Find<Manager::MapManager>()->ScrollToRectPosition(fuji->recenterRect.get());
      Tap(fuji->unlockButton.get());
      eng().RunSeconds(0.4f);
      EXPECT_FALSE(ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView));
      EXPECT_FALSE(data_->isShowingUI);
    }
    StandInView::shown.clear();
  }
}

}  // namespace
}  // namespace worldtest
