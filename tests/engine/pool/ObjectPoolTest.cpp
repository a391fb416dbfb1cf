#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolRef.h"
#include "engine/tween/Tween.h"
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

// The other policy: a full pool takes every object back and hands one out
// again, and a pool that does not activate leaves showing to the caller.
TEST_F(ObjectPoolTest, AFullPoolThatTakesAllBackHandsOutAgainAndStopsTheirTweens) {
  pool->whenFull = ObjectPool::WhenFull::TakeAllBack;
  pool->activateOnSpawn = false;
  GameObject* a = pool->Spawn({1, 0, 0}, floor->transform);
  GameObject* b = pool->Spawn({2, 0, 0}, floor->transform);
  GameObject* c = pool->Spawn({3, 0, 0}, floor->transform);
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(a->activeSelf()) << "the caller shows it";
  EXPECT_EQ(a->transform->parent(), floor->transform);
  a->SetActive(true);
  bool finished = false;
  engine::Tweens::Move(a->transform, {9, 9, 0}, 1.0f).OnComplete([&] { finished = true; });

  GameObject* d = pool->Spawn({4, 0, 0}, floor->transform);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(made, 3) << "reused, never above the capacity";
  EXPECT_EQ(pool->spawnedCount(), 1) << "all were taken back first";
  EXPECT_EQ(d->transform->position(), (engine::Vector3{4, 0, 0}));
  for (GameObject* go : {a, b, c}) {
    if (go != d) EXPECT_EQ(go->transform->parent(), pool->transform);
  }
  EXPECT_FALSE(a->activeSelf());
  // Handed out and shown again, it stays where it was put: the flight of its
  // last use does not go on.
  GameObject* again = nullptr;
  for (int i = 0; i < 2 && again != a; ++i) again = pool->Spawn({5, 5, 0}, floor->transform);
  ASSERT_EQ(again, a);
  a->SetActive(true);
  for (int i = 0; i < 90; ++i) eng().Step(1.0f / 60);
  EXPECT_FALSE(finished);
  EXPECT_EQ(a->transform->position(), (engine::Vector3{5, 5, 0}));
}

// A PoolRef is the object's one use: it reads null once the object was
// returned and handed out again, or destroyed; a returned object not yet
// reused is still the same use.
TEST_F(ObjectPoolTest, APoolReferenceEndsWhenItsObjectIsReusedOrDestroyed) {
  pool->capacity = 1;
  GameObject* go = pool->Spawn({0, 0, 0}, floor->transform);
  ASSERT_NE(go, nullptr);
  engine::PoolRef<Shell> first(go->GetComponent<Shell>());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->spawned, 1);
  ASSERT_TRUE(pool->Despawn(go));
  EXPECT_EQ(first.get(), go->GetComponent<Shell>()) << "returned, not yet in another use";

  ASSERT_EQ(pool->Spawn({0, 0, 0}, floor->transform), go);
  EXPECT_EQ(first.get(), nullptr) << "the same object in its next use";
  engine::PoolRef<Shell> second(go->GetComponent<Shell>());
  EXPECT_TRUE(second);

  GameObject::Destroy(go);
  eng().Step(1.0f / 60);
  EXPECT_FALSE(second);
  EXPECT_FALSE(engine::PoolRef<Shell>(nullptr));
}

}  // namespace
