#pragma once
// The special customers present (the clock brings at most one at a time),
// their waiting and hangout points, their spawn, save and restore.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "server/Records/CustomerID.h"
#include "server/Records/ProfileRecords.h"
#include "server/SavedCustomers.h"

class CustomerController;
class DataManager;
class SpecialCustomer;

class CustomerControllerSpecial : public engine::Component {
 public:
  std::vector<engine::Ref<SpecialCustomer>> customers;
  engine::Ref<engine::Transform> waitingPoint_Skipper, waitingPoint_Dravsy, waitingPoint_DivaDaisy,
      waitingPoint_Postbird, waitingPoint_Cranky, waitingPoint_BrutusTheBully, waitingPoint_OwlbertBrainwick,
      waitingPoint_Greedy;
  std::vector<engine::Ref<engine::Transform>> hangoutPoints_DivaDaisy, hangoutPoints_CrankyInky, hangoutPoints_Dravsy,
      hangoutPoints_BrutusTheBully, hangoutPoints_Greedy;
  engine::Ref<CustomerController> customerController;
  engine::Ref<DataManager> dataManager;

  void Awake() override;

  SpecialCustomer* SpawnCustomer(std::optional<Restaurant::CustomerID> id = std::nullopt,
                                 std::optional<engine::Vector3> position = std::nullopt,
                                 std::optional<Restaurant::State> state = std::nullopt);
  void SaveCustomers();
  void RespawnOldCustomers();
  void ClearCustomers() { customers.clear(); }
  // The profile's special customer record of that id; null when the profile has none.
  const CustomerData* GetCustomerData(Restaurant::CustomerID id) const;
  // A special customer that went back to its pool is no longer present.
  void Remove(const SpecialCustomer* customer);
  // Whether a special customer of that id is in the restaurant now (false
  // outside the restaurant scene); the HUD asks it.
  static bool IsPresent(int customerId);
};
