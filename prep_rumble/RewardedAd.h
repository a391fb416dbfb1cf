#pragma once
// A rewarded ad for a Prep Rumble window: the owner hears whether the ad ran
// to its end (granted) or not (failed), or that the player skipped it; an
// owner gone by then hears nothing. Without the ad service the ad fails.
#include "engine/Object.h"
#include "frame/Services.h"
#include "ads/AdsManager.h"

namespace PrepRumble {

template <class Owner>
void PlayRewardedAd(Owner* owner, void (Owner::*granted)(), void (Owner::*failed)(), void (Owner::*skipped)()) {
  AdsManager* ads = Ads();
  if (ads == nullptr) {
    (owner->*failed)();
    return;
  }
  engine::Ref<Owner> self(owner);
  ads->ShowAd_WithCallBack(
      [self, granted, failed](bool watched) {
        if (self) (self.get()->*(watched ? granted : failed))();
      },
      [self, skipped] {
        if (self) (self.get()->*skipped)();
      });
}

}  // namespace PrepRumble
