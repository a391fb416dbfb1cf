#pragma once
// Guards a button against double taps: after each click it stays
// non-interactable for disableDuration seconds of game time.
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

class ButtonPreventMultiClick : public engine::Component {
 public:
  float disableDuration = 0.5f;
  engine::Ref<engine::Button> button;

  void Start() override;
};
