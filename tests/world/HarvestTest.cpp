// Harvesting on an island against the local game server: can-harvest or
// cooldown from the last harvest, the harvest that counts only once the
// server has accepted it, the countdown, and every way back to a spot that
// takes taps.
#include <algorithm>

#include "engine/physics/Physics2D.h"
#include "server/Saver.h"
#include "tests/world/WorldFixture.h"
#include "world/HarvestFlying.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandBear.h"

namespace worldtest {
namespace {

using Map::IslandId;

constexpr std::int64_t kHour = 3600;

// Two clocks matter here: now_ decides how old the last harvest is, while engine frames run the
// countdown and the animations. A test moves now_ to age a harvest and steps frames to let things
// play out.
class HarvestTest : public WorldTest {
 protected:
  // Past the paw guidance, so a tap harvests at once.
  static void Guided(IslandId id, int visits = 3) { GameData::Saver::SaveIslandInstruction(Map::ToString(id), visits); }

  // The server's harvest of an island, outside the client's spot.
  void HarvestOnServer(IslandId id) {
    bool done = false;
    api_->HarvestAtIsland(id, [&](const auto&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  void TapSpot() {
    Tap(Spot()->gameObject);
    eng().RunSeconds(0.3f);  // the press animation
  }
  int ServerStock(int item) {
    // -1 means the shop never answered, 0 that it answered without this item. The quantity comes
    // from the server, so a reward merely added on the client would not show here.
    int quantity = -1;
    bool done = false;
    api_->GetShopData([&](ShopData shop) {
      quantity = 0;
      for (const auto& entry : shop.items) {
        if (entry.id == item) quantity = entry.quantity;
      }
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return quantity;
  }
  bool Fruit() const {
    auto* spot = Find<HarvestItem>();
    // Both looks must agree, the fruit shown and the bare one hidden, so a half-finished switch
    // counts as not ready. The first of each list stands for the rest.
    return spot->fruits.front()->activeSelf() && !spot->notFruits.front()->activeSelf();
  }
};

TEST_F(HarvestTest, TheLastHarvestTimeDecidesBetweenCooldownAndHarvest) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  struct Case {
    const char* name;
    std::int64_t ago;
    bool harvestable;
    double secondsLeft;
  };
  // The cooldown is 10800 s. After 10740 s there are 60 left, of which the entry uses a little,
  // hence 00:00:59 on the label. At exactly 10800 s nothing is left, so the limit itself belongs
  // to the ready side.
  const Case cases[] = {{"2 h 59 min ago", 3 * kHour - 60, false, 60}, {"exactly 3 h ago", 3 * kHour, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarvestOnServer(IslandId::KavraFujiSan);
    now_ += c.ago;
    ReloadIslands();
    EnterIsland(IslandId::KavraFujiSan);
    HarvestItem* spot = Spot();
    EXPECT_EQ(spot->harvestable, c.harvestable);
    EXPECT_EQ(Fruit(), c.harvestable);
    if (!c.harvestable) {
      EXPECT_TRUE(spot->timerIsRunning);
      EXPECT_NEAR(spot->timeRemainingInSecond, c.secondsLeft - 0.1, 0.2);
      EXPECT_EQ(spot->coolDownTxt->text(), "Harvest refresh\n00:00:59");
    }
    now_ += 3 * kHour;  // the next case starts from a ready island
  }
}

TEST_F(HarvestTest, AHarvestCountsOnlyOnceTheServerAcceptsIt) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  // Island 1 is the one harvested here; 4 is a second badge that has to survive both attempts.
  data_->islandNotificationData = {1, 4};
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  ASSERT_TRUE(spot->harvestable);
  ASSERT_EQ(spot->harvestedItems.size(), 2u);
  const int rice = ServerStock(61);

  // The first attempt is refused and the second accepted, on the same spot object: the second tap
  // works only if the refusal has undone what the first one started.
  FailNext("world-map/islands/{islandId}/harvest", 500, "The terraces are closed today.");
  TapSpot();
  ASSERT_TRUE(PumpUntil([&] { return !spot->harvestInFlight; }));
  // Longer than the two seconds after which a successful harvest shows its countdown, so a late
  // local change would be caught by the checks below.
  eng().RunSeconds(3.0f);
  EXPECT_TRUE(Toasted("The terraces are closed today."));
  EXPECT_TRUE(spot->harvestable) << "the spot is as it was";
  EXPECT_FALSE(spot->coolingDown);
  EXPECT_FALSE(spot->timerIsRunning);
  EXPECT_TRUE(Fruit());
  EXPECT_TRUE(Record(IslandId::KavraFujiSan)->harvestedAt.empty()) << "no local stamp";
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{1, 4})) << "the badge stays";
  EXPECT_FALSE(spot->clicked);
  EXPECT_TRUE(data_->canInteractWithHarvest);
  EXPECT_FALSE(Harvest()->bearDirector->isInHarvesting) << "the bear is free again";
  EXPECT_EQ(ServerStock(61), rice);

  // The preview read before the harvest is out of date: what flies is what the server grants.
  spot->harvestedItems = {IngredientGotFromHarvest(61, "Rice", 40, "ingredient")};
  // Drops the refused request, so that the count of one below is the accepted harvest.
  server_.ClearReceived();
  TapSpot();
  ASSERT_TRUE(PumpUntil([&] { return !spot->harvestInFlight; }));
  ASSERT_EQ(Received("PATCH", "world-map/islands/1/harvest").size(), 1u);
  ASSERT_TRUE(spot->flyingAnimController);
  const auto& flying = spot->flyingAnimController->ingredientsFinal;
  // The list has one entry for each unit, not for each line. The preview claimed 40 rice, yet 5
  // are found, because the flight takes the server's answer: 5 + 3 = 8.
  EXPECT_EQ(std::count_if(flying.begin(), flying.end(), [](const auto& unit) { return unit.id == 61; }), 5);
  EXPECT_EQ(flying.size(), 8u) << "5 rice and 3 of the other line, as granted";
  EXPECT_EQ(Field(Received("PATCH", "world-map/islands/1/harvest")[0], "is_tutorial"), "0");
  EXPECT_EQ(Record(IslandId::KavraFujiSan)->harvestedAt, "2023-11-15T12:00:00.000Z");
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{4}));
  eng().RunSeconds(2.2f);
  EXPECT_TRUE(spot->timerIsRunning);
  EXPECT_FALSE(spot->harvestable);
  EXPECT_NEAR(spot->timeRemainingInSecond, 3 * kHour, 1.0);
  EXPECT_EQ(ServerStock(61), rice + 5);
}

TEST_F(HarvestTest, TheRewardsPlayOutThenTheSpotReopensAndTheCountdownShows) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  TapSpot();
  // From the server's answer on, in small steps: 5 + 3 units.
  while (spot->harvestInFlight) {
    // Waiting and stepping alternate so that network and engine both move on, and a step of one
    // millisecond puts t0 close to the answer. Coarser steps would eat into the 0.02 s tolerance.
    engine::HttpClient::WaitForActivity(5);
    eng().Step(0.001f);
  }
  const float t0 = engine::Time::time();
  float fruitGone = -1, reopened = -1, countdown = -1;
  // Three seconds cover the latest event, the reopening at 2.12 s. The -1 in each variable marks
  // an event not seen yet, so the first time is kept.
  while (engine::Time::time() - t0 < 3.0f) {
    eng().Step(0.005f);
    const float t = engine::Time::time() - t0;
    if (fruitGone < 0 && !Fruit()) fruitGone = t;
    if (reopened < 0 && !spot->clicked && data_->canInteractWithHarvest) reopened = t;
    if (countdown < 0 && spot->countDownGroup->activeSelf()) countdown = t;
  }
  // The fruit goes after 0.14 s for each of the 8 units, 1.12 s, and the spot reopens one second
  // later at 2.12 s. The countdown shows at 2 s, shortly before the spot takes taps again.
  EXPECT_NEAR(fruitGone, 8 * 0.14f, 0.02f);
  EXPECT_NEAR(reopened, 8 * 0.14f + 1, 0.02f);
  EXPECT_NEAR(countdown, 2.0f, 0.02f);
}

TEST_F(HarvestTest, YieldLinesAreGroupedByIngredientInTheOrderTheyCame) {
  const std::vector<IngredientGotFromHarvest> lines{
      {5, "Rice", 2, "ingredient"}, {7, "Trout", 1, "fish-race"}, {5, "Rice", 3, "ingredient"}};
  // The two rice lines become one with 2 + 3 = 5, at the place of the first, so trout comes second
  // although another rice line follows it.
  const auto grouped = HarvestItem::GroupById(lines);
  ASSERT_EQ(grouped.size(), 2u);
  EXPECT_EQ(grouped[0].id, 5);
  EXPECT_EQ(grouped[0].quantity, 5);
  EXPECT_EQ(grouped[0].ingredientName, "Rice");
  EXPECT_EQ(grouped[1].id, 7);
  EXPECT_EQ(grouped[1].quantity, 1);
  EXPECT_EQ(grouped[1].type, "fish-race");
}

TEST_F(HarvestTest, TheCountdownReadsItsHeadingAndTheTimeWithoutDays) {
  SignInAndLoad();
  struct Case {
    IslandId island;
    double seconds;
    const char* text;
  };
  // 25 h and 5 s lose the whole day and read 01:00:05. The extra half second keeps the two frames
  // run below from crossing into the next lower second.
  const Case cases[] = {{IslandId::KavraFujiSan, 25 * kHour + 5 + 0.5, "Harvest refresh\n01:00:05"},
                        {IslandId::CaveIsland, 2 * kHour + 0.5, "Fishing refresh\n02:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Map::ToString(c.island));
    EnterIsland(c.island);
    Harvest()->SetItemToModeCoolDown(c.seconds);
    eng().RunFrames(2);
    EXPECT_EQ(Spot()->coolDownTxt->text(), c.text);
  }
  EXPECT_EQ(HarvestItem::RefreshTextOf(4), "") << "an island outside the table";
}

TEST_F(HarvestTest, ACountdownThatRunsOutMakesTheSpotReadyAtOnce) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  EnterIsland(IslandId::KavraFujiSan);
  // Set on the client alone; no harvest was made on the server, so the spot can be ready once the
  // 1.5 s are over. The checks fall at 0.5 s, with a second left, and after 1.7 s.
  Harvest()->SetItemToModeCoolDown(1.5);
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(Spot()->harvestable);
  EXPECT_FALSE(Fruit());
  eng().RunSeconds(1.2f);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_TRUE(Spot()->harvestable) << "not only at the next visit";
  EXPECT_TRUE(Fruit());
}

TEST_F(HarvestTest, AYieldThatCouldNotBeReadIsReadAgainByATapNotSoldAsARefresh) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  // A spot that is not harvestable has two causes: a cooldown, or a yield that could not be read.
  // This is the second, and a tap must then read again instead of opening the refresh view.
  FailNext("world-map/islands/{islandId}/harvest/detail", 503, "Busy.");
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  EXPECT_FALSE(spot->harvestable);
  EXPECT_TRUE(Toasted("tap the spot to try again"));
  server_.ClearReceived();
  TapSpot();
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_FALSE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView)) << "no paid refresh for a ready spot";
  EXPECT_EQ(Received("GET", "world-map/islands/1/harvest/detail").size(), 1u);
  EXPECT_TRUE(Received("PATCH", "world-map/islands/1/harvest").empty());
  EXPECT_TRUE(spot->harvestable);
  EXPECT_TRUE(Fruit());
}

TEST_F(HarvestTest, AnEmptyYieldSendsNoHarvestAndLeavesTheSpotTakingTaps) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  spot->harvestedItems.clear();  // as if the yield had not arrived
  server_.ClearReceived();
  TapSpot();
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_TRUE(Received("PATCH", "world-map/islands/1/harvest").empty());
  // The tap turned into a new read of the yield, and with it the second tap below has something to
  // harvest.
  EXPECT_EQ(Received("GET", "world-map/islands/1/harvest/detail").size(), 1u);
  EXPECT_FALSE(spot->clicked);
  EXPECT_TRUE(data_->canInteractWithHarvest);
  EXPECT_FALSE(Harvest()->bearDirector->isInHarvesting);
  EXPECT_TRUE(spot->harvestable);
  TapSpot();
  ASSERT_TRUE(PumpUntil([&] { return !Received("PATCH", "world-map/islands/1/harvest").empty(); }));
}

TEST_F(HarvestTest, ASpotInCooldownOpensTheRefreshViewAndTapsDuringThePressAreIgnored) {
  SignInAndLoad();
  Guided(IslandId::CaveIsland);
  HarvestOnServer(IslandId::CaveIsland);
  now_ += kHour;
  ReloadIslands();
  EnterIsland(IslandId::CaveIsland);
  HarvestItem* spot = Spot();
  ASSERT_FALSE(spot->harvestable);
  Tap(spot->gameObject);
  Tap(spot->gameObject);  // during the first press
  eng().RunSeconds(0.5f);
  auto* view = ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->islandId, IslandId::CaveIsland);
  EXPECT_NEAR(view->timeRemainingInSecond, 2 * kHour, 2.0);
  // Fifteen characters are the heading alone; the running time after it is left out.
  EXPECT_EQ(view->coolDownTimeTxt->text().substr(0, 15), "Fish refresh in");
  EXPECT_FALSE(data_->canInteractWithHarvest);
  EXPECT_TRUE(data_->isShowingUI);
  EXPECT_TRUE(spot->clicked) << "the second tap found the first one under way";
}

TEST_F(HarvestTest, APaidRefreshFillsTheSpotAndARefusedOneLeavesItTakingTaps) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  HarvestOnServer(IslandId::KavraFujiSan);
  ReloadIslands();
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  ASSERT_TRUE(spot->coolingDown);

  // The spot is driven by broadcasts here, without a refresh request: this one blocks taps, the
  // failure gives them back, and the paid round below begins with the same block.
  engine::Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
  TapSpot();
  EXPECT_FALSE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView)) << "refreshing: taps wait";
  engine::Messenger::Broadcast(MapEvent::HarvestRefreshFailed);
  EXPECT_FALSE(spot->isRefreshing);
  TapSpot();
  EXPECT_TRUE(ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView)) << "the spot takes taps again";
  views_->Hide(ViewId::HarvestRefreshView);
  eng().RunSeconds(0.3f);
  // Opening the view keeps the spot marked as clicked; this broadcast clears the mark before the
  // paid round.
  engine::Messenger::Broadcast(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem);

  engine::Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
  engine::Messenger::Broadcast(MapEvent::CostPaid_DoRefreshHarvestItem);
  // Fruit and smoke are there within 0.1 s, but harvestable still has to be false: the spot looks
  // full before it can be harvested, and is ready at the check 1.2 s later.
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(Fruit());
  EXPECT_TRUE(spot->animSmokeEffect->gameObject->activeSelf());
  EXPECT_TRUE(Record(IslandId::KavraFujiSan)->harvestedAt.empty());
  EXPECT_FALSE(spot->harvestable);
  eng().RunSeconds(1.2f);
  EXPECT_TRUE(spot->harvestable);
  EXPECT_FALSE(spot->isRefreshing);
  EXPECT_TRUE(data_->canInteractWithHarvest);
}

TEST_F(HarvestTest, ResumingTheAppDecidesTheSpotAgain) {
  SignInAndLoad();
  Guided(IslandId::BenjiRanch);
  HarvestOnServer(IslandId::BenjiRanch);
  ReloadIslands();
  EnterIsland(IslandId::BenjiRanch);
  ASSERT_FALSE(Spot()->harvestable);
  now_ += 3 * kHour;  // the device slept through the cooldown
  // No frame runs between the jump of now_ and the resume, so the countdown has not moved; the
  // spot can become ready only by comparing the times anew.
  eng().SendApplicationPause(true);
  eng().SendApplicationPause(false);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  EXPECT_TRUE(Spot()->harvestable);
  EXPECT_TRUE(Fruit());
}

TEST_F(HarvestTest, DuringTheFishRaceTutorialTheSpotWaitsForItsSignalAndHarvestsAsTheTutorials) {
  SignInAndLoad();
  Guided(IslandId::KavraFujiSan);
  int nextSteps = 0;
  engine::Messenger::AddListener(TutorialEvent::OnNextStep, [&nextSteps] { ++nextSteps; });
  // Sent before the island is entered, because the spot reads its yield on entry and the tutorial
  // changes both that request and whether the spot is enabled.
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_FishRace);
  server_.ClearReceived();
  EnterIsland(IslandId::KavraFujiSan);
  HarvestItem* spot = Spot();
  EXPECT_FALSE(spot->isEnabled);
  ASSERT_EQ(Received("GET", "world-map/islands/1/harvest/detail").size(), 1u);
  EXPECT_EQ(Received("GET", "world-map/islands/1/harvest/detail")[0].query,
            "must_include_rare=true&must_include_fish=true");
  // One step comes with the entry and the second with the harvest; the ignored tap in between adds
  // none.
  EXPECT_EQ(nextSteps, 1);
  TapSpot();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("PATCH", "world-map/islands/1/harvest").empty()) << "taps wait for the tutorial";
  engine::Messenger::Broadcast(TutorialEvent::FishRace_EnableHarvestForce);
  TapSpot();
  ASSERT_TRUE(PumpUntil([&] { return !Received("PATCH", "world-map/islands/1/harvest").empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return !spot->harvestInFlight; }));
  EXPECT_EQ(Field(Received("PATCH", "world-map/islands/1/harvest")[0], "is_tutorial"), "1");
  EXPECT_EQ(nextSteps, 2);
}

}  // namespace
}  // namespace worldtest
