/*
 * Copies each slider's value into its remembered field, but only while the settings panel exists
 * and its scale is not zero; otherwise the last remembered value stays.
 */
#include "frame/Widgets/MiscellaneousView.h"

bool MiscellaneousView::SettingsOpen() const {
  return panelSettings && panelSettings->transform->localScale() != engine::Vector3::zero();
}

void MiscellaneousView::SaveCurrentMusicVolume() {
  if (!SettingsOpen() || !sliderMusic) return;
  if (sliderMusic->value() != currentMusicVolume) currentMusicVolume = sliderMusic->value();
}

void MiscellaneousView::SaveCurrentSfxVolume() {
  if (!SettingsOpen() || !sliderSfx) return;
  if (sliderSfx->value() != currentSfxVolume) currentSfxVolume = sliderSfx->value();
}
