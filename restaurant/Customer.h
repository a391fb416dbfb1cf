#pragma once
// The base of every customer in the restaurant: a pooled object that walks
// on the navigation mesh (movement, arrival, facing the way it walks), plays
// one of its sprite sets, leaves through a door and gives itself back to its
// pool. Normal customers (NormalCustomer) and special customers
// (SpecialCustomer) derive from it.
//
// Identity: each customer taken from a pool gets a number of its own
// (`serial`); lists find and remove customers by that number, never by id
// and position, so two customers of one kind standing side by side are
// never taken for each other.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "server/Records/CustomerID.h"
#include "server/SavedCustomers.h"

namespace engine {
class Canvas;
class NavMeshAgent;
class SpriteRenderer;
class Animator;
}  // namespace engine

class CustomerController;

enum class CustomerAnimType : int { IDLE = 0, SING = 1, LIVESTREAM = 2, SPEW_SHELL = 3, DRINK = 4 };

struct CustomerAnim {
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  CustomerAnimType type = CustomerAnimType::IDLE;
};

class Customer : public engine::Component {
 public:
  using CustomerID = Restaurant::CustomerID;
  using State = Restaurant::State;

  static constexpr float StopDistance = 0.5f;
  // Held this long on its way without coming this much nearer, it squeezes
  // past those in its way (diners standing still never step aside, and
  // walkers meeting head-on where there is room for one hold each other).
  static constexpr float HeldSeconds = 1.5f;
  static constexpr float HeldProgress = 0.25f;
  // The body it squeezes past with, until it gets there or sets off anew.
  static constexpr float SqueezeRadius = 0.05f;
  // Held this much longer even so, it is as far as it gets.
  static constexpr float SettleSeconds = 5.0f;
  static constexpr float FastSpeed = 7.5f;
  // Squared distance below which a target counts as "no target".
  static constexpr float kZeroTarget = 1e-10f;

  static const std::vector<CustomerID>& specialCustomerIds();
  static const std::vector<CustomerID>& normalCustomerIds();
  static const std::vector<CustomerID>& badCustomerIds();

  engine::Ref<CustomerController> customerController;
  engine::Ref<engine::Transform> animationContainer;
  engine::Ref<engine::Canvas> canvas;
  std::vector<CustomerAnim> anims;
  CustomerID id = CustomerID::UNKNOWN;
  State currentState = State::Unknonwn;
  engine::Ref<engine::NavMeshAgent> agent;
  bool isOnPath = false;
  engine::Ref<engine::Transform> lastHangingOutPoint;

  // New each time the customer is taken from its pool (its object's spawn
  // generation); what outlives one visit holds it as an engine::PoolRef.
  std::uint64_t serial() const { return gameObject->spawnGeneration(); }

  // The points it wanders between (none in the base).
  virtual const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const { return nullptr; }
  virtual float NormalSpeed() const { return 3.5f; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  virtual void GoIntoRestaurant();
  virtual void LeaveRestaurant(bool isAngry);
  virtual void OnDeSpawn();
  virtual void Init();
  virtual void Reset();
  virtual void ResetUI() {}
  // Id and state from a saved record.
  virtual void Copy(const Restaurant::SavedCustomer& record);
  Restaurant::SavedCustomer CloneBase() const;

  void SetUpAgent();
  void PlayAnimation(CustomerAnimType type);
  void ChangeState(State state = State::Unknonwn);
  void MoveToAPosition(engine::Vector3 target);
  void MoveToAPositionRandomly();
  engine::Vector3 GetRandomAHangoutPoint();
  void ContinueHangout();
  // Sets off for another hangout point now, at its own pace.
  void HangOutElsewhere();
  bool IsReachedDestination() const;
  void FlipHorizontalIfNeeded();
  void ResetFlip();
  void SpeedUp();
  void ResetSpeed();
  engine::Routine CO_LeaveRestaurant(float delay, bool isAngry);

  // It is squeezing past others who hold it on its way.
  bool isSqueezing() const { return squeezeFrom_ > 0; }

  static bool IsSpecialCustomer(CustomerID id);
  static bool IsBadCustomer(CustomerID id);
  // A uniformly random customer of the profile whose type is `type`
  // ("normal" or "special"); UNKNOWN when the profile lists none.
  static CustomerID GetRandomCustomerId(const std::string& type);

 protected:
  // Called once per frame while walking, when the destination is reached.
  virtual void OnReachedDestination();
  // Follows the walk under way (call it each frame while walking): squeezes
  // past when held, and true once it is held for good. Squeezing with
  // `shoulder`, it also steers round nobody and shoulders through those in
  // its way (a queue standing across its way leaves no gap to steer into).
  bool WatchTheWay(bool shoulder);
  void StopSqueezing();

 private:
  // The walk watched: its state and end, the nearest it came, and how long
  // it has come no nearer.
  State watchedState_ = State::Unknonwn;
  engine::Vector3 watchedEnd_;
  float nearest_ = 0;
  float heldFor_ = 0;
  // Its body's radius before it squeezed; 0 while it walks as it is.
  float squeezeFrom_ = 0;
};
