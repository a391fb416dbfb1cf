/*
 * Checks how scenes are registered, loaded and swapped, and how prefabs become object trees. Each
 * registered scene builder creates one object with its own name, so a test can tell from that
 * object which scene's content is alive. Loads, async instantiation and destruction take effect
 * when the engine steps, so the tests step between a request and its check. Objects that may be
 * destroyed are watched through Ref, which tests false once its object is gone, where a raw
 * pointer would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

namespace {

class SceneTest : public testsupport::EngineTest {
 protected:
  // GoogleTest constructs the fixture anew for each test. The order here fixes the build indexes:
  // Boot gets 0 and Restaurant 1.
  SceneTest() {
    SceneManager::RegisterScene("Boot", [](engine::Scene&) { GameObject::Create("boot object"); });
    SceneManager::RegisterScene("Restaurant", [](engine::Scene&) { GameObject::Create("restaurant object"); });
  }
};

TEST_F(SceneTest, BuildIndexesFollowRegistrationAndUnknownIsMinusOne) {
  EXPECT_EQ(SceneManager::GetBuildIndexByName("Boot"), 0);
  EXPECT_EQ(SceneManager::GetBuildIndexByName("Restaurant"), 1);
  // Names match by exact case.
  EXPECT_EQ(SceneManager::GetBuildIndexByName("restaurant"), -1);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded", engine::LogType::Error));
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  auto op = SceneManager::LoadSceneAsync("Restaurant");
  ASSERT_NE(op, nullptr);
  // Must be cleared before the first step, or the load could activate the scene before the test
  // looks at it.
  op->allowSceneActivation = false;
  std::vector<std::string> events;
  op->OnCompleted([&] { events.push_back("completed in " + SceneManager::GetActiveScene().name); });
  int loadedId = SceneManager::AddSceneLoaded([&](engine::Scene& s) { events.push_back("loaded " + s.name); });
  eng().RunFrames(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(SceneManager::GetActiveScene().name, "Restaurant");
  op->allowSceneActivation = true;
  eng().Step(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Restaurant");
  // Scene-loaded listeners run before the operation's own completion callback, and by then the new
  // scene is already the active one.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Restaurant", "completed in Restaurant"}));
  // The listener captures the local events vector by reference, so it must be removed before the
  // test body returns.
  SceneManager::RemoveSceneLoaded(loadedId);
}

TEST_F(SceneTest, SingleLoadReplacesObjectsButKeepsPersistentOnes) {
  SceneManager::LoadScene("Boot");
  eng().Step(1.0f / 60);
  Ref<GameObject> bootObject(GameObject::Find("boot object"));
  auto* keeper = GameObject::Create("keeper");
  auto* keeperChild = GameObject::Create("keeper child", keeper->transform);
  // Only the parent is marked; the child survives the load because it belongs to the parent's
  // tree.
  engine::Object::DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef(keeper), childRef(keeperChild);
  ASSERT_TRUE(bootObject);

  SceneManager::LoadScene("Restaurant");
  eng().Step(1.0f / 60);
  EXPECT_FALSE(bootObject);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(keeper->scene()->name, "DontDestroyOnLoad");
  EXPECT_NE(GameObject::Find("restaurant object"), nullptr);
}

TEST_F(SceneTest, PrefabsBuildWholeTreesBeforeAwakeAndInstantiateAsyncCompletesNextFrame) {
  // Records what Awake could see. The builder below adds this component before it creates the
  // child, so the flag is true only if Awake is held back until the whole tree exists.
  struct SeesChild : engine::Component {
    bool childThereOnAwake = false;
    void Awake() override { childThereOnAwake = transform->childCount() == 1; }
  };
  engine::Assets::RegisterPrefab("Thing", [](GameObject& root) {
    root.AddComponent<SeesChild>();
    GameObject::Create("part", root.transform);
  });
  auto* now = engine::Assets::Instantiate("Thing");
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->GetComponent<SeesChild>()->childThereOnAwake);
  EXPECT_EQ(now->name, "Thing(Clone)");

  auto op = engine::Assets::InstantiateAsync("Thing");
  EXPECT_FALSE(op->isDone());
  eng().Step(1.0f / 60);
  ASSERT_EQ(op->status, engine::AsyncStatus::Succeeded);
  // Taken before the release, so that the destruction can be seen one step later.
  Ref<GameObject> made(op->result);
  EXPECT_TRUE(engine::Assets::ReleaseInstance(op->result));
  eng().Step(1.0f / 60);
  EXPECT_FALSE(made);

  auto missing = engine::Assets::InstantiateAsync("Nothing");
  eng().Step(1.0f / 60);
  // An unknown prefab still yields an operation, which reports the failure through its status
  // after a step; an unknown scene gave a null operation at once.
  EXPECT_EQ(missing->status, engine::AsyncStatus::Failed);
  EXPECT_FALSE(engine::Assets::ReleaseInstance(GameObject::Create("not from a prefab")));
}

}  // namespace

namespace {
// Adds nothing; it is a distinct type that dynamic_cast can tell from the plain Transform.
class WideTransform : public engine::Transform {};

TEST_F(SceneTest, APrefabMayChooseTheTypeOfItsRootTransform) {
  engine::Assets::RegisterPrefabWith<WideTransform>("Panel", [](GameObject&) {});
  auto* made = engine::Assets::Instantiate("Panel");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<WideTransform*>(made->transform), nullptr);
}
}  // namespace
