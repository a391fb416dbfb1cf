/*
 * Drives a loading screen's opening, tap prompt and closing. Initialize resets it through Init,
 * LoadSceneRumble does no loading but opens the prompt, ContinueGame starts the closing animation,
 * and HideView broadcasts the stored flag.
 */
#include "prep_rumble/LoadingRumbleGame.h"

#include "engine/MessageBus.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "frame/Events.h"

namespace PrepRumble {

void LoadingRumbleGame::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  if (!params.empty()) {
    // With no params, or without this key, tutorialPlayed keeps the value it had, which is false
    // on a new object.
    if (auto played = GetViewParam<bool>(params, IntroPlayed)) tutorialPlayed = *played;
  }
  Init();
}

void LoadingRumbleGame::Init() {
  if (canvasGroup) canvasGroup->alpha = 1.0f;
  if (manualAnimationIn) manualAnimationIn->Begin();
  if (tapToContinue) tapToContinue->SetActive(false);
  if (tapToContinueBig) tapToContinueBig->SetInteractable(false);
}

void LoadingRumbleGame::OnStartShowing() {
  BaseView::OnStartShowing();
  if (canvasGroup) engine::UiTweens::Fade(canvasGroup.get(), 1.0f, WalkInTime());
}

void LoadingRumbleGame::OnEndHiding() {
  BaseView::OnEndHiding();
  if (canvasGroup) engine::UiTweens::Fade(canvasGroup.get(), 0.0f, WalkOutTime());
}

void LoadingRumbleGame::LoadSceneRumble() { ActiveTapToContinue(); }

// Undoes the locked state set by Init: until this runs the prompt is hidden and its button does
// not react.
void LoadingRumbleGame::ActiveTapToContinue() {
  if (tapToContinue) tapToContinue->SetActive(true);
  if (tapToContinueBig) tapToContinueBig->SetInteractable(true);
  if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

void LoadingRumbleGame::ContinueGame() {
  if (manualAnimationOut) manualAnimationOut->Begin();
}

void LoadingRumbleGame::HideView() {
  engine::Messenger::Broadcast(LiteralEvent::RumblePlayPawHandAnim, tutorialPlayed);
}

}  // namespace PrepRumble
