#pragma once
// Keeps an object on another one every frame: its world position and/or
// its facing.
//
// Rotations only turn about z here, so the facing modes are read in the
// plane, with the object's up axis as the axis that points: Forward takes
// the target's rotation, Backwards the opposite direction (+180 degrees),
// Left points it along the target's left (-right) axis (+90), Right along
// the target's right axis (-90).
#include "engine/Object.h"

enum class FollowRotationMode { Forward = 0, Backwards = 1, Left = 2, Right = 3 };

class Follow : public engine::Component {
 public:
  bool followPosition = false;
  bool followRotation = false;
  engine::Ref<engine::Transform> target;
  FollowRotationMode followMode = FollowRotationMode::Forward;

  void Update() override;
};
