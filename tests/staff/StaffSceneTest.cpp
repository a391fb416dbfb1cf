// The staff in the restaurant scene as the game builds it, against the
// local game server: the roster shows the hired bears and dresses them, the
// chef wanders the kitchen, and the sweeper's work and rest, its way to the
// nearest dirt and its chase of troublemakers (driven by the bus messages
// the troublemakers send).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "frame/Events.h"
#include "local_server/Database.h"
#include "restaurant/SpecialCustomer.h"
#include "staff/InkAndTrashController.h"
#include "staff/RestaurantStaff.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

using namespace GameController::StaffController;

// Keeps the three kinds of message in separate lists. The order within a kind can be checked, but
// not the order between kinds.
struct Heard {
  std::vector<std::pair<int, bool>> rests;
  std::vector<int> decreases, resets;
  void Rest(const StaffRestChange& c) { rests.emplace_back(c.staffID, c.isResting); }
  void Decrease(int n) { decreases.push_back(n); }
  void Reset(int n) { resets.push_back(n); }
};

// Runs the staff inside the whole restaurant scene and listens on the bus for what they tell
// others. Tests hire through the server first and open the scene afterwards, because the roster
// shows the bears found in the profile.
class StaffSceneTest : public RestaurantTest {
 protected:
  StaffSceneTest() {
    // Done in the constructor, before any test enters the scene.
    RegisterRestaurantStaff();
    engine::Messenger::AddListener(RestaurantEvent::StaffRestStateChanged, &heard_, &Heard::Rest);
    engine::Messenger::AddListener(RestaurantEvent::DecreaseNumberTabToChaseTroubleMaker, &heard_, &Heard::Decrease);
    engine::Messenger::AddListener(RestaurantEvent::ResetNumberTapToChaseOfTroubleMaker, &heard_, &Heard::Reset);
  }
  ~StaffSceneTest() override {
    // The bus knows heard_ by its address, so all three registrations have to go before the member
    // is destroyed.
    engine::Messenger::RemoveListener(RestaurantEvent::StaffRestStateChanged, &heard_, &Heard::Rest);
    engine::Messenger::RemoveListener(RestaurantEvent::DecreaseNumberTabToChaseTroubleMaker, &heard_,
                                      &Heard::Decrease);
    engine::Messenger::RemoveListener(RestaurantEvent::ResetNumberTapToChaseOfTroubleMaker, &heard_, &Heard::Reset);
  }

  // Hires a bear for the signed-in player on the server (restarted around
  // the change) and reads the profile again.
  void Hire(StaffID id, int star) {
    // Id and star are captured by value, so the change does not depend on this function's
    // variables. A fatal failure ends Hire() alone; the calling test runs on with the failure
    // recorded.
    ASSERT_NO_FATAL_FAILURE(OnServer([id, star](localserver::Database& db) {
      // The row is made from a SELECT over the players, so the player's id need not be known here.
      // It would hire the bear for each player in the table. The two placeholders take the staff
      // id and then the star.
      db.Prepare(
            "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
            "SELECT id, ?, ?, '2026-01-01T00:00:00Z' FROM players")
          .Bind(static_cast<int>(id), star)
          .Run();
    }));
    // The client's copy of the profile was read before the row existed, so without this the scene
    // would not show the new bear.
    ReadPlayer();
  }

  // Looked up on each call, as the scene is built after the fixture. It gives null when there is
  // no roster, and Sweeper() dereferences the result, so call that one only with the scene in
  // place.
  static Manager::StaffController* Roster() { return engine::Object::FindObjectOfType<Manager::StaffController>(); }
  static Staff_Sweeper_Controller* Sweeper() { return Roster()->sweeperController.get(); }
  static InkAndTrashController* Dirt() { return InkAndTrashController::Instance(); }

  // A hired sweeper in a quiet restaurant, started on its first work period.
  Staff_Sweeper_Controller* WorkingSweeper() {
    // The order matters: the player must be signed in to be hired for, and the bear must be hired
    // before the restaurant opens and shows its staff.
    SignInWithTableAndStove();
    Hire(StaffID::Sweeper, 4);  // 35 s of cleaning, 2 taps fewer to chase
    OpenQuietRestaurant();
    Staff_Sweeper_Controller* sweeper = Sweeper();
    // The sweeper is returned even if this wait fails, so a test may continue with one that is not
    // working.
    EXPECT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Working; }, 5));
    return sweeper;
  }

  // Adds a bare object to the dirt list. The position is set first, so whoever reacts to the new
  // entry already finds it in place.
  engine::GameObject* Trash(engine::Vector2 at) {
    auto* go = engine::GameObject::Create("Trash");
    go->transform->SetPosition(at);
    Dirt()->AddTrashToList(go);
    return go;
  }

  // Puts a customer straight into the hanging-out state and into the list of special customers,
  // without an arrival or a table. Tests broadcast the bus message themselves afterwards.
  SpecialCustomer* Troublemaker(Restaurant::CustomerID id, engine::Vector2 at) {
    auto* go = engine::GameObject::Create("Troublemaker");
    go->transform->SetPosition(at);
    auto* c = go->AddComponent<SpecialCustomer>();
    c->id = id;
    c->ChangeState(Restaurant::State::Hangout);
    Special()->customers.emplace_back(c);
    return c;
  }

  // Not the opposite of TriggersOff(): with some triggers on and some off, both return false. With
  // no triggers at all, both return true.
  static bool TriggersOn(const Staff_Sweeper_Controller* s) {
    return std::all_of(s->triggers.begin(), s->triggers.end(), [](const auto& t) { return t->enabled(); });
  }
  static bool TriggersOff(const Staff_Sweeper_Controller* s) {
    return std::none_of(s->triggers.begin(), s->triggers.end(), [](const auto& t) { return t->enabled(); });
  }
  // Measures from where the agent is heading, not from where the bear stands, so a test can see a
  // decision long before the walk is over. Depth is ignored.
  static float ToDestination(const StaffBase* bear, engine::Vector2 at) {
    const engine::Vector3 d = bear->agent->destination();
    return engine::Vector2::Distance({d.x, d.y}, at);
  }

  Heard heard_;
};

// ---------------------------------------------------------------- roster

TEST_F(StaffSceneTest, TheRestaurantShowsTheHiredBearsOnlyAndDressesThem) {
  SignInWithTableAndStove();
  // The server is the only bear hired here; the chef checked below comes with the signed-in
  // player.
  Hire(StaffID::Server, 1);
  data_->profileData.staffs.push_back(Staff::StaffData(2, "Sailor Bear", "sailor", {}));  // no bear in the restaurant
  EnterScene();
  Manager::StaffController* roster = Roster();
  ASSERT_NE(roster, nullptr);
  // Entering the scene builds all five bears, hired or not, and leaves them inactive. It is Load()
  // that shows the hired ones.
  for (StaffID id : {StaffID::Chef, StaffID::Server, StaffID::Sweeper, StaffID::Cashier, StaffID::Influencer}) {
    EXPECT_FALSE(roster->Bear(id)->gameObject->activeSelf()) << "hidden until the load: " << Utilities::EnumName(id);
  }
  RestaurantSceneMaster::Load();
  Frames(2);
  EXPECT_TRUE(roster->chefController->gameObject->activeSelf());
  EXPECT_TRUE(roster->serverController->gameObject->activeSelf());
  EXPECT_FALSE(roster->sweeperController->gameObject->activeSelf());
  EXPECT_FALSE(roster->cashierController->gameObject->activeSelf());
  EXPECT_FALSE(roster->influencerController->gameObject->activeSelf());
  EXPECT_EQ(roster->Bear(StaffID::Sailor), nullptr);

  // The load hands the equipped accessories over; two for the chef: the later shows.
  Master()->parts.applySkinAll({506, 502, 501, 999});
  // 501 comes after 502 in the list, so the chef wears the toque. 506 is the server's bow tie.
  // Nothing in the list fits the sweeper, which keeps its plain frames.
  EXPECT_EQ(roster->chefController->autoAnimation->idleSpriteList.front(), "chef toque idle 1");
  EXPECT_EQ(roster->serverController->autoAnimation->workingSpriteList.front(), "server bow tie serve 1");
  EXPECT_EQ(roster->sweeperController->autoAnimation->idleSpriteList.front(), "sweeper idle 1");
  // Dresses one bear with one accessory, even while that bear is hidden.
  roster->ApplySkin(503, static_cast<int>(StaffID::Sweeper));
  EXPECT_EQ(roster->sweeperController->autoAnimation->idleSpriteList.front(), "sweeper cap idle 1");
  roster->ApplySkin(503, static_cast<int>(StaffID::Fisher));  // not in the restaurant: ignored

  // A cashier hired while the restaurant is open (the document listener shows
  // its introduction) appears as soon as the introduction shows.
  views_->viewAssets->views.push_back({ViewId::IntroStaffView_Cashier, kStandInPrefab});
  // The view was added to the assets first, so that the introduction has something to show.
  intros_->ShowIntroByStaffId(static_cast<int>(StaffID::Cashier), true);
  Frames(2);
  EXPECT_TRUE(roster->cashierController->gameObject->activeSelf());
  EXPECT_TRUE(Logged("Show staff Cashier, cashierController: Staff cashier"));
  Master()->parts.hideAllStaffs();
  // The sweeper and the influencer are left out, because they were never shown.
  for (StaffID id : {StaffID::Chef, StaffID::Server, StaffID::Cashier}) {
    EXPECT_FALSE(roster->Bear(id)->gameObject->activeSelf()) << Utilities::EnumName(id);
  }
}

TEST_F(StaffSceneTest, TheChefWandersTheKitchenPausingAtItsPoints) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  Staff_Chef_Controller* chef = Roster()->chefController.get();
  ASSERT_TRUE(chef->gameObject->activeInHierarchy());
  ASSERT_TRUE(chef->agent->isOnNavMesh()) << "the kitchen is walkable";
  // Either sign will do: the chef has left its first pause, or its level has come from the server.
  // The cooking time is checked after that.
  ASSERT_TRUE(PumpUntil([&] { return chef->staffState != StaffState::Idle_Stand || chef->level > 0; }));
  EXPECT_FLOAT_EQ(data_->cookingTime, 5.0f) << "a one-star chef takes nothing off";

  // Records where the chef stood at the moment each pause began.
  std::vector<engine::Vector3> pauses;
  StaffState last = chef->staffState;
  const engine::Vector3 start = chef->transform->position();
  // 2400 frames, which is 40 s at 60 frames a second.
  for (int i = 0; i < 40 * 60; ++i) {
    Frames(1);
    // Compared with the state of the frame before, so a pause lasting many frames is recorded
    // once.
    if (chef->staffState == StaffState::Idle_Stand && last != StaffState::Idle_Stand) {
      pauses.push_back(chef->transform->position());
    }
    last = chef->staffState;
    const engine::Vector3 p = chef->transform->position();
    // The rectangle is the kitchen, checked on each frame, so even a brief step outside fails and
    // not just a pause in the wrong place.
    ASSERT_TRUE(p.x > 13.3f && p.x < 23.7f && p.y > -18.9f && p.y < -3.4f) << "left the kitchen at " << p.x << ", " << p.y;
  }
  ASSERT_GE(pauses.size(), 4u) << "it walks and pauses in turns";
  // Guards against a chef that changes state in turns but never leaves its starting place.
  EXPECT_GT(engine::Vector3::Distance(start, pauses.back()), 0.5f);
  for (const engine::Vector3& p : pauses) {
    const auto& points = chef->targetPositions;
    const bool atAPoint = std::any_of(points.begin(), points.end(), [&](const auto& t) {
      // The tolerance allows for an agent that stops a little short of its target.
      return engine::Vector3::Distance(t->position(), p) < 0.6f;
    });
    EXPECT_TRUE(atAPoint) << "a pause away from its points at " << p.x << ", " << p.y;
  }
}

TEST_F(StaffSceneTest, EveryPlaceAWalkingBearIsGivenLiesOnTheWalkableFloor) {
  EnterScene();
  Frames(1);  // the surface bakes in its first frame
  for (const StaffContent::Bear& bear : StaffContent::DefaultStaff().bears) {
    // Bears that stay in one place need no floor under them.
    if (!bear.walks) continue;
    // A copy, so that adding the starting place below does not change the bear's own list of
    // points.
    std::vector<engine::Vector2> places = bear.hangout;
    places.push_back(bear.init);
    for (const engine::Vector2& p : places) {
      engine::NavMeshHit hit;
      // With a search radius of only 0.05, a point counts when it is practically on the floor. A
      // wider search would accept places just inside furniture by finding the floor beside them.
      EXPECT_TRUE(engine::NavMesh::SamplePosition({p.x, p.y, 0}, hit, 0.05f))
          << bear.role << " at " << p.x << ", " << p.y << " is off the floor or inside furniture";
    }
  }
}

// A plain TEST without the fixture, as the reader takes the text itself and needs neither scene
// nor server.
TEST(StaffContentTest, AFaultyStaffFileNamesWhatIsWrong) {
  const struct {
    const char* text;
    // A fragment that has to appear somewhere in the exception's text; the rest of the wording is
    // free.
    const char* message;
  } cases[] = {
      {"[", "not JSON"},
      {R"({"size": [1, 2]})", "\"kitchen_walkable\" is missing"},
      {R"({"kitchen_walkable": [], "size": [1, 2], "frame_time": 0.2, "agent_stopping_distance": 0.1,
           "sweeper_stopping_distance": 1, "trigger_radius": 0.5,
           "bears": [{"role": "chef", "init": [1, 2], "hangout": [],
                      "frames": {"idle": [], "walking": [], "working": [], "chasing": []}, "accessories": []}]})",
       "the chef walks but has no hangout points"},
  };
  for (const auto& c : cases) {
    try {
      StaffContent::ReadStaff(c.text);
      // Reached only when the faulty text was read without an exception.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("content/restaurant/staff.json"), std::string::npos) << e.what();
    }
  }
}

// ---------------------------------------------------------------- server

// The server walks its aisle from point to point at its own pace, however
// long or uneven the frames are (slow machines give long ones): it keeps to
// the aisle and never stands still with a way ahead of it while it works.
TEST_F(StaffSceneTest, TheServerKeepsWalkingItsAisleWhateverTheFrameLengths) {
  SignInWithTableAndStove();
  Hire(StaffID::Server, 2);  // 40 s of work, 5 s of rest
  OpenQuietRestaurant();
  Staff_Server_Controller* server = Roster()->serverController.get();
  // The walk is measured from the moment the server has its attributes and has begun to work.
  ASSERT_TRUE(RunUntil([&] { return server->staffWasStarted; }, 5));

  const struct {
    const char* name;
    // Used in turn and repeated, so the uneven case goes through its five lengths over and over.
    std::vector<float> steps;
  } cases[] = {
      {"even 60 Hz", {1 / 60.0f}},
      {"even 20 Hz", {1 / 20.0f}},
      {"uneven", {1 / 60.0f, 1 / 15.0f, 1 / 40.0f, 1 / 8.0f, 1 / 30.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The measurements start afresh for each case, but the server does not: it walks on from
    // wherever the case before left it.
    float clock = 0, still = 0, widest = 0;
    int legs = 0;
    engine::Vector3 last = server->transform->position();
    engine::Vector3 heading = server->agent->destination();
    // 60 s of game time, whatever the number of frames. That is longer than one round of 40 s work
    // and 5 s rest, so each case includes a rest.
    for (std::size_t i = 0; clock < 60; ++i) {
      const float dt = c.steps[i % c.steps.size()];
      engine::HttpClient::WaitForActivity(10);
      eng().Step(dt);
      clock += dt;
      const engine::Vector3 now = server->transform->position();
      // Standing still is allowed while resting and after reaching a point, so those frames do not
      // count.
      const bool underway = server->staffState == StaffState::Working && !server->CheckAgentPath_Reached();
      // A frame counts as still when the bear covers less than a fifth of what full speed would
      // give. Such frames add up, and one good frame sets the sum back to 0. At 20 Hz, about
      // twenty of them in a row reach the limit of 1 s.
      still = underway && engine::Vector3::Distance(now, last) < 0.2f * dt * server->agent->speed ? still + dt : 0;
      ASSERT_LT(still, 1.0f) << "stands still on its way at " << now.x << ", " << now.y << " heading for "
                             << heading.x << ", " << heading.y << ", moving at " << server->agent->velocity().Magnitude();
      // A jump of more than 0.5 in the destination is a new leg; smaller changes are taken as the
      // same point.
      if (engine::Vector3::Distance(server->agent->destination(), heading) > 0.5f) {
        heading = server->agent->destination();
        ++legs;
      }
      last = now;
      // 7.2 is the x of the middle of the aisle, so this keeps the largest sideways drift of the
      // whole run.
      widest = std::max(widest, std::fabs(now.x - 7.2f));
    }
    EXPECT_GE(legs, 4) << "it goes from point to point";
    // Its points lie along the middle of the aisle, and the chef in the
    // kitchen behind the wall is no reason to leave it (steering around him,
    // whom the crowd counts as near, may sway it a little).
    EXPECT_LT(widest, 0.25f) << "pushed off the aisle towards the tables";
  }
}

// ---------------------------------------------------------------- sweeper

TEST_F(StaffSceneTest, TheSweeperWorksAndRestsInTurnsAndTellsTheTroublemakers) {
  Staff_Sweeper_Controller* sweeper = WorkingSweeper();
  // Unlike the server, the sweeper announces its first work period too.
  EXPECT_EQ(heard_.rests, (std::vector<std::pair<int, bool>>{{4, false}}));
  // The 2 is the number of taps a four-star sweeper takes off.
  EXPECT_EQ(heard_.decreases, std::vector<int>{2});
  EXPECT_TRUE(TriggersOn(sweeper));
  EXPECT_FLOAT_EQ(sweeper->cleaningTimeByLevel, 35);
  sweeper->restTime = 6;  // the catalogue gives the sweeper no rest length of its own

  // The two runs stop at 34.5 s and 35.5 s, on either side of the end of the 35 s work period.
  Run(34.5f);
  EXPECT_EQ(sweeper->staffState, StaffState::Working);
  Run(1.0f);
  EXPECT_EQ(sweeper->staffState, StaffState::Idle_Stand);
  EXPECT_EQ(heard_.rests.back(), std::make_pair(4, true));
  // The rest gives back the same 2 taps that the work period took, so decreases and resets balance
  // out.
  EXPECT_EQ(heard_.resets, std::vector<int>{2});
  EXPECT_TRUE(TriggersOff(sweeper));
  EXPECT_FALSE(data_->sweeperIsWorking);

  // 41.5 s in all, past the end of the rest at 41 s.
  Run(6.0f);
  EXPECT_EQ(sweeper->staffState, StaffState::Working);
  EXPECT_EQ(heard_.rests.back(), std::make_pair(4, false));
  EXPECT_EQ(heard_.decreases, (std::vector<int>{2, 2}));
  EXPECT_TRUE(TriggersOn(sweeper));
}

TEST_F(StaffSceneTest, AWorkPeriodEndingInTheDoorAreaRunsOnUntilTheSweeperLeavesIt) {
  Staff_Sweeper_Controller* sweeper = WorkingSweeper();
  sweeper->restTime = 6;
  // One second before the end of the period, so the flag below is already set when the time runs
  // out.
  Run(34.0f);
  // Set by hand in place of walking the sweeper into the area.
  sweeper->isInTransitionArea = true;
  // 37 s in all, two seconds beyond the 35 s of the work period.
  Run(3.0f);
  EXPECT_EQ(sweeper->staffState, StaffState::Working) << "the period runs over";
  // Meanwhile it keeps going from point to point, so it does walk out.
  std::vector<engine::Vector3> targets{sweeper->agent->destination()};
  // Follows the destination for 20 s at 60 frames a second and notes each clear change of it.
  for (int i = 0; i < 20 * 60; ++i) {
    Frames(1);
    const engine::Vector3 d = sweeper->agent->destination();
    if (engine::Vector3::Distance(d, targets.back()) > 0.5f) targets.push_back(d);
  }
  EXPECT_GE(targets.size(), 3u) << "stuck on one point";
  sweeper->isInTransitionArea = false;
  // One frame is enough: the overdue rest starts as soon as the flag is gone, not after another
  // full period.
  Frames(1);
  EXPECT_EQ(sweeper->staffState, StaffState::Idle_Stand);
}

TEST_F(StaffSceneTest, TheWorkingSweeperHeadsAtOnceForTheNearestDirtAndAfterItsRestForWhatCameMeanwhile) {
  Staff_Sweeper_Controller* sweeper = WorkingSweeper();
  sweeper->restTime = 6;
  const engine::Vector2 far{7.2f, -6.6f};
  // Placed after the far trash and closer to the sweeper, so the sweeper has to drop a target it
  // already has.
  const engine::Vector2 near{7.2f, -16.4f};  // the sweeper starts in the bottom corner
  Trash(far);
  Frames(2);
  EXPECT_LT(ToDestination(sweeper, far), 0.3f) << "new trash: the sweeper goes for it";
  engine::GameObject* nearTrash = Trash(near);
  Frames(2);
  EXPECT_LT(ToDestination(sweeper, near), 0.3f) << "the nearest one first";
  // Being within 1.6 counts as there, since the sweeper stops short of the trash itself.
  ASSERT_TRUE(RunUntil([&] { const engine::Vector3 p = sweeper->transform->position();
    return engine::Vector2::Distance({p.x, p.y}, near) < 1.6f; }, 10))
      << "it gets there";
  Dirt()->RemoveTrashFromList(nearTrash);  // swept

  ASSERT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Idle_Stand; }, 40));
  // The near trash is gone already, so the front entry is the far one. Removing it leaves the list
  // empty, and the trash added next is the only possible target.
  Dirt()->RemoveTrashFromList(Dirt()->trashes.front().get());
  const engine::Vector2 later{7.2f, -11.8f};
  Trash(later);
  Frames(2);
  EXPECT_GT(ToDestination(sweeper, later), 1.0f) << "a resting sweeper lets it lie";
  // Eight seconds cover the 6 s rest with some to spare.
  ASSERT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Working; }, 8));
  Frames(2);
  EXPECT_LT(ToDestination(sweeper, later), 0.3f) << "the next work period starts with it";
}

TEST_F(StaffSceneTest, TheSweeperChasesAHangingOutTroublemakerWithinTheRoomAndGoesBackToCleaning) {
  Staff_Sweeper_Controller* sweeper = WorkingSweeper();
  sweeper->restTime = 6;
  // Both x and y matter: x = 30 lies beyond the room's edge at 11.8 while y = -10 is within it, so
  // the nearest point of the room is (11.8, -10).
  SpecialCustomer* brutus = Troublemaker(Restaurant::CustomerID::BrutusTheBully, {30.0f, -10.0f});
  // Sent after the customer is in the list, so the sweeper finds somebody to chase when it hears
  // the message.
  engine::Messenger::Broadcast(RestaurantEvent::BadCustomerHangout);
  Frames(2);
  ASSERT_EQ(sweeper->staffState, StaffState::Chasing);
  EXPECT_FLOAT_EQ(sweeper->agent->speed, Staff_Sweeper_Controller::FastSpeed);
  // The chase has its own stopping distance as well as its own speed.
  EXPECT_FLOAT_EQ(sweeper->agent->stoppingDistance, 2.0f);
  EXPECT_LT(ToDestination(sweeper, {11.8f, -10.0f}), 0.2f) << "outside the room: the nearest point of it";

  // Moved into the room without any message, so the sweeper has to keep following the customer's
  // present position.
  brutus->transform->SetPosition(engine::Vector2{7.2f, -12.0f});
  ASSERT_TRUE(RunUntil([&] { return sweeper->isKicking(); }, 10)) << "close enough to kick";
  // The end of the first kick is waited for, so the next wait sees a second kick and not the same
  // one still going on.
  ASSERT_TRUE(RunUntil([&] { return !sweeper->isKicking(); }, 2));
  ASSERT_TRUE(RunUntil([&] { return sweeper->isKicking(); }, 2)) << "and again while it is close";
  sweeper->Hide();  // a kick cut short by hiding
  sweeper->Show();
  EXPECT_FALSE(sweeper->isKicking()) << "does not block the kicks after it";
  // Showing the sweeper starts it anew. Brutus is still hanging out, so it ends up chasing again
  // without another message.
  ASSERT_TRUE(RunUntil([&] { return sweeper->staffWasStarted && sweeper->staffState == StaffState::Chasing; }, 5));

  // The work period ends during the chase: rest at normal speed, triggers off.
  ASSERT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Idle_Stand; }, 40));
  // The rest also has to undo the chase's speed, or the sweeper would walk fast through its break.
  EXPECT_FLOAT_EQ(sweeper->agent->speed, Staff_Sweeper_Controller::NormalSpeed);
  EXPECT_TRUE(TriggersOff(sweeper));
  ASSERT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Chasing; }, 8))
      << "the next work period takes the chase up again";

  // Brutus leaves; Greedy hangs out: the sweeper turns to Greedy at once.
  brutus->ChangeState(Restaurant::State::LeaveRestaurant);
  // Brutus has to be out of the list before the message below, or he could be picked again.
  Special()->Remove(brutus);
  // Greedy is in place before the message, so the sweeper has a next target the moment it hears
  // that the last one is gone.
  SpecialCustomer* greedy = Troublemaker(Restaurant::CustomerID::GreedyCrowley, {4.0f, -9.2f});
  engine::Messenger::Broadcast(RestaurantEvent::SweeperSuccessChasingOutTroubleMaker);
  // Checked without running a frame: the new target is chosen while the broadcast is being
  // handled.
  EXPECT_EQ(sweeper->currentTroublemaker.get(), greedy);

  // Greedy leaves with nobody left: back to cleaning at normal speed.
  Special()->Remove(greedy);
  engine::Messenger::Broadcast(RestaurantEvent::SweeperSuccessChasingOutTroubleMaker);
  EXPECT_EQ(sweeper->currentTroublemaker.get(), nullptr);
  // The state and the speed change within the broadcast as well, with no frame in between.
  EXPECT_EQ(sweeper->staffState, StaffState::Working);
  EXPECT_FLOAT_EQ(sweeper->agent->speed, Staff_Sweeper_Controller::NormalSpeed);
  // A few frames on, a leftover chase would show itself by changing the state again.
  Frames(10);
  EXPECT_EQ(sweeper->staffState, StaffState::Working) << "no chase starts again";
}

}  // namespace
}  // namespace restauranttest
