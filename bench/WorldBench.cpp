// The world layer under a full restaurant's load, each beside the bare
// library doing the same work in the same run:
// - physics: 300 bodies bouncing in a walled room over 60 trigger areas,
//   with their contact calls, one fixed step, against a bare Box2D world
//   with the same bodies and a contact listener;
// - navigation: 40 agents crossing a restaurant-sized floor with tables,
//   avoiding each other, one frame, against bare DetourCrowd updates of the
//   same agents on the same mesh;
// - the rebuild of a cabin-sized room's mesh after a piece of furniture
//   moved, against the full bake of the same room.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/FrameBudget.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics2D.h"

namespace {

// Builds each load twice, once through the engine's components and once as a baseline, and lets
// bench::TimeSideBySide run the two in turn within every iteration. The physics pair starts from
// one shared Placement, the crowd pair from the same floor, table outlines, starts and goals. The
// cabin pair works on a single surface, first updating its mesh and then baking it in full. The
// baseline half relies on running second: the bare crowd reads a frame count the engine's half has
// just advanced, and the full bake takes in the piece just moved.
constexpr float kRoom = 20.0f;  // a square room, units
constexpr int kBodies = 300;
constexpr int kSensors = 60;

// Start values drawn once and read by both worlds. bodies and velocities run in parallel: entry i
// of each belongs to the same body.
struct Placement {
  std::vector<b2Vec2> bodies, velocities, sensors;
};

// The range keeps centres within -9 to 9 while the walls stand at -10 and 10, so neither a body of
// radius 0.3 nor an area reaching 0.6 from its centre starts across a wall.
Placement Place(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(-kRoom / 2 + 1, kRoom / 2 - 1), speed(-3.0f, 3.0f);
  Placement p;
  for (int i = 0; i < kBodies; ++i) {
    p.bodies.push_back({at(rng), at(rng)});
    p.velocities.push_back({speed(rng), speed(rng)});
  }
  for (int i = 0; i < kSensors; ++i) p.sensors.push_back({at(rng), at(rng)});
  return p;
}

// Counts trigger calls into a total shared by all its instances. The handlers dereference calls
// unchecked, so it has to be set before the first step that can bring a contact.
class Counter : public engine::Component,
                public engine::ITriggerEnter2DHandler,
                public engine::ITriggerStay2DHandler,
                public engine::ITriggerExit2DHandler {
 public:
  long* calls = nullptr;
  void OnTriggerEnter2D(engine::Collider2D*) override { ++*calls; }
  void OnTriggerStay2D(engine::Collider2D*) override { ++*calls; }
  void OnTriggerExit2D(engine::Collider2D*) override { ++*calls; }
};

// What the bare world calls on contact: a plain object per body or area,
// the way game code without the engine would hang its handlers on fixtures.
struct PlainHandler {
  // Set by BareWorld::Handler() to that world's own total; the handlers use it without a null
  // check.
  long* calls = nullptr;
  virtual ~PlainHandler() = default;
  virtual void Enter(PlainHandler*) { ++*calls; }
  virtual void Stay(PlainHandler*) { ++*calls; }
  virtual void Exit(PlainHandler*) { ++*calls; }
};

// The bare world: the same shapes, and a listener that makes the same calls.
struct BareWorld : b2ContactListener {
  b2World world{b2Vec2(0, 0)};
  // Sensor contacts that have begun and not yet ended. Box2D owns them and may reuse their memory
  // after EndContact, so an ended one must leave this list before Step walks it again.
  std::vector<b2Contact*> touching;
  // Held by pointer so that each handler's address, stored in a fixture's user data, stays valid
  // while the vector grows.
  std::vector<std::unique_ptr<PlainHandler>> handlers;
  long calls = 0;
  // There is no null check here: each fixture the constructor makes carries a handler in its user
  // data.
  static PlainHandler* Of(b2Fixture* f) { return reinterpret_cast<PlainHandler*>(f->GetUserData().pointer); }
  void BeginContact(b2Contact* c) override {
    // Bounces between two solid fixtures are passed over, since the counting handlers on the
    // engine's side are trigger handlers.
    if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
    touching.push_back(c);
    Of(c->GetFixtureA())->Enter(Of(c->GetFixtureB()));
    Of(c->GetFixtureB())->Enter(Of(c->GetFixtureA()));
  }
  void EndContact(b2Contact* c) override {
    if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
    auto it = std::find(touching.begin(), touching.end(), c);
    if (it != touching.end()) touching.erase(it);
    Of(c->GetFixtureA())->Exit(Of(c->GetFixtureB()));
    Of(c->GetFixtureB())->Exit(Of(c->GetFixtureA()));
  }
  uintptr_t Handler() {
    handlers.push_back(std::make_unique<PlainHandler>());
    handlers.back()->calls = &calls;
    return reinterpret_cast<uintptr_t>(handlers.back().get());
  }
  explicit BareWorld(const Placement& p) {
    // The world keeps this address and the handlers keep that of calls, so the object must stay
    // where it was built.
    world.SetContactListener(this);
    b2BodyDef wallDef;
    b2Body* walls = world.CreateBody(&wallDef);
    const float h = kRoom / 2;
    const b2Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const uintptr_t wallHandler = Handler();
    for (int i = 0; i < 4; ++i) {
      b2EdgeShape e;
      // The modulo closes the room: edge 3 runs from corner 3 back to corner 0.
      e.SetTwoSided(corners[i], corners[(i + 1) % 4]);
      b2FixtureDef f;
      f.shape = &e;
      f.userData.pointer = wallHandler;
      walls->CreateFixture(&f);
    }
    for (const b2Vec2& s : p.sensors) {
      b2BodyDef d;
      d.position = s;
      b2PolygonShape box;
      // SetAsBox takes half extents, so 0.6 matches the size of 1.2 given to the engine's box
      // collider.
      box.SetAsBox(0.6f, 0.6f);
      b2FixtureDef f;
      f.shape = &box;
      f.isSensor = true;
      f.userData.pointer = Handler();
      world.CreateBody(&d)->CreateFixture(&f);
    }
    for (std::size_t i = 0; i < p.bodies.size(); ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.position = p.bodies[i];
      d.linearVelocity = p.velocities[i];
      b2CircleShape c;
      c.m_radius = 0.3f;
      b2FixtureDef f;
      f.shape = &c;
      f.density = 1;
      f.friction = 0.4f;
      // Box2D applies the larger restitution of the two fixtures, so this 1 also holds against the
      // walls, which keep the default of 0.
      f.restitution = 1;
      f.userData.pointer = Handler();
      world.CreateBody(&d)->CreateFixture(&f);
    }
  }
  void Step(float dt) {
    world.Step(dt, 8, 3);
    // Stay follows the world step, so a contact gets Enter and Stay in the step it begins. Each
    // call goes to both sides: an overlap beginning in step 1 and ending in step 3 adds 4, 2 and
    // 2, or 8 in all.
    for (b2Contact* c : touching) {
      Of(c->GetFixtureA())->Stay(Of(c->GetFixtureB()));
      Of(c->GetFixtureB())->Stay(Of(c->GetFixtureA()));
    }
  }
};

// Places the same shapes in an engine scene and in a BareWorld, then gives each one step outside
// the timing before they are compared. Each side keeps its own call total, and a zero in either
// marks the run as failed.
void BM_PhysicsStepAgainstBareBox2D(benchmark::State& state) {
  const Placement p = Place(7);
  engine::Engine eng;
  long calls = 0;
  const float h = kRoom / 2;
  auto* walls = engine::GameObject::Create("Walls")->AddComponent<engine::EdgeCollider2D>();
  // The first point is repeated at the end to close the outline: five points give four walls.
  walls->SetPoints({{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}});
  for (const b2Vec2& s : p.sensors) {
    auto* go = engine::GameObject::Create("Trash");
    go->transform->SetPosition({s.x, s.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {1.2f, 1.2f};
    box->isTrigger = true;
    go->AddComponent<Counter>()->calls = &calls;
  }
  for (std::size_t i = 0; i < p.bodies.size(); ++i) {
    auto* go = engine::GameObject::Create("Shell");
    go->transform->SetPosition({p.bodies[i].x, p.bodies[i].y, 0});
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->radius = 0.3f;
    c->bounciness = 1;
    go->AddComponent<Counter>()->calls = &calls;
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0.05f);
    rb->SetVelocity({p.velocities[i].x, p.velocities[i].y});
  }
  engine::Physics2D::SetGravity({0, 0});
  const float dt = engine::Time::fixedDeltaTime();
  eng.Step(dt);
  BareWorld bare(p);
  bare.Step(dt);

  bench::TimeSideBySide(state, [&] { eng.Step(dt); }, [&] { bare.Step(dt); });
  if (calls == 0 || bare.calls == 0) state.SkipWithError("no contact calls: the benchmark measures the wrong thing");
  state.counters["bodies"] = kBodies;
  state.counters["sensors"] = kSensors;
  // The total also holds the calls of the untimed first step, hence one more step than there were
  // iterations.
  state.counters["calls_per_step"] = static_cast<double>(calls) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_PhysicsStepAgainstBareBox2D)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- navigation

constexpr int kAgents = 40;
constexpr float kFloorW = 30.0f, kFloorH = 20.0f;

// The outline is centred on the origin, from (-15, -10) to (15, 10).
engine::NavArea Floor() {
  const float w = kFloorW / 2, h = kFloorH / 2;
  return {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}, {}};
}

// Eight tables in two rows, as obstacles.
void Tables() {
  // i % 4 picks the column and i < 4 the row: centres at x = -9, -3, 3 and 9, on y = -4 and then y
  // = 4.
  for (int i = 0; i < 8; ++i) {
    auto* o = engine::GameObject::Create("Table")->AddComponent<engine::NavMeshObstacle2D>();
    o->transform->SetPosition({-9.0f + 6.0f * static_cast<float>(i % 4), i < 4 ? -4.0f : 4.0f, 0});
    o->size = {2.0f, 1.5f};
  }
}

// Spreads the agents from y = -8 to y = 8. Dividing by kAgents - 1 puts the last one exactly on 8;
// the gaps are 16 / 39, about 0.41, less than an agent's diameter of 1, so neighbours start out
// crowded.
engine::Vector3 Start(int i) { return {-13.0f, -8.0f + 16.0f * static_cast<float>(i) / (kAgents - 1), 0}; }
// The order is reversed against Start, so the ways cross: agent 0 goes from (-13, -8) to (13, 8),
// agent 39 from (-13, 8) to (13, -8).
engine::Vector3 Goal(int i) { return {13.0f, 8.0f - 16.0f * static_cast<float>(i) / (kAgents - 1), 0}; }

void BM_CrowdFrameAgainstBareDetourCrowd(benchmark::State& state) {
  engine::Engine eng;
  auto* surface = engine::GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface2D>();
  // The mesh is baked by the explicit BuildNavMesh call below, once the areas, the radius and the
  // tables are set.
  surface->buildOnEnable = false;
  surface->areas = {Floor()};
  surface->agentRadius = 0.5f;
  Tables();
  if (!surface->BuildNavMesh()) {
    state.SkipWithError("the mesh could not be built");
    return;
  }
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    auto* go = engine::GameObject::Create("Customer");
    go->transform->SetPosition(Start(i));
    auto* a = go->AddComponent<engine::NavMeshAgent>();
    a->speed = 3.5f;
    a->radius = 0.5f;
    agents.push_back(a);
  }
  eng.Step(1.0f / 60);
  for (int i = 0; i < kAgents; ++i) agents[static_cast<std::size_t>(i)]->SetDestination(Goal(i));

  // The bare crowd on a mesh of its own, baked from the same floor and tables.
  std::vector<engine::Outline> tables;
  // Taking the outlines from the engine's own obstacles gives the bare mesh the same tables to go
  // round.
  for (auto* o : engine::Object::FindObjectsOfType<engine::NavMeshObstacle2D>()) tables.push_back(o->WorldOutline());
  std::string error;
  engine::detail::BakedMesh baked = engine::detail::BakeNavMesh({Floor()}, tables, 0.5f, 0.1f, error);
  dtNavMesh* mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh takes ownership of the baked data and frees it in
  // dtFreeNavMesh, so it must not be freed here as well.
  mesh->init(baked.data, baked.size, DT_TILE_FREE_DATA);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 2048);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(64, 2.5f, mesh);
  // Starts from a copy of set 0 and stores the changed copy as set 3, the one the agents name in
  // obstacleAvoidanceType. The two numbers must agree.
  dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
  ap.velBias = 0.5f;
  ap.adaptiveDivs = 7;
  ap.adaptiveRings = 3;
  ap.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(3, &ap);
  const float ext[3] = {2, 1, 2};
  dtQueryFilter filter;
  for (int i = 0; i < kAgents; ++i) {
    const engine::Vector3 s = Start(i), g = Goal(i);
    // Detour's ground is the x-z plane with y up, so the engine's y goes into the third slot:
    // (-13, -8, 0) becomes {-13, 0, -8}.
    float pos[3] = {s.x, 0, s.y}, goal[3] = {g.x, 0, g.y}, nearest[3];
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 3;
    const int idx = crowd->addAgent(pos, &params);
    dtPolyRef ref = 0;
    // A move target needs a polygon and a point on it, so the goal is first snapped to the mesh,
    // searching up to 2 units away along the ground axes.
    query->findNearestPoly(goal, ext, &filter, &ref, nearest);
    crowd->requestMoveTarget(idx, ref, nearest);
  }
  crowd->update(1.0f / 60, nullptr);

  // Both crowds walk across and back, so every measured frame has them moving.
  int frame = 0;
  bench::TimeSideBySide(
      state,
      [&] {
        eng.Step(1.0f / 60);
        // 360 frames are 6 s, in which an agent at 3.5 units a second covers at most 21 of the 26
        // units across, so it is turned round before it arrives. Frame 360 gives 1, odd, and sends
        // them to Start; frame 720 gives 2 and sends them to Goal.
        if (++frame % 360 == 0) {
          for (int i = 0; i < kAgents; ++i) {
            auto* a = agents[static_cast<std::size_t>(i)];
            a->SetDestination((frame / 360) % 2 == 1 ? Start(i) : Goal(i));
          }
        }
      },
      [&] {
        crowd->update(1.0f / 60, nullptr);
        // The engine's half has already advanced frame in this iteration, so both crowds turn at
        // the same count. Advancing it here too would break that.
        if (frame % 360 == 0) {
          for (int i = 0; i < kAgents; ++i) {
            const engine::Vector3 g = (frame / 360) % 2 == 1 ? Start(i) : Goal(i);
            float goal[3] = {g.x, 0, g.y}, nearest[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(goal, ext, &filter, &ref, nearest);
            // Uses i as the crowd's index, which holds because the agents were added in this order
            // to an empty crowd and none is removed.
            crowd->requestMoveTarget(i, ref, nearest);
          }
        }
      });
  // The crowd and the query both point into the mesh, so the mesh is freed last.
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_CrowdFrameAgainstBareDetourCrowd)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A cabin room of 12 x 9 units with ten pieces of furniture, its mesh in
// tiles as the cabin's is. Each frame one piece moves a unit aside and
// turns, and the tiles it reaches are re-baked, as after every placement in
// the editor; beside it, the full bake of the same room.
void BM_CabinMeshRebuild(benchmark::State& state) {
  engine::Engine eng;
  auto* surface = engine::GameObject::Create("Room")->AddComponent<engine::NavMeshSurface2D>();
  surface->buildOnEnable = false;
  surface->areas = {{{{0, 0}, {12, 0}, {12, 9}, {0, 9}}, {}}};
  surface->agentRadius = 0.4f;
  surface->cellSize = 0.05f;
  surface->tileSize = 32;  // as the cabin's
  std::vector<engine::NavMeshObstacle2D*> furniture;
  for (int i = 0; i < 10; ++i) {
    auto* o = engine::GameObject::Create("Furniture")->AddComponent<engine::NavMeshObstacle2D>();
    // Two rows of five: x runs from 1.5 to 10.3 in steps of 2.2, at y = 2 and then y = 6.5.
    o->transform->SetPosition({1.5f + 2.2f * static_cast<float>(i % 5), i < 5 ? 2.0f : 6.5f, 0});
    o->transform->SetLocalEulerZ(static_cast<float>(i) * 17.0f);
    o->size = {1.2f, 0.8f};
    furniture.push_back(o);
  }
  if (!surface->BuildNavMesh()) {
    state.SkipWithError("the room could not be built");
    return;
  }
  // Read before the loop, while it still holds the count of the full build; later bakes replace
  // it.
  const int tiles = surface->lastBakedTiles();
  int moved = 0;
  long long rebaked = 0;
  bench::TimeSideBySide(
      state,
      [&] {
        const int k = moved % 10;
        engine::Transform* t = furniture[static_cast<std::size_t>(k)]->transform;
        const engine::Vector3 at = t->position();
        // Pieces take turns, and the direction flips after each round of ten. Piece 3 goes from x
        // = 8.1 to 9.1 on move 3 and back on move 13, so the furniture never drifts out of the
        // room, while its angle goes on from 39 to 169 degrees.
        t->SetPosition({at.x + ((moved / 10) % 2 == 0 ? 1.0f : -1.0f), at.y, 0});
        t->SetLocalEulerZ(static_cast<float>(moved) * 13.0f);
        ++moved;
        if (!surface->UpdateNavMesh()) state.SkipWithError("the room could not be updated");
        // Has to be read right after the update, before the baseline's full bake changes the
        // count.
        rebaked += surface->lastBakedTiles();
      },
      [&] {
        // Bakes the layout the update has just handled, on the same surface, so the next update
        // starts from a fully baked mesh.
        if (!surface->BuildNavMesh()) state.SkipWithError("the room could not be built");
      });
  state.SetLabel("beside the full bake");
  state.counters["tiles"] = tiles;
  // The average number of tiles an update baked, to be read against the full room's "tiles"; 0
  // when no iteration ran.
  state.counters["tiles_per_rebuild"] = moved > 0 ? static_cast<double>(rebaked) / moved : 0.0;
  state.counters["polygons"] = surface->polygonCount();
}
BENCHMARK(BM_CabinMeshRebuild)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
