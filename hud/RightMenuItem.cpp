/*
 * Links one right-menu entry to the ship HUD: a dot change makes the HUD recompute its summary
 * dot, and a press starts the menu closing before the entry's view is requested.
 */
#include "hud/RightMenuItem.h"

#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "hud/ShipMenuView.h"

int RightMenuItem::GetCurrentStateRedDot() const { return svRedDot ? svRedDot->currentStateIndex : 0; }

void RightMenuItem::SetRedDot(bool on) {
  if (svRedDot) svRedDot->SetState(on);
  if (shipMenuView) shipMenuView->UpdateRedDotRightMenu();
}

void RightMenuItem::Press() {
  if (shipMenuView) shipMenuView->CloseMenu_RightGroup(nullptr);
  ViewManager* views = Views();
  if (views != nullptr && viewToShow != ViewId::None) views->Show(viewToShow);
}
