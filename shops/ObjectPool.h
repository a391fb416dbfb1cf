#pragma once
// A pool of objects made from one prefab and reused: spawning takes a free
// one (or makes a new one); when every pooled object is out (the spawned
// count has reached the capacity) they are all returned first, so a pool
// never grows beyond its capacity.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class ObjectPool : public engine::Component {
 public:
  std::string prefab;  // the prefab key the objects are made from
  int capacity = 10;

  // A pooled object under parent at the world position, inactive: the
  // caller shows it when it is ready. Null when the prefab cannot be made.
  engine::GameObject* Spawn(engine::Vector3 worldPosition, engine::Transform* parent);
  // Back into the pool, hidden.
  void Despawn(engine::GameObject* item);
  void DespawnAll();
  int spawnedCount() const;

 private:
  struct Slot {
    engine::Ref<engine::GameObject> item;
    bool spawned = false;
  };
  std::vector<Slot> slots_;
};
