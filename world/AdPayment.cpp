/*
 * Routes a paid refresh to its callbacks, running one of them directly when the window or the ad
 * service is missing.
 */
#include "world/AdPayment.h"

#include "ads/AdsManager.h"
#include "ads/SkipAdWindowController.h"

namespace AdPayment {

void Offer(SkipAdWindowController* window, const std::function<void()>& watchAd,
           const std::function<void()>& useTicket) {
  if (window == nullptr) {
    watchAd();
    return;
  }
  window->ShowWindowAndSetActions(watchAd, useTicket);
}

void Watch(AdsManager* ads, const std::function<void()>& watched, const std::function<void()>& failed) {
  if (ads == nullptr) {
    failed();
    return;
  }
  // failed goes in twice: for an ad that reports incomplete, and as the call's own second
  // callback.
  ads->ShowAd_WithCallBack(
      [watched, failed](bool complete) {
        if (complete)
          watched();
        else
          failed();
      },
      failed);
}

}  // namespace AdPayment
