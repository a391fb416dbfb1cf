// Obstacles on the physics layer: hits by blast circles and sweeps, the
// butter's two hits, caramel and ice contacts, jelly, growth and limits.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/Sound/AudioConstant.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

using Audio = Sound::AudioConstant;
using PrepRumble::ObstacleItem;
using PrepRumble::IngredientItem;
// Obstacles are placed about 0.45 above it (centre at -4.4) and icons 1.4 above it (-3.45), so
// with gravity on an icon comes to rest on the obstacle under it.
constexpr float kFloor = -4.85f;  // the inside of the first frame's floor, in the world

// Cases that need bodies to touch and settle call Fall. The others place things in mid-air and
// rely on them staying there.
class ObstaclesTest : public RumbleTest {
 protected:
  void SetUp() override {
    BuildScene();
    StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::Potato, 10}});
    // Names the kind whose clearing the order counts. Cases about another kind overwrite it.
    orders()->orders.front()->ChosenObstacleType = ObstacleType::Potato;
  }
  // Gravity on: what is placed settles on the frame's floor and on each other.
  static void Fall() { engine::Physics2D::SetGravity({0, -12}); }
  int Count(ObstacleType type) const { return spawner()->CountObstacleTypeOf(type); }
};

TEST_F(ObstaclesTest, AButterTakesTwoHitsAtLeastOneSecondApartAndOnlyTheSecondScores) {
  engine::Ref<ObstacleItem> butter = Place(ObstacleType::Butter, {0, 0});
  Frames(2);
  ASSERT_TRUE(butter);
  ASSERT_TRUE(butter->butter);
  // The three times tried are 0 s, which counts, 0.5 s, which is ignored, and 1.1 s, which clears
  // it. The ignored hit must leave explosionCount at 1.
  butter->Explode();
  butter->Explode();  // the same moment: one hit
  ASSERT_TRUE(butter) << "the first hit only halves it";
  EXPECT_EQ(butter->explosionCount, 1);
  // The halved butter swaps its large collider for the small one, so it takes up less room from
  // here on.
  EXPECT_FALSE(butter->butter->bigCol->enabled());
  EXPECT_TRUE(butter->butter->smallCol->enabled());
  Seconds(0.5f);
  ASSERT_TRUE(butter);
  butter->Explode();  // still inside the second: ignored
  ASSERT_TRUE(butter);
  EXPECT_EQ(butter->explosionCount, 1);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Played(Audio::PrepRumble_Butter_Destroyed), 0);
  Seconds(0.6f);
  ASSERT_TRUE(butter);
  butter->Explode();
  // The sound comes with the hit itself, while the object and its points need a little longer,
  // hence the wait before they are checked.
  EXPECT_EQ(Played(Audio::PrepRumble_Butter_Destroyed), 1);
  Seconds(0.35f);
  EXPECT_FALSE(butter);
  EXPECT_EQ(Score(), 1000);
}

TEST_F(ObstaclesTest, OneLinkNextToAButterOnlyHalvesIt) {
  engine::Ref<ObstacleItem> butter = Place(ObstacleType::Butter, {0, 1.05f});
  Frames(2);
  Link(Row(IngredientType::Beef, {-1, 0}, 3));
  // The three icons go at about 0, 0.07 and 0.14 s, so all their blasts fall within the second in
  // which a butter takes no further hit.
  Seconds(0.5f);
  ASSERT_TRUE(butter);
  EXPECT_EQ(butter->explosionCount, 1) << "the blast circles of one link arrive together";
}

TEST_F(ObstaclesTest, APotatoWithinABlastCircleIsClearedScoresCountsAndRestartsTheGrowthCount) {
  engine::Ref<ObstacleItem> potato = Place(ObstacleType::Potato, {0, 1.2f});  // touching no icon of the link
  Frames(2);
  // Set by hand to a value other than zero. The link alone would bring it to 4, so a 0 afterwards
  // shows that clearing the potato reset it.
  spawner()->_linkageCount = 3;
  Link(Row(IngredientType::Rice, {-1, 0}, 3));
  Seconds(0.1f);
  EXPECT_EQ(spawner()->_linkageCount, 0);
  Seconds(0.3f);
  EXPECT_FALSE(potato);
  // The link of three, its first combo, and 500 for the potato.
  EXPECT_EQ(Score(), 3000 + 1100 + 500);
  EXPECT_EQ(orders()->orders.front()->currentAmount, 1);
  EXPECT_EQ(Played(Audio::PrepRumble_Potato_Destroyed), 1);
}

TEST_F(ObstaclesTest, BlastCirclesIgnorePlainIconsAndSweeps) {
  // One unit from the middle icon of the link, nearer than the 1.2 at which a potato is cleared,
  // so it lies within reach and survives because of what it is.
  auto* neighbour = Icon(IngredientType::Yuzu, {0, 1});
  spawner()->InstantiateClearanceObj({0, -1, 0});
  Frames(2);
  Link(Row(IngredientType::Rice, {-1, 0}, 3));
  Seconds(0.5f);
  EXPECT_TRUE(engine::Ref<IngredientItem>(neighbour));
  // The sweep placed above is still there, and a link of three adds none of its own.
  EXPECT_EQ(spawner()->clearancePool->spawnedCount(), 1);
}

TEST_F(ObstaclesTest, ClearingOneCaramelUnpinsEveryStuckIconEvenThoseOnAnotherCaramel) {
  Fall();
  engine::Ref<ObstacleItem> first = Place(ObstacleType::Caramel, {-2, kFloor + 0.45f});
  engine::Ref<ObstacleItem> second = Place(ObstacleType::Caramel, {2, kFloor + 0.45f});
  auto* onFirst = Icon(IngredientType::Uni, {-2, kFloor + 1.4f});
  auto* onSecond = Icon(IngredientType::Uni, {2, kFloor + 1.4f});
  Seconds(1.3f);  // caramel sticks from its first second on
  ASSERT_TRUE(onFirst->IsFreeze);
  ASSERT_TRUE(onSecond->IsFreeze);
  // Caramel sets IsFreeze and pins the body. Ice sets IsFrozen instead, so the two flags must not
  // be confused.
  EXPECT_EQ(onFirst->rigid->constraints(), engine::kFreezeAll);
  first->Explode();
  // Stops at the very frame in which the caramel is gone. A fixed wait could run past it, and the
  // second caramel would have pinned its icon again before the check.
  ASSERT_TRUE(FramesUntil([&] { return !first; }, 60));
  EXPECT_FALSE(onFirst->IsFreeze);
  EXPECT_FALSE(onSecond->IsFreeze) << "every stuck icon of the board";
  Frames(2);
  EXPECT_TRUE(onSecond->IsFreeze) << "pinned again by its own caramel";
  EXPECT_FALSE(onFirst->IsFreeze);
}

TEST_F(ObstaclesTest, AClearedIceCubeReleasesOnlyTheIconsItFroze) {
  Fall();
  engine::Ref<ObstacleItem> first = Place(ObstacleType::Ice, {-2, kFloor + 0.45f});
  engine::Ref<ObstacleItem> second = Place(ObstacleType::Ice, {2, kFloor + 0.45f});
  auto* onFirst = Icon(IngredientType::Squid, {-2, kFloor + 1.4f});
  auto* onSecond = Icon(IngredientType::Squid, {2, kFloor + 1.4f});
  Seconds(1.3f);
  ASSERT_TRUE(onFirst->IsFrozen);
  ASSERT_TRUE(onSecond->IsFrozen);
  EXPECT_TRUE(onFirst->ice->activeSelf());
  // The hit marks the cube as exploded while it still exists, and its icon is let go by the time
  // it has disappeared.
  first->Explode();
  Seconds(0.05f);
  EXPECT_TRUE(first->iceCollider->_isExploded) << "a hit ice cube freezes nothing more";
  ASSERT_TRUE(FramesUntil([&] { return !first; }, 60));
  EXPECT_FALSE(onFirst->IsFrozen);
  EXPECT_FALSE(onFirst->ice->activeSelf());
  // Unlike caramel, a cleared cube leaves the icons of other cubes alone.
  EXPECT_TRUE(onSecond->IsFrozen);
}

TEST_F(ObstaclesTest, AnIconFrozenForEightSecondsTurnsIntoIce) {
  Fall();
  Place(ObstacleType::Ice, {0, kFloor + 0.45f});
  engine::Ref<IngredientItem> icon = Icon(IngredientType::Onion, {0, kFloor + 1.4f});
  Seconds(1.2f);
  ASSERT_TRUE(icon->IsFrozen);
  // 8.9 s in all, and still an icon; at 9.4 s it has turned. With a countdown of 8 s, that puts
  // the freezing between 0.9 s and the 1.2 s at which it was seen.
  Seconds(7.7f);
  EXPECT_TRUE(icon);
  Seconds(0.5f);
  EXPECT_FALSE(icon);
  // The cube placed at the start and the one the icon became.
  EXPECT_EQ(Count(ObstacleType::Ice), 2);
  EXPECT_EQ(Played(Audio::PrepRumble_Item_Turn_Into_Ice), 1);
}

TEST_F(ObstaclesTest, AtTimeUpNoIconTurnsIntoIceAnyMore) {
  Fall();
  Place(ObstacleType::Ice, {0, kFloor + 0.45f});
  // A second cube, away from the first, for the icon that arrives after time is up.
  Place(ObstacleType::Ice, {3, kFloor + 0.45f});
  engine::Ref<IngredientItem> icon = Icon(IngredientType::Onion, {0, kFloor + 1.4f});
  Seconds(1.2f);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->IsFrozen);
  game()->TimeIsUpProcess();
  // An icon that reaches an ice cube only now does not start freezing either.
  engine::Ref<IngredientItem> late = Icon(IngredientType::Onion, {3, kFloor + 1.4f});
  // Longer than the 8 s countdown, so the icon already frozen at time up would have turned by now
  // if its countdown had gone on.
  Seconds(9.0f);
  EXPECT_TRUE(icon);
  ASSERT_TRUE(late);
  EXPECT_FALSE(late->IsFrozen);
  EXPECT_EQ(Count(ObstacleType::Ice), 2);
}

TEST_F(ObstaclesTest, AFrozenIconCanStillBeLinkedAndGoesWithItsCountdown) {
  Fall();
  Place(ObstacleType::Ice, {0, kFloor + 0.45f});
  auto* frozen = Icon(IngredientType::Salmon, {0, kFloor + 1.4f});
  Seconds(1.2f);
  ASSERT_TRUE(frozen->IsFrozen);
  auto* a = Icon(IngredientType::Salmon, {-1, kFloor + 1.4f});
  auto* b = Icon(IngredientType::Salmon, {1, kFloor + 1.4f});
  Link({a, frozen, b});
  // Outlasts the 8 s countdown. Had it survived its icon, a second cube would have appeared.
  Seconds(9.0f);
  EXPECT_EQ(Count(ObstacleType::Ice), 1) << "the destroyed icon's countdown went with it";
}

TEST_F(ObstaclesTest, AJellyIsFreedByANeighbouringLinkForAHundredPointsAndCounts) {
  orders()->orders.front()->ChosenObstacleType = ObstacleType::Jelly;
  auto* jelly = Icon(IngredientType::Nori, {0, 1});
  jelly->BecomeJellyItem("rumble_nori_jelly");
  // A jelly carries the obstacle tag and gets the item tag back once it is freed.
  EXPECT_EQ(jelly->gameObject->tag, PrepRumble::RumbleTags::Obstacle);
  Frames(2);
  const struct {
    bool fever;
    int points;
  } cases[] = {{false, 100}, {true, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fever);
    // The same icon serves both cases: freed in the first, it has to be turned into jelly again
    // for the second.
    if (!jelly->becameJelly) jelly->BecomeJellyItem("rumble_nori_jelly");
    Frames(2);
    game()->IsFeverMode = c.fever;
    const int before = Score();
    auto row = Row(IngredientType::Beef, {-1, 0}, 3);
    Link(row);
    // Fever mode triples all three parts: 3000 to 9000, 1100 to 3300, and the jelly's 100 to 300.
    const int link = c.fever ? 9000 + 3300 : 3000 + 1100;
    Seconds(0.3f);
    EXPECT_FALSE(jelly->becameJelly);
    EXPECT_EQ(jelly->gameObject->tag, PrepRumble::RumbleTags::Item);
    EXPECT_EQ(Score() - before, link + c.points) << "link, combo and jelly";
    // Waits out the three-second combo window, and the reset below it makes sure that the next
    // link again earns the bonus for combo 1.
    Seconds(3.2f);
    game()->comboCount = 0;
  }
  EXPECT_EQ(orders()->orders.front()->currentAmount, 2);
}

TEST_F(ObstaclesTest, AJellyIconIgnoresThePointerAndIsNeitherStuckNorFrozen) {
  Fall();
  Place(ObstacleType::Caramel, {-2, kFloor + 0.45f});
  Place(ObstacleType::Ice, {2, kFloor + 0.45f});
  auto* onCaramel = Icon(IngredientType::Wasabi, {-2, kFloor + 1.4f});
  auto* onIce = Icon(IngredientType::Wasabi, {2, kFloor + 1.4f});
  onCaramel->BecomeJellyItem("j");
  onIce->BecomeJellyItem("j");
  // Longer than the 1.3 s after which plain icons in the same positions are stuck or frozen.
  Seconds(1.5f);
  EXPECT_FALSE(onCaramel->IsFreeze);
  EXPECT_FALSE(onIce->IsFrozen);
  input_->Press(onCaramel->gameObject);
  input_->Release();
  EXPECT_FALSE(game()->aLinkageIsOpened());
}

TEST_F(ObstaclesTest, AFrozenIconRefusesJellyButLosesItsSelectionLook) {
  auto* icon = Icon(IngredientType::Udon, {0, 0});
  game()->ItemDown(icon);
  // Set directly, with no ice cube on the board, so only the flag can cause the refusal.
  icon->IsFrozen = true;
  icon->BecomeJellyItem("j");
  EXPECT_FALSE(icon->becameJelly);
  EXPECT_FALSE(icon->IsSelected);
  // After a refusal IsSelected and selectItems disagree: the flag is off, yet the icon still
  // belongs to the link. The flag alone does not tell who is linked.
  EXPECT_EQ(game()->selectItems.size(), 1u) << "it stays in the open link";
}

TEST_F(ObstaclesTest, PotatoesCaramelsAndJelliesGrowEveryFifthLink) {
  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::PotatoCaramelJelly, 10}});
  // Seven columns at y = -4, -2 and 0 make 21 plain icons, the stock from which obstacles can be
  // made, since a placement turns an existing icon.
  for (int x = -3; x <= 3; ++x) {
    for (int y = -4; y <= 1; y += 2) Icon(IngredientType::Octopus, {static_cast<float>(x), static_cast<float>(y)});
  }
  for (int i = 0; i < 4; ++i) Link(Row(IngredientType::Beef, {-1, 1.9f}, 3));
  Seconds(1.5f);
  // Four links only raise the count. It is the fifth that makes things grow and sets the count
  // back to 0.
  EXPECT_EQ(Count(ObstacleType::Potato) + Count(ObstacleType::Caramel) + spawner()->CountJellies(), 0);
  EXPECT_EQ(spawner()->_linkageCount, 4);
  Link(Row(IngredientType::Beef, {-1, 1.9f}, 3));
  // Stops just short of the 0.6 s delay, so a potato here would mean that growth came too early.
  Seconds(0.55f);
  EXPECT_EQ(Count(ObstacleType::Potato), 0) << "0.6 s after the fifth link";
  Seconds(1.0f);
  EXPECT_EQ(Count(ObstacleType::Potato), 1);
  EXPECT_EQ(Count(ObstacleType::Caramel), 1);
  EXPECT_EQ(spawner()->CountJellies(), 1);
  EXPECT_EQ(spawner()->_linkageCount, 0);
}

TEST_F(ObstaclesTest, ButterAndIceDoNotGrowByLinks) {
  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::ButterIce, 10}});
  for (int x = -3; x <= 3; ++x) Icon(IngredientType::Octopus, {static_cast<float>(x), -3});
  // Five links, the number that makes the other kinds grow.
  for (int i = 0; i < 5; ++i) Link(Row(IngredientType::Beef, {-1, 0}, 3));
  Seconds(2.0f);
  EXPECT_EQ(spawner()->_linkageCount, 0);
  EXPECT_TRUE(spawner()->allObstacles.empty());
}

TEST_F(ObstaclesTest, EachKindIsPlacedOnlyWithinItsLimit) {
  struct Case {
    const char* name;
    ObstacleType kind;
    int existing;
    // A pointer to the spawn method, so that each row of the table can name its own and the loop
    // can call it on the spawner.
    void (PrepRumble::RumbleSpawningManager::*spawn)();
    bool placed;
  };
  const Case cases[] = {
      {"potato below the limit", ObstacleType::Potato, 4, &PrepRumble::RumbleSpawningManager::SpawnPotato, true},
      {"potato at the limit", ObstacleType::Potato, 5, &PrepRumble::RumbleSpawningManager::SpawnPotato, false},
      {"caramel at the limit", ObstacleType::Caramel, 5, &PrepRumble::RumbleSpawningManager::SpawnCaramel, false},
      {"the only ice", ObstacleType::Ice, 0, &PrepRumble::RumbleSpawningManager::SpawnIce, true},
      {"a second ice", ObstacleType::Ice, 1, &PrepRumble::RumbleSpawningManager::SpawnIce, false},
      {"the first butter", ObstacleType::Butter, 0, &PrepRumble::RumbleSpawningManager::SpawnButter, true},
      {"a second first butter", ObstacleType::Butter, 1, &PrepRumble::RumbleSpawningManager::SpawnButter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StillRound();
    for (int i = 0; i < c.existing; ++i) Place(c.kind, {-3.0f + 1.2f * static_cast<float>(i), 1.5f});
    // Gives every case icons that could be turned. Without them the count would stay the same for
    // lack of an icon, and the limit would not be tested.
    for (int x = -3; x <= 3; ++x) Icon(IngredientType::Octopus, {static_cast<float>(x), -3});
    Frames(2);
    (spawner()->*c.spawn)();
    Seconds(1.0f);
    // Potatoes and caramels stop at five. Ice and the first butter are refused as soon as one is
    // there.
    EXPECT_EQ(Count(c.kind), c.existing + (c.placed ? 1 : 0));
  }
}

TEST_F(ObstaclesTest, NoSixthJellyWhileFiveAreOnTheBoard) {
  // Jellies at the start and at the end: four may grow to five, while five must stay five.
  const std::pair<int, int> cases[] = {{4, 5}, {5, 5}};
  for (const auto& [jellies, after] : cases) {
    SCOPED_TRACE(jellies);
    StillRound();
    auto icons = Row(IngredientType::Rice, {-3, -3}, 7);
    for (int i = 0; i < jellies; ++i) icons[static_cast<std::size_t>(i)]->BecomeJellyItem("j");
    // The remaining icons are plain: any pick turns one, unless the limit stops it.
    for (int n = 0; n < 6; ++n) {
      spawner()->SpawnAJelly();
      Seconds(0.8f);
      // Ends at the first new jelly, so the case with four checks for exactly one more. With five,
      // all six tries run and none may succeed.
      if (spawner()->CountJellies() > jellies) break;
    }
    EXPECT_EQ(spawner()->CountJellies(), after);
  }
}

TEST_F(ObstaclesTest, APlacementTurnsTheIconNearestTheObstaclePoint) {
  std::vector<engine::Ref<IngredientItem>> near, far;
  // About 0.14 from the origin, against 5 and 3.35 for the other two.
  near.emplace_back(Icon(IngredientType::Beef, {0.1f, 0.1f}));
  far.emplace_back(Icon(IngredientType::Beef, {3, -4}));
  far.emplace_back(Icon(IngredientType::Beef, {-3, 1.5f}));
  IngredientItem* chosen = PrepRumble::RumbleSpawningManager::GetClosestItem(spawner()->allItems, {0, 0, 0});
  EXPECT_EQ(chosen, near.front().get());
  // An empty board gives a null pointer, which a caller has to expect.
  EXPECT_EQ(PrepRumble::RumbleSpawningManager::GetClosestItem({}, {0, 0, 0}), nullptr);
}

TEST_F(ObstaclesTest, ButterMultipliesOntoAnIconTouchingItEveryNinePointNineSeconds) {
  Fall();
  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::Butter, 10}});
  // Called again after StillRound, because the butter and its icons have to settle against each
  // other for their contact to be noticed.
  Fall();
  Place(ObstacleType::Butter, {0, kFloor + 0.5f});
  Icon(IngredientType::Uni, {0, kFloor + 1.5f});
  // Stands beside the butter, while the icon before it rests on top, so there are two candidates
  // for the new butter.
  Icon(IngredientType::Uni, {1.2f, kFloor + 0.45f});
  spawner()->MultipleButter();
  Seconds(9.7f);
  EXPECT_EQ(Count(ObstacleType::Butter), 1);
  EXPECT_FALSE(spawner()->listOfAllItemSurroundButters.empty());
  // 9.7 s was still before the 9.9 s mark, and 10.2 s in all is past it.
  Seconds(0.5f);
  EXPECT_EQ(Count(ObstacleType::Butter), 2);
}

TEST_F(ObstaclesTest, ClearingTheOnlyButterPlacesANewFirstButter) {
  StillRound({{OrderType::ObstacleCleared, IngredientType::None, ObstacleType::Butter, 10}});
  engine::Ref<ObstacleItem> butter = Place(ObstacleType::Butter, {0, 0});
  // Plain icons for the new butter to take the place of.
  for (int x = -3; x <= 3; ++x) Icon(IngredientType::Octopus, {static_cast<float>(x), -3});
  Frames(2);
  butter->Explode();
  // Just over the second that must lie between two hits. Any sooner and the next one would be
  // ignored.
  Seconds(1.05f);
  butter->Explode();
  Seconds(0.35f);
  // Makes sure the old butter is really gone, so that the one counted below has to be a new one.
  ASSERT_FALSE(butter);
  Seconds(0.9f);
  EXPECT_EQ(Count(ObstacleType::Butter), 1) << "0.6 to 0.75 s after the clearing";
}

}  // namespace
}  // namespace rumbletest
