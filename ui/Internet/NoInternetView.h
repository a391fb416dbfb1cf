#pragma once
// The pop-up shown when the game server cannot be reached (view 60004): by
// the request pipeline when a request cannot be sent or timed out, and by
// the entry loading when its first requests got no answer. While it shows,
// the game is paused; it checks at once and then every
// INTERVAL_CHECK_INTERNET seconds of real time (game time stands still
// while it shows), and Retry checks at once. A check asks whether the
// network reaches the game server and, when it does, whether the server
// answers (InternetUtils::ProbeGameServer). When it answers the view hides
// itself and broadcasts "InternetIsBack", on which the entry loading
// restarts its steps.
#include <memory>

#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"

namespace engine {
class HttpRequest;
}

namespace Internet {

class NoInternetView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float INTERVAL_CHECK_INTERNET = 5;
  static constexpr const char* MESSAGE_NO_NETWORK = "No internet connection. Please check your network.";
  static constexpr const char* MESSAGE_CHECKING = "Checking the connection...";

  engine::Ref<engine::Button> btnRetry;  // set in the prefab
  engine::Ref<engine::Text> txtStatus;   // set in the prefab: what the last check found
  engine::RoutineHandle coCheckInternet;

  ViewId Id() const override { return ViewId::NotificationView_NoInternet; }

  void OnEnable() override;
  void OnDisable() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

  // The Retry button: checks now (unless a check is under way); once the
  // server answers, hides the view and broadcasts "InternetIsBack", else
  // the view stays and says what it found.
  void Retry();
  // Whether a check is waiting for the server's answer.
  bool checking() const { return probe_ != nullptr; }

 private:
  // Starts one check unless one runs: the network, then the server.
  void Check();
  void OnChecked(bool answered);
  // When the server answered: hides the view and broadcasts, once per
  // showing.
  void Announce();
  void StopCheck();
  void SetStatus(const char* text);
  engine::Routine CO_CheckInternet();

  std::shared_ptr<engine::HttpRequest> probe_;
  bool probing_ = false;
  bool retryWired_ = false;
  bool announced_ = false;
};

}  // namespace Internet
