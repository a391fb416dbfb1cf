/*
 * Tracks one press at a time through _isHoldingButton: a press sets it, Update adds up time while
 * it is set, and a release or disabling clears it.
 */
#include "frame/Input/GameNode.h"

#include "engine/Engine.h"

namespace GameNode {

void Node::OnPointerDown(engine::PointerEventData& /*e*/) {
  _isHoldingButton = true;
  IsCallHoldFunction = false;
  _elapsedTime = 0.0f;
}

void Node::OnPointerUp(engine::PointerEventData& /*e*/) {
  if (!_isHoldingButton) return;
  // Click runs before the flag is cleared, and can read IsCallHoldFunction to tell a hold from a
  // tap.
  Click();
  _isHoldingButton = false;
}

void Node::Update() {
  if (!_isHoldingButton) return;
  _elapsedTime += engine::Time::deltaTime();
  if (_elapsedTime > _holdDuration) IsCallHoldFunction = true;
}

void Node::OnDisable() { _isHoldingButton = false; }

}  // namespace GameNode
