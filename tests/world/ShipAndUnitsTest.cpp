// The ship's voyage along a drawn path (which nothing in the game starts),
// and the chat icons of an island's units.
#include <gtest/gtest.h>

#include "engine/MessageBus.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "frame/Events.h"
#include "server/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"
#include "world/IslandUnits.h"
#include "world/MapManager.h"
#include "world/ShipJourney.h"

namespace {

using engine::Vector3;
using Map::IslandId;

// Covers the ship's voyage and the chat icons of units, with objects built by hand instead of
// loaded scenes. For the ship, a journey controller sets a path on the spline follower, the
// follower moves the ship, and the map manager ends the voyage; speeding up and pausing arrive as
// broadcast messages. Much of the voyage's state is static in DataManager, so the tests set the
// values they depend on before they act. For the units, a controller raises one icon at a time on
// timers and holds back during tutorials or while a statement is open.
class ShipJourneyTest : public testsupport::EngineTest {
 protected:
  ShipJourneyTest() {
    data_ = services_.With<&DDOL::DataManager>();
    auto* root = engine::GameObject::Create("WorldMap");
    manager_ = root->AddComponent<Manager::MapManager>();
    ship_ = engine::GameObject::CreateWith<engine::RectTransform>("Ship");
    auto clips = std::make_shared<engine::AnimatorController>();
    clips->AddState("ship_sailing", {{"ship_sail_0"}, 0.2f, true})
        .AddState(Manager::MapManager::Idle, {{"ship_idle_0"}, 0.2f, true});
    animator_ = ship_->AddComponent<engine::Animator>();
    animator_->controller = clips;
    manager_->shipAnimator = animator_;
    follower_ = ship_->AddComponent<engine::SplineFollower>();
    // The ship rests until ResumeFollower is called, so a path can be set without the voyage
    // starting.
    follower_->follow = false;
    journey_ = root->AddComponent<Ship::ShipJourneyController>();
    journey_->splineFollower = follower_;
    journey_->shipRect = static_cast<engine::RectTransform*>(ship_->transform);
    bubble_ = engine::GameObject::Create("Bubble", ship_->transform);
    journey_->bubble = bubble_;
    auto* pathGo = engine::GameObject::Create("Path");
    path_ = pathGo->AddComponent<engine::SplinePath>();
    // A straight line of ten units along x, so the ship's x is ten times the share of the path it
    // has covered.
    path_->points = {{0, 0, 0}, {10, 0, 0}};
    auto* controller = pathGo->AddComponent<Ship::SplineController>();
    controller->computer = path_;
    icon_ = engine::GameObject::Create("LocationIcon");
    icon_->SetActive(false);
    controller->locationIcon = icon_;
    // Path and icon start hidden, so that finding them active later shows that SetJourneySpline
    // turned them on.
    pathGo->SetActive(false);
    eng().RunFrames(1);
  }

  testsupport::ServiceObject services_;
  DataManager* data_ = nullptr;
  Manager::MapManager* manager_ = nullptr;
  engine::GameObject* ship_ = nullptr;
  engine::Animator* animator_ = nullptr;
  engine::SplineFollower* follower_ = nullptr;
  Ship::ShipJourneyController* journey_ = nullptr;
  engine::GameObject* bubble_ = nullptr;
  engine::SplinePath* path_ = nullptr;
  engine::GameObject* icon_ = nullptr;
};

TEST_F(ShipJourneyTest, ASpeedUpHalvesTheTimeLeftToWholeSecondsWithHalvesToEven) {
  struct Case {
    float duration, halved;
  };
  // The halves that fall between two whole numbers go to the even one: 5 gives 2.5 and then 2, 7
  // gives 3.5 and then 4, 3 gives 1.5 and then 2, and 1 gives 0.5 and then 0. 10 halves evenly to
  // 5.
  for (const Case c : {Case{5, 2}, Case{7, 4}, Case{3, 2}, Case{10, 5}, Case{1, 0}}) {
    follower_->followDuration = c.duration;
    engine::Messenger::Broadcast(MapEvent::SpeedUpShip);
    EXPECT_EQ(follower_->followDuration, c.halved) << c.duration;
    EXPECT_EQ(DataManager::travelTimeInSecond, c.halved) << c.duration;
  }
}

TEST_F(ShipJourneyTest, AVoyageFollowsThePathPausesWhereItIsAndResumesFromThere) {
  // Set before the path is: four seconds for ten units put the ship at 2.5 after one second.
  DataManager::travelTimeInSecond = 4;
  journey_->SetJourneySpline(path_, false);
  EXPECT_TRUE(path_->gameObject->activeSelf()) << "the path and its marker show";
  EXPECT_TRUE(icon_->activeSelf());
  journey_->ResumeFollower();
  eng().RunSeconds(1.0f);
  EXPECT_NEAR(ship_->transform->position().x, 2.5f, 0.2f);
  engine::Messenger::Broadcast(MapEvent::WorldMapGoToKavraMiniScene);
  // The share of the path, from 0 to 1, is kept in a static when the map is left. Passing true to
  // SetJourneySpline below takes the voyage up from it, where false began at the start.
  const double kept = DataManager::shipFollowedPercent;
  EXPECT_NEAR(kept, 0.25, 0.02);
  eng().RunSeconds(1.0f);
  EXPECT_NEAR(ship_->transform->position().x, 2.5f, 0.2f) << "paused";

  journey_->SetJourneySpline(path_, true);
  EXPECT_DOUBLE_EQ(follower_->percent(), kept);
  data_->targetIslandId = IslandId::BenjiRanch;
  DataManager::shipIsMoving = true;
  int arrivals = 0;
  // The test supplies the arrival handler and passes the event on to the manager itself. It holds
  // references to locals of this test, so the follower must not run on after the test body ends.
  follower_->onEndReached = [&] {
    ++arrivals;
    manager_->SplineShipEndReached();
  };
  journey_->ResumeFollower();
  // Three quarters of the path are left, about three seconds at the pace of the first leg. The
  // extra time would show a second arrival if the end were reported more than once.
  eng().RunSeconds(4.0f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(data_->currentIslandId, IslandId::BenjiRanch);
  EXPECT_FALSE(DataManager::shipIsMoving);
  EXPECT_TRUE(animator_->IsInState(Manager::MapManager::Idle));
}

TEST_F(ShipJourneyTest, TheMapFinishesAVoyageWhoseTimeIsUpAndOnlyIdlesWithoutOne) {
  animator_->Play("ship_sailing");
  // The manager keeps its own note of the animation state; it is set to match what the animator
  // plays, so that the change to idle starts from a consistent pair.
  manager_->_currentState = "ship_sailing";
  manager_->CheckShipJourneyInProcessing();
  EXPECT_TRUE(animator_->IsInState(Manager::MapManager::Idle)) << "no voyage: only the idle look";
  EXPECT_EQ(data_->currentIslandId, IslandId{});

  data_->targetIslandId = IslandId::CaveIsland;
  DataManager::shipIsMoving = true;
  DataManager::travelTimeInSecond = 30;
  // Started just now, so the 30 seconds are not over. Moving the start back by 31 seconds ends the
  // voyage without running any frames.
  DataManager::moveShipTimeStartAt = engine::Time::time();
  manager_->CheckShipJourneyInProcessing();
  EXPECT_TRUE(DataManager::shipIsMoving) << "still under way";
  EXPECT_EQ(data_->currentIslandId, IslandId{});
  DataManager::moveShipTimeStartAt = engine::Time::time() - 31;
  manager_->CheckShipJourneyInProcessing();
  EXPECT_FALSE(DataManager::shipIsMoving);
  EXPECT_EQ(data_->currentIslandId, IslandId::CaveIsland);
}

TEST_F(ShipJourneyTest, ANegativeFlipMirrorsShipAndBubbleAPositiveOneOnlyTheShip) {
  bubble_->transform->SetLocalScale({1, 1, 1});
  journey_->SetFlipShip(-1);
  EXPECT_EQ(ship_->transform->localScale(), (Vector3{-1, 1, 1}));
  // The bubble is a child of the ship, so the two mirrored scales cancel out (-1 * -1 = 1) and the
  // bubble is not seen mirrored.
  EXPECT_EQ(bubble_->transform->localScale(), (Vector3{-1, 1, 1}));
  journey_->SetFlipShip(1);
  EXPECT_EQ(ship_->transform->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(bubble_->transform->localScale(), (Vector3{-1, 1, 1})) << "the bubble is left as it was";
}

class UnitsTest : public testsupport::EngineTest {
 protected:
  UnitsTest() { data_ = services_.With<&DDOL::DataManager>(); }
  GameNode::UnitNode* Unit(const char* name) {
    auto* go = engine::GameObject::Create(name);
    auto* node = go->AddComponent<GameNode::UnitNode>();
    // The icon is a child of its unit, and IconsUp reads the icon's own active flag, whatever the
    // state of its parents.
    node->_chatIcon = engine::GameObject::Create("Chat", go->transform);
    return node;
  }
  static int IconsUp(const std::vector<GameNode::UnitNode*>& units) {
    int n = 0;
    for (auto* u : units) n += u->_chatIcon->activeSelf() ? 1 : 0;
    return n;
  }
  testsupport::ServiceObject services_;
  DataManager* data_ = nullptr;
};

TEST_F(UnitsTest, OneIconAtATimeFiveOrSixSecondsApartAndNoneDuringTheTutorials) {
  std::vector<GameNode::UnitNode*> units{Unit("A"), Unit("B"), Unit("C")};
  auto* controller = engine::GameObject::Create("Units")->AddComponent<GameController::UnitController>();
  for (auto* u : units) controller->_unitNodesList.emplace_back(u);
  controller->timerToShowPopup = 5;
  controller->timerToDisActivePopup = 2;
  // Follow the icons frame by frame: when each goes up, and never two at once.
  std::vector<float> shows;
  bool up = false;
  int most = 0;
  // At sixty frames a second this is 40 seconds. An icon is up for 2 seconds and the pause is 5 or
  // 6, so a round takes 8 at the most and at least four icons fit in.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    eng().RunFrames(1);
    const int n = IconsUp(units);
    most = std::max(most, n);
    // Counts only the change from no icon to one; an icon that stays up for many frames is noted
    // once.
    if (n > 0 && !up) shows.push_back(engine::Time::time());
    up = n > 0;
  }
  EXPECT_EQ(most, 1);
  ASSERT_GE(shows.size(), 4u);
  for (std::size_t i = 1; i < shows.size(); ++i) {
    // Start to start includes the 2 seconds the icon was up. 7 seconds leave a pause of 5, and 8
    // leave 6; values in between fail.
    const float gapAfterIcon = shows[i] - shows[i - 1] - 2.0f;
    EXPECT_TRUE(std::fabs(gapAfterIcon - 5) < 0.05f || std::fabs(gapAfterIcon - 6) < 0.05f) << gapAfterIcon;
  }

  data_->playingTutorialIslandTraveling = true;
  // An icon may be up when the tutorial begins. Three seconds outlast its 2 seconds, so that the
  // check starts with none.
  eng().RunSeconds(3.0f);
  for (int frame = 0; frame < 60 * 20; ++frame) {
    eng().RunFrames(1);
    ASSERT_EQ(IconsUp(units), 0) << "no icon during a tutorial";
  }
}

TEST_F(UnitsTest, WithoutUnitsTheLoopRunsAndShowsNothingAndClosingAStatementFreesTheWalkers) {
  auto* controller = engine::GameObject::Create("Units")->AddComponent<GameController::UnitController>();
  controller->timerToShowPopup = 1;
  // Several rounds of the one-second timer with an empty list: picking a unit must cope with
  // having none.
  eng().RunSeconds(5.0f);
  EXPECT_FALSE(controller->_currentPopupUnit);

  struct Walker : GameController::CustomerMove {
    int resumed = 0;
    // Counts the calls in place of moving a customer, so the test can tell one release from two.
    void UnPauseCustomer() override { ++resumed; }
  };
  GameNode::UnitNode* unit = Unit("Walker");
  auto* walker = unit->gameObject->AddComponent<Walker>();
  unit->_customerMove = walker;
  unit->InitNode(false);
  controller->_unitNodesList.emplace_back(unit);
  // Marks a statement as open. The 5 seconds that follow cover several timer rounds, and the mark
  // holds until the close message clears it.
  controller->SetUnitShowing();
  eng().RunSeconds(5.0f);
  EXPECT_FALSE(unit->_chatIcon->activeSelf()) << "nothing is picked while a statement is open";
  engine::Messenger::Broadcast(UIEvent::CloseStatementView);
  EXPECT_EQ(walker->resumed, 1);
  EXPECT_FALSE(controller->unitIsShowing);
}

}  // namespace
