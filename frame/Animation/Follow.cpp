/*
 * Copies the target's world angle, offset by the facing mode, then its world position. A target at
 * 30 degrees gives 120 in Left mode. Without a target nothing changes.
 */
#include "frame/Animation/Follow.h"

void Follow::Update() {
  if (!target) return;
  if (followRotation) {
    const float angle = target->eulerZ();
    switch (followMode) {
      case FollowRotationMode::Forward: transform->SetEulerZ(angle); break;
      case FollowRotationMode::Backwards: transform->SetEulerZ(angle + 180.0f); break;
      case FollowRotationMode::Left: transform->SetEulerZ(angle + 90.0f); break;
      case FollowRotationMode::Right: transform->SetEulerZ(angle - 90.0f); break;
    }
  }
  if (followPosition) transform->SetPosition(target->position());
}
