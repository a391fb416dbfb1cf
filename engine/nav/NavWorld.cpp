/*
 * Keeps one navigation mesh for the engine, with the Detour query and crowd that run on it, and
 * moves agents across it. A surface bakes the mesh through Build or BuildChanged, which hand over
 * to the new mesh and then put the agents back in a crowd. Each frame Update takes in transforms
 * moved from outside, steers agents on their last stretch, steps the crowd and writes positions
 * back. Crowd and query point into the mesh, so they are freed before it. An agent's idx is its
 * crowd slot, and -1 means it is not on the mesh.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/EngineBound.h"
#include "engine/Log.h"

namespace engine::detail {

namespace {

EngineBound<NavWorld> gWorld;

// The size of the query's node pool. A search that runs out of nodes still succeeds, but with the
// best route found so far, which Path then reports as partial.
constexpr int kMaxNodes = 2048;
// Given to the crowd at init, which sizes its neighbour grid and its search box for placing agents
// from it.
constexpr float kMaxAgentRadius = 2.5f;
// Others within this many seconds of walking, body to body, push an agent away.
constexpr float kSeparateSeconds = 1.0f;
// How near an agent must come to its stopping point to have arrived.
constexpr float kArrive = 1e-3f;
// Limits both the polygons of a route and its corners. The buffers sit on the stack: 256 corners
// of three floats take 3072 bytes.
constexpr int kMaxStraightPath = 256;

// Game y goes into Detour's z slot and the height is 0, the plane the mesh is baked in. Game z is
// lost here, so FromNav has to be given it again.
void ToNav(Vector3 p, float out[3]) {
  out[0] = p.x;
  out[1] = 0.0f;
  out[2] = p.y;
}
Vector3 FromNav(const float* p, float z) { return {p[0], p[2], z}; }
float Dist2D(const float* a, const float* b) {
  const float dx = a[0] - b[0], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavWorld::NavWorld() {
  // Detour lets a polygon through when it shares at least one flag with the include mask and none
  // with the exclude mask, so this accepts each polygon that has some flag set.
  filter_.setIncludeFlags(0xffff);
  filter_.setExcludeFlags(0);
}

NavWorld::~NavWorld() {
  // Agents may outlive the world. With their pointer cleared, their own destructor returns early
  // instead of reaching into freed state.
  for (auto& s : agents_) s->agent->state_ = nullptr;
  // The crowd and the query go here in the body, before the mesh, which is a member and is
  // destroyed after the body ends.
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

NavWorld& Navigation() {
  return gWorld.Get([](Engine& engine, const std::shared_ptr<NavWorld>& w) {
    // The callback holds a shared pointer, so the world lives at least as long as the engine keeps
    // this system.
    engine.AddSystem(FramePhase::AfterUpdate, [w] { w->Update(Time::deltaTime()); });
  });
}

// Can give null, so callers test the result. Read-only questions and teardown use this rather than
// Navigation.
NavWorld* NavigationIfPresent() { return gWorld.IfPresent(); }

// ---------------------------------------------------------------- the mesh

std::vector<NavArea> NavWorld::WorldAreas(const NavMeshSurface2D& surface) {
  // Outlines are stored in the surface's local space and baked in world space. A surface that has
  // moved therefore gives different areas, which SameSettings sees as a change.
  std::vector<NavArea> areas;
  for (const NavArea& a : surface.areas) {
    NavArea w;
    for (const Vector2& p : a.outline) w.outline.push_back(surface.transform->TransformPoint({p.x, p.y, 0}).xy());
    for (const Outline& hole : a.holes) {
      Outline h;
      for (const Vector2& p : hole) h.push_back(surface.transform->TransformPoint({p.x, p.y, 0}).xy());
      w.holes.push_back(std::move(h));
    }
    areas.push_back(std::move(w));
  }
  return areas;
}

std::vector<NavWorld::BakedObstacle> NavWorld::CurrentObstacles() {
  std::vector<BakedObstacle> out;
  for (NavMeshObstacle2D* o : Object::FindObjectsOfType<NavMeshObstacle2D>()) {
    out.push_back({o->GetInstanceID(), MakeNavObstacle(o->WorldOutline())});
  }
  // BuildChanged walks the old and new lists side by side and needs both in rising id order.
  std::sort(out.begin(), out.end(), [](const BakedObstacle& a, const BakedObstacle& b) { return a.id < b.id; });
  return out;
}

bool NavWorld::SameSettings(const NavMeshSurface2D& surface, const std::vector<NavArea>& areas) const {
  // The tile size is compared as TileCells gives it, so two requested sizes that come out the same
  // do not force a full bake.
  return areas == bakedAreas_ && surface.agentRadius == agentRadius_ && surface.cellSize == grid_.cellSize &&
         TileCells(surface.tileSize) == grid_.tileCells;
}

// Everything that can fail in baking happens before the first member is changed, so a false return
// leaves the old mesh, query and crowd in use.
bool NavWorld::Build(NavMeshSurface2D& surface, std::string& error) {
  std::vector<NavArea> areas = WorldAreas(surface);
  std::vector<BakedObstacle> obstacles = CurrentObstacles();
  FullBake baked;
  if (TileCells(surface.tileSize) == 0) {
    std::vector<Outline> outlines;
    outlines.reserve(obstacles.size());
    for (const BakedObstacle& o : obstacles) outlines.push_back(o.shape.outline);
    BakedMesh whole = BakeNavMesh(areas, outlines, surface.agentRadius, surface.cellSize, error);
    if (whole.data == nullptr) return false;
    baked.mesh.reset(dtAllocNavMesh());
    if (!baked.mesh || dtStatusFailed(baked.mesh->init(whole.data, whole.size, DT_TILE_FREE_DATA))) {
      dtFree(whole.data);
      error = "the Detour mesh could not be loaded";
      return false;
    }
    baked.grid.cellSize = surface.cellSize;
    baked.grid.tileCells = 0;
    // The single piece is recorded as a grid of one tile, so the tile counts below work for both
    // kinds. The tileCells of 0 is what tells BuildChanged it cannot be updated in part.
    baked.grid.tilesX = baked.grid.tilesY = 1;
    baked.tilePolygons = {whole.polygons};
    baked.polygons = whole.polygons;
  } else {
    std::vector<NavObstacle> shapes;
    shapes.reserve(obstacles.size());
    for (const BakedObstacle& o : obstacles) shapes.push_back(o.shape);
    if (!BakeTiledNavMesh(areas, shapes, surface.agentRadius, surface.cellSize, surface.tileSize, baked, error)) {
      return false;
    }
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // The query keeps the mesh's raw address. Moving the owning pointer into mesh_ later does not
  // change that address, so the query stays valid.
  if (query == nullptr || dtStatusFailed(query->init(baked.mesh.get(), kMaxNodes))) {
    dtFreeNavMeshQuery(query);
    error = "the mesh query could not be made";
    return false;
  }
  // Agents leave the old crowd before its mesh goes.
  for (auto& s : agents_) s->idx = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  // This assignment frees the old mesh, so the old crowd and query must already be gone.
  mesh_ = std::move(baked.mesh);
  query_ = query;
  polygons_ = baked.polygons;
  agentRadius_ = surface.agentRadius;
  surface_ = &surface;
  grid_ = std::move(baked.grid);
  tilePolygons_ = std::move(baked.tilePolygons);
  bakedAreas_ = std::move(areas);
  bakedObstacles_ = std::move(obstacles);
  lastBakedTiles_ = grid_.tilesX * grid_.tilesY;
  // Leaves room to grow before Place has to remake the crowd: 10 agents get 64 slots, 40 agents
  // get 80.
  MakeCrowd(std::max<int>(64, static_cast<int>(agents_.size()) * 2));
  PlaceAgentsAgain();
  return true;
}

bool NavWorld::BuildChanged(NavMeshSurface2D& surface, std::string& error) {
  // Only a tiled mesh baked for this same surface can be patched. Anything else is baked whole.
  if (!mesh_ || surface_.get() != &surface || grid_.tileCells == 0) return Build(surface, error);
  std::vector<NavArea> areas = WorldAreas(surface);
  if (!SameSettings(surface, areas)) return Build(surface, error);

  // The tiles under every obstacle added, taken away or changed, at its old
  // place and its new one.
  std::vector<BakedObstacle> now = CurrentObstacles();
  std::vector<char> dirty(tilePolygons_.size(), 0);
  const auto reach = [&](const NavObstacle& o) {
    const TileRange r = TilesReached(grid_, o.minX, o.minY, o.maxX, o.maxY);
    for (int ty = r.y0; ty <= r.y1; ++ty) {
      for (int tx = r.x0; tx <= r.x1; ++tx) dirty[CellIndex(tx, ty, grid_.tilesX)] = 1;
    }
  };
  // Merges two lists sorted by id. With old ids 3, 5, 9 and new ids 3, 9, 12, obstacle 5 marks the
  // tiles at its old place, 12 marks those at its new one, and 3 and 9 mark tiles only if their
  // outlines differ.
  std::size_t i = 0, j = 0;
  while (i < bakedObstacles_.size() || j < now.size()) {
    if (j == now.size() || (i < bakedObstacles_.size() && bakedObstacles_[i].id < now[j].id)) {
      reach(bakedObstacles_[i++].shape);
    } else if (i == bakedObstacles_.size() || now[j].id < bakedObstacles_[i].id) {
      reach(now[j++].shape);
    } else {
      if (bakedObstacles_[i].shape.outline != now[j].shape.outline) {
        reach(bakedObstacles_[i].shape);
        reach(now[j].shape);
      }
      ++i;
      ++j;
    }
  }

  // Every tile is baked before any goes in, so a failure leaves the mesh as it was.
  std::vector<NavObstacle> shapes;
  shapes.reserve(now.size());
  for (const BakedObstacle& o : now) shapes.push_back(o.shape);
  // Until PutTile takes a tile, its data belongs to this list, so each early return has to free
  // it. PutTile frees a tile it refuses, which is why the failure path below starts at the one
  // after it.
  struct Fresh {
    int tx, ty;
    BakedTile tile;
  };
  std::vector<Fresh> fresh;
  const auto drop = [&fresh] {
    for (Fresh& f : fresh) dtFree(f.tile.data);
  };
  int polygons = polygons_;
  for (int ty = 0; ty < grid_.tilesY; ++ty) {
    for (int tx = 0; tx < grid_.tilesX; ++tx) {
      const std::size_t k = CellIndex(tx, ty, grid_.tilesX);
      if (dirty[k] == 0) continue;
      BakedTile tile;
      if (!BakeTile(grid_, tx, ty, shapes, tile, error)) {
        drop();
        return false;
      }
      // Only the difference counts: with 120 polygons in the mesh, a tile going from 8 to 5 gives
      // 117. The stored totals are not touched until the tiles are in.
      polygons += tile.polygons - tilePolygons_[k];
      fresh.push_back({tx, ty, tile});
    }
  }
  // A mesh without polygons counts as a failed bake. The stored obstacles stay as they were too,
  // so the next update compares against what the mesh really holds.
  if (polygons == 0) {
    drop();
    error = "nothing walkable is left once the obstacles and the agent radius are taken away";
    return false;
  }
  for (std::size_t f = 0; f < fresh.size(); ++f) {
    const Fresh& piece = fresh[f];
    if (!PutTile(*mesh_, piece.tx, piece.ty, piece.tile, error)) {
      // The mesh is part old and part new: it is baked again whole (and,
      // should that fail too, by the next update).
      for (std::size_t rest = f + 1; rest < fresh.size(); ++rest) dtFree(fresh[rest].tile.data);
      // With the stored areas emptied, SameSettings finds a change at the next update if the build
      // below fails and leaves them so.
      bakedAreas_.clear();
      return Build(surface, error);
    }
    tilePolygons_[CellIndex(piece.tx, piece.ty, grid_.tilesX)] = piece.tile.polygons;
  }
  polygons_ = polygons;
  bakedObstacles_ = std::move(now);
  lastBakedTiles_ = static_cast<int>(fresh.size());
  // No tile changed, so the agents' routes still hold and nobody has to plan again.
  if (fresh.empty()) return true;
  // Routes are kept as polygon references, and those into a replaced tile are no longer valid. Any
  // route may cross such a tile, so all agents are taken out and put back.
  for (auto& s : agents_) Unplace(*s);
  PlaceAgentsAgain();
  return true;
}

// Expects every agent to be out of the crowd already, with idx at -1. Otherwise Place would give
// an agent a second slot and lose track of the first.
void NavWorld::PlaceAgentsAgain() {
  for (auto& s : agents_) {
    Place(*s);
    s->finalApproach = false;
    // Walking agents plan again, and so do those that stopped short of a destination they could not reach.
    const bool shortOfIt = s->arrived && s->status != NavMeshPathStatus::PathComplete;
    // A destination that was off the old mesh is tried again as well: Request leaves arrived false
    // when it fails, and the point first asked for is kept in requested.
    if (s->hasTarget && (!s->arrived || shortOfIt) && s->idx >= 0) {
      Request(*s);
      // Request gives the crowd a target to walk to, so a stopped agent has to be halted again
      // after it.
      if (s->agent->isStopped()) SetStopped(*s, true);
    }
  }
}

// Agents stay registered with idx -1, and keep their destinations, so the next Build can put them
// back and send them on.
void NavWorld::Clear() {
  for (auto& s : agents_) s->idx = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  mesh_.reset();
  polygons_ = 0;
  surface_ = nullptr;
  grid_ = {};
  bakedAreas_.clear();
  bakedObstacles_.clear();
  tilePolygons_.clear();
  lastBakedTiles_ = 0;
}

void NavWorld::MakeCrowd(int capacity) {
  crowd_ = dtAllocCrowd();
  crowdCapacity_ = capacity;
  if (crowd_ == nullptr || !crowd_->init(capacity, kMaxAgentRadius, mesh_.get())) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    Log::Error("Navigation: the agent crowd could not be made; agents stay where they are.");
    return;
  }
  // Avoidance settings from low to high quality (the same four Detour's own tools offer).
  struct Quality {
    unsigned char divs, rings, depth;
  };
  const Quality qualities[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  // A copy, so the loop can overwrite slot 0 and still start from the same base values. PushParams
  // picks slot 3, the finest of the four.
  dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  for (int i = 0; i < 4; ++i) {
    p.adaptiveDivs = qualities[i].divs;
    p.adaptiveRings = qualities[i].rings;
    p.adaptiveDepth = qualities[i].depth;
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
}

// How far from the end velocity steering takes over: the stopping distance, plus the larger of two
// radii and the braking distance v²/2a, plus a margin. Speed 3.5, acceleration 8, radius 0.5 and
// no stopping distance give max(1.0, 0.77) + 0.05 = 1.05. At speed 6 braking needs 2.25, so it is
// 2.30.
float NavWorld::FinalStretch(const NavMeshAgent& a) {
  const float braking = a.speed * a.speed / (2.0f * std::max(0.01f, a.acceleration));
  return std::max(0.0f, a.stoppingDistance) + std::max(2.0f * std::max(0.01f, a.radius), braking) + 0.05f;
}

// The mesh ends an agent radius short of walls and obstacles, so a point right at a wall must
// still find it. A radius of 0.5 gives 1.5, and 0.2 gives the minimum of 1.
float NavWorld::SampleReach() const { return std::max(1.0f, 2.0f * agentRadius_ + 0.5f); }

bool NavWorld::Sample(Vector3 point, float reach, float out[3], dtPolyRef* ref) const {
  if (query_ == nullptr) return false;
  float p[3];
  ToNav(point, p);
  const float ext[3] = {reach, 1.0f, reach};
  dtPolyRef r = 0;
  // Finding nothing is not an error to Detour: the status is success and the reference 0, so both
  // are checked.
  if (dtStatusFailed(query_->findNearestPoly(p, ext, &filter_, &r, out)) || r == 0) return false;
  // The search covers a box, whose corners lie farther out than reach: with 1.5 they are about
  // 2.12 away. This cuts it down to a circle.
  if (Dist2D(p, out) > reach) return false;
  if (ref != nullptr) *ref = r;
  return true;
}

NavMeshPathStatus NavWorld::Path(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  float a[3], b[3];
  dtPolyRef ra = 0, rb = 0;
  if (!Sample(from, SampleReach(), a, &ra) || !Sample(to, SampleReach(), b, &rb)) return NavMeshPathStatus::PathInvalid;
  dtPolyRef polys[kMaxStraightPath];
  int n = 0;
  const dtStatus st = query_->findPath(ra, rb, a, b, &filter_, polys, &n, kMaxStraightPath);
  if (dtStatusFailed(st) || n == 0) return NavMeshPathStatus::PathInvalid;
  float end[3];
  dtVcopy(end, b);
  // When the goal cannot be reached, Detour returns the route that gets nearest and still reports
  // success. Only the last polygon tells the difference. A route cut off at the buffer's length
  // also ends elsewhere and counts as partial.
  const bool partial = polys[n - 1] != rb;
  // The straight path has to end inside the last polygon of the route, so the goal is pulled to
  // the nearest point there.
  if (partial) query_->closestPointOnPoly(polys[n - 1], b, end, nullptr);
  float pts[kMaxStraightPath * 3];
  int np = 0;
  query_->findStraightPath(a, end, polys, n, pts, nullptr, nullptr, &np, kMaxStraightPath);
  for (int i = 0; i < np; ++i) corners.push_back(FromNav(&pts[i * 3], from.z));
  return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// ---------------------------------------------------------------- agents

void NavWorld::AddAgent(NavMeshAgent* a) {
  if (a->state_ != nullptr) return;
  // The agent keeps a raw pointer to its state. Each state is allocated on its own, so that
  // pointer survives the vector growing.
  auto s = std::make_unique<AgentState>();
  s->agent = a;
  a->state_ = s.get();
  AgentState& raw = *s;
  // Goes into the list before Place, which compares the list's size with the crowd's capacity to
  // tell whether the crowd is full.
  agents_.push_back(std::move(s));
  Place(raw);
}

void NavWorld::RemoveAgent(NavMeshAgent* a) {
  AgentState* s = a->state_;
  if (s == nullptr) return;
  Unplace(*s);
  a->state_ = nullptr;
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [s](const std::unique_ptr<AgentState>& p) { return p.get() == s; }),
                agents_.end());
}

// The smallest free space between this agent's edge and a walking neighbour's. Centres 2 apart
// (stored as 4) with radii 0.5 and 0.4 give 1.1. It is negative when they overlap and infinite
// when no neighbour walks. Neighbours are those found in the last crowd step.
float NavWorld::NearestGap(const dtCrowdAgent& ag) const {
  float gap = std::numeric_limits<float>::infinity();
  for (int i = 0; i < ag.nneis; ++i) {
    const dtCrowdAgent* other = crowd_->getAgent(ag.neis[i].idx);
    if (other == nullptr) continue;
    // Only walkers count: avoidance steers around one who stands, and keeping
    // a distance from it as well can hold an agent in a doorway for good.
    if (dtVlenSqr(other->vel) == 0.0f) continue;
    // The crowd keeps squared distances.
    gap = std::min(gap, std::sqrt(ag.neis[i].dist) - ag.params.radius - other->params.radius);
  }
  return gap;
}

// Runs for each placed agent every frame, and passes settings to the crowd only when one has
// changed. Place forces it, because a new slot has only a radius and a height.
void NavWorld::PushParams(AgentState& s, bool force) {
  NavMeshAgent* a = s.agent;
  // The mesh already keeps agents their radius away from walls, so steering
  // around walls as well only slows an agent along them: avoidance is on
  // while other agents are near. An agent that has arrived does not move:
  // it plans no avoiding either.
  const dtCrowdAgent* ag = CrowdAgent(s);
  const bool avoid = a->avoidOthers && ag != nullptr && ag->nneis > 0 && !s.arrived;
  // Walking agents also keep a distance from other walking agents within a
  // second's walk of them. Only then: the crowd's separation pushes an agent away from a
  // lone neighbour anywhere in its query range (a dozen radii, through
  // walls) at a full unit a second, so an agent with someone standing in the
  // next room drifts off its way into the furniture and stalls there. On
  // the last stretch the push would outweigh the slow final steps and leave
  // an agent standing short of its stop, so it is off there.
  const float gap = ag != nullptr ? NearestGap(*ag) : std::numeric_limits<float>::infinity();
  // The distance walked in kSeparateSeconds, but at least the radius: speed 3.5 gives 3.5, while
  // speed 0.3 with radius 0.5 gives 0.5.
  const float reach = std::max(std::max(0.01f, a->radius), std::max(0.0f, a->speed) * kSeparateSeconds);
  const bool separate = gap < reach && !s.finalApproach;
  if (!force && a->speed == s.pushedSpeed && a->acceleration == s.pushedAcceleration && a->radius == s.pushedRadius &&
      a->height == s.pushedHeight && avoid == s.pushedAvoidance && separate == s.pushedSeparation)
    return;
  // The raw fields are remembered, not the clamped ones sent below, so a negative speed does not
  // look like a change every frame.
  s.pushedAvoidance = avoid;
  s.pushedSeparation = separate;
  s.pushedSpeed = a->speed;
  s.pushedAcceleration = a->acceleration;
  s.pushedRadius = a->radius;
  s.pushedHeight = a->height;
  if (crowd_ == nullptr || s.idx < 0) return;
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a->radius);
  p.height = std::max(0.01f, a->height);
  p.maxAcceleration = std::max(0.0f, a->acceleration);
  p.maxSpeed = std::max(0.0f, a->speed);
  // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 units and
  // shortens its route over up to 15.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0) | (separate ? DT_CROWD_SEPARATION : 0);
  p.obstacleAvoidanceType = 3;
  p.queryFilterType = 0;
  crowd_->updateAgentParameters(s.idx, &p);
}

void NavWorld::Place(AgentState& s) {
  s.seenVersion = s.agent->transform->worldVersion();
  if (crowd_ == nullptr) return;
  float p[3];
  ToNav(s.agent->transform->position(), p);
  dtCrowdAgentParams params{};
  params.radius = std::max(0.01f, s.agent->radius);
  params.height = std::max(0.01f, s.agent->height);
  s.idx = crowd_->addAgent(p, &params);
  // A negative slot means there was no free one. A missing mesh is reported through the agent's
  // state further down instead.
  if (s.idx < 0 && static_cast<int>(agents_.size()) >= crowdCapacity_) {
    // The crowd is full: a bigger one, with everyone put back.
    for (auto& other : agents_) other->idx = -1;
    dtFreeCrowd(crowd_);
    MakeCrowd(crowdCapacity_ * 2);
    for (auto& other : agents_) {
      // This agent is still without a slot and is added after the others. Placing it here as well
      // would give it two.
      if (other.get() == &s) continue;
      Place(*other);
      if (other->hasTarget && !other->arrived) Request(*other);
    }
    if (crowd_ != nullptr) s.idx = crowd_->addAgent(p, &params);
  }
  if (s.idx < 0) return;
  const dtCrowdAgent* ag = crowd_->getAgent(s.idx);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // No mesh near it: it is not on the mesh until it is put somewhere else.
    crowd_->removeAgent(s.idx);
    s.idx = -1;
    return;
  }
  PushParams(s, true);
}

void NavWorld::Unplace(AgentState& s) {
  if (crowd_ != nullptr && s.idx >= 0) crowd_->removeAgent(s.idx);
  s.idx = -1;
}

// The pointer is good only until the crowd is remade, which Build and Place can do, so use it at
// once and do not store it.
const dtCrowdAgent* NavWorld::CrowdAgent(const AgentState& s) const {
  if (crowd_ == nullptr || s.idx < 0) return nullptr;
  return crowd_->getAgent(s.idx);
}

// Starts planning towards the point asked for, moved onto the mesh. Success only means the crowd
// took the request: pending stays set until Update sees the crowd find or fail the route.
bool NavWorld::Request(AgentState& s) {
  float t[3];
  dtPolyRef ref = 0;
  s.finalApproach = false;
  s.arrived = false;
  if (!Sample(s.requested, SampleReach(), t, &ref)) {
    s.status = NavMeshPathStatus::PathInvalid;
    s.pending = false;
    s.hasPath = false;
    // Drops any earlier target, so the agent does not go on walking to the old destination after a
    // new one failed.
    if (crowd_ != nullptr && s.idx >= 0) crowd_->resetMoveTarget(s.idx);
    return false;
  }
  dtVcopy(s.target, t);
  if (!crowd_->requestMoveTarget(s.idx, ref, t)) {
    s.status = NavMeshPathStatus::PathInvalid;
    s.pending = false;
    s.hasPath = false;
    return false;
  }
  s.pending = true;
  s.hasPath = false;
  return true;
}

bool NavWorld::SetDestination(AgentState& s, Vector3 target) {
  if (crowd_ == nullptr || s.idx < 0) return false;
  s.requested = target;
  // Stays set even when the request fails, so a later bake that brings mesh near the point can
  // still send the agent there.
  s.hasTarget = true;
  const bool ok = Request(s);
  if (ok && s.agent->isStopped()) SetStopped(s, true);
  return ok;
}

void NavWorld::SetStopped(AgentState& s, bool stopped) {
  if (crowd_ == nullptr || s.idx < 0) return;
  if (stopped) {
    const float zero[3] = {0, 0, 0};
    // A velocity request takes the place of the move target in the crowd, so carrying on later
    // needs a whole new Request.
    crowd_->requestMoveVelocity(s.idx, zero);
    s.finalApproach = false;
  } else if (s.hasTarget && !s.arrived && s.status != NavMeshPathStatus::PathInvalid) {
    Request(s);
  }
}

void NavWorld::ResetPath(AgentState& s) {
  s.hasTarget = false;
  s.hasPath = false;
  s.pending = false;
  s.arrived = false;
  s.finalApproach = false;
  s.status = NavMeshPathStatus::PathComplete;
  if (crowd_ != nullptr && s.idx >= 0) crowd_->resetMoveTarget(s.idx);
}

bool NavWorld::Warp(AgentState& s, Vector3 position) {
  // Comes before Unplace, since clearing the crowd's target needs the slot.
  ResetPath(s);
  Unplace(s);
  float p[3];
  if (!Sample(position, SampleReach(), p, nullptr)) {
    // Notes the current version so that Update does not put the agent back at once. It stays off
    // the mesh until its transform changes or the agents are placed again.
    s.seenVersion = s.agent->transform->worldVersion();
    return false;
  }
  Transform* t = s.agent->transform;
  // The transform moves first, because Place reads the position from it and records its version.
  // Update then does not take the warp for an outside move.
  t->SetPosition({p[0], p[2], t->position().z});
  Place(s);
  return s.idx >= 0;
}

float NavWorld::RemainingDistance(const AgentState& s) const {
  if (!s.hasTarget || s.status == NavMeshPathStatus::PathInvalid) return 0.0f;
  // Infinite while the route is unknown, so a check such as "less than 0.5 left" cannot pass
  // before planning is done.
  if (s.pending) return std::numeric_limits<float>::infinity();
  const dtCrowdAgent* ag = CrowdAgent(s);
  if (ag == nullptr) return 0.0f;
  // In these states the agent is not following the crowd's route, so the straight line to the
  // stored end is measured.
  if (s.arrived || s.finalApproach || s.agent->isStopped()) {
    const float d = Dist2D(ag->npos, s.pathEnd);
    // Arrival allows a small error, so the result is capped: an arrived agent never reports more
    // than its stopping distance.
    return s.arrived ? std::min(d, std::max(0.0f, s.agent->stoppingDistance)) : d;
  }
  float pts[kMaxStraightPath * 3];
  int n = 0;
  query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(), pts,
                           nullptr, nullptr, &n, kMaxStraightPath);
  float total = 0;
  for (int i = 1; i < n; ++i) total += Dist2D(&pts[(i - 1) * 3], &pts[i * 3]);
  return total;
}

std::vector<Vector3> NavWorld::Corners(const AgentState& s) const {
  std::vector<Vector3> out;
  const dtCrowdAgent* ag = CrowdAgent(s);
  if (ag == nullptr || !s.hasPath) return out;
  const float z = s.agent->transform->position().z;
  if (s.arrived || s.finalApproach) {
    out.push_back(FromNav(ag->npos, z));
    out.push_back(FromNav(s.pathEnd, z));
    return out;
  }
  float pts[kMaxStraightPath * 3];
  int n = 0;
  query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(), pts,
                           nullptr, nullptr, &n, kMaxStraightPath);
  for (int i = 0; i < n; ++i) out.push_back(FromNav(&pts[i * 3], z));
  return out;
}

void NavWorld::Arrive(AgentState& s) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(s.idx);
  const float stop = std::max(0.0f, s.agent->stoppingDistance);
  const float d = Dist2D(ag->npos, s.pathEnd);
  if (d > stop && d > 0) {
    // The last small step, so the distance left is within the stopping distance.
    float to[3];
    // Goes just far enough: 0.8 away with a stopping distance of 0.5 gives 0.3 / 0.8 = 0.375 of
    // the way, which leaves 0.5.
    dtVlerp(to, ag->npos, s.pathEnd, (d - stop) / d);
    // Moving through the corridor keeps the step on the mesh and the agent's polygon in line with
    // its position. Writing npos alone would do neither.
    ag->corridor.movePosition(to, query_, &filter_);
    dtVcopy(ag->npos, ag->corridor.getPos());
  }
  crowd_->resetMoveTarget(s.idx);
  // Besides halting the agent, a velocity of exactly zero is how NearestGap knows that someone is
  // standing, so others stop keeping their distance from it.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  s.arrived = true;
  s.finalApproach = false;
}

void NavWorld::Update(float dt) {
  if (crowd_ == nullptr || dt <= 0) return;
  // Transforms moved by code put their agents there; destinations are kept.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    AgentState& s = *agents_[i];
    if (!s.agent->isActiveAndEnabled()) continue;
    // The version is recorded after each write-back, so a difference here means something else
    // changed the transform since then.
    if (s.agent->transform->worldVersion() != s.seenVersion) {
      Unplace(s);
      Place(s);
      if (s.idx >= 0 && s.hasTarget && !s.arrived) {
        Request(s);
        if (s.agent->isStopped()) SetStopped(s, true);
      }
    }
    if (s.idx < 0) continue;
    PushParams(s, false);
    if (!s.hasTarget || s.arrived || s.agent->isStopped() || s.pending || s.status == NavMeshPathStatus::PathInvalid) {
      continue;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(s.idx);
    // One corner left, flagged as the end, means a straight run to the goal with no bend before
    // it. Being near alone would not do, as the goal may lie behind a wall.
    if (!s.finalApproach && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
        (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0 && Dist2D(ag->npos, &ag->cornerVerts[0]) <= FinalStretch(*s.agent)) {
      // The end is in sight and near: from here the agent is steered by
      // velocity, so it brakes to a stop at its stopping point instead of
      // creeping in (the crowd slows agents ever more within two radii of
      // the end and never quite gets there).
      s.finalApproach = true;
      dtVcopy(s.pathEnd, &ag->cornerVerts[0]);
      // Sent again now, so separation is already off in this frame's crowd step.
      PushParams(s, false);
    }
    if (!s.finalApproach) continue;
    const float d = Dist2D(ag->npos, s.pathEnd);
    const float left = d - std::max(0.0f, s.agent->stoppingDistance);
    if (left <= kArrive) {
      Arrive(s);
      continue;
    }
    float v = std::max(0.0f, s.agent->speed);
    // The highest speed from which the agent can still stop in the distance left, √(2·a·left).
    // With acceleration 8, 1 unit left allows 4 and 0.25 allows 2.
    if (s.agent->autoBraking) v = std::min(v, std::sqrt(2.0f * std::max(0.01f, s.agent->acceleration) * left));
    // Never faster than covers the rest in this one step, so the agent does not overshoot: 0.02
    // left at dt 0.016 allows 1.25.
    v = std::min(v, left / dt);
    float vel[3];
    dtVsub(vel, s.pathEnd, ag->npos);
    vel[1] = 0;
    // The vector is d long, so v / d scales it to speed v. The test avoids dividing by zero.
    dtVscale(vel, vel, d > 0 ? v / d : 0.0f);
    crowd_->requestMoveVelocity(s.idx, vel);
  }

  crowd_->update(dt, nullptr);

  for (std::size_t i = 0; i < agents_.size(); ++i) {
    AgentState& s = *agents_[i];
    if (s.idx < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(s.idx);
    if (s.pending) {
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        s.pending = false;
        s.hasPath = true;
        s.status = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        // For a partial route this is the nearest point that can be reached, not the destination,
        // so arriving and the remaining distance are measured to there.
        dtVcopy(s.pathEnd, ag->corridor.getTarget());
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        s.pending = false;
        s.hasPath = false;
        s.status = NavMeshPathStatus::PathInvalid;
      }
    }
    if (s.finalApproach) {
      // The end of the way may need no more movement at all.
      const float left = Dist2D(ag->npos, s.pathEnd) - std::max(0.0f, s.agent->stoppingDistance);
      if (left <= kArrive) Arrive(s);
    }
    Transform* t = s.agent->transform;
    const Vector3 cur = t->position();
    // An agent that has not moved leaves its transform and version alone. Game z is carried over,
    // since the crowd knows only the plane.
    if (cur.x != ag->npos[0] || cur.y != ag->npos[2]) t->SetPosition({ag->npos[0], ag->npos[2], cur.z});
    s.seenVersion = t->worldVersion();
  }
}

}  // namespace engine::detail

namespace engine {

// ---------------------------------------------------------------- components

bool NavMeshSurface2D::BuildNavMesh() { return Bake(false); }

bool NavMeshSurface2D::UpdateNavMesh() { return Bake(true); }

bool NavMeshSurface2D::Bake(bool onlyChanged) {
  std::string error;
  detail::NavWorld& world = detail::Navigation();
  if (!(onlyChanged ? world.BuildChanged(*this, error) : world.Build(*this, error))) {
    lastError_ = error;
    Log::Error("The navigation mesh of " + gameObject->name + " could not be built: " + error + ".", gameObject);
    return false;
  }
  lastError_.clear();
  built_ = true;
  return true;
}

// The world holds one mesh, that of the last surface to bake. A bake by another surface makes this
// false.
bool NavMeshSurface2D::hasNavMesh() const {
  auto* w = detail::NavigationIfPresent();
  return w != nullptr && w->surface() == this && w->hasMesh();
}

int NavMeshSurface2D::polygonCount() const { return hasNavMesh() ? detail::NavigationIfPresent()->polygonCount() : 0; }

int NavMeshSurface2D::lastBakedTiles() const {
  return hasNavMesh() ? detail::NavigationIfPresent()->lastBakedTiles() : 0;
}

// The first build waits for the first frame, so the builder that added the
// surface has given its areas by then; later activations build at once.
void NavMeshSurface2D::Start() {
  started_ = true;
  if (buildOnEnable && !areas.empty()) BuildNavMesh();
}

void NavMeshSurface2D::OnEnable() {
  if (started_ && buildOnEnable && !areas.empty()) BuildNavMesh();
}

void NavMeshSurface2D::OnDisable() {
  // Only the surface whose mesh is in use may clear it. Otherwise disabling one surface would take
  // away another's mesh.
  if (auto* w = detail::NavigationIfPresent(); w != nullptr && w->surface() == this) w->Clear();
}

NavMeshSurface2D::~NavMeshSurface2D() {
  if (auto* w = detail::NavigationIfPresent(); w != nullptr && w->surface() == this) w->Clear();
}

Outline NavMeshObstacle2D::WorldOutline() const {
  Outline local;
  if (shape == Shape::Box) {
    // Absolute values keep the corners in the same turning order when a size is negative.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    local = {{center.x - hx, center.y - hy}, {center.x + hx, center.y - hy}, {center.x + hx, center.y + hy},
             {center.x - hx, center.y + hy}};
  } else if (shape == Shape::Circle) {
    // The corners lie on the circle, so the carved shape is slightly smaller: for radius 1 the
    // middle of a side is about 0.98 from the centre.
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i) {
      const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kSides;
      local.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
  } else {
    for (const Vector2& p : points) local.push_back(p + center);
  }
  Outline world;
  world.reserve(local.size());
  // The corners go through the transform one by one, so rotation and scale carry over, and a
  // scaled circle may become an oval.
  for (const Vector2& p : local) world.push_back(transform->TransformPoint({p.x, p.y, 0}).xy());
  return world;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (state_ == nullptr) return false;
  return detail::Navigation().SetDestination(*state_, target);
}

Vector3 NavMeshAgent::destination() const {
  if (state_ == nullptr || !state_->hasTarget) return transform->position();
  const Vector3 p = transform->position();
  return {state_->target[0], state_->target[2], p.z};
}

bool NavMeshAgent::pathPending() const { return state_ != nullptr && state_->pending; }
bool NavMeshAgent::hasPath() const { return state_ != nullptr && state_->hasPath; }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return state_ != nullptr ? state_->status : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
  auto* w = detail::NavigationIfPresent();
  if (w == nullptr || state_ == nullptr) return 0.0f;
  return w->RemainingDistance(*state_);
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
  auto* w = detail::NavigationIfPresent();
  if (w == nullptr || state_ == nullptr) return {};
  return w->Corners(*state_);
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped_ == stopped) return;
  // Kept even while the agent is not registered. SetDestination and Update read it later, so
  // stopping first and giving a destination afterwards works.
  stopped_ = stopped;
  if (state_ != nullptr) detail::Navigation().SetStopped(*state_, stopped);
}

void NavMeshAgent::ResetPath() {
  if (state_ != nullptr) detail::Navigation().ResetPath(*state_);
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (state_ == nullptr) return false;
  return detail::Navigation().Warp(*state_, position);
}

Vector3 NavMeshAgent::velocity() const {
  auto* w = detail::NavigationIfPresent();
  const dtCrowdAgent* ag = w != nullptr && state_ != nullptr ? w->CrowdAgent(*state_) : nullptr;
  if (ag == nullptr) return {};
  return {ag->vel[0], ag->vel[2], 0};
}

// The velocity the crowd wants for following the route, before avoidance and the acceleration
// limit. What the agent really does is velocity.
Vector3 NavMeshAgent::desiredVelocity() const {
  auto* w = detail::NavigationIfPresent();
  const dtCrowdAgent* ag = w != nullptr && state_ != nullptr ? w->CrowdAgent(*state_) : nullptr;
  if (ag == nullptr) return {};
  return {ag->dvel[0], ag->dvel[2], 0};
}

Vector3 NavMeshAgent::steeringTarget() const {
  auto* w = detail::NavigationIfPresent();
  const dtCrowdAgent* ag = w != nullptr && state_ != nullptr ? w->CrowdAgent(*state_) : nullptr;
  const float z = transform->position().z;
  if (ag == nullptr || !state_->hasPath) return transform->position();
  // The crowd does not refresh its corners for an agent steered by velocity or without a target,
  // so the stored end is used instead.
  if (state_->arrived || state_->finalApproach) return {state_->pathEnd[0], state_->pathEnd[2], z};
  if (ag->ncorners > 0) return {ag->cornerVerts[0], ag->cornerVerts[2], z};
  return transform->position();
}

bool NavMeshAgent::isOnNavMesh() const { return state_ != nullptr && state_->idx >= 0; }

void NavMeshAgent::OnEnable() { detail::Navigation().AddAgent(this); }

void NavMeshAgent::OnDisable() {
  if (auto* w = detail::NavigationIfPresent()) w->RemoveAgent(this);
}

// A null state means the agent was already removed, or the world went first and cleared it.
NavMeshAgent::~NavMeshAgent() {
  if (state_ == nullptr) return;
  if (auto* w = detail::NavigationIfPresent()) w->RemoveAgent(this);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
  // Reset first, so a failed search leaves no values from an earlier call.
  hit = {};
  auto* w = detail::NavigationIfPresent();
  float p[3];
  if (w == nullptr || !w->Sample(point, std::max(0.0f, maxDistance), p, nullptr)) return false;
  hit.position = {p[0], p[2], point.z};
  // Both points have the same z, so this is the distance in the plane.
  hit.distance = (hit.position - point).Magnitude();
  hit.hit = true;
  return true;
}

NavMeshPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
  auto* w = detail::NavigationIfPresent();
  if (w == nullptr) {
    corners.clear();
    return NavMeshPathStatus::PathInvalid;
  }
  return w->Path(from, to, corners);
}

NavMeshSurface2D* NavMesh::activeSurface() {
  auto* w = detail::NavigationIfPresent();
  return w != nullptr ? w->surface() : nullptr;
}

}  // namespace engine
