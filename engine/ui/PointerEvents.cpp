/*
 * Calls handlers one at a time, so an exception from one is logged and the rest still run, and
 * changes the selection by sending the old and new objects their events along that path.
 */
#include "engine/ui/PointerEvents.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/ui/UIContext.h"

namespace engine::detail {

void CallHandlers(const std::vector<Ref<Component>>& handlers, const std::function<void(Component*)>& fn,
                  const char* what) {
  for (const auto& h : handlers) {
    Component* c = h.get();
    // Checked just before the call, as an earlier handler may have disabled or destroyed this one.
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    try {
      fn(c);
    } catch (const std::exception& e) {
      Log::Exception(e, what);
    } catch (...) {
      Log::Exception(std::string("Unknown exception in ") + what);
    }
  }
}

GameObject* SelectedGameObject() { return UI().selected.get(); }

void SelectGameObject(GameObject* go) {
  auto& ui = UI();
  if (ui.changingSelection) {
    Log::Error("The selection cannot change while a select or deselect handler runs.");
    return;
  }
  if (go == ui.selected.get()) return;
  ui.changingSelection = true;
  BaseEventData data;
  // The old object still counts as selected while its OnDeselect runs; OnSelect already sees the
  // new one.
  if (GameObject* old = ui.selected.get()) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  ui.selected = go;
  if (go != nullptr) ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  ui.changingSelection = false;
}

}  // namespace engine::detail
