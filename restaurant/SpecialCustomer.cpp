/*
 * Carries a special customer through its stay: the walk in, the wait for a tap, the intro, the
 * hangout, the way out and the despawn. Update() watches the path and, on arrival,
 * OnReachedDestination() picks the next step from the current state. Meanwhile StartVisit() asks
 * the server for a visit; a tap is held until the answer, and a request number sets aside answers
 * meant for an earlier stay. Taps and chases only set flags, which SubmitMissionProgress() reports
 * on leaving or despawning. Reset() clears all this so that nothing of one stay reaches the next.
 */
#include "restaurant/SpecialCustomer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "missions/MissionEventHandler.h"
#include "tutorial/IntroController.h"

using GameData::Saver;
using Restaurant::State;

namespace {

// A number of an attribute's text; nothing when the text is not one.
std::optional<double> NumberOf(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be a number: " 12.5" gives 12.5, while "12s", "12 " and an empty text give
  // nothing. Infinity and NaN are refused too, so callers get finite values.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool Seen(int id, Saver::Suffix suffix) { return Saver::Load(id, Saver::MAP_SUFFIX.at(suffix)); }

}  // namespace

IntroController* SpecialCustomer::Intros() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr;
}

CustomerControllerSpecial* SpecialCustomer::Controller() const {
  return customerController ? customerController->customerControllerSpecial.get() : nullptr;
}

void SpecialCustomer::Awake() {
  Customer::Awake();
  // A tap waits for the visit it would act in.
  if (button) button->onClick.AddListener(this, [this] {
    // Only a flag is kept, so several taps during the wait act as one.
    if (visitPending_) {
      tapWaiting_ = true;
    } else {
      OnClick();
    }
  });
}

void SpecialCustomer::OnEnable() {
  Customer::OnEnable();
  if (listening_) return;
  AddListeners();
  listening_ = true;
}

void SpecialCustomer::OnDisable() {
  if (!listening_) return;
  RemoveListeners();
  listening_ = false;
}

void SpecialCustomer::Init(const std::vector<CustomerAttribute>& attributes) {
  Customer::Init();
  // Stored first, because CalculateAttributes() reads from this list.
  rawAttributesList = attributes;
  CalculateAttributes();
  UpdateIntroPlayed();
}

void SpecialCustomer::CalculateAttributes() {
  activeTime = static_cast<float>(GetAttributeAsInt(active_time));
  waitTime = static_cast<float>(GetAttributeAsInt(wait_time));
}

// The first match wins when a name occurs twice. The pointer leads into rawAttributesList and is
// good only until that list changes.
const CustomerAttribute* SpecialCustomer::GetAttribute(const std::string& name) const {
  for (const CustomerAttribute& a : rawAttributesList) {
    if (a.attributeName == name) return &a;
  }
  return nullptr;
}

float SpecialCustomer::GetAttributeAsFloat(const std::string& name) const {
  const CustomerAttribute* a = GetAttribute(name);
  if (a == nullptr) return -1.0f;
  const std::optional<double> value = NumberOf(a->valueStr);
  if (!value) {
    engine::Log::Warning(fmt::format("{0}: the attribute {1} is not a number (\"{2}\"); it counts as missing.",
                                     Restaurant::ToString(id), name, a->valueStr));
    return -1.0f;
  }
  return static_cast<float>(*value);
}

// Values outside the int range count as missing, since casting them would be undefined. "7.9"
// gives 7, and a missing or unreadable value stays -1.
int SpecialCustomer::GetAttributeAsInt(const std::string& name) const {
  const float value = GetAttributeAsFloat(name);
  // Whole numbers are what the server sends; a fraction is cut off.
  if (value >= 2147483647.0f || value <= -2147483648.0f) return -1;
  return static_cast<int>(value);
}

std::string SpecialCustomer::GetAttributeAsString(const std::string& name) const {
  const CustomerAttribute* a = GetAttribute(name);
  return a != nullptr ? a->valueStr : std::string{};
}

void SpecialCustomer::UpdateIntroPlayed() {
  const int which = static_cast<int>(id);
  isIntroDialogPlayed = Seen(which, Saver::Suffix::CustomerIntroDialog);
  isIntroComicPlayed = Seen(which, Saver::Suffix::CustomerIntroComic);
}

void SpecialCustomer::ShowStar() {
  if (starAnimObj) starAnimObj->SetActive(true);
}

void SpecialCustomer::HideStar() {
  if (starAnimObj) starAnimObj->SetActive(false);
}

void SpecialCustomer::ShowStarAndCanClick() {
  canClick = true;
  ShowStar();
}

bool SpecialCustomer::IsShowingIntro() const {
  const IntroController* intros = Intros();
  return intros != nullptr && intros->IsShowingIntroOrComicOfSpecialCustomer(static_cast<int>(id));
}

void SpecialCustomer::Update() {
  Customer::Update();
  if (!gameObject->activeInHierarchy()) return;  // despawned this frame
  // Customers standing about its point or the door may keep it from the exact
  // spot: close enough, or held still near it, is there; and held for good on
  // its way even squeezing, it stops where it is, as if there. Else it could
  // never be tapped, or never leave, and no other special customer could come.
  const bool arriving = currentState == State::MoveToWaitingPoint || currentState == State::LeaveRestaurant;
  // While the path is still being worked out the remaining distance says nothing about arrival, so
  // the test waits for it.
  if (arriving && isOnPath && agent && agent->isOnNavMesh() && !agent->pathPending()) {
    const float left = agent->remainingDistance();
    // The limit is on squared speed, so it means slower than 0.1 units a second. At 1.2 units from
    // the goal and speed 0.05 (squared 0.0025) it counts as held; at 2 units it does not, whatever
    // the speed.
    const bool held = left <= CrowdedArrivalDistance && agent->velocity().SqrMagnitude() < 0.01f;
    // It slips through with a thin body but still steers round others: held
    // for good, it stops where it is (pushing on, it would creep through a
    // crowd for longer than its stay).
    if (left <= StopDistance || held || WatchTheWay(false)) {
      StopSqueezing();
      OnReachedDestination();
      // Arriving at the door despawns the customer, and the kind's step must not run on it after
      // that.
      if (!gameObject->activeInHierarchy()) return;
    }
  } else {
    StopSqueezing();
  }
  // Tested after the arrival, so a customer on its way still arrives while its intro is on screen;
  // only the kind's own step pauses.
  if (IsShowingIntro()) return;
  SpecialUpdate();
}

void SpecialCustomer::OnReachedDestination() {
  if (currentState == State::LeaveRestaurant) {
    OnDeSpawn();
    return;
  }
  if (currentState == State::MoveToWaitingPoint) OnReachWaitingPoint();
}

void SpecialCustomer::GoIntoRestaurant() {
  PlayAnimation(CustomerAnimType::IDLE);
  // Update() looks for an arrival only in this state or when leaving.
  ChangeState(State::MoveToWaitingPoint);
  MoveToAPosition(WaitingPoint());
}

void SpecialCustomer::OnReachWaitingPoint() {
  // Off the path, Update() no longer tests for arrival, so this step is not repeated.
  isOnPath = false;
  canClick = true;
  ShowStar();
  ResetFlip();
  ChangeState(State::WaitingForInteract);
  // A customer whose dialog has not been seen stays here for the tap that shows it.
  if (isIntroDialogPlayed && isHangoutable) Hangout(true);
}

void SpecialCustomer::OnClick() {
  if (!canClick) return;
  // Set before the intro checks, so the tap counts as an interaction even when there is no intro
  // to show.
  _clickInteract = true;
  // Read again because an intro may have been seen since Init().
  UpdateIntroPlayed();
  const int which = static_cast<int>(id);
  IntroController* intros = Intros();
  if (intros == nullptr) {
    // Without the scheduler there is no intro to show: the customer goes on
    // as if it had been seen.
    if (!isIntroComicPlayed || !isIntroDialogPlayed) {
      engine::Log::Info(fmt::format("{0}: no intro scheduler; its intro counts as seen.", Restaurant::ToString(id)));
    }
    // Only the members change; nothing is saved, so the next UpdateIntroPlayed() reads the stored
    // values again.
    isIntroComicPlayed = true;
    isIntroDialogPlayed = true;
    return;
  }
  // One tap can ask for both, the comic first.
  if (!isIntroComicPlayed) intros->ShowIntroCommicByCustomerId(which, true);
  if (!isIntroDialogPlayed) intros->ShowIntroDialogByCustomerId(which);
}

void SpecialCustomer::Press(engine::GameObject* target, std::function<void()> action, float scale, float seconds) {
  if (target == nullptr) return;
  engine::Ref<engine::Transform> t(target->transform);
  // Growth is relative to the present scale, but the way back ends at exactly 1 whatever the
  // start, so this suits objects whose normal scale is 1. With the defaults the action runs about
  // 0.2 s after the press.
  const engine::Vector3 grown = target->transform->localScale() * scale;
  engine::Tweens::Scale(target->transform, grown, seconds)
      .SetLink(target)
      .OnComplete([t, seconds, action = std::move(action)] {
        // The target may go between the two tweens; the action is then dropped.
        if (!t) return;
        engine::Tweens::Scale(t.get(), engine::Vector3{1, 1, 1}, seconds)
            .SetLink(t->gameObject)
            .OnComplete([action] {
              if (action) action();
            });
      });
}

// canClick is left as it was, so a customer that could be tapped while waiting can still be tapped
// while it hangs out.
void SpecialCustomer::Hangout(bool /*shouldUpdateStayAtRestaurantTime*/) {
  if (agent) agent->Resume();
  HideStar();
  ChangeState(State::Hangout);
  MoveToAPositionRandomly();
  if (IsBadCustomer(id)) engine::Messenger::Broadcast(RestaurantEvent::BadCustomerHangout);
}

void SpecialCustomer::LeaveRestaurant(bool isAngry) {
  Customer::LeaveRestaurant(isAngry);
  canClick = false;
  HideStar();
  PlayAnimation(CustomerAnimType::IDLE);
  Utilities::BroadCastEvent::Broadcast_GoodAlert(false);
  Utilities::BroadCastEvent::Broadcast_BadAlert(false);
  // Sent before the kind's OnLeave(). A chase should be marked before this call to be reported
  // here; one marked later waits for OnDeSpawn().
  SubmitMissionProgress();
  OnLeave();
  if (IsBadCustomer(id)) {
    // Brings back the music that the restaurant opened with.
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::InGame_Restaurant_Island_Map_MiniGame);
  }
}

void SpecialCustomer::StartVisit() {
  APICaller* api = Api();
  // Without the service no visit is pending, so taps act at once.
  if (api == nullptr) return;
  visitPending_ = true;
  visitId = 0;
  // If this request is number 4 and Reset() then moves the counter to 5, answer 4 no longer
  // matches and is ignored.
  const int ask = ++visitAsk_;
  engine::Ref<SpecialCustomer> self(this);
  api->StartSpecialVisit(
      static_cast<int>(id),
      [self, ask](std::int64_t visit) {
        if (!self || self->visitAsk_ != ask) return;
        self->visitPending_ = false;
        self->visitId = visit;
        // The held tap is taken and cleared in one step, so it acts once; a customer already
        // leaving ignores it.
        if (std::exchange(self->tapWaiting_, false) && self->currentState != State::LeaveRestaurant) self->OnClick();
      },
      [self, ask](int, const std::string&) {
        if (!self || self->visitAsk_ != ask) return;
        self->visitPending_ = false;
        self->tapWaiting_ = false;
        // One already on its way out is not made to leave a second time.
        if (self->currentState != State::LeaveRestaurant) self->LeaveRestaurant(false);
      });
}

// While the service is there or an answer is still out, a visitId of 0 means both flags are
// dropped unsent. Otherwise each flag is cleared before its report goes, so the second call from
// OnDeSpawn() does not send it again.
void SpecialCustomer::SubmitMissionProgress() {
  // The server counts a meeting and a chase once per visit it handed out.
  if (visitId == 0 && (visitPending_ || Api() != nullptr)) {
    _clickChase = false;
    _clickInteract = false;
    return;
  }
  const std::string which = std::to_string(static_cast<int>(id));
  if (_clickChase) {
    _clickChase = false;
    MissionEventHandler::SummitMission(MissionId::CHASE, {which});
  }
  if (_clickInteract) {
    _clickInteract = false;
    MissionEventHandler::SummitMission(MissionId::INTERACT, {which});
  }
}

void SpecialCustomer::OnDeSpawn() {
  // Catches what was flagged after leaving began, or a despawn that came without leaving.
  SubmitMissionProgress();
  if (CustomerControllerSpecial* special = Controller()) special->Remove(this);
  Customer::OnDeSpawn();
}

void SpecialCustomer::Reset() {
  StopSqueezing();
  // A path can be reset only while the agent stands on the navigation mesh.
  if (agent && agent->isOnNavMesh()) agent->ResetPath();
  Customer::Reset();  // off the path, normal speed, the kind's UI
  isUsingEffect = false;
  canClick = false;
  _clickInteract = false;
  _clickChase = false;
  visitId = 0;
  visitPending_ = false;
  tapWaiting_ = false;
  // Makes any answer still out belong to an earlier stay, so it cannot give its visit to the next
  // one.
  ++visitAsk_;
  HideStar();
}

void SpecialCustomer::Shoo() {
  // Clears the visit and both mission flags first, so a customer shooed away leaves without
  // reporting anything.
  Reset();
  LeaveRestaurant(false);
}

void SpecialCustomer::OnBeChaseOutBySpecialCustomer() {
  if (IsBadCustomer(id) || isUsingEffect || currentState == State::LeaveRestaurant) return;
  LeaveRestaurant(false);
}

Restaurant::SavedSpecialCustomer SpecialCustomer::Clone() const {
  Restaurant::SavedSpecialCustomer saved;
  // Assigns only the part shared with normal customers; the special fields follow.
  static_cast<Restaurant::SavedCustomer&>(saved) = CloneBase();
  saved.canClick = canClick;
  // The record keeps the dialog only; whether the comic was seen is not saved with it.
  saved.isIntroPlayed = isIntroDialogPlayed;
  saved.stayAtRestaurantTime = stayAtRestaurantTime;
  saved.visitId = visitId;
  return saved;
}

void SpecialCustomer::Copy(const Restaurant::SavedCustomer& record) { Customer::Copy(record); }

void SpecialCustomer::CopySpecial(const Restaurant::SavedSpecialCustomer& record) {
  Copy(record);
  canClick = record.canClick;
  isIntroDialogPlayed = record.isIntroPlayed;
  stayAtRestaurantTime = record.stayAtRestaurantTime;
  // A saved visit 812 replaces the one being asked for, whose answer is then ignored. A saved 0
  // leaves the new request running.
  if (record.visitId != 0) {
    // Back from before: its visit goes on, whatever a new spawn asked for.
    ++visitAsk_;
    visitPending_ = false;
    tapWaiting_ = false;
    visitId = record.visitId;
  }
}
