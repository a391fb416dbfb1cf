// A Vedovere Zizozi round: the plates' stock and looks, the bowl's layers
// and double portions, the recipe strip, the octopus thief, the judging of
// drops, the clock with its warning, the star bar and the end of a round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/tween/Tween.h"
#include "minigames/Chirashi/SceneUtilities.h"
#include "minigames/ResultPopups.h"
#include "tests/minigames/ChirashiFixture.h"

namespace minigametest {
namespace {

using Chirashi::ChirashiItemView;
using Chirashi::ThiefOctopusController;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// The tests work on the live play view and set its fields directly, so a case can begin at a
// chosen stock, clock time or recipe. The helpers below turn the bowl, the strip and the plates
// into plain numbers that can be compared before and after a drop or a theft.
class ChirashiRoundTest : public ChirashiTest {
 protected:
  // The bowl's steps as the test wants them (the round drew its own).
  void SetRecipe(std::vector<I> steps) {
    play()->Reset();
    // The steps are moved into the view first, and the strip is then built from the view's own
    // copy, because the parameter no longer holds them.
    play()->recipeSteps = std::move(steps);
    // The strip keeps icons of its own, so it has to be set up again from the same steps.
    // Otherwise ShownIcons and Ticked would still describe the recipe the round drew.
    play()->_recipeList->Setup(play()->recipeSteps);
  }
  // Returns the picture state of the first layer of that type. The cases read 0 as not in the
  // bowl, 1 as one portion and 2 as a double; -1 means that the bowl has no such layer at all.
  int LayerState(I item) const {
    for (const auto& layer : play()->_chirashiBowl->items) {
      if (layer->GetType() == item) return layer->stateView->currentStateIndex;
    }
    return -1;
  }
  // An icon counts when it is both active and done. Spare icons kept from a longer recipe are
  // inactive and so stay out of the count, whatever their done flag says.
  int Ticked() const {
    int n = 0;
    for (const auto& icon : play()->_recipeList->_itemsCache) n += icon->gameObject->activeSelf() && icon->done() ? 1 : 0;
    return n;
  }
  // The cache can be longer than the recipe, so its size says nothing about what the player sees;
  // after a recipe of five and then one of three, it holds five icons and this returns 3.
  int ShownIcons() const {
    int n = 0;
    for (const auto& icon : play()->_recipeList->_itemsCache) n += icon->gameObject->activeSelf() ? 1 : 0;
    return n;
  }
  ThiefOctopusController* thief() const { return play()->_smackThiefController.get(); }
  // The plate looks run from 0 for well stocked through 1 for low to 2 for empty.
  static int LookOf(const ChirashiItemView* plate) { return plate->_stateView->currentState; }
};

// ---------------------------------------------------------------- plates

TEST_F(ChirashiRoundTest, APlatesLookFollowsItsStockByItsThresholds) {
  StartRound(41);  // the sauces are limited
  ChirashiItemView* plate = Plate(I::Umami_Sauce);
  ASSERT_TRUE(plate->isLimited());
  // The thresholds {0, 2} divide the stock into three looks: 3 and above gives 0, 1 or 2 gives 1,
  // and exactly 0 gives 2. A stock equal to a threshold already belongs to the lower side.
  ASSERT_EQ(plate->stateValue, (std::vector<int>{0, 2}));
  const std::pair<int, int> looks[] = {{5, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 2}};
  for (const auto& [stock, look] : looks) {
    // The stock is written straight into the field, so the look has to be refreshed by hand before
    // it is read.
    plate->current = stock;
    plate->UpdateView();
    EXPECT_EQ(LookOf(plate), look) << stock;
  }
  // Each use takes one; an unlimited plate never changes.
  plate->Refresh();
  plate->Take();
  EXPECT_EQ(plate->current, 4);
  ChirashiItemView* tamago = Plate(I::Tamago);
  ASSERT_FALSE(tamago->isLimited());
  tamago->Take();
  // With false the call respects the plate's kind: a limited plate is emptied, while an unlimited
  // one such as this keeps its full stock.
  tamago->TakeAll(false);
  EXPECT_EQ(tamago->current, tamago->max);
  tamago->TakeAll(true);  // the tutorial empties any plate
  EXPECT_EQ(tamago->current, 0);
  EXPECT_EQ(LookOf(tamago), 2);
}

TEST_F(ChirashiRoundTest, AnEmptyPlateOpensItsRefillWhileRunningAndTheRefillFillsItAfterItsEffect) {
  StartRound(41);
  ChirashiItemView* umami = Plate(I::Umami_Sauce);
  // The umami plate is limited at level 41, so TakeAll(false) really does empty it.
  umami->TakeAll(false);
  play()->_isPause = true;
  umami->OnStartDraging();
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_REFILL_SAUCE_UMAMI)) << "nothing while paused";
  // A paused press must leave the drag object usable, since no refill is opened that would later
  // switch it on again.
  EXPECT_TRUE(umami->_dragObject->interactable);
  play()->_isPause = false;
  umami->OnStartDraging();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_REFILL_SAUCE_UMAMI));
  EXPECT_FALSE(umami->_dragObject->interactable) << "the dragged copy goes nowhere";

  // Another ingredient's refill leaves it; its own fills it once the effect ends.
  EventDispatcher::Dispatch(EventId::ITEM_REFILL, {I::Wasabi_Sauce});
  // The wait gives a wrongly started refill time to finish, so a stock of 0 here shows that the
  // event for the other sauce was ignored and not merely delayed.
  Seconds(1);
  EXPECT_EQ(umami->current, 0);
  EventDispatcher::Dispatch(EventId::ITEM_REFILL, {I::Umami_Sauce});
  EXPECT_EQ(umami->current, 0) << "the refill effect plays first";
  // The tenth of a second beyond the effect's own duration makes sure the frame that ends it has
  // run before the stock is read.
  Seconds(umami->vfx->_timeDuration + 0.1f);
  EXPECT_EQ(umami->current, umami->max);
  EXPECT_TRUE(umami->_dragObject->interactable);
  EXPECT_EQ(LookOf(umami), 0);
}

TEST_F(ChirashiRoundTest, PressingAnEmptyPlateThroughTheScreenThrowsTheCopyAway) {
  StartRound(41);
  ChirashiItemView* umami = Plate(I::Umami_Sauce);
  umami->TakeAll(false);
  // Here the drag goes through the input driver and not through a direct call to OnStartDraging,
  // so the press, the move and the release over the rice are covered together.
  engine::InputDriver input(eng());
  input.Drag(umami->gameObject, play()->_riceCenter->gameObject, 8);
  Frames(1);
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_REFILL_SAUCE_UMAMI));
  EXPECT_EQ(play()->currentStepInRecipe, 0) << "no copy reached the bowl";
  EXPECT_FALSE(umami->_dragObject->_clone) << "the copy is thrown away";
}

// ---------------------------------------------------------------- bowl and strip

TEST_F(ChirashiRoundTest, TwoPortionsInARowMergeIntoADoublePortionAndATheftTakesBothBack) {
  // Level 1 has no thefts and no limited plates, so neither a random thief nor a falling stock can
  // disturb the portions counted here.
  StartRound(1);
  SetRecipe({I::Chirashi_Mix, I::Tamago, I::Tamago, I::Sanshoku_Sauce});
  Drop(I::Chirashi_Mix);
  Drop(I::Tamago);
  EXPECT_EQ(LayerState(I::Tamago), 1) << "one portion";
  EXPECT_FALSE(play()->_chirashiBowl->isCurrentDoubleItem);
  Drop(I::Tamago);
  EXPECT_EQ(LayerState(I::Tamago), 2) << "a double portion in the same picture";
  EXPECT_TRUE(play()->_chirashiBowl->isCurrentDoubleItem);
  EXPECT_EQ(play()->lastIngredientInBowl, I::Tamago);
  EXPECT_EQ(Ticked(), 3);

  // The theft is triggered by its completion call, without waiting for the octopus to travel.
  // Three steps are done and the last two are merged, so one call takes the count from 3 to 1.
  play()->OnThiefCompleteAction();
  EXPECT_EQ(play()->currentStepInRecipe, 1) << "both merged steps go";
  EXPECT_EQ(Ticked(), 1);
  EXPECT_EQ(LayerState(I::Tamago), 0);
  EXPECT_EQ(LayerState(I::Chirashi_Mix), 1);
  ASSERT_TRUE(thief()->_goStolenItem);
  // The sprite shows that the copy was made from the double portion, although the layer itself is
  // back at state 0 by now.
  EXPECT_EQ(thief()->_goStolenItem->GetComponent<engine::Image>()->sprite, "chirashi_bowl_tamago_double")
      << "the copy looks as the layer did";
  // Nothing counts as the last ingredient after a theft, even though the mix is still in the bowl.
  EXPECT_EQ(play()->lastIngredientInBowl, I::None);

  // A sauce on the unagi glazes it.
  SetRecipe({I::Unagi, I::Kabayaki_Sauce});
  // Whatever the first half left in the layers is cleared, so the glazing is read from a bowl that
  // holds just the next two drops.
  play()->_chirashiBowl->Clear();
  Drop(I::Unagi);
  Drop(I::Kabayaki_Sauce);
  // State 3 lies beyond the single and double portions: the sauce changes the picture of the unagi
  // layer below it, and its own layer stays at 0.
  EXPECT_EQ(LayerState(I::Unagi), 3);
  EXPECT_EQ(LayerState(I::Kabayaki_Sauce), 0) << "no layer of its own";
}

TEST_F(ChirashiRoundTest, TheStripShowsTheBowlsStepsAndStepsBackWithinItsIcons) {
  StartRound(1);
  // The longer recipe comes first so that the strip has five icons to keep when the shorter one is
  // set.
  SetRecipe({I::Chirashi_Mix, I::Salmon_Slices, I::Ikura, I::Wasabi_Sauce, I::Spring_onion});
  SetRecipe({I::Tamago, I::Unagi, I::Kabayaki_Sauce});
  EXPECT_EQ(play()->_recipeList->_itemsCache.size(), 5u) << "icons are kept";
  EXPECT_EQ(ShownIcons(), 3);
  EXPECT_EQ(play()->_recipeList->_itemsCache[1]->_imgIcon->sprite, "chirashi_icon_unagi");
  auto* list = play()->_recipeList.get();
  // Seven calls meet five cached icons, of which three are shown. The step stops at 5, so the
  // limit is the size of the cache and not the length of the recipe.
  for (int i = 0; i < 7; ++i) list->NextStep();
  EXPECT_EQ(list->currentStep, 5) << "no further than the icons it has";
  list->Clear();
  list->NextStep();
  // A double takes two steps back. From a single tick that would lead to -1, so the strip has to
  // stop at 0.
  list->Revert(true);
  EXPECT_EQ(list->currentStep, 0) << "a double reverted from one tick stops at none";
  EXPECT_EQ(Ticked(), 0);
  // Ikura is entered twice to show that the first entry wins, and unagi is left out to show that a
  // missing type falls back to the default icon.
  Chirashi::ChirashiIconRecipeAsset icons{"default", {{I::Ikura, "ikura"}, {I::Ikura, "second"}}};
  EXPECT_EQ(icons.GetIconByType(I::Ikura), "ikura");
  EXPECT_EQ(icons.GetIconByType(I::Unagi), "default");
}

// ---------------------------------------------------------------- judging drops

TEST_F(ChirashiRoundTest, DropsAreJudgedAgainstTheNextStepOnTheRiceOnly) {
  StartRound(41);
  SetRecipe({I::Chirashi_Mix, I::Salmon_Slices, I::Umami_Sauce});
  const engine::Vector3 centre = RiceCentre();
  const auto corners = play()->_riceCenter->GetWorldCorners();
  // Outside the rectangle: nothing; its edge: counted.
  play()->OnDrop(Plate(I::Chirashi_Mix), {corners[2].x + 1, centre.y, 0});
  EXPECT_EQ(play()->currentStepInRecipe, 0);
  // A point exactly on a corner is within the bounds, so both the horizontal and the vertical
  // comparison have to include equality.
  play()->OnDrop(Plate(I::Chirashi_Mix), {corners[0].x, corners[0].y, 0});
  EXPECT_EQ(play()->currentStepInRecipe, 1);

  // The wrong ingredient: the error mark pops up, nothing else changes.
  Drop(I::Umami_Sauce);
  EXPECT_EQ(play()->currentStepInRecipe, 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(play()->_goError->transform));
  // A refused drop costs nothing: the limited sauce still has its full 5 portions.
  EXPECT_EQ(Plate(I::Umami_Sauce)->current, 5);
  Seconds(1.1f);
  EXPECT_EQ(play()->_goError->transform->localScale().x, 0.0f) << "up and back down";

  Drop(I::Salmon_Slices);
  Drop(I::Umami_Sauce);
  EXPECT_EQ(Plate(I::Umami_Sauce)->current, 4) << "a limited plate lowers";
  // Level 41 limits the five sauces only, so the salmon stays at 5 after an accepted drop.
  EXPECT_EQ(Plate(I::Salmon_Slices)->current, 5) << "an unlimited one does not";
  EXPECT_EQ(play()->_currentComplete, 1);
  EXPECT_TRUE(play()->isGoingToNextRecipe);
  // The mix is dropped while the view waits to change bowls. The step stays at 3 until the wait is
  // over, which also keeps a finished bowl from being counted twice.
  Drop(I::Chirashi_Mix);
  EXPECT_EQ(play()->currentStepInRecipe, 3) << "a finished bowl takes nothing more";
  play()->OnThiefCompleteAction();
  EXPECT_EQ(play()->currentStepInRecipe, 3) << "nor does a thief take from it";
  Seconds(0.75f);
  EXPECT_EQ(play()->currentStepInRecipe, 0) << "the next bowl";
  EXPECT_FALSE(play()->recipeSteps.empty());
  play()->_isPause = true;
  // The next expected ingredient is used on purpose, so that the pause is the reason for the
  // refusal and not a wrong choice.
  Drop(play()->recipeSteps[0]);
  EXPECT_EQ(play()->currentStepInRecipe, 0) << "paused: no drops";
  // Without a rectangle no position is inside, even one that would hit the rice.
  EXPECT_FALSE(Chirashi::UIGamePlayView::IsPositionWithinBounds(centre, nullptr));
}

TEST_F(ChirashiRoundTest, AGroupLevelDrawsItsBowlsFromTheGroupsRecipes) {
  StartRound(41);
  const auto& asset = Chirashi::GameLevelConfigAsset::Shipped();
  // The recipe is drawn at random, so thirty draws are made to give both groups of level 41 a fair
  // chance to appear.
  for (int bowl = 0; bowl < 30; ++bowl) {
    play()->LoadGameRecipes();
    bool fromTable = false;
    // Recipe numbers start at 1. The steps are compared as whole ordered lists, so the same
    // ingredients in another order would not match.
    for (int k = 1; k <= 10; ++k) fromTable = fromTable || asset.GetItemDataByIdx(k)->ingredients == play()->recipeSteps;
    EXPECT_TRUE(fromTable) << bowl;
  }
  // The first lesson bowl is the fifth recipe.
  StartTutorial(1);
  play()->LoadGameRecipes();
  EXPECT_EQ(play()->recipeSteps, asset.GetItemDataByIdx(5)->ingredients);
}

// ---------------------------------------------------------------- the thief

TEST_F(ChirashiRoundTest, ATapDuringTheApproachShoosTheThiefAwayEmptyHanded) {
  StartRound(21);
  SetRecipe({I::Chirashi_Mix, I::Salmon_Slices, I::Ikura, I::Wasabi_Sauce});
  Drop(I::Chirashi_Mix);
  // The resting place is read before the run starts, because both the approach and the return are
  // measured against it.
  const engine::Vector3 rest = thief()->transform->localPosition();
  thief()->StartStealing(false);
  // The approach takes about two seconds, so after one second the octopus is away from its rest
  // but has not reached the bowl.
  Seconds(1.0f);
  EXPECT_NE(thief()->transform->localPosition().x, rest.x) << "on its way";
  thief()->StartStealing(true);  // a second run while one is under way is ignored
  engine::InputDriver input(eng());
  input.Tap(thief()->gameObject);
  EXPECT_TRUE(thief()->isStopping);
  // The way back takes about one second; the extra tenth lets the last frame put the octopus
  // exactly at its resting place.
  Seconds(1.1f);
  EXPECT_FALSE(thief()->isStealing);
  EXPECT_EQ(thief()->transform->localPosition().x, rest.x) << "back at rest";
  EXPECT_EQ(play()->currentStepInRecipe, 1) << "nothing was taken";
}

TEST_F(ChirashiRoundTest, OnArrivalTheThiefTakesTheLastIngredientAndItsStockGoesBack) {
  StartRound(41);
  SetRecipe({I::Chirashi_Mix, I::Mentaiko_Sauce, I::Spring_onion});
  Drop(I::Chirashi_Mix);
  Drop(I::Mentaiko_Sauce);
  // The mentaiko plate is limited at this level, so the accepted drop has lowered it from 5 to 4;
  // the theft must bring back that one portion.
  ASSERT_EQ(Plate(I::Mentaiko_Sauce)->current, 4);
  thief()->StartStealing(false);
  // This is just past the two-second approach, so the theft has happened while the return has
  // barely begun.
  Seconds(2.05f);
  EXPECT_TRUE(thief()->isStopping) << "the theft and the return start together";
  EXPECT_EQ(play()->currentStepInRecipe, 1);
  EXPECT_EQ(LayerState(I::Mentaiko_Sauce), 0);
  EXPECT_EQ(Plate(I::Mentaiko_Sauce)->current, 5) << "the stolen portion's stock is back";
  ASSERT_TRUE(thief()->_goStolenItem);
  // The copy hangs under the thief's own group, so it moves along with the octopus on the way
  // back.
  EXPECT_EQ(thief()->_goStolenItem->transform->parent(), thief()->group.get()) << "carried away";
  engine::InputDriver input(eng());
  input.Tap(thief()->gameObject);  // too late: the return is under way
  Seconds(1.05f);
  EXPECT_FALSE(thief()->_goStolenItem) << "gone with the thief";
  EXPECT_FALSE(thief()->isStealing);
  // The theft moved the recipe from step 2 back to step 1, so the sauce is again the expected
  // ingredient and is accepted a second time.
  Drop(I::Mentaiko_Sauce);
  EXPECT_EQ(play()->currentStepInRecipe, 2) << "the step is to be done again";
}

TEST_F(ChirashiRoundTest, InTheTutorialTheThiefComesOnlyWhenAskedAndWaitsForTheTap) {
  StartRound(21);
  StartTutorial(21);
  NextStepCounter steps;
  SetRecipe({I::Chirashi_Mix, I::Salmon_Slices});
  Drop(I::Chirashi_Mix);
  thief()->StartStealing(false);
  // In the tutorial a plain start request is dropped, which leaves the lesson to decide when the
  // thief appears.
  EXPECT_FALSE(thief()->isStealing) << "not unless asked";
  game()->AskAThiefToShowUp();
  // When the lesson asks for it, the octopus is at the bowl in about half a second, where a normal
  // approach takes two.
  Seconds(0.55f);
  const engine::Vector3 at = thief()->transform->position();
  EXPECT_NEAR(at.x, thief()->target->position().x, 0.01f);
  // In an ordinary run the theft would follow arrival at once, so two more seconds at the bowl
  // show that this run really waits.
  Seconds(2);
  EXPECT_EQ(play()->currentStepInRecipe, 1) << "it waits at the bowl";
  EXPECT_TRUE(thief()->isStealing);
  // The count is taken right before the tap, so steps the lesson made earlier do not blur the one
  // expected for the return.
  const int before = steps.count;
  engine::InputDriver input(eng());
  input.Tap(thief()->gameObject);
  Seconds(1.05f);
  EXPECT_FALSE(thief()->isStealing);
  EXPECT_EQ(steps.count, before + 1) << "the lesson goes on once it is back";
}

TEST_F(ChirashiRoundTest, TheTheftChanceGrowsByTheLevelsOddsAndTheThiefsRunsAreCounted) {
  struct Case {
    int level;
    float growth;  // per accepted ingredient
    int thefts;
  };
  // The growth depends on the level: 0 at level 1, where no theft is allowed, 1 at level 21, and
  // 20 * 5 / 60, about 1.67, at level 41.
  const Case cases[] = {{1, 0.0f, 0}, {21, 1.0f, 3}, {41, 20.0f * 5 / 60, 5}, {81, 1.0f, 5}, {101, 1.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    StartRound(c.level);
    EXPECT_EQ(play()->_maxSmackThief, static_cast<float>(c.thefts));
    SetRecipe({I::Chirashi_Mix, I::Tamago, I::Unagi, I::Salmon_Slices, I::Ikura});
    Drop(I::Chirashi_Mix);
    // A run may have started (the draw is random); the growth is what the chance gained or was reset from.
    const float chance = play()->_smackThiefStack;
    // Two outcomes are valid after one accepted drop. Either no run was drawn and the chance
    // equals the growth, or a run started, which puts the chance back to 0 and counts one theft.
    EXPECT_TRUE(std::fabs(chance - c.growth) < 1e-4f || (chance == 0 && play()->_currentSmackThief == 1))
        << chance;
    // A run that did start is ended here, so it cannot reach into the round of the next case.
    thief()->Reset();
  }
  // However often it is drawn, no more runs start than the level allows.
  StartRound(21);
  for (int bowl = 0; bowl < 40; ++bowl) {
    SetRecipe({I::Chirashi_Mix, I::Tamago, I::Unagi, I::Salmon_Slices, I::Ikura});
    // Four of the five steps are dropped, so the bowl stays unfinished and no change of bowl comes
    // between the draws. Forty bowls give 160 accepted drops.
    for (I step : {I::Chirashi_Mix, I::Tamago, I::Unagi, I::Salmon_Slices}) Drop(step);
    // A start is ignored while a run is under way, so each bowl ends its run to let the next one
    // be drawn.
    thief()->Reset();
  }
  // Equality asks for more than the cap: all three allowed runs must have started, and none beyond
  // them.
  EXPECT_EQ(play()->_currentSmackThief, 3.0f);
}

// ---------------------------------------------------------------- the clock and the end

TEST_F(ChirashiRoundTest, TheStarMarkersStandAtTheirShareOfTheBar) {
  auto* view = play();
  game()->PlayGame(3001, 1);
  engine::Vector3 end = view->_posStar->position();
  // The bar is made 300 units long so that the shares come out as round numbers. With 5, 9 and 15
  // bowls for the stars, the markers stand at 5/15, 9/15 and 15/15 of it: 100, 180 and 300.
  end.x += 300;
  view->_posEnd->SetPosition(end);
  // The level is loaded again after the end has moved, because the markers are placed while the
  // configuration loads.
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {3001, 1});
  const float start = view->_posStar->position().x;
  EXPECT_NEAR(view->_starOne->transform->position().x - start, 100.0f, 0.01f);
  EXPECT_NEAR(view->_starTwo->transform->position().x - start, 180.0f, 0.01f);
  EXPECT_NEAR(view->_starThree->transform->position().x - start, 300.0f, 0.01f);
  EXPECT_EQ(view->_starOne->currentStateIndex, 0);
  // Five bowls reach the first star's count exactly and fall short of the nine needed for the
  // second.
  view->SetStar(5);
  EXPECT_EQ(view->_starOne->currentStateIndex, 1);
  EXPECT_EQ(view->_starTwo->currentStateIndex, 0);
}

TEST_F(ChirashiRoundTest, TheRoundEndsOnTheFirstFrameBeyondItsTimeWithTheWarningShownOnce) {
  StartRound(1);
  FinishBowls(5);  // one star
  auto* view = play();
  // Just short of the warning.
  view->_currentTime = 54.99f;
  Frames(1);
  EXPECT_TRUE(view->_isActiveFiveSecond);
  EXPECT_TRUE(view->fiveSecAnimator->gameObject->activeSelf());
  EXPECT_EQ(view->fiveSecAnimator->currentState(), Chirashi::UIGamePlayView::kWarningState);
  // The warning is hidden by hand while its flag stays set. If the view showed it again on the
  // next frame, the object would become active.
  view->fiveSecAnimator->gameObject->SetActive(false);  // shown once: not again while it shows
  Frames(1);
  EXPECT_FALSE(view->fiveSecAnimator->gameObject->activeSelf());
  // It is put back so that the end of the round has something visible to hide.
  view->fiveSecAnimator->gameObject->SetActive(true);

  view->_currentTime = 59.5f;
  Frames(1);
  // About 0.48 seconds are left, and the text still says 1: the remaining time is rounded up, so 0
  // appears only when the round is over.
  EXPECT_EQ(view->_tmpTime->text(), "1");
  view->_currentTime = 60.0f - 1.0f / 60.0f;
  Frames(1);
  // The case depends on the clock landing on 60 exactly, since it separates a time equal to the
  // duration, which is still play, from one beyond it. Hence the assertion stops the test if the
  // sum is off.
  ASSERT_EQ(view->_currentTime, 60.0f);
  EXPECT_FALSE(view->roundOver()) << "the duration itself is still play";
  Frames(1);
  EXPECT_TRUE(view->roundOver());
  EXPECT_EQ(view->_tmpTime->text(), "0");
  EXPECT_FALSE(view->_isActiveFiveSecond);
  EXPECT_FALSE(view->fiveSecAnimator->gameObject->activeSelf());
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_WINGAME)) << "one star";
  Settle();
}

TEST_F(ChirashiRoundTest, TheThreeStarCountEndsTheRoundWithTimeLeftAfterTheCelebration) {
  StartRound(1);
  auto* view = play();
  // Fourteen bowls are one short of the fifteen for three stars, so the next one ends the round.
  FinishBowls(14);
  view->_currentTime = 56.0f;  // the warning would be due, but the count is reached
  FinishBowl();
  Frames(1);
  EXPECT_TRUE(view->roundOver());
  EXPECT_EQ(Played(Sound::AudioConstant::Common_Clock_Tick), 0) << "no warning once the count is reached";
  EXPECT_TRUE(view->winContainer->activeSelf()) << "the celebration first";
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_WINGAME));
  // The wait follows the popup itself, so the test does not depend on how long the celebration
  // lasts.
  ASSERT_TRUE(PumpUntil([this] { return PopupOpen(PopupType::POPUP_WINGAME); }));
  EXPECT_FALSE(view->winContainer->activeSelf());
  // A clock below the duration shows that the count ended the round and not the time.
  EXPECT_LT(view->_currentTime, 60.0f);
  Settle();

  // A late unpause (a tutorial's end) does not start the round again.
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  EXPECT_TRUE(view->isPaused());
}

TEST_F(ChirashiRoundTest, FewerBowlsThanOneStarLoseAndTheLoseBackShowsTheLevelSelect) {
  StartRound(1);
  // Four bowls are one fewer than the first star needs, which is the highest count that still
  // loses.
  FinishBowls(4);
  play()->EndGame();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_LOSEGAME));
  Popup<MiniGame::UIPopupLoseGame>(PopupType::POPUP_LOSEGAME)->OnBackClick();
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect);
}

TEST_F(ChirashiRoundTest, QuittingFromThePauseEndsTheRoundAndClearsTheWarning) {
  StartRound(1);
  auto* view = play();
  view->_currentTime = 56.0f;
  Frames(1);
  ASSERT_TRUE(view->_isActiveFiveSecond);
  view->_btnPause->onClick.Invoke();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_PAUSE));
  EXPECT_TRUE(view->isPaused());
  EXPECT_EQ(view->fiveSecAnimator->speed, 0.0f);
  const float clock = view->_currentTime;
  Frames(10);
  EXPECT_EQ(view->_currentTime, clock) << "the clock stands";

  auto* pause = Popup<MiniGame::UIPopupPause>(PopupType::POPUP_PAUSE);
  pause->OnContinueClick();
  Frames(1);
  EXPECT_GT(view->_currentTime, clock) << "and goes on";
  EXPECT_EQ(view->fiveSecAnimator->speed, 1.0f);

  view->_btnPause->onClick.Invoke();
  // Quitting takes two steps: the quit button asks, and the yes that follows ends the round.
  pause->OnQuitClick();
  pause->OnYesClick();
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect);
  EXPECT_TRUE(view->roundOver());
  EXPECT_FALSE(view->_isActiveFiveSecond) << "the warning ends with the round";
  EXPECT_FALSE(view->fiveSecAnimator->gameObject->activeSelf());

  // The pause button does nothing while the tutorial runs.
  StartRound(1);
  StartTutorial(1);
  view->_btnPause->onClick.Invoke();
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_PAUSE));
  // The clock is read after the tutorial has started and must hold this value over the next
  // frames, although no pause popup is open.
  const float before = view->_currentTime;
  Frames(5);
  EXPECT_EQ(view->_currentTime, before) << "the clock stands while the tutorial runs";
}

TEST_F(ChirashiRoundTest, TheClockTicksWithTheWarningOnly) {
  StartRound(1);
  // Unpausing brings the tick back only when the warning is showing, so a pause early in the round
  // must leave the count at 0.
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  EXPECT_EQ(Played(Sound::AudioConstant::Common_Clock_Tick), 0) << "no tick with most of the round to go";
  play()->_currentTime = 56.0f;
  Frames(1);
  EXPECT_EQ(Played(Sound::AudioConstant::Common_Clock_Tick), 1);
  Frames(30);
  EXPECT_EQ(Played(Sound::AudioConstant::Common_Clock_Tick), 1) << "once per showing";
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  // The count adds up over the test: one tick from the warning's first showing and one from the
  // unpause.
  EXPECT_EQ(Played(Sound::AudioConstant::Common_Clock_Tick), 2) << "back after a pause";
}

TEST_F(ChirashiRoundTest, AReplayOfTheLoadedLevelStartsFromAnEmptyBowlAndAnUnknownLevelGoesBack) {
  StartRound(41);
  SetRecipe({I::Chirashi_Mix, I::Salmon_Slices, I::Umami_Sauce});
  Drop(I::Chirashi_Mix);
  FinishBowls(0);
  play()->_currentTime = 30;
  // An empty payload names no level, so the one already loaded is played again; the values set
  // above are there to be cleared.
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {});
  EXPECT_EQ(play()->config->level, 41);
  EXPECT_EQ(play()->_currentTime, 0.0f);
  EXPECT_EQ(play()->currentStepInRecipe, 0) << "the bowl starts over with its new recipe";
  EXPECT_EQ(LayerState(I::Chirashi_Mix), 0);
  EXPECT_TRUE(Plate(I::Umami_Sauce)->isLimited());

  // The table ends at level 200, so 201 has no configuration and the player is sent back with a
  // notice.
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {3201, 201});
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect);
  EXPECT_EQ(NoticeText(), "This round is not available.");
}

TEST_F(ChirashiRoundTest, TheTutorialEmptiesAPlateThroughTheGameManager) {
  StartRound(1);
  // No plate is limited at level 1, so reaching 0 shows that the manager uses the tutorial's way
  // of emptying, which ignores the kind of plate.
  game()->TakeAllIngredient(I::Truffle_Garlic);
  EXPECT_EQ(Plate(I::Truffle_Garlic)->current, 0);
  EXPECT_EQ(LookOf(Plate(I::Truffle_Garlic)), 2);
}

TEST_F(ChirashiRoundTest, AFollowerKeepsToItsTargetAndStaysWhenTheTargetGoes) {
  auto* target = engine::GameObject::Create("Target");
  auto* follower = engine::GameObject::Create("Follower")->AddComponent<Chirashi::ObjectMoveFollower>();
  follower->_target = target->transform;
  target->transform->SetPosition({5, 7, 0});
  Frames(1);
  EXPECT_EQ(follower->transform->position().x, 5.0f);
  engine::Object::Destroy(target);
  // The target is gone during these frames, and the follower has to keep its last position without
  // reading the destroyed object.
  Frames(2);
  EXPECT_EQ(follower->transform->position().y, 7.0f);
}

}  // namespace
}  // namespace minigametest
