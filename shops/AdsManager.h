#pragma once
// Rewarded ads. No ad network is wired in yet, so no ad is ever loaded:
// every show request fails at once with onComplete(false), which callers
// already treat as "no reward".
#include <functional>

#include "engine/Object.h"

class AdsManager : public engine::Component {
 public:
  bool adWasLoaded = false;
  bool unSkippableAdWasLoaded = false;
  bool isRewardedAdShowing = false;

  // onComplete(true) when watched to the end, onSkip when skipped, onComplete(false) when it could not show.
  void ShowAd_WithCallBack(std::function<void(bool)> onComplete, std::function<void()> onSkip);
  void Show_UnSkippableAd_WithCallBack(std::function<void(bool)> onComplete);
};
