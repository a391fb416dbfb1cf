#include "hud/PromoteButton.h"

namespace GameView::PromoteBar {

void PromoteButton::SetNormalState() {
  heartColorMain = heartColor;
  Refresh();
}

void PromoteButton::SetDivaState() {
  heartColorMain = heartDivaColor;
  Refresh();
}

void PromoteButton::Refresh() {
  if (_promoteBar) _promoteBar->SetColor(heartColorMain);
}

void PromoteButton::InitPromoteBar() {
  if (_promoteBarBtn) _promoteBarBtn->SetInteractable(true);
  if (_promoteBar) _promoteBar->SetFillAmount(0.0f);
}

void PromoteButton::UpdatePromoteBarProgress(float value) {
  if (_promoteBar) _promoteBar->SetFillAmount(value);
}

}  // namespace GameView::PromoteBar
