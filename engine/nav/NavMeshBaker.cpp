// Bakes a navigation mesh with Recast from outlines in the game's x/y plane.
// The plane is Recast's x/z plane (game y is Recast z) at height 0.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Geometry2D.h"
#include "engine/nav/NavWorld.h"

namespace engine::detail {

namespace {

constexpr float kCellHeight = 0.1f;
constexpr unsigned short kWalkFlag = 1;

struct Freer {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer>;

}  // namespace

BakedMesh BakeNavMesh(const std::vector<NavArea>& areas, const std::vector<Outline>& obstacles, float agentRadius,
                      float cellSize, std::string& error) {
  BakedMesh out;
  if (!(cellSize > 0)) {
    error = "the cell size must be above 0";
    return out;
  }
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  std::vector<float> verts;
  std::vector<int> tris;
  for (const NavArea& a : areas) {
    for (const Vector2& p : a.outline) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    for (const auto& tri : geometry::Triangulate(a.outline)) {
      for (const Vector2& p : tri) {
        tris.push_back(static_cast<int>(verts.size() / 3));
        verts.insert(verts.end(), {p.x, 0.0f, p.y});
      }
    }
  }
  if (tris.empty()) {
    error = "the surface has no walkable outline with an area";
    return out;
  }

  rcConfig cfg{};
  cfg.cs = cellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = 3;
  cfg.walkableClimb = 1;
  cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, agentRadius) / cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cellSize);
  cfg.maxSimplificationError = 1.1f;
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cellSize * 6.0f;
  cfg.detailSampleMaxError = kCellHeight;
  const float pad = cellSize * 2.0f;
  const float bmin[3] = {minX - pad, -1.0f, minY - pad};
  const float bmax[3] = {maxX + pad, 1.0f, maxY + pad};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) {
    error = "the surface is too large for its cell size; use a larger cell size";
    return out;
  }

  rcContext ctx(false);
  Owned<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return out;
  }
  std::vector<unsigned char> triAreas(tris.size() / 3, RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), triAreas.data(),
                            static_cast<int>(triAreas.size()), *hf, cfg.walkableClimb)) {
    error = "the walkable outlines could not be rasterised";
    return out;
  }
  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    error = "out of memory for the compact height field";
    return out;
  }
  hf.reset();

  // Holes and obstacles carve out everything under them.
  auto carve = [&](const Outline& outline) {
    for (const auto& part : geometry::ConvexParts(outline, 64)) {
      std::vector<float> pv;
      for (const Vector2& p : part) pv.insert(pv.end(), {p.x, 0.0f, p.y});
      rcMarkConvexPolyArea(&ctx, pv.data(), static_cast<int>(part.size()), -1.0f, 1.0f, RC_NULL_AREA, *chf);
    }
  };
  for (const NavArea& a : areas) {
    for (const Outline& hole : a.holes) carve(hole);
  }
  for (const Outline& o : obstacles) carve(o);

  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable regions could not be built";
    return out;
  }
  Owned<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "the outlines of the walkable regions could not be traced";
    return out;
  }
  Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "the polygon mesh could not be built";
    return out;
  }
  if (pmesh->npolys == 0) {
    error = "nothing walkable is left once the obstacles and the agent radius are taken away";
    return out;
  }
  Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "the detail mesh could not be built";
    return out;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = agentRadius;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    error = "the Detour mesh data could not be made";
    out = {};
    return out;
  }
  out.polygons = pmesh->npolys;
  return out;
}

}  // namespace engine::detail
