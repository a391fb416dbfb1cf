/*
 * Spawns the special customers and keeps the list of those present, which CustomerController
 * checks before it lets another one in. A fresh arrival walks in and starts its visit; a restored
 * one gets its record copied back and then resumes by state and, for some, by who it is. The list
 * has to be kept up to date through Remove, as a leftover entry holds back later special
 * customers.
 */
#include "restaurant/CustomerControllerSpecial.h"

#include <algorithm>

#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SpecialCustomer.h"
#include "server/DataManager.h"

using Restaurant::CustomerID;
using Restaurant::State;

void CustomerControllerSpecial::Awake() {
  if (!customerController) {
    // The controller is found through the scene master, not on this object as the normal
    // controller does it.
    if (auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>()) {
      customerController = master->customerController;
    }
  }
  dataManager = Data();
}

const CustomerData* CustomerControllerSpecial::GetCustomerData(CustomerID id) const {
  const DataManager* data = Data();
  if (data == nullptr) return nullptr;
  for (const CustomerData& c : data->profileData.customers) {
    // Both the type and the id must match. The result points into the profile's own list, so use
    // it before that list can change.
    if (c.IsSpecialCustomer() && c.id == static_cast<int>(id)) return &c;
  }
  return nullptr;
}

SpecialCustomer* CustomerControllerSpecial::SpawnCustomer(std::optional<CustomerID> id,
                                                          std::optional<engine::Vector3> position,
                                                          std::optional<State> state) {
  const CustomerID which = id ? *id : Customer::GetRandomCustomerId(CustomerData::TYPE_SPECIAL);
  const engine::Vector3 at =
      position ? *position : (customerController ? customerController->GetARandomDoorPoint() : engine::Vector3{});
  const State start = state.value_or(State::JustEnterRestaurant);
  if (!customerController || !customerController->allCustomersPoolManager) return nullptr;
  auto* customer =
      dynamic_cast<SpecialCustomer*>(customerController->allCustomersPoolManager->SpawnACustomer(which, at));
  if (customer == nullptr) return nullptr;
  if (customerController->customerSpawningParent) {
    customer->transform->SetParent(customerController->customerSpawningParent.get(), true);
  }
  const CustomerData* record = GetCustomerData(which);
  // An id without a record in the profile still spawns, with no attributes.
  customer->Init(record != nullptr ? record->attributes : std::vector<CustomerAttribute>{});
  customer->ChangeState(start);
  if (start == State::JustEnterRestaurant) {
    customer->GoIntoRestaurant();
    // Only an entering customer starts its visit here; for the other states RespawnOldCustomers
    // decides after copying the record.
    customer->StartVisit();
  }
  // The same object is listed once, however often it is spawned, so a single entry stands for each
  // customer present.
  if (std::none_of(customers.begin(), customers.end(), [customer](const auto& r) { return r.get() == customer; })) {
    customers.emplace_back(customer);
  }
  // Also reached on a restore, so a bad customer is heard again when the player comes back.
  if (Customer::IsBadCustomer(which)) {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::InGame_UnrulyCustomer);
  }
  return customer;
}

void CustomerControllerSpecial::SaveCustomers() {
  DataManager* data = Data();
  if (data == nullptr) return;
  data->oldSpecialCustomers.clear();
  for (const auto& c : customers) {
    if (c) data->oldSpecialCustomers.push_back(c->Clone());
  }
}

void CustomerControllerSpecial::RespawnOldCustomers() {
  DataManager* data = Data();
  if (data == nullptr || data->oldSpecialCustomers.empty()) return;
  // A copy, so the loop does not depend on the saved list staying unchanged while customers are
  // spawned and resumed.
  const auto records = data->oldSpecialCustomers;
  for (const Restaurant::SavedSpecialCustomer& record : records) {
    SpecialCustomer* c = SpawnCustomer(record.id, record.position, record.currentState);
    if (c == nullptr) continue;
    // The record goes in before the checks below, because they read visitId from the customer and
    // not from the record.
    c->CopySpecial(record);
    // One that left before the server answered asks again.
    if (c->visitId == 0 && record.currentState != State::LeaveRestaurant) c->StartVisit();
    if (record.currentState == State::WaitingForInteract) c->ShowStarAndCanClick();
    if (record.currentState == State::LeaveRestaurant) c->LeaveRestaurant(false);
    // One left on its way in walks on to its point; else it would stand
    // there for good and no other special customer could come.
    if (record.currentState == State::MoveToWaitingPoint) c->GoIntoRestaurant();
    const CustomerID id = record.id;
    // The state alone does not settle what to resume: UsingEffect means singing for one customer
    // and drinking for another, so the id is tested with it.
    if (id == CustomerID::SkipperTheMusician && record.currentState == State::UsingEffect) c->Sing(false);
    const bool hangsOut = id == CustomerID::CrankyInky || id == CustomerID::GreedyCrowley ||
                          id == CustomerID::TomDravsy || id == CustomerID::BrutusTheBully ||
                          id == CustomerID::xXDivaDaisyXx;
    if (hangsOut && record.currentState == State::Hangout) c->Hangout(false);
    if (id == CustomerID::GullyThePostBird && record.currentState == State::UsingEffect) c->Drink(false);
  }
  // Clearing the records keeps a repeated call from spawning these customers twice.
  data->oldSpecialCustomers.clear();
}

void CustomerControllerSpecial::Remove(const SpecialCustomer* customer) {
  // Takes out dead refs along with the given customer. CustomerController looks only at whether
  // the list is empty, so a dead ref left in it would block special customers just like a living
  // one.
  customers.erase(std::remove_if(customers.begin(), customers.end(),
                                 [customer](const auto& r) { return !r || r.get() == customer; }),
                  customers.end());
}

bool CustomerControllerSpecial::IsPresent(int customerId) {
  // Static, so it searches the scene for the controller on each call; without one, nobody counts
  // as present.
  const auto* controller = engine::Object::FindObjectOfType<CustomerControllerSpecial>();
  if (controller == nullptr) return false;
  return std::any_of(controller->customers.begin(), controller->customers.end(),
                     [customerId](const auto& c) { return c && static_cast<int>(c->id) == customerId; });
}
