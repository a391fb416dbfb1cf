// The shapes of the collider types, in their object's local units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vector2>& pts) {
  float area = 0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& pts) {
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < 0) return false;
  }
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Splits a simple counter-clockwise outline into convex parts: itself when
// it is convex (in fans of at most eight corners, the most a part may have),
// else the triangles of ear clipping.
void ConvexParts(std::vector<Vector2> pts, std::vector<std::vector<Vector2>>& out) {
  if (pts.size() < 3) return;
  if (IsConvex(pts)) {
    constexpr std::size_t kMax = 8;
    if (pts.size() <= kMax) {
      out.push_back(std::move(pts));
      return;
    }
    for (std::size_t start = 1; start + 1 < pts.size(); start += kMax - 2) {
      std::vector<Vector2> fan{pts[0]};
      for (std::size_t i = start; i < std::min(pts.size(), start + kMax - 1); ++i) fan.push_back(pts[i]);
      if (fan.size() >= 3) out.push_back(std::move(fan));
    }
    return;
  }
  std::vector<std::size_t> idx(pts.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::size_t guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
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
    if (!clipped) break;  // not a simple outline: keep what was found
  }
  if (idx.size() == 3) out.push_back({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
}

std::uint64_t Bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void CircleCollider2D::Describe(std::vector<ShapePart>& out) const {
  ShapePart p;
  p.kind = ShapePart::Kind::Circle;
  p.center = offset;
  p.radius = radius;
  out.push_back(std::move(p));
}

std::uint64_t CircleCollider2D::shapeSignature() const { return Bits(radius); }

void BoxCollider2D::Describe(std::vector<ShapePart>& out) const {
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  ShapePart p;
  p.kind = ShapePart::Kind::Polygon;
  p.points = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy}, {offset.x + hx, offset.y + hy},
              {offset.x - hx, offset.y + hy}};
  out.push_back(std::move(p));
}

std::uint64_t BoxCollider2D::shapeSignature() const { return (Bits(size.x) << 32) | Bits(size.y); }

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ++revision_;
}

void PolygonCollider2D::Describe(std::vector<ShapePart>& out) const {
  std::vector<Vector2> pts;
  pts.reserve(points_.size());
  for (const Vector2& p : points_) pts.push_back(p + offset);
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  std::vector<std::vector<Vector2>> parts;
  ConvexParts(std::move(pts), parts);
  for (auto& part : parts) {
    ShapePart p;
    p.kind = ShapePart::Kind::Polygon;
    p.points = std::move(part);
    out.push_back(std::move(p));
  }
}

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ++revision_;
}

void EdgeCollider2D::Describe(std::vector<ShapePart>& out) const {
  if (points_.size() < 2) return;
  ShapePart p;
  p.kind = ShapePart::Kind::Chain;
  for (const Vector2& q : points_) p.points.push_back(q + offset);
  out.push_back(std::move(p));
}

}  // namespace engine
