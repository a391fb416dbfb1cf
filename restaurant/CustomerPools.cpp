/*
 * Lends customers out of pools and takes them back, both chosen by customer id. A spawn finds the
 * pool in the special or the normal list, takes an object from it, checks that it carries the
 * right kind of customer component and stamps it with the pool's id. Awake rebuilds both lists
 * from the hierarchy, and spawning and despawning search those same lists.
 */
#include "restaurant/CustomerPools.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/pool/ObjectPool.h"
#include "frame/BroadCastEvent.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/SpecialCustomer.h"

using Restaurant::CustomerID;

Customer* Customer_PoolObject::SpawnFromPool(engine::Vector3 position, engine::Transform* parent,
                                             bool isSpecialCustomer) {
  if (!poolObject) return nullptr;
  engine::GameObject* go = poolObject->Spawn(position, parent);
  if (go == nullptr) {
    engine::Log::Info(fmt::format("Every {0} of the pool ({1}) is in the restaurant; this one does not come.",
                                  Restaurant::ToString(customerID), poolObject->capacity));
    return nullptr;
  }
  // The object is reused, so a rotation left from its last stay is undone here.
  go->transform->SetRotation(engine::Quaternion::identity());
  Customer* customer = isSpecialCustomer ? static_cast<Customer*>(go->GetComponent<SpecialCustomer>())
                                         : static_cast<Customer*>(go->GetComponent<NormalCustomer>());
  if (customer == nullptr) {
    engine::Log::Error(fmt::format("The pool of {0} holds no customer of that kind.", Restaurant::ToString(customerID)),
                       gameObject);
    // Handed back at once; otherwise the unusable object would count as out and the pool would
    // have one fewer to give.
    poolObject->Despawn(go);
    return nullptr;
  }
  customer->id = customerID;
  return customer;
}

void Customer_PoolObject::DeSpawnOne(engine::GameObject* go) {
  if (poolObject) poolObject->Despawn(go);
}

void Customer_PoolObject::DeSpawnAll() {
  if (poolObject) poolObject->DespawnAll();
}

void AllCustomersPoolManager::Awake() { GatherPools(); }

void AllCustomersPoolManager::GatherPools() {
  // Emptied first, so that gathering again does not list a pool twice.
  poolNormalCustomers.clear();
  poolSpecialCustomers.clear();
  if (goParentPoolNormalCustomers) {
    for (auto* pool : goParentPoolNormalCustomers->GetComponentsInChildren<Customer_PoolObject>(true)) {
      poolNormalCustomers.emplace_back(pool);
    }
  }
  if (goParentPoolSpecialCustomers) {
    for (auto* pool : goParentPoolSpecialCustomers->GetComponentsInChildren<Customer_PoolObject>(true)) {
      poolSpecialCustomers.emplace_back(pool);
    }
  }
}

// The id decides which list is searched. The first live pool with that id wins; an id without one
// gives null.
Customer_PoolObject* AllCustomersPoolManager::FindPool(CustomerID id) const {
  const auto& pools = Customer::IsSpecialCustomer(id) ? poolSpecialCustomers : poolNormalCustomers;
  for (const auto& pool : pools) {
    if (pool && pool->customerID == id) return pool.get();
  }
  return nullptr;
}

Customer* AllCustomersPoolManager::SpawnACustomer(CustomerID id, std::optional<engine::Vector3> position) {
  if (!position) return nullptr;
  Customer_PoolObject* pool = FindPool(id);
  if (pool == nullptr) return nullptr;
  const bool special = Customer::IsSpecialCustomer(id);
  Customer* customer = pool->SpawnFromPool(*position, pool->transform, special);
  // The alert waits for a successful spawn, so a special customer whose pool has none left raises
  // no alarm.
  if (customer != nullptr && special) {
    if (Customer::IsBadCustomer(id)) Utilities::BroadCastEvent::Broadcast_BadAlert(true);
    else Utilities::BroadCastEvent::Broadcast_GoodAlert(true);
  }
  return customer;
}

// The id must be the one the customer was spawned with, since it selects the pool; when no pool
// has it, nothing happens.
void AllCustomersPoolManager::DespawnACustomer(CustomerID id, engine::GameObject* go) {
  if (Customer_PoolObject* pool = FindPool(id)) pool->DeSpawnOne(go);
}

void AllCustomersPoolManager::DespawnAllCustomers() {
  for (const auto* pools : {&poolNormalCustomers, &poolSpecialCustomers}) {
    for (const auto& pool : *pools) {
      if (pool) pool->DeSpawnAll();
    }
  }
}
