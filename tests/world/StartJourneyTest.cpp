// The start-journey view: the island's page, its ingredient tags, and the
// start button, which loads the island only once the server holds the visit.
#include "entry/LoadingViews.h"
#include "tests/world/WorldFixture.h"
#include "world/StartJourneyView.h"

namespace worldtest {
namespace {

using GameView::IngredientStartJourneyCellView;
using GameView::StartJourneyView;
using Map::IslandId;

// Opens the start-journey view over the local game server and follows the start button to its two
// outcomes: the island loads once the visit is recorded, or the player stays on the map and reads
// the reason. Open shows the view with an island id and waits for the panel, and PressStart calls
// the button's handler. Further tests cover the ingredient name tags, the picture and badge of an
// island and the wording of travel times. Tests that need the server sign in first, and those that
// start a voyage also load the map scene.
class StartJourneyTest : public WorldTest {
 protected:
  StartJourneyView* Open(IslandId id) {
    data_->isShowingUI = true;  // as the card's tap leaves it
    views_->Show(ViewId::StartJourneyView, {{StartJourneyView::ClickIslandId, id}});
    eng().RunSeconds(0.3f);
    // Null when the view is not active after 0.3 s, so callers check the result before they use
    // it.
    return ShownView<StartJourneyView>(ViewId::StartJourneyView);
  }
  void PressStart(StartJourneyView* view) {
    // Calls the handler directly with the button's rect. No finger is involved, so whether the
    // button can be pressed is checked separately.
    view->PressBtn_StartJourney(static_cast<engine::RectTransform*>(view->startButton->transform));
  }
  bool LoadingIsland() { return ShownView<Loading_MapToIsland>(ViewId::Loading_MapToIsland) != nullptr; }
};

TEST_F(StartJourneyTest, StartRecordsTheVisitAndLoadsTheIslandOnceTheServerAgreed) {
  SignInAndLoad();
  Load("WorldMap");
  StartJourneyView* view = Open(IslandId::BenjiRanch);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->islandDescText->text(), "A sunny ranch with eggs, milk and fresh greens.");
  EXPECT_EQ(view->viewContainerGo->transform->localPosition().y, 0.0f) << "the panel has dropped in";
  // Drops the requests made so far, so that the exact count of one below speaks for this press
  // alone.
  server_.ClearReceived();
  localserver::Failure slow;  // the answer only takes a while
  slow.delayMs = 300;
  slow.count = 1;
  server_.InjectFailure("world-map/islands/{id}", slow);

  PressStart(view);
  // Half of the 300 ms delay: the request is out and its answer still to come, which is the state
  // the next three checks need.
  eng().RunSeconds(0.15f);
  EXPECT_FALSE(view->startButton->interactable()) << "one voyage at a time";
  EXPECT_FALSE(LoadingIsland()) << "nothing loads before the server holds the visit";
  EXPECT_EQ(data_->currentIslandId, IslandId::KavraFujiSan);
  ASSERT_TRUE(PumpUntil([&] { return LoadingIsland(); }));
  EXPECT_EQ(data_->currentIslandId, IslandId::BenjiRanch);
  ASSERT_EQ(Received("PATCH", "world-map/islands/2").size(), 1u);
  // The island is named by the 2 in the path, and the request carries no fields.
  EXPECT_TRUE(Received("PATCH", "world-map/islands/2")[0].fields.empty());
  ASSERT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "BenjiRanch"; }));
}

TEST_F(StartJourneyTest, ARefusedVisitStaysOnTheMapWithTheServersReason) {
  SignInAndLoad();
  Load("WorldMap");
  struct Case {
    const char* name;
    IslandId island;
    std::function<void()> arrange;
    const char* reason;
  };
  const Case cases[] = {
      {"a locked island", IslandId::TropicalParadise, [] {}, "Tropical Paradise is locked."},
      {"a failed save", IslandId::CaveIsland, [this] { FailNext("world-map/islands/{id}", 500, "Try again soon."); },
       "Try again soon."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartJourneyView* view = Open(c.island);
    ASSERT_NE(view, nullptr);
    // Runs after the view is open and right before the press, so the single injected failure meets
    // the visit and not an earlier request. The locked island needs none, as the server refuses it
    // by itself.
    c.arrange();
    PressStart(view);
    // The button is usable again once the refusal has been handled. This wait relies on the press
    // disabling it at once; otherwise it would end before the answer.
    ASSERT_TRUE(PumpUntil([&] { return view->startButton->interactable(); }));
    EXPECT_NE(view->messageText->text().find(c.reason), std::string::npos) << view->messageText->text();
    EXPECT_TRUE(ShownView<StartJourneyView>(ViewId::StartJourneyView)) << "the player stays with the view";
    EXPECT_FALSE(LoadingIsland());
    EXPECT_EQ(data_->currentIslandId, IslandId::KavraFujiSan) << "the ship is where the server has it";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "WorldMap");
    view->OnClickCloseBtn();
    eng().RunSeconds(0.3f);
    // Closing the view lowers the flag that Open raised, and the next case starts from a free map.
    EXPECT_FALSE(data_->isShowingUI);
  }
}

TEST_F(StartJourneyTest, OneNameTagAtATimeForThreeSeconds) {
  SignInAndLoad();
  StartJourneyView* view = Open(IslandId::KavraFujiSan);
  ASSERT_NE(view, nullptr);
  const auto& cells = view->ingredientsScroller->cells();
  // Asserted before cells 0 and 1 are used, since a shorter list would be read past its end.
  ASSERT_EQ(view->ingredientsScroller->GetNumberOfCells(), 3);
  IngredientStartJourneyCellView* rice = cells[0].get();
  IngredientStartJourneyCellView* wasabi = cells[1].get();
  EXPECT_EQ(rice->nameText->text(), "Rice");
  EXPECT_EQ(rice->image->sprite, "ingredient_61");
  EXPECT_FALSE(rice->namePopup->activeSelf());

  rice->Show_NamePopup();
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(rice->namePopup->activeSelf());
  eng().RunSeconds(1.0f);
  rice->Show_NamePopup();  // shown already: nothing, the first three seconds stand
  wasabi->Show_NamePopup();
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(rice->namePopup->activeSelf()) << "A's tag closes when B's opens";
  EXPECT_TRUE(wasabi->namePopup->activeSelf());
  // Wasabi's tag has now been open for 2.9 s. Rice's three seconds ran out 1.8 s after wasabi
  // opened, so this also shows that the older timer does not close the newer tag.
  eng().RunSeconds(2.7f);
  EXPECT_TRUE(wasabi->namePopup->activeSelf());
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(wasabi->namePopup->activeSelf()) << "three seconds after it opened";
}

TEST_F(StartJourneyTest, PictureAndKindFollowTheIsland) {
  SignInAndLoad();
  struct Case {
    IslandId island;
    const char* picture;
    const char* kind;  // the badge shown
  };
  // The order of the rows matters: the last one expects the badge left by the row before it, so
  // moving it would change the expected kind.
  const Case cases[] = {{IslandId::CaveIsland, "picture_cave_island", "badge_fishing"},
                        {IslandId::ZeusCreek, "picture_zeus_creek", "badge_store"},
                        {IslandId::MapleTown, "picture_maple_town", "badge_harvest"},
                        // Winter Wonderland has a picture but no kind: the last one stays.
                        {IslandId::WinterWonderland, "picture_winter_wonderland", "badge_harvest"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Map::ToString(c.island));
    StartJourneyView* view = Open(c.island);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->islandImage->sprite, c.picture);
    EXPECT_EQ(view->harvestStoreImg->sprite, c.kind);
  }
}

TEST_F(StartJourneyTest, TravelTimeTexts) {
  // A bare view without its prefab is enough, because SetTravelTime is checked through the string
  // it builds and not through a text on the screen.
  auto* view = engine::GameObject::Create("View")->AddComponent<StartJourneyView>();
  struct Case {
    float seconds;
    const char* text;
  };
  // Minutes appear from 60 seconds on, and then the seconds stay even when they are 0. One and
  // zero both take the singular "second": 61 gives 1 and 1, 120 gives 2 and 0.
  for (const Case& c :
       {Case{61, "1 minute 1 second"}, Case{120, "2 minutes 0 second"}, Case{2, "2 seconds"}, Case{0, "0 second"}}) {
    view->_travelTimeInSecond = c.seconds;
    view->SetTravelTime();
    EXPECT_EQ(view->_travelTimeStrBuilder, c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace worldtest
