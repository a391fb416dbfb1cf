#pragma once
// A rewarded ad shown for a view or pop-up that may be gone by the time the
// ad ends: its outcome runs only while the owner still lives.
#include "engine/Object.h"
#include "frame/Services.h"
#include "ads/AdsManager.h"

// `watched` runs when the ad was watched to its end, `failed` when there is no
// ads manager or no ad was watched, `skipped` when the player skipped it.
template <class T>
void ShowRewardedAdFor(T* owner, void (T::*watched)(), void (T::*failed)(), void (T::*skipped)()) {
  AdsManager* ads = Ads();
  if (ads == nullptr) {
    (owner->*failed)();
    return;
  }
  engine::Ref<T> self(owner);
  ads->ShowAd_WithCallBack(
      [self, watched, failed](bool ok) {
        if (!self) return;
        T* o = self.get();
        if (ok) {
          (o->*watched)();
        } else {
          (o->*failed)();
        }
      },
      [self, skipped] {
        if (self) (self.get()->*skipped)();
      });
}
