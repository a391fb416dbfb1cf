// Orders and rounds, chits, the shipped content, and the board's spawning.
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/RandomBy.h"
#include "prep_rumble/OrderChits.h"
#include "prep_rumble/PrepRumbleContent.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using Audio = Sound::AudioConstant;
using PrepRumble::Order;
using PrepRumble::RoundManager;
using PrepRumble::UIOrderController;

// The scene is built before each test body, so game(), spawner(), ui() and orders() answer from
// the first line. Tests that need an empty board without gravity call StillRound, which starts a
// round and then clears it.
class RoundsTest : public RumbleTest {
 protected:
  void SetUp() override { BuildScene(); }
  // Returns a borrowed pointer that the scene owns. The index is not checked here, so it must stay
  // below uiOrders.size(); the tests use 0 to 2.
  UIOrderController* Chit(int i) const { return ui()->uiOrders[static_cast<std::size_t>(i)].get(); }
};

// ---------------------------------------------------------------- orders

TEST_F(RoundsTest, EachOrderTypeCountsWhatItAsksFor) {
  // Three orders of different types share one round, so the calls below must each find their own
  // order and leave the others alone.
  StillRound({{OrderType::Score, IngredientType::None, ObstacleType::None, 5000},
              {OrderType::ItemCleared, IngredientType::Salmon, ObstacleType::None, 2},
              {OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 2}});
  PrepRumble::OrderManager* m = orders();
  m->CheckOrderTypeOfScore(1200);
  EXPECT_FALSE(m->orders[0]->isCompleted);
  m->CheckOrderTypeOfScore(5300);
  EXPECT_TRUE(m->orders[0]->isCompleted);
  // Rice does not match the Salmon order, so its count stays at 0. The first Salmon then leaves 2
  // - 1 = 1 remaining, the second completes the order, and the third must not push the count to 3.
  m->CheckOrderTypeOfItemCleared(IngredientType::Rice, {});
  EXPECT_EQ(m->orders[1]->currentAmount, 0);
  m->CheckOrderTypeOfItemCleared(IngredientType::Salmon, {});
  EXPECT_EQ(m->orders[1]->remain, 1);
  m->CheckOrderTypeOfItemCleared(IngredientType::Salmon, {});
  m->CheckOrderTypeOfItemCleared(IngredientType::Salmon, {});
  EXPECT_EQ(m->orders[1]->currentAmount, 2) << "a complete order counts no more";
  // One linkage out of the two asked for leaves the order open.
  m->CheckOrderTypeOfLinkageCompleted();
  EXPECT_FALSE(m->orders[2]->isCompleted);

  // Each row plays one event against an order of its own. The rows sit around the threshold: a
  // link of 5 misses an order for 6 while 7 passes it, and a combo of 3 meets an order for exactly
  // 3.
  struct Case {
    OrderType type;
    int amount;
    std::function<void(PrepRumble::OrderManager&)> event;
    bool completes;
  };
  const Case cases[] = {
      {OrderType::MaxItemInLinkage, 6, [](auto& o) { o.CheckOrderTypeOfMaxItemInLinkage(5); }, false},
      {OrderType::MaxItemInLinkage, 6, [](auto& o) { o.CheckOrderTypeOfMaxItemInLinkage(7); }, true},
      {OrderType::ComboX, 3, [](auto& o) { o.CheckOrderTypeOfMaxComboCompleted(2); }, false},
      {OrderType::ComboX, 3, [](auto& o) { o.CheckOrderTypeOfMaxComboCompleted(3); }, true},
      {OrderType::FeverMode, 1, [](auto& o) { o.CollectFeverMode(); }, true},
      {OrderType::SweepClearance, 2, [](auto& o) { o.CheckOrderTypeOfClearance({}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PrepRumble::OrderTypeName(c.type));
    // A new round for each row starts the count from zero, so nothing carries over from the row
    // before. orders() is asked for after the restart.
    StillRound({{c.type, IngredientType::None, ObstacleType::None, c.amount}});
    c.event(*orders());
    EXPECT_EQ(orders()->orders[0]->isCompleted, c.completes);
  }
}

// An icon is not used up by the first order that matches it. One link of three Uni brings the
// order for 5 to 3 and completes the order for 3.
TEST_F(RoundsTest, TwoItemOrdersOfOneIngredientBothCountEveryIcon) {
  StillRound({{OrderType::ItemCleared, IngredientType::Uni, ObstacleType::None, 5},
              {OrderType::ItemCleared, IngredientType::Uni, ObstacleType::None, 3}});
  Link(Row(IngredientType::Uni, {-1, 0}, 3));
  Seconds(0.3f);
  EXPECT_EQ(orders()->orders[0]->currentAmount, 3);
  EXPECT_TRUE(orders()->orders[1]->isCompleted);
}

TEST_F(RoundsTest, AnOrderDoneSoundsAfterAThirdOfASecondAndTheRoundGoesOn) {
  // The Score order for 99000 stays out of reach, so completing the linkage order does not finish
  // the round. The clock is left running because the test also checks that time is not up.
  StillRound({{OrderType::LinkageCompleted, IngredientType::None, ObstacleType::None, 1},
              {OrderType::Score, IngredientType::None, ObstacleType::None, 99000}}, true);
  Link(Row(IngredientType::Beef, {-1, 0}, 3));
  Seconds(0.25f);
  // The two checks fall on either side of a third of a second: silent at 0.25 s, played exactly
  // once by 0.35 s.
  EXPECT_EQ(Played(Audio::PrepRumble_An_Order_Done), 0);
  Seconds(0.1f);
  EXPECT_EQ(Played(Audio::PrepRumble_An_Order_Done), 1);
  EXPECT_FALSE(game()->isTimeUp);
}

// An item order stops counting once complete, but a combo order answers again. The combo of 3
// completes it, the later combo of 4 repeats the effect, and two sounds are recorded.
TEST_F(RoundsTest, AComboOrderCompletedAgainReplaysItsChitAndItsSound) {
  StillRound({{OrderType::ComboX, IngredientType::None, ObstacleType::None, 3},
              {OrderType::Score, IngredientType::None, ObstacleType::None, 99000}}, true);
  ui()->ShowOrderAndAddTypeToSpawner();
  orders()->CheckOrderTypeOfMaxComboCompleted(3);
  // Each wait is longer than the third of a second before the sound, so the first sound has played
  // before the second combo arrives.
  Seconds(0.4f);
  orders()->CheckOrderTypeOfMaxComboCompleted(4);
  Seconds(0.4f);
  EXPECT_EQ(Played(Audio::PrepRumble_An_Order_Done), 2);
  EXPECT_TRUE(Chit(0)->completeAnim->gameObject->activeSelf());
}

TEST_F(RoundsTest, AnObstacleOrderOfAMixCountsOnlyTheKindDrawnForTheRound) {
  // The draw: 1 for a percentage up to 50 (or 32 of three), then the mix's order.
  const struct {
    // r is the number of the draw, counted from 1, and picks the kind at that place in the mix: 2
    // on PotatoCaramel gives Caramel, 3 on PotatoCaramelButter gives Butter.
    ObstacleType mix;
    int r;
    ObstacleType kind;
  } table[] = {{ObstacleType::PotatoCaramel, 1, ObstacleType::Potato},
               {ObstacleType::PotatoCaramel, 2, ObstacleType::Caramel},
               {ObstacleType::ButterJelly, 2, ObstacleType::Jelly},
               {ObstacleType::PotatoCaramelButter, 3, ObstacleType::Butter},
               {ObstacleType::CaramelIceJelly, 2, ObstacleType::Ice},
               {ObstacleType::ButterIceJelly, 1, ObstacleType::Butter},
               {ObstacleType::Potato, 1, ObstacleType::Potato},
               {static_cast<ObstacleType>(5), 1, static_cast<ObstacleType>(5)}};
  for (const auto& c : table) {
    SCOPED_TRACE(static_cast<int>(c.mix));
    // In the last two rows there is nothing to choose between, so the value passed in comes back
    // unchanged.
    EXPECT_EQ(RoundManager::PickFromMix(c.mix, c.r), c.kind);
  }
  std::set<ObstacleType> seen;
  // With each kind drawn about half the time, 60 draws miss one of them with a chance of about 2
  // in 2^60. The fixture also seeds the generator, so the result repeats from run to run.
  for (int i = 0; i < 60; ++i) seen.insert(RoundManager::GetObstacleTypeAmongTwoOrThreeOptions(ObstacleType::PotatoCaramel));
  EXPECT_EQ(seen, (std::set<ObstacleType>{ObstacleType::Potato, ObstacleType::Caramel}));

  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::PotatoCaramel, 5}});
  // The round's kind is drawn at random, so the test reads which one came up and works out the
  // other from it instead of assuming either.
  const ObstacleType chosen = orders()->orders[0]->ChosenObstacleType;
  ASSERT_TRUE(chosen == ObstacleType::Potato || chosen == ObstacleType::Caramel);
  const ObstacleType other = chosen == ObstacleType::Potato ? ObstacleType::Caramel : ObstacleType::Potato;
  // The kind that was not drawn belongs to the mix but must not count; only the drawn kind moves
  // the amount from 0 to 1.
  orders()->CollectObstacleCleared(other, {});
  EXPECT_EQ(orders()->orders[0]->currentAmount, 0);
  orders()->CollectObstacleCleared(chosen, {});
  EXPECT_EQ(orders()->orders[0]->currentAmount, 1);
  EXPECT_EQ(spawner()->currentObstacleType, ObstacleType::PotatoCaramel) << "both kinds grow";
}

TEST_F(RoundsTest, TheBackgroundBandFollowsTheRoundIndex) {
  RoundManager* rounds = game()->roundManager.get();
  // Indexes start at 0, so 39 is the last round of the first band and 40 the first of the second.
  // Each band is tested at both ends, which catches a limit that is off by one.
  const std::pair<int, std::string> bands[] = {{0, rounds->_backgroundLv1To40}, {39, rounds->_backgroundLv1To40},
                                               {40, rounds->_backgroundLv41To80}, {79, rounds->_backgroundLv41To80},
                                               {80, rounds->_backgroundLv81ToEnd}, {99, rounds->_backgroundLv81ToEnd}};
  for (const auto& [index, sprite] : bands) {
    selector()->selectingRoundIdStartsFrom0 = index;
    rounds->UpdateBackground();
    EXPECT_EQ(rounds->_backgroundSpriteRenderer->sprite, sprite) << index;
  }
  // The second argument asks for the band's backdrop sprite in place of its background.
  EXPECT_EQ(rounds->getBackgroundByRound(40, true), rounds->_backgroundLv41To80_backdrop);
  // If these two bands shared a sprite name, the loop above would pass even with the limit at 40
  // misplaced.
  EXPECT_NE(rounds->_backgroundLv1To40, rounds->_backgroundLv41To80);
}

TEST_F(RoundsTest, ARewardTileShowsItsNamedReward) {
  // The tile is put together by hand with just the two texts that Setup writes to, so no prefab is
  // needed.
  auto* go = engine::GameObject::Create("Tile");
  auto* tile = go->AddComponent<PrepRumble::Reward>();
  tile->nameText = engine::GameObject::CreateWith<engine::RectTransform>("N", go->transform)->AddComponent<engine::Text>();
  tile->amountText = engine::GameObject::CreateWith<engine::RectTransform>("A", go->transform)->AddComponent<engine::Text>();
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Coin", "Coin", "100"}, {"Seashell", "Seashell", "5"}, {"WhiteTruffle", "White\ntruffle", ""}, {"Other", "keep", "keep"}};
  for (const auto& [name, text, amount] : cases) {
    // The marker word shows whether Setup wrote to a text. An unknown name must leave both markers
    // alone, while WhiteTruffle must replace the amount marker with nothing.
    tile->nameText->SetText("keep");
    tile->amountText->SetText("keep");
    tile->rewardName = name;
    tile->Setup();
    EXPECT_EQ(tile->nameText->text(), text);
    EXPECT_EQ(tile->amountText->text(), amount);
  }
}

// ---------------------------------------------------------------- chits

TEST_F(RoundsTest, ChitsSayWhatTheirOrdersAsk) {
  UIOrderController* chit = Chit(0);
  // A chit has three separate texts. A score is written into the caption itself with a thousands
  // separator, link and combo sizes go to the amount text, and item and sweep counts go to the
  // type amount.
  struct Case {
    const char* name;
    std::function<void()> fill;
    const char* caption;
    const char* amount;
    const char* typeAmount;
  };
  const Case cases[] = {
      {"score", [chit] { chit->SetForScore(12500); }, "Score: 12,500", "", ""},
      {"links", [chit] { chit->SetForNumberOfLinkageCompleted(0); }, "Linkage:", "", ""},
      {"long link", [chit] { chit->SetForMaxItemsInLinkage(6); }, "Linkage:", "x6", ""},
      {"combo", [chit] { chit->SetForMaxCombo(6); }, "Combo:", "6x", ""},
      {"fever", [chit] { chit->SetForFeverMode(2); }, "Fever Mode:", "2x", ""},
      {"fever done", [chit] { chit->SetForFeverMode(0); }, "Fever Mode", "", ""},
      {"sweeps", [chit] { chit->SetForSweepClearance(3, true); }, "", "", "3x"},
      {"item", [chit] { chit->SetForItem("rumble_rice", 12); }, "", "", "12x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One chit serves all the rows, so it is cleared first; otherwise a text from the row before
    // could stand where this row expects none.
    chit->ResetUI();
    c.fill();
    EXPECT_EQ(chit->orderLabel->text(), c.caption);
    EXPECT_EQ(chit->orderAmountTxt->text(), c.amount);
    EXPECT_EQ(chit->typeAmountTxt->text(), c.typeAmount);
  }
  chit->ResetUI();
  chit->SetForScore(5000);
  // Filling in a score sets the caption to size 67. The check after the next reset shows that
  // neither ResetUI nor SetForFeverMode changes that size back.
  EXPECT_EQ(chit->orderLabel->fontSize(), 67.0f);
  EXPECT_TRUE(chit->scoreGroup->activeSelf());
  chit->ResetUI();
  chit->SetForFeverMode(1);
  EXPECT_EQ(chit->orderLabel->fontSize(), 67.0f) << "the caption keeps the size it had";
  chit->SetForItem("rumble_uni", 3);
  chit->SetForItem("", 3);
  EXPECT_EQ(chit->typeImage->sprite, "rumble_uni");
  // A remainder of 0 blanks the count but leaves the picture showing, so a finished chit still
  // tells which item it was for.
  chit->ShowRemain(0);
  EXPECT_EQ(chit->typeAmountTxt->text(), "");
  EXPECT_TRUE(chit->typeImage->gameObject->activeSelf());
}

TEST_F(RoundsTest, AnObstacleChitShowsTheKindsOfItsChosenFlags) {
  UIOrderController* chit = Chit(0);
  const struct {
    ObstacleType chosen;
    // Each kind has its own image slot. ButterIce leaves slot 0 hidden and uses slots 1 and 2,
    // while PotatoCaramelJelly fills all three. An empty entry here means that the slot is hidden.
    std::vector<std::string> pictures;  // of obstaclesImg 0, 1, 2 when shown
    bool single;
  } cases[] = {{ObstacleType::ButterIce, {"", "rumble_butter", "rumble_ice_cube"}, false},
               {ObstacleType::PotatoCaramelJelly, {"rumble_potato", "rumble_caramel", "rumble_jelly"}, false},
               {ObstacleType::Caramel, {}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.chosen));
    StillRound({{OrderType::ObstacleCleared, IngredientType::None, c.chosen, 4}});
    // StillRound has already started the round and set a kind, so the test overwrites it with the
    // one under test. The chits must be shown again afterwards, because they are filled from this
    // field.
    orders()->orders[0]->ChosenObstacleType = c.chosen;
    ui()->ShowOrderAndAddTypeToSpawner();
    EXPECT_EQ(chit->typeAmountTxt->text(), "4x");
    // A single kind goes to typeImage, the picture that a mix keeps hidden, so the slot checks
    // below do not apply to it.
    if (c.single) {
      EXPECT_TRUE(chit->typeImage->gameObject->activeSelf());
      EXPECT_EQ(chit->typeImage->sprite, "rumble_caramel");
      continue;
    }
    EXPECT_FALSE(chit->typeImage->gameObject->activeSelf());
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(chit->obstaclesImg[i]->gameObject->activeSelf(), !c.pictures[i].empty()) << i;
      if (!c.pictures[i].empty()) EXPECT_EQ(chit->obstaclesImg[i]->sprite, c.pictures[i]);
    }
  }
}

TEST_F(RoundsTest, ARoundWithFewerOrdersThanChitsHidesTheSpareChits) {
  // With one order for three chits, chit 0 stays visible and chits 1 and 2 must be switched off.
  StillRound({{OrderType::Score, IngredientType::None, ObstacleType::None, 5000}});
  ui()->ShowOrderAndAddTypeToSpawner();
  EXPECT_TRUE(Chit(0)->gameObject->activeSelf());
  EXPECT_FALSE(Chit(1)->gameObject->activeSelf());
  EXPECT_FALSE(Chit(2)->gameObject->activeSelf());
}

TEST_F(RoundsTest, ACompletedChitPlaysItsMarkAFewFramesLater) {
  // Two chits are started together to show that each plays its own mark. Both are still hidden at
  // 0.1 s and shown by 0.2 s.
  Chit(0)->ShowCompleteAnim();
  Chit(1)->ShowCompleteAnim();
  Seconds(0.1f);
  EXPECT_FALSE(Chit(0)->completeAnim->gameObject->activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(Chit(0)->completeAnim->gameObject->activeSelf());
  EXPECT_TRUE(Chit(1)->completeAnim->gameObject->activeSelf());
  // After another second the animation has ended: the animator is disabled, but its object stays
  // active so that the mark remains on the chit.
  Seconds(1.0f);
  EXPECT_FALSE(Chit(0)->completeAnim->enabled());
  EXPECT_TRUE(Chit(0)->completeAnim->gameObject->activeSelf()) << "its last frame stays";
}

// ---------------------------------------------------------------- the shipped content

TEST_F(RoundsTest, TheShippedRoundsCoverEveryOrderObstacleFrameAndBand) {
  const auto& content = PrepRumble::RumbleContent::Shipped();
  ASSERT_EQ(content.rounds.size(), 100u) << "one per level the server knows";
  // The sets gather what the rounds use between them. Their sizes are compared at the end, so
  // content that drops the last use of a type, kind, frame or band fails here.
  std::set<OrderType> types;
  std::set<ObstacleType> kinds;
  std::set<PrepRumble::FrameType> frames;
  std::set<int> bands;
  for (std::size_t i = 0; i < content.rounds.size(); ++i) {
    const auto& round = content.rounds[i];
    SCOPED_TRACE(round.roundIndex);
    // A round's index must equal its place in the list, which also rules out gaps and duplicates.
    EXPECT_EQ(round.roundIndex, static_cast<int>(i));
    EXPECT_EQ(round.orders.size(), ui()->uiOrders.size()) << "one order per chit";
    // A round may not ask for more icon types than the board's pool holds; the spawner would
    // otherwise log it and play with the smaller pool.
    EXPECT_LE(round.maxItem, static_cast<int>(content.board.storeTypes.size()));
    frames.insert(round.frameType);
    // These limits repeat the background bands: indexes 0 to 39, 40 to 79, and 80 upwards.
    bands.insert(round.roundIndex < 40 ? 0 : (round.roundIndex < 80 ? 1 : 2));
    for (const auto& o : round.orders) {
      types.insert(o.type);
      EXPECT_GT(o.amount, 0);
      if (o.type == OrderType::ItemCleared) EXPECT_NE(o.ingredient, IngredientType::None);
      if (o.type == OrderType::ObstacleCleared) {
        // An obstacle order may name a mix, so it is split into single kinds by flag; an order for
        // PotatoCaramel counts as both Potato and Caramel.
        for (ObstacleType k : {ObstacleType::Potato, ObstacleType::Caramel, ObstacleType::Butter, ObstacleType::Ice,
                               ObstacleType::Jelly}) {
          if (PrepRumble::HasFlag(o.obstacle, k)) kinds.insert(k);
        }
      }
    }
  }
  EXPECT_EQ(types.size(), 8u);
  EXPECT_EQ(kinds.size(), 5u);
  EXPECT_EQ(frames.size(), 6u);
  EXPECT_EQ(bands.size(), 3u);
  // Round numbers here count from 1 while the list counts from 0, so round 41 is rounds[40]. Its
  // expected kind is at (41 - 21) / 10 = 2, which is Caramel.
  for (int round : {21, 31, 41, 51, 61}) {
    // Each obstacle's tutorial round plays that obstacle.
    const ObstacleType expected[] = {ObstacleType::Potato, ObstacleType::Jelly, ObstacleType::Caramel,
                                     ObstacleType::Butter, ObstacleType::Ice};
    bool found = false;
    for (const auto& o : content.rounds[static_cast<std::size_t>(round - 1)].orders) {
      found = found || (o.type == OrderType::ObstacleCleared && PrepRumble::HasFlag(o.obstacle, expected[(round - 21) / 10]));
    }
    EXPECT_TRUE(found) << round;
  }
  // Every frame needs points of all three sorts: for the opening fill, for refills and for
  // obstacles.
  for (const auto& frame : content.frames) {
    SCOPED_TRACE(static_cast<int>(frame.type));
    EXPECT_FALSE(frame.spawn.empty());
    EXPECT_FALSE(frame.refill.empty());
    EXPECT_FALSE(frame.obstacles.empty());
  }
  EXPECT_EQ(content.tutorialRound.frameType, PrepRumble::FrameType::RoundTutorial);
}

TEST_F(RoundsTest, ContentThatCannotBeReadSaysWhichFileAndWhat) {
  // The shipped board and frames are used as they are, so the rounds text is the one thing left to
  // fail and the message must name it.
  const std::string board(prepRumbleContent::FileText("board.json"));
  const std::string frames(prepRumbleContent::FileText("frames.json"));
  try {
    PrepRumble::RumbleContent::Parse(board, frames, R"({"tutorialRound": {}, "rounds": []})");
    // Reached only when Parse returns without throwing. ADD_FAILURE records the failure and does
    // not itself count as the expected exception.
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("rounds.json"), std::string::npos) << e.what();
  }
  try {
    // The unknown frame type must be the error reported, even though the rounds text passed with
    // it is just an empty object.
    PrepRumble::RumbleContent::Parse(board, R"([{"type": "Nowhere"}])", "{}");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("frames.json"), std::string::npos) << e.what();
  }
}

// ---------------------------------------------------------------- spawning

TEST_F(RoundsTest, TheTypeListHoldsTheOrderIngredientsFirstThenDistinctOthers) {
  // Salmon and Rice come first, in the order given, and three more types fill the list up to
  // MaxItem. The set of 5 below proves that no type is repeated.
  spawner()->itemTypesByOrder = {IngredientType::Salmon, IngredientType::Rice};
  spawner()->MaxItem = 5;
  spawner()->GenerateTypeOfItemWillSpawn();
  const auto& list = spawner()->listTypeOfItemWillSpawn;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], IngredientType::Salmon);
  EXPECT_EQ(list[1], IngredientType::Rice);
  EXPECT_EQ(std::set<IngredientType>(list.begin(), list.end()).size(), 5u);
  // Repeated draws check that a type is taken from the list and never from the rest of the pool.
  for (int i = 0; i < 30; ++i) {
    const IngredientType t = spawner()->ShuffleAndGetOneType();
    EXPECT_NE(std::find(list.begin(), list.end(), t), list.end());
  }
}

TEST_F(RoundsTest, ARoundAskingForMoreTypesThanThePoolHoldsPlaysWithThePool) {
  // The round asks for 6 types and the pool holds 3, so the list stops at 3 and a log line reports
  // it.
  spawner()->storeTypesOfItem = {IngredientType::Beef, IngredientType::Rice, IngredientType::Uni};
  spawner()->itemTypesByOrder = {IngredientType::Rice};
  spawner()->MaxItem = 6;
  spawner()->GenerateTypeOfItemWillSpawn();
  EXPECT_EQ(spawner()->listTypeOfItemWillSpawn.size(), 3u);
  EXPECT_TRUE(Logged("plays with those"));
  // Even with an empty list a type must come back; here it is Beef, the first in the pool.
  spawner()->listTypeOfItemWillSpawn.clear();
  EXPECT_EQ(spawner()->ShuffleAndGetOneType(), IngredientType::Beef);
}

TEST_F(RoundsTest, AFrameWithoutObstaclePointsPlacesNothingAndAsksSafely) {
  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::PotatoButterIce, 5}});
  // Both lists have to be emptied. The cache holds copies of the points, so clearing the source
  // alone would still leave points to hand out.
  spawner()->_currentFrame->obstacleSpawnPoints.clear();
  spawner()->_currentFrame->_obstacleSpawnPointsCache.clear();
  // Seven icons along y = -3 keep the board from being empty while the obstacles are asked for.
  for (int x = -3; x <= 3; ++x) Icon(IngredientType::Beef, {static_cast<float>(x), -3});
  EXPECT_FALSE(spawner()->_currentFrame->GetASpawnPointOfObstacle().has_value());
  spawner()->SpawnPotato();
  spawner()->SpawnIce();
  spawner()->SpawnButter();
  // The wait gives any spawning that runs over several frames time to show itself before the list
  // is checked.
  Seconds(1.0f);
  EXPECT_TRUE(spawner()->allObstacles.empty());
}

TEST_F(RoundsTest, ObstaclePointsAreEachUsedOncePerPass) {
  StillRound();
  PrepRumble::FrameItem* frame = spawner()->_currentFrame.get();
  // Three points keep a pass short. The cache still holds the frame's original points, so it is
  // cleared and copied again from the shortened list.
  frame->obstacleSpawnPoints.resize(3);
  frame->_obstacleSpawnPointsCache.clear();
  frame->CopyToCache();
  // Three calls use up the cache, so the fourth call, the first of the second pass, has to refill
  // it. Three distinct positions in each pass show that no point is given twice before all have
  // been used.
  for (int pass = 0; pass < 2; ++pass) {
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 3; ++i) {
      const auto p = frame->GetASpawnPointOfObstacle();
      ASSERT_TRUE(p.has_value());
      seen.insert({p->x, p->y});
    }
    EXPECT_EQ(seen.size(), 3u) << "pass " << pass;
  }
}

TEST_F(RoundsTest, ARoundStartFillsEveryPlaceNamingIconsByTypeAndPlace) {
  // With the tutorial marked as played and a round other than 0 selected, the retry starts an
  // ordinary round.
  game()->tutorialWasPlayed = true;
  selector()->selectingRoundIdStartsFrom0 = 1;
  game()->DoRetryGame();
  Frames(2);
  const int capacity = spawner()->capacity();
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity);
  bool named = false;
  for (const auto& item : spawner()->allItems) {
    const std::string type(PrepRumble::IngredientName(item->ingredientType));
    // rfind with position 0 matches at the start only, so this tests that the name begins with the
    // type and an underscore.
    EXPECT_EQ(item->gameObject->name.rfind(type + "_", 0), 0u) << item->gameObject->name;
    // At least one icon must carry place 0, which shows that numbering starts there.
    named = named || item->gameObject->name == type + "_0";
  }
  EXPECT_TRUE(named);
}

TEST_F(RoundsTest, ARefillDropsInTheLinksCountAndTheTopUpFillsTheBoardToCapacity) {
  game()->tutorialWasPlayed = true;
  selector()->selectingRoundIdStartsFrom0 = 1;
  game()->DoRetryGame();
  Seconds(3.0f);
  const int capacity = spawner()->capacity();
  ASSERT_EQ(static_cast<int>(spawner()->allItems.size()), capacity);
  // Four icons leave; the refill brings four, named by type only.
  std::vector<PrepRumble::IngredientItem*> gone;
  // The icons are collected before any is destroyed, because destroying them changes the list
  // being read.
  for (int i = 0; i < 4; ++i) gone.push_back(spawner()->allItems[static_cast<std::size_t>(i)].get());
  for (auto* icon : gone) engine::Object::Destroy(icon->gameObject);
  // The destroyed icons need a frame to leave allItems before the refill and the counts look at
  // it.
  Frames(1);
  spawner()->SpawnItemRefillGeneral(4);
  Seconds(1.5f);
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity);
  // Icons from the opening fill are named by type and place, with an underscore between, so a name
  // without one marks the newest icon as a refill.
  const std::string last = spawner()->allItems.back()->gameObject->name;
  EXPECT_EQ(last.find('_'), std::string::npos) << last;
  // A place short: the top-up finds it 2 to 3.5 s after a link.
  engine::Object::Destroy(spawner()->allItems.front()->gameObject);
  Frames(1);
  // A refill of 0 drops nothing at once and just starts the top-up. At 1.9 s it is too early for
  // it, and at 3.9 s its latest moment has passed.
  spawner()->SpawnItemRefillGeneral(0);
  Seconds(1.9f);
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity - 1);
  Seconds(2.0f);
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity);

  // Obstacles take places too: five icons gone and three obstacles in their
  // places, the top-up brings two.
  ASSERT_TRUE(spawner()->allObstacles.empty());
  std::vector<engine::Vector2> places;
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* icon = spawner()->allItems[static_cast<std::size_t>(i)]->gameObject;
    // Positions are noted before the icons go, so that the potatoes can stand exactly where the
    // icons were.
    places.push_back({icon->transform->position().x, icon->transform->position().y});
    engine::Object::Destroy(icon);
  }
  Frames(1);
  for (int i = 0; i < 3; ++i) ASSERT_NE(Place(ObstacleType::Potato, places[static_cast<std::size_t>(i)]), nullptr);
  ASSERT_EQ(spawner()->allObstacles.size(), 3u);
  spawner()->SpawnItemRefillGeneral(0);
  Seconds(4.0f);
  // Five icons left and three places went to obstacles, so two are owed: capacity - 5 + 2 =
  // capacity - 3.
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity - 3);
  // Nothing more was owed: places freed now stay free until a link refills them.
  for (int i = 0; i < 3; ++i) engine::Object::Destroy(spawner()->allItems[static_cast<std::size_t>(i)]->gameObject);
  Seconds(1.0f);
  EXPECT_EQ(static_cast<int>(spawner()->allItems.size()), capacity - 6);
}

TEST_F(RoundsTest, ARefillDropsInOnlyAtARefillPointNothingCovers) {
  StillRound();
  const std::vector<engine::Vector3> points = spawner()->_currentFrame->RefillPoints();
  ASSERT_GE(points.size(), 3u);
  // Each point in turn is the only free one.
  for (std::size_t free = 0; free < points.size(); ++free) {
    SCOPED_TRACE(free);
    spawner()->DestroyAllItemsAndObstacles();
    Frames(1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // An icon on every other point leaves one opening, so a correct refill has a single place to
      // go.
      if (i != free) Icon(IngredientType::Beef, {points[i].x, points[i].y});
    }
    Frames(2);
    const std::size_t before = spawner()->allItems.size();
    // The icons already present are remembered by pointer, so the new one can be told apart even
    // though it may share their type.
    std::set<const PrepRumble::IngredientItem*> placed;
    for (const auto& icon : spawner()->allItems) placed.insert(icon.get());
    spawner()->SpawnItemRefillGeneral(1);
    ASSERT_TRUE(FramesUntil([&] { return spawner()->allItems.size() == before + 1; }, 120));
    // A few more frames catch a second icon arriving after the single one asked for.
    Frames(4);
    ASSERT_EQ(spawner()->allItems.size(), before + 1);
    const PrepRumble::IngredientItem* dropped = nullptr;
    for (const auto& icon : spawner()->allItems) {
      if (placed.count(icon.get()) == 0) dropped = icon.get();
    }
    ASSERT_NE(dropped, nullptr);
    const engine::Vector3 at = dropped->transform->position();
    EXPECT_NEAR(at.x, points[free].x, 0.01f);
    EXPECT_NEAR(at.y, points[free].y, 0.01f);
    // The refill call also starts a delayed top-up. Left running, it would drop extra icons into
    // the next turn of the loop.
    engine::Routines::StopAllOwnedBy(spawner());
  }
}

TEST_F(RoundsTest, NoIconIsSpawnedOnceTheRoundIsOver) {
  StillRound();
  // Ending the round must close both ways in, the refill and the direct spawn. The 4 s wait
  // outlasts the top-up's latest start of 3.5 s.
  game()->TimeIsUpProcess();
  spawner()->SpawnItemRefillGeneral(5);
  spawner()->SpawnItemAt({0, 0, 0});
  Seconds(4.0f);
  EXPECT_TRUE(spawner()->allItems.empty());
}

TEST_F(RoundsTest, TheTutorialBoardIsFrozenAndNeverRefilled) {
  selector()->selectingRoundIdStartsFrom0 = 0;
  spawner()->InitForTutorial();
  Frames(2);
  ASSERT_FALSE(spawner()->allItems.empty());
  for (const auto& item : spawner()->allItems) {
    // Kinematic bodies do not fall and disabled colliders do not touch, so the tutorial's icons
    // stay exactly where they were laid out.
    EXPECT_TRUE(item->rigid->isKinematic());
    EXPECT_FALSE(item->thisCol->enabled());
  }
  EXPECT_EQ(spawner()->_currentFrame->frameType, PrepRumble::FrameType::RoundTutorial);
  EXPECT_FALSE(ui()->_timeCoroutine.IsRunning()) << "no clock under the tutorial";
}

}  // namespace
}  // namespace rumbletest
