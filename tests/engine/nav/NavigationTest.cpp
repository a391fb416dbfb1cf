#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
  NavMeshObstacle2D* Obstacle(float x, float y, float w, float h) { return Obstacle({x, y}, {w, h}); }
  static void Put(NavMeshObstacle2D* o, float x, float y) { o->transform->SetPosition({x, y, 0}); }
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

// A bear standing just inside the dining room's door while a customer out on
// the deck walks in past it: the way beside the bear is open, so the
// customer gets in. Keeping its distance from someone who stands still
// would hold it at the doorway for good.
TEST_F(NavigationTest, AnAgentWalksInPastOneStandingInsideTheDoor) {
  // The dining room, its door and the deck outside it.
  auto* floor = Surface({{{{2.0f, -18.9f}, {12.4f, -18.9f}, {12.4f, -3.4f}, {8.8f, -3.4f}, {8.8f, -1.7f},
                           {12.4f, -1.7f}, {12.4f, 0.8f}, {2.0f, 0.8f}, {2.0f, -1.7f}, {5.6f, -1.7f}, {5.6f, -3.4f},
                           {2.0f, -3.4f}}, {}}},
                         0.45f);
  ASSERT_TRUE(floor->BuildNavMesh()) << floor->lastError();
  NavMeshAgent* bear = Agent("bear", {7.17f, -4.88f}, 6.0f);
  NavMeshAgent* customer = Agent("customer", {8.37f, -1.57f}, 5.0f);
  customer->acceleration = bear->acceleration = 8;
  eng().Step(kFrame);
  ASSERT_TRUE(bear->isOnNavMesh() && customer->isOnNavMesh());
  ASSERT_TRUE(customer->SetDestination({7.2f, -14.4f, 0}));
  ASSERT_GT(WalkUntilArrived({customer}, 600), 0)
      << "held at " << At(customer).x << ", " << At(customer).y << ", moving at " << customer->velocity().Magnitude();
  EXPECT_LT(Vector2::Distance(At(bear), {7.17f, -4.88f}), 0.01f) << "the one standing is not pushed aside";
}

// Baked again whole, or only the tiles the wardrobe's moves reach.
TEST_F(NavigationTest, ARebuiltMeshRepathsAnAgentWhoseWayWasBlocked) {
  const struct {
    const char* name;
    int tileSize;
    bool (NavMeshSurface2D::*bake)();
  } ways[] = {
      {"built whole", 0, &NavMeshSurface2D::BuildNavMesh},
      {"updated in tiles", 32, &NavMeshSurface2D::UpdateNavMesh},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Two rooms joined by a door at x = 0; a wardrobe stands in the door.
    auto* floor = Surface({{{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}},
                            {{{-0.5f, -5.5f}, {0.5f, -5.5f}, {0.5f, -1}, {-0.5f, -1}},
                             {{-0.5f, 1}, {0.5f, 1}, {0.5f, 5.5f}, {-0.5f, 5.5f}}}}});
    floor->tileSize = way.tileSize;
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
    ASSERT_TRUE((floor->*way.bake)());
    eng().Step(kFrame);
    EXPECT_EQ(bear->pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_GT(WalkUntilArrived({bear}, 600), 0);
    EXPECT_LT(Vector2::Distance(At(bear), {6, 0}), 0.01f);

    // Moved back while the bear walks home: it re-plans and ends short again.
    ASSERT_TRUE(bear->SetDestination({-6, 0, 0}));
    eng().RunFrames(20, kFrame);
    wardrobe->transform->SetPosition({0, 0, 0});
    ASSERT_TRUE((floor->*way.bake)());
    eng().RunFrames(300, kFrame);
    EXPECT_EQ(bear->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(Arrived(bear));
    EXPECT_GT(At(bear).x, 0.0f);

    for (GameObject* go : {floor->gameObject, wardrobe->gameObject, bear->gameObject}) engine::Object::Destroy(go);
    eng().Step(kFrame);
  }
}

// What a surface in tiles looks like to its agents: which points are on the
// mesh, how many polygons it has, and the ways between a few points.
struct MeshView {
  std::vector<bool> walkable;
  int polygons = 0;
  std::vector<std::pair<NavMeshPathStatus, std::vector<Vector3>>> ways;
};

MeshView Look(const NavMeshSurface2D& surface, Vector2 from, Vector2 to,
              const std::vector<std::pair<Vector2, Vector2>>& ways) {
  MeshView v;
  v.polygons = surface.polygonCount();
  // Every tenth of a unit, off the cell grid so no point lies on a polygon's edge.
  const int columns = static_cast<int>((to.x - from.x) * 10), rows = static_cast<int>((to.y - from.y) * 10);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const Vector3 p{from.x + 0.041f + 0.1f * static_cast<float>(i), from.y + 0.037f + 0.1f * static_cast<float>(j),
                      0};
      engine::NavMeshHit hit;
      v.walkable.push_back(engine::NavMesh::SamplePosition(p, hit, 0.001f));
    }
  }
  for (const auto& [a, b] : ways) {
    std::vector<Vector3> corners;
    const NavMeshPathStatus status = engine::NavMesh::CalculatePath({a.x, a.y, 0}, {b.x, b.y, 0}, corners);
    v.ways.emplace_back(status, std::move(corners));
  }
  return v;
}

// A room in small tiles, furnished step by step, each step only updated:
// after every step the mesh is the one a full bake of the same room gives
// (the same points walkable, the same polygons, the same ways).
TEST_F(NavigationTest, AnUpdatedMeshIsTheMeshAFullBakeGivesAfterEveryChange) {
  struct Room {
    NavMeshSurface2D* floor = nullptr;
    NavMeshObstacle2D *bed = nullptr, *stool = nullptr, *rug = nullptr;
  };
  const auto furnish = [this] {
    Room r;
    // A closet cut out of one corner.
    r.floor = Surface({{{{0, 0}, {12, 0}, {12, 9}, {0, 9}}, {{{9, 6}, {12.5f, 6}, {12.5f, 9.5f}, {9, 9.5f}}}}}, 0.4f);
    r.floor->tileSize = 16;
    r.bed = Obstacle({2.3f, 2.1f}, {1.2f, 0.8f});
    r.stool = Obstacle({20, 20}, {0.5f, 0.5f});  // in storage, far off the floor
    r.stool->shape = NavMeshObstacle2D::Shape::Circle;
    r.stool->radius = 0.45f;
    r.rug = Obstacle({20, 25}, {1, 1});
    r.rug->shape = NavMeshObstacle2D::Shape::Polygon;
    r.rug->points = {{-1, -0.5f}, {1, -0.5f}, {0.2f, 0.2f}, {1, 0.8f}, {-1, 0.8f}};  // a notch in one side
    return r;
  };
  const struct {
    const char* name;
    std::function<void(Room&)> change;
  } steps[] = {
      {"nothing moved", [](Room&) {}},
      {"the bed moved within its tile", [](Room& r) { Put(r.bed, 2.6f, 2.4f); }},
      {"the bed moved over a tile corner", [](Room& r) { Put(r.bed, 4.6f, 4.4f); }},
      {"the bed turned", [](Room& r) { r.bed->transform->SetLocalEulerZ(37); }},
      {"the bed made longer", [](Room& r) { r.bed->size.x = 2.4f; }},
      {"the stool put down beside it", [](Room& r) { Put(r.stool, 6.3f, 4.4f); }},
      {"the rug put down against the closet", [](Room& r) { Put(r.rug, 8.2f, 6.5f); }},
      {"the bed and the rug swapped",
       [](Room& r) {
         Put(r.bed, 8.2f, 6.5f);
         Put(r.rug, 4.6f, 4.4f);
       }},
      {"the stool's object put away", [](Room& r) { r.stool->gameObject->SetActive(false); }},
      {"the stool back and the rug's mark switched off",
       [](Room& r) {
         r.stool->gameObject->SetActive(true);
         r.rug->SetEnabled(false);
       }},
      {"the bed moved off the floor", [](Room& r) { Put(r.bed, 30, 4); }},
      {"the stool destroyed", [](Room& r) { engine::Object::Destroy(r.stool->gameObject); }},
  };
  const std::vector<std::pair<Vector2, Vector2>> ways = {{{0.6f, 0.6f}, {11.4f, 5.4f}},
                                                         {{0.6f, 8.4f}, {8.4f, 0.6f}},
                                                         {{5.5f, 0.6f}, {5.5f, 8.4f}},
                                                         {{0.6f, 4.4f}, {11.4f, 4.4f}}};
  const auto look = [&](const Room& r) { return Look(*r.floor, {-0.5f, -0.5f}, {12.5f, 9.5f}, ways); };

  // Once updated step after step, once baked in full at every step, from the same start.
  std::vector<MeshView> updated, full;
  std::vector<int> rebaked;
  for (const bool update : {true, false}) {
    Room room = furnish();
    ASSERT_TRUE(room.floor->BuildNavMesh()) << room.floor->lastError();
    const int tiles = room.floor->lastBakedTiles();
    for (const auto& step : steps) {
      step.change(room);
      eng().Step(kFrame);
      ASSERT_TRUE(update ? room.floor->UpdateNavMesh() : room.floor->BuildNavMesh()) << step.name;
      if (update) rebaked.push_back(room.floor->lastBakedTiles());
      if (!update) EXPECT_EQ(room.floor->lastBakedTiles(), tiles) << step.name;
      (update ? updated : full).push_back(look(room));
    }
    for (auto* o : engine::Object::FindObjectsOfType<NavMeshObstacle2D>(true)) engine::Object::Destroy(o->gameObject);
    engine::Object::Destroy(room.floor->gameObject);
    eng().Step(kFrame);
  }
  ASSERT_EQ(updated.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(steps[i].name);
    EXPECT_EQ(updated[i].polygons, full[i].polygons);
    EXPECT_EQ(updated[i].walkable, full[i].walkable);
    ASSERT_EQ(updated[i].ways.size(), full[i].ways.size());
    for (std::size_t w = 0; w < full[i].ways.size(); ++w) {
      EXPECT_EQ(updated[i].ways[w].first, full[i].ways[w].first) << "way " << w;
      EXPECT_EQ(updated[i].ways[w].second, full[i].ways[w].second) << "way " << w;
    }
  }
  // The tiles join up, and the steps change the room (comparing empty rooms would pass too).
  for (const auto& way : full[0].ways) EXPECT_EQ(way.first, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(full[0].ways[3].second.size(), 2u) << "straight across the empty middle, over tile after tile";
  EXPECT_NE(full[1].walkable, full[0].walkable);
  EXPECT_NE(full[5].ways[2].second, full[4].ways[2].second) << "the stool is in the way";
  EXPECT_EQ(rebaked[0], 0) << "nothing moved, nothing baked";
}

// A room of 4 x 2 tiles of 32 cells (tile edges at x 3.0, 6.2 and 9.4 and
// at y 3.0); each change re-bakes the tiles it reaches, the mesh follows at
// once, and an update that would leave nothing walkable keeps the mesh.
TEST_F(NavigationTest, AnUpdateBakesOnlyTheTilesAChangeReaches) {
  auto* floor = Surface({Rectangle(0, 0, 12, 6)});
  floor->tileSize = 32;
  NavMeshObstacle2D* chair = Obstacle({4.6f, 1.4f}, {0.6f, 0.6f});
  NavMeshAgent* cat = Agent("cat", {1.5f, 4.5f});
  ASSERT_TRUE(floor->BuildNavMesh());
  ASSERT_EQ(floor->lastBakedTiles(), 8);
  NavMeshObstacle2D* wardrobe = nullptr;
  const auto walkable = [](Vector2 p) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition({p.x, p.y, 0}, hit, 0.01f);
  };
  const struct {
    const char* name;
    const char* refused;  // the reason, or null where the update goes through
    int tiles;  // -1: not asked
    Vector2 probe;
    bool probeWalkable;
    std::function<void()> change;
  } steps[] = {
      {"nothing changed", nullptr, 0, {4.6f, 1.4f}, false, [] {}},
      {"the chair moved within its tile", nullptr, 1, {4.7f, 1.5f}, false, [&] { Put(chair, 4.7f, 1.5f); }},
      {"onto the corner of four tiles", nullptr, 4, {4.7f, 1.5f}, true, [&] { Put(chair, 6.2f, 3.0f); }},
      {"a lamp put down off the floor", nullptr, 0, {6.2f, 3.0f}, false, [&] { Obstacle(30, 30, 1, 1); }},
      {"the chair taken away", nullptr, 4, {6.2f, 3.0f}, true, [&] { engine::Object::Destroy(chair->gameObject); }},
      {"a wardrobe over it all", "nothing walkable", -1, {6.2f, 3.0f}, true, [&] { wardrobe = Obstacle(6, 3, 14, 9); }},
      // The mesh never had the wardrobe: nothing to bake.
      {"the wardrobe gone", nullptr, 0, {6.2f, 3.0f}, true, [&] { engine::Object::Destroy(wardrobe->gameObject); }},
      {"an agent radius of 130 cells", "too large", -1, {6.2f, 3.0f}, true, [&] { floor->agentRadius = 13; }},
      {"the agent radius changed", nullptr, 8, {0.45f, 3.0f}, true, [&] { floor->agentRadius = 0.4f; }},
      {"a chair put on the cat", nullptr, 1, {1.5f, 4.5f}, false, [&] { chair = Obstacle(1.5f, 4.5f, 0.6f, 0.6f); }},
      {"baked in one piece from now on", nullptr, 1, {1.5f, 4.5f}, false, [&] { floor->tileSize = 0; }},
      {"the chair moved in the one piece", nullptr, 1, {1.5f, 4.5f}, true, [&] { Put(chair, 10, 1); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const int polygons = floor->polygonCount();
    step.change();
    eng().Step(kFrame);
    EXPECT_EQ(floor->UpdateNavMesh(), step.refused == nullptr) << floor->lastError();
    if (step.tiles >= 0) EXPECT_EQ(floor->lastBakedTiles(), step.tiles);
    EXPECT_EQ(walkable(step.probe), step.probeWalkable);
    if (step.refused != nullptr) {
      EXPECT_NE(floor->lastError().find(step.refused), std::string::npos) << floor->lastError();
      EXPECT_TRUE(Logged("could not be built"));
      EXPECT_EQ(floor->polygonCount(), polygons) << "the mesh as it was";
      EXPECT_TRUE(floor->hasNavMesh());
    }
    if (std::string(step.name) == "a chair put on the cat") {
      // It is put beside the chair (half its width and the radius from its
      // middle), on the mesh, and stays there.
      eng().RunFrames(10, kFrame);
      EXPECT_TRUE(cat->isOnNavMesh());
      EXPECT_GE(std::max(std::fabs(At(cat).x - 1.5f), std::fabs(At(cat).y - 4.5f)), 0.7f - 1e-3f);
      EXPECT_TRUE(walkable(At(cat)));
    }
  }
}

// Whole or in tiles (of 32 cells: edges at x 3.0 and 6.2, y 3.0), the mesh
// keeps the agent radius (0.5) from the walls and the obstacles, and nothing
// more than the grid's cell and the outlines' simplification (a cell) on
// top, across the tile edges too.
TEST_F(NavigationTest, TheMeshKeepsTheAgentRadiusFromEdgesWholeOrInTiles) {
  const struct {
    Vector2 at;
    bool walkable;
  } probes[] = {
      {{0.3f, 1.5f}, false}, {{0.75f, 1.5f}, true}, {{9.7f, 4.5f}, false}, {{9.25f, 4.5f}, true}, {{3.0f, 0.3f}, false},
      {{3.0f, 0.75f}, true}, {{6.2f, 5.7f}, false}, {{6.2f, 5.25f}, true}, {{5, 3.8f}, false},    {{5, 4.25f}, true},
      {{3.7f, 3.0f}, false}, {{3.25f, 3.0f}, true}, {{6.2f, 3.0f}, false}, {{6.2f, 4.25f}, true},
  };
  for (const int tileSize : {0, 32}) {
    SCOPED_TRACE(tileSize == 0 ? "whole" : "in tiles");
    auto* floor = Surface({Rectangle(0, 0, 10, 6)});
    floor->tileSize = tileSize;
    NavMeshObstacle2D* table = Obstacle({5, 3}, {2.2f, 1});
    ASSERT_TRUE(floor->BuildNavMesh());
    for (const auto& p : probes) {
      engine::NavMeshHit hit;
      EXPECT_EQ(engine::NavMesh::SamplePosition({p.at.x, p.at.y, 0}, hit, 0.001f), p.walkable)
          << p.at.x << ", " << p.at.y;
    }
    for (GameObject* go : {floor->gameObject, table->gameObject}) engine::Object::Destroy(go);
    eng().Step(kFrame);
  }
}

// An L of floor that the agent radius (one cell) shrinks to three cells: a
// speck no one could walk on is dropped, baked whole or in tiles. (Left in,
// it would be the nearest mesh to points about it.)
TEST_F(NavigationTest, SpecksOfFloorUnderFourCellsAreDropped) {
  for (const int tileSize : {0, 16}) {
    SCOPED_TRACE(tileSize == 0 ? "whole" : "in tiles");
    auto* floor = Surface(
        {Rectangle(0, 0, 0.5f, 0.5f), Rectangle(1.85f, 1.85f, 2.15f, 2.05f), Rectangle(1.85f, 2.12f, 1.95f, 2.18f)},
        0.1f);
    floor->tileSize = tileSize;
    ASSERT_TRUE(floor->BuildNavMesh()) << floor->lastError();
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition({0.25f, 0.25f, 0}, hit, 0.001f)) << "the square stays";
    for (const Vector2 p : {Vector2{1.95f, 1.95f}, Vector2{2.05f, 1.95f}, Vector2{1.95f, 2.05f}}) {
      EXPECT_FALSE(engine::NavMesh::SamplePosition({p.x, p.y, 0}, hit, 0.001f)) << p.x << ", " << p.y;
    }
    engine::Object::Destroy(floor->gameObject);
    eng().Step(kFrame);
  }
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
