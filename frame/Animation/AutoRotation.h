#pragma once
// A constant spin in the object's own space: 100 degrees a second of game
// time about z.
#include "engine/Math.h"
#include "engine/Object.h"

class AutoRotation : public engine::Component {
 public:
  void Update() override;

 private:
  // Fixed, not scene data. Rotations only turn about z, so only the axis's z counts.
  const engine::Vector3 _rotationAxis{0, 0, 1};
  const float _rotationSpeed = 100.0f;
};
