/*
 * Each click starts a coroutine that switches the button off, waits, and switches it on again.
 */
#include "frame/Buttons/ButtonPreventMultiClick.h"

#include "engine/Routine.h"

namespace {
engine::Routine DisableFor(engine::Ref<engine::Button> button, float seconds) {
  if (button) button->SetInteractable(false);
  co_await engine::WaitForSeconds{seconds};
  // The button may be destroyed during the wait, so the reference is tested again.
  if (button) button->SetInteractable(true);
}
}  // namespace

void ButtonPreventMultiClick::Start() {
  button = GetComponent<engine::Button>();
  if (!button) return;
  button->onClick.AddListener(this, [this] { StartCoroutine(DisableFor(button, disableDuration)); });
}
