/*
 * Forwards play and stop requests by name to the sound manager, fetched anew on each call and
 * skipped when null.
 */
#include "prep_rumble/RumbleSound.h"

#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"

namespace PrepRumble {

void PlaySound(std::string_view name) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(name);
}

void StopSound(std::string_view name, bool shouldResetCurrent) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Stop(name, shouldResetCurrent);
}

}  // namespace PrepRumble
