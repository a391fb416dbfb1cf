#include "hud/RightMenuItem.h"

#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "hud/ShipMenuView.h"

int RightMenuItem::GetCurrentStateRedDot() const { return svRedDot ? svRedDot->currentStateIndex : 0; }

void RightMenuItem::SetRedDot(bool on) {
  if (svRedDot) svRedDot->SetState(on);
  if (shipMenuView) shipMenuView->UpdateRedDotRightMenu();
}

void RightMenuItem::Press() {
  if (shipMenuView) shipMenuView->CloseMenu_RightGroup(nullptr);
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->ViewManager && viewToShow != ViewId::None) ddol->ViewManager->Show(viewToShow);
}
