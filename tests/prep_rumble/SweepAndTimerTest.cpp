// The Clearance Sweep's timeline and chains, and the link timer.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/CanvasPosition.h"
#include "prep_rumble/LinkTimer.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using Audio = Sound::AudioConstant;
using PrepRumble::ClearanceItem;
using PrepRumble::IngredientItem;
using PrepRumble::ObstacleItem;

// The tests read the orders by position: 0 counts sweeps, 1 counts cleared beef and 2 counts an
// obstacle. The amounts asked for are above what any of these tests clears.
class SweepTest : public RumbleTest {
 protected:
  void SetUp() override {
    BuildScene();
    StillRound({{OrderType::SweepClearance, IngredientType::None, ObstacleType::None, 5},
                {OrderType::ItemCleared, IngredientType::Beef, ObstacleType::None, 20},
                {OrderType::ObstacleCleared, IngredientType::None, ObstacleType::Potato, 5}});
    // Sets by hand which obstacle the third order counts. The jelly test changes it again to count
    // jellies.
    orders()->orders[2]->ChosenObstacleType = ObstacleType::Potato;
  }
  // The spawner returns nothing, so the new sweep is taken as the last one in the pool's spawned
  // list. Call it right after spawning, before anything else can add to that pool.
  ClearanceItem* Sweep(engine::Vector2 at) {
    spawner()->InstantiateClearanceObj({at.x, at.y, 0});
    return spawner()->clearancePool->spawned().back()->GetComponent<ClearanceItem>();
  }
};

// The waits add up from the tap: 0.35, 0.45, 0.65, 0.95, 1.35, 1.55 and 1.85 s. Each pair lies on
// both sides of a step in the timeline, so a step that comes early or late fails.
TEST_F(SweepTest, ATappedSweepBlastsAtFourTenthsScoresAtNineTenthsAndRefillsAtOnePointFour) {
  ClearanceItem* sweep = Sweep({0, 0});
  // Refs and not raw pointers, because the icons are destroyed by the blast and the test asks
  // afterwards whether they are gone. A Ref then tests false.
  std::vector<engine::Ref<IngredientItem>> hit;
  for (engine::Vector2 at : {engine::Vector2{-1, 0}, {1, 0}, {0, 1}, {0, -1}}) hit.emplace_back(Icon(IngredientType::Beef, at));
  engine::Ref<ObstacleItem> potato = Place(ObstacleType::Potato, {1, 1});
  Frames(2);
  input_->Tap(sweep->gameObject);
  EXPECT_TRUE(sweep->explosionPlayed);
  EXPECT_EQ(Played(Audio::PrepRumble_Clearance_Sweep_Explode), 1);
  Seconds(0.35f);
  EXPECT_FALSE(sweep->explodeCol->activeSelf());
  Seconds(0.1f);  // 0.45 s: the blast is live
  EXPECT_TRUE(sweep->explodeCol->activeSelf());
  Seconds(0.2f);  // 0.65 s: over; the sweep counted and went back to its pool
  EXPECT_FALSE(sweep->gameObject->activeSelf());
  EXPECT_EQ(orders()->orders[0]->currentAmount, 1);
  EXPECT_EQ(Score(), 500) << "the potato scored 0.2 s after its hit";
  Seconds(0.3f);  // 0.95 s
  EXPECT_EQ(Score(), 500 + 4400) << "four icons scored as a link of four";
  for (const auto& icon : hit) EXPECT_FALSE(icon);
  EXPECT_EQ(orders()->orders[1]->currentAmount, 4);
  EXPECT_EQ(orders()->orders[2]->currentAmount, 1);
  EXPECT_FALSE(potato);
  // Taken after the blast has removed its icons, so the refill shows as growth from here: none at
  // 1.35 s, some at 1.55 s and four at 1.85 s.
  const std::size_t before = spawner()->allItems.size();
  Seconds(0.4f);  // 1.35 s: no refill yet
  EXPECT_EQ(spawner()->allItems.size(), before);
  Seconds(0.2f);
  EXPECT_GT(spawner()->allItems.size(), before) << "the refill started 0.5 s after the scoring";
  Seconds(0.3f);
  EXPECT_EQ(spawner()->allItems.size(), before + 4) << "one refill, of the four icons the blast took";
  EXPECT_EQ(Score(), 500 + 4400) << "the blast is scored once";
  EXPECT_EQ(game()->comboCount, 0) << "a sweep keeps the combo window open without counting";
}

// Each icon lies 1.4 from its own sweep and 3.6 from the other, so each blast takes one. The
// second sweep goes off at about 0.4 s, blasts at 0.8 s and scores at 1.3 s. Two icons in a single
// blast would give 1800, not 800 + 800.
TEST_F(SweepTest, ASweepSetsOffTheSweepBesideItAndEachBlastIsScoredOnItsOwn) {
  ClearanceItem* first = Sweep({-1, 0});
  ClearanceItem* second = Sweep({1.2f, 0});
  Icon(IngredientType::Beef, {-2.4f, 0});
  Icon(IngredientType::Beef, {2.6f, 0});
  Frames(2);
  first->Explode();
  Seconds(0.45f);
  EXPECT_TRUE(second->explosionPlayed) << "set off when the first blast began";
  EXPECT_FALSE(second->explodeCol->activeSelf());
  Seconds(0.4f);
  EXPECT_TRUE(second->explodeCol->activeSelf()) << "its own fuse of 0.4 s";
  Seconds(1.0f);
  EXPECT_EQ(orders()->orders[0]->currentAmount, 2);
  EXPECT_EQ(Score(), 800 + 800) << "one icon per blast";
}

TEST_F(SweepTest, ASecondTapOrATapWhilePausedDoesNothing) {
  ClearanceItem* sweep = Sweep({0, 0});
  Frames(2);
  // The flag is set directly, without the pause menu, so the test covers the sweep's own check of
  // it. The ignored tap must not use the sweep up, as the next one has to work.
  game()->IsPausing = true;
  input_->Tap(sweep->gameObject);
  EXPECT_FALSE(sweep->explosionPlayed);
  game()->IsPausing = false;
  input_->Tap(sweep->gameObject);
  input_->Tap(sweep->gameObject);
  EXPECT_EQ(Played(Audio::PrepRumble_Clearance_Sweep_Explode), 1);
}

TEST_F(SweepTest, ASweepInFeverModeTriplesItsScore) {
  ClearanceItem* sweep = Sweep({0, 0});
  Icon(IngredientType::Beef, {-1, 0});
  Icon(IngredientType::Beef, {1, 0});
  Frames(2);
  // Set before the blast is scored, at 0.9 s. Two icons are worth 1800, so fever makes 5400.
  game()->IsFeverMode = true;
  sweep->Explode();
  Seconds(1.0f);
  EXPECT_EQ(Score(), 1800 * 3);
}

TEST_F(SweepTest, JelliesInTheBlastAreFreedAndAWholeButterIsOnlyHalved) {
  orders()->orders[2]->ChosenObstacleType = ObstacleType::Jelly;
  ClearanceItem* sweep = Sweep({0, 0});
  engine::Ref<IngredientItem> jelly = Icon(IngredientType::Rice, {-1, 0});
  jelly->BecomeJellyItem("j");
  engine::Ref<ObstacleItem> butter = Place(ObstacleType::Butter, {1.1f, 0});
  Frames(2);
  sweep->Explode();
  // Between the blast at 0.4 s and the scoring of icons at 0.9 s: freeing the jelly and halving
  // the butter belong to the hit itself.
  Seconds(0.5f);
  ASSERT_TRUE(jelly);
  EXPECT_FALSE(jelly->becameJelly);
  EXPECT_EQ(orders()->orders[2]->currentAmount, 1) << "counted as a jelly";
  EXPECT_GE(Score(), 100);
  ASSERT_TRUE(butter);
  EXPECT_EQ(butter->explosionCount, 1);
}

// ---------------------------------------------------------------- the link timer

class LinkTimerTest : public RumbleTest {
 protected:
  void SetUp() override {
    BuildScene();
    StillRound();
  }
  // What the resume button does, at once.
  void RumbleGameManagerResume() {
    // The time scale is put back first, then the menu is hidden and the flag cleared. Without the
    // flag the game would still count as paused while frames run normally.
    PrepRumble::RumbleGameManager::ResetTimeScale();
    ui()->pauseMenu->HideMainWindow();
    game()->IsPausing = false;
  }
};

// Drives the link with the pointer held down, so the timer has to end it without a release.
TEST_F(LinkTimerTest, AHeldLinkIsReleasedAtThreePointOneSecondsAndScoredLikeARelease) {
  auto row = Row(IngredientType::Beef, {-1, 0}, 3);
  Frames(2);
  input_->Press(row[0]->gameObject);
  input_->MoveTo(row[1]->gameObject, 3);
  input_->MoveTo(row[2]->gameObject, 3);
  PrepRumble::LinkageTimer* timer = ui()->linkageTimer.get();
  EXPECT_TRUE(timer->isCounting());
  input_->Hold(1.05f);
  EXPECT_EQ(timer->fillImg->color().g, 0.85f) << "yellow after the first second";
  // The two holds come to 2.95 s, short of the limit, so nothing is scored yet. The next 0.2 s
  // carries the link past it.
  input_->Hold(1.9f);
  EXPECT_EQ(Score(), 0);
  input_->Hold(0.2f);  // 3.1 s and a little since the press
  EXPECT_EQ(Score(), 4100);
  EXPECT_FALSE(game()->aLinkageIsOpened());
  EXPECT_FALSE(timer->isCounting());
  // The pointer comes up after the timer has already ended the link; the same three icons must not
  // score a second time.
  input_->Release();
  EXPECT_EQ(Score(), 4100);
}

// Of the 3.1 s, 2.5 are used before the pause, which leaves 0.6. The checks at 0.55 and 0.65 s
// after the resume enclose that moment, and the 5 s of pause must not count.
TEST_F(LinkTimerTest, PausingAtTwoAndAHalfSecondsLeavesSixTenthsOnTheRing) {
  auto row = Row(IngredientType::Beef, {-1, 0}, 3);
  // The link is made through the game manager, so no pointer is held and the timer alone can end
  // it.
  game()->ItemDown(row[0]);
  game()->ItemEnter(row[1]);
  game()->ItemEnter(row[2]);
  Seconds(2.5f);
  ui()->PauseGame();
  Seconds(5.0f);
  EXPECT_TRUE(game()->aLinkageIsOpened());
  RumbleGameManagerResume();
  Seconds(0.55f);
  EXPECT_TRUE(game()->aLinkageIsOpened()) << "0.55 s after the resume";
  Seconds(0.1f);
  EXPECT_FALSE(game()->aLinkageIsOpened());
  EXPECT_EQ(Score(), 4100);
}

TEST_F(LinkTimerTest, TheRingFollowsTheLastIconAndIsGoneWithTheFirstIconTurningIntoAnObstacle) {
  auto row = Row(IngredientType::Beef, {-2, 0}, 3);
  game()->ItemDown(row[0]);
  game()->ItemEnter(row[1]);
  // The second icon was entered last, so the ring has moved on from the first.
  EXPECT_EQ(ui()->linkageTimer->canvasPosition->SelectedObj.get(), row[1]->gameObject);
  row[0]->BecomeCaramel();
  EXPECT_FALSE(ui()->linkageTimer->isCounting());
  // Longer than the 3.1 s limit, so a timer still running unseen would have closed the link by
  // now.
  Seconds(4.0f);
  EXPECT_TRUE(game()->aLinkageIsOpened()) << "no time limit any more; the next press ends it";
}

}  // namespace
}  // namespace rumbletest
