/*
 * Adds speed times frame time to the local z angle each frame.
 */
#include "frame/Animation/AutoRotation.h"

#include "engine/Engine.h"

void AutoRotation::Update() {
  const float degrees = _rotationAxis.z * _rotationSpeed * engine::Time::deltaTime();
  transform->SetLocalEulerZ(transform->localEulerZ() + degrees);
}
