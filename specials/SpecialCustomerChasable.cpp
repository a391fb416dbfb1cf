/*
 * Handles special customers who can be driven out, and the contacts through which trouble-makers,
 * ink and the sweeper act on others. Player taps and sweeper hits both end in OnTapToChaseOut,
 * which raises tapCount until it reaches numberTapToChase and the customer leaves. The class also
 * lets its customer run at nearby normal customers, with chasing_ remembering that a run was
 * begun. The trigger parts at the end turn physics contacts into calls: one sends touched
 * customers away through CollideWithTroubleMaker, the other turns time spent touching the sweeper
 * into hits.
 */
#include "specials/SpecialCustomerChasable.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "restaurant/NormalCustomer.h"

using Restaurant::State;

// ---------------------------------------------------------------- SpecialCustomerChasable

void SpecialCustomerChasable::CalculateAttributes() {
  SpecialCustomer::CalculateAttributes();
  numberTapToChase = GetAttributeAsInt(number_tap_to_chase);
}

void SpecialCustomerChasable::GoIntoRestaurant() {
  SpecialCustomer::GoIntoRestaurant();
  HideChaseOutBar();
  ResetChaseData();
}

void SpecialCustomerChasable::Reset() {
  SpecialCustomer::Reset();
  ResetChaseData();
  // If this stayed set, the first search that finds nobody would be taken for the end of a run and
  // lead to HangOutElsewhere.
  chasing_ = false;
}

void SpecialCustomerChasable::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  SpecialCustomer::Hangout(shouldUpdateStayAtRestaurantTime);
  ShowChaseOutBar();
}

void SpecialCustomerChasable::LeaveRestaurant(bool isAngry) {
  SpecialCustomer::LeaveRestaurant(isAngry);
  HideChaseOutBar();
  ResetSpeed();
  // Every departure of a trouble-maker counts as chased out; the CHASE
  // report goes out when it reaches the door.
  _clickChase = true;
  engine::Messenger::Broadcast(RestaurantEvent::SweeperSuccessChasingOutTroubleMaker);
}

void SpecialCustomerChasable::OnClick() {
  SpecialCustomer::OnClick();
  if (!canClick) return;
  engine::Ref<SpecialCustomerChasable> self(this);
  // The tap counts when the press action runs, not at the click. By then the customer may be gone
  // or may have left Hangout, so the reference is checked here and the state in OnTapToChaseOut.
  Press(gameObject, [self] {
    if (self && self->isIntroComicPlayed && self->isIntroDialogPlayed) self->OnTapToChaseOut();
  });
}

float SpecialCustomerChasable::ChaseFill() const {
  // With no taps required there is nothing to divide by: the bar is empty before the first tap and
  // full after it.
  if (numberTapToChase <= 0) return tapCount > 0 ? 1.0f : 0.0f;
  return std::min(1.0f, static_cast<float>(tapCount) / static_cast<float>(numberTapToChase));
}

void SpecialCustomerChasable::OnTapToChaseOut() {
  // Taps and hits count only while he hangs out, so late ones on a customer who is in another
  // state change nothing.
  if (currentState != State::Hangout) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Chirashi_Punching);
  ++tapCount;
  // Filled before the check below, so the last tap shows a full bar. With 5 taps needed, the third
  // gives 0.6 and the fifth gives 1 and sends him off.
  if (chaseOutBarFillImg) chaseOutBarFillImg->SetFillAmount(ChaseFill());
  if (tapCount >= numberTapToChase) LeaveRestaurant(false);
}

void SpecialCustomerChasable::OnHitBySweeper() { OnTapToChaseOut(); }

void SpecialCustomerChasable::ShowChaseOutBar() {
  if (chaseOutBarGo) chaseOutBarGo->SetActive(true);
  // A count restored by CopySpecial has not touched the bar, so the fill is brought up to date
  // here.
  if (tapCount > 0 && chaseOutBarFillImg) chaseOutBarFillImg->SetFillAmount(ChaseFill());
}

void SpecialCustomerChasable::HideChaseOutBar() {
  if (chaseOutBarGo) chaseOutBarGo->SetActive(false);
}

void SpecialCustomerChasable::ResetChaseData() {
  tapCount = 0;
  if (chaseOutBarFillImg) chaseOutBarFillImg->SetFillAmount(0);
}

engine::Vector3 SpecialCustomerChasable::ClampPositionToRoom(engine::Vector3 p) const {
  // std::clamp requires each minimum to be no greater than its maximum, so both room bounds must
  // be set properly before this is called. z passes through unchanged.
  return {std::clamp(p.x, roomMinBounds.x, roomMaxBounds.x), std::clamp(p.y, roomMinBounds.y, roomMaxBounds.y), p.z};
}

NormalCustomer* SpecialCustomerChasable::GetNearestCustomer() {
  const engine::Vector3 at = transform->position();
  // The array is reused between searches, so old entries are cleared first. Its size also caps how
  // many colliders one search can consider.
  colliders.fill(nullptr);
  const int found = engine::Physics2D::OverlapCircleNonAlloc({at.x, at.y}, detectionRadius, colliders, customerLayer);
  NormalCustomer* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < found; ++i) {
    engine::Collider2D* c = colliders[static_cast<std::size_t>(i)];
    if (c == nullptr || !c->gameObject->activeInHierarchy()) continue;
    auto* customer = c->gameObject->GetComponent<NormalCustomer>();
    if (customer == nullptr || customer->wasChasedOutByTroubleMaker) continue;
    const State s = customer->currentState;
    // Customers in other states are not run at, however close they are.
    if (s != State::MovingToTable && s != State::VisitingFurniture && s != State::Hangout) continue;
    const engine::Vector3 p = customer->transform->position();
    const float d = engine::Vector2::Distance({at.x, at.y}, {p.x, p.y});
    // Strictly less, so of two customers at the same distance the one found first is kept.
    if (d < best) {
      best = d;
      nearest = customer;
    }
  }
  return nearest;
}

void SpecialCustomerChasable::ChaseNearestCustomerOrHangout() {
  if (NormalCustomer* target = GetNearestCustomer()) {
    chasing_ = true;
    SpeedUp();
    // The goal is where the customer stands now. It does not follow him; a later call searches
    // again and may pick someone else.
    MoveToAPosition(ClampPositionToRoom(target->transform->position()));
    return;
  }
  if (chasing_) {
    // A seated customer's body keeps him from ever getting within reach of
    // the spot he ran at: he would stand there pressing on for good.
    chasing_ = false;
    HangOutElsewhere();
    return;
  }
  ContinueHangout();
}

Restaurant::SavedSpecialCustomer SpecialCustomerChasable::Clone() const {
  Restaurant::SavedSpecialCustomer saved = SpecialCustomer::Clone();
  saved.tapCount = tapCount;
  return saved;
}

void SpecialCustomerChasable::CopySpecial(const Restaurant::SavedSpecialCustomer& record) {
  SpecialCustomer::CopySpecial(record);
  tapCount = record.tapCount;
}

// ---------------------------------------------------------------- CollideWithTroubleMaker

void CollideWithTroubleMaker::Awake() {
  // Fills in only what was not assigned beforehand. A reference that is still null makes the
  // matching call below do nothing.
  if (!customerMovement) customerMovement = gameObject->GetComponent<NormalCustomer>();
  if (!specialCustomer) specialCustomer = gameObject->GetComponent<SpecialCustomer>();
}

void CollideWithTroubleMaker::WasChaseOutByBrutus() {
  if (customerMovement) customerMovement->OnBeChasedBySpecialCustomer();
}

void CollideWithTroubleMaker::SpecialCustomer_WasChaseOutBySpecialCustomer() {
  if (specialCustomer) specialCustomer->OnBeChaseOutBySpecialCustomer();
}

void CollideWithTroubleMaker::WasChaseOutByInk() {
  // Ink does not ask which kind of customer it touched: both calls are made, and the one without a
  // reference has no effect.
  WasChaseOutByBrutus();
  SpecialCustomer_WasChaseOutBySpecialCustomer();
}

// ---------------------------------------------------------------- trigger parts

void TroubleMaker_CollideAndChaseOutCustomers::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other == nullptr) return;
  auto* target = other->gameObject->GetComponent<CollideWithTroubleMaker>();
  if (target == nullptr) return;
  if (other->CompareTag(CustomerTag)) {
    target->WasChaseOutByBrutus();
  } else if (other->CompareTag(SpecialCustomerTag)) {
    target->SpecialCustomer_WasChaseOutBySpecialCustomer();
  }
}

void TroubleMaker_CollideWithSweeper::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other == nullptr || !other->CompareTag(SweeperTag)) return;
  // Each touching trigger is remembered by its id, so that OnTriggerExit2D can tell when the last
  // one has let go.
  touching_.insert(other->GetInstanceID());
  // The step of first contact counts towards the stay as well.
  OnTriggerStay2D(other);
}

void TroubleMaker_CollideWithSweeper::OnTriggerStay2D(engine::Collider2D* other) {
  if (other == nullptr || !other->CompareTag(SweeperTag)) return;
  // The sweeper may touch with several triggers at once: one step's time counts once.
  const float now = engine::Time::fixedTime();
  if (now == lastStep_) return;
  lastStep_ = now;
  _stayTime += engine::Time::fixedDeltaTime();
  // The small margin makes up for rounding: a sum of many float steps can end a hair below
  // TapDuration and would otherwise cost one more step.
  if (_stayTime + 1e-4f < TapDuration) return;
  // Starts the next hit from zero, so a sweeper that keeps touching hits once per TapDuration.
  _stayTime = 0;
  for (SpecialCustomerChasable* c : {brutusTheBully.get(), crankyInky.get(), greedyCrowley.get()}) {
    if (c != nullptr) c->OnHitBySweeper();
  }
}

void TroubleMaker_CollideWithSweeper::OnTriggerExit2D(engine::Collider2D* other) {
  // The sweeper has let go once none of its triggers touches any part of this one.
  if (other != nullptr && !other->CompareTag(SweeperTag)) return;
  if (other != nullptr) touching_.erase(other->GetInstanceID());
  // A null collider is treated as a full release. Otherwise the time gathered so far is kept while
  // any sweeper trigger still touches.
  if (other == nullptr || touching_.empty()) {
    touching_.clear();
    _stayTime = 0;
  }
}
