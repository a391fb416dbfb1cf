#pragma once
// View 60000: the server no longer accepts the bearer token. After a short
// notice the sign-in scene loads, the stored sign-in tokens are deleted, the
// player data is reset and the sign-in choice (20000) shows. A player who
// meanwhile left another way and holds a new token when the notice ends
// stays where they are.
#include "frame/Views/BaseView.h"

class UnauthenticatedView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* Message = "Your session has ended. Please sign in again.";
  // Broadcast (no arguments) when the view starts showing, so screens with
  // a request of their own in flight know that no answer will come.
  static constexpr const char* ShownMessage = "UnauthenticatedViewShown";

  float DELAY_BACK_TO_LOGIN_SIGNUP = 2.0f;

  ViewId Id() const override { return ViewId::UnauthenticatedView; }
  float WalkInTime() const override { return 0.25f; }
  float WalkOutTime() const override { return 0.25f; }
  void OnStartShowing() override;

 private:
  // A return already on its way: a second rejected request adds no second one.
  bool returning_ = false;
};
