#pragma once
// A stand-in 2D collider so the pointer can reach world objects: a box or a
// circle on its object's transform (offset, size and radius in the object's
// local units; the box turns and scales with the transform, the circle
// scales with the larger of the two scale factors). Its layer is the
// object's layer. The one question it answers is "which colliders contain
// this world point"; the physics layer will answer the same question.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };

  Shape shape = Shape::Box;
  Vector2 offset{};
  Vector2 size{1.0f, 1.0f};  // box
  float radius = 0.5f;       // circle
  bool isTrigger = false;

  bool OverlapPoint(Vector2 worldPoint) const;
  // The shape's centre in the world.
  Vector3 worldCenter() const;

  // Active, enabled colliders on the layers of layerMask that contain the
  // point, nearest the camera (lowest z) first, and at equal z the one
  // enabled last first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint, int layerMask = ~0);
  static Collider2D* OverlapPoint(Vector2 worldPoint, int layerMask);

  // Overrides call these: they make the collider known to the queries.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
