/*
 * Runs a loop between two components. The director's timer picks a point and hands it to the
 * navigation component, which walks there; its Update notices the arrival and asks the director
 * for the next countdown. A tap enters the same loop by replacing the pending countdown with a
 * walk of its own. The two hold references to each other and check them before use, so either can
 * be absent. Animation changes go through ChangeAnimationState, which remembers the last state in
 * _currentState.
 */
#include "cabin/Bear.h"

#include <algorithm>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinServices.h"
#include "engine/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "frame/Services.h"
#include "server/DataManager.h"

namespace Cabin {

using engine::Vector3;

// ---------------------------------------------------------------- the bear

void Cabin_BearNavigation::Start() {
  if (agent) {
    // The agent moves the bear but must not turn it: the sprite stays flat to the camera, and
    // CheckFlipping shows its direction by mirroring.
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    agent->acceleration = 8.0f;
    agent->angularSpeed = 100.0f;
  }
  currentState = BearIslandState::Idle;
  ApplySkin(CurrentIntroId() == kCabinTutorial ? SailorRole : "");
}

void Cabin_BearNavigation::HideAll() {
  for (auto* s : {&_chefSkin, &_sweeperSkin, &_cashierSkin, &_influencerSkin, &_serverSkin, &_sailorSkin}) {
    if (*s) (*s)->gameObject->SetActive(false);
  }
}

// Hides all skins first so that at most one is visible afterwards. An empty role is replaced by a
// random staff member's, and stays empty when there is no data or no staff.
void Cabin_BearNavigation::ApplySkin(const std::string& wanted) {
  HideAll();
  std::string role = wanted;
  DataManager* data = Data();
  if (role.empty() && data != nullptr && !data->profileData.staffs.empty()) {
    const auto& staffs = data->profileData.staffs;
    // The size itself is the upper bound, so the integer Range has to exclude it: with 3 staff
    // members the index must be 0 to 2.
    role = staffs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(staffs.size())))].role;
  }
  // Chef is the fallback for a role that none of the tests below match, such as an empty one,
  // FarmerRole or FisherRole.
  engine::Ref<AccessoriesSkin> chosen = _chefSkin;
  if (role == ServerRole) chosen = _serverSkin;
  if (role == SweeperRole) chosen = _sweeperSkin;
  if (role == CashierRole) chosen = _cashierSkin;
  if (role == InfluencerRole) chosen = _influencerSkin;
  if (role == SailorRole) chosen = _sailorSkin;
  skin = chosen;
  if (!skin) return;
  skin->gameObject->SetActive(true);
  skin->ApplyAccessoryByIds(data != nullptr ? data->accessoryEquip : std::vector<int>{});
  // Forgets the animation the previous skin was in; otherwise ChangeAnimationState would take the
  // next request for a repeat and the new skin would never receive it.
  _currentState.clear();
}

void Cabin_BearNavigation::ShowCharacter() { gameObject->SetActive(true); }

void Cabin_BearNavigation::HideCharacter() {
  // Idle and stop come before the deactivation, while the object is still active.
  PlayIdle();
  StopAgent();
  gameObject->SetActive(false);
}

void Cabin_BearNavigation::StopAgent() {
  if (agent && agent->isOnNavMesh()) agent->Stop();
}

void Cabin_BearNavigation::ResumeAgent() {
  if (agent) agent->Resume();
}

void Cabin_BearNavigation::StopMovingAndPlayIdling() {
  PlayIdle();
  StopAgent();
}

void Cabin_BearNavigation::ReachedDestination_OfState_UnderClickDirection() {
  PlayIdle();
  currentState = BearIslandState::Idle;
  if (director) director->CountDownForRoaming();
}

void Cabin_BearNavigation::AgentMoving_ChangeStateTo_Roaming(Vector3 target) {
  // Lowered first and raised again only once the agent has a destination, so Update looks for an
  // arrival only on a walk that really began.
  isOnPath = false;
  ChangeAnimationState(Walking);
  CheckFlipping(target);
  currentState = BearIslandState::Roaming;
  if (agent && agent->isOnNavMesh()) {
    agent->Resume();
    agent->SetDestination(target);
    isOnPath = true;
  }
}

bool Cabin_BearNavigation::CheckAgentPath_Reached() const {
  // While a path is still being computed the remaining distance says nothing about the new target,
  // so a pending path counts as not reached.
  if (!agent || !agent->isOnNavMesh() || agent->pathPending()) return false;
  if (agent->remainingDistance() > agent->stoppingDistance) return false;
  // Within stopping distance, an agent that still has a path must also have come to rest; one
  // without a path counts as arrived.
  if (agent->hasPath() && agent->velocity().SqrMagnitude() != 0.0f) return false;
  return true;
}

// flipX doubles as the memory of the current facing, so nothing changes while the side stays the
// same. With the bear at x = 1 and the target at x = 3, flipX becomes true and the x scale -1; a
// target at the bear's own x counts as right.
void Cabin_BearNavigation::CheckFlipping(Vector3 target) {
  if (!bearSprite) return;
  const bool facingRight = target.x >= transform->position().x;
  if (facingRight == bearSprite->flipX) return;
  bearSprite->flipX = facingRight;
  const Vector3 scale = transform->localScale();
  transform->SetLocalScale({facingRight ? -1.0f : 1.0f, scale.y, scale.z});
}

void Cabin_BearNavigation::ChangeAnimationState(const std::string& state) {
  // Repeats are dropped so that a running animation is not started over.
  if (state == _currentState) return;
  if (Staff_AutoAnim* anim = skin ? skin->GetAutoAnim() : nullptr) {
    if (state == IdleState) anim->Idle();
    if (state == Walking) anim->Walking();
  }
  _currentState = state;
}

void Cabin_BearNavigation::Update() {
  if (isOnPath && CheckAgentPath_Reached() && currentState == BearIslandState::Roaming) {
    // Cleared before the countdown starts, so one arrival is handled once and not again on the
    // next frame.
    isOnPath = false;
    PlayIdle();
    if (director) director->CountDownForRoaming();
  }
  // The bear stands in front of what is behind it on the floor.
  if (skin) {
    if (auto* sprite = skin->GetAutoAnim() ? skin->GetAutoAnim()->spriteRenderer.get() : nullptr) {
      // A lower y gives a higher order: y = -2.5 gives 425, y = 3 gives 370. The cast drops the
      // fraction, so heights less than 0.1 apart can share an order.
      sprite->sortingOrder = 400 + static_cast<int>(-transform->position().y * 10.0f);
    }
  }
}

// ---------------------------------------------------------------- the director

void Cabin_ActionToDirectBear::Start() { PlayIdleAndCountDownToGoRoaming(); }

void Cabin_ActionToDirectBear::OnDestroy() { roamingPointsCache.clear(); }

void Cabin_ActionToDirectBear::UnPauseCustomer() {
  if (bearNavigation) bearNavigation->ResumeAgent();
  PlayIdleAndCountDownToGoRoaming();
}

void Cabin_ActionToDirectBear::ShowCharacter() {
  if (bearNavigation) bearNavigation->ShowCharacter();
  CountDownForRoaming();
}

void Cabin_ActionToDirectBear::HideCharacter() {
  if (bearNavigation) bearNavigation->HideCharacter();
  // Without this the countdown could fire and send off a bear that is hidden.
  StopRoamingCoroutine();
}

void Cabin_ActionToDirectBear::PlayIdleAndCountDownToGoRoaming() {
  if (bearNavigation) bearNavigation->PlayIdle();
  CountDownForRoaming();
}

void Cabin_ActionToDirectBear::StopRoamingCoroutine() { _roamingCo.Stop(); }

bool Cabin_ActionToDirectBear::roamingCountdownRunning() const { return _roamingCo.IsRunning(); }

// Restarts the wait instead of adding a second one, so callers may call it at any time and one
// countdown at most is pending.
void Cabin_ActionToDirectBear::CountDownForRoaming() {
  StopRoamingCoroutine();
  engine::Ref<Cabin_ActionToDirectBear> self(this);
  const float wait = engine::Random::Range(3.0f, 4.0f);
  // The lambda captures nothing and takes its values as parameters, because a coroutine keeps its
  // parameters in its own frame, while captures would die with the temporary lambda at the first
  // suspension. The reference is tested after the wait, as the director may be gone by then.
  _roamingCo = engine::Routines::Run(
      [](engine::Ref<Cabin_ActionToDirectBear> me, float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds{seconds};
        if (me) me->GoRoaming();
      }(self, wait),
      this);
}

void Cabin_ActionToDirectBear::GoRoaming() {
  Vector3 point;
  // No hangout point allowed: the bear stays idle where it is.
  if (!RandomAHangoutPoint(point)) return;
  if (bearNavigation) bearNavigation->AgentMoving_ChangeStateTo_Roaming(point);
}

bool Cabin_ActionToDirectBear::RandomAHangoutPoint(Vector3& point) {
  // An empty cache means the round is used up, or was never filled, so it is refilled for the
  // rooms last unlocked.
  if (roamingPointsCache.empty()) UnlockGroupById(_idUnlock);
  if (roamingPointsCache.empty()) return false;
  const int index = engine::Random::Range(0, static_cast<int>(roamingPointsCache.size()));
  point = roamingPointsCache[static_cast<std::size_t>(index)];
  roamingPointsCache.erase(roamingPointsCache.begin() + index);
  return true;
}

// The rooms unlock in order, so the rooms unlocked so far are those up to
// roomIdx: groups numbered by room, 0 the first.
void Cabin_ActionToDirectBear::UnlockGroupById(int roomIdx) {
  // Remembered so that later refills use the same rooms. With roomIdx 1, groups 0 and 1 are taken
  // and group 2 is left out; the round in progress is discarded.
  _idUnlock = roomIdx;
  roamingPointsCache.clear();
  for (const RoamingPointGroup& group : PointsGroup) {
    if (group.groupId <= roomIdx) {
      roamingPointsCache.insert(roamingPointsCache.end(), group.roamingPoints.begin(), group.roamingPoints.end());
    }
  }
}

void Cabin_ActionToDirectBear::SetNewPositionAndCancelRoaming(float x, float y) {
  // A countdown left running would pull the bear away from the tapped spot in mid-walk. The next
  // one starts when the bear arrives.
  StopRoamingCoroutine();
  if (bearNavigation) bearNavigation->AgentMoving_ChangeStateTo_Roaming({x, y, 0});
}

// Refuses a tap outside the screen, over UI, or on a collider tagged TAG_INVALID. The cheap screen
// test comes first, the physics query last.
bool Cabin_ActionToDirectBear::CheckTouchValid(Vector3 screen) const {
  if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(engine::Screen::width()) ||
      screen.y > static_cast<float>(engine::Screen::height())) {
    return false;
  }
  for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll({screen.x, screen.y})) {
    if (hit.isUI()) return false;
  }
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return false;
  // The z passed is the distance from the camera to the z = 0 plane: a camera at z = -10 passes
  // 10.
  const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform->position().z});
  for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll({world.x, world.y})) {
    if (hit->gameObject->CompareTag(TAG_INVALID)) return false;
  }
  return true;
}

void Cabin_ActionToDirectBear::Update() {
  if (_useTapMove || !engine::Input::GetMouseButtonUp(0)) return;
  // The editor has the pointer while it is open (the bear is away then).
  if (bearNavigation && !bearNavigation->gameObject->activeInHierarchy()) return;
  const Vector3 screen = engine::Input::mousePosition();
  if (!CheckTouchValid(screen)) return;
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform->position().z});
  // Casts straight down from the tapped point without a length limit; a hit on a layer in
  // tapRayMask, however far below, makes the tap be ignored.
  const engine::RaycastHit2D below =
      engine::Physics2D::Raycast({world.x, world.y}, {0, -1}, engine::Physics2D::kInfinity, tapRayMask);
  if (!below) SetNewPositionAndCancelRoaming(world.x, world.y);
}

}  // namespace Cabin
