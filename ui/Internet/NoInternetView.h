#pragma once
// The pop-up the request pipeline shows when a request cannot be sent or
// timed out (view 60004). While it shows, the game is paused; it checks the
// network at once and then every INTERVAL_CHECK_INTERNET seconds of real
// time (game time stands still while it shows), and Retry checks at once.
// When the network is back it hides itself and broadcasts "InternetIsBack",
// on which the entry loading restarts its steps.
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"

namespace Internet {

class NoInternetView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float INTERVAL_CHECK_INTERNET = 5;

  engine::Ref<engine::Button> btnRetry;  // set in the prefab
  engine::RoutineHandle coCheckInternet;

  ViewId Id() const override { return ViewId::NotificationView_NoInternet; }

  void OnEnable() override;
  void OnDisable() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

  // The Retry button: checks the network now; when it is back, hides the
  // view and broadcasts "InternetIsBack", else the view stays.
  void Retry();

 private:
  // When the network is back: hides the view and broadcasts, once per
  // showing. True when it did.
  bool HideIfInternetIsBack();
  void StopCheck();
  engine::Routine CO_CheckInternet();

  bool retryWired_ = false;
  bool announced_ = false;
};

}  // namespace Internet
