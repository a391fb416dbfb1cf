/*
 * Plays five windows one after another, steps 44 to 48, each ShowStep method closing whatever is
 * open before it opens its own. stepIndex is the state that ties the parts together: the ShowStep
 * methods set it, and cancelling the skip question reads it to know where to resume. Steps 44 and
 * 48 type their text, so their close handlers must first deal with a typewriter that is still
 * running. Both ways out, closing step 48 and confirming the skip, end in Finish.
 */
#include "tutorial/UnlockRecipeTutorial.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"

namespace Intro {


void TutorialView_UnlockingRecipe::ShowThisView() {
  if (DataManager* data = Data()) data->playingTutorialUnlockRecipeAtLv3 = true;
  // The harvest lesson's own end: it goes before any intro queued behind the
  // harvest (a catch-up from a later level queues the next levels' intros).
  if (ViewManager* views = Views())
    views->HideAllAndShow(ViewId::TutorialUnlockingRecipe, UI_Manager_System::ViewType::Unknown, {}, 0, true);
}

void TutorialView_UnlockingRecipe::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  // Press_SkipButton turns this button off, so a new showing has to turn it on again.
  if (skipButton) skipButton->gameObject->SetActive(true);
  stepIndex = 44;
  ShowStep44();
}

void TutorialView_UnlockingRecipe::HideAll() {
  if (skipWindow) HideStepWindow(skipWindow.get(), nullptr);
  for (auto& [step, window] : dialogs) {
    if (window) HideStepWindow(window.get(), nullptr);
  }
}

void TutorialView_UnlockingRecipe::Show(engine::ToggleWindow* window) {
  // Closing everything first keeps one window open at a time, the skip question included.
  HideAll();
  ShowStepWindow(window, gameObject);
}

void TutorialView_UnlockingRecipe::ShowStep44() {
  stepIndex = 44;
  Show(DialogOf(44));
  TypeInto(WriterOf(44), Dialog44Text);
}
void TutorialView_UnlockingRecipe::ShowStep45() {
  stepIndex = 45;
  Show(DialogOf(45));
}
void TutorialView_UnlockingRecipe::ShowStep46() {
  stepIndex = 46;
  Show(DialogOf(46));
}
void TutorialView_UnlockingRecipe::ShowStep47() {
  stepIndex = 47;
  Show(DialogOf(47));
}
void TutorialView_UnlockingRecipe::ShowStep48() {
  stepIndex = 48;
  // Both flags must be down before typing starts, because SetComplete_ForDialog48 tells the pages
  // apart only by how many have been reported.
  _dialog48APlayed = false;
  _dialog48BPlayed = false;
  Show(DialogOf(48));
  TypeInto(WriterOf(48), Dialog48AText);
}

void TutorialView_UnlockingRecipe::Press_CloseDialog44() {
  // A tap during typing only completes the text; the next tap moves on.
  if (CompleteTyping(WriterOf(44))) return;
  ShowStep45();
}

void TutorialView_UnlockingRecipe::Press_CloseDialog45(engine::RectTransform* button) {
  AfterPress(button, this, [](TutorialView_UnlockingRecipe& v) { v.ShowStep46(); });
}

void TutorialView_UnlockingRecipe::Press_CloseDialog46() { ShowStep47(); }

void TutorialView_UnlockingRecipe::Press_CloseDialog47(engine::RectTransform* button) {
  AfterPress(button, this, [](TutorialView_UnlockingRecipe& v) { v.ShowStep48(); });
}

// Runs once for each page shown: the flags go from false/false to true/false after page A, then to
// true/true after page B.
void TutorialView_UnlockingRecipe::SetComplete_ForDialog48() {
  if (!_dialog48APlayed)
    _dialog48APlayed = true;
  else
    _dialog48BPlayed = true;
}

// Page A and page B share this window. A tap while either is typing completes it, a tap after A
// types B, and a tap after B finishes.
void TutorialView_UnlockingRecipe::Press_CloseDialog48() {
  TextTypewriter* writer = WriterOf(48);
  if (writer != nullptr && writer->isTyping()) {
    if (!(_dialog48APlayed && _dialog48BPlayed)) writer->SkipTypewriter();
    return;
  }
  if (!_dialog48APlayed) return;
  if (_dialog48BPlayed) {
    Finish();
    return;
  }
  TypeInto(WriterOf(48), Dialog48BText);
}

void TutorialView_UnlockingRecipe::Press_SkipButton(engine::RectTransform* button) {
  // stepIndex stays as it was, so Press_CancelSkip can still find the interrupted step.
  AfterPress(button, this, [](TutorialView_UnlockingRecipe& v) {
    v.HideAll();
    ShowStepWindow(v.skipWindow.get(), v.gameObject);
    if (v.skipButton) v.skipButton->gameObject->SetActive(false);
  });
}

void TutorialView_UnlockingRecipe::Press_YesSkip(engine::RectTransform* button) {
  AfterPress(button, this, [](TutorialView_UnlockingRecipe& v) { v.Finish(); });
}

void TutorialView_UnlockingRecipe::Press_CancelSkip(engine::RectTransform* button) {
  AfterPress(button, this, [](TutorialView_UnlockingRecipe& v) {
    engine::Log::Warning(fmt::format("Skip was cancel(), now go to nextStepID: {0}", v.stepIndex + 1));
    // The question closes wherever it was asked: the step it interrupted
    // comes back (from step 44 the tutorial moves on to 45).
    switch (v.stepIndex) {
      case 44: v.ShowStep45(); break;
      case 45: v.ShowStep45(); break;
      case 46: v.ShowStep46(); break;
      case 47: v.ShowStep47(); break;
      default: {
        // Step 48 shows its current page again without starting over.
        v.HideAll();
        ShowStepWindow(v.DialogOf(48), v.gameObject);
        break;
      }
    }
  });
}

void TutorialView_UnlockingRecipe::Finish() {
  if (APICaller* api = Api()) {
    api->SaveTutorial_Lv3_UnlockRecipe();
  } else if (DataManager* data = Data()) {
    data->playingTutorialUnlockRecipeAtLv3 = false;
  }
  HideAll();
  if (ViewManager* views = Views()) views->Hide(this);
}

}  // namespace Intro
