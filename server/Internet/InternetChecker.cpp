/*
 * Opens and closes the two no-network panels and stops game time while the network is missing. A
 * check that fails goes through PopupShow, which shows both panels and pauses; a check that
 * succeeds goes to OnOk or to the caller's callback. The time scale is shared by the whole game,
 * so the two helpers below only switch it between 1 and 0.
 */
#include "server/Internet/InternetChecker.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "frame/DebugUtil.h"
#include "server/Internet/InternetUtils.h"

namespace Utilities {

namespace {
// Any other scale is kept: a game running at 0.5 is not paused.
void PauseGame() {
  if (engine::math::Approximately(engine::Time::timeScale(), 1.0f)) engine::Time::SetTimeScale(0.0f);
}
void ResumeGame() {
  if (engine::math::Approximately(engine::Time::timeScale(), 0.0f)) engine::Time::SetTimeScale(1.0f);
}
}  // namespace

void InternetChecker::OnEnable() {
  if (started_) return;
  started_ = true;
  Dialog_Hide(canvasGroup.get());
  Dialog_Hide(retryCanvasGroup.get());
}

bool InternetChecker::IsInternetNotAvailable() { return InternetUtils::IsInternetNotAvailable(); }

void InternetChecker::CheckConnection(const std::function<void()>& onOk, const std::function<void()>& onError) {
  if (IsInternetNotAvailable()) {
    PopupShow();
    if (onError) onError();
  } else if (onOk) {
    onOk();
  }
}

void InternetChecker::CheckInternetConnection() {
  if (IsInternetNotAvailable()) {
    PopupShow();
  } else {
    OnOk();
  }
}

void InternetChecker::OnOk() {
  hasNoInternetConnection = false;
  // Set by PopupShow, so repeated good checks leave the time scale alone.
  if (shouldAnnounceConnectionIsBack) {
    ResumeGame();
    shouldAnnounceConnectionIsBack = false;
  }
}

void InternetChecker::RetryAtNoInternetConnection() { Dialog_Hide(canvasGroup.get()); }

void InternetChecker::Press_Retry(engine::Transform* buttonRect) {
  if (buttonRect == nullptr) return;
  const engine::Vector3 size = buttonRect->localScale();
  // The component may be gone before the animation ends, so the callback tests this reference
  // first.
  engine::Ref<InternetChecker> self(this);
  // Real time is needed because a time scale of 0 would freeze the tween; both steps together take
  // 0.1 seconds.
  engine::Tweens::CreateSequence()
      .Append(engine::Tweens::Scale(buttonRect, size * 1.1f, ButtonAnimTime))
      .Append(engine::Tweens::Scale(buttonRect, size, ButtonAnimTime))
      .SetRealTime()
      .OnComplete([self] {
        if (!self) return;
        self->Dialog_Hide(self->retryCanvasGroup.get());
        self->Dialog_Hide(self->canvasGroup.get());
      });
}

void InternetChecker::RestartApp() { engine::Engine::Current().RequestQuit(); }

void InternetChecker::ShowManualRestartMessage() { DebugUtil::LogW("Please restart the app manually."); }

void InternetChecker::PopupShow() {
  if (onPopupShow) onPopupShow();
  hasNoInternetConnection = true;
  Dialog_Show(canvasGroup.get());
  Dialog_Show(retryCanvasGroup.get());
  if (!shouldAnnounceConnectionIsBack) {
    PauseGame();
    DebugUtil::LogW("Internet connection is lost -> shouldAnnounceConnectionIsBack = true");
    shouldAnnounceConnectionIsBack = true;
  }
}

void InternetChecker::Dialog_Show(engine::CanvasGroup* panel) {
  if (panel == nullptr || panel->alpha != 0.0f) return;
  panel->alpha = 1.0f;
  panel->interactable = true;
  panel->blocksRaycasts = true;
}

void InternetChecker::Dialog_Hide(engine::CanvasGroup* panel) {
  if (panel != nullptr) {
    panel->alpha = 0.0f;
    panel->interactable = false;
    panel->blocksRaycasts = false;
  }
  // Runs for a null panel too, so hiding an unset panel still resumes a stopped game.
  ResumeGame();
}

}  // namespace Utilities
