/*
 * Offers the shells earned while away, either as they are or doubled in return for an ad or a
 * ticket. Both ways end in ClaimOfflineEarning, which asks the server and credits the amount in
 * its reply, not the one shown on the offer. The claiming_ flag allows one claim at a time, while
 * the buttons are disabled during an ad, a ticket redemption or a claim. Each outcome that pays
 * nothing enables them again.
 */
#include "bars/OfflineEarningsView.h"

#include <string>

#include "engine/platform/Toast.h"
#include "frame/ChangeActions.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Widgets/RewardWindow.h"
#include "hud/ShipMenuView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/PlayerProgress.h"
#include "ads/AdsManager.h"
#include "ads/SkipAdWindowController.h"

namespace GameView {

void OfflineEarningsView::Awake() {
  BaseView::Awake();
  // Bound once: each press runs its handler once however often the view shows.
  engine::Ref<OfflineEarningsView> self(this);
  if (claimBtn) {
    claimBtn->onClick.AddListener(this, [self] {
      if (self) self->ClickClaimButton();
    });
  }
  if (claimX2Btn) {
    claimX2Btn->onClick.AddListener(this, [self] {
      if (self) self->ClickDoubleButton();
    });
  }
  if (rewardWindow) {
    // Captures nothing, so it does not depend on the view. The stored amount is cleared here, when
    // the reward window closes, and not at the moment the claim succeeds.
    rewardWindow->OnTurnOffAfterClaimReward = [] {
      ShipMenuView::HideAll_AndShowThisView();
      DataManager::Reset_ShowingUI();
      if (DataManager* data = Data()) data->shellOfflineEarnings = 0;
    };
  }
}

void OfflineEarningsView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  const DataManager* data = Data();
  const int amount = data != nullptr ? data->shellOfflineEarnings : 0;
  if (shellTxt) {
    shellTxt->SetText("+" + Utilities::Formatter::ShortenNumber(static_cast<float>(amount)) +
                      "<sprite name=\"shell\">");
  }
  // The view object is reused between showings, so the flag, buttons, panels and windows are all
  // put back to their starting state here.
  claiming_ = false;
  SetButtonsInteractable(true);
  ShowOffer();
  if (mainWindow) mainWindow->SetOnInstantly(true);
  if (rewardWindow) rewardWindow->SetOnInstantly(false);
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
}

void OfflineEarningsView::SetButtonsInteractable(bool on) {
  if (claimBtn) claimBtn->SetInteractable(on);
  if (claimX2Btn) claimX2Btn->SetInteractable(on);
}

void OfflineEarningsView::ShowOffer() {
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
}

void OfflineEarningsView::ClickClaimButton() {
  if (claiming_) return;
  SetButtonsInteractable(false);
  ClaimOfflineEarning(false);
}

void OfflineEarningsView::ClickDoubleButton() {
  // Without the skip-ad window there is no way to choose between ad and ticket, so the press does
  // nothing. The buttons are left enabled here; WatchAd and UseTicket disable them once a choice
  // is made.
  if (claiming_ || !skipAdWindowController) return;
  engine::Ref<OfflineEarningsView> self(this);
  skipAdWindowController->ShowWindowAndSetActions(
      [self] {
        if (self) self->WatchAd();
      },
      [self] {
        if (self) self->UseTicket();
      });
}

void OfflineEarningsView::WatchAd() {
  AdsManager* ads = Ads();
  // An ad that is not ready takes the same path as one that failed to play: the offer stays and a
  // toast says why.
  if (ads == nullptr || !ads->Ad_WasLoaded()) {
    FailedToShowAd();
    return;
  }
  SetButtonsInteractable(false);
  engine::Ref<OfflineEarningsView> self(this);
  // There are three outcomes: watched claims the double amount, not watched reports a failure, and
  // the separate second callback handles a skip without a toast.
  ads->ShowAd_WithCallBack(
      [self](bool watched) {
        if (!self) return;
        if (watched) self->GrantReward();
        else self->FailedToShowAd();
      },
      [self] {
        if (self) self->OnSkipAd();
      });
}

void OfflineEarningsView::UseTicket() {
  if (!skipAdWindowController) return;
  // Keeps the offer from being pressed while the ticket is redeemed. The first callback goes on to
  // the doubled claim with the buttons still off; the second gives the offer back.
  SetButtonsInteractable(false);
  engine::Ref<OfflineEarningsView> self(this);
  skipAdWindowController->RedeemTicket(
      [self] {
        if (self) self->GrantReward();
      },
      [self] {
        if (!self) return;
        self->ShowOffer();
        self->SetButtonsInteractable(true);
      });
}

void OfflineEarningsView::GrantReward() {
  DataManager::Reset_ShowingUI();
  ShowOffer();
  // Expects claiming_ to be false still: ClaimOfflineEarning raises it itself and turns away a
  // call that finds it set.
  ClaimOfflineEarning(true);
}

void OfflineEarningsView::FailedToShowAd() {
  DataManager::Reset_ShowingUI();
  ShowOffer();
  SetButtonsInteractable(true);
  engine::Toast::Show(kLoadingAdsFailed);
}

void OfflineEarningsView::OnSkipAd() {
  Utilities::DebugUtil::Log("SkipAd ... TipEarnings.ShowAd()");
  DataManager::Reset_ShowingUI();
  ShowOffer();
  SetButtonsInteractable(true);
}

void OfflineEarningsView::Press_CloseWithoutClaim() { HideThisView(); }

void OfflineEarningsView::HideThisView() { ShipMenuView::HideAll_AndShowThisView(); }

void OfflineEarningsView::ClaimOfflineEarning(bool isDouble) {
  APICaller* api = Api();
  if (api == nullptr || claiming_) {
    // Callers have already disabled the buttons. With no API nothing will answer, so they are
    // enabled again; with a claim under way they stay off, since its reply settles them.
    if (!claiming_) SetButtonsInteractable(true);
    return;
  }
  // Raised before the request because both callbacks clear it. Raised afterwards, it would stay
  // set for good if a callback ran during the call itself.
  claiming_ = true;
  SetButtonsInteractable(false);
  engine::Ref<OfflineEarningsView> self(this);
  api->ClaimOfflineEarning(
      isDouble,
      [self](int shells) {
        PlayerProgress::Report(PlayerProgress::Condition::AfterClaimingTips, 1);
        if (DataManager* data = Data()) {
          // Takes the new balance and the old one: 500 shells and a reply of 120 pass 620 and 500.
          // This comes before the check on self, so the credit does not need the view.
          data->UpdateShell(data->shell + shells, data->shell, Listener::ShellChangeAction::Earning);
          data->ReceivedOfflineEarning = true;
        }
        if (!self) return;
        self->claiming_ = false;
        if (self->mainWindow) self->mainWindow->TurnOff();
        if (self->rewardWindow) {
          self->rewardWindow->ShowRewards({RewardItemData(Utilities::AssetUtil::SHELL_ID, std::string(), shells)});
        }
      },
      [self](int, const std::string& message) {
        // Nothing was credited: the offer is usable again and says why.
        engine::Toast::Show(message.empty() ? std::string("The offline earnings could not be claimed. Try again.")
                                            : message);
        // The toast is shown before this test, so the player hears of the failure even if the view
        // has gone.
        if (!self) return;
        self->claiming_ = false;
        self->SetButtonsInteractable(true);
      });
}

}  // namespace GameView
