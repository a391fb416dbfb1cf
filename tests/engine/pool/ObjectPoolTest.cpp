#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::ObjectPool;

namespace {

class Shell : public engine::Component, public engine::IPoolable {
 public:
  int spawned = 0, despawned = 0;
  void OnSpawned() override { ++spawned; }
  void OnDespawned() override { ++despawned; }
};

class ObjectPoolTest : public testsupport::EngineTest {
 protected:
  ObjectPoolTest() {
    pool = GameObject::Create("ShellPool")->AddComponent<ObjectPool>();
    pool->capacity = 3;
    pool->factory = [this](engine::Transform* parent) {
      ++made;
      auto* go = GameObject::Create("Shell", parent);
      go->AddComponent<Shell>();
      return go;
    };
    floor = GameObject::Create("Floor");
  }
  ObjectPool* pool = nullptr;
  GameObject* floor = nullptr;
  int made = 0;
};

TEST_F(ObjectPoolTest, TheCapHoldsAndNothingInUseIsTakenBack) {
  EXPECT_EQ(pool->Prewarm(2), 2);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool->idleCount(), 2);
  EXPECT_FALSE(pool->transform->GetChild(0)->gameObject->activeSelf());

  GameObject* a = pool->Spawn({1, 2, 0}, floor->transform);
  GameObject* b = pool->Spawn({3, 4, 0}, floor->transform);
  GameObject* c = pool->Spawn({5, 6, 0}, floor->transform);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(made, 3);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform->parent(), floor->transform);
  EXPECT_EQ(c->transform->position(), (engine::Vector3{5, 6, 0}));
  EXPECT_EQ(a->GetComponent<Shell>()->spawned, 1);

  // Full: nothing more, and the three out stay out where they are.
  EXPECT_EQ(pool->Spawn({0, 0, 0}), nullptr);
  EXPECT_EQ(pool->spawnedCount(), 3);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());
  EXPECT_EQ(a->transform->position(), (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(pool->Prewarm(10), 3);

  // One back: it is the one given out next, reused, not made anew.
  EXPECT_TRUE(pool->Despawn(b));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->transform->parent(), pool->transform);
  EXPECT_EQ(b->GetComponent<Shell>()->despawned, 1);
  EXPECT_FALSE(pool->Despawn(b));  // not out any more
  EXPECT_TRUE(Logged("is not out from this pool"));
  EXPECT_EQ(pool->Spawn({7, 7, 0}), b);
  EXPECT_EQ(made, 3);

  // One destroyed while out leaves room for a new one.
  GameObject::Destroy(c);
  eng().Step(1.0f / 60);
  EXPECT_EQ(pool->spawnedCount(), 2);
  EXPECT_NE(pool->Spawn({0, 0, 0}), nullptr);
  EXPECT_EQ(made, 4);

  pool->DespawnAll();
  EXPECT_EQ(pool->spawnedCount(), 0);
  EXPECT_EQ(pool->idleCount(), 3);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(ObjectPoolTest, APoolWithNothingToMakeSaysSo) {
  auto* empty = GameObject::Create("EmptyPool")->AddComponent<ObjectPool>();
  EXPECT_EQ(empty->Spawn({0, 0, 0}), nullptr);
  EXPECT_TRUE(Logged("could not make an object"));
  empty->prefabKey = "NoSuchPrefab";
  EXPECT_EQ(empty->Prewarm(2), 0);
}

}  // namespace
