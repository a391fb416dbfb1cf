/*
 * Routes play and stop requests to sound items held in a dictionary by key, under one on/off
 * switch and one volume for music and another for effects. Awake fills the dictionary and then
 * sets both volumes; until it has run, lookups by name find nothing. A request by name is resolved
 * to an item, checked against its switch, then either played at once (single effects) or passed to
 * PlayCore, which keeps one current item for music and one for looping effects. A temporary stop
 * keeps the current item and raises a flag that PlayCore reads on the next request.
 */
#include "frame/Sound/SoundManager.h"

#include "engine/Log.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"

namespace Sound {

// Clamps the combo into 1 to 6 before indexing, so 0 gives the first key and 9 gives keys[5], the
// sixth.
const char* ComboSoundKey(int combo) {
  static const char* keys[] = {AudioConstant::PrepRumble_Combo_1, AudioConstant::PrepRumble_Combo_2,
                               AudioConstant::PrepRumble_Combo_3, AudioConstant::PrepRumble_Combo_4,
                               AudioConstant::PrepRumble_Combo_5, AudioConstant::PrepRumble_Combo_6};
  if (combo < 1) combo = 1;
  if (combo > 6) combo = 6;
  return keys[combo - 1];
}

namespace {
// A function-local static is built on first use, so a source can be installed before any manager
// exists.
std::shared_ptr<SoundManager::VolumeSource>& VolumeSourceSlot() {
  static std::shared_ptr<SoundManager::VolumeSource> source;
  return source;
}
// Used both when no source is installed and as the fallback handed to the source.
constexpr float kDefaultStoredVolume = 0.5f;
}  // namespace

void SoundManager::SetVolumeSource(std::shared_ptr<VolumeSource> source) { VolumeSourceSlot() = std::move(source); }

// ---------------------------------------------------------------- SoundItem

void SoundItem::Play() {
  if (!audioClip) {
    engine::Log::Error("Play sound, cannot get audio clip in sound item.");
    return;
  }
  // The audio source is made on the first Play and reused afterwards; until then Stop, Pause,
  // UnPause and RefreshVolume do nothing.
  if (!auSource) {
    auto* holder = engine::GameObject::Create(gameObject->name, transform);
    auto* src = holder->AddComponent<engine::AudioSource>();
    src->clip = audioClip;
    // Music and looping effects both repeat; only EffectSingle ends by itself.
    src->loop = soundType != SoundType::EffectSingle;
    src->playOnAwake = false;
    auSource = src;
    // Volume changes made before the source existed did not reach it, so the current volume is
    // applied now.
    RefreshVolume();
  }
  auSource->Play();
}

void SoundItem::Stop() {
  if (auSource) auSource->Stop();
}
void SoundItem::Pause() {
  if (auSource) auSource->Pause();
}
void SoundItem::UnPause() {
  if (auSource) auSource->UnPause();
}

// The item's own volume is scaled by its manager's channel volume: 0.8 on a channel at 0.5 plays
// at 0.4. An item without a manager uses its own volume alone.
void SoundItem::RefreshVolume() {
  if (!auSource) return;
  float channel = 1.0f;
  if (manager) {
    channel = soundType == SoundType::Background ? manager->BackgroundVolume() : manager->EffectVolume();
  }
  auSource->SetVolume(volume * channel);
}

// ---------------------------------------------------------------- SoundManager

void SoundManager::Awake() {
  for (auto& item : soundItems) {
    if (!item) continue;
    // An item whose key is already taken still gets its manager, but lookups by name and
    // ForEachItem do not reach it.
    item->manager = this;
    _soundDict.emplace(item->key(), item);  // the first item of a key wins
  }
  const auto& source = VolumeSourceSlot();
  // Set after the items are registered, because the setters push the volume to the items in the
  // dictionary.
  SetEffectVolume(source ? source->Get("Vol_SFX", kDefaultStoredVolume) : kDefaultStoredVolume);
  SetBackgroundVolume(source ? source->Get("Vol_BGM", kDefaultStoredVolume) : kDefaultStoredVolume);
}

SoundItem* SoundManager::GetSound(std::string_view sName) const {
  auto it = _soundDict.find(sName);
  return it == _soundDict.end() ? nullptr : it->second.get();
}

void SoundManager::Play(std::string_view name) {
  SoundItem* item = GetSound(name);
  if (item == nullptr) {
    engine::Log::Error("Play sound, cannot get sound " + std::string(name));
    return;
  }
  Play(item);
}

// A request refused by its switch is dropped, not queued: the current items and the temporary
// flags stay as they were.
void SoundManager::Play(SoundItem* item) {
  if (item == nullptr) return;
  const bool music = item->soundType == SoundType::Background;
  if (music && !backgroundOn) return;
  if (!music && !effectOn) return;
  switch (item->soundType) {
    // Single effects never become current, so the temporary stops and resumes do not touch them.
    case SoundType::EffectSingle:
      item->Play();
      engine::Log::Info("Play sound: " + item->key());
      break;
    case SoundType::EffectLoop:
      currentEffectLoop = PlayCore(item, isTemporarilyStopEffectLoop, currentEffectLoop);
      break;
    case SoundType::Background:
      currentBackground = PlayCore(item, isTemporarilyStopBackground, currentBackground);
      break;
  }
}

// Decides what becomes current for one channel; the caller stores the returned item back. The
// current item is passed by value because Stop clears the manager's own reference halfway through,
// while the flag is a reference so that a resume can lower it.
engine::Ref<SoundItem> SoundManager::PlayCore(SoundItem* item, bool& temporaryFlag, engine::Ref<SoundItem> current) {
  if (!current) {
    if (!item->audioClip) {
      engine::Log::Error("Play sound, cannot get audio clip in sound item " + item->key());
      return {};
    }
    item->Play();
    engine::Log::Info("Play sound: " + item->key());
    return item;
  }
  // Another key replaces the current sound, unless the channel is temporarily stopped; then the
  // new request is dropped.
  if (current->key() != item->key()) {
    engine::Log::Info("Stop the current sound: " + current->key());
    SoundItem* old = current.get();
    Stop(old, true);
    if (!temporaryFlag) {
      item->Play();
      engine::Log::Info("Play sound: " + item->key());
      return item;
    }
    engine::Log::Info("Cannot play sound: " + item->key() + " because asked stop current temporarily.");
    return old;  // stays current, stopped, so a resume plays it again
  }
  // The same key while the flag is up is the resume: play again and lower the flag. Without the
  // flag the request leaves the sound alone, so repeated calls do not restart it.
  if (temporaryFlag) {
    current->Play();
    temporaryFlag = false;
    engine::Log::Info("The sound: " + current->key() + " played again after stoping temporarily ");
  }
  engine::Log::Info("The sound: " + current->key() + " is currently playing");
  return current;
}

void SoundManager::Stop(std::string_view name, bool shouldResetCurrent) {
  SoundItem* item = GetSound(name);
  if (item == nullptr) {
    engine::Log::Error("Stop sound, cannot get sound " + std::string(name));
    return;
  }
  Stop(item, shouldResetCurrent);
}

// With shouldResetCurrent false the item falls silent but its channel's current reference is kept.
void SoundManager::Stop(SoundItem* item, bool shouldResetCurrent) {
  if (item == nullptr) return;
  if (shouldResetCurrent) {
    if (item->soundType == SoundType::Background) currentBackground.reset();
    if (item->soundType == SoundType::EffectLoop) currentEffectLoop.reset();
  }
  item->Stop();
}

void SoundManager::StopCurrentBackgrounMusicTemporary() {
  if (currentBackground) currentBackground->Stop();
  isTemporarilyStopBackground = true;
}

// Lowering the flag matters for what follows: while it is up, PlayCore refuses to change to a
// different key.
void SoundManager::StopCurrentBackgrounMusic() {
  Stop(currentBackground.get(), true);
  isTemporarilyStopBackground = false;
}

// Goes through Play, so it restarts the music only after a temporary stop and only while music is
// switched on; with no current item it does nothing.
void SoundManager::ResumeCurrentBackgrounMusic() { Play(currentBackground.get()); }

void SoundManager::StopCurrentEffectLoopTemporary() {
  if (currentEffectLoop) currentEffectLoop->Stop();
  isTemporarilyStopEffectLoop = true;
}

void SoundManager::StopCurrentEffectLoop() {
  Stop(currentEffectLoop.get(), true);
  isTemporarilyStopEffectLoop = false;
}

// A given name is an ordinary play request; without one, the current loop's own key is requested,
// which PlayCore treats as a resume if the flag is up.
void SoundManager::ResumeCurrentEffectLoop(std::string_view soundName) {
  if (!soundName.empty()) Play(soundName);
  else if (currentEffectLoop) Play(currentEffectLoop->key());
}

// Visits the registered music items when music is true, otherwise both kinds of effects.
template <class Fn>
void SoundManager::ForEachItem(bool music, Fn fn) {
  for (auto& [key, item] : _soundDict) {
    if (item && (item->soundType == SoundType::Background) == music) fn(*item);
  }
}

void SoundManager::SetIsBackgroundOn(bool on) {
  backgroundOn = on;
  // Music is paused rather than stopped, so switching it back on can continue it.
  ForEachItem(true, [on](SoundItem& i) { on ? i.UnPause() : i.Pause(); });
}

void SoundManager::SetIsEffectOn(bool on) {
  effectOn = on;
  // Effects are stopped outright, and switching them back on starts none of them.
  if (!on) ForEachItem(false, [](SoundItem& i) { i.Stop(); });
}

void SoundManager::SetBackgroundVolume(float v) {
  backgroundVolume = v;
  ForEachItem(true, [](SoundItem& i) { i.RefreshVolume(); });
}

void SoundManager::SetEffectVolume(float v) {
  effectVolume = v;
  ForEachItem(false, [](SoundItem& i) { i.RefreshVolume(); });
}

void SoundManager::StopTextShowLong() { Stop(AudioConstant::Sfx_Text_Show, true); }

void SoundManager::PlaySfx_HitBadCustomer() {
  // The object's name serves as the sound key, as it does for every SoundItem.
  if (tapToContinue) Play(tapToContinue->name);
}
void SoundManager::PlaySfx_GoldenBagAppears() { Play(AudioConstant::PrepRumble_Clearance_Sweep_Appear); }
void SoundManager::PlaySfx_DestroyGoldenBag() { Play(AudioConstant::PrepRumble_Potato_Destroyed); }
void SoundManager::PlaySfx_DestroyTrash() { Play(AudioConstant::PrepRumble_Potato_Destroyed); }
void SoundManager::PlaySfx_DestroyInk() { Play(AudioConstant::PrepRumble_Potato_Destroyed); }

// Rebuilds only the list; the dictionary used for lookups is filled from it in Awake.
void SoundManager::UpdateDataSoundItems() {
  soundItems.clear();
  for (SoundItem* item : gameObject->GetComponentsInChildren<SoundItem>(true)) soundItems.emplace_back(item);
}

// ---------------------------------------------------------------- TypeWriterSound

void TypeWriterSound::PlaySound() {
  if (sfxName.empty()) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(sfxName);
}

void TypeWriterSound::StopSound() {
  if (sfxName.empty()) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Stop(sfxName, true);
}

}  // namespace Sound
