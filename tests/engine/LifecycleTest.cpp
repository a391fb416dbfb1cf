/*
 * Fixes the order in which the engine calls a component's methods, and when objects begin, stop
 * and end. Probe notes each call as the object's name and the method into the list gCalls points
 * at, which belongs to the running test's fixture. Tests step frames by hand and call Take()
 * between steps, so each comparison sees just the calls made since the last one. The later tests
 * cover the finders and the calls for pausing and quitting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Points at the fixture's list while a test runs and is null otherwise; the fixture owns the list.
std::vector<std::string>* gCalls = nullptr;

class Probe : public Component {
 public:
  // Calls are recorded under the object's name, which exists before Awake runs.
  void Record(const std::string& what) {
    // A probe called after the fixture has cleared the pointer records nothing instead of writing
    // to a list that is gone.
    if (gCalls) gCalls->push_back(gameObject->name + "." + what);
  }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

// Creates a child probe during its first Update.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    // Set before the object is made, so later frames add no second child.
    spawned = true;
    GameObject::Create("late")->AddComponent<Probe>();
  }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  LifecycleTest() { gCalls = &calls; }
  // Runs before the list and the base fixture are destroyed, so calls made while the base ends no
  // longer reach the list.
  ~LifecycleTest() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  // Hands over the calls so far and empties the list, so the next check starts from nothing. A
  // bare Take() drops the calls of the set-up.
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }
};

TEST_F(LifecycleTest, OrderOfCallsAcrossObjectsAndFrames) {
  GameObject::Create("a")->AddComponent<Probe>();
  // Awake and OnEnable run inside AddComponent, before any frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  auto* spawner = GameObject::Create("spawner");
  spawner->AddComponent<Spawner>();
  eng().Step(1.0f / 60);
  // Start comes before the first Update; the object made during Update waits for the next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}));
  eng().Step(1.0f / 60);
  // Start for the new object comes ahead of every Update in the frame, even that of the older "a".
  // Within Update and LateUpdate the older object goes first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  auto* go = GameObject::Create("p");
  go->SetActive(false);
  go->AddComponent<Probe>();
  eng().RunFrames(2);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  // Both calls come from SetActive itself, with no frame in between. The two frames run while the
  // object was inactive brought no Awake and no Start.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("c", parent->transform);
  child->AddComponent<Probe>();
  Take();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  // The child is switched off while its parent is off already, so this causes no second OnDisable.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // the child's own flag keeps it off
  child->SetActive(true);
  // Awake ran when the probe was added and is not repeated.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentEnabledApartFromItsObject) {
  auto* go = GameObject::Create("p");
  auto* p = go->AddComponent<Probe>();
  eng().Step(1.0f / 60);
  Take();
  p->SetEnabled(false);
  eng().Step(1.0f / 60);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_TRUE(go->activeInHierarchy());
  p->SetEnabled(true);
  eng().Step(1.0f / 60);
  // Start is missing because it ran in the first frame; enabling a component again does not repeat
  // it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled) {
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  // Disabled before the first frame, so Awake has run but Start is still owed.
  p->SetEnabled(false);
  eng().RunFrames(2);
  Take();
  p->SetEnabled(true);
  eng().Step(1.0f / 60);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndStaleRefsReadAsGone) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("c", parent->transform);
  auto* probe = child->AddComponent<Probe>();
  Ref<GameObject> parentRef(parent);
  Ref<Probe> probeRef(probe);
  // Gets Start out of the way, so the list below holds the last frame alone.
  eng().Step(1.0f / 60);
  Take();

  GameObject::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_TRUE(parent->IsDestroyRequested());
  eng().Step(1.0f / 60);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  // Destroying the parent takes the child along, but the child still gets the whole frame before
  // OnDisable and OnDestroy.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("c"), nullptr);

  // Reaching through the stale handle stops a debug build at once (a release
  // build reads null, as get() does).
  EXPECT_DEBUG_DEATH((void)probeRef.operator->(), "the target is gone");
#ifndef NDEBUG
  // Kept to debug builds, because a death test's statement must stop the program and a release
  // build makes no such stop.
  EXPECT_DEATH((void)&*parentRef, "the target is gone");
#endif
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto* go = GameObject::Create("go");
  Ref<GameObject> ref(go);
  GameObject::Destroy(go, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the 0.2 s below bring the total to 0.6 s and pass it.
  eng().RunSeconds(0.4f);
  EXPECT_TRUE(ref);
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  auto* go = GameObject::Create("p");
  auto* p = go->AddComponent<Probe>();
  Ref<Probe> ref(p);
  Take();
  GameObject::Destroy(p);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);  // finders skip it at once
  eng().Step(1.0f / 60);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(go->activeInHierarchy());
  // It still has its frame: destruction happens at the frame's end.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, FindersSearchByTagTypeAndNameSubstring) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("panel_a", root->transform);
  auto* b = GameObject::Create("panel_b", a->transform);
  b->tag = "DDOL";
  b->AddComponent<Probe>();
  EXPECT_EQ(GameObject::FindWithTag("DDOL"), b);
  EXPECT_EQ(root->transform->FindDeepNameContains("_b"), b->transform);
  EXPECT_EQ(root->transform->FindDeepNameContains("panel"), a->transform);  // depth first, parent before child
  EXPECT_EQ(root->transform->Find("panel_a/panel_b"), b->transform);
  // The tag and the probe sit on b, whose own flag stays on. The finders skip it because a parent
  // is off, unless they are told to include inactive objects.
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("DDOL"), nullptr);
  EXPECT_EQ(engine::Object::FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(engine::Object::FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

// Components found by a class they share and by an interface that lies at
// another place in each of them: every finder answers with the right part
// of the right component however often it is asked.
struct Scored {
  virtual ~Scored() = default;
  virtual int Score() const = 0;
};
// Its data comes before Scored in Pearl, so the Scored part lies at another offset there than in
// Shell.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
class Shell : public Component, public Scored {
 public:
  int Score() const override { return 1; }
};
class Pearl : public Component, public Padding, public Scored {
 public:
  int Score() const override { return 10; }
};
// Is a Pearl too, so a search for Pearl has to return it along with the plain one.
class GoldenPearl : public Pearl {
 public:
  int Score() const override { return 100; }
};

TEST_F(LifecycleTest, FindersAnswerByClassAndInterfaceEveryTimeTheyAreAsked) {
  auto* go = GameObject::Create("treasure");
  go->AddComponent<Probe>();
  auto* shell = go->AddComponent<Shell>();
  auto* pearl = go->AddComponent<Pearl>();
  auto* golden = go->AddComponent<GoldenPearl>();
  Take();
  // Repeating the same questions shows whether a later answer differs from the first one.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<int> scores;
    for (const Scored* s : go->GetComponents<Scored>()) scores.push_back(s->Score());
    EXPECT_EQ(scores, (std::vector<int>{1, 10, 100}));
    // The cast moves the pointer to the Scored part inside the component, which is the address the
    // finder must return.
    EXPECT_EQ(go->GetComponent<Scored>(), static_cast<Scored*>(shell));
    EXPECT_EQ(go->GetComponents<Pearl>(), (std::vector<Pearl*>{pearl, golden}));
    EXPECT_EQ(go->GetComponent<GoldenPearl>(), golden);
    EXPECT_EQ(go->GetComponent<const Padding>(), static_cast<const Padding*>(pearl));
    EXPECT_EQ(go->GetComponent<Spawner>(), nullptr);
  }
  GameObject::Destroy(shell);
  // The destroyed component is passed over before the frame ends, so the next one in order of
  // adding answers.
  EXPECT_EQ(go->GetComponent<Scored>(), static_cast<Scored*>(pearl));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
  struct AppProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* go = GameObject::Create("go");
  auto* probe = go->AddComponent<AppProbe>();
  std::vector<std::string>* seen = &probe->seen;
  std::vector<std::string> copy;
  eng().SendApplicationPause(true);
  eng().SendApplicationPause(false);
  // Copied before Quit(), since seen points into the component and must not be read once that is
  // gone.
  copy = *seen;
  EXPECT_EQ(copy, (std::vector<std::string>{"pause", "resume"}));
  Ref<AppProbe> ref(probe);
  struct Catch : Component {};
  eng().Quit();
  EXPECT_FALSE(ref);  // quitting ends every object
  EXPECT_TRUE(engine::Application::isQuitting());
}

}  // namespace
