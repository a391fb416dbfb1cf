#pragma once
// The sound manager's stored volumes, read from the device's preference
// store (keys "Vol_SFX" and "Vol_BGM"; the settings view writes them).
#include "frame/Sound/SoundManager.h"

namespace Sound {

class StoredVolumes : public SoundManager::VolumeSource {
 public:
  // The stored value, or fallback when the key was never stored.
  float Get(const char* key, float fallback) const override;

  // Makes every sound manager created from now on read its volumes here.
  static void Install();
};

}  // namespace Sound
