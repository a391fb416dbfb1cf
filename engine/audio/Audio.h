#pragma once
// Audio sources that play named clips. A clip is a named item, heard through
// the synthesizer's data (engine/audio/Synth.h) or a sound file when it has
// one. The back end decides what is heard: headless it only records what
// plays, so tests can ask what is playing and how loud.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/Synth.h"

namespace engine {

// A named sound. length is in seconds; it ends a one-shot play headless.
struct AudioClip {
  AudioClip() = default;
  AudioClip(std::string name_, std::string filePath_, float length_,
            std::shared_ptr<const synth::Sound> synth_ = nullptr)
      : name(std::move(name_)), filePath(std::move(filePath_)), length(length_), synth(std::move(synth_)) {}

  std::string name;
  std::string filePath;  // a sound file, used when there is no synthesizer data
  float length = 1.0f;
  std::shared_ptr<const synth::Sound> synth;  // rendered by the back end; none: the file, or silence
};

class AudioSource;

// What a back end is told; a window build plays through SDL_mixer.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void Play(const AudioSource& source) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void UnPause(const AudioSource& source) = 0;
  virtual void SetVolume(const AudioSource& source) = 0;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  void SetVolume(float v);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }

  // Plays from the start.
  void Play();
  void Stop();
  void Pause();
  void UnPause();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float volume_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  float playedFor_ = 0;
};

// One line of the headless record: what happened to which source.
struct AudioEvent {
  enum Kind { Play, Stop, Pause, UnPause, Volume } kind;
  std::string clip;
  float volume;
  bool loop;
};

class Audio {
 public:
  // The back end in use; null means the recording one.
  static void SetBackend(std::shared_ptr<IAudioBackend> backend);
  static IAudioBackend& backend();
  // Everything the recording back end was told, in order.
  static const std::vector<AudioEvent>& recorded();
  static void ClearRecorded();
};

}  // namespace engine
