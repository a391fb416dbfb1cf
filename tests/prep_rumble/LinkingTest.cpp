// Linking, scoring, combo and fever, on icons that are real physics bodies
// reached by the pointer through the camera's physics raycaster.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Camera.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/BackdropController.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using Audio = Sound::AudioConstant;

// Cases either steer input_, which goes through the raycaster, or call ItemDown, ItemEnter and
// ItemUp directly, which tests the linking rules without the pointer.
class LinkingTest : public RumbleTest {
 protected:
  void SetUp() override {
    BuildScene();
    StillRound();
  }
  // The fever value after every gain due has arrived.
  float FeverSoon() {
    // Both gains of a link, its score and its combo bonus, have arrived by the tenth frame (0.167
    // s), so 0.2 s leaves a margin.
    Seconds(0.2f);
    return game()->currentFever();
  }
};

TEST_F(LinkingTest, ADragOverThreeIconsAndAReleaseScoresTheLinkAndItsComboThenDestroysAndRefillsThem) {
  auto row = Row(IngredientType::Salmon, {-1, 0}, 3);
  Icon(IngredientType::Rice, {-1, 1});
  // Lets the new bodies take part in the simulation before the pointer looks for them.
  Frames(2);
  input_->Press(row[0]->gameObject);
  input_->MoveTo(row[1]->gameObject, 4);
  input_->MoveTo(row[2]->gameObject, 4);
  EXPECT_EQ(game()->selectItems.size(), 3u);
  EXPECT_TRUE(row[2]->IsSelected);
  input_->Release();
  // The score is there as soon as the button is up: 3000 for three icons and 1100 for a first
  // combo. The icons are only marked at this point and go later, one by one.
  EXPECT_EQ(Score(), 3000 + 1100);
  EXPECT_EQ(game()->comboCount, 1);
  for (auto* icon : row) EXPECT_TRUE(icon->ItemGonnaBeDestroy);
  // The pointers in row dangle once the icons are destroyed. A Ref turns false instead, so it has
  // to be taken while the icons still exist.
  std::vector<engine::Ref<PrepRumble::IngredientItem>> linked(row.begin(), row.end());
  Seconds(0.5f);
  EXPECT_EQ(Played(Audio::PrepRumble_Item_Destroyed), 3);
  for (const auto& icon : linked) EXPECT_FALSE(icon) << "the linked icons are gone";
  EXPECT_EQ(spawner()->allItems.size(), 1u + 3u) << "three refilled icons beside the rice";
}

TEST_F(LinkingTest, FeverRisesByTheLinkScoreThenTheComboBonusEachAFifteenthOfASecondAfterItsGain) {
  auto row = Row(IngredientType::Beef, {0, 0}, 3);
  Link(row);
  // Eight frames of 1/60 s are 0.133 s, too early for either gain.
  Frames(8);  // 0.13 s
  EXPECT_FLOAT_EQ(game()->currentFever(), 0.0f);
  Frames(2);  // past 0.15 s
  // A thousand points are worth one unit of fever: 3000 give 3.0 and 1100 give 1.1, so the bar
  // stands at 4.1.
  EXPECT_NEAR(game()->currentFever(), 3.0f + 1.1f, 1e-4);
}

TEST_F(LinkingTest, AnIconJoinsOnlyWhenItIsCloserThanTheConnectRangeToTheLastIcon) {
  const struct {
    float gap;
    // The range is exclusive: 1.49 joins and exactly 1.5 does not. No frame runs between placing
    // and entering, so physics cannot shift the gap being measured.
    bool joins;
  } cases[] = {{1.0f, true}, {1.49f, true}, {1.5f, false}, {2.2f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    auto* a = Icon(IngredientType::Uni, {-3, -3});
    auto* b = Icon(IngredientType::Uni, {-3 + c.gap, -3});
    game()->ItemDown(a);
    game()->ItemEnter(b);
    EXPECT_EQ(b->IsSelected, c.joins);
    // Closes the link whether it holds one icon or two, so the next case does not begin with one
    // open. Neither length scores, so the icons survive and must be destroyed by hand.
    game()->ItemUp();
    engine::Object::Destroy(a->gameObject);
    engine::Object::Destroy(b->gameObject);
    Frames(1);
  }
}

TEST_F(LinkingTest, OtherIngredientsNeverJoinAndGoingBackOverTheSecondToLastDropsTheLast) {
  auto row = Row(IngredientType::Nori, {-2, 0}, 3);
  // One unit from row[0], well inside the connect range, so only its kind can keep it out.
  auto* other = Icon(IngredientType::Yuzu, {-2, 1});
  game()->ItemDown(row[0]);
  game()->ItemEnter(other);
  EXPECT_FALSE(other->IsSelected);
  game()->ItemEnter(row[0]);  // a link of one cannot shrink
  EXPECT_EQ(game()->selectItems.size(), 1u);
  game()->ItemEnter(row[1]);
  game()->ItemEnter(row[2]);
  game()->ItemEnter(row[0]);  // an earlier icon: nothing
  EXPECT_EQ(game()->selectItems.size(), 3u);
  // Counted just before the step, so that the check below measures this one unlink and nothing
  // earlier.
  const int unlinks = Played(Audio::PrepRumble_Item_Unlink);
  // Stepping back depends on the place in selectItems: with 0, 1, 2 linked, entering 1 drops 2,
  // while entering 0 just before changed nothing.
  game()->ItemEnter(row[1]);  // back over the second-to-last
  EXPECT_EQ(game()->selectItems.size(), 2u);
  EXPECT_FALSE(row[2]->IsSelected);
  EXPECT_EQ(Played(Audio::PrepRumble_Item_Unlink), unlinks + 1);
}

// A fast drag crosses several icons between two frames; the pointer is seen
// only once a frame, and each icon it crossed is still offered in turn.
TEST_F(LinkingTest, AFastDragOffersEveryIconItCrossedBetweenTwoFramesInTheOrderCrossed) {
  constexpr IngredientType S = IngredientType::Salmon;
  constexpr IngredientType R = IngredientType::Rice;
  // A leg of the drag: to icon `to` (or halfway from it to the next), in `frames` frames.
  struct Leg {
    int to;
    int frames;
    // Needs an icon after `to` in the row, since the point is worked out from both.
    bool halfwayOn = false;
  };
  const struct {
    const char* what;
    std::vector<IngredientType> row;
    std::vector<Leg> legs;
    // Indices into row, in the order the icons were linked. In the rice case the link stops at 0,
    // 1: the rice is refused, and icon 3 is then two units from icon 1, beyond the range of 1.5.
    std::vector<int> linked;
  } cases[] = {
      {"along five in one frame", {S, S, S, S, S}, {{4, 1}}, {0, 1, 2, 3, 4}},
      {"along five in two frames", {S, S, S, S, S}, {{4, 2}}, {0, 1, 2, 3, 4}},
      {"another ingredient ends the row's link", {S, S, R, S, S}, {{4, 1}}, {0, 1}},
      {"ending in the gap between two icons", {S, S, S, S, S}, {{2, 1, true}}, {0, 1, 2}},
      {"back over two in one frame drops both", {S, S, S, S, S}, {{3, 1}, {1, 1}}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PrepRumble::IngredientItem*> row;
    for (std::size_t i = 0; i < c.row.size(); ++i) row.push_back(Icon(c.row[i], {-2.0f + static_cast<float>(i), 0}));
    Frames(2);
    input_->Press(row[0]->gameObject);
    // Legs share one open link. In the last case the first leg links 0 to 3, then the way back
    // enters 2, which drops 3, and enters 1, which drops 2, leaving 0 and 1.
    for (const Leg& leg : c.legs) {
      engine::Vector2 at = engine::InputDriver::ScreenPointOf(row[static_cast<std::size_t>(leg.to)]->gameObject);
      if (leg.halfwayOn) at = (at + engine::InputDriver::ScreenPointOf(row[static_cast<std::size_t>(leg.to) + 1]->gameObject)) * 0.5f;
      input_->MoveTo(at, leg.frames);
    }
    std::vector<int> linked;
    for (const auto& item : game()->selectItems) {
      // An icon from outside the row would show up as row.size(), because find then returns the
      // end, and the comparison would fail.
      linked.push_back(static_cast<int>(std::find(row.begin(), row.end(), item.get()) - row.begin()));
    }
    EXPECT_EQ(linked, c.linked);
    input_->Release();
    Seconds(0.6f);
    // Stops what the spawner still has pending before the board is emptied, so that a late refill
    // cannot land among the next case's icons.
    engine::Routines::StopAllOwnedBy(spawner());
    spawner()->DestroyAllItemsAndObstacles();
    Frames(1);
  }
}

TEST_F(LinkingTest, AnIconCrossedOnTheWayIsOfferedBeforeTheIconThePointerEndsOn) {
  // The first and the last icon are in range of each other, and the one
  // between them is crossed near its edge: offered in the order crossed, the
  // link runs first, middle, last.
  auto* first = Icon(IngredientType::Wasabi, {0, 0});
  // About 0.90 from both neighbours (the root of 0.725² + 0.54²), while those two are 1.45 apart,
  // just under the range of 1.5. Every order of joining is therefore possible, and only the order
  // of the offers decides the result.
  auto* middle = Icon(IngredientType::Wasabi, {0.725f, 0.54f});
  auto* last = Icon(IngredientType::Wasabi, {1.45f, 0});
  Frames(2);
  // Drops the z of the screen point, as the pointer needs only x and y.
  auto screen = [](engine::Vector3 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return engine::Vector2{s.x, s.y};
  };
  input_->Press(screen({0.3f, 0.3f, 0}));
  input_->MoveTo(screen({1.15f, 0.3f, 0}), 1);
  ASSERT_EQ(game()->selectItems.size(), 3u);
  EXPECT_EQ(game()->selectItems[0].get(), first);
  EXPECT_EQ(game()->selectItems[1].get(), middle);
  EXPECT_EQ(game()->selectItems[2].get(), last);
}

TEST_F(LinkingTest, AFastDragOntoAnIconOverlappingTheLastOneStillLinksIt) {
  // Two icons squeezed into each other (held still): where the way comes
  // onto the second it is still over the first, and only past the first's
  // edge is it over the second alone. Dragged either way, both link.
  const struct {
    const char* what;
    int pressed;
  } cases[] = {{"left to right", 0}, {"right to left", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrepRumble::IngredientItem* pair[] = {Icon(IngredientType::Yuzu, {-0.4f, 0}), Icon(IngredientType::Yuzu, {0.4f, 0})};
    // Their centres are only 0.8 apart, so the solver would push the bodies apart during the next
    // frames and the overlap under test would be lost.
    for (auto* icon : pair) icon->rigid->SetConstraints(engine::kFreezeAll);
    Frames(2);
    PrepRumble::IngredientItem* from = pair[c.pressed];
    // Swaps the roles: pressing index 0 drags to 1, and pressing 1 drags to 0.
    PrepRumble::IngredientItem* to = pair[1 - c.pressed];
    const engine::Vector3 a = from->transform->position();
    const engine::Vector3 b = to->transform->position();
    // From the middle of the one pressed to a point just past the other.
    const engine::Vector3 past{b.x + (b.x - a.x) * 0.7f, b.y, 0};
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(past);
    input_->Press(from->gameObject);
    input_->MoveTo(engine::Vector2{s.x, s.y}, 1);
    EXPECT_EQ(game()->selectItems.size(), 2u);
    EXPECT_TRUE(to->IsSelected);
    input_->Release();
    // A link of two is dropped without destroying its icons, so they would still lie there when
    // the next case places its pair.
    for (auto* icon : pair) engine::Object::Destroy(icon->gameObject);
    Frames(2);
  }
}

TEST_F(LinkingTest, AMouseReleasedInTheFrameItCrossedIconsStillLinksThemFirst) {
  auto row = Row(IngredientType::Octopus, {-2, 0}, 4);
  Frames(2);
  // A driver of its own, because this case is about a mouse button rather than the source input_
  // uses.
  engine::InputDriver mouse(eng(), 1.0f / 60.0f, engine::InputDriver::Source::Mouse);
  mouse.Press(row[0]->gameObject);
  // One frame: the mouse moves over two icons into the gap past the third and is released there.
  const engine::Vector2 gap = (engine::InputDriver::ScreenPointOf(row[2]->gameObject) +
                               engine::InputDriver::ScreenPointOf(row[3]->gameObject)) *
                              0.5f;
  // Writes the new position and the raised button into the same coming input state, so that both
  // reach the game in a single frame.
  engine::InputState& next = engine::Input::next();
  next.mousePosition = gap;
  next.mouseButtons[0] = false;
  Frames(1);
  // Proves the order within the frame: had the release been handled first, the link would have
  // held only row[0] and scored nothing.
  EXPECT_EQ(Score(), 3000 + 1100);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(row[static_cast<std::size_t>(i)]->ItemGonnaBeDestroy) << i;
  EXPECT_FALSE(row[3]->ItemGonnaBeDestroy);
}

TEST_F(LinkingTest, ALinkOfTwoScoresNothingAndPlaysTheUnlinkSound) {
  auto row = Row(IngredientType::Rice, {0, 0}, 2);
  Link(row);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(game()->comboCount, 0);
  EXPECT_EQ(Played(Audio::PrepRumble_Item_Unlink), 1);
  // Everything that marked the icons as linked must be undone, since they stay on the board and
  // can be linked again.
  for (auto* icon : row) {
    EXPECT_FALSE(icon->IsSelected);
    EXPECT_FALSE(icon->shadow->activeSelf());
    EXPECT_FALSE(icon->ItemGonnaBeDestroy);
  }
  Seconds(4.0f);
  EXPECT_EQ(spawner()->allItems.size(), 2u) << "no refill for a dropped link";
}

TEST_F(LinkingTest, PressingWhileALinkIsOpenReleasesItAndStartsNothing) {
  auto row = Row(IngredientType::Squid, {-2, 0}, 3);
  auto* next = Icon(IngredientType::Beef, {2, 2});
  game()->ItemDown(row[0]);
  game()->ItemEnter(row[1]);
  game()->ItemEnter(row[2]);
  // With a link open, a press acts as a release: the three icons score 3000 + 1100, and the
  // pressed icon is not picked up. It takes a second press to start a link with it.
  game()->ItemDown(next);
  EXPECT_EQ(Score(), 4100) << "the open link of three was released";
  EXPECT_FALSE(game()->aLinkageIsOpened());
  EXPECT_FALSE(next->IsSelected);
  game()->ItemDown(next);
  EXPECT_TRUE(next->IsSelected);
}

TEST_F(LinkingTest, TheComboGrowsWithinThreeSecondsAndStartsAgainAfter) {
  const struct {
    float apart;
    int combo;
    int bonus;
  } cases[] = {{2.9f, 2, 1200}, {3.1f, 1, 1100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apart);
    // A fresh round for each case, so the combo of the first does not carry into the second.
    StillRound();
    Link(Row(IngredientType::Octopus, {-3, 0}, 3));
    Seconds(c.apart);
    // Read after the first link has scored, so the difference holds only the second link and its
    // bonus: 1200 at combo 2, or 1100 when the combo has started again at 1.
    const int before = Score();
    Link(Row(IngredientType::Octopus, {-3, 2}, 3));
    EXPECT_EQ(game()->comboCount, c.combo);
    EXPECT_EQ(Score() - before, 3000 + c.bonus);
  }
  // Shows the last case, whose combo went back to 1.
  EXPECT_EQ(ui()->comboText->text(), "1 combo!");
}

TEST_F(LinkingTest, LinkScoresFollowTheFormulaRoundedHalfToEven) {
  // Every row equals n * (700 + 100 * n), for example 7 * 1400 = 9800. LinkScore gives a value for
  // 1 and 2 as well, so the minimum of three icons is not enforced here.
  const std::pair<int, int> table[] = {{1, 800},   {2, 1800},   {3, 3000},   {4, 4400},   {5, 6000},  {6, 7800},
                                       {7, 9800},  {8, 12000},  {9, 14400},  {10, 17000}, {12, 22800}, {15, 33000}};
  for (const auto& [n, score] : table) EXPECT_EQ(PrepRumble::RumbleGameManager::LinkScore(n), score) << n;
  // The bonus is 1000 plus 100 for each combo, tripled in fever mode: combo 3 gives 1300 * 3 =
  // 3900.
  EXPECT_EQ(PrepRumble::RumbleGameManager::ComboBonus(1, false), 1100);
  EXPECT_EQ(PrepRumble::RumbleGameManager::ComboBonus(3, true), 3900);
}

TEST_F(LinkingTest, ALinkOfSevenScoresAndLeavesAClearanceSweepAtItsLastIcon) {
  auto row = Row(IngredientType::Udon, {-3, 0}, 7);
  Link(row);
  EXPECT_EQ(Score(), 9800 + 1100);
  // An ASSERT, because front() below must not be called on an empty list.
  ASSERT_EQ(spawner()->clearancePool->spawnedCount(), 1);
  const auto at = spawner()->clearancePool->spawned().front()->transform->position();
  // The row starts at x = -3 with icons one unit apart, so the seventh and last stands at 3.
  EXPECT_NEAR(at.x, 3.0f, 0.01f);
  EXPECT_EQ(Played(Audio::PrepRumble_Clearance_Sweep_Appear), 1);
}

TEST_F(LinkingTest, TheLinksIconsGoOneAfterTheOtherSevenHundredthsApart) {
  auto icons = Row(IngredientType::Wasabi, {-2, 0}, 4);
  std::vector<engine::Ref<PrepRumble::IngredientItem>> row(icons.begin(), icons.end());
  Link(icons);
  // Counts the Refs that have turned false, that is, the icons destroyed so far.
  auto gone = [&row] {
    int n = 0;
    for (const auto& icon : row) n += icon ? 0 : 1;
    return n;
  };
  Frames(1);  // the first at the next frame
  EXPECT_EQ(gone(), 1);
  Seconds(0.07f);
  EXPECT_EQ(gone(), 2);
  // With the first icon gone at 0 s, the others follow at 0.07, 0.14 and 0.21 s. This wait passes
  // the last two of these times at once.
  Seconds(0.14f);
  EXPECT_EQ(gone(), 4) << "the last 3 x 0.07 s after the release";
}

TEST_F(LinkingTest, FeverAt99AndAHalfPlus500PointsStartsFeverModeWhereALinkOfThreeScoresThreeTimes) {
  game()->SetCurrentFever(99.5f);
  // 500 points are worth 0.5 fever, which lifts 99.5 to exactly the full 100.
  game()->IncreaseScoreAndFever(500);
  Seconds(0.2f);
  ASSERT_TRUE(game()->IsFeverMode);
  EXPECT_EQ(Played(Audio::PrepRumble_Fever_Mode_Active), 1);
  EXPECT_TRUE(game()->backdropController->dark);
  const int before = Score();
  Link(Row(IngredientType::Onion, {-2, 0}, 3));
  EXPECT_EQ(Score() - before, 9000 + 3300);
  // Read during the 0.7 s before the drain begins, so the bar should stand still. A gain from the
  // link just made would be the only thing to move it.
  const float value = game()->currentFever();
  EXPECT_FLOAT_EQ(FeverSoon(), value) << "no fever gain in fever mode";
  // Fever mode ends after its 0.7 s delay and 6 s drain.
  Seconds(7.0f);
  EXPECT_FALSE(game()->IsFeverMode);
  EXPECT_FLOAT_EQ(game()->currentFever(), 0.0f);
  EXPECT_EQ(Played(Audio::PrepRumble_Fever_Mode_End), 1);
  EXPECT_FALSE(game()->backdropController->dark);
}

TEST_F(LinkingTest, FeverModeCountsEveryFeverOrderOnceAndAFullBarStartsNothingOnceTheJobIsDone) {
  // The orders want 2 and 3, so neither is finished by one fever mode, and both must count the
  // same one.
  StillRound({{OrderType::FeverMode, IngredientType::None, ObstacleType::None, 2},
              {OrderType::FeverMode, IngredientType::None, ObstacleType::None, 3}});
  game()->SetCurrentFever(99.5f);
  game()->IncreaseScoreAndFever(500);
  Seconds(0.2f);
  for (const auto& order : orders()->orders) EXPECT_EQ(order->currentAmount, 1);
  game()->isJobDone = true;
  // Cleared by hand, so that a true value at the end could only come from filling the bar a second
  // time.
  game()->IsFeverMode = false;
  game()->SetCurrentFever(99.5f);
  game()->IncreaseScoreAndFever(500);
  Seconds(0.2f);
  EXPECT_FALSE(game()->IsFeverMode);
  for (const auto& order : orders()->orders) EXPECT_EQ(order->currentAmount, 1);
}

TEST_F(LinkingTest, TheDecayTakesOneEveryTwoSecondsAndStopsBelowZero) {
  game()->SetCurrentFever(0.4f);
  game()->DecreaseFeverFillBySeconds();
  Seconds(2.05f);
  // One whole unit is taken even when less is left: 0.4 - 1 = -0.6, with no clamp at zero. Had the
  // decay gone on, the next four seconds would have brought it to -2.6.
  EXPECT_NEAR(game()->currentFever(), -0.6f, 1e-5);
  Seconds(4.0f);
  EXPECT_NEAR(game()->currentFever(), -0.6f, 1e-5);
}

TEST_F(LinkingTest, ALinkOpenAtTimeUpIsNotScoredAndKeepsItsLook) {
  auto row = Row(IngredientType::Shoyu, {-2, 0}, 3);
  game()->ItemDown(row[0]);
  game()->ItemEnter(row[1]);
  game()->ItemEnter(row[2]);
  // The round ends between the last ItemEnter and ItemUp. The release then neither scores the
  // three icons nor takes away their shadows.
  game()->TimeIsUpProcess();
  game()->ItemUp();
  EXPECT_EQ(Score(), 0);
  EXPECT_TRUE(row[0]->shadow->activeSelf());
  auto* other = Icon(IngredientType::Beef, {2, 2});
  Frames(2);
  input_->Press(other->gameObject);
  input_->Release();
  EXPECT_FALSE(other->IsSelected) << "icons ignore the pointer once the round is over";
}

TEST_F(LinkingTest, AnIconThatTurnsIntoJellyInTheLinkStaysInItAndGoesWithIt) {
  auto row = Row(IngredientType::EggPlant, {-2, 0}, 3);
  game()->ItemDown(row[0]);
  game()->ItemEnter(row[1]);
  row[1]->BecomeJellyItem("jelly");
  EXPECT_FALSE(row[1]->shadow->activeSelf());
  // Shows that the jelly still counts as the last icon: row[2] is one unit from it but two from
  // row[0], which would be out of range.
  game()->ItemEnter(row[2]);
  EXPECT_EQ(game()->selectItems.size(), 3u);
  game()->ItemUp();
  EXPECT_EQ(Score(), 4100);
  engine::Ref<PrepRumble::IngredientItem> jelly(row[1]);
  // Long enough for all three icons, the last of which goes 0.14 s after the release.
  Seconds(0.3f);
  EXPECT_FALSE(jelly) << "destroyed with the link";
}

}  // namespace
}  // namespace rumbletest
