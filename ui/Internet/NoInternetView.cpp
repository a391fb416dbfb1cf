#include "ui/Internet/NoInternetView.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/Internet/InternetUtils.h"

namespace Internet {

void NoInternetView::OnEnable() {
  if (!retryWired_ && btnRetry) {
    btnRetry->onClick.AddListener(this, [this] { Retry(); });
    retryWired_ = true;
  }
  announced_ = false;
  StopCheck();
  // On the scheduler, owned by the view: it ends with the view's object and
  // when the view becomes inactive (OnDisable).
  coCheckInternet = engine::Routines::Run(CO_CheckInternet(), this);
}

void NoInternetView::OnDisable() { StopCheck(); }

void NoInternetView::OnStartShowing() {
  // The first check runs when the view becomes active, just before this; a
  // view that found the network there is already hiding and must not pause.
  if (announced_) return;
  if (engine::math::Approximately(engine::Time::timeScale(), 1.0f)) engine::Time::SetTimeScale(0.0f);
}

void NoInternetView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (engine::math::Approximately(engine::Time::timeScale(), 0.0f)) engine::Time::SetTimeScale(1.0f);
}

void NoInternetView::Retry() {
  if (HideIfInternetIsBack()) StopCheck();
}

void NoInternetView::StopCheck() {
  if (coCheckInternet) coCheckInternet.Stop();
  coCheckInternet = {};
}

bool NoInternetView::HideIfInternetIsBack() {
  if (announced_ || InternetUtils::IsInternetNotAvailable()) return false;
  announced_ = true;
  if (ViewManager* views = Views()) {
    views->Hide(this);
  } else {
    Hide();
  }
  engine::Messenger::Broadcast(LiteralEvent::InternetIsBack);
  return true;
}

engine::Routine NoInternetView::CO_CheckInternet() {
  while (true) {
    if (HideIfInternetIsBack()) co_return;
    // Real time: the view pauses the game while it shows.
    co_await engine::WaitForSecondsRealtime{INTERVAL_CHECK_INTERNET};
  }
}

}  // namespace Internet
