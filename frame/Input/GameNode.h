#pragma once
// The base of tappable world nodes (the ship on the map, the units of an
// island, the restaurant's tappable things): a press arms the node, and
// every frame it stays held its held time grows; past _holdDuration the
// press counts as a hold (IsCallHoldFunction). The release of an armed
// node calls Click, which each kind of node decides to act on or not.
//
// Presses and releases come from the pointer events, on a world collider
// or on a UI graphic of the node's object.
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace GameNode {

class Node : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float _holdDuration = 0.5f;  // seconds
  float _elapsedTime = 0.0f;
  bool _isHoldingButton = false;
  bool IsCallHoldFunction = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

  // What a tap does; the base does nothing.
  virtual void Click() {}
};

}  // namespace GameNode
