/*
 * Runs a normal customer's visit as a state machine: queue, table, order, meal, furniture visits
 * or hangout, and the way out. Arrivals drive it through OnReachedDestination, while coroutines do
 * the waiting: for the server's answer, a free stove or a stay at a piece of furniture. Tables,
 * stoves and the customer lists belong to CustomerControllerNormal, which this class asks and
 * informs. LeaveRestaurant ends a visit from any point and stops the pending coroutines, so that
 * none of them acts on a customer already on its way out.
 */
#include "restaurant/NormalCustomer.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/nav/Navigation.h"
#include "engine/pool/PoolRef.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/GCHandler.h"
#include "frame/Services.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/OrderFoodNode.h"
#include "restaurant/RestaurantController.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Internet/InternetUtils.h"

using Restaurant::State;

namespace {
// The sprite set's states, and the parameters that choose them.
constexpr const char* kMoving = "Moving";
constexpr const char* kSeated = "Seated";
constexpr const char* kEating = "Eating";
}  // namespace

// Null while no controller is set, so callers test the result before using it.
CustomerControllerNormal* NormalCustomer::Normal() const {
  return customerController ? customerController->customerControllerNormal.get() : nullptr;
}

const std::vector<engine::Ref<engine::Transform>>* NormalCustomer::HangingOutPoints() const {
  CustomerControllerNormal* normal = Normal();
  return normal != nullptr ? &normal->hangoutPoints : nullptr;
}

float NormalCustomer::NormalSpeed() const {
  return engine::Random::Range(static_cast<float>(MIN_SPEED), static_cast<float>(MAX_SPEED));
}

void NormalCustomer::Awake() {
  Customer::Awake();
  Utilities::GCHandler::Initialize(gameObject);
}

void NormalCustomer::OnDestroy() { Utilities::GCHandler::Cleanup(); }

void NormalCustomer::Update() {
  Customer::Update();
  if (!gameObject->activeInHierarchy()) return;  // gone through the door this frame
  // Held on its way (a queue up the passage, others coming the other way),
  // it squeezes and shoulders past.
  if (isOnPath && agent && agent->isOnNavMesh() && !agent->pathPending()) WatchTheWay(true);
  else StopSqueezing();
  ShowLook();
}

// Standing, walking, seated at the table or eating: the look follows what it does.
void NormalCustomer::ShowLook() {
  if (!animator) return;
  // The limit applies to the squared speed: 0.01 means 0.1 units per second. A customer held up on
  // its path therefore looks as if it is standing.
  const bool moving = isOnPath && agent && agent->velocity().SqrMagnitude() > 0.01f;
  // Compares by the order of the State enum: a state inserted between OrderWasMade and Cooking
  // would count as seated too.
  const bool seated = currentState >= State::OrderWasMade && currentState <= State::Cooking;
  animator->SetBool(kMoving, moving);
  animator->SetBool(kSeated, seated && !moving);
  animator->SetBool(kEating, currentState == State::Eating);
}

// Wipes everything the last visit left, since the object is used again for another customer. A
// table, recipe or chased-out flag that survived would steer the next visit.
void NormalCustomer::Reset() {
  Customer::Reset();
  currentNumberReachedHangoutPoint = 0;
  currentNumberVisitedFurniture = 0;
  idServe.clear();
  isForTutorial = false;
  wasChasedOutByTroubleMaker = false;
  canServeOrder = false;
  selectedTable = nullptr;
  selectedRecipe.reset();
  selectedFurniture = nullptr;
  selectedStove = nullptr;
  ChangeState(State::Unknonwn);
}

void NormalCustomer::ResetUI() {
  if (bubble) bubble->Hide();
}

void NormalCustomer::Init() {
  Customer::Init();
  isForTutorial = false;
  // Both limits are drawn anew for each visit, so customers differ in how long they stay.
  MAX_NUM_HANGOUT_POINT = engine::Random::Range(1, 4);
  MAX_NUM_FURNITURE_TO_VISIT = engine::Random::Range(1, 4);
  ChangeState(State::JustEnterRestaurant);
}

void NormalCustomer::GoIntoRestaurant() {
  Customer::GoIntoRestaurant();
  if (CustomerControllerNormal* normal = Normal()) normal->Admit(this);
}

void NormalCustomer::MoveToNextPointInQueue(engine::Transform* point) {
  // A chased-out customer ignores the queue; moving up would replace its leaving state with
  // WaitingInLine and keep it inside.
  if (wasChasedOutByTroubleMaker || point == nullptr) return;
  ChangeState(State::WaitingInLine);
  MoveToAPosition(point->position());
}

// What an arrival means depends on the state, so the state has to be set before the move starts.
// States without a case of their own just end the path.
void NormalCustomer::OnReachedDestination() {
  switch (currentState) {
    case State::WaitingInLine:
      isOnPath = false;
      break;
    case State::MovingToTable:
      isOnPath = false;
      if (isForTutorial) {
        ResetSpeed();
        // The tutorial's order skips the server, and the arrival itself advances the tutorial.
        Tutorial_OrderNotcheckAvailability();
        engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      } else {
        Order();
      }
      break;
    case State::VisitingFurniture:
      isOnPath = false;
      coPayIncentive.Stop();
      coPayIncentive = StartCoroutine(CO_PayIncentive());
      break;
    case State::Hangout:
      ++currentNumberReachedHangoutPoint;
      // The arrival is counted before the test: with a limit of 3, the first two arrivals send the
      // customer on to another point and the third sends it out.
      if (currentNumberReachedHangoutPoint >= MAX_NUM_HANGOUT_POINT) {
        LeaveRestaurant(false);
      } else {
        MoveToAPositionRandomly();
      }
      break;
    case State::LeaveRestaurant:
      isOnPath = false;
      OnDeSpawn();
      break;
    default:
      isOnPath = false;
      break;
  }
}

// The door is a horizontal line: a y equal to DOOR_Y already counts as behind it.
bool NormalCustomer::IsBehindDoor() const { return transform->position().y >= DOOR_Y; }

void NormalCustomer::LoadImageToRecipeAndShowBubble(int recipeID) {
  if (!bubble) return;
  bubble->LoadRecipeImage(recipeID);
  bubble->ShowOrder();
}

void NormalCustomer::Order() {
  // An order still in progress is stopped first, so one customer never asks for two meals at once.
  coOrder_.Stop();
  coOrder_ = StartCoroutine(CO_Order());
}

// Settles the recipe, shows it in the bubble and asks the server whether it can be served. The
// answer leads either to CO_Serve or to CO_ServeFail, which keeps asking.
engine::Routine NormalCustomer::CO_Order() {
  if (IsBehindDoor() || !selectedTable) {
    LeaveRestaurant(false);
    co_return;
  }
  // A valid recipe chosen earlier is kept, so ordering again does not change the dish; otherwise a
  // random orderable one is drawn.
  if (!selectedRecipe || !IsValidRecipeId(selectedRecipe->id)) {
    DataManager* data = Data();
    const ItemsInShop* recipe = data != nullptr ? data->GetRandomARecipeInOrderableList() : nullptr;
    if (recipe != nullptr) selectedRecipe = *recipe;
    else selectedRecipe.reset();
  }
  ChangeState(State::OrderWasMade);
  LoadImageToRecipeAndShowBubble(SelectedRecipeId());
  // Starts as a refusal: with no API, a code other than 200 or a negative answer, the customer
  // goes the CO_ServeFail way.
  canServeOrder = false;
  if (APICaller* api = Api()) {
    const auto answer = co_await api->CheckCanServeRecipe(SelectedRecipeId());
    canServeOrder = answer.code == 200 && answer.data.canServe;
  }
  // A customer sent out while the server was asked does not go on serving.
  if (currentState != State::OrderWasMade) co_return;
  if (canServeOrder) coHandlerServe = StartCoroutine(CO_Serve());
  else coHandlerServe = StartCoroutine(CO_ServeFail());
}

// Runs two things side by side: a timer that makes the customer leave and a poll that waits for
// the dish to become servable. If the poll succeeds first, CO_Serve stops the timer. A tutorial
// customer gets no timer and waits as long as it takes.
engine::Routine NormalCustomer::CO_ServeFail() {
  ChangeState(State::OrderConfirmNo);
  if (bubble) bubble->ShowInvalidIcon();
  if (!isForTutorial) {
    const DataManager* data = Data();
    // The longest wait comes from the data manager, or is 15 seconds without one.
    const float wait = static_cast<float>(data != nullptr ? data->GetMaxTimeCustomerWaitForOrder() : 15);
    coHandleLeaveRestaurant.Stop();
    coHandleLeaveRestaurant = StartCoroutine(CO_LeaveRestaurant(wait, true));
  }
  co_await CO_CheckOrderContinously();
  coHandlerServe = StartCoroutine(CO_Serve());
}

// Returns only once the order can be served. Giving up is not decided here: LeaveRestaurant stops
// the coroutine from outside.
engine::Routine NormalCustomer::CO_CheckOrderContinously() {
  while (true) {
    co_await engine::WaitForSeconds{INTERVAL_CHECK_ORDER};
    if (currentState != State::LeaveRestaurant && selectedTable && selectedRecipe) {
      if (APICaller* api = Api()) {
        const auto answer = co_await api->CheckCanServeRecipe(SelectedRecipeId());
        canServeOrder = answer.code == 200 && answer.data.canServe;
      }
    }
    if (canServeOrder) co_return;
  }
}

engine::Routine NormalCustomer::CO_Serve() {
  if (bubble) bubble->HideInvalidIcon();
  ChangeState(State::OrderConfirmYes);
  coHandlerServe.Stop();
  // Ends the timer started by CO_ServeFail; left running, it would send the customer away while
  // its meal is being prepared.
  coHandleLeaveRestaurant.Stop();
  co_await CO_FindStoveContinuously();
  AskToCook();
}

// Tries for a stove, then waits INTERVAL_FIND_STOVE before the next try. A stove that is already
// selected ends the search at once.
engine::Routine NormalCustomer::CO_FindStoveContinuously() {
  CustomerControllerNormal* normal = Normal();
  while (!selectedStove) {
    if (normal != nullptr && normal->ChooseStove(this)) break;
    co_await engine::WaitForSeconds{INTERVAL_FIND_STOVE};
  }
}

void NormalCustomer::AskToCook() {
  CustomerControllerNormal* normal = Normal();
  if (normal != nullptr && normal->StartCooking(this)) return;
  // Taken by another customer since it was found: look for a stove again.
  selectedStove = nullptr;
  // The stove had to be cleared before this restart, because the search accepts any selected stove
  // and would return the refused one again.
  coHandlerServe = StartCoroutine(CO_Serve());
}

void NormalCustomer::Eat(int recipeID) {
  if (CustomerControllerNormal* normal = Normal()) normal->ServeMeal(this, recipeID);
}

// Reports the eaten meal and passes the shell from the answer to the controller. Success, refusal,
// missing network and missing recipe all end alike: the table is freed, then the customer goes on
// to the furniture. A path without that ending would keep the table occupied.
void NormalCustomer::ReportMeal(int tableID, engine::Vector3 shellPoint) {
  const int recipeID = SelectedRecipeId();
  APICaller* api = Api();
  if (!IsValidRecipeId(recipeID) || api == nullptr) {
    FreeTable();
    VisitFurniture();
    return;
  }
  // An answer that comes after this visit ended reaches nobody.
  engine::PoolRef<NormalCustomer> self(this);
  auto failed = [self] {
    if (!self) return;
    self->FreeTable();
    self->VisitFurniture();
  };
  // Without network the report is not sent and no answer will come: the
  // customer goes on at once, as after a refused report.
  const bool offline = InternetUtils::IsInternetNotAvailable();
  api->ServeRecipe(
      static_cast<int>(id), tableID, recipeID,
      [self, shellPoint](const ServeRecipeItemData& answer) {
        if (!self) return;
        // Stored before the events go out, so listeners already find the serve id on the customer.
        self->idServe = answer.shellServeID;
        engine::Messenger::Broadcast(RestaurantEvent::CustomerServed);
        CustomerControllerNormal* normal = self->Normal();
        if (normal != nullptr && normal->onServeShell) {
          normal->onServeShell(ServeShell{self->transform->position(), shellPoint, answer.shell, answer.shellServeID,
                                          self->id});
        }
        if (self->isForTutorial) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
        self->FreeTable();
        self->VisitFurniture();
      },
      failed);
  if (offline) failed();
}

void NormalCustomer::FreeTable() {
  if (CustomerControllerNormal* normal = Normal()) normal->FreeTable(this);
}

void NormalCustomer::VisitFurniture() {
  CustomerControllerNormal* normal = Normal();
  // Nothing pays a visit: the customer would wander from piece to piece for ever.
  if (normal == nullptr || !normal->AnyPayingIncentiveFurniture()) {
    LeaveRestaurant(false);
    return;
  }
  // A piece that is already selected is kept; CO_PayIncentive clears it when a new one is due.
  if (!selectedFurniture) selectedFurniture = normal->GetRandomIncentiveFurniture();
  if (!selectedFurniture) {
    LeaveRestaurant(false);
    return;
  }
  ChangeState(State::VisitingFurniture);
  if (selectedFurniture->incentivePoint) MoveToAPosition(selectedFurniture->incentivePoint->position());
  // The count rises only at pieces with a reward above 0, so a customer whose first piece paid
  // nothing joins again on its next visit.
  if (currentNumberVisitedFurniture == 0) normal->JoinHangout(this);
}

// Waits at the piece, pays its reward and either leaves or picks the next piece. With a limit of
// 2, the customer leaves after the second rewarding piece; pieces without a reward do not count.
engine::Routine NormalCustomer::CO_PayIncentive() {
  const DataManager* data = Data();
  co_await engine::WaitForSeconds{data != nullptr ? data->timeCustomerStayForIncentiveSec : 0.0f};
  // Read after the wait, so a style changed in the meantime pays its new reward.
  RestaurantFurnitureObject* furniture = selectedFurniture.get();
  if (furniture != nullptr && furniture->incentiveShellReward > 0) {
    CustomerControllerNormal* normal = Normal();
    if (normal != nullptr && normal->onIncentiveShell) {
      const engine::Vector3 target =
          furniture->shellSpawnPoint ? furniture->shellSpawnPoint->position() : furniture->transform->position();
      normal->onIncentiveShell(
          IncentiveShell{transform->position(), target, furniture->incentiveStyleID, furniture->incentiveShellReward});
    }
    ++currentNumberVisitedFurniture;
    if (currentNumberVisitedFurniture >= MAX_NUM_FURNITURE_TO_VISIT) {
      LeaveRestaurant(false);
      // Going on to VisitFurniture would overwrite the leaving state.
      co_return;
    }
  }
  selectedFurniture = nullptr;
  VisitFurniture();
}

void NormalCustomer::Hangout() {
  if (wasChasedOutByTroubleMaker) return;
  ChangeState(State::Hangout);
  MoveToAPositionRandomly();
  if (CustomerControllerNormal* normal = Normal()) normal->JoinHangout(this);
}

// Hands the customer's departure to the controller, or drops table and stove itself when there is
// none. CO_Order and CO_PayIncentive call this from inside, so it may stop the coroutine it runs
// in; they do nothing more after the call.
void NormalCustomer::LeaveRestaurant(bool isAngry) {
  Customer::LeaveRestaurant(isAngry);
  if (CustomerControllerNormal* normal = Normal()) {
    normal->Leave(this);
  } else {
    selectedTable = nullptr;
    selectedStove = nullptr;
  }
  if (bubble) {
    if (isAngry) bubble->ShowAngry();
    else bubble->Hide();
  }
  coOrder_.Stop();
  coHandlerServe.Stop();
  coHandleLeaveRestaurant.Stop();
  coPayIncentive.Stop();
}

void NormalCustomer::OnDeSpawn() {
  if (bubble) bubble->Hide();
  if (CustomerControllerNormal* normal = Normal()) normal->Gone(this);
  Customer::OnDeSpawn();
}

// Protects customers that are entering, queueing, being served, eating or already leaving. Others,
// such as those in Hangout, VisitingFurniture or MovingToTable, can be chased.
bool NormalCustomer::IsStateCannotBeChased(State state) {
  switch (state) {
    case State::JustEnterRestaurant:
    case State::WaitingInLine:
    case State::OrderWasMade:
    case State::OrderConfirmNo:
    case State::OrderConfirmYes:
    case State::Cooking:
    case State::Eating:
    case State::LeaveRestaurant:
      return true;
    default:
      return false;
  }
}

void NormalCustomer::OnBeChasedBySpecialCustomer() {
  if (IsStateCannnotBeChased()) return;
  if (engine::Application::isDebugBuild()) {
    Utilities::DebugUtil::LogWarning(fmt::format("{0} was chased out in state {1}", gameObject->name,
                                                 static_cast<int>(currentState)));
  }
  // Keeps later calls to MoveToNextPointInQueue and Hangout from drawing the customer back in;
  // Reset clears it for the next visit.
  wasChasedOutByTroubleMaker = true;
  LeaveRestaurant(true);
}

// Places a fixed order with the invalid icon and without asking the server. Nothing here starts
// the serving: the customer stays in OrderWasMade until StartServe or Tutorial_ChangeToNormal
// moves it on.
void NormalCustomer::Tutorial_OrderNotcheckAvailability() {
  ItemsInShop recipe;
  recipe.id = TUTORIAL_RECIPE_ID;
  selectedRecipe = recipe;
  LoadImageToRecipeAndShowBubble(TUTORIAL_RECIPE_ID);
  if (bubble) bubble->ShowInvalidIcon();
  ChangeState(State::OrderWasMade);
}

void NormalCustomer::Tutorial_ChangeToNormal() {
  isForTutorial = false;
  ResetSpeed();
  // Only an order still open is placed again, this time with the server check; the tutorial's
  // recipe is kept if its id is valid.
  if (currentState == State::OrderWasMade) Order();
}

void NormalCustomer::Copy(const Restaurant::SavedCustomer& record) { Customer::Copy(record); }

// Enters the serving stage directly, without the server check of CO_Order.
void NormalCustomer::StartServe() { coHandlerServe = StartCoroutine(CO_Serve()); }
