#pragma once
// A settings-and-pause panel kept for scene data: its two save operations
// remember the sliders' volumes while the settings panel is open. Nothing
// reads the remembered values.
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class MiscellaneousView : public engine::Component {
 public:
  engine::Ref<engine::Button> btnBackground;
  engine::Ref<engine::GameObject> panelInformation;
  engine::Ref<engine::GameObject> panelSettings;
  engine::Ref<engine::GameObject> panelPause;
  engine::Ref<engine::Slider> sliderMusic;
  engine::Ref<engine::Slider> sliderSfx;
  engine::Ref<engine::RectTransform> handleMusic;
  engine::Ref<engine::RectTransform> handleSfx;
  engine::Ref<engine::Button> btnMusicSpeaker;
  engine::Ref<engine::Button> btnSfxSpeaker;
  engine::Ref<engine::Button> btnLogOut;
  engine::Ref<engine::Button> btnClose;
  float currentMusicVolume = 0.0f;
  float currentSfxVolume = 0.0f;

  void SaveCurrentMusicVolume();
  void SaveCurrentSfxVolume();

 private:
  bool SettingsOpen() const;
};
