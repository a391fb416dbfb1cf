/*
 * Pointer down starts a timer that Update advances, and callHoldFunction remembers whether a hold
 * has fired, which blocks the click on release.
 */
#include "frame/Buttons/HoldAndClick_Button.h"

#include "engine/Engine.h"

void HoldAndClick_Button::Click() {
  if (!callHoldFunction) clicked.Invoke();
}

void HoldAndClick_Button::HoldClick() {
  isHolding = true;
  callHoldFunction = true;
  elapsedTime = 0.0f;
  holdClicked.Invoke();
}

void HoldAndClick_Button::ToggleHoldingButton(bool isPointerDown) {
  isHolding = isPointerDown;
  if (isPointerDown) elapsedTime = 0.0f;
}

void HoldAndClick_Button::ManageButtonInteraction(bool isPointerUp) {
  if (isPointerUp) {
    if (isHolding) Click();
    return;
  }
  if (!isHolding) return;
  elapsedTime += engine::Time::deltaTime();
  // HoldClick restarts the timer, so holds repeat. With holdDuration at its default 0, the first
  // frame with any elapsed time already counts as a hold.
  if (elapsedTime > holdDuration) HoldClick();
}

void HoldAndClick_Button::Update() { ManageButtonInteraction(false); }

void HoldAndClick_Button::OnPointerDown(engine::PointerEventData& /*e*/) {
  callHoldFunction = false;
  ToggleHoldingButton(true);
}

void HoldAndClick_Button::OnPointerUp(engine::PointerEventData& /*e*/) {
  // Must come before the toggle, which clears the isHolding tested here.
  if (isHolding) Click();
  ToggleHoldingButton(false);
}
