#pragma once
// One pool of ready customer objects per customer id. Customers are never
// made or destroyed during play: the customer controllers take them from
// here and give them back. A pool whose customers are all in the restaurant
// gives none (the spawn is skipped and logged); a customer in use is never
// taken back.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "server/Records/CustomerID.h"

namespace engine {
class ObjectPool;
}
class Customer;

class Customer_PoolObject : public engine::Component {
 public:
  Restaurant::CustomerID customerID = Restaurant::CustomerID::UNKNOWN;
  engine::Ref<engine::ObjectPool> poolObject;

  // Null, with a log line, when every customer of this pool is out.
  Customer* SpawnFromPool(engine::Vector3 position, engine::Transform* parent, bool isSpecialCustomer);
  void DeSpawnOne(engine::GameObject* go);
  void DeSpawnAll();
};

class AllCustomersPoolManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goParentPoolNormalCustomers;
  engine::Ref<engine::GameObject> goParentPoolSpecialCustomers;
  std::vector<engine::Ref<Customer_PoolObject>> poolNormalCustomers;
  std::vector<engine::Ref<Customer_PoolObject>> poolSpecialCustomers;

  void Awake() override;

  Customer* SpawnACustomer(Restaurant::CustomerID id, std::optional<engine::Vector3> position = std::nullopt);
  void DespawnACustomer(Restaurant::CustomerID id, engine::GameObject* go);
  void DespawnAllCustomers();
  // Gathers the pools below the two parents (inactive ones too), in hierarchy order.
  void GatherPools();

 private:
  Customer_PoolObject* FindPool(Restaurant::CustomerID id) const;
};
