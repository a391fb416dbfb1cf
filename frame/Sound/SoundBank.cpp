/*
 * Reads the embedded sound files into one library on first use and hands out sounds from it by
 * key.
 */
#include "frame/Sound/SoundBank.h"

#include "engine/Log.h"
#include "frame/Sound/SoundContent.h"

namespace Sound {

const engine::synth::Library& StandardSounds() {
  // The static's initialiser runs once, even with several threads calling, so the files are read
  // and their errors logged a single time.
  static const engine::synth::Library library = [] {
    engine::synth::Library read;
    bool effects = false, music = false;
    for (const auto& file : soundcontent::EmbeddedContent()) {
      if (file.name == "effects.json") {
        engine::synth::ReadEffects(file.text, read);
        effects = true;
      } else if (file.name == "music.json") {
        engine::synth::ReadMusic(file.text, read);
        music = true;
      }
    }
    // A missing file is only recorded as an error; what was read from the other one is still
    // returned.
    if (!effects) read.errors.emplace_back("effects.json is not in the build");
    if (!music) read.errors.emplace_back("music.json is not in the build");
    for (const auto& error : read.errors) engine::Log::Error("content/sounds: " + error);
    return read;
  }();
  return library;
}

std::shared_ptr<const engine::synth::Sound> StandardSound(std::string_view key) {
  const auto& sounds = StandardSounds().sounds;
  auto it = sounds.find(key);
  // An unknown key gives null, so callers must test the result.
  return it == sounds.end() ? nullptr : it->second;
}

}  // namespace Sound
