/*
 * Connects the sound manager's volume lookup to the engine's PlayerPrefs.
 */
#include "frame/Sound/StoredVolumes.h"

#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace Sound {

float StoredVolumes::Get(const char* key, float fallback) const {
  return engine::PlayerPrefs::GetFloat(key, fallback);
}

// Managers read the source once, in Awake, so install it before they awake.
void StoredVolumes::Install() { SoundManager::SetVolumeSource(std::make_shared<StoredVolumes>()); }

}  // namespace Sound
