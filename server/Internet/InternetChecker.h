#pragma once
// An older no-network dialog bound to two panels of a scene: the dialog and
// its retry panel. Its checks are bound to controls; the game's own code
// uses the request pipeline and the no-internet view instead.
#include <functional>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Transform;
}

namespace Utilities {

class InternetChecker : public engine::Component {
 public:
  static constexpr float IntervalTime = 3.0f;
  static constexpr float ButtonAnimTime = 0.05f;

  engine::Ref<engine::CanvasGroup> canvasGroup;       // the no-network dialog, set in the scene
  engine::Ref<engine::CanvasGroup> retryCanvasGroup;  // its retry panel, set in the scene
  bool hasNoInternetConnection = false;
  bool shouldAnnounceConnectionIsBack = false;  // the dialog paused the game
  // Run whenever the dialog pops up: the shops install the release of their
  // busy flag here, so a call cut off by the lost network leaves no tab dead.
  static inline std::function<void()> onPopupShow;

  void OnEnable() override;

  static bool IsInternetNotAvailable();

  // Without network: PopupShow, then onError; with network: onOk.
  void CheckConnection(const std::function<void()>& onOk, const std::function<void()>& onError);
  // Without network: PopupShow; with network: OnOk.
  void CheckInternetConnection();
  void OnOk();
  void RetryAtNoInternetConnection();
  // The button grows to 1.1 times its size and back (real time), then both
  // panels are hidden.
  void Press_Retry(engine::Transform* buttonRect);
  void RestartApp();
  void ShowManualRestartMessage();
  void PopupShow();
  void Dialog_Show(engine::CanvasGroup* panel);
  void Dialog_Hide(engine::CanvasGroup* panel);

 private:
  bool started_ = false;
};

}  // namespace Utilities
