#pragma once
// Narrated intros over the game. IntroView is a paged story: authored raw
// messages, each split at run time into pages that fit one dialog box and
// paired with one picture shown while it is told; a message with no text is
// a beat that shows only its picture. IntroWithDialogsView is a
// conversation: steps naming which speaker's box talks and what it says.
//
// The views: the opening story (20003, ending in the entry loading view),
// the picture intros of the staff and the special customers' comics
// (IntroBaseView), the Prep Rumble intro (30001, ending in the mini-game
// list) and the six special-customer dialogs (44000-44005).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/ViewId.h"
#include "frame/Views/BaseView.h"
#include "tutorial/DialogView.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class StateView;
namespace Utilities {
class AutoAnimationUIOnceWithAction;
}

namespace Intro {

struct MessageData {
  std::vector<std::string> messages;  // the pages of one message
};

class IntroView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float DELAY_INIT_UIS = 0.2f;

  std::vector<MessageData> _Messages;
  std::vector<std::string> _RawMessages;
  engine::Ref<DialogView> dialogView;
  engine::Ref<StateView> svContent;
  int messageIdx = 0;
  int lastMessageIdx = -1;
  int messageSubIdx = 0;
  int lastMessageSubIdx = -1;
  MessageStatus messageStatus = MessageStatus::Idle;
  bool _isMessageInit = false;

  void Start() override;
  void OnEnable() override { Reset(); }
  void OnStartShowing() override;
  // Space or Return advances, as a tap does.
  void Update() override;

  // The advance: completes a typing page, else shows the next page or beat,
  // and after the last one ends the story.
  void ShowMessage();
  void InitMessagesFromRaw();
  virtual void Reset();
  void OnMessageStartShowing() { messageStatus = MessageStatus::Showing; }
  void OnMessageShowedCompletely() { messageStatus = MessageStatus::Idle; }

 protected:
  virtual void FirstRun();
  virtual void OnBeforeEndDialog() {}
  // Sends "EndAnIntro"; hiding is the subclass's.
  virtual void OnEndDialog();
  virtual void OnShowMessage() {}
  virtual void OnBeforeGoToNextMessage() {}
  virtual void OnGoToNextMessage() {}
  // The frame animation on the picture of a message, if it has one.
  Utilities::AutoAnimationUIOnceWithAction* PictureAnimation(int message) const;
};

// The opening story after a first sign-up: its pictures animate, message 4
// ends with two picture-only beats and message 5 moves from its first
// picture to its second by itself. It ends in the entry loading view.
class BeginningStoryLineView : public IntroView {
 public:
  ViewId Id() const override { return ViewId::StoryLineViewBeginning; }

 protected:
  void OnShowMessage() override;
  void OnBeforeGoToNextMessage() override;
  void OnGoToNextMessage() override;
  void OnEndDialog() override;
};

// A picture intro (a staff member's introduction, a special customer's
// comic): each message's picture loops while it is told.
class IntroBaseView : public IntroView {
 public:
  void OnStartShowing() override;

 protected:
  void FirstRun() override;
  void OnShowMessage() override;
  void OnGoToNextMessage() override;
  void OnEndDialog() override;
};

// The Prep Rumble intro. Its intro ends when the view closes, so the
// mini-game list it opens takes taps at once.
class IntroPrepRumbleView : public IntroView {
 public:
  engine::Ref<engine::Button> btnNext;
  ViewId Id() const override { return ViewId::Tutorial_MiniGame; }
  void OnStartShowing() override;

 protected:
  void FirstRun() override;
  void OnEndDialog() override;
};

// A looping flip-book; frame `frameLastLonger` (from 1) stays three frame times.
class AutoAnimationUI : public engine::Component {
 public:
  engine::Ref<engine::Image> _image;
  std::vector<std::string> sprites;
  int frameLastLonger = 0;
  float timeForAFrame = 0.1f;

  void OnEnable() override;
  void OnDisable() override;
  void PlayAnimation();
  int currentSprite() const { return _currentSprite; }

 private:
  engine::Routine Frames();
  engine::RoutineHandle _animCo;
  int _currentSprite = 0;
};

struct DialogStep {
  int stateIdx = 0;
  std::string text;
  class Builder;
};

class DialogStep::Builder {
 public:
  Builder& WithStateIdx(int idx) {
    _step.stateIdx = idx;
    return *this;
  }
  Builder& WithText(std::string text) {
    _step.text = std::move(text);
    return *this;
  }
  Builder& Set(const std::function<void(DialogStep&)>& action) {
    action(_step);
    return *this;
  }
  operator DialogStep() const { return _step; }  // NOLINT: a builder reads as its step

 private:
  DialogStep _step;
};

class IntroWithDialogsView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<StateView> dialogState;
  std::vector<engine::Ref<DialogView>> dialogViews;
  int stepIdx = 0;
  int lastStepIdx = -1;
  int messageIdx = 0;
  int lastMessageIdx = -1;
  std::vector<std::string> currentMessages;
  std::optional<DialogStep> currentStep;
  MessageStatus messageStatus = MessageStatus::Idle;
  std::vector<DialogStep> steps;

  void Start() override;
  void OnEnable() override;
  void OnStartShowing() override;
  // Space or Return advances, as a tap does.
  void Update() override;

  void Next();
  void Reset();

 protected:
  virtual void OnBeforeEndIntro() {}
  // Hides the view.
  virtual void OnEndDialog();
  virtual void OnShowMessage() {}
  virtual void OnGoToNextStep() {}
  DialogView* BoxOf(const DialogStep& step) const;

 private:
  void HandleMessage();
  void HandleIdx();
  void OnBeforeGoToNextStep();
};

// A special customer's introduction: the customer's own line, then the
// restaurant's speaker explaining how to deal with it; at the end the view
// hides and tells the restaurant through the customer's end message.
struct SpecialCustomerDialog {
  ViewId view = ViewId::None;
  int customerId = 0;
  int speakerState = 0;
  const char* customerLine = "";
  const char* explanation = "";
  const char* endMessage = "";
  bool endMessageCarriesTrue = true;
};

class IntroSpecialCustomerDialog : public IntroWithDialogsView {
 public:
  // The six dialogs, in view id order.
  static const std::vector<SpecialCustomerDialog>& All();
  static const SpecialCustomerDialog* Find(ViewId view);
  // The speaker state of a customer (the restaurant's own speaker, 0, for any other).
  static int GetStateIdxFromCutomerId(int customerId);

  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;

 protected:
  void OnEndDialog() override;
};

}  // namespace Intro
