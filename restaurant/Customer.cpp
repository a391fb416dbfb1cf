/*
 * Drives the shared life of a customer: set up once in Awake, reset at every enable, then walked
 * by the navigation agent. MoveToAPosition starts a walk by setting isOnPath, and from then on
 * Update turns the sprite and checks for arrival each frame. What arrival means depends on
 * currentState; in this base class only a leaving customer reacts, by going back through the
 * controller. WatchTheWay is a separate step for derived classes that handles customers held up by
 * others.
 */
#include "restaurant/Customer.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "frame/Services.h"
#include "frame/Utilities/ListUtils.h"
#include "restaurant/CustomerController.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "server/DataManager.h"

using Restaurant::CustomerID;

// Built on first call and shared from then on, so the returned reference stays good for the whole
// run.
const std::vector<CustomerID>& Customer::specialCustomerIds() {
  static const std::vector<CustomerID> ids{CustomerID::SkipperTheMusician, CustomerID::TomDravsy,
                                           CustomerID::BrutusTheBully,     CustomerID::GreedyCrowley,
                                           CustomerID::CrankyInky,         CustomerID::xXDivaDaisyXx,
                                           CustomerID::GullyThePostBird,   CustomerID::OwlbertBrainwick};
  return ids;
}

const std::vector<CustomerID>& Customer::normalCustomerIds() {
  static const std::vector<CustomerID> ids = [] {
    std::vector<CustomerID> out;
    // Two ranges of enum values, 1 to 22 and 31 to 35, make 27 ids; 23 to 30 are left out.
    for (int i = 1; i <= 22; ++i) out.push_back(static_cast<CustomerID>(i));
    for (int i = 31; i <= 35; ++i) out.push_back(static_cast<CustomerID>(i));
    return out;
  }();
  return ids;
}

const std::vector<CustomerID>& Customer::badCustomerIds() {
  // These three are in the special list as well, so IsSpecialCustomer is also true for a bad
  // customer.
  static const std::vector<CustomerID> ids{CustomerID::BrutusTheBully, CustomerID::GreedyCrowley,
                                           CustomerID::CrankyInky};
  return ids;
}

bool Customer::IsSpecialCustomer(CustomerID id) {
  const auto& ids = specialCustomerIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Customer::IsBadCustomer(CustomerID id) {
  const auto& ids = badCustomerIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CustomerID Customer::GetRandomCustomerId(const std::string& type) {
  const DataManager* data = Data();
  if (data == nullptr) return CustomerID::UNKNOWN;
  std::vector<const CustomerData*> ofType;
  for (const CustomerData& c : data->profileData.customers) {
    if (c.type == type) ofType.push_back(&c);
  }
  // Leaves before the draw, which would have no entry to pick from.
  if (ofType.empty()) return CustomerID::UNKNOWN;
  return ofType[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ofType.size())))]->IdEnum();
}

void Customer::Awake() {
  if (RestaurantSceneMaster* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>()) {
    customerController = master->customerController;
  }
  SetUpAgent();
}

void Customer::OnEnable() {
  // Pooled objects are enabled again for each visit, so what the last one left behind is cleared
  // here rather than in Awake.
  Reset();
}

void Customer::SetUpAgent() {
  if (!agent) return;
  // The agent must not turn the object; facing is done by mirroring the sprite in
  // FlipHorizontalIfNeeded.
  agent->updateRotation = false;
  agent->updateUpAxis = false;
  agent->angularSpeed = 100;
  agent->speed = NormalSpeed();
}

void Customer::Update() {
  if (!isOnPath) return;
  FlipHorizontalIfNeeded();
  // Arrival does not clear isOnPath here, so OnReachedDestination runs every frame while the
  // customer stands at its goal. An override must bear repeated calls or clear the flag itself.
  if (IsReachedDestination()) OnReachedDestination();
}

void Customer::OnReachedDestination() {
  if (currentState == State::LeaveRestaurant) OnDeSpawn();
}

void Customer::PlayAnimation(CustomerAnimType type) {
  for (const CustomerAnim& anim : anims) {
    // Every entry of the wanted type is shown and the rest hidden; a type with no entry leaves
    // none showing.
    if (anim.spriteRenderer) anim.spriteRenderer->gameObject->SetActive(anim.type == type);
  }
}

void Customer::ChangeState(State state) { currentState = state; }

void Customer::MoveToAPosition(engine::Vector3 target) {
  // GetRandomAHangoutPoint returns an empty vector when it has no point, and this drops it without
  // starting a walk. It also means that the world origin itself cannot be a target.
  if (target.SqrMagnitude() < kZeroTarget) return;
  isOnPath = true;
  if (agent) agent->SetDestination(target);
}

void Customer::MoveToAPositionRandomly() { MoveToAPosition(GetRandomAHangoutPoint()); }

engine::Vector3 Customer::GetRandomAHangoutPoint() {
  const auto* points = HangingOutPoints();
  if (points == nullptr || points->empty()) return {};
  using Ref = engine::Ref<engine::Transform>;
  // The last point is passed along so that the customer heads for a different one.
  Ref next = Utilities::ListUtils::GetRandomItem<Ref>(*points, lastHangingOutPoint);
  // With a single point there is no other one: the customer goes back to it.
  if (!next) next = Utilities::ListUtils::GetRandomItem<Ref>(*points);
  if (!next) return {};
  lastHangingOutPoint = next;
  return next->position();
}

void Customer::ContinueHangout() {
  // While more than 0.5 remains of the walk the customer carries on, so this can be called each
  // frame.
  if (!agent || agent->remainingDistance() > StopDistance) return;
  HangOutElsewhere();
}

void Customer::HangOutElsewhere() {
  ResetSpeed();
  // The old path is dropped first; if no hangout point is found, the customer stays put instead of
  // finishing the former walk.
  if (agent) agent->ResetPath();
  MoveToAPositionRandomly();
}

// Diners standing in the way (queued, looking at furniture, held near their
// own point) never step aside, and the crowd steers round them only where
// there is room: a queue reaching across the deck or up the passage walls it
// off, and in the doorway those leaving and those coming in hold each other.
// A customer held so for a while walks on with a thin body, which slips
// between them (and, shouldering, pushes through where there is no gap); it
// takes its own back once it gets there or sets off anew.
bool Customer::WatchTheWay(bool shoulder) {
  const engine::Vector3 end = agent->destination();
  const float left = agent->remainingDistance();
  // A new state or an end moved by more than 0.1 (0.01 squared) counts as a new walk.
  // StopSqueezing must run before the fields are set, because it clears watchedState_ and
  // heldFor_.
  if (currentState != watchedState_ || (end - watchedEnd_).SqrMagnitude() > 0.01f) {
    StopSqueezing();
    watchedState_ = currentState;
    watchedEnd_ = end;
    nearest_ = left;
    return false;
  }
  // Progress is measured from the last mark, so slow steps add up. With nearest_ at 4.0, 3.8 is
  // not yet progress, but 3.7 is, being below 3.75. Progress restarts the clock but keeps a
  // thinned body thin.
  if (left < nearest_ - HeldProgress) {
    nearest_ = left;
    heldFor_ = 0;
    return false;
  }
  heldFor_ += engine::Time::deltaTime();
  // The isSqueezing test keeps squeezeFrom_ from being overwritten with the thin radius on later
  // frames, which would lose the real one. The min leaves a body that is already thinner as it is.
  if (heldFor_ >= HeldSeconds && !isSqueezing()) {
    squeezeFrom_ = agent->radius;
    agent->radius = std::min(agent->radius, SqueezeRadius);
    agent->avoidOthers = !shoulder;
  }
  // True after 1.5 + 5 = 6.5 seconds without progress, that is 5 seconds after squeezing began.
  return heldFor_ >= HeldSeconds + SettleSeconds;
}

void Customer::StopSqueezing() {
  watchedState_ = State::Unknonwn;
  heldFor_ = 0;
  // With no squeeze under way squeezeFrom_ is 0, and writing it back would leave the agent without
  // a radius.
  if (!isSqueezing()) return;
  if (agent) {
    agent->radius = squeezeFrom_;
    agent->avoidOthers = true;
  }
  squeezeFrom_ = 0;
}

bool Customer::IsReachedDestination() const {
  // While a path is still being worked out, the customer does not count as arrived.
  if (!agent || !agent->isOnNavMesh() || agent->pathPending()) return false;
  if (agent->remainingDistance() > agent->stoppingDistance) return false;
  // Being within the stopping distance is not enough: it must also have no path left or be
  // standing still.
  return !agent->hasPath() || agent->velocity().SqrMagnitude() == 0.0f;
}

void Customer::FlipHorizontalIfNeeded() {
  if (!agent || !animationContainer || !agent->isOnNavMesh()) return;
  // Below a speed of about 0.32 (0.1 squared) the facing is kept, so small shoves do not make the
  // sprite flicker.
  if (agent->velocity().SqrMagnitude() <= 0.1f) return;
  const engine::Vector3 to = agent->steeringTarget() - transform->position();
  const float length = to.Magnitude();
  if (length <= 0) return;
  // Unmirrored art faces left. Heading by (3, 4) gives 0.6, above 0, so x is scaled by -1;
  // straight up gives 0 and stays unmirrored.
  animationContainer->SetLocalScale(to.x / length > 0 ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1});
}

void Customer::ResetFlip() {
  if (animationContainer) animationContainer->SetLocalScale({1, 1, 1});
}

void Customer::SpeedUp() {
  if (agent && agent->speed != FastSpeed) agent->speed = FastSpeed;
}

void Customer::ResetSpeed() {
  if (!agent) return;
  const float normal = NormalSpeed();
  if (agent->speed != normal) agent->speed = normal;
}

void Customer::LeaveRestaurant(bool /*isAngry*/) {
  // This state is what makes arrival at the door despawn the customer. Without a controller the
  // state still changes, but no walk starts.
  ChangeState(State::LeaveRestaurant);
  if (customerController) MoveToAPosition(customerController->GetARandomDoorPoint());
}

engine::Routine Customer::CO_LeaveRestaurant(float delay, bool isAngry) {
  // The customer keeps its old state during the wait, and the virtual LeaveRestaurant then runs
  // any override.
  co_await engine::WaitForSeconds{delay};
  LeaveRestaurant(isAngry);
}

void Customer::OnDeSpawn() {
  if (customerController) customerController->DespawnCustomer(id, gameObject);
}

void Customer::Init() {
  if (canvas && customerController) canvas->worldCamera = customerController->mainCamera;
}

// The id and currentState are not touched here. ResetUI is the hook through which derived classes
// clear their own display.
void Customer::Reset() {
  isOnPath = false;
  StopSqueezing();  // a body thinned on its last visit is its own again
  ResetSpeed();
  ResetUI();
}

void Customer::GoIntoRestaurant() { PlayAnimation(CustomerAnimType::IDLE); }

Restaurant::SavedCustomer Customer::CloneBase() const {
  Restaurant::SavedCustomer saved;
  saved.id = id;
  saved.currentState = currentState;
  saved.position = transform->position();
  return saved;
}

// The saved position is not applied, although CloneBase records it; placing the customer is left
// to the caller or an override.
void Customer::Copy(const Restaurant::SavedCustomer& record) {
  id = record.id;
  currentState = record.currentState;
}
