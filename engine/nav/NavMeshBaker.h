#pragma once
// Internal: bakes navigation meshes from outlines in the game's x/y plane
// (Recast's x/z plane, game y is Recast z, at height 0), in one piece or in
// tiles.
//
// In tiles, the surface's floor (inside its outlines, outside their holes) is
// rasterised once into a grid of cells. The grid is cut into square tiles,
// each baked on its own from the floor and the obstacles within its reach
// (the tile and a border of the agent radius and three cells): obstacles
// carved out, the rest shrunk by the agent radius, specks of walkable
// ground under four cells dropped, then regions, outlines and polygons.
// A tile's bake depends on nothing outside that reach, so re-baking the
// tiles an obstacle's old and new outlines reach gives the mesh a full bake
// would.
#include <DetourNavMesh.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/Navigation.h"

namespace engine::detail {

// One piece: the Detour data of the areas minus the obstacles; null with
// the reason when nothing walkable is left.
struct BakedMesh {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};
BakedMesh BakeNavMesh(const std::vector<NavArea>& areas, const std::vector<Outline>& obstacles, float agentRadius,
                      float cellSize, std::string& error);

// An obstacle as a bake carves it: its outline in the world and its bounds.
struct NavObstacle {
  Outline outline;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
NavObstacle MakeNavObstacle(Outline outline);

// The place of cell (x, y) in a row-by-row array `width` wide.
inline std::size_t CellIndex(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

struct NavGrid {
  float originX = 0, originY = 0;  // the corner of cell (0, 0) in the world
  float cellSize = 0.1f;
  float agentRadius = 0.5f;
  int width = 0, height = 0;  // cells
  int tileCells = 64;  // cells per side of a tile
  int tilesX = 0, tilesY = 0;
  int radiusCells = 0;  // how far the walkable area shrinks, in cells
  std::vector<unsigned char> floor;  // width * height; 1 where there is floor
  int Reach() const { return radiusCells + 3; }  // what a tile's bake reads beyond its edges
};

// The tile size a grid is baked with for the size asked: 0 (one piece) for
// 0 or less, else 16 to 240 cells (the layer builder counts cells in bytes).
int TileCells(int requested);

// Rasterises the areas' floor; false with the reason when there is none or
// the grid would be too large.
bool MakeNavGrid(const std::vector<NavArea>& areas, float agentRadius, float cellSize, int tileCells, NavGrid& grid,
                 std::string& error);

// Detour data of one tile (null, with no polygons, where nothing is walkable).
struct BakedTile {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};
bool BakeTile(const NavGrid& grid, int tx, int ty, const std::vector<NavObstacle>& obstacles, BakedTile& out,
              std::string& error);

// The tiles whose bake an obstacle within these bounds reaches (inclusive;
// empty when x0 > x1).
struct TileRange {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
TileRange TilesReached(const NavGrid& grid, float minX, float minY, float maxX, float maxY);

struct MeshFreer {
  void operator()(dtNavMesh* mesh) const;
};
using MeshPtr = std::unique_ptr<dtNavMesh, MeshFreer>;

// A mesh with room for every tile of the grid and none in it yet.
MeshPtr MakeTiledMesh(const NavGrid& grid, std::string& error);
// Puts a baked tile in the mesh in place of what stood there (the mesh then
// owns its data); false, with the data freed, when the mesh refuses it.
bool PutTile(dtNavMesh& mesh, int tx, int ty, BakedTile tile, std::string& error);

// Every tile of the areas minus the obstacles, in a new mesh.
struct FullBake {
  NavGrid grid;
  MeshPtr mesh;
  std::vector<int> tilePolygons;  // tilesX * tilesY
  int polygons = 0;
};
bool BakeTiledNavMesh(const std::vector<NavArea>& areas, const std::vector<NavObstacle>& obstacles, float agentRadius,
                      float cellSize, int tileCells, FullBake& out, std::string& error);

}  // namespace engine::detail
