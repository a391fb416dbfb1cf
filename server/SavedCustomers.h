#pragma once
// The restaurant's customers as kept in the player data while the player is
// away from the restaurant (in memory only, never written to storage). The
// restaurant makes these records when it is left and resumes its customers
// from them when it is entered again; they live with the player data, which
// sits below the restaurant.
#include <cstdint>

#include "engine/Math.h"
#include "server/Records/CustomerID.h"

namespace Restaurant {

// What a customer is doing; shared by normal and special customers.
enum class State : int {
  Unknonwn = -1,  // reset, not in play
  JustEnterRestaurant = 0,
  WaitingInLine = 1,
  MovingToTable = 2,
  OrderWasMade = 3,
  OrderConfirmNo = 4,
  OrderConfirmYes = 5,
  Cooking = 6,
  Eating = 7,
  VisitingFurniture = 8,
  Idle = 20,
  MoveToWaitingPoint = 21,
  WaitingForInteract = 22,
  UsingEffect = 23,
  Hangout = 100,
  LeaveRestaurant = 9999,
};

struct SavedCustomer {
  CustomerID id = CustomerID::UNKNOWN;
  State currentState = State::Unknonwn;
  engine::Vector3 position;  // world position
};

// Each id is -1 when the customer has none.
struct SavedNormalCustomer : SavedCustomer {
  int selectedRecipeId = -1;
  int selectedTableId = -1;      // the table's furnitureID
  int selectedStoveId = -1;      // the stove's kitchen furnitureID
  int selectedFurnitureId = -1;  // the incentive furniture's furnitureID
};

struct SavedSpecialCustomer : SavedCustomer {
  bool isHangoutable = false;
  bool isUsingEffect = false;
  bool canClick = false;
  bool isIntroPlayed = false;
  float stayAtRestaurantTime = 0;
  int tapCount = 0;  // chase taps so far; 0 for customers that cannot be chased
  std::int64_t visitId = 0;  // the visit the server handed out; 0: none yet
};

}  // namespace Restaurant
