/*
 * Runs the offer of free pearls for watching an ad or spending a skip-ad ticket. A press opens a
 * window with both choices, and both lead to GrantReward, which asks the server for the pearls
 * after a short delay. While an ad or claim is under way, a waiting panel replaces the offer; a
 * skipped or failed ad, a failed ticket and the server's answer bring the offer back. The count of
 * remaining ads is read from the server, and WatchAd lowers it locally before the ad starts.
 */
#include "shops/MoreFreePearlWatchingAd.h"
#include "ads/RewardedAd.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/Toast.h"
#include "frame/BroadCastEvent.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "shops/PremiumShopCellView.h"
#include "ads/SkipAdWindowController.h"

namespace {
constexpr int kFreePearls = static_cast<int>(IAP_PremiumShopPackageID::Pearls_FREE_Daily);
constexpr const char* kClaimKey = "ClaimFreePearls";
}  // namespace

void MoreFreePearlWatchingAd::Init() {
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
  SetButtonsInteractable(true);
}

void MoreFreePearlWatchingAd::SetButtonsInteractable(bool on) {
  if (noThanksBtn) noThanksBtn->SetInteractable(on);
  if (watchAdBtn) watchAdBtn->SetInteractable(on);
}

void MoreFreePearlWatchingAd::ShowWindow() {
  Init();
  ShowWatchAdPanel_AndButtonEnable();
  SetWatchAdWatchAdInExchangeText();
  if (window) window->TurnOn();
  // Requested last, with the window already on, so the limit text changes once the profile has
  // been read.
  ReadRemainingAds();
}

void MoreFreePearlWatchingAd::ReadRemainingAds() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<MoreFreePearlWatchingAd> self(this);
  api->GetProfile_Minimum([self] {
    DataManager* data = Data();
    // Checked when the answer arrives, since the window or the data manager may be gone by then.
    if (!self || data == nullptr) return;
    self->adRemainCount = data->profileData.numberWatchAdToMakeUpForFreePearl;
    self->SetTextToAdLimit();
    engine::Log::Info(fmt::format("Free pearls: {} ads left today", self->adRemainCount));
  });
}

void MoreFreePearlWatchingAd::HideWindow() {
  if (window) window->TurnOff();
}

void MoreFreePearlWatchingAd::SetTextToAdLimit() {
  DataManager* data = Data();
  // Without a data manager the maximum falls back to 1, so a count of 0 reads "Daily limit: 0/1".
  const int max = data != nullptr ? data->GetMaxWatchAdForFreePearlsPurchase() : 1;
  if (adLimitText) adLimitText->SetText(fmt::format("Daily limit: {}/{}", adRemainCount, max));
}

void MoreFreePearlWatchingAd::SetWatchAdWatchAdInExchangeText() {
  if (watchAdInExchangeText) {
    watchAdInExchangeText->SetText(fmt::format("Watch an ad in exchange for {}{}?", pearlToWatchAd,
                                               "<sprite name=\"pearl\">"));
  }
}

void MoreFreePearlWatchingAd::Press_WatchAd(engine::RectTransform* rect) {
  engine::Ref<MoreFreePearlWatchingAd> self(this);
  Button_::Press_(rect, [self] {
    // The count is tested when the press action runs, not when it is registered; at 0 the choice
    // between ad and ticket does not open.
    if (!self || self->adRemainCount <= 0 || !self->skipAdWindowController) return;
    self->skipAdWindowController->ShowWindowAndSetActions([self] { if (self) self->WatchAd(); },
                                                          [self] { if (self) self->UseTicket(); });
  });
}

void MoreFreePearlWatchingAd::WatchAd() {
  SetButtonsInteractable(false);
  // The text drops at once, from 3/5 to 2/5 for example, without waiting for the server; the lower
  // bound keeps the count from going negative.
  adRemainCount = std::max(0, adRemainCount - 1);
  SetTextToAdLimit();
  ShowAd();
}

void MoreFreePearlWatchingAd::ShowWaitingPanel() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
}

void MoreFreePearlWatchingAd::ShowAd() {
  ShowWaitingPanel();
  // Exactly one of these paths is meant per outcome: GrantReward leads to the claim, while the
  // other two restore the offer without one.
  ShowRewardedAdFor(this, &MoreFreePearlWatchingAd::GrantReward, &MoreFreePearlWatchingAd::FailedToShowAd,
                    &MoreFreePearlWatchingAd::SkipAd);
}

void MoreFreePearlWatchingAd::UseTicket() {
  engine::Log::Info("Free pearls: a skip-ad ticket instead of an ad");
  if (!skipAdWindowController) return;
  engine::Ref<MoreFreePearlWatchingAd> self(this);
  // A redeemed ticket joins the ad path at GrantReward and leaves adRemainCount as it is; a failed
  // one just restores the offer.
  skipAdWindowController->RedeemTicket([self] { if (self) self->GrantReward(); },
                                       [self] { if (self) self->ShowWatchAdPanel_AndButtonEnable(); });
}

void MoreFreePearlWatchingAd::GrantReward() {
  // The offer waits for the server's word before anything is shown.
  SetButtonsInteractable(false);
  // Needed here for the ticket path, which has not shown the waiting panel yet; after an ad it
  // changes nothing.
  ShowWaitingPanel();
  engine::Log::Info("Free pearls: claiming");
  Invoke(kClaimKey, [this] { CallApiToClaimFreePearls(); }, ClaimDelay);
}

void MoreFreePearlWatchingAd::CallApiToClaimFreePearls() {
  APICaller* api = Api();
  // With no API no answer will ever come, so the offer must be restored here or the waiting panel
  // would stay with its buttons disabled.
  if (api == nullptr) {
    ShowWatchAdPanel_AndButtonEnable();
    DataManager::Reset_ShowingUI();
    return;
  }
  engine::Ref<MoreFreePearlWatchingAd> self(this);
  api->ClaimMoreFreePearlsAtPremiumShop(
      [self] {
        // Sent before the check of self, so listeners learn of the granted pearls even if this
        // window has been destroyed meanwhile.
        Utilities::BroadCastEvent::BroadcastEvent_PremiumShopBuySuccess(kFreePearls);
        if (!self) return;
        self->ShowWatchAdPanel_AndButtonEnable();
        DataManager::Reset_ShowingUI();
        self->HideWindow();
        // The next ad is loaded only if one may still be watched: after the last one the count has
        // gone from 1 to 0 and nothing is loaded.
        if (self->adRemainCount > 0) {
          if (AdsManager* ads = Ads()) ads->LoadSkippableAd_IfNotReady();
        }
      },
      [self](int, const std::string& message) {
        engine::Toast::Show(message.empty() ? std::string("The free pearls could not be claimed.") : message);
        DataManager::Reset_ShowingUI();
        if (!self) return;
        self->ShowWatchAdPanel_AndButtonEnable();
        // WatchAd may already have lowered the local count, so after a failed claim the server's
        // number replaces it.
        self->ReadRemainingAds();
      });
}

void MoreFreePearlWatchingAd::SkipAd() {
  engine::Log::Info("Free pearls: the ad was skipped");
  DataManager::Reset_ShowingUI();
  ShowWatchAdPanel_AndButtonEnable();
}

void MoreFreePearlWatchingAd::FailedToShowAd() {
  DataManager::Reset_ShowingUI();
  ShowWatchAdPanel_AndButtonEnable();
  engine::Toast::Show(kLoadingAdsFailed);
}

// The reverse of ShowWaitingPanel, plus the buttons, which WatchAd and GrantReward disable; every
// path that ends without a pending claim has to come through here.
void MoreFreePearlWatchingAd::ShowWatchAdPanel_AndButtonEnable() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  SetButtonsInteractable(true);
}
