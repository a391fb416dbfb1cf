// The promote bar: a press counts one mission step, moves the restaurant's
// clock through its hook and floats a heart in the next lane, under a short
// lock; hearts come from the pool of the state in use and go back to their
// own pool when they have flown; a full bar during the first tutorial moves
// the tutorial on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "hud/PromoteButton.h"
#include "missions/MissionEventHandler.h"
#include "tests/hud/HudFixture.h"

namespace hudtest {
namespace {

using GameView::PromoteBar::PromoteButton;
using GameView::PromoteBar::PromoteHeart;

// Counts the clock's moves through the promote hook. The mission counter is static and would carry
// over between tests, so it is reset before and after each one.
class PromoteBarTest : public HudTest {
 protected:
  PromoteBarTest() {
    MissionEventHandler::Reset();
    // The hook is static as well; capturing the fixture lets the running test count the moves in
    // its own clockMoves.
    PromoteButton::promoteRestaurant = [this] { ++clockMoves; };
  }
  ~PromoteBarTest() override { MissionEventHandler::Reset(); }

  // Shows the HUD in the restaurant first, so the bar has been set up when a test gets it. Null
  // means there is no HUD, which is why the tests assert on the result.
  PromoteButton* Bar() {
    ShipMenuView* hud = ShowHudIn("Restaurant");
    return hud != nullptr ? hud->promoteButton.get() : nullptr;
  }
  // A press with its feedback played out (0.04 s) and the lock after it (0.02 s).
  void Press(PromoteButton* bar) {
    // A fatal assertion leaves this helper, not the test that called it. Pressing a locked button
    // would make the later counts meaningless.
    ASSERT_TRUE(bar->_promoteBarBtn->interactable()) << "pressed while locked";
    bar->_promoteBarBtn->onClick.Invoke();
    // 0.04 s of feedback and 0.02 s of lock make 0.06 s, so after 0.07 s the button can be pressed
    // again.
    eng().RunSeconds(0.07f);
  }
  // Lists the hearts in the order they are found among the pool's children. The tests take back()
  // for the newest and front() where a single heart is flying.
  static std::vector<PromoteHeart*> Flying(engine::ObjectPool* pool) {
    std::vector<PromoteHeart*> out;
    for (auto* h : pool->GetComponentsInChildren<PromoteHeart>()) out.push_back(h);
    return out;
  }

  int clockMoves = 0;
};

TEST_F(PromoteBarTest, APressCountsOnceMovesTheClockAndLocksTheButtonForAMoment) {
  PromoteButton* bar = Bar();
  ASSERT_NE(bar, nullptr);
  bar->_promoteBarBtn->onClick.Invoke();
  EXPECT_EQ(MissionEventHandler::countPromote(), 1) << "the mission step counts at the press";
  EXPECT_FALSE(bar->_promoteBarBtn->interactable());
  EXPECT_EQ(clockMoves, 0) << "the clock moves when the press animation ends";
  // 0.05 s falls between the end of the feedback at 0.04 s and the end of the lock at 0.06 s, so
  // the clock has moved and the button is still locked.
  eng().RunSeconds(0.05f);
  EXPECT_EQ(clockMoves, 1);
  EXPECT_FALSE(bar->_promoteBarBtn->interactable()) << "locked 0.02 s more";
  eng().RunSeconds(0.03f);
  EXPECT_TRUE(bar->_promoteBarBtn->interactable());
  Press(bar);
  EXPECT_EQ(MissionEventHandler::countPromote(), 2);
  EXPECT_EQ(clockMoves, 2);

  // Outside the restaurant nothing moves a clock, and the press still counts and floats a heart.
  PromoteButton::promoteRestaurant = nullptr;
  Press(bar);
  EXPECT_EQ(MissionEventHandler::countPromote(), 3);
  // The three presses together take well under a second, so none of their hearts has landed yet.
  EXPECT_EQ(bar->heartPool->spawnedCount(), 3);
}

TEST_F(PromoteBarTest, HeartsTakeTheThreeLanesInTurnAndASixthClearsTheFiveInFlight) {
  PromoteButton* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // The numbers below depend on this capacity: five hearts fill the pool and the sixth has to
  // clear it.
  ASSERT_EQ(bar->heartPool->capacity, 5);
  // Lanes are 20 apart and start over after the third, so the fourth heart is back at 0.
  const float lanes[] = {0, 20, 40, 0, 20};
  for (float lane : lanes) {
    Press(bar);
    PromoteHeart* heart = Flying(bar->heartPool.get()).back();
    ASSERT_NE(heart, nullptr);
    // Read where it started: the flight keeps x.
    EXPECT_LE(std::abs(heart->thisRect->anchoredPosition().x - lane), 1.0f) << lane;
  }
  // Five presses take 0.35 s, less than a flight, so the first heart is still in the air.
  EXPECT_EQ(bar->heartPool->spawnedCount(), 5);
  Press(bar);
  EXPECT_EQ(bar->heartPool->spawnedCount(), 1) << "the five before were taken back first";
}

TEST_F(PromoteBarTest, AHeartRisesFadesAndGoesBackToItsPoolAndStartsAfreshWhenReused) {
  PromoteButton* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // It starts at the button, 288 below its pool.
  PromoteHeart* placed = bar->SpawnAHeart();
  ASSERT_NE(placed, nullptr);
  EXPECT_LE(std::abs(placed->thisRect->anchoredPosition().y - PromoteHeart::YPosition), 1.0f);
  // Taken back by hand so that the next press flies the one heart in the pool and front() is
  // certain to be it.
  bar->DeSpawnAHeart(placed->gameObject);
  ASSERT_EQ(bar->heartPool->spawnedCount(), 0);
  Press(bar);
  PromoteHeart* heart = Flying(bar->heartPool.get()).front();
  eng().RunSeconds(0.7f);
  // About 0.77 s into the flight the heart must be near its end point; the spread and 20 more
  // units allow for the variation in height.
  EXPECT_GT(heart->thisRect->anchoredPosition().y, heart->endPointY - PromoteHeart::kFlightSpread - 20.0f);
  EXPECT_GT(heart->thisRect->localScale().x, 1.0f) << "it grows on its way";
  eng().RunSeconds(0.5f);
  EXPECT_EQ(bar->heartPool->spawnedCount(), 0) << "back in the pool after fading";
  EXPECT_FALSE(heart->gameObject->activeSelf());
  // The heart keeps its grown size while it waits in the pool, so the size has to be reset when it
  // is used again. The assertion below makes sure there is growth to undo.
  const float grown = heart->thisRect->localScale().x;
  ASSERT_GT(grown, 1.1f);
  Press(bar);
  ASSERT_TRUE(heart->gameObject->activeSelf()) << "the pool hands out the same heart again";
  // Press has already let the heart grow for 0.07 s, so up to five growth steps above 1 are
  // accepted; the old size would exceed that.
  EXPECT_LT(heart->thisRect->localScale().x, 1.0f + 5 * heart->increaseVector3.x) << "from its template's size";
}

TEST_F(PromoteBarTest, TheDivaStateChangesPoolAndColourAndLetsTheNormalHeartsFinish) {
  PromoteButton* bar = Bar();
  ASSERT_NE(bar, nullptr);
  Press(bar);
  Press(bar);
  ASSERT_EQ(bar->heartPool->spawnedCount(), 2);
  // The state and the bar's colour change at once, while hearts already flying stay with the pool
  // they came from.
  engine::Messenger::Broadcast(RestaurantEvent::DivaDaisyLivestream);
  EXPECT_TRUE(bar->IsDivaState());
  EXPECT_EQ(bar->_promoteBar->color(), bar->heartDivaColor);
  EXPECT_EQ(bar->heartPool->spawnedCount(), 2) << "the normal hearts fly on";
  Press(bar);
  EXPECT_EQ(bar->heartPoolDiva->spawnedCount(), 1);
  EXPECT_EQ(Flying(bar->heartPoolDiva.get()).front()->thisImage->color(), bar->heartDivaColor);
  // 1.2 s outlasts the flights of both kinds, so both pools must be empty. A heart returned to the
  // wrong pool would upset the counts.
  eng().RunSeconds(1.2f);
  EXPECT_EQ(bar->heartPool->spawnedCount(), 0) << "a normal heart went back to its own pool";
  EXPECT_EQ(bar->heartPoolDiva->spawnedCount(), 0);

  // Leaves a diva heart in flight while the state changes back.
  Press(bar);
  engine::Messenger::Broadcast(RestaurantEvent::DivaDaisyLeft);
  EXPECT_FALSE(bar->IsDivaState());
  EXPECT_EQ(bar->_promoteBar->color(), bar->heartColor);
}

TEST_F(PromoteBarTest, AFullBarMovesTheFirstTutorialOnAndNothingElse) {
  PromoteButton* bar = Bar();
  ASSERT_NE(bar, nullptr);
  auto* intros = root->AddComponent<IntroState>();
  ddol->IntroController = intros;
  int steps = 0;
  engine::Messenger::AddListener(TutorialEvent::OnNextStep, [&] { ++steps; });
  // A step needs both conditions: the tutorial running and a full bar. 0.999 is not full, and a
  // full bar outside the tutorial gives no step.
  struct Case {
    bool inTutorial;
    float fill;
    int steps;
  } cases[] = {{true, 1.0f, 1}, {true, 0.999f, 0}, {false, 1.0f, 0}};
  for (const Case& c : cases) {
    steps = 0;
    // The tutorial state outlasts a pass of the loop, so each case sets it explicitly before
    // filling the bar.
    if (c.inTutorial) engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_BuyFurnitureIngredient);
    else engine::Messenger::Broadcast(UIEvent::EndIntro);
    engine::Messenger::Broadcast(RestaurantEvent::FillPromoteBar, c.fill);
    // The bar takes the fill in all three cases, whether or not the tutorial moves on.
    EXPECT_FLOAT_EQ(bar->_promoteBar->fillAmount(), c.fill);
    EXPECT_EQ(steps, c.steps) << c.inTutorial << " " << c.fill;
  }
}

}  // namespace
}  // namespace hudtest
