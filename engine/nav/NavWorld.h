#pragma once
// Internal: the running engine's navigation mesh, its query object and the
// crowd of agents. Made on first use and freed with the engine (the frame
// system it installs holds it).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/Navigation.h"

namespace engine::detail {

struct AgentState {
  NavMeshAgent* agent = nullptr;
  int idx = -1;             // in the crowd; -1 while off the mesh
  bool hasTarget = false;   // a destination until ResetPath or Warp
  Vector3 requested;        // what SetDestination was given
  float target[3] = {0, 0, 0};  // its point on the mesh
  NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
  bool pending = false;
  bool hasPath = false;
  bool arrived = false;
  bool finalApproach = false;  // the end is in sight: steered by velocity
  float pathEnd[3] = {0, 0, 0};
  std::uint64_t seenVersion = 0;
  float pushedSpeed = -1, pushedAcceleration = -1, pushedRadius = -1, pushedHeight = -1;
  bool pushedAvoidance = false;
  bool pushedSeparation = false;
};

class NavWorld {
 public:
  NavWorld();
  ~NavWorld();

  // Bakes the surface into a new mesh (in one piece or every tile).
  bool Build(NavMeshSurface2D& surface, std::string& error);
  // Re-bakes the tiles the obstacles' changes reach (a full build when the
  // surface or its settings changed).
  bool BuildChanged(NavMeshSurface2D& surface, std::string& error);
  void Clear();
  bool hasMesh() const { return mesh_ != nullptr; }
  int polygonCount() const { return polygons_; }
  int lastBakedTiles() const { return lastBakedTiles_; }
  NavMeshSurface2D* surface() const { return surface_.get(); }

  void AddAgent(NavMeshAgent* a);
  void RemoveAgent(NavMeshAgent* a);
  bool SetDestination(AgentState& s, Vector3 target);
  void SetStopped(AgentState& s, bool stopped);
  void ResetPath(AgentState& s);
  bool Warp(AgentState& s, Vector3 position);
  float RemainingDistance(const AgentState& s) const;
  std::vector<Vector3> Corners(const AgentState& s) const;
  const dtCrowdAgent* CrowdAgent(const AgentState& s) const;

  bool Sample(Vector3 point, float reach, float out[3], dtPolyRef* ref) const;
  NavMeshPathStatus Path(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

  void Update(float dt);

 private:
  struct BakedObstacle {
    std::uint64_t id = 0;
    NavObstacle shape;
  };
  static std::vector<NavArea> WorldAreas(const NavMeshSurface2D& surface);
  // The active obstacles, by id.
  static std::vector<BakedObstacle> CurrentObstacles();
  bool SameSettings(const NavMeshSurface2D& surface, const std::vector<NavArea>& areas) const;
  // Every agent on the mesh as it now is; walking agents plan again, and so
  // do those that stopped short of a destination they could not reach.
  void PlaceAgentsAgain();
  void MakeCrowd(int capacity);
  void Place(AgentState& s);
  void Unplace(AgentState& s);
  bool Request(AgentState& s);
  void PushParams(AgentState& s, bool force);
  // From the agent's body to its nearest neighbour's (infinity without one).
  float NearestGap(const dtCrowdAgent& ag) const;
  void Arrive(AgentState& s);
  float SampleReach() const;
  static float FinalStretch(const NavMeshAgent& a);

  MeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  dtQueryFilter filter_;
  Ref<NavMeshSurface2D> surface_;
  int polygons_ = 0;
  float agentRadius_ = 0.5f;
  // What the mesh in use was baked from.
  NavGrid grid_;
  std::vector<NavArea> bakedAreas_;
  std::vector<BakedObstacle> bakedObstacles_;
  std::vector<int> tilePolygons_;
  int lastBakedTiles_ = 0;
  std::vector<std::unique_ptr<AgentState>> agents_;
};

NavWorld& Navigation();
NavWorld* NavigationIfPresent();

}  // namespace engine::detail
