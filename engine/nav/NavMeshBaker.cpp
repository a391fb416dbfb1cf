// Bakes navigation meshes with Recast: in one piece (Recast's whole
// pipeline, watershed regions and a detail mesh), or in tiles (Recast
// rasterises the floor; each tile's regions, outlines and polygons come
// from Detour's layer builder, fast enough to re-bake a tile in a frame).
#include "engine/nav/NavMeshBaker.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Geometry2D.h"

namespace engine::detail {

namespace {

// In world units. The two limits below are counted in these cells, so 3 cells become a height of
// 0.3 and 1 cell a climb of 0.1 when passed to Detour.
constexpr float kCellHeight = 0.1f;
constexpr int kWalkableHeight = 3;  // cells
constexpr int kWalkableClimb = 1;  // cells
constexpr float kMaxSimplificationError = 1.1f;
// Walkable specks smaller than this many cells are dropped.
constexpr int kMinRegionCells = 4;
// Set on walkable polygons; a Detour query filter only accepts a polygon that shares a flag with
// it, so one with flags 0 is never entered.
constexpr unsigned short kWalkFlag = 1;
constexpr long long kMaxCells = 16'000'000LL;
constexpr int kMaxRadiusCells = 120;
// Detour's polygon references hold 22 bits of tile and polygon numbers.
constexpr int kRefBits = 22;
// At most 16384 tiles, which leaves 22 - 14 = 8 bits, or 256 polygons, for each tile in the worst
// case.
constexpr int kMaxTileBits = 14;

// Rounds down for negative numbers too, where plain division rounds towards zero: FloorDiv(-1, 48)
// is -1, not 0. The divisor must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The cell a coordinate falls in, held within a million cells of the grid
// (an outline farther off, or not a number, is as far off as that).
int CellOf(float coordinate, float origin, float cellSize) {
  constexpr float kFar = 1e6f;
  float c = std::floor((coordinate - origin) / cellSize);
  // Written as a negated comparison because a NaN fails every comparison and so ends up at -kFar.
  // The two limits also keep the value within what the cast to int can hold.
  if (!(c > -kFar)) c = -kFar;
  if (!(c < kFar)) c = kFar;
  return static_cast<int>(c);
}

// The smallest number of bits that can number this many tiles: 1 tile needs 0, 5 tiles need 3, and
// 8 tiles still need 3.
int TileBits(int tiles) {
  int bits = 0;
  while ((1 << bits) < tiles) ++bits;
  return bits;
}

// Whether a point is inside an outline (crossings, either winding).
bool Inside(const Outline& o, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const Vector2& a = o[i];
    const Vector2& b = o[j];
    // Counts the edges crossed by a ray going right from the point; an odd count means inside.
    // Comparing both ends with > counts a corner shared by two edges consistently, and it also
    // rules out horizontal edges, so the division never has a zero divisor. For the square from 0
    // to 4 and the point (1, 2), only the edge at x = 4 is crossed.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Calls f(i, j) for every cell of [i0, i1) x [j0, j1) whose centre is inside the obstacle.
template <class F>
void ForCellsInside(const NavGrid& g, const NavObstacle& o, int i0, int j0, int i1, int j1, F&& f) {
  if (o.outline.size() < 3) return;
  // The obstacle's bounds limit the cells tested, with one spare cell on each side against
  // rounding. Bounds in cells 10 to 14 test cells 9 to 15, since the upper limit is exclusive.
  const int a0 = std::max(i0, CellOf(o.minX, g.originX, g.cellSize) - 1);
  const int a1 = std::min(i1, CellOf(o.maxX, g.originX, g.cellSize) + 2);
  const int b0 = std::max(j0, CellOf(o.minY, g.originY, g.cellSize) - 1);
  const int b1 = std::min(j1, CellOf(o.maxY, g.originY, g.cellSize) + 2);
  for (int j = b0; j < b1; ++j) {
    const float y = g.originY + (static_cast<float>(j) + 0.5f) * g.cellSize;
    for (int i = a0; i < a1; ++i) {
      const float x = g.originX + (static_cast<float>(i) + 0.5f) * g.cellSize;
      if (Inside(o.outline, x, y)) f(i, j);
    }
  }
}

// Recast objects must go back through Recast's own free functions. One overload per type lets
// Owned release whatever has been built so far on each early return.
struct Freer {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer>;

// The areas' outlines as Recast's triangles (x, 0, y) and their bounds.
struct FloorTriangles {
  std::vector<float> verts;
  std::vector<int> tris;
  // The bounds start inside out, so the first point sets all four.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
};

// False, with the reason, for a cell size of 0 or less and for outlines
// that enclose nothing.
bool Triangles(const std::vector<NavArea>& areas, float cellSize, FloorTriangles& out, std::string& error) {
  // Negated so that a NaN cell size is refused as well.
  if (!(cellSize > 0)) {
    error = "the cell size must be above 0";
    return false;
  }
  for (const NavArea& a : areas) {
    for (const Vector2& p : a.outline) {
      out.minX = std::min(out.minX, p.x);
      out.minY = std::min(out.minY, p.y);
      out.maxX = std::max(out.maxX, p.x);
      out.maxY = std::max(out.maxY, p.y);
    }
    for (const auto& tri : geometry::Triangulate(a.outline)) {
      for (const Vector2& p : tri) {
        // The index is taken before the vertex is appended, so it names that new vertex. Corners
        // are not shared between triangles: the second triangle uses 3, 4 and 5 even where it
        // touches the first.
        out.tris.push_back(static_cast<int>(out.verts.size() / 3));
        out.verts.insert(out.verts.end(), {p.x, 0.0f, p.y});
      }
    }
  }
  if (out.tris.empty()) {
    error = "the surface has no walkable outline with an area";
    return false;
  }
  return true;
}

// Frees the contours and polygons on whichever return leaves BakeTile; null members are fine, as
// Detour's free functions ignore them. Copying is disabled because two owners would free the same
// memory twice. The allocator is only borrowed and must outlive this object.
struct LayerParts {
  dtTileCacheAlloc* alloc;
  dtTileCacheContourSet* contours = nullptr;
  dtTileCachePolyMesh* polys = nullptr;
  explicit LayerParts(dtTileCacheAlloc* a) : alloc(a) {}
  LayerParts(const LayerParts&) = delete;
  LayerParts& operator=(const LayerParts&) = delete;
  ~LayerParts() {
    dtFreeTileCacheContourSet(alloc, contours);
    dtFreeTileCachePolyMesh(alloc, polys);
  }
};

}  // namespace

// Works out the bounding box once, so each later tile bake can limit its search without walking
// the outline. An empty outline keeps the default bounds, and ForCellsInside skips it for having
// fewer than three points.
NavObstacle MakeNavObstacle(Outline outline) {
  NavObstacle o;
  o.outline = std::move(outline);
  if (o.outline.empty()) return o;
  o.minX = o.maxX = o.outline[0].x;
  o.minY = o.maxY = o.outline[0].y;
  for (const Vector2& p : o.outline) {
    o.minX = std::min(o.minX, p.x);
    o.maxX = std::max(o.maxX, p.x);
    o.minY = std::min(o.minY, p.y);
    o.maxY = std::max(o.maxY, p.y);
  }
  return o;
}

// ---------------------------------------------------------------- in one piece

BakedMesh BakeNavMesh(const std::vector<NavArea>& areas, const std::vector<Outline>& obstacles, float agentRadius,
                      float cellSize, std::string& error) {
  // Stays empty on the failures below, with the reason in error, so a result without data means
  // the bake failed.
  BakedMesh out;
  FloorTriangles floor;
  if (!Triangles(areas, cellSize, floor, error)) return out;
  const std::vector<float>& verts = floor.verts;
  const std::vector<int>& tris = floor.tris;
  const float minX = floor.minX, minY = floor.minY, maxX = floor.maxX, maxY = floor.maxY;

  rcConfig cfg{};
  cfg.cs = cellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = kWalkableHeight;
  cfg.walkableClimb = kWalkableClimb;
  // Rounded up so that the margin is never less than the radius: a radius of 0.5 with cells of 0.2
  // gives 3 cells. A negative radius counts as 0.
  cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, agentRadius) / cellSize));
  // A limit of 12 world units expressed in cells, for example 48 cells at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cellSize * 6.0f;
  cfg.detailSampleMaxError = kCellHeight;
  // Two empty cells around the floor keep its outer edge inside the grid, where it can be seen as
  // an edge. The height range of -1 to 1 encloses the floor, which lies at 0.
  const float pad = cellSize * 2.0f;
  const float bmin[3] = {minX - pad, -1.0f, minY - pad};
  const float bmax[3] = {maxX + pad, 1.0f, maxY + pad};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The cast comes before the multiplication, so the product is formed in 64 bits and cannot
  // overflow before it is compared.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    error = "the surface is too large for its cell size; use a larger cell size";
    return out;
  }

  rcContext ctx(false);
  Owned<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return out;
  }
  // The floor is flat, so its triangles are marked walkable outright instead of being tested for
  // slope.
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
  // The later steps read only the compact field, so the larger one is released before they
  // allocate more.
  hf.reset();

  // Holes and obstacles carve out everything under them.
  auto carve = [&](const Outline& outline) {
    // Recast can mark only convex shapes, so an outline that may be concave is cut into convex
    // parts first. The range of -1 to 1 takes in the floor at height 0.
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

  // Carving has to be finished here, because erosion takes the agent radius off the edges of holes
  // and obstacles as well as off the outer edge. The distance field comes next, since the regions
  // are grown from it.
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
  // An empty mesh is a valid Recast result, so it needs its own check and its own message.
  if (pmesh->npolys == 0) {
    error = "nothing walkable is left once the obstacles and the agent radius are taken away";
    return out;
  }
  Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "the detail mesh could not be built";
    return out;
  }
  // Recast fills in the areas but leaves the flags to the caller; without this loop no query would
  // accept a polygon.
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
  // Detour wants world units here, so the cell counts are multiplied back: 3 cells of 0.1 are 0.3.
  // The agent radius is passed as given, not rounded to cells.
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
    // Clears whatever the failed call may have left, so this failure looks like the earlier ones.
    out = {};
    return out;
  }
  out.polygons = pmesh->npolys;
  return out;
}

// ---------------------------------------------------------------- in tiles

int TileCells(int requested) { return requested <= 0 ? 0 : std::clamp(requested, 16, 240); }

// Also frees the data of the tiles the mesh owns, which are those PutTile added with
// DT_TILE_FREE_DATA.
void MeshFreer::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Rasterises the floor once into a map of one byte per cell, with holes cut but obstacles left
// out. BakeTile applies the obstacles to its own copy, so a tile can be baked again after an
// obstacle changes without repeating this work. On failure the caller's grid is untouched.
bool MakeNavGrid(const std::vector<NavArea>& areas, float agentRadius, float cellSize, int tileCells, NavGrid& grid,
                 std::string& error) {
  FloorTriangles floor;
  if (!Triangles(areas, cellSize, floor, error)) return false;
  const std::vector<float>& verts = floor.verts;
  const std::vector<int>& tris = floor.tris;
  const float minX = floor.minX, minY = floor.minY, maxX = floor.maxX, maxY = floor.maxY;

  NavGrid g;
  g.cellSize = cellSize;
  g.agentRadius = std::max(0.0f, agentRadius);
  // Compared as a float before the cast below, so a huge ratio is refused rather than converted to
  // an int that cannot hold it.
  if (g.agentRadius / cellSize > static_cast<float>(kMaxRadiusCells)) {
    error = "the agent radius is too large for the cell size; use a larger cell size";
    return false;
  }
  g.radiusCells = static_cast<int>(std::ceil(g.agentRadius / cellSize));
  // TileCells turns a request of 0 or less into 0, which becomes 16 here; a request of 300 becomes
  // 240.
  g.tileCells = std::max(16, TileCells(tileCells));
  const float pad = cellSize * 2.0f;
  g.originX = minX - pad;
  g.originY = minY - pad;
  const float bmin[3] = {g.originX, -1.0f, g.originY};
  float bmax[3] = {maxX + pad, 1.0f, maxY + pad};
  rcCalcGridSize(bmin, bmax, cellSize, &g.width, &g.height);
  if (static_cast<long long>(g.width) * g.height > kMaxCells) {
    error = "the surface is too large for its cell size; use a larger cell size";
    return false;
  }
  // Rounded up so that a partly filled last tile is counted: 250 cells in tiles of 48 give (250 +
  // 47) / 48 = 6 tiles.
  g.tilesX = (g.width + g.tileCells - 1) / g.tileCells;
  g.tilesY = (g.height + g.tileCells - 1) / g.tileCells;
  if (TileBits(g.tilesX * g.tilesY) > kMaxTileBits) {
    error = "the surface has too many tiles; use a larger tile size";
    return false;
  }
  // The grid size was rounded to whole cells, so the upper bounds are moved to the edge of the
  // last cell. This keeps the bounds and the cell count in agreement for the height field.
  bmax[0] = g.originX + static_cast<float>(g.width) * cellSize;
  bmax[2] = g.originY + static_cast<float>(g.height) * cellSize;

  rcContext ctx(false);
  Owned<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, g.width, g.height, bmin, bmax, cellSize, kCellHeight)) {
    error = "out of memory for the height field";
    return false;
  }
  std::vector<unsigned char> triAreas(tris.size() / 3, RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), triAreas.data(),
                            static_cast<int>(triAreas.size()), *hf, kWalkableClimb)) {
    error = "the walkable outlines could not be rasterised";
    return false;
  }
  g.floor.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
  for (int i = 0; i < g.width * g.height; ++i) {
    // The floor is flat, so the first span of a column tells all there is to know; a column
    // without a span has no floor.
    const rcSpan* s = hf->spans[i];
    g.floor[static_cast<std::size_t>(i)] = s != nullptr && s->area == RC_WALKABLE_AREA ? 1 : 0;
  }
  // Holes cut everything under them, whichever outline they belong to.
  for (const NavArea& a : areas) {
    for (const Outline& hole : a.holes) {
      ForCellsInside(g, MakeNavObstacle(hole), 0, 0, g.width, g.height,
                     [&](int i, int j) { g.floor[CellIndex(i, j, g.width)] = 0; });
    }
  }
  // Handed over only now that nothing more can fail.
  grid = std::move(g);
  return true;
}

// Finds the tiles whose bake could change when something in this box changes. BakeTile reads
// Reach() cells past a tile's border, so the box grows by that much and by one spare cell. With
// tiles of 48 and a reach of 10, cells 50 to 60 give (49 - 10) / 48 = 0 to (61 + 10) / 48 = 1, so
// tiles 0 and 1.
TileRange TilesReached(const NavGrid& g, float minX, float minY, float maxX, float maxY) {
  const int i0 = CellOf(minX, g.originX, g.cellSize) - 1;
  const int i1 = CellOf(maxX, g.originX, g.cellSize) + 1;
  const int j0 = CellOf(minY, g.originY, g.cellSize) - 1;
  const int j1 = CellOf(maxY, g.originY, g.cellSize) + 1;
  const int m = g.Reach(), t = g.tileCells;
  TileRange r;
  r.x0 = std::max(0, FloorDiv(i0 - m, t));
  // Rounding down matters for a box left of the grid: a cell of -5 gives tile -1, which leaves the
  // range empty, where plain division would wrongly name tile 0.
  r.x1 = std::min(g.tilesX - 1, FloorDiv(i1 + m, t));
  r.y0 = std::max(0, FloorDiv(j0 - m, t));
  r.y1 = std::min(g.tilesY - 1, FloorDiv(j1 + m, t));
  if (r.x0 > r.x1 || r.y0 > r.y1) return {};
  return r;
}

// Bakes one tile from a square window of the grid, in a fixed order: copy the floor, carve
// obstacles, shrink by the radius, drop specks, then build polygons from the middle part. A tile
// with nothing walkable returns true with empty data; false means that a step failed.
bool BakeTile(const NavGrid& g, int tx, int ty, const std::vector<NavObstacle>& obstacles, BakedTile& out,
              std::string& error) {
  out = {};
  // The window is the tile plus a margin of m cells on each side, so that neighbouring tiles work
  // from the same ground along their shared border. With t = 48 and m = 10 it is 68 cells wide,
  // and tile 1 starts reading at cell 38.
  const int t = g.tileCells, m = g.Reach(), n = t + 2 * m;
  const int x0 = tx * t - m, y0 = ty * t - m;  // the window's first cell in the grid
  const auto at = [n](int x, int y) { return CellIndex(x, y, n); };

  // The floor under the window, obstacles carved out.
  std::vector<unsigned char> walk(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  bool any = false;
  for (int y = 0; y < n; ++y) {
    const int gy = y0 + y;
    // Window cells beyond the grid keep their 0 and so count as not walkable.
    if (gy < 0 || gy >= g.height) continue;
    for (int x = 0; x < n; ++x) {
      const int gx = x0 + x;
      if (gx < 0 || gx >= g.width) continue;
      const unsigned char f = g.floor[CellIndex(gx, gy, g.width)];
      walk[at(x, y)] = f;
      any = any || f != 0;
    }
  }
  if (!any) return true;
  for (const NavObstacle& o : obstacles) {
    // The helper works in grid cells, so the window's corner is subtracted to find the place in
    // walk.
    ForCellsInside(g, o, x0, y0, x0 + n, y0 + n, [&](int i, int j) { walk[at(i - x0, j - y0)] = 0; });
  }

  // Shrunk by the agent radius: every cell nearer than it to an edge goes,
  // by the chamfer distance (2 a step along, 3 across) from the edge cells.
  // The window's outer ring cannot tell whether it is at an edge; it lies
  // beyond the radius from every cell the tile uses, so it is taken as
  // inside.
  if (g.radiusCells > 0) {
    constexpr std::uint16_t kFar = std::numeric_limits<std::uint16_t>::max();
    std::vector<std::uint16_t> dist(walk.size(), kFar);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const bool inside = x > 0 && y > 0 && x < n - 1 && y < n - 1;
        // Distance 0 goes to empty cells and also to walkable cells with an empty one directly
        // beside them, so the outermost walkable cells are themselves the edge.
        if (walk[at(x, y)] == 0 || (inside && (walk[at(x - 1, y)] == 0 || walk[at(x + 1, y)] == 0 ||
                                               walk[at(x, y - 1)] == 0 || walk[at(x, y + 1)] == 0))) {
          dist[at(x, y)] = 0;
        }
      }
    }
    const auto relax = [&](std::size_t i, std::size_t from, int step) {
      // Added as an int so that kFar plus a step stays larger than any stored distance; in 16 bits
      // it would wrap round to a tiny one.
      const int d = dist[from] + step;
      if (d < dist[i]) dist[i] = static_cast<std::uint16_t>(d);
    };
    // Two sweeps are enough for the whole window. This one carries distances from the left and
    // from lower rows, using only neighbours already visited; the next runs backwards and brings
    // them from the other sides.
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const std::size_t i = at(x, y);
        if (x > 0) relax(i, at(x - 1, y), 2);
        if (x > 0 && y > 0) relax(i, at(x - 1, y - 1), 3);
        if (y > 0) relax(i, at(x, y - 1), 2);
        if (x < n - 1 && y > 0) relax(i, at(x + 1, y - 1), 3);
      }
    }
    for (int y = n - 1; y >= 0; --y) {
      for (int x = n - 1; x >= 0; --x) {
        const std::size_t i = at(x, y);
        if (x < n - 1) relax(i, at(x + 1, y), 2);
        if (x < n - 1 && y < n - 1) relax(i, at(x + 1, y + 1), 3);
        if (y < n - 1) relax(i, at(x, y + 1), 2);
        if (x > 0 && y < n - 1) relax(i, at(x - 1, y + 1), 3);
      }
    }
    // A straight step counts 2, so the radius is doubled to match. With a radius of 3 cells the
    // limit is 6: the cells at distances 0, 2 and 4 go, three in all, and the one at 6 stays.
    const int keep = 2 * g.radiusCells;
    for (std::size_t i = 0; i < walk.size(); ++i) {
      if (dist[i] < keep) walk[i] = 0;
    }
  }

  // Specks: pieces of walkable ground under kMinRegionCells cells. Within
  // three cells of the tile every piece a tile cell or its neighbour belongs
  // to is seen whole or seen to be larger.
  {
    // These indices need a reach of at least 3 cells, or they would start before the window.
    const int e0 = m - 3, e1 = m + t + 3;
    std::vector<unsigned char> seen(walk.size(), 0);
    std::vector<std::size_t> piece;
    for (int y = e0; y < e1; ++y) {
      for (int x = e0; x < e1; ++x) {
        if (walk[at(x, y)] == 0 || seen[at(x, y)] != 0) continue;
        piece.clear();
        piece.push_back(at(x, y));
        seen[at(x, y)] = 1;
        // The list serves as the queue of a flood fill and grows while it is read. It is walked by
        // index because push_back may move its storage.
        for (std::size_t k = 0; k < piece.size(); ++k) {
          // Undoes the cell index: in a window 68 wide, index 141 is x = 5, y = 2.
          const int px = static_cast<int>(piece[k] % static_cast<std::size_t>(n));
          const int py = static_cast<int>(piece[k] / static_cast<std::size_t>(n));
          const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
          for (const auto& q : next) {
            if (q[0] < e0 || q[1] < e0 || q[0] >= e1 || q[1] >= e1) continue;
            const std::size_t qi = at(q[0], q[1]);
            if (walk[qi] == 0 || seen[qi] != 0) continue;
            // Marked when queued, not when read, so a cell reached from two sides is counted once.
            seen[qi] = 1;
            piece.push_back(qi);
          }
        }
        if (static_cast<int>(piece.size()) < kMinRegionCells) {
          for (std::size_t c : piece) walk[c] = 0;
        }
      }
    }
  }

  // The tile as a layer: its walkable cells, their links to each other and
  // the edges where the walkable ground goes on into the next tile.
  const auto tsz = static_cast<std::size_t>(t) * static_cast<std::size_t>(t);
  std::vector<unsigned char> heights(tsz, 0), areas(tsz, DT_TILECACHE_NULL_AREA), cons(tsz, 0), regs(tsz, 0xff);
  any = false;
  // Detour's own order of directions. The bit numbers set below depend on it, so the two tables
  // must not be reordered.
  constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, 1, 0, -1};
  for (int y = 0; y < t; ++y) {
    for (int x = 0; x < t; ++x) {
      if (walk[at(m + x, m + y)] == 0) continue;
      any = true;
      const std::size_t i = CellIndex(x, y, t);
      areas[i] = DT_TILECACHE_WALKABLE_AREA;
      unsigned char con = 0, portal = 0;
      for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        // For a cell on the tile's border this looks into the margin, where the ground has been
        // carved and shrunk too.
        if (walk[at(m + nx, m + ny)] == 0) continue;
        if (nx >= 0 && ny >= 0 && nx < t && ny < t) {
          con |= static_cast<unsigned char>(1 << d);
        } else {
          portal |= static_cast<unsigned char>(1 << d);
        }
      }
      // Links inside the tile fill the low four bits and openings to other tiles the high four.
      // The cell at (0, 0) with walkable ground all around has links 2 + 4 = 6 and openings 1 + 8
      // = 9, which gives 0x96.
      cons[i] = static_cast<unsigned char>((portal << 4) | con);
    }
  }
  // Obstacles, shrinking or speck removal may have taken the last cell; that is an empty tile, not
  // an error.
  if (!any) return true;

  const float side = static_cast<float>(t) * g.cellSize;
  dtTileCacheLayerHeader header{};
  header.magic = DT_TILECACHE_MAGIC;
  header.version = DT_TILECACHE_VERSION;
  header.tx = tx;
  header.ty = ty;
  header.bmin[0] = g.originX + static_cast<float>(tx) * side;
  header.bmin[2] = g.originY + static_cast<float>(ty) * side;
  header.bmax[0] = header.bmin[0] + side;
  header.bmax[1] = kCellHeight;
  header.bmax[2] = header.bmin[2] + side;
  // These fields are single bytes, which the upper limit of 240 cells per tile fits. The maxx and
  // maxy below are the last cells included, hence one less.
  header.width = static_cast<unsigned char>(t);
  header.height = static_cast<unsigned char>(t);
  header.maxx = static_cast<unsigned char>(t - 1);
  header.maxy = static_cast<unsigned char>(t - 1);
  // The layer only points at the vectors above, so they must stay alive and keep their size until
  // the polygons are built.
  dtTileCacheLayer layer{};
  layer.header = &header;
  layer.heights = heights.data();
  layer.areas = areas.data();
  layer.cons = cons.data();
  layer.regs = regs.data();

  // Declared before parts so that it is destroyed after it; the destructor of parts still frees
  // through it.
  dtTileCacheAlloc alloc;
  LayerParts parts(&alloc);
  // Writes the region numbers into regs, from which the contours are traced next.
  if (dtStatusFailed(dtBuildTileCacheRegions(&alloc, layer, kWalkableClimb))) {
    error = "the walkable regions could not be built";
    return false;
  }
  // Stored in parts before the checks, so a contour set that fails halfway is freed as well.
  parts.contours = dtAllocTileCacheContourSet(&alloc);
  if (parts.contours == nullptr || dtStatusFailed(dtBuildTileCacheContours(&alloc, layer, kWalkableClimb,
                                                                           kMaxSimplificationError, *parts.contours))) {
    error = "the outlines of the walkable regions could not be traced";
    return false;
  }
  parts.polys = dtAllocTileCachePolyMesh(&alloc);
  if (parts.polys == nullptr || dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *parts.contours, *parts.polys))) {
    error = "the polygon mesh could not be built";
    return false;
  }
  dtTileCachePolyMesh& pm = *parts.polys;
  if (pm.npolys == 0) return true;
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;

  // No detail mesh is passed, so Detour makes a plain one by triangulating the polygons, which is
  // enough for a flat floor.
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = DT_VERTS_PER_POLYGON;
  params.walkableHeight = static_cast<float>(kWalkableHeight) * kCellHeight;
  params.walkableRadius = g.agentRadius;
  params.walkableClimb = static_cast<float>(kWalkableClimb) * kCellHeight;
  // Must be the same coordinates PutTile looks up, or replacing this tile would miss the old one.
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // The polygon vertices are stored in cells counted from this corner, so it has to be the tile's
  // corner and not that of the wider window.
  rcVcopy(params.bmin, header.bmin);
  rcVcopy(params.bmax, header.bmax);
  params.cs = g.cellSize;
  params.ch = kCellHeight;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    error = "the Detour mesh data could not be made";
    out = {};
    return false;
  }
  out.polygons = pm.npolys;
  return true;
}

MeshPtr MakeTiledMesh(const NavGrid& g, std::string& error) {
  dtNavMeshParams params{};
  params.orig[0] = g.originX;
  params.orig[1] = 0.0f;
  params.orig[2] = g.originY;
  // Must equal the side length BakeTile uses for its bounds, or the tiles would not meet at their
  // borders.
  params.tileWidth = static_cast<float>(g.tileCells) * g.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = g.tilesX * g.tilesY;
  // The bits the tile numbers do not need go to the polygons: 20 tiles take 5 bits, which leaves
  // 17, or 131072 polygons per tile.
  params.maxPolys = 1 << (kRefBits - TileBits(params.maxTiles));
  MeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "the Detour mesh could not be made";
    return nullptr;
  }
  return mesh;
}

// Replaces the tile at this place and takes over tile.data: the mesh owns it on success, and it is
// freed here on failure. The caller must not use or free it afterwards. After a failure the place
// is empty, since the old tile is already gone.
bool PutTile(dtNavMesh& mesh, int tx, int ty, BakedTile tile, std::string& error) {
  // Detour refuses a tile where one already stands, so the old one goes first. This also lets a
  // tile without data clear the place.
  if (const dtTileRef old = mesh.getTileRefAt(tx, ty, 0); old != 0) mesh.removeTile(old, nullptr, nullptr);
  if (tile.data == nullptr) return true;
  // Polygon numbers past this limit would not fit in the bits a reference sets aside for them.
  if (tile.polygons > mesh.getParams()->maxPolys) {
    dtFree(tile.data);
    error = "a tile has more polygons than the mesh can number; use a smaller tile size";
    return false;
  }
  if (dtStatusFailed(mesh.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(tile.data);
    error = "the Detour mesh could not take a tile";
    return false;
  }
  return true;
}

bool BakeTiledNavMesh(const std::vector<NavArea>& areas, const std::vector<NavObstacle>& obstacles, float agentRadius,
                      float cellSize, int tileCells, FullBake& out, std::string& error) {
  // Everything is gathered here and moved to out at the end, so a failure leaves the caller's bake
  // as it was and frees the half-filled mesh.
  FullBake bake;
  if (!MakeNavGrid(areas, agentRadius, cellSize, tileCells, bake.grid, error)) return false;
  bake.mesh = MakeTiledMesh(bake.grid, error);
  if (!bake.mesh) return false;
  const NavGrid& g = bake.grid;
  // The index of the first place past the last row equals the number of tiles, so this gives one
  // count per tile.
  bake.tilePolygons.assign(CellIndex(0, g.tilesY, g.tilesX), 0);
  for (int ty = 0; ty < g.tilesY; ++ty) {
    for (int tx = 0; tx < g.tilesX; ++tx) {
      BakedTile tile;
      if (!BakeTile(g, tx, ty, obstacles, tile, error)) return false;
      const int polygons = tile.polygons;
      if (!PutTile(*bake.mesh, tx, ty, tile, error)) return false;
      bake.tilePolygons[CellIndex(tx, ty, g.tilesX)] = polygons;
      bake.polygons += polygons;
    }
  }
  // Empty tiles are no error one by one, so only the sum shows that nothing walkable is left
  // anywhere.
  if (bake.polygons == 0) {
    error = "nothing walkable is left once the obstacles and the agent radius are taken away";
    return false;
  }
  out = std::move(bake);
  return true;
}

}  // namespace engine::detail
