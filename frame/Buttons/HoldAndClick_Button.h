#pragma once
// A button that tells a short press from a long hold: releasing before
// holdDuration raises `clicked`; holding longer raises `holdClicked` every
// holdDuration seconds (game time) until release, and then no click.
#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class HoldAndClick_Button : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Button> button;
  float holdDuration = 0.0f;
  float elapsedTime = 0.0f;
  bool isHolding = false;
  bool callHoldFunction = false;  // a hold fired during this press
  engine::UIEvent<> clicked;
  engine::UIEvent<> holdClicked;

  // Raises clicked unless a hold fired during the current press.
  void Click();
  // Marks holding and a fired hold, restarts the elapsed time, raises holdClicked.
  void HoldClick();
  void ToggleHoldingButton(bool isPointerDown);
  // The per-frame step (false); with true it clicks when holding and no hold fired.
  void ManageButtonInteraction(bool isPointerUp);

  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
