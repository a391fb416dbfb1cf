/*
 * Leads the player through a chain of dialogs, one window at a time. A ShowStep method hides every
 * window and opens its own after a short delay; the matching Press_CloseDialog first finishes the
 * typing and on the next tap moves on, to another step or to CompleteTutorial. Step 6 has two
 * texts and keeps its own progress in RumbleTutorialStep. Skip leaves the chain for a question
 * window, from which YesSkip ends the tutorial and CancelSkip rejoins after the skipped dialog.
 * currentTutorialRound tells these exits which round to record.
 */
#include "prep_rumble/InRoundTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "server/APICaller.h"
#include "server/Saver.h"

namespace PrepRumble {

// ---------------------------------------------------------------- step 6

void RumbleTutorialStep::WindowOnSetup() {
  // Both flags start again here, so a reopened step 6 begins with its first text.
  dialog6A_Played = false;
  dialog6B_Played = false;
  if (typeWriter) typeWriter->ShowText(Dialog6A);
  if (bearAnim) bearAnim->Play("play");
  if (tapToContinue) tapToContinue->SetActive(false);
  HideArrow();
}

// Counts finished texts by its calls: the first marks 6A, the second marks 6B and brings up the
// continue hint. The skip button stays as it was on the first call and is shown from the second
// on.
void RumbleTutorialStep::SetComplete_ForDialog6() {
  if (!dialog6A_Played) {
    dialog6A_Played = true;
    return;
  }
  if (skipBtn) skipBtn->SetActive(true);
  if (!dialog6B_Played) {
    dialog6B_Played = true;
    if (!tapToContinue || !tapToContinue->activeSelf()) {
      if (tapToContinue) tapToContinue->SetActive(true);
      if (pawHandTransition) pawHandTransition->Begin();
      if (bearAnim) bearAnim->Play("idle");
    }
  }
}

// A tap during typing completes the text and never changes the step. Otherwise the flags decide:
// before 6A is marked the tap is ignored, after 6A it starts the second text, and after both it
// opens step 7.
void RumbleTutorialStep::Press_CloseDialog_6() {
  if (!typeWriter) return;
  if (typeWriter->isTyping()) {
    if (!(dialog6A_Played && dialog6B_Played)) {
      typeWriter->SkipTypewriter();
      ShowArrow();
    }
    return;
  }
  if (!dialog6A_Played) return;
  if (!dialog6B_Played) {
    // When 6B is already the writer's text but not yet marked as finished, a tap must not start it
    // from the beginning.
    if (typeWriter->fullText() != Dialog6B) {
      typeWriter->ShowText(Dialog6B);
      HideArrow();
    }
    return;
  }
  if (tutorialUIManager) tutorialUIManager->ShowStep_7();
}

void RumbleTutorialStep::ShowArrow() {
  if (arrow) arrow->SetActive(true);
}

void RumbleTutorialStep::HideArrow() {
  if (arrow) arrow->SetActive(false);
}

// ---------------------------------------------------------------- the tutorial

std::string TutorialUIManager::RoundFlagSuffix(int round) {
  return GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StartMiniGameLevel) + "-" + std::to_string(round);
}

void TutorialUIManager::Awake() {
  HideAllWindows();
  for (const auto& writer : {dialog2TypeWriter, dialog3TypeWriter, dialog4TypeWriter, dialog5TypeWriter,
                             dialog7TypeWriter, dialog21TypeWriter, dialog31TypeWriter, dialog41TypeWriter,
                             dialog51TypeWriter, dialog61TypeWriter}) {
    if (!writer) continue;
    engine::Ref<TutorialUIManager> self(this);
    // The listener holds a Ref and checks it, since a writer may still report after this manager
    // is gone.
    writer->onTextShowed.AddListener(this, [self] {
      if (self) self->StopPlayTypingSound();
    });
  }
}

void TutorialUIManager::HideAllWindows() {
  for (const auto& window : {step2Window, step3Window, step4Window, step5Window, step6Window, step7Window,
                             level_21_Window, level_31_Window, level_41_Window, level_51_Window, level_61_Window,
                             skipWindow}) {
    Dialog_Hide(window.get());
  }
}

void TutorialUIManager::Dialog_Show(engine::ToggleWindow* window) {
  if (window == nullptr) return;
  window->gameObject->SetActive(true);
  window->TurnOn();
}

void TutorialUIManager::Dialog_Hide(engine::ToggleWindow* window) {
  if (window == nullptr) return;
  window->gameObject->SetActive(false);
  // The on state is cleared as well, without a transition, so a hidden window does not still count
  // as open at its next Dialog_Show.
  if (window->isOn()) window->SetOnInstantly(false);
}

void TutorialUIManager::DelayAndDo(std::function<void()> action) {
  engine::Timers::Register(WaitTime, std::move(action), this);
}

// The delayed action runs after this call has returned, so it captures Refs and its own copy of
// the text instead of the raw pointers. A null text becomes an empty one, because a std::string
// must not be built from a null pointer.
void TutorialUIManager::OpenStep(engine::ToggleWindow* window, TypeWriter* writer, const char* text) {
  HideAllWindows();
  engine::Ref<engine::ToggleWindow> w(window);
  engine::Ref<TypeWriter> t(writer);
  std::string copy = text != nullptr ? text : "";
  DelayAndDo([w, t, copy] {
    Dialog_Show(w.get());
    if (t) t->ShowText(copy);
  });
}

// Entry of the round 1 chain: it turns on the panel and sets the round, and steps 3 to 7 rely on
// both staying that way.
void TutorialUIManager::ShowStep_2() {
  currentTutorialRound = 1;
  if (tutorialPanelWindow) tutorialPanelWindow->TurnOn();
  OpenStep(step2Window.get(), dialog2TypeWriter.get(), Dialog2);
}
void TutorialUIManager::ShowStep_3() { OpenStep(step3Window.get(), dialog3TypeWriter.get(), Dialog3); }
void TutorialUIManager::ShowStep_4() { OpenStep(step4Window.get(), dialog4TypeWriter.get(), Dialog4); }
void TutorialUIManager::ShowStep_5() { OpenStep(step5Window.get(), dialog5TypeWriter.get(), Dialog5); }

void TutorialUIManager::ShowStep_6() {
  HideAllWindows();
  engine::Ref<engine::ToggleWindow> w = step6Window;
  engine::Ref<RumbleTutorialStep> step = step6;
  DelayAndDo([w, step] {
    Dialog_Show(w.get());
    if (step) step->WindowOnSetup();
  });
}

void TutorialUIManager::ShowStep_7() { OpenStep(step7Window.get(), dialog7TypeWriter.get(), Dialog7); }

// Rounds 21 to 61 have a single dialog each. Setting the round here is what lets YesSkip and
// CancelSkip record 21 and not fall back to 1.
void TutorialUIManager::ShowStep_21() {
  currentTutorialRound = 21;
  OpenStep(level_21_Window.get(), dialog21TypeWriter.get(), Dialog21);
}
void TutorialUIManager::ShowStep_31() {
  currentTutorialRound = 31;
  OpenStep(level_31_Window.get(), dialog31TypeWriter.get(), Dialog31);
}
void TutorialUIManager::ShowStep_41() {
  currentTutorialRound = 41;
  OpenStep(level_41_Window.get(), dialog41TypeWriter.get(), Dialog41);
}
void TutorialUIManager::ShowStep_51() {
  currentTutorialRound = 51;
  OpenStep(level_51_Window.get(), dialog51TypeWriter.get(), Dialog51);
}
void TutorialUIManager::ShowStep_61() {
  currentTutorialRound = 61;
  OpenStep(level_61_Window.get(), dialog61TypeWriter.get(), Dialog61);
}

// Without a writer there is nothing to finish, so the first tap already goes on. next is called
// before this returns, which is why a reference to it is enough.
void TutorialUIManager::CloseDialog(TypeWriter* writer, const std::function<void()>& next) {
  if (writer != nullptr && writer->isTyping()) {
    writer->SkipTypewriter();
    return;
  }
  next();
}

void TutorialUIManager::Press_CloseDialog_2() { CloseDialog(dialog2TypeWriter.get(), [this] { ShowStep_3(); }); }
void TutorialUIManager::Press_CloseDialog_3() { CloseDialog(dialog3TypeWriter.get(), [this] { ShowStep_4(); }); }
void TutorialUIManager::Press_CloseDialog_4() { CloseDialog(dialog4TypeWriter.get(), [this] { ShowStep_5(); }); }
void TutorialUIManager::Press_CloseDialog_5() { CloseDialog(dialog5TypeWriter.get(), [this] { ShowStep_6(); }); }
void TutorialUIManager::Press_CloseDialog_7() { CloseDialog(dialog7TypeWriter.get(), [this] { CompleteTutorial(1); }); }
void TutorialUIManager::Press_CloseDialog_21() { CloseDialog(dialog21TypeWriter.get(), [this] { CompleteTutorial(21); }); }
void TutorialUIManager::Press_CloseDialog_31() { CloseDialog(dialog31TypeWriter.get(), [this] { CompleteTutorial(31); }); }
void TutorialUIManager::Press_CloseDialog_41() { CloseDialog(dialog41TypeWriter.get(), [this] { CompleteTutorial(41); }); }
void TutorialUIManager::Press_CloseDialog_51() { CloseDialog(dialog51TypeWriter.get(), [this] { CompleteTutorial(51); }); }
void TutorialUIManager::Press_CloseDialog_61() { CloseDialog(dialog61TypeWriter.get(), [this] { CompleteTutorial(61); }); }

// The step is that of the dialog being left, not the one to open next: after Skip(4), CancelSkip
// shows step 5, while a value outside 2 to 6, such as 7 or 21, completes the tutorial.
void TutorialUIManager::Skip(int step) {
  HideAllWindows();
  _currentStep = step;
  Dialog_Show(skipWindow.get());
}

void TutorialUIManager::YesSkip() {
  // A skipped tutorial is recorded as the one that was open.
  CompleteTutorial(currentTutorialRound != 0 ? currentTutorialRound : 1);
}

void TutorialUIManager::CancelSkip() {
  switch (_currentStep) {
    case 2: ShowStep_3(); break;
    case 3: ShowStep_4(); break;
    case 4: ShowStep_5(); break;
    case 5: ShowStep_6(); break;
    case 6: ShowStep_7(); break;
    default:
      // Past the last dialog of its tutorial: that tutorial is done.
      CompleteTutorial(currentTutorialRound != 0 ? currentTutorialRound : 1);
      break;
  }
}

void TutorialUIManager::StopPlayTypingSound() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->StopTextShowLong();
}

void TutorialUIManager::HideTutorialWindow() {
  if (tutorialPanelWindow) tutorialPanelWindow->TurnOff();
}

// Shared end of finished and skipped tutorials. level is a copy, so it keeps its value when
// currentTutorialRound is zeroed below, even if the caller passed that field. Round 1 is recorded
// through the API caller, the other rounds through a saver flag with the round in its suffix.
void TutorialUIManager::CompleteTutorial(int level) {
  if (engine::Application::isDebugBuild()) engine::Log::Info("End rumble tutorial");
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  HideAllWindows();
  HideTutorialWindow();
  currentTutorialRound = 0;
  if (level == 1) {
    if (APICaller* api = Api()) api->SaveTutorial_Lv2_MiniGame();
  } else {
    GameData::Saver::Save(kPrepRumbleGameId, RoundFlagSuffix(level));
  }
  engine::Ref<TutorialUIManager> self(this);
  // The board is emptied and the frames hidden before the game manager's EndTutorial takes over,
  // so the tutorial's icons are not carried into what follows. The manager is checked again
  // because the delay may outlive it.
  DelayAndDo([self] {
    if (!self || !self->gameManager) return;
    if (self->gameManager->spawningManager) {
      self->gameManager->spawningManager->DestroyAllItemsAndObstacles();
      self->gameManager->spawningManager->HideAllFrames();
    }
    self->gameManager->EndTutorial();
  });
}

// Clears the board only: it records nothing, closes no window and leaves currentTutorialRound as
// it is.
void TutorialUIManager::EndTutorial() {
  if (!gameManager || !gameManager->spawningManager) return;
  gameManager->spawningManager->DestroyAllItemsAndObstacles();
  gameManager->spawningManager->HideAllFrames();
}

std::function<void()> TutorialUIManager::TakeTutorialCallback() {
  std::function<void()> out = std::move(tutorialCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. A second
  // call then returns an empty function, and the continuation cannot be taken twice; callers have
  // to test the result before calling it.
  tutorialCallback = nullptr;
  return out;
}

}  // namespace PrepRumble
