#pragma once
// Sound through SDL_mixer: a source whose clip has a sound file plays it on
// a mixer channel (looped when the source loops, at the source's volume);
// a clip without a file, or whose file is not there, stays silent. Relative
// file paths are taken from the working folder.
//
// Without an audio device (none on the machine, or it cannot be opened) the
// back end says so once and stays silent.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine::desktop {

class MixerAudioBackend : public IAudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  bool deviceOpen() const;
  // The source's clip is sounding (playing or paused) on a channel.
  bool IsSounding(const AudioSource& source) const;
  // The channel's volume of the source's play, 0..1 (0 when it is not sounding).
  float ChannelVolume(const AudioSource& source) const;
  bool IsChannelPaused(const AudioSource& source) const;

  void Play(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void UnPause(const AudioSource& source) override;
  void SetVolume(const AudioSource& source) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
