// Click sounds of buttons, and the stored volumes the sound manager starts with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/Sound/ButtonSound.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Sound/StoredVolumes.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using Sound::SoundItem;
using Sound::SoundManager;

namespace {

// A service object whose sound manager has the given single effects.
SoundManager* MakeServices(const std::vector<std::string>& keys) {
  engine::BuildBatch batch;
  // This helper object ends with the function, while callers go on using the manager returned from
  // it.
  testsupport::ServiceObject services;
  auto* manager = services.With<&DDOL::SoundManager>();
  for (const auto& key : keys) {
    auto* item = GameObject::Create(key, services.root->transform)->AddComponent<SoundItem>();
    item->soundType = Sound::SoundType::EffectSingle;
    // The clip is named after its key, so the recorded play events can be compared with keys
    // directly. It lasts half a second.
    item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{key, "", 0.5f});
    manager->soundItems.emplace_back(item);
  }
  return manager;
}

std::vector<std::string> PlayedClips() {
  std::vector<std::string> out;
  for (const auto& e : engine::Audio::recorded()) {
    // Other kinds of audio event are skipped, leaving the clips in the order they were started.
    if (e.kind == engine::AudioEvent::Play) out.push_back(e.clip);
  }
  return out;
}

class ButtonSoundTest : public testsupport::UiTest {
 protected:
  ButtonSoundTest() {
    // The recorded events and the volume source are shared by the whole process, so what an
    // earlier test left there is cleared first.
    engine::Audio::ClearRecorded();
    SoundManager::SetVolumeSource(nullptr);
    canvas = MakeCanvas();
  }
  // Sounder is the sound component under test, ButtonSound or GuiButtonSound; both have an sfxName
  // and are built the same way.
  template <class Sounder>
  GameObject* MakeButton(const std::string& name, float x, bool withButton = true) {
    engine::BuildBatch batch;
    auto* image = MakeImage(name, canvas, x, 0, 100, 100);
    // The Button goes on before the Sounder. With withButton false, the Sounder finds none and has
    // to add its own.
    if (withButton) image->gameObject->AddComponent<engine::Button>();
    image->gameObject->AddComponent<Sounder>();
    return image->gameObject;
  }
  GameObject* canvas = nullptr;
};

TEST_F(ButtonSoundTest, EveryClickPlaysTheKeyOfEitherKind) {
  MakeServices({"ButtonClick", "ButtonClick_Light"});
  GameObject* ok = MakeButton<Sound::ButtonSound>("ok", 0);
  // 200 units along, so that two images 100 wide do not overlap and a tap reaches only one of
  // them.
  GameObject* light = MakeButton<Sound::GuiButtonSound>("light", 200);
  // The key is changed after the component was added and the tap still has to play the new one, so
  // it must not be fixed at creation.
  light->GetComponent<Sound::GuiButtonSound>()->sfxName = "ButtonClick_Light";
  EXPECT_EQ(ok->GetComponent<Sound::ButtonSound>()->sfxName, "ButtonClick");
  input.Tap(ok);
  input.Tap(light);
  input.Tap(ok);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ButtonClick", "ButtonClick_Light", "ButtonClick"}));
}

TEST_F(ButtonSoundTest, AnObjectWithoutAButtonGetsOne) {
  MakeServices({"ButtonClick"});
  GameObject* bare = MakeButton<Sound::ButtonSound>("bare", 0, false);
  // Looked up before any tap, so the button must exist as soon as the object is built.
  ASSERT_NE(bare->GetComponent<engine::Button>(), nullptr);
  input.Tap(bare);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ButtonClick"}));
}

TEST_F(ButtonSoundTest, WithoutASoundManagerAClickIsSilent) {
  testsupport::ServiceObject services;  // without a sound manager
  GameObject* ok = MakeButton<Sound::ButtonSound>("ok", 0);
  input.Tap(ok);
  EXPECT_TRUE(PlayedClips().empty());
  EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

class StoredVolumesTest : public testsupport::EngineTest {
 protected:
  StoredVolumesTest() {
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(engine::PlayerPrefs::Open(folder_.File("prefs.sqlite")));
    Sound::StoredVolumes::Install();
  }
  ~StoredVolumesTest() override {
    // The source is taken away before the store closes, so no manager reads volumes from a closed
    // store. The folder is a member and is destroyed after this body, when its file is no longer
    // open.
    SoundManager::SetVolumeSource(nullptr);
    engine::PlayerPrefs::Close();
  }
  testsupport::TempFolder folder_;
};

TEST_F(StoredVolumesTest, TheManagerStartsWithTheStoredVolumesOrAHalf) {
  SoundManager* fresh = MakeServices({});
  EXPECT_EQ(fresh->EffectVolume(), 0.5f);
  EXPECT_EQ(fresh->BackgroundVolume(), 0.5f);

  engine::PlayerPrefs::SetFloat("Vol_SFX", 0.8f);
  // A stored 0 is a real volume and must not be taken for an absent one, which would read as 0.5.
  engine::PlayerPrefs::SetFloat("Vol_BGM", 0.0f);
  // A second manager is made because the stored values are picked up when a manager starts.
  SoundManager* later = MakeServices({});
  EXPECT_EQ(later->EffectVolume(), 0.8f);
  EXPECT_EQ(later->BackgroundVolume(), 0.0f);

  engine::PlayerPrefs::SetInt("Vol_SFX", 1);  // not a float: read as absent
  // The 0.5 can only be the fallback: the key held 0.8 before and holds the integer 1 now.
  EXPECT_EQ(Sound::StoredVolumes().Get("Vol_SFX", 0.5f), 0.5f);
}

}  // namespace
