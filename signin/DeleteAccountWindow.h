#pragma once
// The settings view's account-deletion window: deletes the player's
// account on the server and, once it agreed, returns to sign-in with the
// device wiped.
#include "signin/SettingsAccountExit.h"

class DeleteAccountWindow : public AccountExitWindow {
 public:
  static constexpr const char* MESSAGE_FAILED = "Could not delete the account.";

  engine::Ref<engine::Button> buttonDelete;

 protected:
  engine::Button* ConfirmButton() const override { return buttonDelete.get(); }
  void Send(APICaller& api, APICaller::Action success, APICaller::OnError error) override;
  const char* FailureText() const override { return MESSAGE_FAILED; }
};
