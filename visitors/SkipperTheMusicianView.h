#pragma once
// The musician's offer (41000): watch a rewarded ad, or spend a skip-ad
// ticket, and he sings, bringing customers at his rate; "no thanks" closes
// the offer and he goes on waiting. While the offer is open his countdown
// stops (CustomerController::IsWatchAdPopupShowing). A skipped or failed ad,
// and a refused ticket, leave the offer open with both buttons usable.
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"

class SkipAdWindowController;
class SpecialCustomer;

namespace engine {
class RectTransform;
}

namespace GameView {

class SkipperTheMusicianView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* SkipperObject = "SkipperObj";
  static constexpr const char* kLoadingAdsFailed = "Loading ads failed";

  engine::Ref<SpecialCustomer> _skipperTheMusician;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::Button> noThanksBtn;
  engine::Ref<engine::Button> watchAdBtn;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;

  ViewId Id() const override { return ViewId::SkipperTheMusicianView; }
  void Initialize(const ViewParams& params_) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStartShowing() override { ShowWindow(); }
  void OnEndHiding() override { HideWindow(); }

  void Init();
  void ShowWindow();
  void HideWindow();
  void CloseSkipperView(engine::RectTransform* buttonRect);
  void Press_WatchAd(engine::RectTransform* buttonRect);
  void WatchAd();
  void UseTicket();
  void ShowAd();
  void OnSkipAd();
  void GrantReward();
  void FailedToShowAd();

 private:
  void SetButtonsInteractable(bool on);
  void ShowPanels(bool canWatch);
  static void SetPopupShowing(bool on);
};

}  // namespace GameView
