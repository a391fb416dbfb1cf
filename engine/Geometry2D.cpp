/*
 * Splits outlines into convex parts by the signs of cross products. Both splitters first reverse a
 * clockwise outline, so from then on a positive sign means a left turn. ConvexParts keeps or fans
 * a convex outline and passes others to Triangulate.
 */
#include "engine/Geometry2D.h"

#include <algorithm>

namespace engine::geometry {

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, 0 when all three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a counter-clockwise triangle. Points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float SignedArea(const std::vector<Vector2>& pts) {
  float area = 0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % n];
    // The unit square from (0,0) counter-clockwise adds 0, 1, 1 and 0, and half of that is 1.
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Straight corners pass; a right turn fails.
    if (Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < 0) return false;
  }
  return true;
}

std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> pts) {
  std::vector<std::vector<Vector2>> out;
  if (pts.size() < 3) return out;
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  std::vector<std::size_t> idx(pts.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Each cut removes one corner from idx, so a simple outline of 6 corners takes 3 cuts and the
  // last triangle is added below.
  while (idx.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      const std::size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
      const Vector2 a = pts[ip], b = pts[ic], c = pts[in];
      if (Cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (std::size_t k : idx) {
        if (k == ip || k == ic || k == in) continue;
        if (InTriangle(pts[k], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return out;  // not a simple outline: keep what was found
  }
  if (Cross(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0) out.push_back({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
  return out;
}

std::vector<std::vector<Vector2>> ConvexParts(std::vector<Vector2> pts, std::size_t maxCorners) {
  if (pts.size() < 3) return {};
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (!IsConvex(pts)) return Triangulate(std::move(pts));
  std::vector<std::vector<Vector2>> out;
  maxCorners = std::max<std::size_t>(3, maxCorners);
  if (pts.size() <= maxCorners) {
    out.push_back(std::move(pts));
    return out;
  }
  // Each fan starts on the corner where the last one ended: 8 corners with a limit of 5 give
  // 0,1,2,3,4 and 0,4,5,6,7. The minimum of 3 above keeps the stride at 1 or more.
  for (std::size_t start = 1; start + 1 < pts.size(); start += maxCorners - 2) {
    std::vector<Vector2> fan{pts[0]};
    for (std::size_t i = start; i < std::min(pts.size(), start + maxCorners - 1); ++i) fan.push_back(pts[i]);
    if (fan.size() >= 3) out.push_back(std::move(fan));
  }
  return out;
}

}  // namespace engine::geometry
