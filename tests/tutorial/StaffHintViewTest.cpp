/*
 * Opens the staff hint view through the view manager with a message and a staff id, then checks
 * which dialog box holds the text and what a next does to the view. The fixture registers the view
 * and records two intro events in heard, which must stay empty for a hint. The tests drive the
 * view by Open, then Next, then a second of frames. Its steps outlast a closing, and the second
 * test relies on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/StaffID.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/StaffBearDialogController.h"
#include "tutorial/StaffBearDialogView.h"

namespace {

using Intro::StaffBearDialogView;
using StaffID = GameController::StaffController::StaffID;

// The staff hint view as the game builds it, shown by the view manager.
class StaffHintViewTest : public testsupport::UiTest {
 protected:
  // The view is registered in viewAssets before a test can call Show. EndIntro is subscribed
  // before StartIntro, which fixes tokens[0] and tokens[1] for the destructor.
  StaffHintViewTest() {
    engine::Screen::SetSize(1080, 1920);
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    services.root->AddComponent<engine::Canvas>();
    services.With<&DDOL::DataManager>();
    vm = services.WithViewLayers();
    RegisterStaffHintView(*vm->viewAssets);
    tokens.push_back(engine::Messenger::AddListener(UIEvent::EndIntro, [this] { heard.push_back("EndAnIntro"); }));
    tokens.push_back(engine::Messenger::AddListener(UIEvent::StartIntro, [this](ViewId) { heard.push_back("StartIntro"); }));
    eng().RunFrames(1);
  }
  // Both listeners capture this, so they must be gone before the fixture is.
  ~StaffHintViewTest() override {
    engine::Messenger::RemoveListener(UIEvent::EndIntro, tokens[0]);
    engine::Messenger::RemoveListener(UIEvent::StartIntro, tokens[1]);
  }
  // Four seconds of frames pass before the view is fetched, so callers see it settled. The cast
  // gives null for a missing view or one of another type.
  StaffBearDialogView* Open(const ViewParams& params) {
    vm->Show(ViewId::StaffBearDialog, params, 0, true);
    eng().RunSeconds(4);
    return dynamic_cast<StaffBearDialogView*>(vm->GetView(ViewId::StaffBearDialog));
  }
  bool Showing() {
    auto* v = vm->GetView(ViewId::StaffBearDialog);
    return v != nullptr && v->gameObject->activeSelf();
  }

  ViewManager* vm = nullptr;
  std::vector<std::string> heard;
  std::vector<engine::ListenerToken> tokens;
};

TEST_F(StaffHintViewTest, TheSpeakerSaysItsLineInItsOwnBoxAndTheViewHidesAfterIt) {
  struct Case {
    StaffID staff;
    int state;
  };
  // The state picks both the dialogState index and the box: Server gives 2, so its line is
  // expected in dialogViews[2]. Chef and Fisher share box 0.
  for (const Case c : {Case{StaffID::Sailor, 1}, Case{StaffID::Server, 2}, Case{StaffID::Sweeper, 3},
                       Case{StaffID::Cashier, 4}, Case{StaffID::Influencer, 5}, Case{StaffID::Chef, 0},
                       Case{StaffID::Fisher, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.staff));
    heard.clear();
    const std::string line = "Line of staff " + std::to_string(static_cast<int>(c.staff));
    StaffBearDialogView* view = Open({{StaffBearDialogController::KEY_PARAM_MESSAGE, line},
                                      {StaffBearDialogController::KEY_PARAM_STAFF_ID, c.staff}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->dialogState->currentStateIndex, c.state);
    EXPECT_EQ(view->dialogViews[static_cast<std::size_t>(c.state)]->textComponent->text(), line);
    view->Next();
    eng().RunSeconds(1);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(heard.empty()) << "a hint is not an intro";
  }
}

TEST_F(StaffHintViewTest, WithoutItsLineOrItsSpeakerTheViewSetsNothing) {
  StaffBearDialogView* first = Open({{StaffBearDialogController::KEY_PARAM_MESSAGE, std::string("First hint")},
                                     {StaffBearDialogController::KEY_PARAM_STAFF_ID, StaffID::Sweeper}});
  ASSERT_NE(first, nullptr);
  // The first hint is closed before the next opening, and its one step stays behind for the loop
  // to find.
  first->Next();
  eng().RunSeconds(1);
  for (const ViewParams& params :
       {ViewParams{{StaffBearDialogController::KEY_PARAM_MESSAGE, std::string("No speaker")}},
        ViewParams{{StaffBearDialogController::KEY_PARAM_STAFF_ID, StaffID::Sailor}}}) {
    StaffBearDialogView* view = Open(params);
    ASSERT_EQ(view->steps.size(), 1u);
    EXPECT_EQ(view->steps.front().text, "First hint") << "the earlier step is kept, nothing new is set";
    view->Next();
    eng().RunSeconds(1);
  }
}

}  // namespace
