#pragma once
// The premium shop's "More" window: once the free daily pearls are taken,
// the player may watch a rewarded ad (or spend a skip-ad ticket) for a few
// more pearls, a limited number of times a day.
//
// Nothing is shown or credited before the server agrees: after the ad (or
// the ticket) the claim goes out, and only its success plays the pearls'
// flight, closes the window and lets the counters count the server's
// pearls. A refused claim shows the server's message, gives the offer back
// and reads the day's remaining ads from the server again.
#include <string>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"

class SkipAdWindowController;

class MoreFreePearlWatchingAd : public engine::Component {
 public:
  static constexpr float ClaimDelay = 0.12f;
  static constexpr const char* kLoadingAdsFailed = "Loading ads failed";

  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::Button> noThanksBtn, watchAdBtn;
  engine::Ref<engine::GameObject> canWatchAdPanel, canNotWatchAdPanel;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Text> adLimitText;
  engine::Ref<engine::Text> watchAdInExchangeText;
  int pearlToWatchAd = 0;
  int adRemainCount = 1;

  void ShowWindow();
  void HideWindow();
  void Init();
  void Press_WatchAd(engine::RectTransform* rect);
  void SetTextToAdLimit();
  void SetWatchAdWatchAdInExchangeText();

  void WatchAd();
  void ShowAd();
  void UseTicket();
  // The ad was watched or the ticket spent: the claim goes out ClaimDelay later.
  void GrantReward();
  void CallApiToClaimFreePearls();
  void SkipAd();
  void FailedToShowAd();
  void ShowWatchAdPanel_AndButtonEnable();

 private:
  void ReadRemainingAds();
  void SetButtonsInteractable(bool on);
  void ShowWaitingPanel();
};
