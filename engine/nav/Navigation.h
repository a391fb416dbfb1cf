#pragma once
// Navigation on Recast, Detour and DetourCrowd, in the game's x/y plane.
//
// A NavMeshSurface2D holds the walkable area of a scene: outlines with
// holes, in its object's local units. BuildNavMesh bakes it at run time,
// carving out every active NavMeshObstacle2D and keeping `agentRadius`
// clear of every edge. After obstacles change (furniture moved),
// UpdateNavMesh bakes the same mesh again, and on a surface baked in tiles
// re-bakes only the tiles the changes reach. One surface is in use at a
// time: the one built last, until it is disabled.
//
// A NavMeshAgent walks its object over that mesh: each frame, after Update
// and the routines, the crowd steers every agent along its path, keeps
// walking agents within a second's walk of each other apart (others, however near
// the crowd counts them, never push), and moves their transforms (z is
// kept). Moving the
// transform by code puts the agent there (keeping its destination).
//
// Paths: SetDestination takes the nearest point on the mesh and plans
// towards it; pathPending is true until the plan is made (usually the next
// frame). A destination that cannot be reached ends in pathStatus
// PathPartial (the agent walks to the nearest point it can reach and stops
// there) or PathInvalid (no point of the mesh near it, or no way at all; the
// agent stays put); it never freezes an agent in "pending". An agent stops
// once its remaining distance is within stoppingDistance, with its velocity
// exactly zero; it keeps its path (hasPath) until a new destination,
// ResetPath or Warp. After a rebuild every agent is put back on the new mesh
// and walking agents plan again, so a way that was blocked and opened (or
// the other way round) is taken into account.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

namespace detail {
class NavWorld;
struct AgentState;
}  // namespace detail

using Outline = std::vector<Vector2>;

// A walkable outline and the holes in it.
struct NavArea {
  Outline outline;
  std::vector<Outline> holes;
  bool operator==(const NavArea&) const = default;
};

class NavMeshSurface2D : public Component {
 public:
  std::vector<NavArea> areas;
  // How far agents keep from edges and obstacles (the mesh is shrunk by it).
  float agentRadius = 0.5f;
  // The grid the area is baked on: finer is truer and slower.
  float cellSize = 0.1f;
  // 0 bakes the mesh in one piece. Above 0 it is baked in square tiles of
  // this many cells a side (16 to 240), and an update re-bakes only the
  // tiles a change reaches: for surfaces whose obstacles move in play.
  int tileSize = 0;
  // Builds at its first frame and whenever it becomes active again (when it has areas).
  bool buildOnEnable = true;

  // Bakes the areas minus the obstacles; false, with the reason in
  // lastError() and the log, when nothing walkable is left (the previous
  // mesh then stays).
  bool BuildNavMesh();
  // The same mesh as BuildNavMesh, re-baking only the tiles under the
  // obstacles that were added, moved, turned, resized or taken away since
  // the last build or update, at their old and their new places (nothing
  // when none changed). Builds in full when this surface's mesh is not the
  // one in use, it is baked in one piece, or its areas, place, radius, cell
  // or tile size changed. Agents are put back on the mesh as after a build.
  // False as for BuildNavMesh, the mesh then as it was.
  bool UpdateNavMesh();
  bool hasNavMesh() const;
  const std::string& lastError() const { return lastError_; }
  // Polygons of the baked mesh (0 without one).
  int polygonCount() const;
  // Tiles the last build (all of them) or update baked; 0 without a mesh.
  int lastBakedTiles() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  ~NavMeshSurface2D() override;

 private:
  friend class detail::NavWorld;
  bool Bake(bool onlyChanged);
  std::string lastError_;
  bool built_ = false;
  bool started_ = false;
};

// A shape the next build of a surface leaves out (furniture, counters), in
// its object's local units; it follows the object's place, turn and scale.
// A surface's UpdateNavMesh finds what moved.
class NavMeshObstacle2D : public Component {
 public:
  enum class Shape { Box, Circle, Polygon };
  Shape shape = Shape::Box;
  Vector2 center{};
  Vector2 size{1, 1};      // box
  float radius = 0.5f;     // circle
  Outline points;          // polygon

  // The outline in the world, as a build would carve it.
  Outline WorldOutline() const;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // kept for the game; a 2D agent does not turn
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // Slows down before the end of the path instead of running into it.
  bool autoBraking = true;
  // Steers round other agents. Off, it walks its way and shoulders aside
  // those it runs into (they give way as it does).
  bool avoidOthers = true;
  bool updateRotation = true;  // kept for the game; never turns the transform
  bool updateUpAxis = true;    // kept for the game

  // False when the agent is off the mesh or no point of the mesh is near the target.
  bool SetDestination(Vector3 target);
  // The point on the mesh it is heading for (its position when it has none).
  Vector3 destination() const;
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  // Along the path to its end; 0 without a path; infinity while pending.
  float remainingDistance() const;
  // The corners of the path ahead, from the agent's position to the end.
  std::vector<Vector3> pathCorners() const;

  // A stopped agent slows to a halt and keeps its path; resuming walks on.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }
  void ResetPath();
  // Puts the agent at a point of the mesh near `position` and clears its
  // path; false (and off the mesh) when there is none.
  bool Warp(Vector3 position);

  Vector3 velocity() const;
  Vector3 desiredVelocity() const;
  // The next corner it walks towards (its position when it has none).
  Vector3 steeringTarget() const;
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  ~NavMeshAgent() override;

 private:
  friend class detail::NavWorld;
  detail::AgentState* state_ = nullptr;
  bool stopped_ = false;
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  bool hit = false;
};

class NavMesh {
 public:
  // The nearest point of the mesh within maxDistance of `point`.
  static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
  // The corners of a way from one point to another, and whether it arrives.
  static NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
  // The surface in use (null without one).
  static NavMeshSurface2D* activeSurface();
};

}  // namespace engine
