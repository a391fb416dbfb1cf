#include "ui/Internet/NoInternetView.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/MessageBus.h"
#include "engine/net/Http.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/Internet/InternetUtils.h"

namespace Internet {

void NoInternetView::OnEnable() {
  if (!retryWired_ && btnRetry) {
    btnRetry->onClick.AddListener(this, [this] { Retry(); });
    retryWired_ = true;
  }
  announced_ = false;
  StopCheck();
  SetStatus(MESSAGE_CHECKING);
  // On the scheduler, owned by the view: it ends with the view's object and
  // when the view becomes inactive (OnDisable).
  coCheckInternet = engine::Routines::Run(CO_CheckInternet(), this);
}

void NoInternetView::OnDisable() { StopCheck(); }

void NoInternetView::OnStartShowing() {
  // A view that already found the server (an answer inside the frame it
  // became active in) is hiding and must not pause.
  if (announced_) return;
  if (engine::math::Approximately(engine::Time::timeScale(), 1.0f)) engine::Time::SetTimeScale(0.0f);
}

void NoInternetView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (engine::math::Approximately(engine::Time::timeScale(), 0.0f)) engine::Time::SetTimeScale(1.0f);
}

void NoInternetView::Retry() {
  if (announced_) return;
  Check();
}

void NoInternetView::Check() {
  if (probing_ || announced_) return;
  if (InternetUtils::IsInternetNotAvailable()) {
    SetStatus(MESSAGE_NO_NETWORK);
    return;
  }
  SetStatus(MESSAGE_CHECKING);
  probing_ = true;
  // The button waits while the server is asked.
  if (btnRetry) btnRetry->SetInteractable(false);
  engine::Ref<NoInternetView> self(this);
  auto request = InternetUtils::ProbeGameServer([self](bool answered) {
    if (self) self->OnChecked(answered);
  });
  // The answer may have come inside the call.
  if (probing_) probe_ = std::move(request);
}

void NoInternetView::OnChecked(bool answered) {
  probing_ = false;
  probe_ = nullptr;
  if (btnRetry) btnRetry->SetInteractable(true);
  if (answered) {
    Announce();
    return;
  }
  SetStatus(APICaller::MESSAGE_NO_CONNECTION);
}

void NoInternetView::Announce() {
  if (announced_) return;
  announced_ = true;
  if (ViewManager* views = Views()) {
    views->Hide(this);
  } else {
    Hide();
  }
  engine::Messenger::Broadcast(LiteralEvent::InternetIsBack);
}

void NoInternetView::StopCheck() {
  if (coCheckInternet) coCheckInternet.Stop();
  coCheckInternet = {};
  probing_ = false;
  if (btnRetry) btnRetry->SetInteractable(true);
  // Its answer must not reach a view that is no longer checking.
  if (auto request = std::move(probe_)) {
    request->SetOnComplete(nullptr);
    request->Abort();
  }
}

void NoInternetView::SetStatus(const char* text) {
  if (txtStatus) txtStatus->SetText(text);
}

engine::Routine NoInternetView::CO_CheckInternet() {
  while (!announced_) {
    Check();
    // Real time: the view pauses the game while it shows.
    co_await engine::WaitForSecondsRealtime{INTERVAL_CHECK_INTERNET};
  }
}

}  // namespace Internet
