#pragma once
// 2D colliders on Box2D. A collider gives its object a shape in the physics
// world: a circle, a box, a polygon or an edge chain, in the object's local
// units (offset, size, radius and points turn and scale with the transform;
// a circle scales with the larger scale factor). Its layer is the object's
// layer.
//
// A collider belongs to the nearest enabled Rigidbody2D at or above its
// object; without one it is static and follows its transform (moving it is
// a teleport). Shape values are plain fields: a change is picked up before
// the next physics step or query, keeping the contacts that still overlap
// (a trigger that grows does not re-enter what it already touches).
//
// Triggers report overlaps (OnTriggerEnter2D / Stay / Exit), solid colliders
// contacts (OnCollisionEnter2D / Stay / Exit); see Physics2D.h for who hears
// them and when.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Rigidbody2D;
namespace detail {
class PhysicsWorld;
struct ColliderState;
}  // namespace detail

// A world rectangle, centre and half sizes.
struct Bounds2D {
  Vector2 center;
  Vector2 extents;
  Vector2 min() const { return center - extents; }
  Vector2 max() const { return center + extents; }
  Vector2 size() const { return extents * 2.0f; }
  bool Contains(Vector2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

class Collider2D : public Component {
 public:
  Vector2 offset{};
  bool isTrigger = false;
  // The material: mass per unit area, sliding friction, bounce.
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;

  ~Collider2D() override;

  // The body this collider moves with (null for a static collider).
  Rigidbody2D* attachedRigidbody() const;
  // Whether the shape, as it is now, contains a world point.
  bool OverlapPoint(Vector2 worldPoint) const;
  // The world rectangle around the shape (zero size while the collider is not in the world).
  Bounds2D bounds() const;
  // The shape's centre in the world (the offset point for a box or circle).
  Vector3 worldCenter() const;
  // Whether this collider touches another now (contacts of the last step).
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = ~0) const;
  // Whether the collider is in the physics world (active, enabled, with a shape).
  bool isInWorld() const;

  // Overrides call these: they put the collider in the world and take it out.
  void OnEnable() override;
  void OnDisable() override;

  // The shape in this object's local units, for the physics world. Polygons
  // are split into convex parts the world can take.
  struct ShapePart {
    enum class Kind { Circle, Polygon, Chain } kind = Kind::Circle;
    Vector2 center;             // circle
    float radius = 0;           // circle
    std::vector<Vector2> points;  // polygon (convex, counter-clockwise) or chain
    bool loop = false;          // chain
  };
  virtual void Describe(std::vector<ShapePart>& out) const = 0;
  // A number that changes whenever Describe would give something else
  // (besides offset, which the world checks itself).
  virtual std::uint64_t shapeSignature() const = 0;

 protected:
  Collider2D() = default;

 private:
  friend class detail::PhysicsWorld;
  detail::ColliderState* state_ = nullptr;  // set while in the world
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void Describe(std::vector<ShapePart>& out) const override;
  std::uint64_t shapeSignature() const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1.0f, 1.0f};
  void Describe(std::vector<ShapePart>& out) const override;
  std::uint64_t shapeSignature() const override;
};

// A collider made of a list of points in its object's local units.
class PathCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  std::uint64_t shapeSignature() const override { return revision_; }

 protected:
  explicit PathCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

 private:
  std::vector<Vector2> points_;
  std::uint64_t revision_ = 1;
};

// A closed outline, convex or not (not crossing itself).
class PolygonCollider2D : public PathCollider2D {
 public:
  // Starts as a 1 x 1 square about the object.
  PolygonCollider2D();
  void Describe(std::vector<ShapePart>& out) const override;
};

// An open line through its points (walls, a frame around a board). It has
// no inside: only what crosses it collides.
class EdgeCollider2D : public PathCollider2D {
 public:
  // Starts as a line from (-0.5, 0) to (0.5, 0).
  EdgeCollider2D();
  void Describe(std::vector<ShapePart>& out) const override;
};

}  // namespace engine
