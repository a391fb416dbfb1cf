/*
 * Runs a tutorial view through lists of steps and checks the dialog text, the order of start and
 * end actions, and how often EndIntro is sent. The fixture builds the view by hand, and Run gives
 * it steps and starts it. From there a tap on the box, a message, a hooked target or a direct
 * GoToNextStep moves it on. The tests read the outcome from three shared records: label for the
 * screen, log for the actions and ended for the endings. Time passes only when frames are run, so
 * a test can stop while a page is still typing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialView.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace {

using Intro::DialogView;
using Intro::HighlightView;
using Intro::StepTutorial;
using Intro::TutorialView;
using Builder = StepTutorial::Builder;

// A tutorial view with one dialog box, a top next button, a skip button and
// its question, a blocker and the target registry on a service object. Steps
// record what ran: "start N", "end N".
class TutorialViewTest : public testsupport::UiTest {
 protected:
  // The view's parts are assigned before the first frame is run at the end, so the view does not
  // meet that frame half built. The registry hangs on the DDOL object, where the hooked-target
  // tests add their targets.
  TutorialViewTest() {
    auto* ddol = engine::GameObject::Create("DDOL")->AddComponent<DDOL>();
    registry = ddol->gameObject->AddComponent<ViewTutorialMappingController>();
    ddol->viewTutorialMappingController = registry;
    canvas = MakeCanvas();
    view = MakeRect("Tutorial", canvas, 0, 0, 1000, 2000)->gameObject->AddComponent<TutorialView>();
    auto* root = view->gameObject;
    box = MakeRect("Dialog", root, 0, 0, 900, 300)->gameObject->AddComponent<DialogView>();
    label = MakeRect("Text", box->gameObject, 0, 0, 800, 200)->gameObject->AddComponent<engine::Text>();
    auto* writer = label->gameObject->AddComponent<Intro::TextTypewriter>();
    // The typewriter and the dialog box share this one text, so label shows what has been typed so
    // far, not just the finished page.
    writer->label = label;
    box->typewriterMessage = writer;
    box->textComponent = label;
    box->maxLines = 30;  // one page per text unless a test gives the pages
    box->btnNextDialog = MakeRect("BtnNext", box->gameObject, 0, 0, 900, 300)->gameObject->AddComponent<engine::Button>();
    view->dialogViews = {box};
    view->btnNextTop = MakeRect("BtnNextTop", root, 0, 1800, 200, 100)->gameObject->AddComponent<engine::Button>();
    view->blocker = MakeRect("Blocker", root, 0, 0, 1000, 2000)->gameObject;
    auto* popup = MakeRect("PopupSkip", root, 100, 800, 800, 400)->gameObject->AddComponent<Intro::PopupSkipTutorial>();
    popup->buttonYes = MakeRect("BtnYes", popup->gameObject, 0, 0, 300, 100)->gameObject->AddComponent<engine::Button>();
    popup->buttonCancel =
        MakeRect("BtnCancel", popup->gameObject, 400, 0, 300, 100)->gameObject->AddComponent<engine::Button>();
    view->popupSkip = popup;
    skip = MakeRect("BtnSkip", root, 800, 1800, 200, 100)->gameObject->AddComponent<engine::Button>();
    view->buttonSkips = {skip};
    endIntro = engine::Messenger::AddListener(UIEvent::EndIntro, [this] { ++ended; });
    eng().RunFrames(1);
  }
  ~TutorialViewTest() override { engine::Messenger::RemoveListener(UIEvent::EndIntro, endIntro); }

  // Returns the builder, not the step, so a test can add a highlight, a message or a forced wait.
  // The callbacks copy id because they run long after this call; Step(2) logs "start 2" and "end
  // 2" and shows "Step 2" unless given a text.
  Builder Step(int id, std::string text = "") {
    return Builder()
        .WithId(id)
        .WithDialog(text.empty() ? "Step " + std::to_string(id) : text, true, 0)
        .WithCallbackStart([this, id] { log.push_back("start " + std::to_string(id)); })
        .WithCallbackEnd([this, id] { log.push_back("end " + std::to_string(id)); });
  }

  // The steps must be in place before OnStartShowing, which starts on them. An empty list
  // therefore ends the tutorial inside this call.
  void Run(std::vector<StepTutorial> steps) {
    view->Initialize({});
    view->steps = std::move(steps);
    view->OnStartShowing();
    Settle();
  }
  // Lets the step routine run and the page finish typing.
  void Settle() { eng().RunSeconds(3); }
  // Settling afterwards matters for the next tap: on a page still typing, a tap would complete the
  // text instead of moving on.
  void TapNext() {
    box->btnNextDialog->onClick.Invoke();
    Settle();
  }

  ViewTutorialMappingController* registry = nullptr;
  engine::GameObject* canvas = nullptr;
  TutorialView* view = nullptr;
  DialogView* box = nullptr;
  engine::Text* label = nullptr;
  engine::Button* skip = nullptr;
  std::vector<std::string> log;
  // A count and not a flag, so that a second ending shows up as 2.
  int ended = 0;
  engine::ListenerToken endIntro;
};

TEST_F(TutorialViewTest, StepsRunInOrderAndTheLastStepEndsTheTutorialWithoutItsEndAction) {
  Run({Step(1), Step(2)});
  EXPECT_EQ(label->text(), "Step 1");
  EXPECT_EQ(view->stepIdx(), 1);  // one ahead of the screen
  TapNext();
  EXPECT_EQ(label->text(), "Step 2");
  // With two steps, index 2 is already past the end while "Step 2" is on screen, so the next tap
  // finds no step and ends the tutorial.
  EXPECT_EQ(view->stepIdx(), 2);
  TapNext();
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "start 2"}));
  EXPECT_EQ(ended, 1);
  // A further next ends it again.
  view->GoToNextStep();
  EXPECT_EQ(ended, 2);
  // Ordinary play: a next past the end is no fault.
  EXPECT_FALSE(Logged("IsInvalidStepIndex", engine::LogType::Error));
  EXPECT_TRUE(Logged("IsInvalidStepIndex"));
}

TEST_F(TutorialViewTest, AThreePageStepRunsItsEndActionOncePerPageAndItsStartOnce) {
  // Pages are fixed here; splitting a text into them is StringUtils'.
  Run({Step(1), Step(2)});
  // Puts the view by hand in the state of step 1 on screen (lastStepIdx 0) with three pages
  // waiting for step 2 (stepIdx_ 1), starting from page 0.
  view->currentMessages = {"Page one", "Page two", "Page three"};
  view->messageIdx = 0;
  view->stepIdx_ = 1;
  view->lastStepIdx = 0;
  view->GoToNextStep();  // leaves step 1 and shows page one of step 2
  Settle();
  ASSERT_EQ(label->text(), "Page one");
  // A tap while a page types only completes it.
  view->GoToNextStep();
  // Page one was fully typed, so the call above moved on to page two. Two frames are too few to
  // type it, which leaves it in the Showing state for the tap below to complete.
  eng().RunFrames(2);
  EXPECT_EQ(view->messageStatus, Intro::MessageStatus::Showing);
  box->btnNextDialog->onClick.Invoke();
  EXPECT_EQ(label->text(), "Page two");
  Settle();
  TapNext();
  EXPECT_EQ(label->text(), "Page three");
  TapNext();
  // "end 2" appears twice for three pages: once going from page one to two and once from two to
  // three. Leaving page three ends the tutorial, and the last step's end action is not run then.
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "end 2"}));
  EXPECT_EQ(ended, 1);
}

TEST_F(TutorialViewTest, AMoveOnWhileAPageTypesShowsThePageWholeAndIsNoFault) {
  Run({Step(1, "A first step of some length"), Step(2, "A second step of some length"), Step(3)});
  // Invoked directly because TapNext would settle for three seconds and let the page finish. The
  // long texts keep step 2 unfinished after two frames.
  box->btnNextDialog->onClick.Invoke();
  eng().RunFrames(2);
  ASSERT_EQ(view->messageStatus, Intro::MessageStatus::Showing);
  ASSERT_NE(label->text(), "A second step of some length");
  view->GoToNextStep();  // a target's tap or the game, before the page has typed
  EXPECT_EQ(label->text(), "A second step of some length");
  EXPECT_TRUE(Logged("IsMessageShowing"));
  // The message is expected in the log, but not at error level.
  EXPECT_FALSE(Logged("IsMessageShowing", engine::LogType::Error));
  EXPECT_EQ(ended, 0);
}

TEST_F(TutorialViewTest, AForcedStepWaitsForOnNextStepAndASecondOneLeavesIt) {
  // Step 2 is copied into a new builder to add the forced wait, and keeps its text and logging
  // callbacks.
  StepTutorial forced = Builder(Step(2)).WithForceShow(true);
  Run({Step(1), forced, Step(3)});
  TapNext();
  // Nothing new: step 1's text stays, step 2 waits.
  EXPECT_EQ(label->text(), "Step 1");
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1"}));
  engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  Settle();
  EXPECT_EQ(label->text(), "Step 2");
  // The waiting step's end action ran when the forced next arrived.
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "end 2", "start 2"}));
  // Step 2 is on screen by now, so this second message leaves it for step 3 as an ordinary next
  // would.
  engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  Settle();
  EXPECT_EQ(label->text(), "Step 3");
  EXPECT_EQ(log.back(), "start 3");
  // A tap that a forced step waits through is no fault.
  EXPECT_FALSE(Logged("ShouldProcessStep", engine::LogType::Error));
  EXPECT_TRUE(Logged("ShouldProcessStep"));
}

TEST_F(TutorialViewTest, ConfirmingTheSkipEndsWithoutTheCurrentStepsEndAction) {
  Run({Step(1), Step(2)});
  skip->onClick.Invoke();
  ASSERT_TRUE(view->popupSkip->gameObject->activeSelf());
  view->popupSkip->buttonCancel->onClick.Invoke();
  EXPECT_FALSE(view->popupSkip->gameObject->activeSelf());
  EXPECT_EQ(ended, 0);
  skip->onClick.Invoke();
  view->popupSkip->buttonYes->onClick.Invoke();
  EXPECT_EQ(ended, 1);
  // Neither the cancel nor the confirmation adds "end 1", and step 2 is not started on the way
  // out.
  EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));
}

TEST_F(TutorialViewTest, AnEmptyTutorialEndsAtOnce) {
  // No tap follows: with no step to show, the ending is sent during Run.
  Run({});
  EXPECT_EQ(ended, 1);
}

TEST_F(TutorialViewTest, AStepWaitsForItsMessageAndBroadcastsItsOwn) {
  int dispatched = 0;
  // Step messages are named by strings, not by enum values, so listening and broadcasting here go
  // by text.
  auto token = engine::Messenger::AddListener<>("Tutorial_Ping", std::function<void()>([&] { ++dispatched; }));
  StepTutorial waits = Builder(Step(1)).WithEventListener("Tutorial_Done").WithEventDispatch("Tutorial_Ping");
  Run({waits, Step(2)});
  // The step's own message goes out once as it starts, before the awaited one has arrived.
  EXPECT_EQ(dispatched, 1);
  engine::Messenger::Broadcast(std::string_view("Tutorial_Other"));
  Settle();
  EXPECT_EQ(label->text(), "Step 1");
  engine::Messenger::Broadcast(std::string_view("Tutorial_Done"));
  Settle();
  EXPECT_EQ(label->text(), "Step 2");
  // The message is heard once per step.
  engine::Messenger::Broadcast(std::string_view("Tutorial_Done"));
  Settle();
  EXPECT_EQ(ended, 0);
  engine::Messenger::RemoveListener(std::string_view("Tutorial_Ping"), token);
}

TEST_F(TutorialViewTest, AHookedTargetMovesTheTutorialOnAfterItsOwnActionAndIsUnhookedAtTheEnd) {
  // The target lies on the canvas beside the tutorial view, not inside it, and can be reached only
  // through the registry.
  auto* target = MakeRect("[tutorial-view] [button] Shell", canvas, 300, 300, 100, 100)->gameObject;
  auto* button = target->AddComponent<engine::Button>();
  std::vector<std::string> taps;
  button->onClick.AddListener([&] { taps.push_back("own"); });
  HighlightView highlight{.name = "[tutorial-view] [button] Shell", .shouldAddClickEvent = true};
  // The end action writes to taps as well, so one list shows that the button's own action runs
  // before the tutorial moves on.
  StepTutorial hooked = Builder(Step(1)).WithHighlightView(highlight).WithCallbackEnd([&] { taps.push_back("end 1"); });
  Run({hooked, Step(2)});
  // Waiting for the target: the index has not moved, the blocker is up.
  EXPECT_EQ(view->stepIdx(), 0);
  EXPECT_TRUE(view->blocker->activeSelf());
  // Registering the target after the step has begun is enough to release it: the index goes from 0
  // to 1 and the blocker comes down.
  registry->AddMapper(target);
  Settle();
  EXPECT_EQ(view->stepIdx(), 1);
  EXPECT_FALSE(view->blocker->activeSelf());
  button->onClick.Invoke();
  Settle();
  EXPECT_EQ(taps, (std::vector<std::string>{"own", "end 1"}));
  EXPECT_EQ(label->text(), "Step 2");
  TapNext();
  EXPECT_EQ(ended, 1);
  // Two entries are in taps so far, and this tap adds one. A hook left on the button would call
  // for another next, and a next past the end raises ended again.
  button->onClick.Invoke();
  Settle();
  EXPECT_EQ(taps.size(), 3u);  // only its own action
  EXPECT_EQ(ended, 1);
}

TEST_F(TutorialViewTest, AHookedTargetStillHiddenIsHighlightedOnceItShowsAndOneTapMovesOn) {
  // A shop registers its first cell when it is built; the cell shows once the
  // shop's list has arrived.
  auto* cell = MakeRect("[tutorial-view] [button] Cell 1", canvas, 300, 300, 100, 100)->gameObject;
  auto* button = cell->AddComponent<engine::Button>();
  cell->SetActive(false);
  // The cell is registered while inactive, so the registry knows it before it can be highlighted.
  registry->AddMapper(cell);
  HighlightView highlight{.name = "[tutorial-view] [button] Cell 1", .shouldAddClickEvent = true};
  Run({Builder(Step(1)).WithHighlightView(highlight), Step(2)});
  EXPECT_EQ(view->stepIdx(), 0) << "no highlight over a hidden cell";
  EXPECT_EQ(view->lastHighlightedTarget.get(), nullptr);
  EXPECT_TRUE(view->blocker->activeSelf());
  cell->SetActive(true);
  // The cell is not registered a second time; becoming active is enough for the waiting step to
  // pick it up.
  Settle();
  EXPECT_EQ(view->stepIdx(), 1);
  EXPECT_EQ(view->lastHighlightedTarget.get(), cell);
  EXPECT_FALSE(view->blocker->activeSelf());
  button->onClick.Invoke();
  Settle();
  EXPECT_EQ(label->text(), "Step 2") << "one tap on the shown cell";
}

TEST_F(TutorialViewTest, LeavingAStepStillWaitingForItsTargetAdvancesItOnce) {
  // No object is added under this name, so step 1 stays in its wait and the index stays at 0 until
  // the tap.
  HighlightView highlight{.name = "never registered"};
  StepTutorial waiting = Builder(Step(1)).WithHighlightView(highlight);
  Run({waiting, Step(2), Step(3)});
  EXPECT_EQ(view->stepIdx(), 0);
  TapNext();
  EXPECT_EQ(label->text(), "Step 2");
  // Step 2 is on screen and the index is one ahead, at 2. Had the abandoned wait also advanced it,
  // the index would be 3 and step 3 would be passed over.
  EXPECT_EQ(view->stepIdx(), 2);
}

}  // namespace
