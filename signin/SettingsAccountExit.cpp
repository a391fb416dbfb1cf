/*
 * Carries the confirm button's press to the server through the subclass's Send. Success leaves for
 * sign-in, and failure is written to the warning label.
 */
#include "signin/SettingsAccountExit.h"

#include "frame/Services.h"
#include "signin/ReturnToSignIn.h"

void AccountExitWindow::Awake() {
  if (engine::Button* confirm = ConfirmButton()) confirm->onClick.AddListener(this, [this] { Confirm(); });
  if (buttonClose) buttonClose->onClick.AddListener(this, [this] { Close(); });
}

void AccountExitWindow::Open() {
  if (warningText) warningText->SetText(std::string());
  TurnOn();
}

void AccountExitWindow::Close() {
  TurnOff();
}

void AccountExitWindow::Confirm() {
  APICaller* api = Api();
  if (api == nullptr) {
    OnFailed(std::string());
    return;
  }
  if (warningText) warningText->SetText(std::string());
  engine::Ref<AccountExitWindow> self(this);
  // The success callback holds no window, so leaving for sign-in does not depend on it still
  // existing.
  Send(
      *api, [] { ReturnToSignIn(); },
      [self](int, const std::string& message) {
        if (self) self->OnFailed(message);
      });
}

void AccountExitWindow::OnFailed(const std::string& message) {
  if (!warningText) return;
  const std::string failure = FailureText();
  // "Could not log out." with the reason "Busy" reads "Could not log out. Busy".
  warningText->SetText(message.empty() ? failure : failure + " " + message);
}

void AccountExitWindow::ReturnToSignIn() { SignIn::ReturnToSignIn(true); }
