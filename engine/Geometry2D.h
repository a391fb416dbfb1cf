#pragma once
// Plane geometry shared by the world layer: outline areas, convex tests and
// splitting a simple outline into convex parts or triangles.
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine::geometry {

// Positive for a counter-clockwise outline.
float SignedArea(const std::vector<Vector2>& outline);
bool IsConvex(const std::vector<Vector2>& counterClockwise);
// The triangles of a simple outline (either winding), counter-clockwise,
// by ear clipping. An outline that crosses itself gives what could be cut.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> outline);
// Convex parts of at most maxCorners corners: the outline itself (in fans
// when it has too many corners) when it is convex, else its triangles.
std::vector<std::vector<Vector2>> ConvexParts(std::vector<Vector2> outline, std::size_t maxCorners);

}  // namespace engine::geometry
