#pragma once
// A pool of reusable objects of one kind (customers of one id, shells, ink,
// trash, hearts, pearls, flying icons), as a component on the object that
// keeps the idle ones. Objects come from a prefab key or a factory.
//
// At most `capacity` exist at once. What a full pool does when asked for
// one more is its policy, `whenFull`:
//   GiveNothing  (the default) Spawn returns null; an object in use is never
//                taken back. For objects with a life of their own: customers,
//                shells, ink, trash, flying icons.
//   TakeAllBack  every object out is returned first, then one is handed out
//                again. For short effects where the newest matters and the
//                oldest may be cut short: the promote hearts, the pearls.
//
// Spawn puts an idle object (or a new one) under the given parent at the
// given place and, unless `activateOnSpawn` is off (the caller shows it when
// it is ready), activates it. Each spawn gives the object a new spawn
// generation (GameObject::spawnGeneration), which PoolRef reads to tell the
// object handed out from the same object handed out again later.
// Despawn stops the object's tweens, deactivates it and puts it back under
// the pool. Components on a pooled object that implement IPoolable hear both.
// An object destroyed while out simply leaves the pool; the idle ones go with
// the pool's object.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
};

class ObjectPool : public Component {
 public:
  enum class WhenFull { GiveNothing, TakeAllBack };
  using Factory = std::function<GameObject*(Transform* parent)>;
  std::string prefabKey;  // used when there is no factory
  Factory factory;
  int capacity = 10;
  WhenFull whenFull = WhenFull::GiveNothing;
  bool activateOnSpawn = true;

  // Null when none can be made, or when the pool is full and gives nothing.
  GameObject* Spawn(Vector3 position, Transform* parent = nullptr);
  // False, with a warning, for an object that is not out from this pool.
  bool Despawn(GameObject* go);
  void DespawnAll();
  // Makes idle objects until `count` exist (never above capacity); how many exist then.
  int Prewarm(int count);

  int spawnedCount() const;
  int idleCount() const;
  int totalCount() const { return spawnedCount() + idleCount(); }
  bool IsSpawned(const GameObject* go) const;
  const std::vector<Ref<GameObject>>& spawned() const;

 private:
  GameObject* Make();
  void Forget() const;

  mutable std::vector<Ref<GameObject>> spawned_;
  mutable std::vector<Ref<GameObject>> idle_;
  static inline std::uint64_t lastGeneration_ = 0;
};

}  // namespace engine
