/*
 * Tracks a press and its length for derived nodes; the time advances only when
 * ManageButtonInteraction(false) is called.
 */
#include "frame/Buttons/MapNode.h"

#include "engine/Engine.h"

namespace Map {

void MapNode::OnPointerDown(engine::PointerEventData& /*e*/) {
  _isHoldingButton = true;
  CallingHoldFunction = false;
  _elapsedTime = 0;
}

void MapNode::OnPointerUp(engine::PointerEventData& /*e*/) {
  // Runs while _isHoldingButton is still true, so an override can read it.
  Click();
  _isHoldingButton = false;
}

void MapNode::ManageButtonInteraction(bool isPointerUp) {
  if (isPointerUp) {
    Click();
    return;
  }
  // Does not test _isHoldingButton; that is up to the caller.
  _elapsedTime += engine::Time::deltaTime();
  if (_elapsedTime > _holdDuration) {
    CallingHoldFunction = true;
    _elapsedTime = 0;
  }
}

}  // namespace Map
