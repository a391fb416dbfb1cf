/*
 * Drives the e-mail entry: it slides the panel in and out, lifts it while the field is selected,
 * checks the address and asks for a login code. A valid address goes into the shared DataManager,
 * the view is swapped for the code entry, and the request is sent when that animation time is
 * over. Two locks work apart from each other: the canvas group blocks the whole form during a
 * press, and canInteractWithInputField blocks select and deselect while the panel moves.
 */
#include "signin/EnterEmailView.h"

#include <regex>

#include "engine/Timers.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

using engine::UiTweens;

void EnterEmailView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  // Must run before the error is shown, because it empties both the error text and the address
  // field that are filled below.
  Init();
  // Back here because no code could be sent: the server says why (and, when
  // it refuses more codes for now, when to try again).
  const auto error = GetViewParam<std::string>(params_, ErrorParam);
  // A normal opening carries no error parameter and keeps the blank form that Init left.
  if (!error || error->empty()) return;
  if (_registerErrorText) _registerErrorText->SetText(*error);
  // The address the code was asked for stays, to send again or to mend.
  const DataManager* data = Data();
  if (data != nullptr && _registerEmailInputField) _registerEmailInputField->SetTextWithoutNotify(data->EmailLoginEntered);
}

void EnterEmailView::Init() {
  canInteractWithInputField = true;
  // Puts the panel at its hidden position without a tween, so OnStartShowing has a fixed start to
  // slide from.
  if (_upGo) _upGo->SetAnchoredPosition(UP_POS_INIT);
  if (_registerEmailInputField) {
    _registerEmailInputField->SetTextWithoutNotify("");
    if (_registerEmailInputField->textComponent) {
      // A long address can scroll the text sideways inside the field; this puts the emptied text
      // back at its origin.
      static_cast<engine::RectTransform*>(_registerEmailInputField->textComponent->transform)
          ->SetAnchoredPosition({0, 0});
    }
  }
  if (_registerErrorText) _registerErrorText->SetText("");
  if (btnBack) btnBack->SetInteractable(true);
  UnLockUI();
  // A successful press leaves the canvas group locked, so without this the form would be dead when
  // the view opens again.
  UnlockUIInteract();
}

void EnterEmailView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (_upGo) UiTweens::AnchorPos(_upGo.get(), {0, 0}, DURATION_ANIM_POPUP);
}

void EnterEmailView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (_upGo) UiTweens::AnchorPos(_upGo.get(), UP_POS_INIT, DURATION_ANIM_POPUP);
}

void EnterEmailView::OnInputFieldSelected() {
  if (!canInteractWithInputField) return;
  // Cleared until the tween ends, so a deselect in these 0.24 seconds is ignored and two tweens
  // never pull the panel in different directions.
  canInteractWithInputField = false;
  HideErrorTxt();
  if (!_upGo) {
    // Without a panel no tween will call back, so the flag has to be restored here or the field
    // would stay blocked.
    canInteractWithInputField = true;
    return;
  }
  engine::Ref<EnterEmailView> self(this);
  UiTweens::AnchorPos(_upGo.get(), MoveUpVec, MoveUpTime).SetEase(engine::Ease::OutSine).OnComplete([self] {
    if (self) self->EnableInteractWithInputField();
  });
}

void EnterEmailView::OnInputFieldDeselected() {
  if (!canInteractWithInputField) return;
  canInteractWithInputField = false;
  if (!_upGo) {
    canInteractWithInputField = true;
    return;
  }
  engine::Ref<EnterEmailView> self(this);
  UiTweens::AnchorPos(_upGo.get(), {0, 0}, MoveUpTime).SetEase(engine::Ease::OutSine).OnComplete([self] {
    if (self) self->EnableInteractWithInputField();
  });
}

void EnterEmailView::PressBtn_GetOTP(engine::RectTransform* rect) {
  // Taken before the press animation, so a second tap can't ask for a second code. The two
  // rejected cases below release it; a valid address keeps it until the next Init.
  LockUIInteract();
  engine::Ref<EnterEmailView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    self->HideErrorTxt();
    const std::string email = self->_registerEmailInputField ? self->_registerEmailInputField->text() : std::string();
    if (email.empty()) {
      if (self->_registerErrorText) self->_registerErrorText->SetText(EmptyEmailMessage);
      self->UnlockUIInteract();
      return;
    }
    if (!ValidateEmail(email)) {
      if (self->_registerErrorText) self->_registerErrorText->SetText(InvalidEmailMessage);
      self->UnlockUIInteract();
      return;
    }
    // Stored before the views change, since the code check reads the address from there and this
    // view refills its field from it after an error.
    if (DataManager* data = Data()) data->EmailLoginEntered = email;
    // The code entry shows at once; the mail is sent meanwhile, once the code
    // entry is up, so that a refusal, however quick, brings this entry back
    // over it (and does not end under a code entry waiting for nothing).
    if (ViewManager* views = Views()) {
      views->HideAndShow(ViewId::EnterEmailView, ViewId::OtpView, {}, DURATION_ANIM_POPUP);
    }
    // Captures the address by value and not the view, so the request goes out even if this view is
    // gone after the 0.25 seconds.
    engine::Timers::Register(DURATION_ANIM_POPUP, [email] {
      if (APICaller* api = Api()) api->Login(email, nullptr);
    });
  });
}

void EnterEmailView::OnPressBackBtn(engine::RectTransform* rect) {
  // Only this button is disabled, which stops a double tap from starting the view change twice;
  // Init enables it again.
  if (btnBack) btnBack->SetInteractable(false);
  Button_::Press_(rect, [] {
    if (ViewManager* views = Views()) {
      views->HideAndShow(ViewId::EnterEmailView, ViewId::LoginSignUpView, {}, DURATION_ANIM_POPUP);
    }
  });
}

bool EnterEmailView::ValidateEmail(const std::string& email) {
  static const std::regex pattern(EmailPattern, std::regex::ECMAScript);
  return std::regex_match(email, pattern);
}

void EnterEmailView::HideErrorTxt() {
  if (_registerErrorText) _registerErrorText->SetText("");
}

void EnterEmailView::LockUIInteract() {
  if (canvasGroup) canvasGroup->interactable = false;
}

void EnterEmailView::UnlockUIInteract() {
  if (canvasGroup) canvasGroup->interactable = true;
}

void EnterEmailView::EnableInteractWithInputField() { canInteractWithInputField = true; }

void EnterEmailView::DisableInteractWithInputField() { canInteractWithInputField = false; }

void EnterEmailView::EnableGetOtpButton_AndInputField() { UnLockUI(); }
