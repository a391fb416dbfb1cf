#pragma once
// The curtain between the round selector and a tutorial round (view 10001):
// it fades in, shows a tap-to-continue prompt once its opening has played,
// and on a tap plays its closing and then tells the game manager to start
// the paw-hand intro ("RumblePlayPawHandAnim" with the "IntroPlayed" value it
// was shown with).
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"

namespace PrepRumble {

class LoadingRumbleGame : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* IntroPlayed = "IntroPlayed";
  static constexpr const char* kPrefab = "LoadingRumbleGame";

  engine::Ref<engine::Button> tapToContinueBig;
  engine::Ref<engine::GameObject> tapToContinue;
  engine::Ref<engine::TransitionPlayer> manualAnimationIn;
  engine::Ref<engine::TransitionPlayer> manualAnimationOut;
  bool tutorialPlayed = false;
  float walkInTime = 0.3f;
  float walkOutTime = 0.3f;

  ViewId Id() const override { return ViewId::Loading_RumbleGame; }
  float WalkInTime() const override { return walkInTime; }
  float WalkOutTime() const override { return walkOutTime; }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void Init();
  void LoadSceneRumble();
  void ActiveTapToContinue();
  void ContinueGame();
  void HideView();
};

}  // namespace PrepRumble
