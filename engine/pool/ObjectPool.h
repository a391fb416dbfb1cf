#pragma once
// A pool of reusable objects of one kind (customers of one id, shells, ink,
// trash, hearts, flying icons), as a component on the object that keeps the
// idle ones. Objects come from a prefab key or a factory. At most
// `capacity` exist at once; a pool whose objects are all out gives nothing
// (Spawn returns null) and never takes back an object that is in use.
//
// Spawn activates an idle object (or makes one) under the given parent at
// the given place; Despawn deactivates it and puts it back under the pool.
// Components on a pooled object that implement IPoolable hear both. An
// object destroyed while out simply leaves the pool; the idle ones go with
// the pool's object.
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
  using Factory = std::function<GameObject*(Transform* parent)>;
  std::string prefabKey;  // used when there is no factory
  Factory factory;
  int capacity = 10;

  // Null when every object is out (capacity reached) or none can be made.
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
};

}  // namespace engine
