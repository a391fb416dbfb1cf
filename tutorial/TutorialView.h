#pragma once
// Step tutorials: a tutorial is a list of steps run one after the other. A
// step may say a line in one of the view's dialog boxes, open a view, load a
// scene, broadcast a message, wait for a message, show the skip button, and
// darken the screen with a hole over one registered target (with a finger);
// the player taps the target (its own action runs, then the tutorial moves
// on), a next button, or the tutorial waits until another part of the game
// sends "OnNextStep". Each concrete tutorial derives TutorialView, builds its
// steps when it is initialised and adds its own ending.
//
// The indexes run one ahead of the screen: while a step shows, stepIdx names
// the step that comes next and messageIdx the next page of its text.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/UIEvent.h"
#include "frame/TutorialStepView.h"
#include "frame/ViewId.h"
#include "frame/Views/BaseView.h"
#include "tutorial/DialogView.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine
class StateView;
class HoleInImage;
struct TutorialViewMapper;

namespace Intro {

// What a step highlights: the target's registry name and how.
struct HighlightView {
  std::string name;
  bool shouldShowOverlay = true;
  bool shouldShowFingerAnim = false;
  bool fingerAnimLeft = false;
  bool shouldAddClickEvent = false;
  bool shouldTurnOnButtonNextOnTop = false;
  float delay = 0;
  engine::Vector2 pivot{0, 0};

  bool operator==(const HighlightView& other) const { return name == other.name; }
};

struct StepTutorial {
  int Id = -1;
  std::optional<HighlightView> HighlightViewighlightView;
  std::string SceneName;
  std::string EventNameListener;
  std::string EventNameDispatch;
  bool ShouldShowSkipButton = false;
  int SkipButtonStateNumber = 0;
  std::string Text;
  bool ShouldTurnOnButtonNextDialog = false;
  int DialogStateNumber = 0;
  std::function<void()> CallbackEnd;
  std::function<void()> CallbackStart;
  ViewId viewId = ViewId::None;
  bool MustForceToShow = false;
  std::string LogDebug;

  class Builder;
};

class StepTutorial::Builder {
 public:
  Builder& WithId(int id) { _step.Id = id; return *this; }
  Builder& Set(const std::function<void(StepTutorial&)>& action) { action(_step); return *this; }
  Builder& WithHighlightView(HighlightView view) { _step.HighlightViewighlightView = std::move(view); return *this; }
  Builder& WithSceneName(std::string sceneName) { _step.SceneName = std::move(sceneName); return *this; }
  Builder& WithEventListener(std::string eventName) { _step.EventNameListener = std::move(eventName); return *this; }
  Builder& WithEventDispatch(std::string eventName) { _step.EventNameDispatch = std::move(eventName); return *this; }
  Builder& WithSkipButton(bool show, int state) {
    _step.ShouldShowSkipButton = show;
    _step.SkipButtonStateNumber = state;
    return *this;
  }
  Builder& WithCallbackEnd(std::function<void()> callback) { _step.CallbackEnd = std::move(callback); return *this; }
  Builder& WithCallbackStart(std::function<void()> callback) { _step.CallbackStart = std::move(callback); return *this; }
  Builder& WithViewId(ViewId id) { _step.viewId = id; return *this; }
  Builder& WithDialog(std::string text, bool turnOnNext, int state) {
    _step.Text = std::move(text);
    _step.ShouldTurnOnButtonNextDialog = turnOnNext;
    _step.DialogStateNumber = state;
    return *this;
  }
  Builder& WithForceShow(bool force) { _step.MustForceToShow = force; return *this; }
  Builder& WithLogDebug(std::string logDebug) { _step.LogDebug = std::move(logDebug); return *this; }
  operator StepTutorial() const { return _step; }  // NOLINT: a builder reads as its step

 private:
  StepTutorial _step;
};

// The skip question: "Yes" ends the tutorial, "Cancel" closes the question.
class PopupSkipTutorial : public engine::Component {
 public:
  engine::Ref<engine::Button> buttonYes;
  engine::Ref<engine::Button> buttonCancel;
  std::function<void()> OnSkipTutorial;
  void SetOnSkipTutorial(std::function<void()> action) { OnSkipTutorial = std::move(action); }
  void Start() override;
};

class TutorialView : public Utilities::UI_Manager_System::BaseView, public TutorialStepView {
 public:
  std::vector<StepTutorial> steps;
  engine::Ref<HoleInImage> holeInImage;
  engine::Ref<engine::Button> btnNextTop;
  engine::Ref<PopupSkipTutorial> popupSkip;
  engine::Ref<engine::GameObject> blocker;
  engine::Ref<StateView> dialogState;
  std::vector<engine::Ref<DialogView>> dialogViews;
  engine::Ref<StateView> svSkip;
  std::vector<engine::Ref<engine::Button>> buttonSkips;

  int stepIdx_ = 0;
  int lastStepIdx = -1;
  int messageIdx = 0;
  int lastMessageIdx = -1;
  std::vector<std::string> currentMessages;
  MessageStatus messageStatus = MessageStatus::Idle;
  std::optional<HighlightView> lastHighlightedView;
  engine::Ref<engine::GameObject> lastHighlightedTarget;
  // The step on screen, or the step waiting for a forced next; -1 before the first.
  int currentStepIndex = -1;

  std::function<void()> EventNext, EventForceNext;

  int stepIdx() const override { return stepIdx_; }
  const StepTutorial* currentStep() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;

  void Reset();
  void GoToNextStep();
  void GoToNextStepForce();
  void Next(bool mustForceToShow);
  void ToggleButtonNextTop(bool on);

  virtual void OnBeforeEndTutorial() {}
  // Removes the highlight and sends "EndAnIntro"; hiding the view is the tutorial's.
  virtual void OnEndTutorial();
  virtual void OnBeforeGoToNextStep();
  virtual void OnGoToNextStep();
  virtual void OnMessageShowedCompletely() { messageStatus = MessageStatus::Idle; }
  virtual void OnMessageStartShowing() { messageStatus = MessageStatus::Showing; }

 protected:
  DialogView* DialogOf(const StepTutorial& step) const;

 private:
  engine::Routine StepRoutine(int index);
  engine::Routine Highlight(HighlightView view);
  void RemoveLastHighlight();
  void AdvanceIndexes();
  // A step whose routine still runs when it is left gets its indexes
  // advanced here, once, and its routine stops.
  void FinishRunningStep();
  void LeaveStep(bool forced);
  void StopListeningStepEvent();
  void OnMapViewDone(std::string name);
  // A step's dialog box that would cover its highlighted target shows at the
  // other end of the screen; each step starts with the box where it was put.
  void KeepTheDialogOffTheTarget(engine::GameObject* target, engine::Vector2 pivot);
  void PutTheDialogBack(DialogView* box);
  // The next button on top stands beside the highlighted target, on the side
  // towards the middle of the screen, never over it.
  void PlaceTheNextBesideTheTarget(engine::GameObject* target, engine::Vector2 pivot);
  std::vector<std::pair<engine::Ref<DialogView>, engine::Vector2>> dialogPlaces_;

  engine::RoutineHandle stepRoutine_;
  bool stepAdvanced_ = true;
  int listeningStep_ = -1;
  std::string listeningEvent_;
  engine::ListenerToken stepEventToken_{};
  engine::ListenerToken nextStepToken_{}, mapDoneToken_{};
  bool listening_ = false;
  engine::EventToken hookToken_{};
  engine::Ref<engine::Button> hookedButton_;
  engine::Ref<engine::Toggle> hookedToggle_;
};

}  // namespace Intro
