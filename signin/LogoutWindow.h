#pragma once
// The settings view's logout window: logs the player out on the server
// and, once it agreed, returns to sign-in with the device wiped.
#include "signin/SettingsAccountExit.h"

class LogoutWindow : public AccountExitWindow {
 public:
  static constexpr const char* MESSAGE_FAILED = "Could not log out.";

  engine::Ref<engine::Button> buttonLogout;

 protected:
  engine::Button* ConfirmButton() const override { return buttonLogout.get(); }
  void Send(APICaller& api, APICaller::Action success, APICaller::OnError error) override;
  const char* FailureText() const override { return MESSAGE_FAILED; }
};
