// A fish of the race on its own: its move along the lane, the jump and duck
// arcs, the stun on an obstacle, speed changes and their reset, the bots'
// reactions and random speeds, and the gestures that drive the player's fish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/Controllers.h"
#include "minigames/FishRace/GameManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace FishRace;
using MiniGame::EventDispatcher;
using MiniGame::EventId;

// A bot that counts its speed changes.
class CountingBot : public FishControllerBot {
 public:
  // Counts runs of the random speed routine. The override does not call the base version, so such
  // a change leaves the ratio set by a test alone.
  int speedChanges = 0;
  void OnUpdateSpeed() override { ++speedChanges; }
};

// Builds a fish in code, without the race scene. `move` and `actions` point at the parts of the
// fish made last, so X() and Y() follow that one too.
class FishTest : public testsupport::EngineTest {
 protected:
  FishTest() {
    // A fixed seed makes the random draws repeat from run to run, and the static race state is set
    // because an earlier test may have changed it.
    engine::Random::InitState(3);
    GameManager::isGamePause = false;
    GameManager::gameState = GameState::Idle;
  }
  // The flag is static and the obstacle test ends with it set; left on, it would hold the race in
  // whatever runs next.
  ~FishTest() override { GameManager::isGamePause = false; }

  // A fish on a lane from x 0 to x `length` at y 0.
  template <class C = FishControllerPlayer>
  C* MakeFish(float length = 100.0f) {
    // Declared outside the inner block, because the batch has to end, and the parts wake, before
    // the first frame is stepped.
    C* c = nullptr;
    {
      engine::BuildBatch batch;  // every part is there before any wakes, as in the scene
      c = BuildFish<C>(length);
    }
    eng().Step(1.0f / 60);  // starts the components
    return c;
  }
  template <class C>
  C* BuildFish(float length) {
    auto* lane = engine::GameObject::Create("Lane");
    auto* start = engine::GameObject::Create("Start", lane->transform);
    auto* end = engine::GameObject::Create("End", lane->transform);
    // The finish is a child of the lane, like the start, so the distance between the two is
    // `length` in the lane's own space.
    end->transform->SetLocalPosition({length, 0, 0});
    auto* fish = engine::GameObject::Create("Fish", lane->transform);
    fish->layer = kFishLayer;
    move = fish->AddComponent<MoveOnXAxis>();
    move->startPoint = start->transform;
    move->endPoint = end->transform;
    actions = fish->AddComponent<CharacterActions>();
    auto* trigger = fish->AddComponent<LayerCollisionTrigger>();
    // The target is a bit mask, whereas `layer` on an object is a plain index, hence the shift.
    trigger->targetLayer = 1 << kObstacleLayer;
    auto* box = fish->AddComponent<engine::BoxCollider2D>();
    box->size = {0.8f, 0.6f};
    box->isTrigger = true;
    fish->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* c = fish->AddComponent<C>();
    c->_moveOnXAxis = move;
    c->_characterActions = actions;
    c->_collisionTrigger = trigger;
    // Each row is a start value and the ratio that holds from there up to the next row. A value on
    // a boundary belongs to the row it starts: 13 gives 1.2 and not 0.2, and 95 falls in the last
    // row, 0.2.
    c->SetSpeedConfig(SpeedConfig{{{0, 0.2f}, {13, 1.2f}, {31, 1.5f}, {55, 2.0f}, {73, 1.2f}, {91.5f, 0.2f}}});
    return c;
  }
  // The name matters as well as the layer, since the bots choose between jump and duck by it. The
  // box is 0.4 wide, so its near edge lies 0.2 before x.
  engine::GameObject* Obstacle(float x, const char* name = "ObstacleDown") {
    auto* go = engine::GameObject::Create(name);
    go->layer = kObstacleLayer;
    go->transform->SetPosition({x, 0, 0});
    go->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.8f};
    return go;
  }
  float X() const { return move->transform->position().x; }
  float Y() const { return move->transform->position().y; }
  void Seconds(float s) { eng().RunSeconds(s, 1.0f / 60); }

  MoveOnXAxis* move = nullptr;
  CharacterActions* actions = nullptr;
};

TEST_F(FishTest, SpeedIsBaseTimesRatioPlusSixAndAFishWithoutBaseSpeedStays) {
  struct Case {
    float base, ratio, perSecond;
  };
  // The sum is base x ratio + 6, so 1.65 x 2 + 6 = 9.3. The last two rows would give 6 and 4 by
  // that sum, but a base of zero or less means no movement at all.
  const Case cases[] = {{2.0f, 1.0f, 8.0f}, {1.0f, 0.2f, 6.2f}, {1.65f, 2.0f, 9.3f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 2.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " x " << c.ratio);
    FishControllerPlayer* fish = MakeFish();
    fish->SetBaseSpeed(c.base);
    move->SetSpeedRatio(c.ratio);
    fish->UnPause({});
    Seconds(1.0f);
    // The tolerance is smaller than one frame of the slowest moving case (6.2 / 60 is about 0.10),
    // so a frame lost or counted twice fails the check.
    EXPECT_NEAR(X(), c.perSecond, 0.02f);
    // Destroying the lane takes its start, its end and the fish with it, so the next case begins
    // without leftovers.
    engine::Object::Destroy(fish->transform->parent()->gameObject);
    eng().Step(1.0f / 60);
  }
}

TEST_F(FishTest, AFishArrivesOnceAndItsProgressStaysWithinTheLane) {
  FishControllerPlayer* fish = MakeFish(10.0f);
  int arrivals = 0;
  fish->SetOnCompleteRaceListener([&] { ++arrivals; });
  EXPECT_EQ(fish->GetProcess(), 0.0f);
  fish->UnPause({});
  Seconds(0.5f);
  // No base speed was set, and 40 percent of 10 units in half a second is 4 units, so the default
  // speed is 8 a second.
  EXPECT_NEAR(fish->GetProcess(), 40.0f, 0.5f);
  // In 2.5 seconds at 8 a second the fish would cover 20 units, twice the lane, so the stop at the
  // finish is really put to use.
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(X(), 10.0f) << "it lands on the finish, not past it";
  EXPECT_NEAR(fish->GetProcess(), 100.0f, 1e-3f);
  // The check above would accept a hair over 100; this one does not.
  EXPECT_LE(fish->GetProcess(), 100.0f);
  EXPECT_EQ(arrivals, 1);
  // Unpaused again at its finish (the tutorial's resume): no second arrival.
  fish->Pause({});
  fish->UnPause({});
  Seconds(0.5f);
  EXPECT_EQ(arrivals, 1);
  // A new race (SetEnv) may arrive again.
  fish->SetEnv(nullptr, nullptr);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  fish->UnPause({});
  Seconds(2.0f);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(FishTest, AJumpRisesTwoAndReturnsInAThirdOfASecondAndADuckSinksHalfAUnit) {
  MakeFish();
  // The actions have a pause of their own and are released directly. The fish itself is not
  // unpaused, which leaves the arc to be looked at alone.
  actions->UnPause();
  actions->Jump();
  EXPECT_TRUE(actions->isJumping());
  eng().RunFrames(10);  // 1/6 s: the top of the arc
  EXPECT_NEAR(Y(), 2.0f, 1e-3f);
  const float tilt = move->transform->eulerZ();
  // The angle may be read as 345 for a tilt of -15, so values above 180 are brought back below
  // zero first. The size alone is checked, not the direction.
  EXPECT_NEAR(std::abs(tilt > 180.0f ? tilt - 360.0f : tilt), 15.0f, 0.5f) << "tilted 15 degrees at the top";
  actions->Bow();  // ignored during the jump
  eng().RunFrames(10);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  EXPECT_FALSE(actions->isJumping());
  EXPECT_FALSE(actions->isBowing());
  EXPECT_EQ(move->transform->eulerZ(), 0.0f);

  actions->Bow();
  eng().RunFrames(10);
  EXPECT_NEAR(Y(), -0.5f, 1e-3f);
  actions->Pause();  // a paused fish holds its arc
  // Longer than the 10 frames left of the duck, so an arc that went on during the pause would be
  // back at 0 by now.
  eng().RunFrames(30);
  EXPECT_NEAR(Y(), -0.5f, 1e-3f);
  actions->UnPause();
  // Ten more frames finish the duck, so it goes on from where it was held and does not start over.
  eng().RunFrames(10);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST_F(FishTest, AnObstacleStunsTheFishForTwoSecondsAndIsHitOnce) {
  FishControllerPlayer* fish = MakeFish();
  fish->SetBaseSpeed(2.0f);
  // The fish's box reaches 0.4 ahead and the obstacle's 0.2 back, so they touch at 1.5 - 0.4 - 0.2
  // = 0.9. A frame at 8 units a second covers about 0.13, which the tolerance below allows for.
  engine::GameObject* obstacle = Obstacle(1.5f);
  fish->UnPause({});
  int frames = 0;
  // The frame limit keeps a missed hit from looping forever; it then fails at the assertion below.
  while (obstacle->activeSelf() && frames < 60) {
    eng().Step(1.0f / 60);
    ++frames;
  }
  ASSERT_FALSE(obstacle->activeSelf()) << "a hit obstacle is gone for the race";
  EXPECT_TRUE(fish->isPaused());
  const float stoppedAt = X();
  EXPECT_NEAR(stoppedAt, 0.9f, 0.2f) << "it stops where it touched the obstacle";
  // This wait and the next bracket the end of the stun: still at 1.95 seconds, moving by 2.05.
  Seconds(1.95f);
  EXPECT_EQ(X(), stoppedAt) << "stunned";
  Seconds(0.1f);
  EXPECT_FALSE(fish->isPaused());
  EXPECT_GT(X(), stoppedAt) << "moving again after 2 s";

  // A stun that ends while the race is held leaves the fish paused.
  engine::GameObject* second = Obstacle(X() + 1.0f);
  // The boxes are 0.4 units apart, so 0.3 seconds at 8 a second is plenty to hit, and short enough
  // that the stun still runs when the race is held.
  Seconds(0.3f);
  ASSERT_FALSE(second->activeSelf());
  GameManager::isGamePause = true;
  Seconds(2.5f);
  EXPECT_TRUE(fish->isPaused());
}

TEST_F(FishTest, ASpeedChangeReturnsToRatioOneThreeSecondsAfterTheLastTap) {
  FishControllerPlayer* fish = MakeFish();
  fish->UpdateSpeed({UpdateSpeedData(55.0f, false)});
  EXPECT_EQ(move->speedRatio, 2.0f);
  Seconds(2.0f);
  fish->UpdateSpeed({UpdateSpeedData(13.0f, false)});
  EXPECT_EQ(move->speedRatio, 1.2f);
  Seconds(2.0f);  // 4 s after the first tap: its reset was cancelled
  EXPECT_EQ(move->speedRatio, 1.2f);
  // 3.1 seconds after the second tap, whose own reset is due at 3.
  Seconds(1.1f);
  EXPECT_EQ(move->speedRatio, 1.0f);

  // Paused or stunned, the ratio still changes and waits for the resume.
  fish->Pause({});
  fish->UpdateSpeed({UpdateSpeedData(95.0f, false)});
  EXPECT_EQ(move->speedRatio, 0.2f);
  // The payload holds a plain int where a speed change is expected; it has to be ignored and leave
  // the ratio as it was.
  fish->UpdateSpeed({42});  // not a speed change
  EXPECT_EQ(move->speedRatio, 0.2f);
}

TEST_F(FishTest, TheBotsReactionChanceGrowsWithTheLevel) {
  // The chance is 0.1 + 0.009 x level, capped at 1: level 50 gives 0.55, level 100 gives 1.0, and
  // level 150 would give 1.45 without the cap.
  const std::pair<int, float> cases[] = {{0, 0.1f}, {1, 0.109f}, {50, 0.55f}, {100, 1.0f}, {150, 1.0f}};
  for (const auto& [level, chance] : cases) EXPECT_NEAR(FishControllerBot::ReactionChance(level), chance, 1e-6f) << level;
  engine::Random::InitState(11);
  int reacted = 0;
  for (int i = 0; i < 9000; ++i) reacted += FishControllerBot::DecideActionBasedOnSensitivity(1) ? 1 : 0;
  // With 9000 draws the share strays by about 0.0033 (one standard deviation), so 0.012 leaves
  // room for chance and still tells 0.109 from a clearly different rate.
  EXPECT_NEAR(reacted / 9000.0, 0.109, 0.012) << "about one draw in nine at level 1";
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(FishControllerBot::DecideActionBasedOnSensitivity(150));
}

TEST_F(FishTest, ABotRunsOneRandomSpeedRoutineHoweverOftenItIsUnpaused) {
  // The lane is long enough that the bot cannot reach its finish while the changes are counted.
  auto* bot = MakeFish<CountingBot>(1000.0f);
  // Equal limits take the chance out of the delay. One routine changes the speed at 1, 2 and 3
  // seconds; two running side by side would count 6 by 3.5 seconds.
  bot->minDelay = bot->maxDelay = 1.0f;
  bot->UnPause({});
  bot->UnPause({});  // the race's start unpauses every fish twice
  Seconds(3.5f);
  EXPECT_EQ(bot->speedChanges, 3) << "one change a second, not two";
  bot->Pause({});
  Seconds(3.0f);
  EXPECT_EQ(bot->speedChanges, 3) << "a paused bot changes nothing";
}

TEST_F(FishTest, ABotsPauseStopsItsPendingSpeedReset) {
  auto* bot = MakeFish<CountingBot>();
  bot->UpdateSpeed({UpdateSpeedData(55.0f, false)});
  bot->Pause({});
  // Past the 3 seconds after which the ratio would have gone back to 1.
  Seconds(4.0f);
  EXPECT_EQ(move->speedRatio, 2.0f) << "the bot resumes with the ratio it had";
}

TEST_F(FishTest, ABotJumpsLowObstaclesAndDucksHighOnesWhenTheyComeWithinReach) {
  struct Case {
    const char* name;
    bool jumps;
  };
  // Driftwood lies on the obstacle layer too but matches no asset name, so the bot must neither
  // jump nor duck for it.
  for (const Case& c : {Case{"ObstacleDown", true}, Case{"ObstacleUp", false}, Case{"Driftwood", false}}) {
    SCOPED_TRACE(c.name);
    auto* bot = MakeFish<CountingBot>();
    // A local of this pass, to which the bot keeps a pointer. The bot is destroyed and a frame
    // stepped before the pass ends, so the pointer does not outlive the assets.
    ObjectAssets assets{{{TIMELINE_EVENT_TYPE::OBSTACLE_DOWN, "ObstacleDown"}, {TIMELINE_EVENT_TYPE::OBSTACLE_UP, "ObstacleUp"}}};
    bot->_objectAssets = &assets;
    // At 150 the reaction chance is 1, so no random draw can make the bot miss its obstacle.
    bot->SetSensitivity(150);
    bot->SetBaseSpeed(2.0f);
    engine::GameObject* obstacle = Obstacle(4.0f, c.name);
    bot->UnPause({});
    bool jumped = false, ducked = false;
    // At 8 units a second 30 frames cover 4 units, enough to come up to the obstacle. The flags
    // collect over the frames, since an arc may be over before the loop is.
    for (int i = 0; i < 30 && obstacle->activeSelf(); ++i) {
      eng().Step(1.0f / 60);
      jumped = jumped || actions->isJumping();
      ducked = ducked || actions->isBowing();
    }
    // Compared as a std::string, because two `const char*` would compare addresses and not
    // letters.
    const bool named = std::string(c.name) != "Driftwood";
    EXPECT_EQ(jumped, c.jumps);
    EXPECT_EQ(ducked, named && !c.jumps);
    engine::Object::Destroy(obstacle);
    engine::Object::Destroy(bot->transform->parent()->gameObject);
    eng().Step(1.0f / 60);
  }
}

class GestureTest : public FishTest {
 protected:
  GestureTest() { engine::GameObject::Create("Gestures")->AddComponent<GestureDetector>(); }
  // Returns the gesture events sent while `play` runs, in order. The handlers hold a reference to
  // the local `heard`, so they have to be unsubscribed before it returns.
  std::vector<std::string> Heard(const std::function<void()>& play) {
    std::vector<std::string> heard;
    // Its address, together with the event name, identifies the listeners. That is why Unsubscribe
    // below can pass nullptr as the handler and still find them.
    int key = 0;
    for (const char* name : {EventId::PLAYER_ACTION_TAP, EventId::PLAYER_ACTION_UP, EventId::PLAYER_ACTION_DOWN}) {
      EventDispatcher::Subscribe(name, MiniGame::EventListener::Keyed(&key, name, [&heard, name](const auto&) {
                                   heard.push_back(name);
                                 }));
    }
    play();
    for (const char* name : {EventId::PLAYER_ACTION_TAP, EventId::PLAYER_ACTION_UP, EventId::PLAYER_ACTION_DOWN}) {
      EventDispatcher::Unsubscribe(name, MiniGame::EventListener::Keyed(&key, name, nullptr));
    }
    return heard;
  }
  engine::InputDriver input{eng()};
};

TEST_F(GestureTest, SwipesAndTaps) {
  struct Case {
    const char* name;
    engine::Vector2 from, to;
    std::vector<std::string> heard;
  };
  // Screen y grows upwards here, so 500 to 640 is a swipe up. A drag of 200 across and 40 up is
  // neither swipe nor tap, while one of about 36 in all still counts as a tap.
  const Case cases[] = {
      {"up", {500, 500}, {510, 640}, {EventId::PLAYER_ACTION_UP}},
      {"down", {500, 500}, {480, 380}, {EventId::PLAYER_ACTION_DOWN}},
      {"sideways", {500, 500}, {700, 540}, {}},
      {"short", {500, 500}, {520, 530}, {EventId::PLAYER_ACTION_TAP}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Heard([&] { input.Drag(c.from, c.to, 6); }), c.heard) << c.name;
  }
  EXPECT_EQ(Heard([&] { input.Tap({300, 300}); }), std::vector<std::string>{EventId::PLAYER_ACTION_TAP});
  EXPECT_EQ(Heard([&] { input.PressKey(engine::KeyCode::UpArrow); }), std::vector<std::string>{EventId::PLAYER_ACTION_UP})
      << "the desktop's arrow stands in for the swipe";
}

TEST_F(FishTest, ASwipeDuringAJumpOrAStunDoesNothing) {
  FishControllerPlayer* fish = MakeFish();
  fish->UnPause({});
  fish->Up({});
  EXPECT_TRUE(actions->isJumping());
  eng().RunFrames(3);
  fish->Down({});
  EXPECT_FALSE(actions->isBowing());
  // Lets the jump run out first; otherwise isJumping() below could still be true from the old jump
  // and say nothing about the new swipe.
  eng().RunFrames(30);
  fish->Pause({});
  fish->Up({});
  EXPECT_FALSE(actions->isJumping()) << "a paused (stunned) fish ignores swipes";
}

}  // namespace
