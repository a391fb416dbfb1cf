// The shapes of the collider types, in their object's local units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Geometry2D.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

// Copies the float's bytes with memcpy, since reading them through a cast pointer would break the
// aliasing rules. The result is 64 bits wide so that a caller can shift it left by 32.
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
  // The absolute value keeps the corners counter-clockwise for a negative size: (-2, 1) gives half
  // extents 1 and 0.5, the same box as (2, 1).
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  ShapePart p;
  p.kind = ShapePart::Kind::Polygon;
  p.points = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy}, {offset.x + hx, offset.y + hy},
              {offset.x - hx, offset.y + hy}};
  out.push_back(std::move(p));
}

// Width fills the upper 32 bits and height the lower, so a 2 by 1 box and a 1 by 2 box get
// different values.
std::uint64_t BoxCollider2D::shapeSignature() const { return (Bits(size.x) << 32) | Bits(size.y); }

void PathCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ++revision_;
}

PolygonCollider2D::PolygonCollider2D() : PathCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

void PolygonCollider2D::Describe(std::vector<ShapePart>& out) const {
  std::vector<Vector2> pts;
  pts.reserve(points().size());
  for (const Vector2& p : points()) pts.push_back(p + offset);
  // One outline can yield several parts. The offset is already in the points, so each piece needs
  // no further shift.
  for (auto& part : geometry::ConvexParts(std::move(pts), 8)) {
    ShapePart p;
    p.kind = ShapePart::Kind::Polygon;
    p.points = std::move(part);
    out.push_back(std::move(p));
  }
}

EdgeCollider2D::EdgeCollider2D() : PathCollider2D({{-0.5f, 0}, {0.5f, 0}}) {}

void EdgeCollider2D::Describe(std::vector<ShapePart>& out) const {
  // Fewer than two points make no segment, so nothing is appended.
  if (points().size() < 2) return;
  ShapePart p;
  p.kind = ShapePart::Kind::Chain;
  for (const Vector2& q : points()) p.points.push_back(q + offset);
  out.push_back(std::move(p));
}

}  // namespace engine
