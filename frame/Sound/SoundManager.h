#pragma once
// Plays and stops sounds by name. Every sound is a SoundItem on a child of
// the manager, keyed by its object's name. Music and looping effects keep
// one current item each; single effects fire and forget.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/Audio.h"

namespace Sound {

enum class SoundType { Background = 0, EffectSingle = 1, EffectLoop = 2 };

class SoundManager;

class SoundItem : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> audioClip;
  float volume = 1.0f;
  SoundType soundType = SoundType::EffectSingle;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void RefreshVolume();

  float Volume() const { return volume; }
  void SetVolume(float v) {
    volume = v;
    RefreshVolume();
  }
  const std::string& key() const { return gameObject->name; }
  bool isPlaying() const { return auSource && auSource->isPlaying(); }
  engine::AudioSource* source() const { return auSource.get(); }

  // The manager whose volumes apply (set when the manager registers the item).
  engine::Ref<SoundManager> manager;

 private:
  engine::Ref<engine::AudioSource> auSource;
};

class SoundManager : public engine::Component {
 public:
  bool backgroundOn = true;
  bool effectOn = true;
  std::vector<engine::Ref<SoundItem>> soundItems;
  engine::Ref<SoundItem> currentBackground;
  engine::Ref<SoundItem> currentEffectLoop;
  bool isTemporarilyStopBackground = false;
  bool isTemporarilyStopEffectLoop = false;
  engine::Ref<engine::GameObject> tapToContinue;

  void Awake() override;

  void Play(std::string_view name);
  void Play(SoundItem* soundItem);
  void Stop(std::string_view name, bool shouldResetCurrent = true);
  void Stop(SoundItem* soundItem, bool shouldResetCurrent = true);
  SoundItem* GetSound(std::string_view sName) const;

  void StopCurrentBackgrounMusicTemporary();
  void StopCurrentBackgrounMusic();
  void ResumeCurrentBackgrounMusic();
  void StopCurrentEffectLoopTemporary();
  void StopCurrentEffectLoop();
  void ResumeCurrentEffectLoop(std::string_view soundName = "");

  void ChangeVolume_SFX(float value) { SetEffectVolume(value); }
  void ChangeVolume_BGM(float value) { SetBackgroundVolume(value); }

  bool IsBackgroundOn() const { return backgroundOn; }
  void SetIsBackgroundOn(bool on);
  bool IsEffectOn() const { return effectOn; }
  void SetIsEffectOn(bool on);
  float BackgroundVolume() const { return backgroundVolume; }
  void SetBackgroundVolume(float v);
  float EffectVolume() const { return effectVolume; }
  void SetEffectVolume(float v);

  void StopTextShowLong();
  void PlaySfx_HitBadCustomer();
  void PlaySfx_GoldenBagAppears();
  void PlaySfx_DestroyGoldenBag();
  void PlaySfx_DestroyTrash();
  void PlaySfx_DestroyInk();

  // Authoring: gathers the items among the manager's children.
  void UpdateDataSoundItems();

  // Where the two stored volumes come from (the device's key-value store).
  struct VolumeSource {
    virtual ~VolumeSource() = default;
    virtual float Get(const char* key, float fallback) const = 0;
  };
  static void SetVolumeSource(std::shared_ptr<VolumeSource> source);

 private:
  engine::Ref<SoundItem> PlayCore(SoundItem* item, bool& temporaryFlag, engine::Ref<SoundItem> current);
  template <class Fn>
  void ForEachItem(bool music, Fn fn);

  float backgroundVolume = 1.0f;
  float effectVolume = 1.0f;
  std::map<std::string, engine::Ref<SoundItem>, std::less<>> _soundDict;
};

// Plays and stops its key with the typewriter text's start and end of typing.
class TypeWriterSound : public engine::Component {
 public:
  std::string sfxName = "TextShow";
  void PlaySound();
  void StopSound();
};

}  // namespace Sound
