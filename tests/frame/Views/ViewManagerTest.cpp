#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "tests/support/EngineFixture.h"

using Utilities::UI_Manager_System::BaseView;
using Utilities::UI_Manager_System::ViewAssets;

namespace {

std::vector<std::string>* gHooks = nullptr;

// A view that records its hooks as "<id>.<hook>".
class RecordingView : public BaseView {
 public:
  void Note(const std::string& what) const {
    if (gHooks) gHooks->push_back(std::to_string(static_cast<int>(Id())) + "." + what);
  }
  void Initialize(const ViewParams&) override { Note("Initialize"); }
  void OnStartShowing() override { Note("OnStartShowing"); }
  void OnEndShowing() override { Note("OnEndShowing"); }
  void OnStartHiding() override { Note("OnStartHiding"); }
  void OnEndHiding() override { Note("OnEndHiding"); }
};

constexpr int kViews[] = {20000, 30000, 30001, 40000, 40012, 42000, 43002, 44002, 60001, 60003, 60004, 70000};

class ViewManagerTest : public testsupport::EngineTest {
 protected:
  ViewManagerTest() {
    gHooks = &hooks;
    engine::SceneManager::RegisterScene("Restaurant", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("WorldMap", [](engine::Scene&) {});
    for (int id : kViews) {
      engine::Assets::RegisterPrefab("view" + std::to_string(id), [](engine::GameObject& root) {
        root.AddComponent<RecordingView>();
      });
    }
    engine::BuildBatch batch;
    auto* root = engine::GameObject::Create("Views");
    auto* assets = root->AddComponent<ViewAssets>();
    for (int id : kViews) assets->views.push_back({static_cast<ViewId>(id), "view" + std::to_string(id)});
    vm = root->AddComponent<ViewManager>();
    vm->viewAssets = assets;
    engine::Object::DontDestroyOnLoad(root);
  }
  ~ViewManagerTest() override { gHooks = nullptr; }

  void EnterRestaurant() {
    engine::SceneManager::LoadScene("Restaurant");
    eng().Step(kFrame);
  }
  std::vector<int> QueueIds() const {
    std::vector<int> out;
    for (auto& d : vm->queue) out.push_back(static_cast<int>(d.id));
    return out;
  }
  static ViewId V(int id) { return static_cast<ViewId>(id); }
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
  EXPECT_EQ(QueueIds(), (std::vector<int>{60001, 43002, 44002, 60003}));
}

TEST_F(ViewManagerTest, AUniqueViewAlreadyQueuedIsDroppedWithItsWarning) {
  EnterRestaurant();
  vm->Show(V(30000));
  vm->Show(V(30001));
  vm->Show(V(30001));
  EXPECT_EQ(QueueIds(), (std::vector<int>{30001}));
  EXPECT_TRUE(Logged("Cannot show nor put in queue Tutorial_MiniGame, because it is unique and in queue already.",
                     engine::LogType::Warning));
}

TEST_F(ViewManagerTest, NonAutomaticViewsShowAtOnceAndTheHudNeverBecomesCurrent) {
  EnterRestaurant();
  vm->Show(V(60001));
  vm->Show(V(40012));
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
  EXPECT_FALSE(vm->currentAutoView);
  eng().RunSeconds(0.2f);
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(60003));
  EXPECT_TRUE(vm->queue.empty());
}

TEST_F(ViewManagerTest, TheQueueWaitsOutsideTheRestaurantAndWhileAViewIsCurrent) {
  engine::SceneManager::LoadScene("WorldMap");
  eng().Step(kFrame);
  vm->AddQueue(V(44002));
  eng().RunSeconds(3.0f);
  EXPECT_EQ(QueueIds(), (std::vector<int>{44002}));

  EnterRestaurant();
  vm->Show(V(40012));  // a current view holds the queue back
  eng().RunSeconds(3.0f);
  EXPECT_EQ(QueueIds(), (std::vector<int>{44002}));
  vm->Hide(V(40012));
  eng().RunSeconds(0.6f);
  EXPECT_TRUE(vm->queue.empty());
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(44002));
}

TEST_F(ViewManagerTest, EndOfAnIntroRunsTheQueueCheckAtOnce) {
  EnterRestaurant();
  vm->AddQueue(V(42000));
  eng().Step(kFrame);
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  eng().Step(kFrame);  // the 0 s timer fires at the next tick
  ASSERT_TRUE(vm->currentAutoView);
  EXPECT_EQ(vm->currentAutoView->Id(), V(42000));
}

TEST_F(ViewManagerTest, TheSignInViewClearsTheQueueAndRunsItsHook) {
  int hookRuns = 0;
  vm->onLoginSignUpShown.push_back([&] { ++hookRuns; });
  vm->AddQueue(V(60003));
  vm->AddQueue(V(43002));
  vm->Show(V(20000));
  EXPECT_TRUE(vm->queue.empty());
  EXPECT_EQ(hookRuns, 1);
}

TEST_F(ViewManagerTest, HooksOfOneShowAndOneHideRunInOrderWithTheDelay) {
  vm->Show(V(40012), {}, 0.5f, false, [this] { hooks.push_back("action"); });
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.Initialize"}));
  EXPECT_FALSE(Active(40012));
  eng().RunSeconds(0.45f);
  EXPECT_FALSE(Active(40012));
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(Active(40012));
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.Initialize", "40012.OnStartShowing", "action", "40012.OnEndShowing"}));
  hooks.clear();
  vm->Hide(V(40012));
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding"}));
  eng().RunFrames(2);
  EXPECT_FALSE(Active(40012));
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding", "40012.OnEndHiding"}));
}

TEST_F(ViewManagerTest, EachShowingRunsOnlyTheActionGivenWithIt) {
  std::vector<std::string> ran;
  for (const char* name : {"first", "second", "third"}) {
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
  EXPECT_EQ(hooks, (std::vector<std::string>{"40012.OnStartHiding", "60004.OnStartHiding", "40000.Initialize"}));
}

TEST_F(ViewManagerTest, UnknownViewsAndNoneAreLoggedAndIgnored) {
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
  EXPECT_EQ(QueueIds(), (std::vector<int>{60003, 60001}));
}

TEST_F(ViewManagerTest, AWindowKeepsAHidingViewActiveUntilItIsOff) {
  auto* view = vm->GetView(V(40012));
  auto* window = view->gameObject->AddComponent<engine::ToggleWindow>();
  view->window = window;
  vm->Show(V(40012));
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(window->isOn());
  vm->Hide(V(40012));
  eng().RunFrames(3);
  window->TurnOn();  // turned on again before it closed
  eng().RunSeconds(1.0f);
  EXPECT_TRUE(view->gameObject->activeSelf());
}

TEST(ViewTypes, FollowFromTheIdAlone) {
  using VT = UI_Manager_System::ViewType;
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
  EXPECT_FALSE(assets.GetAssetById(ViewId::ToastView).has_value());
}

}  // namespace
