/*
 * Moves objects between two lists, those handed out and those idle, creating new ones only while
 * the total is below capacity. Public calls prune destroyed entries through Forget first, so a
 * destroyed object frees its place. Spawn and Despawn notify the IPoolable components, whose hooks
 * may call back into the pool; the order of steps in both allows for that.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
template <class F>
void Tell(GameObject* go, F&& fn) {
  for (IPoolable* p : go->GetComponentsInChildren<IPoolable>(true)) fn(p);
}
}  // namespace

// Const because the counting methods need it too; the lists are mutable for this. An object whose
// destruction is only requested already counts as gone.
void ObjectPool::Forget() const {
  auto gone = [](const Ref<GameObject>& r) { return !r || r->IsDestroyRequested(); };
  spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(), gone), spawned_.end());
  idle_.erase(std::remove_if(idle_.begin(), idle_.end(), gone), idle_.end());
}

GameObject* ObjectPool::Make() {
  GameObject* go = nullptr;
  // A factory takes precedence over the prefab key.
  if (factory) go = factory(transform);
  else if (!prefabKey.empty()) go = Assets::Instantiate(prefabKey, transform);
  if (go == nullptr) {
    Log::Error("Pool " + gameObject->name + " could not make an object: give it a factory or a known prefab key.", gameObject);
    return nullptr;
  }
  // A factory may ignore the parent it was given.
  if (go->transform->parent() != transform) go->transform->SetParent(transform, false);
  go->SetActive(false);
  return go;
}

int ObjectPool::Prewarm(int count) {
  Forget();
  // Prewarm(20) with capacity 10 stops at 10. The break below matters: a failed Make leaves the
  // total unchanged, and the loop would never end.
  while (totalCount() < std::min(count, capacity)) {
    GameObject* go = Make();
    if (go == nullptr) break;
    idle_.emplace_back(go);
  }
  return totalCount();
}

GameObject* ObjectPool::Spawn(Vector3 position, Transform* parent) {
  Forget();
  GameObject* go = nullptr;
  if (!idle_.empty()) {
    // The object returned last is reused first.
    go = idle_.back().get();
    idle_.pop_back();
  } else if (totalCount() < capacity) {
    go = Make();
    if (go == nullptr) return nullptr;
  } else if (whenFull == WhenFull::TakeAllBack && capacity > 0) {
    DespawnAll();
    if (idle_.empty()) return nullptr;
    go = idle_.back().get();
    idle_.pop_back();
  } else {
    return nullptr;  // all out: nothing in use is ever taken back
  }
  go->transform->SetParent(parent != nullptr ? parent : transform, false);
  go->transform->SetPosition(position);
  spawned_.emplace_back(go);
  // The counter is shared by all pools and starts at 1. Listing and numbering come before
  // activation, so code run by SetActive or OnSpawned already sees the object as spawned, in its
  // new use.
  go->spawnGeneration_ = ++lastGeneration_;
  if (activateOnSpawn) go->SetActive(true);
  Tell(go, [](IPoolable* p) { p->OnSpawned(); });
  return go;
}

bool ObjectPool::Despawn(GameObject* go) {
  Forget();
  auto it = std::find_if(spawned_.begin(), spawned_.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
  if (go == nullptr || it == spawned_.end()) {
    Log::Warning("Pool " + gameObject->name + ": " + (go != nullptr ? go->name : std::string("(none)")) +
                     " is not out from this pool; left as it is.",
                 gameObject);
    return false;
  }
  // Removed before the hooks run, so a hook that despawns the same object again gets false instead
  // of recursing.
  spawned_.erase(it);
  // Hooks run before the kill, so tweens they start on this transform are stopped too.
  Tell(go, [](IPoolable* p) { p->OnDespawned(); });
  Tweens::Kill(go->transform);
  go->SetActive(false);
  go->transform->SetParent(transform, false);
  idle_.emplace_back(go);
  return true;
}

void ObjectPool::DespawnAll() {
  Forget();
  // Iterates over a copy, because Despawn erases from spawned_ and would invalidate the loop's
  // iterators.
  const auto out = spawned_;
  for (const auto& r : out) {
    if (r) Despawn(r.get());
  }
}

int ObjectPool::spawnedCount() const {
  Forget();
  return static_cast<int>(spawned_.size());
}
int ObjectPool::idleCount() const {
  Forget();
  return static_cast<int>(idle_.size());
}
bool ObjectPool::IsSpawned(const GameObject* go) const {
  Forget();
  return std::any_of(spawned_.begin(), spawned_.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}
// The reference is to the live list; copy it before spawning or despawning in a loop over it.
const std::vector<Ref<GameObject>>& ObjectPool::spawned() const {
  Forget();
  return spawned_;
}

}  // namespace engine
