#pragma once
// A press-and-hold UI node (the world map's nodes, the restaurant's order
// bubble): pointer down starts holding, each frame of holding adds up, and
// once the hold lasts longer than the hold duration the press counts as a
// hold; pointer up calls Click(), which derived nodes give a meaning (empty
// here).
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Map {

class MapNode : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float _holdDuration = 0.5f;  // seconds
  float _elapsedTime = 0;
  bool _isHoldingButton = false;
  bool CallingHoldFunction = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void ManageButtonInteraction(bool isPointerUp);
  void ToggleHoldingButton(bool down) { _isHoldingButton = down; }
  void HoldClick() { CallingHoldFunction = true; }
  virtual void Click() {}
};

}  // namespace Map
