/*
 * Holds what the staff bears share: walking by nav agent, facing, frame sets, level-ups and
 * attributes from the server. Show places a bear at its init point, activates it and runs Setup;
 * Hide only deactivates it. A walk starts with SetDestinationAndOnPath_True and its end is polled
 * through CheckAgentPath_Reached, with RandomAHangoutPoint offering targets. Level-up messages are
 * listened for between OnEnable and OnDisable and pass to ReceiveEvent_StaffLevelUp, which does
 * nothing here; TakeLevelUp is the filter for a role that handles them.
 */
#include "staff/StaffBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "frame/BroadCastEvent.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "server/APICaller.h"
#include "server/Records/StaffRecords.h"

namespace GameController::StaffController {

using Utilities::DebugUtil;

namespace {

// Accepts a whole finite number with blanks around it: " +1.5 " gives 1.5, while "1.5x", "inf" and
// an empty text give nothing. The plus is cut by hand because from_chars refuses it.
std::optional<float> ReadNumber(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void StaffBase::Awake() {
  if (engine::NavMeshAgent* a = agent.get()) {
    a->height = 2.5f;
    a->radius = 1.4f;
    a->updateRotation = false;
    a->updateUpAxis = false;
    a->acceleration = 8;
    a->angularSpeed = 100;
  }
}

void StaffBase::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::StaffLevelUp, this, &StaffBase::OnStaffLevelUp);
  listening_ = true;
}

void StaffBase::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::StaffLevelUp, this, &StaffBase::OnStaffLevelUp);
  listening_ = false;
}

void StaffBase::ReceiveEvent_StaffLevelUp(int /*staff_id*/, int /*new_level_id*/) {}

void StaffBase::OnStaffLevelUp(const StaffLevelChange& change) {
  ReceiveEvent_StaffLevelUp(change.staffID, change.newLevelID);
}

// True only when this bear's level changed: at level 2, a message for level 2 or for another id
// returns false and changes nothing.
bool StaffBase::TakeLevelUp(int staff_id, int new_level_id) {
  if (staff_id != static_cast<int>(staffID) || level == new_level_id) return false;
  level = new_level_id;
  DebugUtil::Log(fmt::format("Staff... (receive event) staffID = {0} was level up! new_level_id = {1} ...", staff_id,
                             new_level_id));
  return true;
}

void StaffBase::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other != nullptr && other->CompareTag(TransitionAreaTag)) isInTransitionArea = true;
}

void StaffBase::OnTriggerExit2D(engine::Collider2D* other) {
  if (other != nullptr && other->CompareTag(TransitionAreaTag)) isInTransitionArea = false;
}

void StaffBase::Show() {
  if (initPoint) {
    transform->SetPosition(initPoint->position());
    // Warp moves the agent's own position too; setting only the transform could leave it
    // navigating from the old place.
    if (engine::NavMeshAgent* a = agent.get()) a->Warp(initPoint->position());
  }
  gameObject->SetActive(true);
  Setup();
}

void StaffBase::Hide() { gameObject->SetActive(false); }

engine::Transform* StaffBase::RandomAHangoutPoint() {
  // Points are drawn without return until the cache is empty, then it is refilled: with three
  // points, three calls visit each once, and the fourth may repeat the third.
  if (targetPositionsCache.empty()) targetPositionsCache = targetPositions;
  if (targetPositionsCache.empty()) return nullptr;
  const int i = engine::Random::Range(0, static_cast<int>(targetPositionsCache.size()));
  engine::Transform* point = targetPositionsCache[static_cast<std::size_t>(i)].get();
  targetPositionsCache.erase(targetPositionsCache.begin() + i);
  return point;
}

void StaffBase::SetDestinationAndOnPath_True(engine::Vector3 target) {
  isOnPath = true;
  if (engine::NavMeshAgent* a = agent.get(); a != nullptr && a->isOnNavMesh()) a->SetDestination(target);
}

bool StaffBase::CheckAgentPath_Reached() const {
  const engine::NavMeshAgent* a = agent.get();
  // While a path is pending the remaining distance does not yet belong to the new target, so
  // arrival is not judged.
  if (a == nullptr || !a->isOnNavMesh() || a->pathPending()) return false;
  if (a->remainingDistance() > a->stoppingDistance) return false;
  // Inside the stopping distance a bear still moving along a path has not arrived: with 0.1
  // allowed and 0.05 left, it counts once the velocity is zero or the path is gone.
  return !(a->hasPath() && a->velocity().SqrMagnitude() != 0.0f);
}

void StaffBase::CheckFlipping_NotUpdate(engine::Vector3 point) {
  transform->SetLocalScale(point.x >= transform->position().x ? FlipVec : engine::Vector3{1, 1, 1});
}

void StaffBase::SetLocalScaleToNormal() { transform->SetLocalScale({1, 1, 1}); }

void StaffBase::PlayAnim_Idle() {
  if (autoAnimation) autoAnimation->Idle();
}
void StaffBase::PlayAnim_Working() {
  if (autoAnimation) autoAnimation->Working();
}
void StaffBase::PlayAnim_Walking() {
  if (autoAnimation) autoAnimation->Walking();
}
void StaffBase::PlayAnim_Chasing() {
  if (autoAnimation) autoAnimation->Chasing();
}

void StaffBase::SendEvent_StaffLevelUp(int staff_id, int new_level_id) {
  Utilities::BroadCastEvent::EventTo_StaffLevelUp(staff_id, new_level_id);
}

std::optional<float> StaffBase::AttributeNumber(const Staff::DetailAttribute& attribute) const {
  if (auto value = ReadNumber(attribute.value)) return value;
  DebugUtil::LogError(fmt::format("Staff {0}: the attribute \"{1}\" is not a number (\"{2}\"); its default is kept",
                                  Utilities::EnumName(staffID), attribute.name, attribute.value));
  return std::nullopt;
}

void StaffBase::ApplyAttribute(const Staff::Detail& detail, const std::string& name, float& target) const {
  // Goes through the whole list, so the last readable entry of the name wins; an unreadable one
  // leaves target as it was.
  for (const Staff::DetailAttribute& a : detail.attributes.currentAttributes) {
    if (a.name != name) continue;
    if (auto value = AttributeNumber(a)) target = *value;
  }
}

void StaffBase::ReadAttributes(std::function<void(const Staff::Detail&)> apply) {
  APICaller* api = Api();
  if (api == nullptr) return;
  // The reply may come after the bear is destroyed, so the callback holds a Ref and drops the
  // answer then.
  engine::Ref<StaffBase> self(this);
  api->GetStaffDetail(
      static_cast<int>(staffID),
      [self, apply = std::move(apply)](const Staff::Detail& detail) {
        if (self) apply(detail);
      },
      false);
}

}  // namespace GameController::StaffController
