/*
 * Drives SoundManager through its play, stop and switch calls and reads the outcome from the
 * items, the log and the engine's recorded audio events. Make builds a manager whose items are
 * children of one object, each found by its key. Music, single effects and looping effects follow
 * different rules: the manager remembers one current background and one current loop, and many
 * tests check that such a reference survives a stop or a refused play. The volume source is shared
 * by all managers, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/audio/Audio.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "tests/support/EngineFixture.h"

using Sound::SoundItem;
using Sound::SoundManager;
using Sound::SoundType;

namespace {

// One sound to build. The key serves as object name and clip name too; volume is the item's own,
// before the channel's volume is applied.
struct ItemSpec {
  const char* key;
  SoundType type;
  float volume = 1.0f;
  bool hasClip = true;
};

class SoundManagerTest : public testsupport::EngineTest {
 protected:
  SoundManagerTest() {
    engine::Audio::ClearRecorded();
    SoundManager::SetVolumeSource(nullptr);
  }
  ~SoundManagerTest() override { SoundManager::SetVolumeSource(nullptr); }

  SoundManager* Make(std::initializer_list<ItemSpec> specs) {
    engine::BuildBatch batch;
    auto* root = engine::GameObject::Create("Sound");
    auto* manager = root->AddComponent<SoundManager>();
    for (const auto& s : specs) {
      auto* go = engine::GameObject::Create(s.key, root->transform);
      auto* item = go->AddComponent<SoundItem>();
      item->soundType = s.type;
      item->volume = s.volume;
      // Two seconds long, which decides when a single effect ends by itself. Without a clip the
      // item stays in the list, so its key is found but cannot be played.
      if (s.hasClip) item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{s.key, "", 2.0f});
      manager->soundItems.emplace_back(item);
    }
    return manager;
  }
};

constexpr SoundType kMusic = SoundType::Background;
constexpr SoundType kSingle = SoundType::EffectSingle;
constexpr SoundType kLoop = SoundType::EffectLoop;

TEST_F(SoundManagerTest, SameMusicAgainDoesNotRestart) {
  auto* m = Make({{"[Bgm] Login", kMusic}});
  m->Play("[Bgm] Login");
  // Drops the events of the first Play, so that an empty list afterwards means the second one
  // started nothing.
  engine::Audio::ClearRecorded();
  m->Play("[Bgm] Login");
  EXPECT_TRUE(engine::Audio::recorded().empty());
  EXPECT_TRUE(Logged("The sound: [Bgm] Login is currently playing"));
  EXPECT_EQ(m->currentBackground.get(), m->GetSound("[Bgm] Login"));
}

TEST_F(SoundManagerTest, NewMusicStopsTheCurrentOneAndBecomesCurrent) {
  auto* m = Make({{"one", kMusic}, {"two", kMusic}});
  m->Play("one");
  m->Play("two");
  // Checks the old item as well as the new one, since two pieces of music must not sound together.
  EXPECT_FALSE(m->GetSound("one")->isPlaying());
  EXPECT_TRUE(m->GetSound("two")->isPlaying());
  EXPECT_EQ(m->currentBackground.get(), m->GetSound("two"));
  EXPECT_TRUE(Logged("Stop the current sound: one"));
}

TEST_F(SoundManagerTest, TemporaryStopKeepsTheOldMusicForTheResume) {
  auto* m = Make({{"one", kMusic}, {"two", kMusic}});
  m->Play("one");
  m->StopCurrentBackgrounMusicTemporary();
  EXPECT_FALSE(m->GetSound("one")->isPlaying());
  // While the temporary stop holds, a request for other music is refused and not queued: "one"
  // stays current, and that is what the resume starts again.
  m->Play("two");
  EXPECT_FALSE(m->GetSound("two")->isPlaying());
  EXPECT_EQ(m->currentBackground.get(), m->GetSound("one"));
  EXPECT_TRUE(Logged("Cannot play sound: two because asked stop current temporarily."));
  m->ResumeCurrentBackgrounMusic();
  EXPECT_TRUE(m->GetSound("one")->isPlaying());
  EXPECT_FALSE(m->isTemporarilyStopBackground);
}

TEST_F(SoundManagerTest, EffectsSwitchedOffAreSilentWhileMusicPlays) {
  auto* m = Make({{"ButtonClick", kSingle}, {"music", kMusic}});
  // Effects and music have separate switches, so the music below must still play.
  m->SetIsEffectOn(false);
  m->Play("ButtonClick");
  m->Play("music");
  EXPECT_FALSE(m->GetSound("ButtonClick")->isPlaying());
  EXPECT_TRUE(m->GetSound("music")->isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchPausesAndResumes) {
  auto* m = Make({{"music", kMusic}});
  m->Play("music");
  m->SetIsBackgroundOn(false);
  EXPECT_FALSE(m->GetSound("music")->isPlaying());
  m->Play("music");  // refused while off
  EXPECT_FALSE(m->GetSound("music")->isPlaying());
  // No Play follows the switch, so the manager must have kept "music" as current through both the
  // pause and the refused Play in order to bring it back.
  m->SetIsBackgroundOn(true);
  EXPECT_TRUE(m->GetSound("music")->isPlaying());
}

TEST_F(SoundManagerTest, StopTextShowLongLeavesMusicAndLoopAlone) {
  auto* m = Make({{"TextShow", kSingle}, {"music", kMusic}, {"loop", kLoop}});
  m->Play("music");
  m->Play("loop");
  m->Play("TextShow");
  m->StopTextShowLong();
  EXPECT_FALSE(m->GetSound("TextShow")->isPlaying());
  EXPECT_TRUE(m->GetSound("music")->isPlaying());
  EXPECT_TRUE(m->GetSound("loop")->isPlaying());
  // The loop must also stay registered as current, not merely go on sounding.
  EXPECT_EQ(m->currentEffectLoop.get(), m->GetSound("loop"));
}

TEST_F(SoundManagerTest, EffectiveVolumeIsItemTimesChannel) {
  // Answers only for the music key and hands back the caller's fallback for others, which makes
  // the manager's own default of 0.5 visible.
  struct Stored : SoundManager::VolumeSource {
    float Get(const char* key, float fallback) const override {
      return std::string(key) == "Vol_BGM" ? 0.5f : fallback;
    }
  };
  // Has to be set before Make, because the test expects the manager to have these volumes from the
  // start.
  SoundManager::SetVolumeSource(std::make_shared<Stored>());
  auto* m = Make({{"music", kMusic, 0.8f}, {"pop", kSingle, 0.8f}});
  EXPECT_FLOAT_EQ(m->BackgroundVolume(), 0.5f);
  EXPECT_FLOAT_EQ(m->EffectVolume(), 0.5f);  // absent key: 0.5
  m->Play("music");
  // Item 0.8 times channel 0.5 gives 0.4. Raising the channel to 1.0 gives 0.8 on the source
  // already playing, without another Play.
  EXPECT_FLOAT_EQ(m->GetSound("music")->source()->volume(), 0.4f);
  m->ChangeVolume_BGM(1.0f);
  EXPECT_FLOAT_EQ(m->GetSound("music")->source()->volume(), 0.8f);
}

TEST_F(SoundManagerTest, UnknownKeysAndMissingClipsAreLoggedAndIgnored) {
  // The volume is written out only to reach hasClip, the last field.
  auto* m = Make({{"silent", kMusic, 1.0f, false}});
  m->Play("nothing");
  m->Stop("nothing");
  m->Play("silent");
  EXPECT_TRUE(Logged("Play sound, cannot get sound nothing", engine::LogType::Error));
  EXPECT_TRUE(Logged("Stop sound, cannot get sound nothing", engine::LogType::Error));
  EXPECT_TRUE(Logged("Play sound, cannot get audio clip in sound item silent", engine::LogType::Error));
  // A Play that fails for want of a clip must not leave its item behind as the current music.
  EXPECT_FALSE(m->currentBackground);
}

TEST_F(SoundManagerTest, ASingleEffectEndsAfterItsClipAndComboKeysAreClamped) {
  auto* m = Make({{"Pop", kSingle}});
  m->Play("Pop");
  EXPECT_TRUE(m->GetSound("Pop")->isPlaying());
  // Just past the clip's two seconds, so the effect has ended without a Stop.
  eng().RunSeconds(2.1f);
  EXPECT_FALSE(m->GetSound("Pop")->isPlaying());
  EXPECT_STREQ(Sound::ComboSoundKey(1), "[PrepRumble][sfx] Combo_1");
  EXPECT_STREQ(Sound::ComboSoundKey(6), "[PrepRumble][sfx] Combo_6");
  // Keys above the highest combo fall back to it, so 9 gives the same key as 6.
  EXPECT_STREQ(Sound::ComboSoundKey(9), "[PrepRumble][sfx] Combo_6");
}

}  // namespace
