/*
 * Makes the button on the same object open a view; _viewId is read at each click, so changing it
 * later takes effect.
 */
#include "frame/Widgets/ChangeView.h"

#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

void ChangeView::Start() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Warning("ChangeView: no button on this object.", this);
    return;
  }
  button->onClick.AddListener(this, [this] {
    if (ViewManager* views = Views()) views->Show(_viewId);
  });
}
