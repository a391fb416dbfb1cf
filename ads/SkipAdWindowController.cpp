/*
 * Offers the choice between spending a skip-ad ticket and watching an ad, and runs the action the
 * player picks. ShowWindowAndSetActions stores both actions and opens the window; the button
 * handlers later run one of them. Spending works in two steps: UseTicket lowers the local count
 * and raises heldBack_, and RedeemTicket settles that with the server and lowers heldBack_ again.
 */
#include "ads/SkipAdWindowController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

void SkipAdWindowController::OnEnable() {
  if (notEnoughTicketWindow) notEnoughTicketWindow->SetOnInstantly(false);
  if (window) window->SetOnInstantly(false);
}

void SkipAdWindowController::ShowWindowAndSetActions(std::function<void()> watchAd,
                                                     std::function<void()> useSkipAdTicket) {
  DataManager* data = Data();
  if (data == nullptr || data->skipAdTicket <= 0) {
    if (watchAd) watchAd();
    return;
  }
  // The text shows the local count now and is written again when the reading arrives, which may
  // have changed it.
  SetTicketRemaining();
  _watchAdAction = std::move(watchAd);
  _useSkipAdTicketAction = std::move(useSkipAdTicket);
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<SkipAdWindowController> self(this);
  api->GetProfile_UpdateCurrency([self] {
    if (!self) return;
    engine::Log::Info("Skip-ad window: currencies read");
    self->SetTicketRemaining();
    if (self->window) self->window->TurnOn();
  });
}

void SkipAdWindowController::HideSkipAdWindow() {
  if (window) window->TurnOff();
}

void SkipAdWindowController::Press_UseSkipAdTicket(engine::RectTransform* rect) {
  engine::Ref<SkipAdWindowController> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    DataManager* data = Data();
    // The count is checked again at the press, as it can have changed since the offer was made:
    // offered with 1 ticket, then read as 0, the press opens notEnoughTicketWindow instead of
    // spending.
    if (data == nullptr || data->skipAdTicket <= 0) {
      if (self->notEnoughTicketWindow) self->notEnoughTicketWindow->TurnOn();
      return;
    }
    self->UseTicket();
  });
}

void SkipAdWindowController::Press_WatchAd(engine::RectTransform* rect) {
  engine::Ref<SkipAdWindowController> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    self->HideSkipAdWindow();
    if (self->_watchAdAction) self->_watchAdAction();
  });
}

void SkipAdWindowController::Press_GoToShop(engine::RectTransform* rect) {
  Button_::Press_(rect, [] {
    if (ViewManager* views = Views()) views->Show(ViewId::PremiumShop, {}, 0, false, nullptr, true);
  });
}

void SkipAdWindowController::UseTicket() {
  if (DataManager* data = Data()) {
    // With 3 tickets this leaves 2 and heldBack_ at 1. A grant brings heldBack_ back to 0; a
    // refusal does too and returns the count to 3.
    data->skipAdTicket = std::max(0, data->skipAdTicket - 1);
    ++heldBack_;
  }
  SetTicketRemaining();
  HideSkipAdWindow();
  if (_useSkipAdTicketAction) _useSkipAdTicketAction();
}

void SkipAdWindowController::SetTicketRemaining() {
  DataManager* data = Data();
  if (skipAdRemainTxt) skipAdRemainTxt->SetText("Tickets remaining: " + std::to_string(data ? data->skipAdTicket : 0));
}

void SkipAdWindowController::RedeemTicket(std::function<void()> granted, std::function<void()> refused) {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<SkipAdWindowController> self(this);
  api->UseSkipAdTicket(
      [self, granted = std::move(granted)] {
        if (self) self->heldBack_ = std::max(0, self->heldBack_ - 1);
        // The caller's action runs even when this component is gone.
        if (granted) granted();
      },
      [self, refused = std::move(refused)](int, const std::string& message) {
        // Only a ticket taken by UseTicket is put back, so a refusal without one adds nothing to
        // the count.
        if (self && self->heldBack_ > 0) {
          --self->heldBack_;
          if (DataManager* data = Data()) ++data->skipAdTicket;
          self->SetTicketRemaining();
        }
        engine::Toast::Show(message.empty() ? std::string("The skip-ad ticket could not be used.") : message);
        if (APICaller* caller = Api()) caller->GetProfile_UpdateCurrency(nullptr);
        if (refused) refused();
      });
}
