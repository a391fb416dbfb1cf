#pragma once
// The normal customers: their four lists (a customer in the restaurant is in
// exactly one), the queue at the entrance and the standing loop that sends
// its front to a free table, the first crowd when the restaurant opens, the
// save and restore when the player leaves and comes back, the lookups of
// tables, stoves and incentive furniture, and the money effect of a
// collected shell.
//
// Only this controller moves a customer from list to list and takes or frees
// a table or a stove for it (the transitions below); the tables and stoves
// announce a finished meal and a served dish, which it passes on to the
// customer concerned. A restored customer goes through the same transitions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "server/Records/CustomerID.h"
#include "server/SavedCustomers.h"

namespace engine {
class Camera;
class ObjectPool;
}  // namespace engine

class CustomerController;
class DataManager;
class NormalCustomer;
class TableController;
class StoveController;
class RestaurantFurnitureObject;
struct DishServed;
struct MealFinished;

// Shells the customers pay, handed to the restaurant's floor shells. A serve
// shell carries the server's serve id; an incentive shell the paying style.
struct ServeShell {
  engine::Vector3 from;
  engine::Vector3 target;  // the table's shell point
  int shell = 0;
  std::string shellServeId;
  Restaurant::CustomerID customerId = Restaurant::CustomerID::UNKNOWN;
};
struct IncentiveShell {
  engine::Vector3 from;
  engine::Vector3 target;  // the furniture's shell point
  int incentiveStyleId = 0;
  int incentiveShellReward = 0;
};

class CustomerControllerNormal : public engine::Component {
 public:
  using List = std::vector<engine::Ref<NormalCustomer>>;

  static constexpr float DISTANCE_BETWEEN_CUSTOMER_IN_QUEUE = 1.11f;
  static constexpr float INTERVAL_CHECK_TO_SEND_CUSTOMER_IN_QUEUE_TO_TABLE = 1.5f;
  static constexpr float DELAY_TO_FILL_CUSTOMER_DINE_IN = 1.0f;
  // After the front of the queue went to its table, before the others move up.
  static constexpr float DELAY_TO_MOVE_QUEUE_UP = 0.2f;

  List customersInQueue;
  List customersHaveTable;
  List customersHangout;
  List customersLeave;
  engine::Ref<engine::Transform> queuePoint;
  float QUEUE_POINT_Y = 0;
  // How many customers the room's queue holds (its slots from the front);
  // the clock waits while it is full, and a customer who finds it full turns
  // back. 0 leaves the queue unbounded.
  int queueCapacity = 0;
  std::vector<engine::Ref<engine::Transform>> hangoutPoints;
  std::vector<engine::Ref<TableController>> tables;
  std::vector<engine::Ref<StoveController>> stoves;
  std::vector<engine::Ref<RestaurantFurnitureObject>> incentiveFurnitures;
  engine::Ref<engine::ObjectPool> moneyPool;
  engine::Ref<CustomerController> customerController;
  engine::Ref<DataManager> dataManager;

  // Where the customers' shells go: the floor shells, when the restaurant has
  // them. Without a receiver a paid shell exists only on the server, which
  // keeps the serve for a later claim.
  std::function<void(const ServeShell&)> onServeShell;
  std::function<void(const IncentiveShell&)> onIncentiveShell;

  void Awake() override;
  void OnDestroy() override;

  NormalCustomer* SpawnCustomer(std::optional<Restaurant::CustomerID> id = std::nullopt,
                                std::optional<engine::Vector3> position = std::nullopt,
                                std::optional<Restaurant::State> state = std::nullopt);
  void StartLoopSendCustomersInQueueToTable();
  void SendAllCustomersInQueueUpOnePosition();
  engine::Routine FillRestaurantWithCustomers();
  // How many customers a fresh start brings for n free tables: hanging out, and dining.
  struct FillCounts {
    int hangout = 0;
    int dining = 0;
  };
  static FillCounts FillCountsFor(int availableTables);
  // Where queue slot i (0 = front) stands.
  engine::Vector3 QueueSlot(int i) const;
  // Every slot of the queue is taken.
  bool IsQueueFull();

  // The transitions. Admit: through the door, to a free table when nobody
  // waits, else into the queue, or back out when the queue is full.
  void Admit(NormalCustomer* customer);
  // Takes the table and walks to its seat (out again without a table).
  void SeatAtTable(NormalCustomer* customer, TableController* table);
  // Takes the last place of the queue and walks to it.
  void JoinQueue(NormalCustomer* customer);
  // Picks a free stove for the order; false when none is free.
  bool ChooseStove(NormalCustomer* customer);
  // Its chosen stove cooks its order; false when the stove is taken.
  bool StartCooking(NormalCustomer* customer);
  // Eats the dish (-1: its own recipe) at its table.
  void ServeMeal(NormalCustomer* customer, int recipeID);
  void FreeTable(NormalCustomer* customer);
  void JoinHangout(NormalCustomer* customer);
  // Off every list and table, onto the leaving list; Gone: back in its pool.
  void Leave(NormalCustomer* customer);
  void Gone(NormalCustomer* customer);

  // A customer as it is saved, and brought back as it was saved.
  Restaurant::SavedNormalCustomer Record(const NormalCustomer& customer) const;
  void SaveCustomers();
  void RespawnOldCustomers();
  void ClearCustomers();
  void RemoveCustomerFromAllCurrentLists(NormalCustomer* customer);

  TableController* GetAvailableTable() const;
  StoveController* GetAvailableStove() const;
  RestaurantFurnitureObject* GetRandomIncentiveFurniture() const;
  // Whether any active incentive furniture pays a visiting customer now.
  bool AnyPayingIncentiveFurniture() const;
  TableController* GetTableById(int id) const;
  StoveController* GetStoveById(int id) const;
  RestaurantFurnitureObject* GetIncentiveFurnitureById(int id) const;

  void PayMoneyOnlyOne(engine::Transform* shellTransform, engine::Camera* theCamera);
  engine::GameObject* SpawnMoneyItem(engine::Transform* shellTransform);
  void DeSpawnAnItem(engine::GameObject* item);
  void DeSpawnAllItems();

  // The furniture tutorial's customer hooks: this controller records no
  // tutorial customer, so they change nothing.
  void TutorialCustomerLeaves() {}
  void Tutorial_HideAll_SpawnedCustomers() { TutorialCustomerLeaves(); }
  void Game_LoadCustomerNormallyForTutorialUnlockRecipe() {}

  // Every customer in the four lists, in list order (queue, tables, hangout, leaving).
  std::vector<NormalCustomer*> AllCustomers() const;

 private:
  engine::Routine LoopSendCustomersInQueueToTable();
  // What the stoves and tables announce.
  void OnDishServed(const DishServed& dish);
  void OnMealFinished(const MealFinished& meal);
  static void Prune(List& list);
  // Takes the table for the customer, without walking there.
  static void TakeTable(NormalCustomer* customer, TableController* table);
  // Picks a restored customer up where it was saved: the transition that
  // brought it into that state.
  void Resume(NormalCustomer* customer, Restaurant::State state);
  engine::RoutineHandle queueLoop_;
};
