#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/nav/Navigation.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::NavArea;
using engine::NavMeshAgent;
using engine::NavMeshObstacle2D;
using engine::NavMeshPathStatus;
using engine::NavMeshSurface2D;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

NavArea Rectangle(float x0, float y0, float x1, float y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}}; }

class NavigationTest : public testsupport::EngineTest {
 protected:
  NavMeshSurface2D* Surface(std::vector<NavArea> areas, float agentRadius = 0.5f) {
    auto* go = GameObject::Create("Floor");
    auto* s = go->AddComponent<NavMeshSurface2D>();
    s->buildOnEnable = false;
    s->areas = std::move(areas);
    s->agentRadius = agentRadius;
    return s;
  }
  NavMeshObstacle2D* Obstacle(Vector2 at, Vector2 size) {
    auto* o = GameObject::Create("Furniture")->AddComponent<NavMeshObstacle2D>();
    o->transform->SetPosition({at.x, at.y, 0});
    o->size = size;
    return o;
  }
  NavMeshAgent* Agent(const char* name, Vector2 at, float speed = 3.5f, float radius = 0.5f) {
    auto* go = GameObject::Create(name);
    go->transform->SetPosition({at.x, at.y, 2.0f});
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = speed;
    a->radius = radius;
    return a;
  }
  static Vector2 At(const NavMeshAgent* a) { return a->transform->position().xy(); }
  static bool Arrived(const NavMeshAgent* a) {
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance && a->velocity().SqrMagnitude() == 0.0f;
  }
  // Frames until the agents have all arrived, at most `limit`; the frames it took.
  int WalkUntilArrived(std::initializer_list<NavMeshAgent*> agents, int limit, const std::function<void()>& each = {}) {
    for (int frame = 1; frame <= limit; ++frame) {
      eng().Step(kFrame);
      if (each) each();
      if (std::all_of(agents.begin(), agents.end(), Arrived)) return frame;
    }
    return -1;
  }
};

TEST_F(NavigationTest, AnAgentWalksAroundAnObstacleAndReportsItsWayAndItsArrival) {
  auto* floor = Surface({Rectangle(-10, -5, 10, 5)});
  Obstacle({0, 0}, {2, 6});  // a counter across the room, open at its ends
  ASSERT_TRUE(floor->BuildNavMesh()) << floor->lastError();
  EXPECT_GT(floor->polygonCount(), 0);
  NavMeshAgent* customer = Agent("customer", {-8, 0});
  customer->stoppingDistance = 0.25f;
  eng().Step(kFrame);
  ASSERT_TRUE(customer->isOnNavMesh());

  ASSERT_TRUE(customer->SetDestination({8, 0, 0}));
  EXPECT_TRUE(customer->pathPending());
  EXPECT_EQ(customer->remainingDistance(), std::numeric_limits<float>::infinity());
  eng().Step(kFrame);
  EXPECT_FALSE(customer->pathPending());
  EXPECT_TRUE(customer->hasPath());
  EXPECT_EQ(customer->pathStatus(), NavMeshPathStatus::PathComplete);
  // Around the counter's end: well over the 16 units straight across.
  const float first = customer->remainingDistance();
  EXPECT_GT(first, 17.0f);
  EXPECT_LT(first, 22.0f);
  EXPECT_GE(customer->pathCorners().size(), 3u);

  float last = first;
  bool shrank = true, inside = false;
  const int frames = WalkUntilArrived({customer}, 600, [&] {
    const float now = customer->remainingDistance();
    shrank = shrank && now <= last + 1e-3f;
    last = now;
    const Vector2 p = At(customer);
    inside = inside || (std::fabs(p.x) < 1.0f && std::fabs(p.y) < 3.0f);
  });
  ASSERT_GT(frames, 0) << "never arrived; at " << At(customer).x << ", " << At(customer).y;
  EXPECT_TRUE(shrank);
  EXPECT_FALSE(inside);
  // 3.5 units a second over about 19 units.
  EXPECT_GT(frames * kFrame, first / 3.5f);
  EXPECT_LT(frames * kFrame, first / 3.5f + 2.0f);
  EXPECT_NEAR(Vector2::Distance(At(customer), {8, 0}), 0.25f, 0.01f);
  EXPECT_TRUE(customer->hasPath());
  EXPECT_EQ(customer->velocity().SqrMagnitude(), 0.0f);
  EXPECT_FLOAT_EQ(customer->transform->position().z, 2.0f);  // the agent's depth is its own
  // It stays there.
  eng().RunFrames(30, kFrame);
  EXPECT_NEAR(Vector2::Distance(At(customer), {8, 0}), 0.25f, 0.01f);
}

TEST_F(NavigationTest, TwoAgentsCrossingAvoidEachOther) {
  auto* floor = Surface({Rectangle(-10, -4, 10, 4)});
  ASSERT_TRUE(floor->BuildNavMesh());
  NavMeshAgent* a = Agent("a", {-8, 0}, 4.0f, 0.6f);
  NavMeshAgent* b = Agent("b", {8, 0.1f}, 4.0f, 0.6f);
  eng().Step(kFrame);
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
  float closest = 100;
  const int frames = WalkUntilArrived({a, b}, 900, [&] { closest = std::min(closest, Vector2::Distance(At(a), At(b))); });
  ASSERT_GT(frames, 0);
  // Head on, they would meet; they stepped aside in time and kept clear of
  // each other (agents that only bump are pushed apart to just touching).
  EXPECT_GT(closest, 1.1f * (a->radius + b->radius));
  EXPECT_LT(Vector2::Distance(At(a), {8, 0}), 0.01f);
  EXPECT_LT(Vector2::Distance(At(b), {-8, 0}), 0.01f);
}

TEST_F(NavigationTest, AnAgentArrivesBesideOthersStandingNearItsStop) {
  auto* floor = Surface({Rectangle(-10, -4, 10, 4)});
  ASSERT_TRUE(floor->BuildNavMesh());
  // Staff standing about the table the customer heads for.
  NavMeshAgent* left = Agent("waiter", {1.4f, 0.2f});
  NavMeshAgent* right = Agent("cook", {0.4f, 1.5f});
  NavMeshAgent* customer = Agent("customer", {-8, 0});
  customer->stoppingDistance = 0.1f;
  eng().Step(kFrame);
  ASSERT_TRUE(customer->SetDestination({0, 0, 0}));
  ASSERT_GT(WalkUntilArrived({customer}, 600), 0) << "stopped at " << At(customer).x << ", " << At(customer).y;
  EXPECT_LE(Vector2::Distance(At(customer), {0, 0}), 0.1f + 1e-3f);
  EXPECT_TRUE(left->isOnNavMesh() && right->isOnNavMesh());
}

// A customer walking to its seat beside a table while others move a few
// units away: the last stretch is not pushed about by them, so it stops at
// its point instead of circling just short of it.
TEST_F(NavigationTest, AnAgentWithOthersNearStillStopsAtItsPoint) {
  auto* floor = Surface({Rectangle(-10, -8, 10, 8)}, 0.45f);
  Obstacle({0, 0}, {2.6f, 1.1f});
  Obstacle({5.2f, 0}, {2.6f, 1.1f});
  ASSERT_TRUE(floor->BuildNavMesh());
  // Two customers come in together, each to the seat behind its own table.
  NavMeshAgent* first = Agent("first", {1.5f, 7}, 3.5f, 0.5f);
  NavMeshAgent* second = Agent("second", {2.5f, 7.2f}, 3.8f, 0.5f);
  for (NavMeshAgent* a : {first, second}) a->stoppingDistance = 0.1f;
  eng().Step(kFrame);
  ASSERT_TRUE(first->SetDestination({0, 1.15f, 0}));
  ASSERT_TRUE(second->SetDestination({5.2f, 1.15f, 0}));
  ASSERT_GT(WalkUntilArrived({first, second}, 600), 0);
  EXPECT_LE(Vector2::Distance(At(first), {0, 1.15f}), first->stoppingDistance + 1e-3f);
  EXPECT_LE(Vector2::Distance(At(second), {5.2f, 1.15f}), second->stoppingDistance + 1e-3f);
}

// A waiter walking the aisle between two rows of tables while a cook works
// in the kitchen behind a wall, several units away, and perhaps diners sit
// behind the tables: no one is in the waiter's way, so it gets to the end
// of its aisle at its own pace, whatever the frame lengths. The cook does
// not push it aside (the crowd's reach goes through walls), at most it
// sways a little as it steers; diners near the aisle may push it, but never
// so far that one of them holds it.
TEST_F(NavigationTest, AnAgentWithNoOneInItsWayWalksItsAisleAtFullSpeed) {
  const struct {
    const char* name;
    std::vector<float> steps;
  } frames[] = {
      {"60 Hz", {kFrame}},
      {"20 Hz", {1 / 20.0f}},
      {"uneven", {kFrame, 1 / 15.0f, 1 / 40.0f, 1 / 8.0f}},
  };
  for (const bool diners : {false, true}) {
    for (const auto& c : frames) {
      SCOPED_TRACE(std::string(c.name) + (diners ? ", diners seated" : ", the cook alone"));
      auto* floor = Surface({Rectangle(2, -19, 12.4f, -3.4f), Rectangle(13.4f, -19, 23.6f, -3.4f)}, 0.45f);
      for (float y : {-7.9f, -10.5f, -13.1f, -15.7f}) {
        Obstacle({4.6f, y}, {2.6f, 1.1f});
        Obstacle({9.8f, y}, {2.6f, 1.1f});
      }
      ASSERT_TRUE(floor->BuildNavMesh()) << floor->lastError();
      std::vector<GameObject*> made{floor->gameObject};
      NavMeshAgent* waiter = Agent("waiter", {7.2f, -8}, 3.5f, 1.4f);
      NavMeshAgent* cook = Agent("cook", {15.4f, -11}, 3.5f, 1.4f);
      for (NavMeshAgent* a : {waiter, cook}) {
        a->acceleration = 8;
        made.push_back(a->gameObject);
      }
      for (float y : {-10.5f, -13.1f}) {
        for (float x : {4.6f, 9.8f}) {
          if (diners) made.push_back(Agent("diner", {x, y + 1.15f}, 3.5f, 0.5f)->gameObject);
        }
      }
      eng().Step(kFrame);
      ASSERT_TRUE(waiter->isOnNavMesh() && cook->isOnNavMesh());
      ASSERT_TRUE(waiter->SetDestination({7.2f, -17.2f, 0}));
      float clock = 0, widest = 0;
      bool arrived = false;
      for (std::size_t i = 0; clock < 5 && !arrived; ++i) {
        const float dt = c.steps[i % c.steps.size()];
        eng().Step(dt);
        clock += dt;
        widest = std::max(widest, std::fabs(At(waiter).x - 7.2f));
        arrived = Arrived(waiter);
      }
      // 9.2 units at 3.5 a second, with its start and its stop.
      EXPECT_TRUE(arrived && clock < 9.2f / 3.5f + 1.5f)
          << "still on its way at " << At(waiter).x << ", " << At(waiter).y << " after " << clock << " s, moving at "
          << waiter->velocity().Magnitude();
      EXPECT_LT(widest, diners ? 0.5f : 0.25f) << "pushed aside";
      for (GameObject* go : made) engine::Object::Destroy(go);
      for (auto* o : engine::Object::FindObjectsOfType<NavMeshObstacle2D>()) engine::Object::Destroy(o->gameObject);
      eng().Step(kFrame);
    }
  }
}

TEST_F(NavigationTest, ARebuiltMeshRepathsAnAgentWhoseWayWasBlocked) {
  // Two rooms joined by a door at x = 0; a wardrobe stands in the door.
  auto* floor = Surface({{{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}, {{{-0.5f, -5.5f}, {0.5f, -5.5f}, {0.5f, -1}, {-0.5f, -1}},
                                                                     {{-0.5f, 1}, {0.5f, 1}, {0.5f, 5.5f}, {-0.5f, 5.5f}}}}});
  NavMeshObstacle2D* wardrobe = Obstacle({0, 0}, {1.5f, 2.5f});
  ASSERT_TRUE(floor->BuildNavMesh());
  NavMeshAgent* bear = Agent("bear", {-6, 0});
  eng().Step(kFrame);

  // Blocked: the bear walks as near as it can, stops, and says the way is partial.
  ASSERT_TRUE(bear->SetDestination({6, 0, 0}));
  eng().RunFrames(240, kFrame);
  EXPECT_FALSE(bear->pathPending());
  EXPECT_EQ(bear->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(Arrived(bear));
  EXPECT_LT(At(bear).x, 0.0f);
  EXPECT_GT(At(bear).x, -2.0f);

  // The wardrobe moves out of the door and the room is baked again: the bear goes through.
  wardrobe->transform->SetPosition({5, 4, 0});
  ASSERT_TRUE(floor->BuildNavMesh());
  eng().Step(kFrame);
  EXPECT_EQ(bear->pathStatus(), NavMeshPathStatus::PathComplete);
  ASSERT_GT(WalkUntilArrived({bear}, 600), 0);
  EXPECT_LT(Vector2::Distance(At(bear), {6, 0}), 0.01f);

  // Moved back while the bear walks home: it re-plans and ends short again.
  ASSERT_TRUE(bear->SetDestination({-6, 0, 0}));
  eng().RunFrames(20, kFrame);
  wardrobe->transform->SetPosition({0, 0, 0});
  ASSERT_TRUE(floor->BuildNavMesh());
  eng().RunFrames(300, kFrame);
  EXPECT_EQ(bear->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(Arrived(bear));
  EXPECT_GT(At(bear).x, 0.0f);
}

TEST_F(NavigationTest, DestinationsOffTheMeshStopAndResumeWarpAndMovesByCode) {
  auto* floor = Surface({Rectangle(-10, -5, 10, 5)});
  NavMeshAgent* early = Agent("early", {0, 0});
  EXPECT_FALSE(early->isOnNavMesh());  // no mesh yet
  EXPECT_FALSE(early->SetDestination({1, 1, 0}));
  ASSERT_TRUE(floor->BuildNavMesh());
  EXPECT_TRUE(early->isOnNavMesh());  // put on the mesh once there is one

  NavMeshAgent* agent = Agent("agent", {-8, 0});
  eng().Step(kFrame);
  // Nowhere near the floor: refused, with a stated status, and the agent stays put.
  EXPECT_FALSE(agent->SetDestination({50, 50, 0}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(agent->pathPending());
  eng().RunFrames(10, kFrame);
  EXPECT_EQ(At(agent).x, -8.0f);

  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  eng().RunFrames(60, kFrame);
  agent->Stop();
  eng().RunFrames(60, kFrame);  // slows to a halt, keeps its way
  const Vector2 held = At(agent);
  eng().RunFrames(10, kFrame);
  EXPECT_EQ(At(agent).x, held.x);
  EXPECT_EQ(agent->velocity().SqrMagnitude(), 0.0f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), 8.0f - held.x, 0.01f);
  agent->Resume();
  ASSERT_GT(WalkUntilArrived({agent}, 600), 0);

  // Put somewhere by code: it goes on from there to the same destination.
  ASSERT_TRUE(agent->SetDestination({-8, 0, 0}));
  eng().RunFrames(10, kFrame);
  agent->transform->SetPosition({0, 4, 2});
  eng().Step(kFrame);
  EXPECT_NEAR(At(agent).y, 4.0f, 0.2f);
  ASSERT_GT(WalkUntilArrived({agent}, 600), 0);
  EXPECT_LT(Vector2::Distance(At(agent), {-8, 0}), 0.01f);

  // A warp clears the way; a warp far off the mesh fails and leaves it off the mesh.
  EXPECT_TRUE(agent->Warp({5, 0, 0}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(At(agent).x, 5.0f);
  EXPECT_FALSE(agent->Warp({100, 0, 0}));
  EXPECT_FALSE(agent->isOnNavMesh());

  // A surface left to build itself does so at its first frame, and again when it comes back.
  auto* deck = GameObject::Create("Deck")->AddComponent<NavMeshSurface2D>();
  deck->areas = {Rectangle(-3, -3, 3, 3)};
  EXPECT_FALSE(deck->hasNavMesh());
  eng().Step(kFrame);
  EXPECT_TRUE(deck->hasNavMesh());
  deck->SetEnabled(false);
  EXPECT_FALSE(deck->hasNavMesh());
  EXPECT_FALSE(early->isOnNavMesh());
  deck->SetEnabled(true);
  EXPECT_TRUE(deck->hasNavMesh());
  EXPECT_TRUE(early->isOnNavMesh());

  // Nothing walkable: the build says why and the old mesh stays.
  floor = deck;
  floor->areas = {Rectangle(0, 0, 0.5f, 0.5f)};
  EXPECT_FALSE(floor->BuildNavMesh());
  EXPECT_NE(floor->lastError().find("nothing walkable"), std::string::npos);
  EXPECT_TRUE(Logged("could not be built"));
  EXPECT_TRUE(early->isOnNavMesh());
}

}  // namespace
