/*
 * Answers a show request with onComplete(false) before returning, or drops it without any callback
 * while isRewardedAdShowing is set.
 */
#include "shops/AdsManager.h"

void AdsManager::ShowAd_WithCallBack(std::function<void(bool)> onComplete, std::function<void()> /*onSkip*/) {
  if (isRewardedAdShowing) return;
  if (onComplete) onComplete(false);
}

void AdsManager::Show_UnSkippableAd_WithCallBack(std::function<void(bool)> onComplete) {
  if (isRewardedAdShowing) return;
  if (onComplete) onComplete(false);
}
