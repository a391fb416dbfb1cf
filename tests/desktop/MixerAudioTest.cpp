// Sound through SDL_mixer on SDL's dummy device: a clip with a file sounds
// on a channel and follows its source; a clip without one stays silent; a
// clip of synthesizer data is rendered once in the device's format into a
// cache that keeps its bound; without a device the game is silent.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/desktop/MixerAudio.h"
#include "tests/desktop/DesktopTestSupport.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::desktop::MixerAudioBackend;

namespace {

// A mono 16-bit WAV of a tone, `seconds` long.
void WriteTone(const std::string& path, float seconds) {
  // A 44-byte header and then the samples, all in 16-bit mono. Five seconds make 110250 samples,
  // or 220500 bytes of data.
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data chunk's header make the 36.
  u32(36 + samples * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per frame and bits per sample; the three must agree, here 22050 *
  // 2 = 44100.
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The peak of 8000 is about a quarter of full scale. The value goes through the signed type
    // first, because converting a negative double straight to an unsigned one is undefined.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
  }
}

// Installs a mixer backend on quiet devices for each test and writes a five-second tone, long
// enough that no sound ends by itself between a Play and the checks after it.
class MixerAudioTest : public testsupport::EngineTest {
 protected:
  MixerAudioTest() {
    // Comes before the backend is made, so that the backend finds the quiet devices when it opens
    // one.
    desktoptest::UseQuietDevices();
    backend = std::make_shared<MixerAudioBackend>();
    engine::Audio::SetBackend(backend);
    tone = dataDir() + "/kavra-tone.wav";  // the test's own folder: tests run side by side
    WriteTone(tone, 5.0f);
  }
  ~MixerAudioTest() override {
    // The engine goes while the backend is still installed, so the stopping sources can still
    // reach it; the fixture's own pointer keeps the backend alive until after this body.
    engine_.reset();  // sources stop as they go
    engine::Audio::SetBackend(nullptr);
  }
  AudioSource* Source(const std::string& file, bool loop = false) {
    auto* s = GameObject::Create("sound")->AddComponent<AudioSource>();
    // Each call makes a new clip, so two sources of one file share the path but not the clip
    // object. The length given matches the tone's five seconds.
    s->clip = std::make_shared<AudioClip>(AudioClip{"[Common] Pop", file, 5.0f});
    s->loop = loop;
    return s;
  }
  std::shared_ptr<MixerAudioBackend> backend;
  std::string tone;
};

TEST_F(MixerAudioTest, AClipWithAFileSoundsAndFollowsItsSource) {
  ASSERT_TRUE(backend->deviceOpen());
  AudioSource* a = Source(tone);
  AudioSource* b = Source(tone, true);
  a->Play();
  b->Play();
  EXPECT_TRUE(backend->IsSounding(*a));
  EXPECT_TRUE(backend->IsSounding(*b));
  EXPECT_FLOAT_EQ(backend->ChannelVolume(*a), 1.0f);

  a->SetVolume(0.5f);
  // SDL_mixer keeps volume as a whole number up to MIX_MAX_VOLUME, so a volume may be off by as
  // much as one step.
  EXPECT_NEAR(backend->ChannelVolume(*a), 0.5f, 1.0f / MIX_MAX_VOLUME);
  EXPECT_FLOAT_EQ(backend->ChannelVolume(*b), 1.0f);  // one source's volume is its own

  a->Pause();
  EXPECT_TRUE(backend->IsChannelPaused(*a));
  a->UnPause();
  EXPECT_FALSE(backend->IsChannelPaused(*a));

  a->Stop();
  EXPECT_FALSE(backend->IsSounding(*a));
  EXPECT_TRUE(backend->IsSounding(*b));
  // Playing again starts over on a channel of its own.
  a->Play();
  EXPECT_TRUE(backend->IsSounding(*a));
  // A destroyed source stops sounding.
  GameObject::Destroy(b->gameObject);
  // Gives the engine a frame to carry out the destruction before the channels are counted.
  eng().Step(1.0f / 60);
  // Channel -1 asks for the number of channels in use: only the replayed first source may remain.
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioTest, AClipWithoutASoundFileStaysSilent) {
  struct Case {
    const char* name;
    std::string file;
    bool warns;
  };
  const std::string broken = dataDir() + "/kavra-broken.wav";
  std::ofstream(broken) << "not a sound";
  // Only a file that exists but cannot be decoded deserves a warning. That case stands last, so
  // its log line cannot be what the two quiet cases find.
  const Case cases[] = {
      {"no file named", "", false},
      {"file not shipped", testing::TempDir() + "kavra-no-such-sound.wav", false},
      {"unreadable file", broken, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* s = Source(c.file);
    s->Play();
    EXPECT_FALSE(backend->IsSounding(*s));
    // With no channel behind the source, these calls must pass without effect.
    s->SetVolume(0.3f);
    s->Pause();
    s->Stop();
    EXPECT_EQ(Logged("Sound: cannot play", engine::LogType::Warning), c.warns);
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The source itself still plays through its clip's length, heard or not.
  AudioSource* s = Source("");
  s->Play();
  // isPlaying is the source's own state, while IsSounding asks the backend for a channel.
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(MixerAudioTest, ManySoundsAtOnceAllPlay) {
  std::vector<AudioSource*> sources;
  // Forty is well beyond the 8 channels SDL_mixer starts with, so the backend has to provide more.
  for (int i = 0; i < 40; ++i) sources.push_back(Source(tone));
  for (AudioSource* s : sources) s->Play();
  int sounding = 0;
  for (AudioSource* s : sources) sounding += backend->IsSounding(*s) ? 1 : 0;
  EXPECT_EQ(sounding, 40);
}

// A tone of the synthesizer, `seconds` long.
std::shared_ptr<const engine::synth::Sound> Tone(double freq, double seconds, bool loops = false) {
  auto voice = std::make_shared<engine::synth::Voice>();
  voice->wave = engine::synth::Wave::Sine;
  voice->sustain = 0.8f;
  auto sound = std::make_shared<engine::synth::Sound>();
  sound->length = seconds;
  sound->loops = loops;
  engine::synth::Event e;
  e.voice = voice;
  e.freq = freq;
  // The gate closes 0.15 s before the end, at 0.35 s for a half-second tone, so `seconds` must be
  // greater than 0.15.
  e.gate = seconds - 0.15;
  sound->events.push_back(e);
  return sound;
}

TEST_F(MixerAudioTest, ASynthesizedClipIsRenderedOnceInTheDevicesFormatAndSounds) {
  ASSERT_TRUE(backend->deviceOpen());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Asks for what the device really opened with; the expected sizes and samples below are worked
  // out from it.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  ASSERT_EQ(backend->sampleRate(), rate);
  auto* s = GameObject::Create("tone")->AddComponent<AudioSource>();
  s->clip = std::make_shared<AudioClip>("Tone", "", 0.5f, Tone(440, 0.5));
  // Making the clip renders nothing; the first Play does.
  EXPECT_FALSE(backend->IsCached(*s->clip));
  s->Play();
  EXPECT_TRUE(backend->IsSounding(*s));
  ASSERT_TRUE(backend->IsCached(*s->clip));
  const std::size_t cached = backend->cachedBytes();

  // What the device plays is the synthesizer's samples in the device's own format.
  const auto device = backend->DeviceSamples(*s->clip);
  const auto mono = engine::synth::Render(*s->clip->synth, rate);
  // Bytes for one sample on every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
  ASSERT_EQ(device.size(), mono.size() * frameBytes);
  ASSERT_EQ(format, AUDIO_S16SYS) << "the comparison below reads 16-bit samples";
  float worst = 0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    for (int ch = 0; ch < channels; ++ch) {
      std::int16_t v = 0;
      std::memcpy(&v, device.data() + i * frameBytes + static_cast<std::size_t>(ch) * 2, 2);
      // Every channel must carry the same mono sample. Dividing by 32768 brings it back to the
      // synthesizer's scale.
      worst = std::max(worst, std::abs(static_cast<float>(v) / 32768.0f - mono[i]));
    }
  }
  // About 33 steps of a 16-bit sample, which leaves room for rounding but not for a wrong sample.
  EXPECT_LT(worst, 0.001f);

  // Played again, and by another source, it is not rendered again.
  s->Play();
  auto* other = GameObject::Create("tone 2")->AddComponent<AudioSource>();
  other->clip = s->clip;
  other->Play();
  EXPECT_TRUE(backend->IsSounding(*other));
  EXPECT_EQ(backend->cachedBytes(), cached);
}

TEST_F(MixerAudioTest, TheCacheKeepsItsBoundAndNeverDropsASoundThatPlays) {
  ASSERT_TRUE(backend->deviceOpen());
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) {
    auto* s = GameObject::Create("tone")->AddComponent<AudioSource>();
    // All four last one second, so the size of the first can serve as the unit for the budget.
    s->clip = std::make_shared<AudioClip>("Tone " + std::to_string(i), "", 1.0f, Tone(300 + 100 * i, 1.0, i == 0));
    s->loop = i == 0;
    sources.push_back(s);
  }
  sources[0]->Play();  // the music: it sounds all along
  const std::size_t one = backend->cachedBytes();
  backend->SetCacheBudget(2 * one + one / 2);  // room for two
  // Sound 1 fits beside the music. Sound 2 would make three, over the two and a half allowed, so 1
  // goes; sound 3 pushes out 2 in the same way. Each is stopped at once, since a sounding one
  // could not be dropped.
  for (int i = 1; i < 4; ++i) {
    sources[static_cast<std::size_t>(i)]->Play();
    sources[static_cast<std::size_t>(i)]->Stop();
  }
  EXPECT_LE(backend->cachedBytes(), 2 * one + one / 2);
  EXPECT_TRUE(backend->IsCached(*sources[0]->clip)) << "the oldest, but it sounds";
  EXPECT_TRUE(backend->IsSounding(*sources[0]));
  EXPECT_FALSE(backend->IsCached(*sources[1]->clip)) << "the least recently played that is silent goes";
  EXPECT_FALSE(backend->IsCached(*sources[2]->clip));
  EXPECT_TRUE(backend->IsCached(*sources[3]->clip));
  // A dropped sound plays again, rendered anew.
  sources[1]->Play();
  EXPECT_TRUE(backend->IsSounding(*sources[1]));
  EXPECT_TRUE(backend->IsCached(*sources[1]->clip));
  // When everything cached sounds, the bound gives way rather than a sound.
  backend->SetCacheBudget(0);
  EXPECT_TRUE(backend->IsSounding(*sources[0]));
  EXPECT_TRUE(backend->IsSounding(*sources[1]));
  // Stopped earlier, so nothing protects it from a budget of zero.
  EXPECT_FALSE(backend->IsCached(*sources[3]->clip));
}

// Names an audio driver that SDL does not have, so opening the device fails. The backend is made
// in the test body, after this constructor has set the variable.
class MixerAudioWithoutDeviceTest : public testsupport::EngineTest {
 protected:
  MixerAudioWithoutDeviceTest() {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer from getenv may not outlive the setenv below. A
    // variable that was unset comes back as "dummy".
    restore_ = before != nullptr ? before : "dummy";
    setenv("SDL_AUDIODRIVER", "kavra-no-such-device", 1);
  }
  ~MixerAudioWithoutDeviceTest() override {
    engine_.reset();
    engine::Audio::SetBackend(nullptr);
    // The environment belongs to the whole process, so later tests would have no device without
    // this.
    setenv("SDL_AUDIODRIVER", restore_.c_str(), 1);
  }
  std::string restore_;
};

TEST_F(MixerAudioWithoutDeviceTest, TheGameIsSilentAndSaysSoOnceWithoutAnError) {
  auto backend = std::make_shared<MixerAudioBackend>();
  engine::Audio::SetBackend(backend);
  EXPECT_FALSE(backend->deviceOpen());
  auto* s = GameObject::Create("tone")->AddComponent<AudioSource>();
  s->clip = std::make_shared<AudioClip>("Tone", "", 0.5f, Tone(440, 0.5));
  // Several full rounds, so that a message repeated on each call or each Play would show in the
  // count below.
  for (int i = 0; i < 3; ++i) {
    s->Play();
    s->SetVolume(0.5f);
    s->Pause();
    s->UnPause();
    s->Stop();
  }
  EXPECT_FALSE(backend->IsSounding(*s));
  EXPECT_FALSE(backend->IsCached(*s->clip)) << "nothing is rendered for no one";
  EXPECT_TRUE(backend->DeviceSamples(*s->clip).empty());
  const auto lines = Lines();
  // Lines of every type are counted, so a stray error fails here too; the assertion also guards
  // the indexing that follows.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("the game is silent"), std::string::npos) << lines[0].text;
  EXPECT_EQ(lines[0].type, engine::LogType::Warning);
}

}  // namespace
