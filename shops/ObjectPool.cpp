/*
 * Hands out instances of one prefab from a list of slots and takes them back hidden and parented
 * under the pool. A slot's spawned flag is separate from its object's active state, as a spawned
 * object stays inactive until the caller shows it.
 */
#include "shops/ObjectPool.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/tween/Tween.h"

engine::GameObject* ObjectPool::Spawn(engine::Vector3 worldPosition, engine::Transform* parent) {
  // Objects destroyed with their parent leave the pool.
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.item; }), slots_.end());
  // A capacity of zero or less sets no limit. With a capacity of 10, the eleventh spawn first
  // takes back all ten, so a caller may find an object it still holds hidden or reused.
  if (capacity > 0 && spawnedCount() >= capacity) DespawnAll();
  Slot* free = nullptr;
  for (Slot& slot : slots_) {
    if (!slot.spawned) {
      free = &slot;
      break;
    }
  }
  if (free == nullptr) {
    engine::GameObject* made = engine::Assets::Instantiate(prefab, transform);
    if (made == nullptr) return nullptr;
    made->SetActive(false);
    slots_.push_back({made, false});
    // Taken after the push, which may move the slots in memory.
    free = &slots_.back();
  }
  engine::GameObject* item = free->item.get();
  free->spawned = true;
  item->SetActive(false);
  item->transform->SetParent(parent != nullptr ? parent : transform, false);
  item->transform->SetPosition(worldPosition);
  return item;
}

void ObjectPool::Despawn(engine::GameObject* item) {
  for (Slot& slot : slots_) {
    if (slot.item.get() != item) continue;
    slot.spawned = false;
    if (slot.item) {
      // A tween left running would go on moving the object after its next spawn.
      engine::Tweens::Kill(slot.item->transform);
      slot.item->SetActive(false);
      slot.item->transform->SetParent(transform, false);
    }
    return;
  }
}

void ObjectPool::DespawnAll() {
  for (Slot& slot : slots_) {
    slot.spawned = false;
    if (!slot.item) continue;
    engine::Tweens::Kill(slot.item->transform);
    slot.item->SetActive(false);
    slot.item->transform->SetParent(transform, false);
  }
}

int ObjectPool::spawnedCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.spawned && s.item; }));
}
