#pragma once
// A normal customer's life, the main loop of the game: walk in, queue, take
// a table, order a recipe the server says can be served, wait for a stove
// to cook it, eat, report the serve (which pays a shell), visit incentive
// furniture that pays more shells, and leave. States advance
// JustEnterRestaurant -> WaitingInLine -> MovingToTable -> OrderWasMade ->
// (OrderConfirmNo ->) OrderConfirmYes -> Cooking -> Eating ->
// VisitingFurniture -> LeaveRestaurant; any state can lead out.
// Its place on the controller's lists and its table and stove are the
// normal customers' controller's to change (CustomerControllerNormal): the
// customer asks it, and hears from it when its dish or meal is done.
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "restaurant/Customer.h"
#include "server/Records/ShopRecords.h"

class OrderFoodNode;
class TableController;
class StoveController;
class RestaurantFurnitureObject;
class CustomerControllerNormal;
namespace engine {
class Animator;
}

class NormalCustomer : public Customer {
 public:
  static constexpr float INTERVAL_FIND_STOVE = 2.0f;
  static constexpr float INTERVAL_CHECK_ORDER = 7.0f;
  static constexpr int MIN_SPEED = 3;
  static constexpr int MAX_SPEED = 4;
  // At or above this y the customer is outside the room, behind the door.
  static constexpr float DOOR_Y = -1.69f;
  // The recipe the furniture tutorial's customer orders.
  static constexpr int TUTORIAL_RECIPE_ID = 53;

  engine::Ref<OrderFoodNode> bubble;
  // The sprite set's animator: standing, walking, seated or eating.
  engine::Ref<engine::Animator> animator;
  engine::RoutineHandle coPayIncentive;
  engine::RoutineHandle coHandlerServe;
  engine::RoutineHandle coHandleLeaveRestaurant;
  int currentNumberReachedHangoutPoint = 0;
  int MAX_NUM_HANGOUT_POINT = 1;
  int currentNumberVisitedFurniture = 0;
  int MAX_NUM_FURNITURE_TO_VISIT = 1;
  bool canServeOrder = false;
  bool wasChasedOutByTroubleMaker = false;
  engine::Ref<TableController> selectedTable;
  std::optional<ItemsInShop> selectedRecipe;  // a copy: the profile's list may change meanwhile
  engine::Ref<RestaurantFurnitureObject> selectedFurniture;
  engine::Ref<StoveController> selectedStove;
  std::string idServe;
  bool isForTutorial = false;

  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  float NormalSpeed() const override;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void GoIntoRestaurant() override;
  void LeaveRestaurant(bool isAngry) override;
  void OnDeSpawn() override;
  void Init() override;
  void Reset() override;
  void ResetUI() override;
  void Copy(const Restaurant::SavedCustomer& record) override;

  void MoveToNextPointInQueue(engine::Transform* point);
  void Order();
  // Asks for its chosen stove to cook; looks for a stove again when it is taken.
  void AskToCook();
  // Eats at its table; -1: its own recipe.
  void Eat(int recipeID);
  // Its meal at table `tableID` is over: reports the serve, whose shell lands
  // on `shellPoint`, then gives the table up and visits furniture.
  void ReportMeal(int tableID, engine::Vector3 shellPoint);
  void FreeTable();
  void VisitFurniture();
  void Hangout();
  void OnBeChasedBySpecialCustomer();
  bool IsStateCannnotBeChased() const { return IsStateCannotBeChased(currentState); }
  static bool IsStateCannotBeChased(State state);
  bool IsBehindDoor() const;
  void LoadImageToRecipeAndShowBubble(int recipeID);
  void OnReachWaitingQueue() { isOnPath = false; }
  void Tutorial_OrderNotcheckAvailability();
  void Tutorial_ChangeToNormal();
  // Starts looking for a stove again (a restored customer whose order was accepted).
  void StartServe();

  // The ordered recipe's id, -1 without one.
  int SelectedRecipeId() const { return selectedRecipe ? selectedRecipe->id : -1; }
  static bool IsValidRecipeId(int id) { return id != 0 && id != -1; }

  engine::Routine CO_Order();
  engine::Routine CO_Serve();
  engine::Routine CO_ServeFail();
  engine::Routine CO_CheckOrderContinously();
  engine::Routine CO_FindStoveContinuously();
  engine::Routine CO_PayIncentive();

 protected:
  void OnReachedDestination() override;

 private:
  CustomerControllerNormal* Normal() const;
  void ShowLook();
  engine::RoutineHandle coOrder_;
};
