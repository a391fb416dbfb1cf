#pragma once
// The game's sounds as synthesizer data, by sound key: content/sounds/
// effects.json and music.json, compiled in and read on first use. An entry
// that cannot be read is left out (its key stays silent) and logged once.
#include <memory>
#include <string_view>

#include "engine/audio/SynthData.h"

namespace Sound {

const engine::synth::Library& StandardSounds();

// The key's sound, or null when there is no entry for it.
std::shared_ptr<const engine::synth::Sound> StandardSound(std::string_view key);

}  // namespace Sound
