/*
 * Runs the arrival clock and passes spawning, saving, restoring and clearing on to the normal and
 * special controllers. Update adds frame time to elapsedTime, broadcasts the bar's fill, and after
 * a full period spawns one customer and restarts the clock. Taps add to the same elapsedTime, so
 * they shorten the wait but leave the spawn itself to the next Update.
 */
#include "restaurant/CustomerController.h"

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/SpecialCustomer.h"
#include "server/DataManager.h"

void CustomerController::Update() {
  if (!canSpawnCustomer) return;
  DataManager* data = Data();
  if (data == nullptr) return;
  // A rate of 0 counts as unset and is refilled from the cache. If the cache is 0 too, the return
  // below comes before the division by interval.
  if (data->customerSpawnRate == 0) data->customerSpawnRate = data->customerSpawnRateCache;
  const float interval = data->customerSpawnRate;
  if (interval == 0) return;
  elapsedTime += engine::Time::deltaTime();
  engine::Messenger::Broadcast(RestaurantEvent::FillPromoteBar, engine::math::Clamp01(elapsedTime / interval));
  if (elapsedTime >= interval) {
    // A full queue holds the next customer back: the clock stays full until
    // a place in the line frees up.
    if (customerControllerNormal && customerControllerNormal->IsQueueFull()) {
      elapsedTime = interval;
      return;
    }
    SpawnCustomer();
    // Any overshoot is dropped: with an interval of 10, a clock at 10.4 restarts from 0, not from
    // 0.4.
    ResetElapseTime();
  }
}

void CustomerController::OnDestroy() { ClearCustomers(); }

Customer* CustomerController::SpawnCustomer() {
  const int r = engine::Random::Range(0, 100);
  const DataManager* data = Data();
  // Without data the rate is -1, below the smallest draw of 0, so a normal customer comes.
  const float rate = data != nullptr ? data->profileData.rareCustomerSpawnRate : -1.0f;
  // One special customer at a time: while the list holds an entry, a special draw falls through to
  // a normal customer.
  const bool noSpecialPresent = !customerControllerSpecial || customerControllerSpecial->customers.empty();
  if (IsSpecialDraw(rate, r) && noSpecialPresent) {
    return customerControllerSpecial ? customerControllerSpecial->SpawnCustomer() : nullptr;
  }
  return customerControllerNormal ? customerControllerNormal->SpawnCustomer() : nullptr;
}

void CustomerController::ResetElapseTime() {
  engine::Messenger::Broadcast(RestaurantEvent::FillPromoteBar, 0.0f);
  elapsedTime = 0;
}

void CustomerController::ElapseTimeIncreaseByTapping() {
  const DataManager* data = Data();
  // At a period of 20 seconds one tap adds 20 * 0.05 = 1 second.
  if (data != nullptr) elapsedTime += data->customerSpawnRate * kTapShare;
}

engine::Vector3 CustomerController::GetARandomDoorPoint() const {
  if (doorPoints.empty()) return {};
  const auto& door = doorPoints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(doorPoints.size())))];
  return door ? door->position() : engine::Vector3{};
}

void CustomerController::DespawnCustomer(Restaurant::CustomerID idCustomer, engine::GameObject* gameObject) {
  if (gameObject == nullptr || !allCustomersPoolManager) return;
  allCustomersPoolManager->DespawnACustomer(idCustomer, gameObject);
}

void CustomerController::SaveCustomers() {
  if (customerControllerNormal) customerControllerNormal->SaveCustomers();
  if (customerControllerSpecial) customerControllerSpecial->SaveCustomers();
}

void CustomerController::RespawnOldCustomers() {
  if (customerControllerNormal) customerControllerNormal->RespawnOldCustomers();
  if (customerControllerSpecial) customerControllerSpecial->RespawnOldCustomers();
}

void CustomerController::ClearCustomers() {
  if (customerControllerNormal) customerControllerNormal->ClearCustomers();
  if (customerControllerSpecial) customerControllerSpecial->ClearCustomers();
}
