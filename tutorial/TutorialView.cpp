/*
 * Runs a tutorial's list of steps. After a short wait OnStartShowing calls Next, which checks
 * whether the step may show and starts StepRoutine; that routine shows one page of text, performs
 * the step's other actions, sets the highlight and advances the indexes. Taps and messages come in
 * through LeaveStep, which completes the running step, runs its end action and calls Next again.
 * Once stepIdx_ equals the number of steps, Next ends the tutorial. The flag stepAdvanced_ lets a
 * started page advance the indexes just once, whether its routine finishes or is cut short.
 */
#include "tutorial/TutorialView.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/Utilities/StringUtils.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace Intro {

namespace {

// Null when there is no DDOL or its controller is of another type; Highlight then asks again in
// the next frame.
ViewTutorialMappingController* Registry() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? dynamic_cast<ViewTutorialMappingController*>(ddol->viewTutorialMappingController.get())
                         : nullptr;
}

}  // namespace

void PopupSkipTutorial::Start() {
  // The action is copied into the listener here, so SetOnSkipTutorial has to be called before this
  // runs; a later call does not change what the button does.
  if (buttonYes) buttonYes->onClick.AddListener(this, [action = OnSkipTutorial] { if (action) action(); });
  if (buttonCancel) buttonCancel->onClick.AddListener(this, [this] { gameObject->SetActive(false); });
}

// Uses currentStepIndex, since stepIdx_ may already name the following step. The pointer goes into
// steps and is invalid once that list changes.
const StepTutorial* TutorialView::currentStep() const {
  if (currentStepIndex < 0 || currentStepIndex >= static_cast<int>(steps.size())) return nullptr;
  return &steps[static_cast<std::size_t>(currentStepIndex)];
}

DialogView* TutorialView::DialogOf(const StepTutorial& step) const {
  // A negative number becomes a huge index in this cast, so the sign is tested on the original
  // number below.
  const auto i = static_cast<std::size_t>(step.DialogStateNumber);
  return step.DialogStateNumber >= 0 && i < dialogViews.size() ? dialogViews[i].get() : nullptr;
}

void TutorialView::Start() {
  EventNext = [this] { GoToNextStep(); };
  EventForceNext = [this] { GoToNextStepForce(); };
  // The first two callbacks keep messageStatus up to date, which Next reads to tell a running text
  // from a finished one.
  for (auto& dialog : dialogViews) {
    if (dialog)
      dialog->Init([this] { OnMessageStartShowing(); }, [this] { OnMessageShowedCompletely(); },
                   [this] { GoToNextStep(); });
  }
  if (btnNextTop) {
    btnNextTop->onClick.RemoveAllListeners();
    btnNextTop->onClick.AddListener(this, [this] { GoToNextStep(); });
  }
  for (auto& skip : buttonSkips) {
    if (skip)
      skip->onClick.AddListener(this, [this] {
        if (popupSkip) popupSkip->gameObject->SetActive(true);
      });
  }
  if (popupSkip) popupSkip->SetOnSkipTutorial([this] { OnEndTutorial(); });
}

void TutorialView::OnEnable() {
  // A second registration would overwrite the tokens, and the first pair of listeners could no
  // longer be removed.
  if (listening_) return;
  listening_ = true;
  nextStepToken_ = engine::Messenger::AddListener(TutorialEvent::OnNextStep, [this] { GoToNextStepForce(); });
  mapDoneToken_ = engine::Messenger::AddListener(TutorialEvent::MappingViewDone,
                                                 [this](std::string name) { OnMapViewDone(std::move(name)); });
}

void TutorialView::OnDisable() {
  if (listening_) {
    listening_ = false;
    engine::Messenger::RemoveListener(TutorialEvent::OnNextStep, nextStepToken_);
    engine::Messenger::RemoveListener(TutorialEvent::MappingViewDone, mapDoneToken_);
  }
  // The step's own listener is added by StepRoutine, not by OnEnable, so it has its own record and
  // is removed outside the check above.
  StopListeningStepEvent();
}

void TutorialView::OnMapViewDone(std::string name) { engine::Log::Info("OnMapViewDone " + name); }

void TutorialView::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  Reset();
}

// Returns to the first step. With lastStepIdx at -1 its start action runs again, and with
// stepAdvanced_ true FinishRunningStep has nothing to advance.
void TutorialView::Reset() {
  engine::Log::Info("[Tutorial] Reset");
  stepRoutine_.Stop();
  stepAdvanced_ = true;
  stepIdx_ = 0;
  lastStepIdx = -1;
  messageIdx = 0;
  lastMessageIdx = -1;
  messageStatus = MessageStatus::Idle;
}

void TutorialView::OnStartShowing() {
  BaseView::OnStartShowing();
  engine::Messenger::Broadcast(UIEvent::StartIntro, Id());
  if (const StepTutorial* step = currentStep()) {
    if (DialogView* dialog = DialogOf(*step)) dialog->ShowText(std::string());
  }
  ToggleButtonNextTop(false);
  if (holeInImage) holeInImage->ToogleOverlay(false);
  if (popupSkip) popupSkip->gameObject->SetActive(false);
  // Blocks taps until a highlighted target that is meant to be tapped takes the blocker down.
  if (blocker) blocker->SetActive(true);
  // The view is passed as a parameter because the lambda is a temporary: its captures would be
  // gone when the coroutine resumes after the wait, while parameters live in the coroutine's own
  // frame.
  StartCoroutine([](TutorialView* self) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{0.2f};
    // Must come before Next, because StepRoutine splits the text into pages by these sizes.
    for (auto& dialog : self->dialogViews) {
      if (dialog) dialog->UpdateAvailableSize();
    }
    self->Next(false);
  }(this));
}

void TutorialView::ToggleButtonNextTop(bool on) {
  if (btnNextTop) btnNextTop->gameObject->SetActive(on);
}

void TutorialView::Next(bool mustForceToShow) {
  engine::Log::Info(fmt::format("Next; stepIdx: {0}, messageStatus: {1}, mustForceToShow: {2}", stepIdx_,
                                static_cast<int>(messageStatus), mustForceToShow));
  // While a text is still appearing, the call goes to its box and no step starts; a later call
  // moves on.
  if (messageStatus == MessageStatus::Showing) {
    engine::Log::Error("IsMessageShowing Return");
    if (const StepTutorial* step = currentStep()) {
      if (DialogView* dialog = DialogOf(*step)) dialog->SkipText();
    }
    return;
  }
  const int count = static_cast<int>(steps.size());
  if (stepIdx_ < 0 || stepIdx_ >= count) {
    engine::Log::Error("IsInvalidStepIndex Return");
    // An index equal to the count means that the last step has been left, so the tutorial ends
    // here.
    if (stepIdx_ == count) OnEndTutorial();
    return;
  }
  currentStepIndex = stepIdx_;
  StepTutorial& step = steps[static_cast<std::size_t>(stepIdx_)];
  if (step.MustForceToShow && !mustForceToShow) {
    engine::Log::Error("ShouldProcessStep Return");
    return;
  }
  // Cleared because the further pages of the same step also come through Next, where a plain tap
  // has to be enough to turn them.
  step.MustForceToShow = false;
  if (DialogView* dialog = DialogOf(step)) dialog->ShowText(std::string());
  if (blocker) blocker->SetActive(true);
  ToggleButtonNextTop(false);
  // Has to be false before the routine starts, since AdvanceIndexes returns at once while it is
  // true.
  stepAdvanced_ = false;
  stepRoutine_ = StartCoroutine(StepRoutine(stepIdx_));
}

// Runs once per page, not once per step: a text of three pages passes through here three times
// with the same index.
engine::Routine TutorialView::StepRoutine(int index) {
  // True for a step's first page only, so the start action does not repeat. For step 2,
  // lastStepIdx is 1 on the first page and 2 on the later ones.
  if (lastStepIdx < stepIdx_) {
    OnGoToNextStep();
    lastStepIdx = stepIdx_;
  }
  co_await engine::NextFrame{};
  // The start action or the frame's wait may have left the list shorter than it was when Next
  // checked it.
  if (index >= static_cast<int>(steps.size())) co_return;
  // Copied: a start or end action may change the list.
  const StepTutorial step = steps[static_cast<std::size_t>(index)];
  DialogView* dialog = DialogOf(step);
  if (dialog != nullptr && dialog->btnNextDialog) dialog->btnNextDialog->gameObject->SetActive(step.ShouldTurnOnButtonNextDialog);
  if (!step.Text.empty()) {
    // Split on the first page only. The pages are kept until OnBeforeGoToNextStep clears them, so
    // messageIdx keeps pointing into the same list.
    if (currentMessages.empty() && dialog != nullptr && dialog->textComponent) {
      currentMessages = Utilities::StringUtils::SplitStringByArea(step.Text, *dialog->textComponent, dialog->maxLines,
                                                                  dialog->availableWidthDialog,
                                                                  dialog->availableHeightDialog);
      engine::Log::Info(fmt::format("SplitMessage: {0} into {1} parts", step.Text, currentMessages.size()));
    }
    if (dialogState) dialogState->SetState(step.DialogStateNumber);
    // A step without text hid the boxes: this one's shows again.
    if (dialog != nullptr) dialog->Show();
    if (dialog != nullptr && messageIdx < static_cast<int>(currentMessages.size()))
      dialog->ShowText(currentMessages[static_cast<std::size_t>(messageIdx)]);
  } else {
    for (auto& box : dialogViews) {
      if (box) box->Hide();
    }
  }
  if (step.viewId != ViewId::None) {
    if (ViewManager* views = Views()) views->Show(step.viewId, {}, 0, false, nullptr, true);
  }
  if (!step.SceneName.empty()) Utilities::LoadSceneUtil::LoadScene(step.SceneName);
  if (!step.EventNameDispatch.empty()) engine::Messenger::Broadcast(std::string_view(step.EventNameDispatch));
  // Later pages of the step keep the listener that the first page added.
  if (!step.EventNameListener.empty() && listeningStep_ != index) {
    StopListeningStepEvent();
    listeningStep_ = index;
    listeningEvent_ = step.EventNameListener;
    stepEventToken_ = engine::Messenger::AddListener<>(listeningEvent_, std::function<void()>([this, index] {
      // The listener can outlive its step when a tap moves the tutorial on first; a message that
      // arrives late is then ignored.
      if (currentStepIndex != index) return;
      StopListeningStepEvent();
      GoToNextStepForce();
    }));
  }
  if (svSkip) {
    svSkip->gameObject->SetActive(step.ShouldShowSkipButton);
    svSkip->SetState(step.SkipButtonStateNumber);
  }
  if (step.HighlightViewighlightView && !step.HighlightViewighlightView->name.empty()) {
    // The indexes wait until the highlight is in place, which can take many frames; LeaveStep
    // catches up if the step is left before that.
    co_await Highlight(*step.HighlightViewighlightView);
  } else {
    RemoveLastHighlight();
    if (holeInImage) holeInImage->ToogleOverlay(false);
  }
  AdvanceIndexes();
}

// With three pages messageIdx goes 0, 1, 2 while stepIdx_ stays; the third page then resets it to
// 0 and raises stepIdx_ by one.
void TutorialView::AdvanceIndexes() {
  if (stepAdvanced_) return;
  stepAdvanced_ = true;
  engine::Log::Info(fmt::format("HandleIdx, stepIdx: ${0}, messageIdx: {1}", stepIdx_, messageIdx));
  if (!currentMessages.empty() && messageIdx < static_cast<int>(currentMessages.size()) - 1) {
    ++messageIdx;
  } else {
    OnBeforeGoToNextStep();
  }
  // Reached when the last page of the last step is up, before the player leaves it: with four
  // steps stepIdx_ is 4 at this point.
  if (stepIdx_ == static_cast<int>(steps.size())) OnBeforeEndTutorial();
}

// Without this, leaving a step while its highlight still waits would make Next start the same page
// again.
void TutorialView::FinishRunningStep() {
  if (stepAdvanced_) return;
  stepRoutine_.Stop();
  AdvanceIndexes();
}

void TutorialView::StopListeningStepEvent() {
  if (listeningStep_ < 0) return;
  // Removal needs both the name and the token, so the name is cleared afterwards.
  engine::Messenger::RemoveListener(std::string_view(listeningEvent_), stepEventToken_);
  listeningStep_ = -1;
  listeningEvent_.clear();
}

// The description is taken by value, so it stays valid across the waits below.
engine::Routine TutorialView::Highlight(HighlightView view) {
  engine::Log::Info("CO_Highlight START: " + view.name);
  // Consecutive pages or steps with the same target and overlay setting keep the existing hole
  // instead of clearing it first.
  if (lastHighlightedView && lastHighlightedView->name == view.name &&
      lastHighlightedView->shouldShowOverlay == view.shouldShowOverlay) {
    engine::Log::Info("Not need de-highlight");
  } else {
    RemoveLastHighlight();
  }
  engine::GameObject* target = nullptr;
  // Waits without a time limit, because the target's view may register some frames after the step
  // starts.
  while (true) {
    ViewTutorialMappingController* registry = Registry();
    if (registry != nullptr) {
      if (const TutorialViewMapper* mapper = registry->GetTutorialViewByName(view.name)) {
        target = mapper->gameObject.get();
        break;
      }
    }
    co_await engine::NextFrame{};
  }
  engine::Log::Info("CO_Highlight FOUND view: " + view.name);
  engine::Ref<engine::GameObject> kept = target;
  // A tap reaches only a target on screen: one to be tapped that is still
  // hidden (a shop's cell before its list has arrived) gets its hole once it
  // shows, and the blocker stays up until then.
  if (view.shouldAddClickEvent) {
    while (kept && !kept->activeInHierarchy()) co_await engine::NextFrame{};
  }
  if (view.delay > 0) co_await engine::WaitForSecondsRealtime{view.delay};
  // The target may disappear during the waits; the step then carries on without a hole.
  if (!kept) co_return;
  if (holeInImage)
    holeInImage->MakeAHole(target, view.shouldShowOverlay, view.shouldShowFingerAnim, view.fingerAnimLeft, view.pivot);
  if (view.shouldAddClickEvent) {
    // Hooked after the target's own listeners: a tap does its own action first.
    if (hookedButton_) hookedButton_->onClick.RemoveListener(hookToken_);
    // Button and toggle share one token, so at most one may be hooked, and the old hook must go
    // before a new token overwrites it.
    if (hookedToggle_) hookedToggle_->onValueChanged.RemoveListener(hookToken_);
    hookedButton_ = nullptr;
    hookedToggle_ = nullptr;
    // An object that has both a toggle and a button is hooked on its button.
    if (auto* toggle = target->GetComponent<engine::Toggle>(); toggle != nullptr && target->GetComponent<engine::Button>() == nullptr) {
      hookedToggle_ = toggle;
      hookToken_ = toggle->onValueChanged.AddListener(this, [this](bool) { GoToNextStep(); });
    } else {
      auto* button = target->GetComponent<engine::Button>();
      // A target whose own button is a child of it (a list cell) is tapped on that button.
      if (button == nullptr) button = target->GetComponentInChildren<engine::Button>();
      if (button == nullptr) button = target->AddComponent<engine::Button>();
      hookedButton_ = button;
      hookToken_ = button->onClick.AddListener(this, [this] { GoToNextStep(); });
    }
    // The blocker comes down last, when the tap is already hooked, so a tap on the target also
    // moves the tutorial on.
    if (blocker) blocker->SetActive(false);
  } else {
    ToggleButtonNextTop(view.shouldTurnOnButtonNextOnTop);
  }
  lastHighlightedView = view;
  lastHighlightedTarget = target;
}

// Takes away just the tutorial's own hook, by its token, so the target's other listeners stay. It
// may be called with nothing highlighted.
void TutorialView::RemoveLastHighlight() {
  engine::Log::Info("De-highlight START");
  if (holeInImage) {
    holeInImage->ResetOverlay();
    holeInImage->HideFingerAnim();
  }
  if (hookedButton_) hookedButton_->onClick.RemoveListener(hookToken_);
  if (hookedToggle_) hookedToggle_->onValueChanged.RemoveListener(hookToken_);
  hookedButton_ = nullptr;
  hookedToggle_ = nullptr;
  lastHighlightedView.reset();
  lastHighlightedTarget = nullptr;
  engine::Log::Info("De-highlight END");
}

void TutorialView::LeaveStep(bool forced) {
  // Leaving the last step runs no end action: the tutorial ends instead.
  const bool runEnd = stepIdx_ != static_cast<int>(steps.size());
  const StepTutorial* step = currentStep();
  // Copied up front, because the action may change the list that holds it.
  std::function<void()> end = runEnd && step != nullptr ? step->CallbackEnd : nullptr;
  if (forced && step != nullptr && runEnd) engine::Log::Info(fmt::format("[GoToNextStep Force] {0} ", step->Id));
  // Has to come before Next, which starts whatever stepIdx_ and messageIdx name by then.
  FinishRunningStep();
  if (end) end();
  Next(forced);
}

void TutorialView::GoToNextStep() { LeaveStep(false); }
void TutorialView::GoToNextStepForce() { LeaveStep(true); }

// An override has to call this version or raise stepIdx_ itself, or the same step would show
// again.
void TutorialView::OnBeforeGoToNextStep() {
  currentMessages.clear();
  messageIdx = 0;
  ++stepIdx_;
  engine::Log::Info(fmt::format("OnBeforeGoToNextStep, step increased to {0}", stepIdx_));
}

void TutorialView::OnGoToNextStep() {
  if (stepIdx_ >= 0 && stepIdx_ < static_cast<int>(steps.size())) {
    // Runs a copy, so an action that rebuilds steps does not destroy the function while it is
    // running.
    if (auto start = steps[static_cast<std::size_t>(stepIdx_)].CallbackStart) start();
  }
}

void TutorialView::OnEndTutorial() {
  // Stopped first, so a highlight still waiting for its target cannot cut a new hole after the
  // cleanup below.
  stepRoutine_.Stop();
  stepAdvanced_ = true;
  StopListeningStepEvent();
  RemoveLastHighlight();
  engine::Log::Info("OnEndTutorial");
  engine::Messenger::Broadcast(UIEvent::EndIntro);
}

}  // namespace Intro
