#pragma once
// The one service through which the game plays video ads (a component of
// the service object). It drives the ad network (engine/ads/AdService.h)
// and keeps two units ready: a rewarded unit the viewer may skip (reward
// only when watched to the end) and an unskippable one.
//
// One request at a time, shared by both units: a request while another is
// in progress is refused and calls nothing back. A request with no ad ready
// asks for a load and calls onComplete(false) before it returns. An ad that
// starts showing reports WATCH_AD, stops the background music until it ends
// and marks a view as covering the screen (DataManager::isShowingUI, which
// callers clear). At its end: watched to the end, onComplete(true) once;
// skipped (or ended undetermined), the skip callback of a rewarded request
// and no onComplete; failed to show, onComplete(false). The next ad of the
// unit is asked for before the finished request's callback runs, and a
// failed show keeps the ready mark so the next request shows the same ad.
//
// The network's game ids and test mode are settings the program gives
// before the component wakes; test mode is off unless asked for. Ads that
// show by themselves once loaded are not offered.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ads/AdService.h"

class AdsManager : public engine::Component {
 public:
  static constexpr const char* Android_AdUnitId = "Rewarded_Android";
  static constexpr const char* iOS_AdUnitId = "Rewarded_iOS";
  static constexpr const char* Android_UnSkippable_AdUnitId = "UnSkippable_Ad_Android";
  static constexpr const char* iOS_UnSkippable_AdUnitId = "UnSkippable_Ad_iOS";
  static constexpr const char* kPlatformAndroid = "android";

  // ---- settings
  std::string androidGameId;
  std::string iOSGameId;
  bool testMode = false;

  std::string _gameId;
  bool _adWasLoaded = false;
  bool _unSkippableAdWasLoaded = false;
  std::string AdUnitId;
  std::string UnSkippableAdUnitId;
  bool isRewardedAdShowing = false;

  void Awake() override;

  // The rewarded unit.
  void ShowAd_WithCallBack(std::function<void(bool)> onComplete, std::function<void()> onSkip);
  // The unskippable unit (no skip callback).
  void Show_UnSkippableAd_WithCallBack(std::function<void(bool)> onComplete);
  bool Ad_WasLoaded() const { return _adWasLoaded; }
  bool UnSkippableAd_WasLoaded() const { return _unSkippableAdWasLoaded; }
  void LoadSkippableAd_IfNotReady();
  // Each asks the network for an ad of its unit while the unit has none ready.
  void LoadAd();
  void LoadAd_UnSkippable();

  void InitializeAds();
  void InitRewardedAd() { AdUnitId = Android_AdUnitId; }
  void InitUnSkippableAd() { UnSkippableAdUnitId = Android_UnSkippable_AdUnitId; }

  // ---- the network's callbacks
  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& message);
  void OnAdLoaded(const std::string& unitId);
  void OnAdFailedToLoad(const std::string& unitId, engine::ads::LoadError error, const std::string& message);
  void OnShowFailure(const std::string& unitId, engine::ads::ShowError error, const std::string& message);
  void OnShowComplete(const std::string& unitId, engine::ads::CompletionState state);

 private:
  // A request of either unit (the rewarded one when rewarded).
  void Request(bool rewarded, std::function<void(bool)> onComplete, std::function<void()> onSkip);
  void ShowAd();
  void ShowAd_UnSkippable();
  // The show step of either unit.
  void ShowUnit(const std::string& unitId, bool skippable);
  void ResumeMusic();
  engine::ads::LoadListener LoadCallbacks();

  std::function<void(bool)> _completeAdCallback;
  std::function<void()> _skipAdCallback;
};
