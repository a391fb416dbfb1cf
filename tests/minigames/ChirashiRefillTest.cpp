// The refill pop-ups' gestures: pouring a sauce to the mark, chopping the
// spring onion, chopping and shaking the truffle garlic, grating the ikura,
// repeating the mix's order and stirring, stirring the lobster, slicing the
// proteins; and what every one of them announces when it is done.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "tests/minigames/ChirashiFixture.h"

namespace minigametest {
namespace {

using Chirashi::PopupRefillingIkura;
using Chirashi::PopupRefillingMix;
using Chirashi::PopupRefillingOnion;
using Chirashi::PopupRefillingProtein;
using Chirashi::PopupRefillingSauce;
using Chirashi::PopupRefillingSpicyLobster;
using Chirashi::PopupTruffleGarlic;
using MiniGame::EventId;

// Plays each refill gesture by calling the pop-up's own pointer handlers with made-up positions,
// and moves time on by frames or seconds in between. A test opens a pop-up, sends touches, and
// reads the pop-up's counters, fill amounts and shown objects after each one. Near misses come
// beside gestures that just count, which pins down the limits. Once a pop-up reports that it is
// completing, the tests start an event recorder and wait out the completion effect, so the
// recorder has to exist before that time passes.
engine::PointerEventData At(engine::Vector2 p) {
  engine::PointerEventData e;
  e.position = p;
  return e;
}
engine::Vector2 Flat(engine::Vector3 p) { return {p.x, p.y}; }

class ChirashiRefillTest : public ChirashiTest {
 protected:
  // The pop-up shown and its fade-in over.
  template <class P>
  P* Open(I item) {
    frame()->ShowPopup(*Chirashi::RefillPopupOf(item));
    Seconds(0.6f);
    return Refill<P>(item);
  }
  // A press, some frames, a release.
  template <class P>
  void Touch(P* popup, engine::Vector2 from, engine::Vector2 to, int frames = 2) {
    // The frames between press and release set how long the finger is down; with 0 the release
    // follows in the same frame and nothing animated can move in between.
    auto down = At(from);
    popup->OnPointerDown(down);
    Frames(frames);
    auto up = At(to);
    popup->OnPointerUp(up);
  }
  // A quick tap, then time for the knife.
  template <class P>
  void Chop(P* popup) {
    Touch(popup, {540, 900}, {540, 900});
    Seconds(0.15f);
  }
  // Stirring from one angle to another around the centre, in equal steps of at most stepDegrees.
  template <class P>
  void Stir(P* popup, float from, float to, float stepDegrees = 20.0f) {
    // The finger circles 200 units from the bowl's centre. Angles grow anticlockwise, so a stir
    // from 0 to -360 is one clockwise turn.
    const engine::Vector3 c = popup->_mainGameobject->position();
    auto at = [&c](float degrees) {
      const float r = degrees * 3.14159265f / 180.0f;
      return engine::Vector2{c.x + 200.0f * std::cos(r), c.y + 200.0f * std::sin(r)};
    };
    auto down = At(at(from));
    popup->OnPointerDown(down);
    // Rounds up so that no step exceeds stepDegrees: 365 degrees at 20 gives 19 steps of about
    // 19.2. Small steps matter because a move of more than half a turn is read as going the other
    // way. At least one drag is sent even when both angles are equal.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / stepDegrees)));
    for (int i = 1; i <= steps; ++i) {
      auto move = At(at(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
      popup->OnDrag(move);
    }
    auto up = At(at(to));
    popup->OnPointerUp(up);
  }
  // After the completion effect: what was refilled (and the pop-up closing).
  std::vector<I> RefilledAfterEffect(EventRecorder& events) {
    // Waits slightly longer than the shipped effect lasts. The caller's recorder must already be
    // listening, and the item is the first value of each payload.
    Seconds(Chirashi::ChirashiContent::Shipped().completionSeconds + 0.1f);
    std::vector<I> items;
    for (const auto& p : events.payloads) items.push_back(MiniGame::PayloadAt<I>(p, 0));
    return items;
  }
};

// ---------------------------------------------------------------- the sauce

TEST_F(ChirashiRefillTest, ASwipeCountsWhenItsVerticalPartIsBeyondTheThresholdAndTheLargerOne) {
  auto* sauce = Open<PopupRefillingSauce>(I::Umami_Sauce);
  ASSERT_EQ(sauce->swipeThreshold, 50.0f);
  struct Case {
    engine::Vector2 move;
    bool detected;
    int bowl;  // 1 after a swipe down (tilted)
  };
  // The threshold itself does not count: 50 down is ignored, 51 down is a swipe. With 60 sideways
  // and 55 down the vertical part is long enough but is not the larger one.
  const Case cases[] = {
      {{0, -50}, false, 0}, {{0, 50}, false, 0}, {{60, -55}, false, 0}, {{20, -51}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move.y);
    // Sets the bowl upright again, so a tilt left by one case cannot pass for the result of the
    // next.
    sauce->ResetState();
    Touch(sauce, {540, 1000}, {540 + c.move.x, 1000 + c.move.y});
    EXPECT_EQ(sauce->swipeDetected, c.detected);
    EXPECT_EQ(sauce->_bowlState->currentStateIndex, c.bowl);
  }
}

TEST_F(ChirashiRefillTest, TiltingBackInsideTheBandRefillsAndOutsideItPoursAgain) {
  auto* sauce = Open<PopupRefillingSauce>(I::Umami_Sauce);
  struct Case {
    float fill;
    bool done;
  };
  // 0.75 and 0.85 fail just as 0.5 does, so the ends of the band lie outside it. The accepted 0.8
  // comes last, as the pop-up is completing after it and would not pour again.
  for (const Case& c : {Case{0.75f, false}, Case{0.85f, false}, Case{0.5f, false}, Case{0.8f, true}}) {
    SCOPED_TRACE(c.fill);
    Touch(sauce, {540, 1000}, {540, 900});  // pour
    EXPECT_EQ(sauce->_waterState->currentStateIndex, 1);
    Seconds(0.25f);
    EXPECT_EQ(sauce->_waterState->currentStateIndex, 2) << "flowing after a moment";
    // Sets the level directly instead of timing the pour. No frame may run before the tilt back,
    // or the running pour would move the level away from the case's value.
    sauce->_imgFill->SetFillAmount(c.fill);
    Touch(sauce, {540, 900}, {540, 1000}, 0);  // tilt back at once
    EXPECT_FALSE(engine::Tweens::IsTweening(sauce->_imgFill.get())) << "the pour stops";
    EXPECT_EQ(sauce->completing(), c.done);
    if (!c.done) {
      // Outlasts the error, so the next case pours from an empty bowl.
      Seconds(1.1f);
      EXPECT_EQ(sauce->_imgFill->fillAmount(), 0.0f) << "the pour starts over after the error";
      EXPECT_TRUE(sauce->_hintSwipeDown->activeSelf());
    }
  }
  // No time has passed since the last tilt, so the completion effect is still ahead and its event
  // will be caught.
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Umami_Sauce});
  Seconds(0.6f);
  EXPECT_FALSE(sauce->gameObject->activeSelf()) << "the pop-up closes";
}

TEST_F(ChirashiRefillTest, AnOverflowStopsThePourOnceAndASecondTiltGoesOnFromTheFirst) {
  auto* sauce = Open<PopupRefillingSauce>(I::Mentaiko_Sauce);
  Touch(sauce, {540, 1000}, {540, 900});
  Seconds(0.3f);
  Touch(sauce, {540, 1000}, {540, 900});  // a second tilt
  // Kill returns how many tweens it ended: 2 would mean that the second tilt had started another
  // pour on top of the first.
  EXPECT_EQ(engine::Tweens::Kill(sauce->_imgFill.get()), 1) << "one pour at a time";

  // The pour was just killed with the bowl still tilted, so the second half needs a fresh start.
  sauce->ResetState();
  Touch(sauce, {540, 1000}, {540, 900});
  bool upHint = false;
  float highest = 0;
  // Looks at every frame for 3 seconds, because the hint and the peak are gone by the end, when
  // the level is back at 0.
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    upHint = upHint || sauce->_hintSwipeUp->activeSelf();
    highest = std::max(highest, sauce->_imgFill->fillAmount());
  }
  EXPECT_TRUE(upHint) << "past the first line the hint says to stop";
  EXPECT_GE(highest, PopupRefillingSauce::maxValueAmount);
  EXPECT_LT(highest, 0.9f) << "the overflow stopped the pour";
  EXPECT_EQ(sauce->_imgFill->fillAmount(), 0.0f) << "and it started over";
  EXPECT_FALSE(sauce->completing());
}

TEST_F(ChirashiRefillTest, InTheTutorialThePourStopsInsideTheBandAndWaitsForItsStep) {
  auto* sauce = Open<PopupRefillingSauce>(I::Umami_Sauce);
  StartTutorial(41);
  NextStepCounter steps;
  Touch(sauce, {540, 1000}, {540, 900});
  // Long enough for the pour to overflow and start over outside the tutorial, as the test above
  // shows. Here it holds between the two lines and announces one next step.
  Seconds(3);
  EXPECT_GT(sauce->_imgFill->fillAmount(), PopupRefillingSauce::minValueAmount);
  EXPECT_LT(sauce->_imgFill->fillAmount(), PopupRefillingSauce::maxValueAmount);
  EXPECT_EQ(steps.count, 1);
  Touch(sauce, {540, 900}, {540, 1000});  // no tutorial step 6 yet
  EXPECT_FALSE(sauce->completing());
  EXPECT_EQ(sauce->_bowlState->currentStateIndex, 1) << "still tilted";
  // The same tilt that was just refused is accepted once the tutorial is over, so it was the
  // tutorial that held it back and not the level.
  EndTutorial();
  Touch(sauce, {540, 900}, {540, 1000});
  EXPECT_TRUE(sauce->completing());
}

// ---------------------------------------------------------------- chopping

TEST_F(ChirashiRefillTest, SixQuickTapsChopTheSpringOnionAndASlowOrLongTapDoesNot) {
  auto* onion = Open<PopupRefillingOnion>(I::Spring_onion);
  struct NotATap {
    int frames;
    engine::Vector2 to;
  };
  // At 60 frames a second 12 frames are 200 ms, and the second touch moves 50 pixels. Both are
  // just too much: 11 frames and 49 pixels still make a tap below.
  for (const NotATap& t : {NotATap{12, {540, 900}}, NotATap{2, {590, 900}}}) {
    Touch(onion, {540, 900}, t.to, t.frames);
    Seconds(0.15f);
    EXPECT_EQ(onion->_currentTap, 6) << t.frames;
  }
  Touch(onion, {540, 900}, {589, 900}, 11);  // 183 ms and 49 pixels: a tap
  Seconds(0.15f);
  EXPECT_EQ(onion->_currentTap, 5);
  EXPECT_EQ(onion->_stateOnion->currentStateIndex, 1);
  // No time passes between these two calls, so the second finds the knife still down and is
  // dropped: the count goes from 5 to 4, not to 3.
  onion->Chop();
  onion->Chop();  // while the knife is down
  Seconds(0.15f);
  EXPECT_EQ(onion->_currentTap, 4);
  for (int i = 0; i < 4; ++i) Chop(onion);
  EXPECT_EQ(onion->_stateOnion->currentStateIndex, 6);
  EXPECT_TRUE(onion->completing());
  EXPECT_EQ(onion->_knife->transform->localPosition().x, onion->_pos[6].x);
  Chop(onion);
  EXPECT_EQ(onion->_currentTap, 0) << "a seventh tap does nothing";
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Spring_onion});
}

TEST_F(ChirashiRefillTest, TheTruffleIsChoppedSixTimesThenShakenFourTimesAcrossItsMark) {
  auto* truffle = Open<PopupTruffleGarlic>(I::Truffle_Garlic);
  // Each chop waits for the knife, so none of the six is lost. The seventh falls into the change
  // of phase and must neither chop nor shake.
  for (int i = 0; i < 6; ++i) Chop(truffle);
  EXPECT_EQ(truffle->_currentTriggerCount, 0);
  Chop(truffle);  // during the change of phase
  EXPECT_EQ(truffle->_stateOnion->currentStateIndex, 6);
  // Waits out the change to shaking, which refills the counter with the 4 shakes still to do.
  Seconds(3.2f);
  ASSERT_TRUE(truffle->_isGame2);
  EXPECT_EQ(truffle->_currentTriggerCount, 4);
  EXPECT_FALSE(truffle->_game2Main1->activeSelf());
  EXPECT_TRUE(truffle->_game2Main5->activeSelf());
  Chop(truffle);
  EXPECT_EQ(truffle->_currentTriggerCount, 4) << "no chops in the shaking";

  // Heights in the shakes are measured from this mark; the finger's x stays where it was pressed.
  const engine::Vector3 mark = truffle->_trTrigger->position();
  auto shake = [&](std::vector<float> ys) {
    auto down = At(Flat(truffle->_game2Main3->transform->position()));
    truffle->OnPointerDown(down);
    for (float y : ys) {
      auto move = At({down.position.x, mark.y + y});
      truffle->OnDrag(move);
    }
    auto up = At({down.position.x, mark.y + ys.back()});
    truffle->OnPointerUp(up);
  };
  // Ten units past the distance a shake must reach on each side of the mark.
  const float far = truffle->_distanceTrigger + 10;
  shake({far, far + 40, far});  // only above
  EXPECT_EQ(truffle->_currentTriggerCount, 4);
  // Crosses the mark, but stays 20 units short of the needed distance on both sides.
  shake({truffle->_distanceTrigger - 20, -(truffle->_distanceTrigger - 20)});  // never far enough
  EXPECT_EQ(truffle->_currentTriggerCount, 4);
  // The side reached last is remembered between strokes: the first one ended far above, the short
  // one changed nothing, so going far below now completes a shake.
  shake({-far});
  EXPECT_EQ(truffle->_currentTriggerCount, 3) << "above, then below";
  EXPECT_EQ(truffle->_stateOnion->currentStateIndex, 1);
  // Goes from far above to far below three times, enough for the three shakes left.
  shake({far, -far, far, -far, far, -far});
  EXPECT_EQ(truffle->_currentTriggerCount, 0);
  EXPECT_TRUE(truffle->completing());
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Truffle_Garlic});
  // Lets the pop-up close before it is shown again.
  Seconds(0.6f);
  // The next showing starts with the chopping again.
  truffle = Open<PopupTruffleGarlic>(I::Truffle_Garlic);
  EXPECT_FALSE(truffle->_isGame2);
  EXPECT_TRUE(truffle->_game1->activeSelf());
  EXPECT_FALSE(truffle->_game2->activeSelf());
  EXPECT_EQ(truffle->_currentTriggerCount, 6);
}

// ---------------------------------------------------------------- grating

TEST_F(ChirashiRefillTest, SixPassesAcrossTheMiddleGrateTheIkura) {
  auto* ikura = Open<PopupRefillingIkura>(I::Ikura);
  const engine::Vector3 mark = ikura->_trTrigger->position();
  auto dragTo = [&](float dx) {
    auto e = At({mark.x + dx, mark.y});
    ikura->_dragObject->OnDrag(e);
  };
  const float far = ikura->_distanceTrigger + 10;
  // Starts far on the left. The following move ends 10 units short on the right and counts
  // nothing, but the left side stays remembered, so the next far move completes the pass without
  // going back.
  dragTo(-far);
  dragTo(ikura->_distanceTrigger - 10);  // too near the middle to count
  EXPECT_EQ(ikura->_currentTap, 6);
  dragTo(far);
  EXPECT_EQ(ikura->_currentTap, 5);
  // The picture shows the passes left plus a half, out of six: 5.5 / 6 after the first and 0.5 / 6
  // at the end, so a stub remains when the work is done.
  EXPECT_NEAR(ikura->_imgMain->fillAmount(), 5.5f / 6, 1e-5f);
  // Alternates left and right, which gives five more passes from left to right for the five left.
  for (int i = 0; i < 10; ++i) dragTo(i % 2 == 0 ? -far : far);
  EXPECT_EQ(ikura->_currentTap, 0);
  EXPECT_NEAR(ikura->_imgMain->fillAmount(), 0.5f / 6, 1e-5f);
  EXPECT_EQ(ikura->_stateOnion->currentStateIndex, 6);
  dragTo(-far);
  EXPECT_EQ(ikura->_currentTap, 0) << "done";
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Ikura});
}

// ---------------------------------------------------------------- the mix

TEST_F(ChirashiRefillTest, TheMixsOrderIsAPermutationAndAWrongTapStartsOverWithANewOne) {
  std::set<std::vector<int>> orders;
  // Three ids have six orders. With a fair shuffle the chance that 200 draws miss one of them is
  // far below one in a billion.
  for (int i = 0; i < 200; ++i) {
    std::vector<int> order = PopupRefillingMix::ShuffleList({0, 1, 2});
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    orders.insert(order);
  }
  EXPECT_EQ(orders.size(), 6u) << "every order can come";

  auto* mix = Open<PopupRefillingMix>(I::Chirashi_Mix);
  // A copy, so the taps below keep to the order that was shown even after the wrong one starts the
  // game over.
  const std::vector<int> order = mix->shuffledIds;
  mix->OnItemClick(order[0]);  // during the blinking: accepted
  EXPECT_EQ(mix->currentStepGame1, 1);
  EXPECT_FALSE(mix->GetButtonById(order[0])->gameObject->activeSelf());
  Seconds(0.15f);
  EXPECT_TRUE(mix->GetFoodCenterById(order[0])->activeSelf());
  // One step is done, so order[1] is expected and order[2] is an error. The right id straight
  // after it is ignored too, which keeps the step at 1 until the error has passed.
  mix->OnItemClick(order[2]);  // wrong
  mix->OnItemClick(order[1]);  // refused while the error shows
  EXPECT_EQ(mix->currentStepGame1, 1);
  Seconds(1.05f);
  EXPECT_EQ(mix->currentStepGame1, 0) << "started over";
  EXPECT_TRUE(mix->GetButtonById(order[0])->gameObject->activeSelf());
  // Reads the list afresh, as the copy above may no longer match the order after the restart.
  for (int id : mix->shuffledIds) mix->OnItemClick(id);
  EXPECT_TRUE(mix->_triggerGame2);
  EXPECT_TRUE(mix->_goGame2->activeSelf());
  EXPECT_NE(mix->_goClockwise->activeSelf(), mix->_goAntiClockwise->activeSelf()) << "one direction shown";
}

TEST_F(ChirashiRefillTest, OnlyStirringTheDrawnWayCountsAndThreeTurnsMixIt) {
  auto* mix = Open<PopupRefillingMix>(I::Chirashi_Mix);
  Stir(mix, 0, -360);
  EXPECT_EQ(mix->currentStepGame2, 0) << "no stirring before the order is done";
  for (int id : mix->shuffledIds) mix->OnItemClick(id);
  // The direction is drawn when the pop-up opens, so the test fixes it. Clockwise turns add up as
  // negative angles.
  mix->stir.clockwise = true;
  Stir(mix, 0, -180);
  Stir(mix, -180, 0);  // back the other way: turns the bowl, counts nothing
  EXPECT_NEAR(mix->stir.accumulatedAngle, -180.0f, 0.01f);
  // Half of one turn out of three: 180 / 1080 = 1 / 6. The way back took nothing off it.
  EXPECT_NEAR(mix->_imgFill->fillAmount(), 1.0f / 6, 1e-4f);
  // Beyond half a turn in one step is the shorter way round: the other way.
  Stir(mix, 0, -200, 200);
  // The single step of -200 was read as +160, the wrong way, so the sum has not moved.
  EXPECT_NEAR(mix->stir.accumulatedAngle, -180.0f, 0.01f);
  // -180 and -185 make -365, past a full turn: one step is counted and the 5 degrees left over are
  // dropped.
  Stir(mix, 0, -185);
  EXPECT_EQ(mix->currentStepGame2, 1);
  EXPECT_NEAR(mix->stir.accumulatedAngle, 0.0f, 0.01f) << "what is beyond the turn starts nothing";
  // The 5 degrees beyond the turn make sure that rounding in the small steps cannot leave the sum
  // just short of 360.
  Stir(mix, 0, -365);
  EXPECT_EQ(mix->currentStepGame2, 2);
  EXPECT_TRUE(mix->_foodMixCenter->activeSelf()) << "mixed after the second turn";
  EXPECT_FALSE(mix->completing());
  Stir(mix, 0, -365);
  EXPECT_TRUE(mix->completing());
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Chirashi_Mix});
}

TEST_F(ChirashiRefillTest, TwoTurnsTheDrawnWayStirTheLobster) {
  auto* lobster = Open<PopupRefillingSpicyLobster>(I::Spicy_Lobster);
  // The two arrows differ in being shown, so exactly one is visible, whichever way was drawn.
  EXPECT_NE(lobster->_goClockwise->activeSelf(), lobster->_goAntiClockwise->activeSelf());
  lobster->stir.clockwise = false;
  Stir(lobster, 0, -360);
  EXPECT_EQ(lobster->currentStep, 0) << "the wrong way";
  // 270 of the 720 degrees in two turns fill 0.375. The 95 that follow bring the sum to 365 and
  // finish the first turn.
  Stir(lobster, 0, 270);
  EXPECT_NEAR(lobster->_imgFill->fillAmount(), 0.375f, 1e-4f);
  Stir(lobster, 270, 365);
  EXPECT_EQ(lobster->currentStep, 1);
  Stir(lobster, 0, 365);
  EXPECT_TRUE(lobster->completing());
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Spicy_Lobster});
}

// ---------------------------------------------------------------- slicing

TEST_F(ChirashiRefillTest, APieceIsCutByThreeTracePointsPassedNearInUnderASecond) {
  auto* salmon = Open<PopupRefillingProtein>(I::Salmon_Slices);
  ASSERT_EQ(salmon->items.size(), 3u);
  // Through every trace point of the piece, passes times over, then the finger lifts.
  auto stroke = [&](Chirashi::PopupRefilingSalmonItem* piece, float offset, float seconds, int passes = 1) {
    // All the waiting happens between the press and the first move, so seconds is the full length
    // of the stroke up to its last point.
    auto down = At(Flat(piece->tracePoints[0]->position()));
    piece->OnPointerDown(down);
    Seconds(seconds);
    for (int pass = 0; pass < passes; ++pass) {
      piece->matchedPoints.clear();  // as if a new line were drawn in the same stroke
      for (const auto& point : piece->tracePoints) {
        auto move = At({point->position().x, point->position().y + offset});
        piece->OnDrag(move);
      }
    }
    auto up = At(down.position);
    piece->OnPointerUp(up);
  };
  auto* first = salmon->items[0].get();
  // 21 units off the line miss the points and 19 hit them, while a stroke of a full second is
  // already too slow.
  stroke(first, 21, 0.1f);
  EXPECT_TRUE(first->_goMain->activeSelf()) << "passed too far from the line";
  stroke(first, 0, 1.0f);
  EXPECT_TRUE(first->_goMain->activeSelf()) << "too slow";
  // The first pass cuts the piece. The second matches every point again in the same press and must
  // not move the state on a second time.
  stroke(first, 19, 0.1f, 2);
  EXPECT_FALSE(first->_goMain->activeSelf());
  EXPECT_EQ(salmon->currentState, 1) << "one stroke cuts once";
  stroke(salmon->items[1].get(), 0, 0.1f);
  EXPECT_FALSE(salmon->completing());
  stroke(salmon->items[2].get(), 0, 0.1f);
  EXPECT_EQ(salmon->_stateView->currentStateIndex, 3);
  EXPECT_TRUE(salmon->completing()) << "every piece cut";
  EventRecorder events({EventId::ITEM_REFILL});
  EXPECT_EQ(RefilledAfterEffect(events), std::vector<I>{I::Salmon_Slices});
  Seconds(0.6f);
  // The pop-up and its pieces outlive being hidden, so first still points to the piece cut before
  // and shows that it was made whole.
  salmon = Open<PopupRefillingProtein>(I::Salmon_Slices);
  EXPECT_TRUE(first->_goMain->activeSelf()) << "the next showing has whole pieces";
  EXPECT_EQ(salmon->currentState, 0);
}

TEST_F(ChirashiRefillTest, APopUpClosedBeforeItsGestureIsDoneRefillsNothingAndStartsOver) {
  StartRound(41);
  Plate(I::Umami_Sauce)->TakeAll(false);
  auto* onion = Open<PopupRefillingOnion>(I::Spring_onion);
  Chop(onion);
  EventRecorder events({EventId::ITEM_REFILL});
  // Closes after one chop of six. The recorder is already listening, so a refill announced by the
  // closing or in the two seconds after it would be seen.
  frame()->HideAllPopups();
  Seconds(2);
  EXPECT_TRUE(events.events.empty());
  onion = Open<PopupRefillingOnion>(I::Spring_onion);
  EXPECT_EQ(onion->_currentTap, 6);
}

}  // namespace
}  // namespace minigametest
