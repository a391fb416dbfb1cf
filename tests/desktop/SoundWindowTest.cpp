// What the game plays, as heard: the program in a window with its sound on
// SDL's disk device, which writes everything the mixer plays to a file.
// The sign-in screen plays its music and the restaurant its own, each
// recorded as the synthesizer renders it; with the settings' volumes at
// nothing the recording is silence.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/desktop/MixerAudio.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "signin/SettingsView.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

namespace {

using Sound::AudioConstant;

class SoundWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    recording_ = dataDir() + "/sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    audio_ = std::make_shared<engine::desktop::MixerAudioBackend>();
    ASSERT_TRUE(audio_->deviceOpen());
    engine::Audio::SetBackend(audio_);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS) << "the recording is read as 16-bit samples";
    rate_ = rate;
    channels_ = channels;
  }
  void TearDown() override {
    GameWindowTest::TearDown();  // the sources stop with the engine
    engine::Audio::SetBackend(nullptr);
    audio_.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::size_t RecordedBytes() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(recording_, ec);
    const std::size_t frame = static_cast<std::size_t>(channels_) * 2;
    return ec ? 0 : static_cast<std::size_t>(size) / frame * frame;
  }

  // Runs the game until the device has played `seconds` more; the samples it played meanwhile.
  std::vector<std::int16_t> Record(double seconds) {
    const std::size_t from = RecordedBytes();
    const auto bytes = static_cast<std::size_t>(seconds * rate_) * static_cast<std::size_t>(channels_) * 2;
    EXPECT_TRUE(FramesUntil([&] { return RecordedBytes() >= from + bytes; }, 100000)) << "the device stopped playing";
    std::ifstream file(recording_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples(bytes / 2);
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
    samples.resize(static_cast<std::size_t>(file.gcount()) / 2);
    return samples;
  }

  Sound::SoundManager& Sounds() const { return *Ddol()->SoundManager; }
  std::string CurrentMusic() const {
    return Ddol() != nullptr && Ddol()->SoundManager && Sounds().currentBackground ? Sounds().currentBackground->key()
                                                                                   : std::string();
  }

  // Whether stretches of the recording are the loop of `key` as the mixer
  // plays it at the music's volume: stretches of the loop's own samples,
  // found anywhere in it. An effect over a stretch makes it no match.
  int StretchesOf(const char* key, const std::vector<std::int16_t>& recorded) {
    Sound::SoundItem* item = Sounds().GetSound(key);
    EXPECT_NE(item, nullptr) << key;
    if (item == nullptr) return 0;
    const auto bytes = audio_->DeviceSamples(*item->audioClip);
    std::vector<std::int16_t> loop(bytes.size() / 2);
    std::memcpy(loop.data(), bytes.data(), loop.size() * 2);
    const int volume = static_cast<int>(std::lround(Sounds().BackgroundVolume() * item->volume * MIX_MAX_VOLUME));
    auto played = [volume](std::int16_t s) { return static_cast<int>(s) * volume / MIX_MAX_VOLUME; };
    constexpr std::size_t kStretch = 64;
    int found = 0;
    const auto frame = static_cast<std::size_t>(channels_);
    const std::size_t step = std::max<std::size_t>(recorded.size() / 10 / frame * frame, frame);
    for (std::size_t at = 0; at + kStretch <= recorded.size(); at += step) {
      const std::int16_t* stretch = recorded.data() + at;
      if (Peak({stretch, stretch + kStretch}) < 300) continue;  // too quiet to tell
      for (std::size_t start = 0; start < loop.size(); start += frame) {
        std::size_t k = 0;
        while (k < kStretch && std::abs(played(loop[(start + k) % loop.size()]) - stretch[k]) <= 1) ++k;
        if (k == kStretch) {
          ++found;
          break;
        }
      }
    }
    return found;
  }

  static int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  // The slider dragged by the mouse from its middle past its left end.
  void DragAllTheWayDown(engine::Slider* slider) {
    ASSERT_NE(slider, nullptr);
    const engine::RectTransform* rect = slider->rectTransform();
    MouseDrag(desktoptest::ScreenPointIn(rect, 0.5f, 0.5f), desktoptest::ScreenPointIn(rect, -0.3f, 0.5f), 8);
    Frames(10);
  }

  std::shared_ptr<engine::desktop::MixerAudioBackend> audio_;
  std::string recording_;
  int rate_ = 0;
  int channels_ = 0;
};

TEST_F(SoundWindowTest, TheSignInAndTheRestaurantAreHeardEachWithItsMusicAndVolumesAtNothingAreSilence) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  ASSERT_TRUE(FramesUntil([&] { return CurrentMusic() == AudioConstant::Login; }));
  const auto signIn = Record(1.0);
  EXPECT_GT(Peak(signIn), 1000) << "the sign-in screen is heard";
  EXPECT_GE(StretchesOf(AudioConstant::Login, signIn), 1) << "its music";
  EXPECT_EQ(StretchesOf(AudioConstant::InGame_Restaurant_Island_Map_MiniGame, signIn), 0);

  SignInToTheRestaurant();
  ASSERT_TRUE(FramesUntil([&] { return CurrentMusic() == AudioConstant::InGame_Restaurant_Island_Map_MiniGame; }));
  const auto restaurant = Record(1.0);
  EXPECT_GT(Peak(restaurant), 1000) << "the restaurant is heard";
  EXPECT_GE(StretchesOf(AudioConstant::InGame_Restaurant_Island_Map_MiniGame, restaurant), 1) << "its music";
  EXPECT_EQ(StretchesOf(AudioConstant::Login, restaurant), 0) << "the sign-in music is gone";

  // The settings, opened from the HUD: both volumes down to nothing.
  ClickOn(Named("BtnSetting"), 20);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::MainSettingView); }));
  Frames(40);
  auto* settings = dynamic_cast<MainSettingView*>(View(ViewId::MainSettingView));
  ASSERT_NE(settings, nullptr);
  DragAllTheWayDown(settings->sliderVolume_Bgm.get());
  DragAllTheWayDown(settings->sliderVolume_Sfx.get());
  ASSERT_FLOAT_EQ(Sounds().BackgroundVolume(), 0.0f);
  ASSERT_FLOAT_EQ(Sounds().EffectVolume(), 0.0f);
  ClickOn(settings->buttonClose->gameObject, 30);  // a click that is not heard
  Record(0.3);                                       // what was still sounding when the volumes went down
  const auto quiet = Record(1.0);
  ASSERT_FALSE(quiet.empty());
  EXPECT_EQ(Peak(quiet), 0) << "silence";
  EXPECT_EQ(CurrentMusic(), AudioConstant::InGame_Restaurant_Island_Map_MiniGame) << "the music plays on, unheard";
}

}  // namespace
