/*
 * Keeps each source's playing and paused state and reports the changes asked of it to the back end
 * in use. Flags and volume are set before the back end is called, so it reads the source's new
 * state. With nothing installed, calls go to one shared recorder, which appends a snapshot of the
 * source per call.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
class RecordingBackend : public IAudioBackend {
 public:
  std::vector<AudioEvent> events;
  void Add(AudioEvent::Kind kind, const AudioSource& s) {
    events.push_back({kind, s.clip ? s.clip->name : std::string(), s.volume(), s.loop});
  }
  void Play(const AudioSource& s) override { Add(AudioEvent::Play, s); }
  void Stop(const AudioSource& s) override { Add(AudioEvent::Stop, s); }
  void Pause(const AudioSource& s) override { Add(AudioEvent::Pause, s); }
  void UnPause(const AudioSource& s) override { Add(AudioEvent::UnPause, s); }
  void SetVolume(const AudioSource& s) override { Add(AudioEvent::Volume, s); }
};

RecordingBackend& Recorder() {
  static RecordingBackend r;
  return r;
}
// A function-local static is built on first use, so it is ready even during static start-up.
std::shared_ptr<IAudioBackend>& Installed() {
  static std::shared_ptr<IAudioBackend> b;
  return b;
}
}  // namespace

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) { Installed() = std::move(backend); }
IAudioBackend& Audio::backend() { return Installed() ? *Installed() : Recorder(); }
const std::vector<AudioEvent>& Audio::recorded() { return Recorder().events; }
void Audio::ClearRecorded() { Recorder().events.clear(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Audio::backend().SetVolume(*this);
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  playedFor_ = 0;
  Audio::backend().Play(*this);
}

void AudioSource::Stop() {
  // An idle source reports nothing, so OnDestroy after an explicit Stop adds no second event.
  if (!playing_ && !paused_) return;
  playing_ = false;
  paused_ = false;
  Audio::backend().Stop(*this);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  Audio::backend().Pause(*this);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Audio::backend().UnPause(*this);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // A one-shot play ends when its clip has played through (sound runs on real time).
  if (!playing_ || paused_ || loop || !clip) return;
  // Paused frames returned above, so a 1 s clip paused for 5 s still gets its full second of play.
  playedFor_ += Time::unscaledDeltaTime();
  if (playedFor_ >= clip->length) {
    playing_ = false;
  }
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
