/*
 * Drives a ViewManager through showing, hiding and queuing views and checks which view is current,
 * what waits in the queue and which hooks ran in what order. The fixture registers a recording
 * view as the prefab for a fixed list of ids, and its hooks write into one shared list. Time moves
 * only when a test steps the engine, so a delay is checked by looking just before and just after
 * it ends. Tests that need the queue to run load the Restaurant scene first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

using Utilities::UI_Manager_System::BaseView;
using Utilities::UI_Manager_System::ViewAssets;

namespace {

// The prefab functions create views without knowing the fixture, so the views reach its list
// through this pointer. The fixture sets it on construction and clears it in its destructor,
// before the list itself is destroyed; a hook that runs later then records nothing.
std::vector<std::string>* gHooks = nullptr;

// A view that records its hooks as "<id>.<hook>" and keeps what the base
// hooks do (locking and unlocking its canvas group, when it has one).
class RecordingView : public BaseView {
 public:
  void Note(const std::string& what) const {
    if (gHooks) gHooks->push_back(std::to_string(static_cast<int>(Id())) + "." + what);
  }
  void Initialize(const ViewParams& params) override {
    // Each hook notes itself before it calls the base, so anything the base sets off is recorded
    // after it. The id is read here too, so it must be set before Initialize is called.
    Note("Initialize");
    BaseView::Initialize(params);
  }
  void OnStartShowing() override {
    Note("OnStartShowing");
    BaseView::OnStartShowing();
  }
  void OnEndShowing() override {
    Note("OnEndShowing");
    BaseView::OnEndShowing();
  }
  void OnStartHiding() override {
    Note("OnStartHiding");
    BaseView::OnStartHiding();
  }
  void OnEndHiding() override {
    Note("OnEndHiding");
    BaseView::OnEndHiding();
  }
};

// Ids that have both a prefab and a catalogue entry. 50000 is left out on purpose of the test for
// unknown views, and adding it here would break that test.
constexpr int kViews[] = {20000, 30000, 30001, 40000, 40012, 40013, 42000, 43002, 44002, 60001, 60003, 60004, 70000};

class ViewManagerTest : public testsupport::EngineTest {
 protected:
  ViewManagerTest() {
    gHooks = &hooks;
    // Both scenes are empty: the tests only need to be in the restaurant or out of it.
    engine::SceneManager::RegisterScene("Restaurant", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("WorldMap", [](engine::Scene&) {});
    for (int id : kViews) {
      engine::Assets::RegisterPrefab("view" + std::to_string(id), [](engine::GameObject& root) {
        root.AddComponent<RecordingView>();
      });
    }
    // The service object as the program makes it: a hidden view stays below
    // the manager in its layer and is found there again.
    engine::BuildBatch batch;
    testsupport::ServiceObject services;
    vm = services.WithViewLayers();
    // The catalogue entry must carry the same string the prefab was registered under, such as
    // "view40012", or the view could not be found.
    for (int id : kViews) vm->viewAssets->views.push_back({static_cast<ViewId>(id), "view" + std::to_string(id)});
    // Tests load scenes after this point; without this the service object would go with the old
    // scene and vm would be left dangling.
    engine::Object::DontDestroyOnLoad(services.root);
  }
  ~ViewManagerTest() override { gHooks = nullptr; }

  // Loads the scene and runs one frame, so that the change has taken effect before the test goes
  // on.
  void EnterRestaurant() {
    engine::SceneManager::LoadScene("Restaurant");
    eng().Step(kFrame);
  }
  // Lists the waiting ids from the head of the queue to its end, as numbers that read well in a
  // failure message.
  std::vector<int> QueueIds() const {
    std::vector<int> out;
    for (auto& d : vm->queue) out.push_back(static_cast<int>(d.id));
    return out;
  }
  static ViewId V(int id) { return static_cast<ViewId>(id); }
  // The view is used without a null check, so pass only ids from kViews.
  bool Active(int id) { return vm->GetView(V(id))->gameObject->activeSelf(); }

  static constexpr float kFrame = 1.0f / 60.0f;
  ViewManager* vm = nullptr;
  std::vector<std::string> hooks;
};

TEST_F(ViewManagerTest, LevelUpGoesFirstNotificationsLastOthersInArrivalOrder) {
  EnterRestaurant();
  vm->Show(V(30000));  // an automatic view becomes current; the next ones wait
  vm->Show(V(60003));
  vm->Show(V(43002));
  vm->Show(V(44002));
  vm->Show(V(60001));
  // Arrival was 60003, 43002, 44002, 60001. The level-up 60001 overtakes all of them, the
  // notification 60003 falls to the end, and the two between keep their order.
  EXPECT_EQ(QueueIds(), (std::vector<int>{60001, 43002, 44002, 60003}));
}

TEST_F(ViewManagerTest, AUniqueViewAlreadyQueuedIsDroppedWithItsWarning) {
  EnterRestaurant();
  vm->Show(V(30000));
  vm->Show(V(30001));
  vm->Show(V(30001));
  // The third Show finds 30001 waiting already, so the queue still holds it once.
  EXPECT_EQ(QueueIds(), (std::vector<int>{30001}));
  EXPECT_TRUE(Logged("Cannot show nor put in queue Tutorial_MiniGame, because it is unique and in queue already.",
                     engine::LogType::Warning));
}

TEST_F(ViewManagerTest, NonAutomaticViewsShowAtOnceAndTheHudNeverBecomesCurrent) {
  EnterRestaurant();
  vm->Show(V(60001));
  vm->Show(V(40012));
  // There are two separate slots: the automatic view 60001 fills one and 40012 the other, and
  // neither pushes the other out. The HUD 40000, shown next, leaves both as they are.
  EXPECT_EQ(vm->currentView->Id(), V(40012));
  EXPECT_EQ(vm->currentAutoView->Id(), V(60001));
  vm->Show(V(40000));
  EXPECT_EQ(vm->currentView->Id(), V(40012));
  EXPECT_EQ(vm->currentAutoView->Id(), V(60001));
}

TEST_F(ViewManagerTest, ForcedLayersShowAtOnceWhateverIsShowing) {
  EnterRestaurant();
  vm->Show(V(30000));
  vm->Show(V(40012));
  vm->Show(V(60004));
  vm->Show(V(70000));
  // Both current slots are taken by now, which would make an ordinary automatic view wait; 60004
  // and 70000 must not land in the queue.
  EXPECT_TRUE(vm->queue.empty());
  eng().RunFrames(2);
  EXPECT_TRUE(Active(60004));
  EXPECT_TRUE(Active(70000));
}

TEST_F(ViewManagerTest, QueuedNotificationShowsTwoAndAHalfSecondsAfterItsTurnOnlyInTheRestaurant) {
  EnterRestaurant();
  vm->Show(V(30000));
  vm->Show(V(60003));
  eng().RunSeconds(0.5f);
  vm->Hide(V(30000));
  // 0.5 s until the check runs again, then 2.5 s until the notification shows.
  eng().RunSeconds(2.9f);
  // At 2.9 s after the hide the sum of 3.0 s is not reached yet; the next 0.2 s carries the clock
  // to 3.1 s.
  EXPECT_FALSE(vm->currentAutoView);
  eng().RunSeconds(0.2f);
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(60003));
  EXPECT_TRUE(vm->queue.empty());
}

TEST_F(ViewManagerTest, TheQueueWaitsOutsideTheRestaurantAndWhileAViewIsCurrent) {
  engine::SceneManager::LoadScene("WorldMap");
  eng().Step(kFrame);
  // AddQueue puts the view in the queue even though nothing is current, where Show would bring it
  // up at once.
  vm->AddQueue(V(44002));
  // Long enough for several of the 0.5 s queue checks, so the entry is held by the scene and not
  // by a check that has yet to run.
  eng().RunSeconds(3.0f);
  EXPECT_EQ(QueueIds(), (std::vector<int>{44002}));

  EnterRestaurant();
  vm->Show(V(40012));  // a current view holds the queue back
  eng().RunSeconds(3.0f);
  EXPECT_EQ(QueueIds(), (std::vector<int>{44002}));
  vm->Hide(V(40012));
  // Just over one 0.5 s check period. 44002 is no notification, so no 2.5 s wait is added.
  eng().RunSeconds(0.6f);
  EXPECT_TRUE(vm->queue.empty());
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(44002));
}

TEST_F(ViewManagerTest, EndOfAnIntroRunsTheQueueCheckAtOnce) {
  EnterRestaurant();
  vm->AddQueue(V(42000));
  // One frame is far short of the 0.5 s check, so the view that comes up below can only be due to
  // the broadcast.
  eng().Step(kFrame);
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  eng().Step(kFrame);  // the 0 s timer fires at the next tick
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(42000));
}

// An intro ends and opens a view of its own (the mini-game intro its list)
// in the frame before the queue's head comes up: the head waits where it
// stands, so the intros behind it keep their order.
TEST_F(ViewManagerTest, AHeadHeldBackAtItsTurnKeepsItsPlaceInTheQueue) {
  EnterRestaurant();
  vm->Show(V(30000));
  vm->Show(V(30001));
  vm->Show(V(42000));
  ASSERT_EQ(QueueIds(), (std::vector<int>{30001, 42000}));
  vm->Hide(V(30000));
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  // Shown before the step, so the check that EndIntro asked for finds this view current when it
  // runs.
  vm->Show(V(40012));
  eng().Step(kFrame);
  EXPECT_EQ(QueueIds(), (std::vector<int>{30001, 42000}));
  hooks.clear();
  vm->Hide(V(40012));
  // Each turn lasts longer than the 0.5 s check and then hides what came up, which frees the way
  // for the next view. Two views wait, so the third turn would catch one that comes up twice.
  for (int turn = 0; turn < 3; ++turn) {
    eng().RunSeconds(1.0f);
    if (vm->currentAutoView) vm->Hide(vm->currentAutoView.get());
  }
  std::vector<std::string> shown;
  for (const std::string& h : hooks) {
    // Keeps the starts only and cuts them at the dot, so "30001.OnStartShowing" becomes "30001".
    if (h.ends_with(".OnStartShowing")) shown.push_back(h.substr(0, h.find('.')));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"30001", "42000"}));
  EXPECT_TRUE(vm->queue.empty());
}

TEST_F(ViewManagerTest, TheSignInViewClearsTheQueueAndRunsItsHook) {
  int hookRuns = 0;
  vm->onLoginSignUpShown.push_back([&] { ++hookRuns; });
  vm->AddQueue(V(60003));
  vm->AddQueue(V(43002));
  vm->Show(V(20000));
  // No frame has run since Show, so both the clearing and the callback must happen within the call
  // itself.
  EXPECT_TRUE(vm->queue.empty());
  EXPECT_EQ(hookRuns, 1);
}

TEST_F(ViewManagerTest, HooksOfOneShowAndOneHideRunInOrderWithTheDelay) {
  vm->Show(V(40012), {}, 0.5f, false, [this] { hooks.push_back("action"); });
  // Initialize runs inside Show even though a delay of 0.5 s is given; the object stays inactive
  // and the other hooks wait for the delay.
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.Initialize"}));
  EXPECT_FALSE(Active(40012));
  eng().RunSeconds(0.45f);
  EXPECT_FALSE(Active(40012));
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(Active(40012));
  // Checked at 0.45 s and again at 0.55 s, on either side of the delay. The action given with the
  // call runs between the two showing hooks.
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.Initialize", "40012.OnStartShowing", "action", "40012.OnEndShowing"}));
  hooks.clear();
  vm->Hide(V(40012));
  // Hiding starts within the call, but its end hook and the switch to inactive come only with the
  // frames that follow.
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding"}));
  eng().RunFrames(2);
  EXPECT_FALSE(Active(40012));
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding", "40012.OnEndHiding"}));
}

TEST_F(ViewManagerTest, EachShowingRunsOnlyTheActionGivenWithIt) {
  std::vector<std::string> ran;
  for (const char* name : {"first", "second", "third"}) {
    // The same view is shown three times. An action kept from an earlier showing would run again
    // and put "first" in the list more than once.
    vm->Show(V(40012), {}, 0, false, [&ran, name] { ran.push_back(name); });
    eng().RunFrames(2);
    vm->Hide(V(40012));
    eng().RunFrames(2);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ViewManagerTest, HideAllAndShowHidesEveryRecordedViewAndStartsTheNewOneInTheSameCall) {
  vm->Show(V(40012));
  vm->Show(V(60004));
  eng().RunFrames(2);
  hooks.clear();
  vm->HideAllAndShow(V(40000));
  // No frame runs between the call and this check: the old views start hiding in the order they
  // were shown, and the new one has got as far as Initialize, not yet OnStartShowing.
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding", "60004.OnStartHiding", "40000.Initialize"}));
}

TEST_F(ViewManagerTest, UnknownViewsAndNoneAreLoggedAndIgnored) {
  // None is refused with a message of its own, apart from the one for an id that the catalogue
  // lacks.
  vm->Show(ViewId::None);
  vm->Show(V(50000));  // no catalogue entry
  vm->Hide(V(50000));
  EXPECT_TRUE(Logged("ViewManager: show View None"));
  EXPECT_TRUE(Logged("ViewManager: Not Found view for StartJourneyView"));
  EXPECT_TRUE(Logged("ViewManager: Cannot find None to hide", engine::LogType::Warning));
}

TEST_F(ViewManagerTest, LeavingTheRestaurantDropsSpecialCustomerComicsAndDialogsOnly) {
  vm->AddQueue(V(43002));
  vm->AddQueue(V(60003));
  vm->AddQueue(V(44002));
  vm->AddQueue(V(60001));
  vm->RemoveViewWhenChangeScene();
  // The comic 43002 and the dialog 44002 are gone and the rest keep their places. AddQueue left
  // 60001 behind 60003 here, while Show would have put the level-up first.
  EXPECT_EQ(QueueIds(), (std::vector<int>{60003, 60001}));
}

TEST_F(ViewManagerTest, AWindowKeepsAHidingViewActiveUntilItIsOff) {
  auto* view = vm->GetView(V(40012));
  auto* window = view->gameObject->AddComponent<engine::ToggleWindow>();
  // The prefab has no window, so the test adds one and links it by hand; from then on the end of
  // hiding depends on it.
  view->window = window;
  vm->Show(V(40012));
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(window->isOn());
  hooks.clear();
  vm->Hide(V(40012));
  eng().RunFrames(3);
  window->TurnOn();  // turned on again before it closed
  // Far longer than closing takes, yet the end hook must not run while the window is on.
  eng().RunSeconds(1.0f);
  EXPECT_TRUE(view->gameObject->activeSelf());
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding"}));

  // Hide is not called again: the earlier one is still pending and finishes once the window is
  // off. At 0.1 s it is still closing, at 0.4 s it is done.
  window->TurnOff();
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(view->gameObject->activeSelf()) << "still closing";
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding", "40012.OnEndHiding"}));
}

TEST_F(ViewManagerTest, AHiddenViewIsFoundAgainInItsLayer) {
  // Six ids of six different view types, so that the search for a hidden view is tried under each
  // of their parents.
  for (int id : {40000, 40012, 30000, 60003, 60004, 70000}) {
    SCOPED_TRACE(id);
    // Forced, since automatic views such as 30000 would otherwise depend on what is current.
    vm->Show(V(id), {}, 0, true);
    eng().RunFrames(2);
    BaseView* shown = vm->GetView(V(id));
    EXPECT_EQ(shown->transform->parent(), vm->GetParentTransformForViewId(V(id)));
    vm->Hide(V(id));
    eng().RunFrames(2);
    // Compares pointers, so a second copy made from the same prefab would fail here.
    EXPECT_EQ(vm->GetView(V(id)), shown) << "the same view, not a new one";
    EXPECT_FALSE(shown->gameObject->activeSelf());
  }
}

TEST_F(ViewManagerTest, WhetherAViewShowsAtOnceOrWaitsInTheQueue) {
  struct Case {
    const char* what;
    std::vector<int> before;  // shown first, in this order
    int id;
    bool forced;
    // True when the view is expected in the queue and not on screen.
    bool waits;
  };
  const Case cases[] = {
      {"an automatic view while a view is current", {40012}, 42000, false, true},
      {"an automatic view while another automatic view is current", {30000}, 42000, false, true},
      {"an automatic view again while it is the current automatic view", {42000}, 42000, false, false},
      {"a forced automatic view while both are current", {30000, 40012}, 42000, true, false},
      {"an automatic view with nothing current", {}, 42000, false, false},
      {"a view that is not automatic while an automatic one is current", {30000}, 40013, false, false},
      {"the HUD while both are current", {30000, 40012}, 40000, false, false},
  };
  for (const Case& c : cases) {
    // Shown alone, or after clearing the views of all layers: one that waits
    // its turn clears nothing, the views in its way stay up.
    for (bool clearing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (clearing ? ", clearing the rest" : ""));
      EnterRestaurant();
      for (int id : c.before) vm->Show(V(id));
      if (clearing) {
        vm->HideAllAndShow(V(c.id), std::vector<UI_Manager_System::ViewType>{}, {}, 0, c.forced);
      } else {
        vm->Show(V(c.id), {}, 0, c.forced);
      }
      // Two frames are enough to show a view but well short of the 0.5 s queue check, so one that
      // waits is still in the queue.
      eng().RunFrames(2);
      EXPECT_EQ(QueueIds(), c.waits ? std::vector<int>{c.id} : std::vector<int>{});
      // A view that waits must be inactive, unless it was among those shown beforehand.
      EXPECT_EQ(Active(c.id), !c.waits || std::count(c.before.begin(), c.before.end(), c.id) > 0);
      if (c.waits) {
        for (int id : c.before) EXPECT_TRUE(Active(id)) << id << " stays";
      }
      // Emptied before the views are hidden; otherwise the waiting view could come up once the way
      // is free and spoil the next case.
      vm->queue.clear();
      vm->HideAll();
      eng().RunFrames(2);
    }
  }
}

TEST_F(ViewManagerTest, AStartShowingActionRunsWithItsOwnShowingOnly) {
  struct Case {
    const char* what;
    std::function<void(ViewManager&, std::vector<std::string>&)> before;  // with 30000 current
    std::vector<std::string> ranWhenTheQueueShowsIt;
  };
  // Makes an action that adds its name to the list. The list is held by reference and must outlive
  // each showing that could still run the action.
  auto note = [](std::vector<std::string>& ran, const char* name) {
    return [&ran, name] { ran.push_back(name); };
  };
  const Case cases[] = {
      {"a duplicate of a queued unique view is dropped with its action",
       [&](ViewManager& m, std::vector<std::string>& ran) {
         m.Show(V(30001), {}, 0, false, note(ran, "queued"));
         m.Show(V(30001), {}, 0, false, note(ran, "dropped"));
       },
       {"queued"}},
      {"a comic dropped on leaving the restaurant takes its action along",
       [&](ViewManager& m, std::vector<std::string>& ran) {
         m.Show(V(43002), {}, 0, false, note(ran, "comic"));
         m.RemoveViewWhenChangeScene();
         // Queued without an action, so anything that runs when 30001 comes up would be left over
         // from another entry.
         m.AddQueue(V(30001));
       },
       {}},
      {"the queue cleared by the sign-in view takes the actions along",
       [&](ViewManager& m, std::vector<std::string>& ran) {
         m.Show(V(30001), {}, 0, false, note(ran, "before sign-in"));
         m.Show(V(20000));
         // Hidden again so that the sign-in view does not stand in the way of 30001 later on.
         m.Hide(V(20000));
         m.AddQueue(V(30001));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ran;
    EnterRestaurant();
    vm->Show(V(30000));
    c.before(*vm, ran);
    // While 30000 is current the other views only wait, so no action may have run yet.
    EXPECT_TRUE(ran.empty());
    vm->Hide(V(30000));
    // Covers the 0.5 s queue check, after which 30001 has come up with its own action or none.
    eng().RunSeconds(1.0f);
    ASSERT_TRUE(Active(30001));
    EXPECT_EQ(ran, c.ranWhenTheQueueShowsIt);
    // A later showing of the comic runs nothing left over.
    vm->Hide(V(30001));
    eng().RunFrames(2);
    // Nothing is current now, so the comic shows at once and without an action; a leftover stored
    // under its id would add "comic" here.
    vm->Show(V(43002));
    eng().RunFrames(2);
    EXPECT_EQ(ran, c.ranWhenTheQueueShowsIt);
    vm->queue.clear();
    vm->HideAll();
    eng().RunSeconds(1.0f);
  }
}

// A notification waits 2.5 s between its turn and its showing; a level-up
// that comes to the head of the queue meanwhile is shown too, and the
// notification once.
TEST_F(ViewManagerTest, ALevelUpQueuedDuringTheNotificationsWaitStillShows) {
  struct Case {
    const char* what;
    bool shopOpen;  // a view is current when the notification's wait ends
    std::vector<int> queueAfterTheWait;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the notification shows and the level-up waits for it", false, {60001}, {"60003", "60001"}},
      {"the notification goes back to the queue behind the level-up", true, {60001, 60003}, {"60001", "60003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterRestaurant();
    vm->Show(V(30000));
    vm->Show(V(60003));
    vm->Hide(V(30000));   // the queue check runs 0.5 s later and the notification's wait begins
    eng().RunSeconds(2.6f);  // after the last check before the wait ends
    if (c.shopOpen) vm->Show(V(40012));
    vm->Show(V(60001));
    // The notification stays in the queue during its wait, and the level-up goes in ahead of it.
    EXPECT_EQ(QueueIds(), (std::vector<int>{60001, 60003}));
    hooks.clear();
    // Takes the clock to 3.1 s after the hide, just past the 0.5 + 2.5 = 3.0 s at which the wait
    // ends.
    eng().RunSeconds(0.5f);
    EXPECT_EQ(QueueIds(), c.queueAfterTheWait);

    if (c.shopOpen) vm->Hide(V(40012));
    std::vector<std::string> shown;
    for (int turn = 0; turn < 4; ++turn) {
      // Longer than the 3.0 s a notification may need for its check and its wait, so each turn
      // leaves time for one view. Four turns for two views would also reveal a notification shown
      // twice.
      eng().RunSeconds(3.5f);
      if (vm->currentAutoView) vm->Hide(vm->currentAutoView.get());
    }
    for (const std::string& h : hooks) {
      // Hooks of the other views, such as 40012, are passed over.
      if (h == "60001.OnStartShowing" || h == "60003.OnStartShowing") shown.push_back(h.substr(0, h.find('.')));
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(vm->queue.empty());
  }
}

TEST_F(ViewManagerTest, AHidingViewTakesNoTapsUntilItShowsAgain) {
  BaseView* view = vm->GetView(V(40012));
  // The recording prefab carries no canvas group, so the test adds one for the base hooks to lock
  // and unlock.
  view->canvasGroup = view->gameObject->AddComponent<engine::CanvasGroup>();
  vm->Show(V(40012));
  eng().RunFrames(2);
  EXPECT_TRUE(view->canvasGroup->interactable);
  vm->Hide(V(40012), 0.5f);
  // Read straight after the call: the lock must come at once and not when the 0.5 s delay is over.
  EXPECT_FALSE(view->canvasGroup->interactable) << "locked while it hides";
  eng().RunSeconds(1.0f);
  vm->Show(V(40012));
  eng().RunFrames(2);
  EXPECT_TRUE(view->canvasGroup->interactable);
}

// At a high frame rate the view that replaces the hidden ones of its own
// layer starts a moment after them (0.01 s), so it never starts showing in
// the frame in which they still go; with no layer given it starts at once.
TEST_F(ViewManagerTest, HideAllAndShowWithinALayerStartsTheNewViewAfterTheHiddenOnesWent) {
  const std::pair<std::optional<UI_Manager_System::ViewType>, int> cases[] = {
      {UI_Manager_System::ViewType::Unknown, 3}, {std::nullopt, 1}};
  // At 0.004 s a frame the 0.01 s are over in the third frame (0.012 s), not in the second (0.008
  // s). A frame of 1/60 s is longer than the whole delay and would hide the difference.
  constexpr float kFastFrame = 0.004f;
  for (auto [type, startFrame] : cases) {
    SCOPED_TRACE(type ? "within the layer" : "with no layer");
    vm->Show(V(40012));
    eng().RunFrames(2);
    hooks.clear();
    vm->HideAllAndShow(V(40013), type);
    std::vector<std::string> firstFrame;
    int started = 0;
    // Ends at the first frame in which the new view starts; the limit of 5 keeps a failing run
    // finite, with started left at 0.
    for (int frame = 1; frame <= 5 && started == 0; ++frame) {
      eng().Step(kFastFrame);
      if (frame == 1) firstFrame = hooks;
      if (std::count(hooks.begin(), hooks.end(), "40013.OnStartShowing") > 0) started = frame;
    }
    EXPECT_EQ(started, startFrame);
    // In both cases the old view must be done hiding in the very first frame.
    EXPECT_EQ(std::count(firstFrame.begin(), firstFrame.end(), "40012.OnEndHiding"), 1);
    vm->HideAll();
    eng().RunFrames(2);
  }
}

TEST(ViewTypes, FollowFromTheIdAlone) {
  using VT = UI_Manager_System::ViewType;
  // Neighbouring ids can differ in type: 60000 and 60004 are AlertImportant, 60003 is Alert and
  // 60001 is Unknown. The leading digits therefore do not settle it.
  const std::pair<int, VT> cases[] = {{10000, VT::Loading},   {10006, VT::Loading},     {30000, VT::Intro_Tutorial_Dialog},
                                      {30007, VT::Intro_Tutorial_Dialog}, {40000, VT::Menu}, {40012, VT::Unknown},
                                      {60000, VT::AlertImportant}, {60004, VT::AlertImportant}, {60003, VT::Alert},
                                      {70000, VT::Toast},     {20000, VT::Unknown},     {60001, VT::Unknown}};
  for (auto [id, type] : cases) EXPECT_EQ(ViewManager::GetViewTypeById(static_cast<ViewId>(id)), type) << id;
}

TEST(ViewCatalogue, TheLaterEntryOfAnIdWins) {
  ViewAssets assets;
  assets.views = {{ViewId::ShipMenuView, "a"}, {ViewId::ShipMenuView, "b"}};
  EXPECT_EQ(assets.GetAssetById(ViewId::ShipMenuView), "b");
  // An id without an entry gives an empty optional, which callers can tell from an entry whose
  // name is empty.
  EXPECT_FALSE(assets.GetAssetById(ViewId::ToastView).has_value());
}

}  // namespace
