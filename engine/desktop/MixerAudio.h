#pragma once
// Sound through SDL_mixer: a source's clip plays on a mixer channel (looped
// when the source loops, at the source's volume). A clip with synthesizer
// data is rendered in the device's format on its first play and kept in a
// cache of bounded size (the least recently played renders go first, never
// one that is sounding), so a play never renders in the audio callback. A
// clip without such data plays its sound file; without either, or when the
// file is not there, it stays silent. Relative file paths are taken from the
// working folder.
//
// Without an audio device (none on the machine, or it cannot be opened) the
// back end says so once and stays silent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine::desktop {

class MixerAudioBackend : public IAudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  static constexpr std::size_t kDefaultCacheBytes = 48u << 20;

  bool deviceOpen() const;
  // The device's sample rate (0 without a device).
  int sampleRate() const;
  // The most bytes the rendered sounds may keep (sounds that play may exceed it).
  void SetCacheBudget(std::size_t bytes);
  std::size_t cachedBytes() const;
  bool IsCached(const AudioClip& clip) const;
  // The clip's synthesizer sound as the device plays it (rendered now when
  // it is not cached); empty without a device or synthesizer data.
  std::vector<std::uint8_t> DeviceSamples(const AudioClip& clip);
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
