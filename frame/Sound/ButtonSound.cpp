/*
 * Makes a button click play a sound: Awake sees to it that the object has a button, Start hooks a
 * listener to it, and a click runs PlaySound, which goes to the service object's sound manager.
 * Awake has to come first, because WireClick adds nothing without a button.
 */
#include "frame/Sound/ButtonSound.h"

#include "engine/ui/Selectable.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"

namespace Sound {

namespace {

void EnsureButton(engine::GameObject* go) {
  if (go->GetComponent<engine::Button>() == nullptr) go->AddComponent<engine::Button>();
}

// A template because the two sound components share no base class that has PlaySound.
template <class Sounder>
void WireClick(Sounder* sounder) {
  if (auto* button = sounder->gameObject->template GetComponent<engine::Button>()) {
    button->onClick.AddListener(sounder, [sounder] { sounder->PlaySound(); });
  }
}

void PlayThroughServices(const std::string& sfxName) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(sfxName);
}

}  // namespace

void ButtonSound::Awake() { EnsureButton(gameObject); }
void ButtonSound::Start() { WireClick(this); }
void ButtonSound::PlaySound() { PlayThroughServices(sfxName); }

void GuiButtonSound::Awake() { EnsureButton(gameObject); }
void GuiButtonSound::Start() { WireClick(this); }
void GuiButtonSound::PlaySound() { PlayThroughServices(sfxName); }

}  // namespace Sound
