// The paw trail of an island's first three guided visits: the pulse, the
// bear walking the trail on the player's tap, the paws fading under it and
// the visit counted once the last one has faded.
#include <cmath>

#include "server/Saver.h"
#include "tests/world/WorldFixture.h"
#include "world/IslandBear.h"
#include "world/IslandStore.h"
#include "world/PawGuidance.h"

namespace worldtest {
namespace {

using Map::IslandId;

// Enters islands with a stored visit count and watches the paw trail, the bear and that count. The
// count is written after signing in and before EnterIsland, since entering decides whether the
// trail is played. From there a tap on the harvest spot or the store item sends the bear along the
// paws, the paws fade under it, and the last one raises the count. Two further tests drive the
// trail directly to measure the timing of the pulse and of the fade.
class PawGuidanceTest : public WorldTest {
 protected:
  static int Visits(const char* island) { return GameData::Saver::LoadIslandInstructionPlayCount(island); }
  PawInstructionController* Trail() { return Find<PawInstructionController>(); }
  static bool PawsShown(PawInstructionController* trail) {
    // A single hidden paw makes the answer false, and so does a trail without paws. A false result
    // therefore does not mean that all of them are hidden.
    for (const auto& paw : trail->paws) {
      if (!paw->gameObject->activeSelf()) return false;
    }
    return !trail->paws.empty();
  }
};

TEST_F(PawGuidanceTest, AGuidedVisitCountsOnceTheBearHasCrossedTheLastPaw) {
  SignInAndLoad();
  // Two visits are already counted, so this is the third and last guided one. The count becomes 3
  // at the end, and the next entry shows no trail.
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 2);
  EnterIsland(IslandId::BenjiRanch);
  PawInstructionController* trail = Trail();
  auto* bear = Find<TapToDirectBear>();
  EXPECT_TRUE(Harvest()->isPlayingInstruction);
  EXPECT_TRUE(bear->isInHarvestInstruction) << "the bear waits at the trail's start";
  EXPECT_NEAR(bear->bearNavigation->transform->position().x, bear->pathStartingPoint->position().x, 0.05f);
  EXPECT_NEAR(bear->bearNavigation->transform->position().y, bear->pathStartingPoint->position().y, 0.05f);
  eng().RunSeconds(3.5f);
  EXPECT_TRUE(PawsShown(trail));
  EXPECT_FALSE(bear->bearNavigation->isOnPath) << "no roaming while held";

  // Forgets the requests made on entry, so that a harvest request found below can only come from
  // what follows the tap.
  server_.ClearReceived();
  Tap(Spot()->gameObject);
  eng().RunSeconds(0.3f);
  EXPECT_EQ(bear->bearNavigation->currentState, BearIslandState::OnTheWayToSpot);
  EXPECT_TRUE(Received("PATCH", "world-map/islands/2/harvest").empty()) << "the bear harvests, not the tap";
  ASSERT_TRUE(PumpUntil([&] { return !Received("PATCH", "world-map/islands/2/harvest").empty(); }, 1200));
  // The server having received the request does not mean that the game has its answer; the results
  // are read once the spot is no longer waiting.
  ASSERT_TRUE(PumpUntil([&] { return !Spot()->harvestInFlight; }));
  EXPECT_FALSE(Harvest()->isPlayingInstruction);
  eng().RunSeconds(1.5f);
  for (const auto& paw : trail->paws) EXPECT_FALSE(paw->gameObject->activeSelf()) << "every paw faded under the bear";
  EXPECT_EQ(Visits("BenjiRanch"), 3);

  // The next visit has no trail and opens at once.
  now_ += 3 * 3600;
  // The client's and the server's clock have both moved on three hours. The island list is read
  // again so that the entry is judged by fresh records and not by those from before the harvest.
  ReloadIslands();
  EnterIsland(IslandId::BenjiRanch);
  EXPECT_FALSE(Harvest()->isPlayingInstruction);
  // As long as the wait after which the trail was visible on the first visit, so a trail that was
  // merely late would be seen.
  eng().RunSeconds(3.5f);
  EXPECT_FALSE(PawsShown(Trail()));
  EXPECT_TRUE(data_->canInteractWithHarvest);
}

TEST_F(PawGuidanceTest, AnIslandCoolingDownAtEntryShowsNoTrail) {
  SignInAndLoad();
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 0);
  bool done = false;
  // Harvests through the server interface before the island is entered, which starts the cooldown.
  // With a count of 0 the visit would otherwise be a guided one, so the cooldown alone accounts
  // for the missing trail.
  api_->HarvestAtIsland(IslandId::BenjiRanch, [&](const auto&) { done = true; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  ReloadIslands();
  EnterIsland(IslandId::BenjiRanch);
  eng().RunSeconds(3.5f);
  EXPECT_FALSE(Harvest()->isPlayingInstruction);
  EXPECT_FALSE(PawsShown(Trail()));
}

TEST_F(PawGuidanceTest, PawsPulseOneAfterAnotherWithAtMostThreeGrowingPauses) {
  SignInAndLoad();
  GameData::Saver::SaveIslandInstruction("KavraFujiSan", 0);
  EnterIsland(IslandId::KavraFujiSan);
  PawInstructionController* trail = Trail();
  trail->StartThePulsingAnim();
  const float start = engine::Time::time();
  // A value of -1 means that the paw has not been seen rising yet; the first sighting is kept and
  // later ones are ignored.
  std::vector<float> rises(trail->paws.size(), -1.0f);
  while (engine::Time::time() - start < 5.0f) {
    // Steps of 2 ms keep the measured times well inside the tolerance of 10 ms.
    eng().Step(0.002f);
    for (std::size_t i = 0; i < trail->paws.size(); ++i) {
      const float scale = trail->paws[i]->transform->localScale().x;
      // Strictly between the two scales, so a paw resting at its smallest or at its normal size is
      // not taken for a rising one.
      if (rises[i] < 0 && scale > trail->minScale + 1e-4f && scale < trail->normalScale)
        rises[i] = engine::Time::time() - start;
    }
  }
  EXPECT_NEAR(rises[0], 2.8f + 0.12f + 0.03f, 0.01f);
  int extra = 0;
  for (std::size_t i = 1; i < rises.size(); ++i) {
    const float gap = rises[i] - rises[i - 1];
    // The number of pauses beyond the usual gap. A gap of 0.12 s gives 0, 0.24 s gives 1 and 0.36
    // s gives 2, and the positive ones must come in the order 1, 2, 3.
    const float pauses = std::round((gap - 0.12f) / 0.12f);
    EXPECT_NEAR(gap, 0.12f + 0.12f * pauses, 0.01f) << "paw " << i;
    if (pauses > 0) {
      ++extra;
      EXPECT_EQ(pauses, static_cast<float>(extra)) << "each extra pause is one gap longer than the last";
    }
  }
  EXPECT_LE(extra, 3);
  for (const auto& paw : trail->paws) EXPECT_NEAR(paw->transform->localScale().x, trail->normalScale, 1e-3f);
}

TEST_F(PawGuidanceTest, APawFadesOverThreeQuartersOfASecondAfterTheBearStepsOnIt) {
  SignInAndLoad();
  // With three visits counted the entry is not a guided one, so the test shows the paws itself and
  // no instruction moves the bear.
  GameData::Saver::SaveIslandInstruction("KavraFujiSan", 3);
  EnterIsland(IslandId::KavraFujiSan);
  PawInstructionController* trail = Trail();
  trail->ShowPawObjects();
  // A paw from within the trail and not its last, which is why its fading must leave the count at
  // 3.
  PawFadeController* paw = trail->paws[2].get();
  auto* bear = Find<TapToDirectBear>();
  bear->InHarvesting();  // standing still where it is put
  bear->bearNavigation->transform->SetPosition(paw->transform->position());
  // The transform and the navigation agent are put on the paw together, so that both agree on
  // where the bear stands.
  bear->bearNavigation->agent->Warp(paw->transform->position());
  eng().RunSeconds(0.05f);
  const float start = engine::Time::time();
  float halfWay = -1;
  while (paw->gameObject->activeSelf() && engine::Time::time() - start < 2.0f) {
    eng().Step(0.005f);
    if (halfWay < 0 && paw->spriteRenderer->color.a <= 0.5f) halfWay = engine::Time::time() - start;
  }
  // The fade starts after 0.2 s and lasts 0.75 s: half clear at 0.575 s, gone at 0.95 s.
  EXPECT_NEAR(halfWay, 0.2f + 0.375f, 0.03f);
  EXPECT_FALSE(paw->gameObject->activeSelf());
  EXPECT_NEAR(engine::Time::time() - start, 0.2f + 0.75f, 0.03f);
  trail->ShowPawObjects();
  EXPECT_EQ(paw->spriteRenderer->color.a, 0.0f) << "a faded paw stays clear when the trail shows again";
  EXPECT_EQ(Visits("KavraFujiSan"), 3) << "not the last paw: nothing counted";
}

TEST_F(PawGuidanceTest, OnAStoreIslandTheBearWalksTheTrailAndOpensTheStore) {
  SignInAndLoad();
  GameData::Saver::SaveIslandInstruction("InconvenientStore", 1);
  EnterIsland(IslandId::InconvenientStore);
  auto* manager = Find<IslandStoreManager>();
  ASSERT_TRUE(manager->isPlayingInstruction);
  eng().RunSeconds(3.5f);
  Tap(Find<Island::IslandStoreItem>()->gameObject);
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(ShownView<Island::IslandStoreView>(ViewId::IslandStoreView)) << "the bear goes first";
  // The tap has only sent the bear off, so the view appears after a walk of unknown length; hence
  // the generous limit.
  ASSERT_TRUE(PumpUntil([&] { return ShownView<Island::IslandStoreView>(ViewId::IslandStoreView) != nullptr; }, 1200));
  EXPECT_FALSE(manager->isPlayingInstruction);
  eng().RunSeconds(1.0f);  // the last paw fades under the bear
  EXPECT_EQ(Visits("InconvenientStore"), 2);
  EXPECT_FALSE(Find<TapToDirectBear>()->isInHarvestInstruction) << "the bear may roam again";
}

}  // namespace
}  // namespace worldtest
