/*
 * Takes the musician's offer from the tap to the song. The watch button first opens the skip-ad
 * window, which leads to a rewarded ad or to a ticket; both successes meet in GrantReward, which
 * makes him sing and goes back to the ship menu. A failure or a skip puts the panels and buttons
 * back instead. Enabling and disabling the view sets the controller flag that holds the visitors'
 * countdowns.
 */
#include "visitors/SkipperTheMusicianView.h"
#include "ads/RewardedAd.h"

#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "hud/ShipMenuView.h"
#include "restaurant/CustomerController.h"
#include "restaurant/SpecialCustomer.h"
#include "server/DataManager.h"
#include "server/Records/CustomerID.h"
#include "ads/AdsManager.h"
#include "ads/SkipAdWindowController.h"

namespace GameView {

void SkipperTheMusicianView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  _skipperTheMusician = nullptr;
  if (auto musician = GetViewParam<SpecialCustomer*>(params_, SkipperObject)) {
    // A parameter that is missing, null or some other customer leaves the reference null, and
    // GrantReward then skips the song.
    if (*musician != nullptr && (*musician)->id == Restaurant::CustomerID::SkipperTheMusician) {
      _skipperTheMusician = *musician;
    }
  }
  Init();
}

// Undoes what the last showing left behind: CloseSkipperView, for one, leaves both buttons off.
void SkipperTheMusicianView::Init() {
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
  ShowPanels(true);
  SetButtonsInteractable(true);
}

void SkipperTheMusicianView::OnEnable() {
  BaseView::OnEnable();
  SetPopupShowing(true);
}

// The flag has to fall with the view, whichever way it closes; while it is set, the musician and
// Owlbert do not count their waiting time.
void SkipperTheMusicianView::OnDisable() {
  SetPopupShowing(false);
  BaseView::OnDisable();
}

void SkipperTheMusicianView::SetPopupShowing(bool on) {
  if (auto* controller = engine::Object::FindObjectOfType<CustomerController>()) {
    controller->IsWatchAdPopupShowing = on;
  }
}

void SkipperTheMusicianView::ShowWindow() {
  if (window) window->TurnOn();
}

void SkipperTheMusicianView::HideWindow() {
  if (window) window->SetOnInstantly(false);
}

void SkipperTheMusicianView::SetButtonsInteractable(bool on) {
  if (noThanksBtn) noThanksBtn->SetInteractable(on);
  if (watchAdBtn) watchAdBtn->SetInteractable(on);
}

void SkipperTheMusicianView::ShowPanels(bool canWatch) {
  if (canWatchAdPanel) canWatchAdPanel->SetActive(canWatch);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(!canWatch);
}

// The buttons go off before the press is played, so a second tap cannot start another action
// before the callback has run.
void SkipperTheMusicianView::CloseSkipperView(engine::RectTransform* buttonRect) {
  SetButtonsInteractable(false);
  Button_::Press_(buttonRect, [self = engine::Ref<SkipperTheMusicianView>(this)] {
    if (!self) return;
    if (self->window) self->window->TurnOff();
    DataManager::Reset_ShowingUI();
    ShipMenuView::HideAll_AndShowThisView();
  });
}

void SkipperTheMusicianView::Press_WatchAd(engine::RectTransform* buttonRect) {
  Button_::Press_(buttonRect, [self = engine::Ref<SkipperTheMusicianView>(this)] {
    if (!self || !self->skipAdWindowController) return;
    self->skipAdWindowController->ShowWindowAndSetActions(
        [self] {
          if (self) self->WatchAd();
        },
        [self] {
          if (self) self->UseTicket();
        });
  });
}

// The buttons are locked only when an ad is ready to play; ShowAd runs either way.
void SkipperTheMusicianView::WatchAd() {
  AdsManager* ads = Ads();
  if (ads != nullptr && ads->Ad_WasLoaded()) SetButtonsInteractable(false);
  ShowAd();
}

// Swaps to the other panel for the time of the ad. GrantReward, FailedToShowAd and OnSkipAd each
// swap it back.
void SkipperTheMusicianView::ShowAd() {
  ShowPanels(false);
  ShowRewardedAdFor(this, &SkipperTheMusicianView::GrantReward, &SkipperTheMusicianView::FailedToShowAd,
                    &SkipperTheMusicianView::OnSkipAd);
}

void SkipperTheMusicianView::UseTicket() {
  if (!skipAdWindowController) return;
  // Locked until the ticket is accepted or refused, so one offer cannot spend two.
  SetButtonsInteractable(false);
  engine::Ref<SkipperTheMusicianView> self(this);
  skipAdWindowController->RedeemTicket(
      [self] {
        if (self) self->GrantReward();
      },
      [self] {
        // The window has put the ticket back and said why; the offer stays.
        if (!self) return;
        self->ShowPanels(true);
        self->SetButtonsInteractable(true);
      });
}

void SkipperTheMusicianView::OnSkipAd() {
  Utilities::DebugUtil::Log("SkipAd ... SkipperTheMusicianView.ShowAd()");
  ShowPanels(true);
  SetButtonsInteractable(true);
}

void SkipperTheMusicianView::FailedToShowAd() {
  ShowPanels(true);
  SetButtonsInteractable(true);
  engine::Toast::Show(kLoadingAdsFailed);
}

void SkipperTheMusicianView::GrantReward() {
  Utilities::DebugUtil::Log("Ad... the musician sings");
  ShowPanels(true);
  // True gives him a fresh activeTime to sing, in place of what was left of his waiting time.
  if (_skipperTheMusician) _skipperTheMusician->Sing(true);
  DataManager::Reset_ShowingUI();
  ShipMenuView::HideAll_AndShowThisView();
  SetButtonsInteractable(true);
}

}  // namespace GameView
