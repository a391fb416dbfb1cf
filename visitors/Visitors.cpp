/*
 * Gives the visiting customers their own acts on top of SpecialCustomer: what a tap does, how long
 * they stay and what has to be undone when they go. The SpecialUpdate overrides count down
 * stayAtRestaurantTime, which is refilled when a new phase starts, and LeaveRestaurant ends the
 * visit. The musician's view calls Sing on him directly, while Owlbert and the bird learn that
 * theirs has closed through Messenger events. The musician and Daisy share one arrival rate, kept
 * in order by two flags in DataManager.
 */
#include "visitors/Visitors.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/CooldownView.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "floor/ShellOnGround.h"
#include "specials/SpecialScene.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"

using Restaurant::CustomerID;
using Restaurant::State;

namespace {

using PointRef = engine::Ref<engine::Transform>;
using Points = std::vector<PointRef>;

// The customer's waiting point in the special-customer controller.
engine::Vector3 WaitingPointOf(const SpecialCustomer& c, PointRef CustomerControllerSpecial::*point) {
  // The pointer to member lets each class name its own field while the checks stay in one place.
  // Without a controller, or with the point unset, the result is a default Vector3.
  const CustomerControllerSpecial* controller = c.Controller();
  const PointRef* p = controller != nullptr ? &(controller->*point) : nullptr;
  return p != nullptr && *p ? (*p)->position() : engine::Vector3{};
}

// Returns the controller's own list, not a copy, so the pointer must not outlive the controller;
// null when there is none.
const Points* HangoutPointsOf(const SpecialCustomer& c, Points CustomerControllerSpecial::*points) {
  const CustomerControllerSpecial* controller = c.Controller();
  return controller != nullptr ? &(controller->*points) : nullptr;
}

void PlayLightClick() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button_light);
}

// A rewarded ad or the musician's offer is on screen: the countdowns wait.
bool OfferOrAdShowing(const SpecialCustomer& c) {
  const AdsManager* ads = Ads();
  if (ads != nullptr && ads->isRewardedAdShowing) return true;
  return c.customerController && c.customerController->IsWatchAdPopupShowing;
}

// Counts the phase down; true once it is over.
bool CountDown(SpecialCustomer& c) {
  // The test is for zero or less because a frame rarely lands on zero: with 0.010 s left and a
  // frame of 0.016 s the value becomes -0.006. The caller must act on true, as nothing here
  // refills the time.
  c.stayAtRestaurantTime -= engine::Time::deltaTime();
  return c.stayAtRestaurantTime <= 0;
}

// Wanders between the hangout points until the act's time is up, then leaves.
void HangOutUntilTimeIsUp(SpecialCustomer& c) {
  // Time runs only in the Hangout state, so walking in or waiting for the first tap costs nothing
  // of the act.
  if (c.currentState != State::Hangout) return;
  if (CountDown(c)) {
    c.isUsingEffect = false;
    c.LeaveRestaurant(false);
    return;
  }
  c.ContinueHangout();
}

// Guards the rate before it reaches DataManager. Zero, a negative value or NaN fails the
// comparison, is logged under the visitor's name and leaves the customers arriving as before.
bool Usable(float rate, const char* who) {
  if (rate > 0) return true;
  engine::Log::Warning(fmt::format("{0}: no positive customer_flow_update_direct; the arrival interval stays.", who));
  return false;
}

}  // namespace

// ---------------------------------------------------------------- Skipper the Musician

engine::Vector3 SkipperTheMusician::WaitingPoint() const {
  return WaitingPointOf(*this, &CustomerControllerSpecial::waitingPoint_Skipper);
}

// When his intro ends the offer opens by itself, without another tap. Each listener added here
// needs its match in RemoveListeners.
void SkipperTheMusician::AddListeners() {
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneSkipper, this, &SkipperTheMusician::ShowAdDialog);
}
void SkipperTheMusician::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneSkipper, this, &SkipperTheMusician::ShowAdDialog);
}

void SkipperTheMusician::Init(const std::vector<CustomerAttribute>& attributes) {
  SpecialCustomer::Init(attributes);
  // Set after the base Init. SpecialUpdate uses it to count his waiting time only if his comic had
  // already been played, so a first meeting is not cut short.
  isSeenAlready = isIntroComicPlayed;
}

void SkipperTheMusician::CalculateAttributes() {
  SpecialCustomer::CalculateAttributes();
  newCustomerSpawnRate = GetAttributeAsFloat(customer_flow_update_direct);
}

void SkipperTheMusician::OnReachWaitingPoint() {
  SpecialCustomer::OnReachWaitingPoint();
  // The same field later holds the singing time; Sing overwrites what is left of the wait.
  stayAtRestaurantTime = waitTime;
}

void SkipperTheMusician::OnClick() {
  SpecialCustomer::OnClick();
  if (isUsingEffect || !canClick) return;
  PlayLightClick();
  engine::Ref<SkipperTheMusician> self(this);
  Press(gameObject, [self] {
    // Checked when the press calls back, not at the tap. If part of the intro is still to come,
    // IntroDoneSkipper opens the offer instead.
    if (self && self->isIntroComicPlayed && self->isIntroDialogPlayed) self->ShowAdDialog();
  });
}

void SkipperTheMusician::ShowAdDialog() {
  // The intro event can reach him in other states than a tap does, so singing and leaving are
  // ruled out here again.
  if (isUsingEffect || currentState == State::LeaveRestaurant) return;
  ViewManager* views = Views();
  if (views == nullptr) return;
  // The view reads this parameter back as SpecialCustomer*, so it is stored under that base type
  // and not as SkipperTheMusician*.
  views->Show(ViewId::SkipperTheMusicianView,
              {{GameView::SkipperTheMusicianView::SkipperObject, static_cast<SpecialCustomer*>(this)}});
}

// Starts the act: taps are closed, the time is refilled if asked, and the state change makes
// SpecialUpdate count the song. With false he sings for whatever time is left.
void SkipperTheMusician::Sing(bool shouldUpdateStayAtRestaurantTime) {
  isUsingEffect = true;
  canClick = false;
  HideStar();
  PlayAnimation(CustomerAnimType::SING);
  if (shouldUpdateStayAtRestaurantTime) stayAtRestaurantTime = activeTime;
  ChangeState(State::UsingEffect);
  ApplyNewCustomerSpawnRate_BySkipper();
}

void SkipperTheMusician::ApplyNewCustomerSpawnRate_BySkipper() {
  if (!Usable(newCustomerSpawnRate, "Skipper the Musician")) return;
  if (DataManager* data = Data()) data->SpawnRateChangeBy_SkipperMusician(newCustomerSpawnRate);
}

// Counts in two phases, the song and the wait of a musician already met. The early return keeps
// the remaining time unchanged while an ad or the offer is on screen, so he cannot walk off in the
// middle of it.
void SkipperTheMusician::SpecialUpdate() {
  if (OfferOrAdShowing(*this)) return;
  const bool counting =
      currentState == State::UsingEffect || (currentState == State::WaitingForInteract && isSeenAlready);
  if (counting && CountDown(*this)) LeaveRestaurant(false);
}

void SkipperTheMusician::OnLeave() {
  isUsingEffect = false;
  ResetSpawnRate();
}

// Undoes his rate, at most once, because his own flag is cleared first. If Daisy's flag is also
// set, the cached rate is not restored yet; her ResetSpawnRate then finds both flags clear and
// restores it. Whoever leaves last puts the rate back.
void SkipperTheMusician::ResetSpawnRate() {
  DataManager* data = Data();
  if (data == nullptr || !data->spawnRateChangedBy_SkipperMusician) return;
  data->spawnRateChangedBy_SkipperMusician = false;
  if (!data->spawnRateChangedBy_DivaDaisy) data->ResetCustomerSpawnRateToCache();
}

// ---------------------------------------------------------------- Diva Daisy

engine::Vector3 DivaDaisy::WaitingPoint() const {
  return WaitingPointOf(*this, &CustomerControllerSpecial::waitingPoint_DivaDaisy);
}

const std::vector<engine::Ref<engine::Transform>>* DivaDaisy::HangingOutPoints() const {
  return HangoutPointsOf(*this, &CustomerControllerSpecial::hangoutPoints_DivaDaisy);
}

void DivaDaisy::AddListeners() {
  // The end of her intro starts the livestream directly; she needs no offer or view.
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneDiva, this, &DivaDaisy::Hangout);
}
void DivaDaisy::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneDiva, this, &DivaDaisy::Hangout);
}

void DivaDaisy::CalculateAttributes() {
  SpecialCustomer::CalculateAttributes();
  newCustomerSpawnRate = GetAttributeAsFloat(customer_flow_update_direct);
}

// Starts the whole act in one go: time, arrival rate, animation and the livestream event, and then
// the base Hangout for the wandering. SpecialUpdate ends it when the time is up.
void DivaDaisy::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  isUsingEffect = true;
  canClick = false;
  if (shouldUpdateStayAtRestaurantTime) stayAtRestaurantTime = activeTime;
  DivaDaisy_ChangeSpawnRate();
  PlayAnimation(CustomerAnimType::LIVESTREAM);
  engine::Messenger::Broadcast(RestaurantEvent::DivaDaisyLivestream);
  SpecialCustomer::Hangout(shouldUpdateStayAtRestaurantTime);
}

void DivaDaisy::DivaDaisy_ChangeSpawnRate() {
  DataManager* data = Data();
  // The musician's rate is in force: hers does not stack on it.
  if (data == nullptr || data->spawnRateChangedBy_SkipperMusician) return;
  if (!Usable(newCustomerSpawnRate, "Diva Daisy")) return;
  data->SpawnRateChangeBy_DivaDaisy(newCustomerSpawnRate);
}

void DivaDaisy::SpecialUpdate() { HangOutUntilTimeIsUp(*this); }

void DivaDaisy::OnLeave() {
  // The counterpart of DivaDaisyLivestream, sent on leaving so that listeners can end what that
  // event started.
  engine::Messenger::Broadcast(RestaurantEvent::DivaDaisyLeft);
  ResetSpawnRate();
}

// Mirrors the musician's version with the flags swapped. If she gave way to his rate and never set
// her own flag, this returns early and leaves his rate alone.
void DivaDaisy::ResetSpawnRate() {
  DataManager* data = Data();
  if (data == nullptr || !data->spawnRateChangedBy_DivaDaisy) return;
  data->spawnRateChangedBy_DivaDaisy = false;
  if (!data->spawnRateChangedBy_SkipperMusician) data->ResetCustomerSpawnRateToCache();
}

// ---------------------------------------------------------------- Tom Dravsy

engine::Vector3 TomDravsy::WaitingPoint() const {
  return WaitingPointOf(*this, &CustomerControllerSpecial::waitingPoint_Dravsy);
}

const std::vector<engine::Ref<engine::Transform>>* TomDravsy::HangingOutPoints() const {
  return HangoutPointsOf(*this, &CustomerControllerSpecial::hangoutPoints_Dravsy);
}

void TomDravsy::AddListeners() {
  engine::Messenger::AddListener(RestaurantEvent::IntroDoneDravsy, this, &TomDravsy::Hangout);
}
void TomDravsy::RemoveListeners() {
  engine::Messenger::RemoveListener(RestaurantEvent::IntroDoneDravsy, this, &TomDravsy::Hangout);
}

void TomDravsy::Hangout(bool shouldUpdateStayAtRestaurantTime) {
  if (shouldUpdateStayAtRestaurantTime) stayAtRestaurantTime = activeTime;
  // Unlike Daisy, he stays open to taps while he wanders, as tapping him is the act. This also
  // reopens taps after one made before his intro was done, which closed them without starting a
  // spew.
  canClick = true;
  SpecialCustomer::Hangout(shouldUpdateStayAtRestaurantTime);
}

void TomDravsy::SpecialUpdate() { HangOutUntilTimeIsUp(*this); }

void TomDravsy::OnClick() {
  SpecialCustomer::OnClick();
  if (!canClick) return;
  // Until the spew is over (or, before his intro ends, until it does).
  canClick = false;
  PlayLightClick();
  engine::Ref<TomDravsy> self(this);
  Press(gameObject, [self] {
    // The coroutine is what sets canClick again, so when the intro is unfinished no spew starts
    // and taps stay closed until Hangout.
    if (self && self->isIntroComicPlayed && self->isIntroDialogPlayed) self->StartCoroutine(self->SpewShells());
  });
}

// canClick stays false from the tap to the last line here, so two spews cannot overlap. The wait
// sets both the length of the animation and the shortest time between spews.
engine::Routine TomDravsy::SpewShells() {
  PlayAnimation(CustomerAnimType::SPEW_SHELL);
  SpawnShells();
  co_await engine::WaitForSeconds{DEBOUNCE_TIME};
  PlayAnimation(CustomerAnimType::IDLE);
  canClick = true;
}

// Returns the number drawn, which is how many spawns were tried; SpawnShell makes nothing when the
// pool is absent or gives no shell.
int TomDravsy::SpawnShells() {
  const int n = engine::Random::Range(kMinShells, kMaxShells + 1);
  for (int i = 0; i < n; ++i) SpawnShell();
  return n;
}

void TomDravsy::SpawnShell() {
  ShellOnGroundPoolManager* floor = ShellOnGroundPoolManager::Instance();
  if (floor == nullptr) return;
  const engine::Vector3 at = transform->position();
  // Each shell draws its own offset from his position, so a handful spreads out instead of piling
  // up. Depth is kept from him. The visit id goes with the shell, tying it to this visit.
  const engine::Vector3 point{at.x + engine::Random::Range(kSpewMinX, kSpewMaxX),
                              at.y + engine::Random::Range(kSpewMinY, kSpewMaxY), at.z};
  if (ShellOnGroundItem* shell = floor->SpawnShell_(point)) shell->ShellMade_BySpecialCustomerDravsy(visitId);
}

// ---------------------------------------------------------------- Owlbert

engine::Vector3 OwlbertBrainwick::WaitingPoint() const {
  return WaitingPointOf(*this, &CustomerControllerSpecial::waitingPoint_OwlbertBrainwick);
}

void OwlbertBrainwick::AddListeners() {
  engine::Messenger::AddListener(UIEvent::ClosingOwlbertView, this, &OwlbertBrainwick::OnEndInteractOwlbert);
}
void OwlbertBrainwick::RemoveListeners() {
  engine::Messenger::RemoveListener(UIEvent::ClosingOwlbertView, this, &OwlbertBrainwick::OnEndInteractOwlbert);
}

void OwlbertBrainwick::OnReachWaitingPoint() {
  SpecialCustomer::OnReachWaitingPoint();
  stayAtRestaurantTime = waitTime;
}

// Drops the last visit's view and its seen-open mark, so a later visit does not judge its quiz by
// the old one.
void OwlbertBrainwick::Reset() {
  SpecialCustomer::Reset();
  quiz_ = nullptr;
  quizSeenOpen_ = false;
}

void OwlbertBrainwick::SpecialUpdate() {
  if (currentState == State::UsingEffect) {
    const bool open = quiz_ && quiz_->activeInHierarchy();
    // A view just asked for may not be active yet, so closed counts as over only after it has been
    // seen open once. Example: closed, open, closed on three updates makes him leave on the third,
    // not the first. With no view at all he leaves at once. This backs up the closing event.
    if (open) quizSeenOpen_ = true;
    else if (!quiz_ || quizSeenOpen_) LeaveRestaurant(false);
    return;
  }
  if (OfferOrAdShowing(*this)) return;
  if (currentState == State::WaitingForInteract && CountDown(*this)) LeaveRestaurant(false);
}

void OwlbertBrainwick::OnClick() {
  SpecialCustomer::OnClick();
  if (!canClick || !isIntroComicPlayed) return;
  // One quiz per visit: the view's end sends him away.
  canClick = false;
  HideStar();
  ChangeState(State::UsingEffect);
  quizSeenOpen_ = false;
  // Cleared before the view is asked for. Should there be no view manager, or no such view, quiz_
  // stays null and SpecialUpdate sends him away instead of leaving him stuck in UsingEffect.
  quiz_ = nullptr;
  if (ViewManager* views = Views()) {
    views->Show(ViewId::OwlbertView, {{GameView::OwlbertView::kVisitParam, visitId}});
    if (auto* view = views->GetView(ViewId::OwlbertView)) quiz_ = view->gameObject;
  }
}

void OwlbertBrainwick::OnEndInteractOwlbert() {
  // The event and SpecialUpdate can both report the end of the same quiz; the one that comes
  // second finds him already leaving.
  if (currentState == State::LeaveRestaurant) return;
  LeaveRestaurant(false);
}

// ---------------------------------------------------------------- the post bird

engine::Vector3 PostBird::WaitingPoint() const {
  return WaitingPointOf(*this, &CustomerControllerSpecial::waitingPoint_Postbird);
}

void PostBird::AddListeners() {
  engine::Messenger::AddListener(UIEvent::ClosingPostBirdView, this, &PostBird::OnViewClosed);
}
void PostBird::RemoveListeners() {
  engine::Messenger::RemoveListener(UIEvent::ClosingPostBirdView, this, &PostBird::OnViewClosed);
}

void PostBird::OnReachWaitingPoint() {
  SpecialCustomer::OnReachWaitingPoint();
  stayAtRestaurantTime = waitTime;
}

// Two taps make up a visit. The first serves the drink, and Drink then closes taps until it is
// finished; the second, with isServed set, opens the parcel.
void PostBird::OnClick() {
  SpecialCustomer::OnClick();
  if (!canClick) return;
  if (!isServed) {
    Drink(true);
    return;
  }
  // The parcel view opens once per visit; its end sends the bird away.
  canClick = false;
  HideStar();
  // Stops SpecialUpdate altogether while the parcel is open, so from here on ClosingPostBirdView
  // is what sends the bird away.
  isShowingPostBirdView = true;
  if (DataManager* data = Data()) data->isShowingUI = true;
  if (ViewManager* views = Views()) {
    views->Show(ViewId::PostBirdView, {{GameView::PostBirdView::kVisitParam, visitId}});
  }
}

void PostBird::Drink(bool shouldUpdateStayAtRestaurantTime) {
  isUsingEffect = true;
  canClick = false;
  HideStar();
  if (shouldUpdateStayAtRestaurantTime) stayAtRestaurantTime = activeTime;
  // Must follow the line that sets the time, so the ring and the countdown in SpecialUpdate run
  // for the same length.
  if (_cooldownView) _cooldownView->StartCooldown(stayAtRestaurantTime);
  isServed = true;
  PlayAnimation(CustomerAnimType::DRINK);
  ChangeState(State::UsingEffect);
}

// A bird left waiting goes when its time is up. One that is drinking goes to Idle instead, with
// its star back and taps open; Idle has no countdown here, so a served bird waits for the player
// to take the parcel.
void PostBird::SpecialUpdate() {
  if (isShowingPostBirdView) return;
  if (currentState == State::UsingEffect) {
    if (!CountDown(*this)) return;
    canClick = true;
    ShowStar();
    PlayAnimation(CustomerAnimType::IDLE);
    ChangeState(State::Idle);
  } else if (currentState == State::WaitingForInteract) {
    if (CountDown(*this)) LeaveRestaurant(false);
  }
}

// The mood comes with the event; PostBirdView sends false. A bird already on its way out ignores
// it.
void PostBird::OnViewClosed(bool isAngry) {
  if (currentState == State::LeaveRestaurant) return;
  LeaveRestaurant(isAngry);
}

void PostBird::OnLeave() {
  isUsingEffect = false;
  isShowingPostBirdView = false;
  isServed = false;
}

// Clears the same flags as OnLeave, so a bird used again starts unserved even if its last visit
// did not end through OnLeave.
void PostBird::Reset() {
  SpecialCustomer::Reset();
  isUsingEffect = false;
  isShowingPostBirdView = false;
  isServed = false;
}

// ---------------------------------------------------------------- the kinds

void RegisterVisitorKinds() {
  using Template = SpecialContent::Template;
  // Ties each customer id to a function that adds the matching class to a given root. A new
  // visitor class needs an entry here to be built by its id.
  RegisterSpecialKind(static_cast<int>(CustomerID::SkipperTheMusician),
                      [](engine::GameObject& root, const Template&) -> SpecialCustomer* {
                        return root.AddComponent<SkipperTheMusician>();
                      });
  RegisterSpecialKind(static_cast<int>(CustomerID::xXDivaDaisyXx),
                      [](engine::GameObject& root, const Template&) -> SpecialCustomer* {
                        return root.AddComponent<DivaDaisy>();
                      });
  RegisterSpecialKind(static_cast<int>(CustomerID::TomDravsy),
                      [](engine::GameObject& root, const Template&) -> SpecialCustomer* {
                        return root.AddComponent<TomDravsy>();
                      });
  RegisterSpecialKind(static_cast<int>(CustomerID::OwlbertBrainwick),
                      [](engine::GameObject& root, const Template&) -> SpecialCustomer* {
                        return root.AddComponent<OwlbertBrainwick>();
                      });
  RegisterSpecialKind(static_cast<int>(CustomerID::GullyThePostBird),
                      [](engine::GameObject& root, const Template&) -> SpecialCustomer* {
                        auto* bird = root.AddComponent<PostBird>();
                        // The drink's cooldown ring over the bird's head.
                        engine::GameObject* ring = engine::GameObject::Create("Cooldown", root.transform);
                        // The position is local to the bird's root, so the ring moves along with
                        // it.
                        ring->transform->SetLocalPosition(engine::Vector3{0.9f, 1.9f, 0});
                        auto* cooldown = ring->AddComponent<CooldownView>();
                        engine::GameObject* arc = engine::GameObject::Create("Ring", ring->transform);
                        auto* sprite = arc->AddComponent<engine::SpriteRenderer>();
                        sprite->sprite = "Cooldown ring";
                        sprite->size = {0.6f, 0.6f};
                        sprite->sortingLayerName = "Layer 1";
                        sprite->sortingOrder = 30000;
                        // The cooldown gets the arc both as the object to show and as the sprite
                        // whose fill it drives; its own object stays active while the arc is
                        // hidden.
                        cooldown->_view = arc;
                        cooldown->_rdFillAmount = sprite;
                        // Hidden until Drink starts the cooldown.
                        arc->SetActive(false);
                        bird->_cooldownView = cooldown;
                        return bird;
                      });
}
