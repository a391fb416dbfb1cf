/*
 * Plays the game's two ad units through AdService and tells the requester how it ended. Awake
 * starts the service, and its completion asks for the first ad of both units; OnAdLoaded then sets
 * the ready mark of the unit named. Both public show calls meet in Request, which stores the
 * callbacks and goes on to ShowUnit, or answers false when no ad is ready. The service's end
 * reports come back to OnShowComplete or OnShowFailure, which free the single request slot before
 * they run a callback and let the music go on.
 */
#include "ads/AdsManager.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "server/DataManager.h"
#include "missions/MissionEventHandler.h"

using engine::ads::AdService;

void AdsManager::Awake() {
  InitializeAds();
  InitRewardedAd();
  InitUnSkippableAd();
}

void AdsManager::InitializeAds() {
  _gameId = androidGameId;
  if (DataManager* data = Data()) data->MobilePlatform = kPlatformAndroid;
  // With the service already initialised no callback is registered here, so neither unit is loaded
  // at this point; the first request or preload asks for its ad.
  if (AdService::isInitialized() || !AdService::isSupported()) return;
  // The service may answer after this component is gone. The callbacks therefore hold a Ref, which
  // tests false then, and not a bare this.
  engine::Ref<AdsManager> self(this);
  AdService::Initialize(_gameId, testMode,
                        {.onComplete = [self] { if (self) self->OnInitializationComplete(); },
                         .onFailed = [self](const std::string& message) {
                           if (self) self->OnInitializationFailed(message);
                         }});
}

void AdsManager::OnInitializationComplete() {
  engine::Log::Info("Ads: initialisation complete");
  // LoadAd and LoadAd_UnSkippable return at once while their mark is set, so both marks are
  // cleared before the calls.
  _adWasLoaded = false;
  _unSkippableAdWasLoaded = false;
  LoadAd();
  LoadAd_UnSkippable();
}

void AdsManager::OnInitializationFailed(const std::string& message) {
  // No ad ever becomes ready; every request then hears false.
  engine::Log::Warning("Ads: initialisation failed: " + message);
}

// One listener serves both units: the unit id the service passes back tells OnAdLoaded which mark
// to set.
engine::ads::LoadListener AdsManager::LoadCallbacks() {
  engine::Ref<AdsManager> self(this);
  return {.onLoaded = [self](const std::string& unitId) { if (self) self->OnAdLoaded(unitId); },
          .onFailed = [self](const std::string& unitId, engine::ads::LoadError error, const std::string& message) {
            if (self) self->OnAdFailedToLoad(unitId, error, message);
          }};
}

void AdsManager::LoadAd() {
  if (_adWasLoaded) return;
  AdService::Load(AdUnitId, LoadCallbacks());
}

void AdsManager::LoadAd_UnSkippable() {
  if (_unSkippableAdWasLoaded) return;
  AdService::Load(UnSkippableAdUnitId, LoadCallbacks());
}

void AdsManager::LoadSkippableAd_IfNotReady() {
  if (!_adWasLoaded) LoadAd();
}

void AdsManager::OnAdLoaded(const std::string& unitId) {
  if (unitId == AdUnitId) _adWasLoaded = true;
  if (unitId == UnSkippableAdUnitId) _unSkippableAdWasLoaded = true;
}

void AdsManager::OnAdFailedToLoad(const std::string& unitId, engine::ads::LoadError error,
                                  const std::string& message) {
  // Silent for the player: the next request or preload asks again.
  engine::Log::Info(fmt::format("Ads: no ad for {} ({}): {}", unitId, engine::ads::ToString(error), message));
}

void AdsManager::ShowAd_WithCallBack(std::function<void(bool)> onComplete, std::function<void()> onSkip) {
  Request(true, std::move(onComplete), std::move(onSkip));
}

void AdsManager::Show_UnSkippableAd_WithCallBack(std::function<void(bool)> onComplete) {
  // No skip callback: one held from an earlier request goes.
  Request(false, std::move(onComplete), nullptr);
}

void AdsManager::Request(bool rewarded, std::function<void(bool)> onComplete, std::function<void()> onSkip) {
  // The check comes before the callbacks are stored, so a refused request leaves those of the
  // running one as they were; its own are dropped unheard.
  if (isRewardedAdShowing) return;
  isRewardedAdShowing = true;
  _completeAdCallback = std::move(onComplete);
  _skipAdCallback = std::move(onSkip);
  if (rewarded ? _adWasLoaded : _unSkippableAdWasLoaded) {
    if (rewarded) ShowAd();
    else ShowAd_UnSkippable();
    return;
  }
  if (rewarded) LoadAd();
  else LoadAd_UnSkippable();
  // The slot is freed before the callback runs, so the callback can make a new request itself.
  isRewardedAdShowing = false;
  // Moved to a local first: a request made inside the callback stores its own callbacks in the
  // members, and clearing them after the call would wipe those. A moved-from std::function has no
  // defined content, hence the explicit nullptr.
  auto complete = std::move(_completeAdCallback);
  _completeAdCallback = nullptr;
  _skipAdCallback = nullptr;
  if (complete) complete(false);
}

void AdsManager::ShowAd() { ShowUnit(AdUnitId, true); }
void AdsManager::ShowAd_UnSkippable() { ShowUnit(UnSkippableAdUnitId, false); }

void AdsManager::ShowUnit(const std::string& unitId, bool skippable) {
  // Every ad that starts showing counts, also one skipped later.
  MissionEventHandler::SummitMission(MissionId::WATCH_AD);
  if (Sound::SoundManager* sounds = Sounds()) sounds->StopCurrentBackgrounMusicTemporary();
  if (DataManager* data = Data()) data->isShowingUI = true;
  engine::Ref<AdsManager> self(this);
  AdService::Show(
      unitId,
      {.onFailure =
           [self](const std::string& unit, engine::ads::ShowError error, const std::string& message) {
             if (self) self->OnShowFailure(unit, error, message);
           },
       .onStart = nullptr,
       .onClick = nullptr,
       .onComplete =
           [self](const std::string& unit, engine::ads::CompletionState state) {
             if (self) self->OnShowComplete(unit, state);
           }},
      skippable);
}

void AdsManager::OnShowComplete(const std::string& unitId, engine::ads::CompletionState state) {
  engine::Log::Info(fmt::format("Ads: {} ended {}", unitId, engine::ads::ToString(state)));
  if (unitId == AdUnitId) {
    // The mark has to fall first, or LoadAd would take the ad just shown for a ready one and ask
    // for nothing.
    _adWasLoaded = false;
    LoadAd();
    isRewardedAdShowing = false;
  } else if (unitId == UnSkippableAdUnitId) {
    _unSkippableAdWasLoaded = false;
    LoadAd_UnSkippable();
    isRewardedAdShowing = false;
  } else {
    return;
  }
  auto complete = std::move(_completeAdCallback);
  auto skip = std::move(_skipAdCallback);
  _completeAdCallback = nullptr;
  _skipAdCallback = nullptr;
  if (state == engine::ads::CompletionState::Completed) {
    if (complete) complete(true);
  } else if (skip) {
    skip();
  }
  ResumeMusic();
}

void AdsManager::OnShowFailure(const std::string& unitId, engine::ads::ShowError error, const std::string& message) {
  engine::Log::Warning(fmt::format("Ads: {} failed to show ({}): {}", unitId, engine::ads::ToString(error), message));
  isRewardedAdShowing = false;
  auto complete = std::move(_completeAdCallback);
  _completeAdCallback = nullptr;
  _skipAdCallback = nullptr;
  if (complete) complete(false);
  ResumeMusic();
}

void AdsManager::ResumeMusic() {
  Sound::SoundManager* sounds = Sounds();
  if (sounds == nullptr) return;
  sounds->ResumeCurrentBackgrounMusic();
  // With no music to resume the manager would stay in its stopped state and
  // refuse the next change of music; the ad is over either way.
  if (!sounds->currentBackground) sounds->isTemporarilyStopBackground = false;
}
