#pragma once
// One entry of the ship HUD's right ("burger") menu: a daily feature with
// its own red dot. Pressing it closes the right menu and opens its view.
#include "engine/Object.h"
#include "frame/ViewId.h"
#include "frame/Widgets/StateView.h"

class ShipMenuView;

class RightMenuItem : public engine::Component {
 public:
  engine::Ref<StateView> svRedDot;  // state 0 hidden, 1 shown
  engine::Ref<ShipMenuView> shipMenuView;
  ViewId viewToShow = ViewId::None;

  // The red dot's state index (0 without a red dot).
  int GetCurrentStateRedDot() const;
  // Shows or hides this entry's dot and lets the HUD's summary dot follow.
  void SetRedDot(bool on);
  void Press();
};
