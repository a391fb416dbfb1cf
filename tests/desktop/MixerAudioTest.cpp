// Sound through SDL_mixer on SDL's dummy device: a clip with a file sounds
// on a channel and follows its source; a clip without one stays silent.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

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
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + samples * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
  }
}

class MixerAudioTest : public testsupport::EngineTest {
 protected:
  MixerAudioTest() {
    desktoptest::UseQuietDevices();
    backend = std::make_shared<MixerAudioBackend>();
    engine::Audio::SetBackend(backend);
    tone = dataDir() + "/kavra-tone.wav";  // the test's own folder: tests run side by side
    WriteTone(tone, 5.0f);
  }
  ~MixerAudioTest() override {
    engine_.reset();  // sources stop as they go
    engine::Audio::SetBackend(nullptr);
  }
  AudioSource* Source(const std::string& file, bool loop = false) {
    auto* s = GameObject::Create("sound")->AddComponent<AudioSource>();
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
  eng().Step(1.0f / 60);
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
    s->SetVolume(0.3f);
    s->Pause();
    s->Stop();
    EXPECT_EQ(Logged("Sound: cannot play", engine::LogType::Warning), c.warns);
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The source itself still plays through its clip's length, heard or not.
  AudioSource* s = Source("");
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(MixerAudioTest, ManySoundsAtOnceAllPlay) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) sources.push_back(Source(tone));
  for (AudioSource* s : sources) s->Play();
  int sounding = 0;
  for (AudioSource* s : sources) sounding += backend->IsSounding(*s) ? 1 : 0;
  EXPECT_EQ(sounding, 40);
}

}  // namespace
