/*
 * Carries a normal customer from spawn to departure by changing its list, its state and its links
 * to a table and stove together. SpawnCustomer takes an object from the pool and sends a fresh one
 * in, after which the transitions move it on. Tables and stoves report back through the listeners
 * set up in Awake, and a coroutine feeds the queue to free tables. Saving turns the links into
 * ids; restoring looks those ids up again and replays the transition that fits the saved state.
 */
#include "restaurant/CustomerControllerNormal.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RefList.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Camera.h"
#include "frame/DebugUtil.h"
#include "frame/GCHandler.h"
#include "frame/Services.h"
#include "frame/Utilities/ListUtils.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/MoneyEntity.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/StoveController.h"
#include "restaurant/TableController.h"
#include "server/DataManager.h"

using Restaurant::CustomerID;
using Restaurant::SavedNormalCustomer;
using Restaurant::State;

using engine::AddOnce;

namespace {

// Both arrays are indexed by the number of free tables minus one: 3 free tables read index 2,
// giving 4 customers hanging out and 2 dining. FillCountsFor admits 1 to 8, so each array needs
// eight entries.
constexpr int kFillHangout[] = {2, 3, 4, 4, 4, 5, 5, 6};
constexpr int kFillDining[] = {2, 2, 2, 4, 4, 5, 5, 6};

// Matches by object identity and keeps the order of the remaining entries, which the queue depends
// on because a customer's index is its place in line.
template <class T>
void RemoveFrom(std::vector<engine::Ref<T>>& list, const T* item) {
  list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& r) { return r.get() == item; }), list.end());
}

// Enums go in as plain numbers. The json object sorts its keys by name, so the logged text does
// not follow the order written here.
std::string RecordText(const SavedNormalCustomer& r) {
  const nlohmann::json j{{"id", static_cast<int>(r.id)},
                         {"currentState", static_cast<int>(r.currentState)},
                         {"position", {{"x", r.position.x}, {"y", r.position.y}, {"z", r.position.z}}},
                         {"selectedRecipeId", r.selectedRecipeId},
                         {"selectedTableId", r.selectedTableId},
                         {"selectedStoveId", r.selectedStoveId},
                         {"selectedFurnitureId", r.selectedFurnitureId}};
  return j.dump();
}

}  // namespace

void CustomerControllerNormal::Awake() {
  if (!customerController) customerController = GetComponent<CustomerController>();
  dataManager = Data();
  // The base height is read once, here, because queuePoint doubles as a moving marker: JoinQueue
  // and SendAllCustomersInQueueUpOnePosition shift it from slot to slot. Reading its y later would
  // add the slot offsets on top of each other.
  if (queuePoint) QUEUE_POINT_Y = queuePoint->position().y;
  for (const auto& table : tables) {
    if (!table) continue;
    table->InitTable();
    table->onMealFinished.AddListener(this, [this](const MealFinished& meal) { OnMealFinished(meal); });
  }
  for (const auto& stove : stoves) {
    if (!stove) continue;
    stove->InitStove_FirstTimeOfGame();
    stove->onDishServed.AddListener(this, [this](const DishServed& dish) { OnDishServed(dish); });
  }
  // Paired with the Cleanup call in OnDestroy.
  Utilities::GCHandler::Initialize(gameObject);
}

void CustomerControllerNormal::OnDestroy() { Utilities::GCHandler::Cleanup(); }

void CustomerControllerNormal::OnDishServed(const DishServed& dish) {
  // Only the customer the dish was cooked for, still at that stove, eats it.
  NormalCustomer* customer = dish.customer.get();
  if (customer != nullptr && dish.stove->customerThisStoveIsServing == customer) ServeMeal(customer, dish.recipeId);
}

void CustomerControllerNormal::OnMealFinished(const MealFinished& meal) {
  // One who has left meanwhile is not reported, nor is one who took the seat after it.
  NormalCustomer* diner = meal.diner.get();
  if (diner == nullptr || meal.table->customerIsServingByThis != diner || !diner->selectedTable) return;
  TableController* table = diner->selectedTable.get();
  // A table without a shell point of its own uses the table's position instead.
  const engine::Vector3 shellPoint =
      table->shellSpawnPoint ? table->shellSpawnPoint->position() : table->transform->position();
  diner->ReportMeal(table->TableId(), shellPoint);
}

// ---------------------------------------------------------------- transitions

void CustomerControllerNormal::Admit(NormalCustomer* customer) {
  TableController* table = GetAvailableTable();
  // A free table alone is not enough. While others wait, the newcomer lines up behind them and the
  // queue loop gives the table to the front, so nobody is overtaken at the door.
  if (table != nullptr && customersInQueue.empty()) {
    SeatAtTable(customer, table);
  } else if (IsQueueFull()) {
    // No room left in the line: the customer turns back at the door.
    customer->LeaveRestaurant(false);
  } else {
    AddOnce(customersInQueue, customer);
    // Sends the whole line to its slots, which also gives the newcomer its walk to the last one.
    SendAllCustomersInQueueUpOnePosition();
  }
}

void CustomerControllerNormal::TakeTable(NormalCustomer* customer, TableController* table) {
  // The link is made on both sides, table to customer and customer to table; FreeTable undoes
  // both. A customer restored in MovingToTable passes through here twice with the same table, once
  // from RespawnOldCustomers and once from SeatAtTable, so OnOccupied has to accept that repeat.
  table->OnOccupied(customer);
  customer->selectedTable = table;
}

void CustomerControllerNormal::SeatAtTable(NormalCustomer* customer, TableController* table) {
  if (table == nullptr) {
    customer->LeaveRestaurant(false);
    return;
  }
  // Returns before the table is touched, so it stays available for the next customer.
  if (customer->wasChasedOutByTroubleMaker) return;
  AddOnce(customersHaveTable, customer);
  customer->ChangeState(State::MovingToTable);
  TakeTable(customer, table);
  if (table->_customerSeatTransform) customer->MoveToAPosition(table->_customerSeatTransform->position());
}

void CustomerControllerNormal::JoinQueue(NormalCustomer* customer) {
  AddOnce(customersInQueue, customer);
  if (!queuePoint) return;
  // The index of the last place is the size minus one: the third customer in line gets slot 2. The
  // marker must be moved before the customer is sent to it.
  queuePoint->SetPosition(QueueSlot(static_cast<int>(customersInQueue.size()) - 1));
  customer->MoveToNextPointInQueue(queuePoint.get());
}

bool CustomerControllerNormal::ChooseStove(NormalCustomer* customer) {
  StoveController* stove = GetAvailableStove();
  if (stove == nullptr) return false;
  // This only notes the choice on the customer. The stove is not told, so another customer may
  // choose the same one before cooking starts.
  customer->selectedStove = stove;
  return true;
}

bool CustomerControllerNormal::StartCooking(NormalCustomer* customer) {
  StoveController* stove = customer->selectedStove.get();
  // Availability is tested again because ChooseStove reserved nothing. On false the customer's
  // state and order bubble are unchanged, so the call can be repeated or another stove chosen.
  if (stove == nullptr || !stove->IsAvailable()) return false;
  customer->ChangeState(State::Cooking);
  customer->ResetUI();  // the order bubble goes
  stove->PlayCookingAnimation(customer, customer->SelectedRecipeId());
  return true;
}

void CustomerControllerNormal::ServeMeal(NormalCustomer* customer, int recipeID) {
  TableController* table = customer->selectedTable.get();
  if (table == nullptr) return;
  // The stove's part is over once the dish is served, so a customer saved while eating is recorded
  // with stove id -1.
  customer->selectedStove = nullptr;
  customer->ChangeState(State::Eating);
  // A recipe of -1, as Resume passes for a restored diner, falls back to the customer's own order;
  // any other value is the dish the stove announced.
  table->PlayEatingAnim(recipeID == -1 ? customer->SelectedRecipeId() : recipeID,
                        engine::PoolRef<NormalCustomer>(table->customerIsServingByThis.get()));
}

void CustomerControllerNormal::FreeTable(NormalCustomer* customer) {
  TableController* table = customer->selectedTable.get();
  // Without a table nothing happens, not even the removal from customersHaveTable. Leave therefore
  // clears the lists itself as well.
  if (table == nullptr) return;
  table->Free();
  customer->selectedTable = nullptr;
  RemoveFrom(customersHaveTable, customer);
}

void CustomerControllerNormal::JoinHangout(NormalCustomer* customer) { AddOnce(customersHangout, customer); }

void CustomerControllerNormal::Leave(NormalCustomer* customer) {
  FreeTable(customer);
  customer->selectedStove = nullptr;
  // This removal covers customersLeave too, so it has to run before the add below; the other way
  // round the customer would end up on no list.
  RemoveCustomerFromAllCurrentLists(customer);
  AddOnce(customersLeave, customer);
}

void CustomerControllerNormal::Gone(NormalCustomer* customer) { RemoveFrom(customersLeave, customer); }

// Drops refs whose object no longer exists and keeps the order of the others. The queue methods
// run it before they count or dereference entries.
void CustomerControllerNormal::Prune(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
}

NormalCustomer* CustomerControllerNormal::SpawnCustomer(std::optional<CustomerID> id,
                                                        std::optional<engine::Vector3> position,
                                                        std::optional<State> state) {
  // Each argument left out gets its own default: a random normal id, a random door, and the
  // entering state. FillRestaurantWithCustomers relies on this to place a customer at a hangout
  // point with a random id.
  const CustomerID which = id ? *id : Customer::GetRandomCustomerId(CustomerData::TYPE_NORMAL);
  const engine::Vector3 at =
      position ? *position : (customerController ? customerController->GetARandomDoorPoint() : engine::Vector3{});
  const State start = state.value_or(State::JustEnterRestaurant);
  if (!customerController || !customerController->allCustomersPoolManager) return nullptr;
  // The cast turns both a null result and an object of another customer class into nullptr, so
  // callers must test what they get.
  auto* customer = dynamic_cast<NormalCustomer*>(customerController->allCustomersPoolManager->SpawnACustomer(which, at));
  if (customer == nullptr) return nullptr;
  if (customerController->customerSpawningParent) {
    customer->transform->SetParent(customerController->customerSpawningParent.get(), true);
  }
  customer->Init();
  customer->ChangeState(start);
  // Only a fresh arrival is sent in here. With any other start state the caller has to set the
  // customer going, as Resume and FillRestaurantWithCustomers do.
  if (start == State::JustEnterRestaurant) customer->GoIntoRestaurant();
  return customer;
}

engine::Vector3 CustomerControllerNormal::QueueSlot(int i) const {
  const float x = queuePoint ? queuePoint->position().x : 0.0f;
  // Slots run along y from the height stored in Awake: slot 0 stands at the base, slot 2 at base +
  // 2.22. The x may be read from the marker at any time, because moving it between slots leaves x
  // as it was.
  return {x, QUEUE_POINT_Y + DISTANCE_BETWEEN_CUSTOMER_IN_QUEUE * static_cast<float>(i), 0};
}

bool CustomerControllerNormal::IsQueueFull() {
  // Pruning first keeps vanished customers from holding a place: with a capacity of 3, three
  // entries of which one is gone count as 2, so the queue has room.
  Prune(customersInQueue);
  return queueCapacity > 0 && static_cast<int>(customersInQueue.size()) >= queueCapacity;
}

void CustomerControllerNormal::SendAllCustomersInQueueUpOnePosition() {
  Prune(customersInQueue);
  if (!queuePoint) return;
  for (std::size_t i = 0; i < customersInQueue.size(); ++i) {
    // One marker serves the whole line and has moved on by the next pass, so
    // MoveToNextPointInQueue must take its position during the call and not read it later.
    queuePoint->SetPosition(QueueSlot(static_cast<int>(i)));
    customersInQueue[i]->MoveToNextPointInQueue(queuePoint.get());
  }
}

void CustomerControllerNormal::StartLoopSendCustomersInQueueToTable() {
  // Stopping the previous loop keeps a second call from leaving two loops that both take customers
  // off the front.
  queueLoop_.Stop();
  queueLoop_ = StartCoroutine(LoopSendCustomersInQueueToTable());
}

engine::Routine CustomerControllerNormal::LoopSendCustomersInQueueToTable() {
  while (true) {
    // The wait stands at the top so that each continue below passes through it again; otherwise an
    // empty queue or a full room would spin without yielding. While tables stay free, one customer
    // is seated about every 1.5 + 0.2 = 1.7 seconds.
    co_await engine::WaitForSeconds{INTERVAL_CHECK_TO_SEND_CUSTOMER_IN_QUEUE_TO_TABLE};
    Prune(customersInQueue);
    if (customersInQueue.empty()) continue;
    TableController* table = GetAvailableTable();
    if (table == nullptr) continue;
    // The ref is copied before the erase, which destroys the list's own entry.
    engine::Ref<NormalCustomer> front = customersInQueue.front();
    customersInQueue.erase(customersInQueue.begin());
    // A chased-out customer gives up its turn without using the table; the next in line is tried
    // after another full interval.
    if (front->wasChasedOutByTroubleMaker) {
      front->LeaveRestaurant(true);
      continue;
    }
    SeatAtTable(front.get(), table);
    co_await engine::WaitForSeconds{DELAY_TO_MOVE_QUEUE_UP};
    // The queue may have changed during the delay, so the slots are worked out afresh from the
    // list as it is now.
    SendAllCustomersInQueueUpOnePosition();
  }
}

CustomerControllerNormal::FillCounts CustomerControllerNormal::FillCountsFor(int availableTables) {
  // With no free table, or more than the arrays cover, both counts are 0 and nobody is brought in.
  if (availableTables < 1 || availableTables > 8) return {};
  const auto i = static_cast<std::size_t>(availableTables - 1);
  return {kFillHangout[i], kFillDining[i]};
}

engine::Routine CustomerControllerNormal::FillRestaurantWithCustomers() {
  const DataManager* data = Data();
  if (data != nullptr && data->isPlayingTutorialHarvest) co_return;
  int available = 0;
  // Counted once, before anyone is spawned, so the customers who then take tables do not change
  // the numbers for this fill.
  for (const auto& table : tables) available += table && table->IsAvailable() ? 1 : 0;
  const FillCounts counts = FillCountsFor(available);
  for (int i = 0; i < counts.hangout; ++i) {
    if (hangoutPoints.empty()) break;
    const auto& point =
        hangoutPoints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(hangoutPoints.size())))];
    // A missing point uses up its turn: that pass brings no customer and is not made up for.
    if (!point) continue;
    // Spawning in the Hangout state skips the walk through the door, so Hangout has to be called
    // here.
    if (NormalCustomer* customer = SpawnCustomer(std::nullopt, point->position(), State::Hangout)) customer->Hangout();
  }
  for (int i = 0; i < counts.dining; ++i) {
    // The first diner comes at once and the others a second apart: 5 free tables bring 4 diners,
    // at 0, 1, 2 and 3 seconds. Each enters as an ordinary arrival.
    if (i > 0) co_await engine::WaitForSeconds{DELAY_TO_FILL_CUSTOMER_DINE_IN};
    SpawnCustomer();
  }
}

// Returns raw pointers, good only while the customers exist; use the result at once instead of
// keeping it across a wait.
std::vector<NormalCustomer*> CustomerControllerNormal::AllCustomers() const {
  std::vector<NormalCustomer*> out;
  for (const List* list : {&customersInQueue, &customersHaveTable, &customersHangout, &customersLeave}) {
    for (const auto& c : *list) {
      if (c) out.push_back(c.get());
    }
  }
  return out;
}

Restaurant::SavedNormalCustomer CustomerControllerNormal::Record(const NormalCustomer& customer) const {
  SavedNormalCustomer saved;
  // Assigning through the base reference fills just the shared part of the record; the fields of a
  // normal customer follow. An id of -1 means that the customer has no table, stove or furniture,
  // and RespawnOldCustomers skips such an id.
  static_cast<Restaurant::SavedCustomer&>(saved) = customer.CloneBase();
  saved.selectedRecipeId = customer.SelectedRecipeId();
  saved.selectedTableId = customer.selectedTable ? customer.selectedTable->TableId() : -1;
  saved.selectedStoveId = customer.selectedStove ? customer.selectedStove->StoveId() : -1;
  saved.selectedFurnitureId =
      customer.selectedFurniture ? static_cast<int>(customer.selectedFurniture->furnitureID) : -1;
  return saved;
}

void CustomerControllerNormal::SaveCustomers() {
  DataManager* data = Data();
  if (data == nullptr) return;
  // Each save replaces the previous one. The early return above leaves the old records alone when
  // there is no data.
  data->oldNormalCustomers.clear();
  for (NormalCustomer* c : AllCustomers()) data->oldNormalCustomers.push_back(Record(*c));
}

void CustomerControllerNormal::RespawnOldCustomers() {
  DataManager* data = Data();
  if (data == nullptr || data->oldNormalCustomers.empty()) return;
  // Works on a copy, so a change to the saved list during the spawns cannot upset the iteration,
  // and the sort does not reorder the saved data.
  std::vector<SavedNormalCustomer> records = data->oldNormalCustomers;
  // Higher state numbers are restored first. The sort must be stable: waiting customers share one
  // state and were saved front to back, so keeping their order lets JoinQueue rebuild the same
  // line.
  std::stable_sort(records.begin(), records.end(), [](const SavedNormalCustomer& a, const SavedNormalCustomer& b) {
    return static_cast<int>(a.currentState) > static_cast<int>(b.currentState);
  });
  for (const SavedNormalCustomer& record : records) {
    NormalCustomer* c = SpawnCustomer(record.id, record.position, record.currentState);
    if (c == nullptr) continue;
    Utilities::DebugUtil::Log("Respawn Old Customer: " + RecordText(Record(*c)));
    // A customer that just came in has already been sent on by the spawn
    // (to a table or into the queue); its record must not set it back.
    if (record.currentState != State::JustEnterRestaurant) c->Copy(record);
    if (record.selectedRecipeId != -1) {
      // The recipe is looked up in the current orderable list. If it is no longer there, the
      // customer comes back without one instead of keeping the saved choice.
      const ItemsInShop* recipe = data->GetARecipeInOrderableList(record.selectedRecipeId);
      if (recipe != nullptr) c->selectedRecipe = *recipe;
      else c->selectedRecipe.reset();
    }
    if (record.selectedTableId != -1) {
      // The table is linked before Resume, because SeatAtTable and ServeMeal there work from
      // selectedTable. An id that matches no table takes nothing.
      if (TableController* table = GetTableById(record.selectedTableId)) TakeTable(c, table);
    }
    if (record.selectedStoveId != -1) c->selectedStove = GetStoveById(record.selectedStoveId);
    if (record.selectedFurnitureId != -1) c->selectedFurniture = GetIncentiveFurnitureById(record.selectedFurnitureId);
    // Comes last, since the transitions use the recipe, table, stove and furniture set above.
    Resume(c, record.currentState);
  }
  // Emptied so that a second call does not bring the same customers in again.
  data->oldNormalCustomers.clear();
}

void CustomerControllerNormal::Resume(NormalCustomer* c, State state) {
  // A seated customer is on the tables' list again, with the table it saved.
  const bool seated = state >= State::OrderWasMade && state <= State::Eating;
  if (seated) AddOnce(customersHaveTable, c);
  switch (state) {
    case State::WaitingInLine: JoinQueue(c); break;
    // If the saved table was not found, the null table makes SeatAtTable send the customer out.
    case State::MovingToTable: SeatAtTable(c, c->selectedTable.get()); break;
    case State::OrderWasMade:
    case State::OrderConfirmNo: c->Order(); break;
    case State::OrderConfirmYes: c->StartServe(); break;
    case State::Cooking: c->AskToCook(); break;
    case State::Eating: ServeMeal(c, -1); break;
    case State::VisitingFurniture: c->VisitFurniture(); break;
    case State::Hangout: c->Hangout(); break;
    case State::LeaveRestaurant: c->LeaveRestaurant(false); break;
    // An entering customer needs nothing more, as SpawnCustomer has already sent it in.
    default: break;
  }
}

// Only forgets the customers: no object goes back to a pool, no table is freed and no state
// changes. Use Leave to take a single customer out properly.
void CustomerControllerNormal::ClearCustomers() {
  customersInQueue.clear();
  customersHaveTable.clear();
  customersHangout.clear();
  customersLeave.clear();
}

void CustomerControllerNormal::RemoveCustomerFromAllCurrentLists(NormalCustomer* customer) {
  for (List* list : {&customersInQueue, &customersHaveTable, &customersHangout, &customersLeave}) {
    RemoveFrom(*list, customer);
  }
}

TableController* CustomerControllerNormal::GetAvailableTable() const {
  // The first free table in list order wins, so the order of the list sets which tables fill
  // first.
  for (const auto& table : tables) {
    if (table && table->IsAvailable()) return table.get();
  }
  return nullptr;
}

StoveController* CustomerControllerNormal::GetAvailableStove() const {
  for (const auto& stove : stoves) {
    if (stove && stove->IsAvailable()) return stove.get();
  }
  return nullptr;
}

RestaurantFurnitureObject* CustomerControllerNormal::GetRandomIncentiveFurniture() const {
  // Active pieces are gathered before the draw, so a hidden or missing one can neither be picked
  // nor waste the draw.
  std::vector<RestaurantFurnitureObject*> active;
  for (const auto& piece : incentiveFurnitures) {
    if (piece && piece->gameObject->activeInHierarchy()) active.push_back(piece.get());
  }
  if (active.empty()) return nullptr;
  return active[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(active.size())))];
}

bool CustomerControllerNormal::AnyPayingIncentiveFurniture() const {
  return std::any_of(incentiveFurnitures.begin(), incentiveFurnitures.end(), [](const auto& piece) {
    return piece && piece->gameObject->activeInHierarchy() && piece->incentiveShellReward > 0;
  });
}

// Ignores whether the table is free, since a restored customer asks for the table it already had.
TableController* CustomerControllerNormal::GetTableById(int id) const {
  for (const auto& table : tables) {
    if (table && table->TableId() == id) return table.get();
  }
  return nullptr;
}

StoveController* CustomerControllerNormal::GetStoveById(int id) const {
  for (const auto& stove : stoves) {
    if (stove && stove->StoveId() == id) return stove.get();
  }
  return nullptr;
}

RestaurantFurnitureObject* CustomerControllerNormal::GetIncentiveFurnitureById(int id) const {
  for (const auto& piece : incentiveFurnitures) {
    // A piece that is switched off is not found, so a customer restored with its id comes back
    // with no furniture selected.
    if (piece && piece->gameObject->activeInHierarchy() && static_cast<int>(piece->furnitureID) == id) {
      return piece.get();
    }
  }
  return nullptr;
}

void CustomerControllerNormal::PayMoneyOnlyOne(engine::Transform* shellTransform, engine::Camera* theCamera) {
  engine::GameObject* item = SpawnMoneyItem(shellTransform);
  if (item == nullptr) return;
  // SpawnMoneyItem has already set the item's customerController when InitMoney runs.
  if (auto* money = item->GetComponent<MoneyEntity>()) money->InitMoney(theCamera);
}

engine::GameObject* CustomerControllerNormal::SpawnMoneyItem(engine::Transform* shellTransform) {
  if (!moneyPool || shellTransform == nullptr) return nullptr;
  engine::GameObject* item = moneyPool->Spawn(shellTransform->position(), moneyPool->transform);
  if (item == nullptr) {
    // Every money effect is in flight: this shell flies without one.
    engine::Log::Info(fmt::format("All {} money effects are in flight; this one is skipped.", moneyPool->capacity));
    return nullptr;
  }
  // The effect takes over the shell's rotation as well as its position.
  item->transform->SetRotation(shellTransform->rotation());
  if (auto* money = item->GetComponent<MoneyEntity>()) money->customerController = this;
  return item;
}

void CustomerControllerNormal::DeSpawnAnItem(engine::GameObject* item) {
  if (moneyPool && item != nullptr) moneyPool->Despawn(item);
}

void CustomerControllerNormal::DeSpawnAllItems() {
  if (moneyPool) moneyPool->DespawnAll();
}
