/*
 * Connects the settings buttons and the two volume sliders, and opens the logout, gift-code and
 * account-deletion windows. Awake adds the listeners; OnStartShowing then puts the view in its
 * starting state, with those windows off and the sliders at the saved volumes. A slider change
 * goes to the sound manager and to the saved values.
 */
#include "signin/SettingsView.h"

#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "server/Saver.h"
#include "signin/DeleteAccountWindow.h"
#include "signin/LogoutWindow.h"
#include "signin/RedemptionCodeInputWindow.h"

namespace {

void TurnOffAtOnce(engine::ToggleWindow* window) {
  if (window == nullptr) return;
  window->SetOnInstantly(false);
}

}  // namespace

void MainSettingView::Awake() {
  BaseView::Awake();
  if (buttonLogout) buttonLogout->onClick.AddListener(this, [this] { PressLogout(); });
  if (buttonRedemption) buttonRedemption->onClick.AddListener(this, [this] { PressRedemption(); });
  if (buttonDeleteAccount) buttonDeleteAccount->onClick.AddListener(this, [this] { PressDeleteAccount(); });
  if (buttonClose) buttonClose->onClick.AddListener(this, [this] { PressClose(); });
  if (sliderVolume_Sfx) sliderVolume_Sfx->onValueChanged.AddListener(this, [this](float v) { OnSfxVolumeChanged(v); });
  if (sliderVolume_Bgm) sliderVolume_Bgm->onValueChanged.AddListener(this, [this](float v) { OnBgmVolumeChanged(v); });
}

void MainSettingView::OnStartShowing() {
  BaseView::OnStartShowing();
  // A window left on when the view was last hidden would otherwise still be there; turning it off
  // instantly avoids a closing animation during the showing.
  TurnOffAtOnce(windowRedemptionInput.get());
  TurnOffAtOnce(windowLogout.get());
  TurnOffAtOnce(windowDeleteAccount.get());
  if (sliderVolume_Sfx) sliderVolume_Sfx->SetValue(GameData::Saver::LoadVol_SFX());
  if (sliderVolume_Bgm) sliderVolume_Bgm->SetValue(GameData::Saver::LoadVol_BGM());
}

void MainSettingView::OnSfxVolumeChanged(float value) {
  // Applied at once if there is a sound manager; saved either way, so the next showing loads the
  // same value.
  if (Sound::SoundManager* sounds = Sounds()) sounds->ChangeVolume_SFX(value);
  GameData::Saver::SaveVol_SFX(value);
}

void MainSettingView::OnBgmVolumeChanged(float value) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->ChangeVolume_BGM(value);
  GameData::Saver::SaveVol_BGM(value);
}

void MainSettingView::PressLogout() {
  if (windowLogout) windowLogout->Open();
}

void MainSettingView::PressRedemption() {
  if (windowRedemptionInput) windowRedemptionInput->Open();
}

void MainSettingView::PressDeleteAccount() {
  if (windowDeleteAccount) windowDeleteAccount->Open();
}

void MainSettingView::PressClose() {
  if (ViewManager* views = Views()) views->Hide(this);
}
