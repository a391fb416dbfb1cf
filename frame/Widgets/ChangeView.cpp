#include "frame/Widgets/ChangeView.h"

#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"

void ChangeView::Start() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Warning("ChangeView: no button on this object.", this);
    return;
  }
  button->onClick.AddListener(this, [this] {
    DDOL* ddol = DDOL::Instance();
    if (ddol != nullptr && ddol->ViewManager) ddol->ViewManager->Show(_viewId);
  });
}
