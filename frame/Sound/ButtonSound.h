#pragma once
// Click sounds for buttons: once started, every click of the button on the
// same object plays sfxName through the service object's sound manager.
//
// The views' GUI-kit buttons are the engine's Button here as well, so
// GuiButtonSound is the same behaviour on the same button type; it keeps
// its own name for the views that place it.
#include <string>

#include "engine/Object.h"
#include "frame/Sound/AudioConstant.h"

namespace Sound {

class ButtonSound : public engine::Component {
 public:
  std::string sfxName = AudioConstant::Sfx_click_button;

  // Adds a button when the object has none: the sound needs one to hear.
  void Awake() override;
  void Start() override;
  // Plays sfxName when the service object has a sound manager.
  void PlaySound();
};

class GuiButtonSound : public engine::Component {
 public:
  std::string sfxName = AudioConstant::Sfx_click_button;

  void Awake() override;
  void Start() override;
  void PlaySound();
};

}  // namespace Sound
