#pragma once
// The customer clock and the entry points of the restaurant's customers.
// Each period of the player's arrival interval one customer comes: now and
// then a special customer, otherwise a normal one (CustomerControllerNormal,
// CustomerControllerSpecial). Saving, restoring and clearing the customers
// go through here, normal customers first.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "server/Records/CustomerID.h"

namespace engine {
class Camera;
}

class Customer;
class CustomerControllerNormal;
class CustomerControllerSpecial;
class AllCustomersPoolManager;

class CustomerController : public engine::Component {
 public:
  engine::Ref<CustomerControllerNormal> customerControllerNormal;
  engine::Ref<CustomerControllerSpecial> customerControllerSpecial;
  engine::Ref<AllCustomersPoolManager> allCustomersPoolManager;
  std::vector<engine::Ref<engine::Transform>> doorPoints;
  engine::Ref<engine::Camera> mainCamera;
  bool IsWatchAdPopupShowing = false;
  float elapsedTime = 0;
  bool canSpawnCustomer = false;
  engine::Ref<engine::Transform> customerSpawningParent;

  // Share of a period one tap of the promote button brings the next customer closer.
  static constexpr float kTapShare = 0.05f;

  void Update() override;
  void OnDestroy() override;

  Customer* SpawnCustomer();
  void ResetElapseTime();
  void ElapseTimeIncreaseByTapping();
  engine::Vector3 GetARandomDoorPoint() const;
  void DespawnCustomer(Restaurant::CustomerID idCustomer, engine::GameObject* gameObject);
  void SaveCustomers();
  void RespawnOldCustomers();
  void ClearCustomers();
  void EnableSpawningCustomer() { canSpawnCustomer = true; }
  void DisableSpawningCustomer() { canSpawnCustomer = false; }

  // Whether a draw r (0..99) brings a special customer at this rate: a rate
  // of p gives floor(p) + 1 chances in 100 (0 gives 1, negative none).
  static bool IsSpecialDraw(float rareCustomerSpawnRate, int r) { return rareCustomerSpawnRate >= static_cast<float>(r); }
};
