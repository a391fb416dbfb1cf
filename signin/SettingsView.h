#pragma once
// The settings view (40002, opened from the ship HUD): the music and
// effects volume sliders, and three buttons that each turn on a window
// inside the view: redeem a gift code, log out, delete the account.
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewAssets.h"

class RedemptionCodeInputWindow;
class LogoutWindow;
class DeleteAccountWindow;

class MainSettingView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<RedemptionCodeInputWindow> windowRedemptionInput;
  engine::Ref<LogoutWindow> windowLogout;
  engine::Ref<DeleteAccountWindow> windowDeleteAccount;
  engine::Ref<engine::Slider> sliderVolume_Bgm;
  engine::Ref<engine::Slider> sliderVolume_Sfx;
  engine::Ref<engine::Button> buttonLogout;
  engine::Ref<engine::Button> buttonRedemption;
  engine::Ref<engine::Button> buttonDeleteAccount;
  engine::Ref<engine::Button> buttonClose;

  // The windows are off and the sliders read the stored volumes (0.5 when
  // none is stored); a slider that moves applies and stores its value.
  void OnStartShowing() override;

  void OnSfxVolumeChanged(float value);
  void OnBgmVolumeChanged(float value);
  // Each turns on its window.
  void PressLogout();
  void PressRedemption();
  void PressDeleteAccount();
  // Hides the view at once.
  void PressClose();

  void Awake() override;
};

struct SettingsViewPrefabs {
  static constexpr const char* MainSetting = "MainSettingView";
};

// Registers the settings view's prefab and adds view 40002 to the catalogue.
void RegisterSettingsViews(Utilities::UI_Manager_System::ViewAssets& assets);
