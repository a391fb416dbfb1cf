#include "engine/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/Log.h"

namespace engine::desktop {

struct MixerAudioBackend::Impl {
  bool open = false;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  std::size_t budget = kDefaultCacheBytes;
  std::map<std::string, Mix_Chunk*> chunks;  // by file path; null: could not be loaded

  // The synthesizer's sounds rendered in the device's format, by sound; the
  // least recently played go once the budget is exceeded, unless they sound.
  struct Rendered {
    std::shared_ptr<const synth::Sound> sound;  // keeps the key alive
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;  // over bytes; null: it could not be converted
    std::uint64_t lastUse = 0;
  };
  std::map<const synth::Sound*, Rendered> rendered;
  std::size_t renderedBytes = 0;
  std::uint64_t uses = 0;
  struct Play {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::uint64_t, Play> plays;  // by source instance id
  std::vector<std::uint64_t> owners;    // channel -> source that played on it last

  ~Impl() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    for (auto& [key, r] : rendered) {
      if (r.chunk != nullptr) Mix_FreeChunk(r.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last SDL user lets go of SDL's own state too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  Mix_Chunk* Load(const std::string& path) {
    auto it = chunks.find(path);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::error_code ec;
    // A clip whose file is not shipped is silent by design; only a broken file is worth a word.
    if (std::filesystem::is_regular_file(path, ec)) {
      // The file is opened and closed here: the mixer does not close it when it cannot read it.
      if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(file, 0);
        if (chunk == nullptr) Log::Warning("Sound: cannot play " + path + " (" + Mix_GetError() + ").");
        SDL_RWclose(file);
      }
    }
    chunks.emplace(path, chunk);
    return chunk;
  }

  bool Sounding(const Mix_Chunk* chunk) const {
    for (int ch = 0; ch < static_cast<int>(owners.size()); ++ch) {
      if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == chunk) return true;
    }
    return false;
  }

  // Drops the least recently played renders, never one that sounds, until
  // the cache fits its budget.
  void Trim() {
    while (renderedBytes > budget) {
      auto oldest = rendered.end();
      for (auto it = rendered.begin(); it != rendered.end(); ++it) {
        if (it->second.chunk != nullptr && Sounding(it->second.chunk)) continue;
        if (oldest == rendered.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
      }
      if (oldest == rendered.end()) return;  // everything left is sounding
      if (oldest->second.chunk != nullptr) Mix_FreeChunk(oldest->second.chunk);
      renderedBytes -= oldest->second.bytes.size();
      rendered.erase(oldest);
    }
  }

  // The sound in the device's format, rendered on its first play.
  Rendered* Render(const std::shared_ptr<const synth::Sound>& sound, const std::string& name) {
    auto it = rendered.find(sound.get());
    if (it == rendered.end()) {
      Rendered r;
      r.sound = sound;
      r.bytes = Convert(synth::Render(*sound, rate), name);
      if (!r.bytes.empty()) r.chunk = Mix_QuickLoad_RAW(r.bytes.data(), static_cast<Uint32>(r.bytes.size()));
      renderedBytes += r.bytes.size();
      it = rendered.emplace(sound.get(), std::move(r)).first;
    }
    it->second.lastUse = ++uses;
    return &it->second;
  }

  // Mono float samples as the device takes them; empty when SDL cannot convert.
  std::vector<Uint8> Convert(const std::vector<float>& samples, const std::string& name) const {
    if (samples.empty()) return {};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0) {
      Log::Warning("Sound: " + name + " cannot be converted for the device (" + SDL_GetError() + ").");
      return {};
    }
    const std::size_t in = samples.size() * sizeof(float);
    std::vector<Uint8> buffer(in * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), samples.data(), in);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(in);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning("Sound: " + name + " cannot be converted for the device (" + SDL_GetError() + ").");
      return {};
    }
    buffer.resize(cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : in);
    buffer.shrink_to_fit();
    return buffer;
  }

  // The chunk a source's clip plays: its rendered sound, else its file.
  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    if (clip.synth) return Render(clip.synth, clip.name)->chunk;
    if (clip.filePath.empty()) return nullptr;
    return Load(clip.filePath);
  }

  // The channel still playing this source's clip, or -1.
  int ChannelOf(const AudioSource& s) const {
    auto it = plays.find(s.GetInstanceID());
    if (it == plays.end()) return -1;
    const int ch = it->second.channel;
    if (ch < 0 || ch >= static_cast<int>(owners.size()) || owners[static_cast<std::size_t>(ch)] != s.GetInstanceID()) {
      return -1;
    }
    if (Mix_Playing(ch) == 0 || Mix_GetChunk(ch) != it->second.chunk) return -1;
    return ch;
  }

  static int Volume(const AudioSource& s) { return static_cast<int>(std::lround(s.volume() * MIX_MAX_VOLUME)); }
};

MixerAudioBackend::MixerAudioBackend() : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound: no audio device (") + SDL_GetError() + "); the game is silent.");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Sound: the audio device cannot be opened (") + Mix_GetError() + "); the game is silent.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  impl_->open = true;
  Mix_QuerySpec(&impl_->rate, &impl_->format, &impl_->channels);
  Mix_AllocateChannels(32);
  impl_->owners.assign(32, 0);
}

MixerAudioBackend::~MixerAudioBackend() = default;

bool MixerAudioBackend::deviceOpen() const { return impl_->open; }

int MixerAudioBackend::sampleRate() const { return impl_->rate; }

void MixerAudioBackend::SetCacheBudget(std::size_t bytes) {
  impl_->budget = bytes;
  impl_->Trim();
}

std::size_t MixerAudioBackend::cachedBytes() const { return impl_->renderedBytes; }

bool MixerAudioBackend::IsCached(const AudioClip& clip) const {
  return clip.synth && impl_->rendered.count(clip.synth.get()) != 0;
}

std::vector<std::uint8_t> MixerAudioBackend::DeviceSamples(const AudioClip& clip) {
  if (!impl_->open || !clip.synth) return {};
  return impl_->Render(clip.synth, clip.name)->bytes;
}

bool MixerAudioBackend::IsSounding(const AudioSource& s) const { return impl_->open && impl_->ChannelOf(s) >= 0; }

float MixerAudioBackend::ChannelVolume(const AudioSource& s) const {
  if (!impl_->open) return 0;
  const int ch = impl_->ChannelOf(s);
  return ch < 0 ? 0.0f : static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

bool MixerAudioBackend::IsChannelPaused(const AudioSource& s) const {
  if (!impl_->open) return false;
  const int ch = impl_->ChannelOf(s);
  return ch >= 0 && Mix_Paused(ch) != 0;
}

void MixerAudioBackend::Play(const AudioSource& s) {
  Impl& d = *impl_;
  if (!d.open) return;
  if (const int old = d.ChannelOf(s); old >= 0) Mix_HaltChannel(old);  // plays from the start
  d.plays.erase(s.GetInstanceID());
  if (!s.clip) return;
  Mix_Chunk* chunk = d.ChunkOf(*s.clip);
  if (chunk == nullptr) return;
  int ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
  if (ch < 0) {
    // Every channel is busy: make room rather than drop the sound.
    Mix_AllocateChannels(static_cast<int>(d.owners.size()) * 2);
    d.owners.resize(d.owners.size() * 2, 0);
    ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (ch < 0) return;
  }
  if (ch >= static_cast<int>(d.owners.size())) d.owners.resize(static_cast<std::size_t>(ch) + 1, 0);
  d.owners[static_cast<std::size_t>(ch)] = s.GetInstanceID();
  Mix_Volume(ch, Impl::Volume(s));
  d.plays[s.GetInstanceID()] = {ch, chunk};
  d.Trim();
}

void MixerAudioBackend::Stop(const AudioSource& s) {
  if (!impl_->open) return;
  if (const int ch = impl_->ChannelOf(s); ch >= 0) Mix_HaltChannel(ch);
  impl_->plays.erase(s.GetInstanceID());
}

void MixerAudioBackend::Pause(const AudioSource& s) {
  if (!impl_->open) return;
  if (const int ch = impl_->ChannelOf(s); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::UnPause(const AudioSource& s) {
  if (!impl_->open) return;
  if (const int ch = impl_->ChannelOf(s); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(const AudioSource& s) {
  if (!impl_->open) return;
  if (const int ch = impl_->ChannelOf(s); ch >= 0) Mix_Volume(ch, Impl::Volume(s));
}

}  // namespace engine::desktop
