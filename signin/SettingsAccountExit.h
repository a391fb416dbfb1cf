#pragma once
// What the logout and the account-deletion windows share: the window asks
// the server, and once the server has agreed the player leaves for the
// sign-in scene and is forgotten on this device. The two windows differ
// only in the request they send.
//
// A refusal leaves everything as it was: the window stays on and says why
// in its warning label (no network: the request pipeline shows its
// no-internet view and sends nothing; a rejected token: its unauthenticated
// view, which returns to sign-in on its own).
#include <string>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "server/APICaller.h"

class AccountExitWindow : public engine::ToggleWindow {
 public:
  engine::Ref<engine::Button> buttonClose;
  engine::Ref<engine::Text> warningText;  // why the last request failed; empty otherwise

  // Turns the window on with an empty warning.
  void Open();
  void Close();
  // Sends the window's request; success returns to sign-in.
  void Confirm();

  // The ending of logout and deletion: loads the sign-in scene and, once it
  // has loaded, in this order: hides every view and shows the sign-in view,
  // resets the player data, deletes the stored sign-in values (and the
  // bearer token the player data holds) and wipes the whole key-value store.
  static void ReturnToSignIn();

  void Awake() override;

 protected:
  // The button that sends the request.
  virtual engine::Button* ConfirmButton() const = 0;
  virtual void Send(APICaller& api, APICaller::Action success, APICaller::OnError error) = 0;
  // Shown before the server's reason when a request fails.
  virtual const char* FailureText() const = 0;

 private:
  void OnFailed(const std::string& message);
};
