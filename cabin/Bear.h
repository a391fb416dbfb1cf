#pragma once
// A staff bear on its break in the cabin. The bear (Cabin_BearNavigation)
// walks on the cabin's walkable area with a navigation agent, wearing the
// skin of a random staff member the player owns (the sailor during the
// cabin tutorial) with the player's equipped accessories. Its director
// (Cabin_ActionToDirectBear) idles it for 3 to 4 s, sends it to a random
// hangout point of the unlocked rooms, and again; every allowed point is
// visited once, in random order, before any repeats. A tap on free floor
// sends the bear to the tapped spot.
#include <string>
#include <vector>

#include "cabin/StaffParts.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class NavMeshAgent;
class SpriteRenderer;
}  // namespace engine

namespace Cabin {

class Cabin_ActionToDirectBear;

enum class BearIslandState : int { Idle = 0, Roaming = 1 };

struct RoamingPointGroup {
  int groupId = 0;
  std::vector<engine::Vector3> roamingPoints;
};

class Cabin_BearNavigation : public engine::Component {
 public:
  static constexpr const char* ChefRole = "chef";
  static constexpr const char* SailorRole = "sailor";
  static constexpr const char* ServerRole = "server";
  static constexpr const char* SweeperRole = "sweeper";
  static constexpr const char* CashierRole = "cashier";
  static constexpr const char* InfluencerRole = "influencer";
  static constexpr const char* FarmerRole = "farmer";
  static constexpr const char* FisherRole = "fisher";
  static constexpr const char* Walking = "walking";
  static constexpr const char* IdleState = "idle";

  BearIslandState currentState = BearIslandState::Idle;
  engine::Ref<engine::NavMeshAgent> agent;
  bool isOnPath = false;
  engine::Ref<Cabin_ActionToDirectBear> director;
  engine::Ref<engine::SpriteRenderer> bearSprite;
  engine::Ref<AccessoriesSkin> _chefSkin, _sweeperSkin, _cashierSkin, _influencerSkin, _serverSkin, _sailorSkin;
  engine::Ref<AccessoriesSkin> skin;
  std::string _currentState;

  // Wears a role's skin; with no role, that of a random member of the
  // player's staff (the chef's when the player has none).
  void ApplySkin(const std::string& role = {});
  void HideAll();
  void ShowCharacter();
  void HideCharacter();
  void PlayIdle() { ChangeAnimationState(IdleState); }
  void StopAgent();
  void ResumeAgent();
  void AgentMoving_ChangeStateTo_Roaming(engine::Vector3 point);
  bool CheckAgentPath_Reached() const;
  void CheckFlipping(engine::Vector3 point);
  void ChangeAnimationState(const std::string& state);
  Cabin_ActionToDirectBear* GetDirectBear() const { return director.get(); }
  void ChangeState(BearIslandState state) { currentState = state; }
  void StopMovingAndPlayIdling();
  void ReachedDestination_OfState_UnderClickDirection();

  void Start() override;
  void Update() override;
};

class Cabin_ActionToDirectBear : public CustomerMove {
 public:
  bool _useTapMove = false;  // true switches tapping the floor to direct the bear off
  engine::Ref<Cabin_BearNavigation> bearNavigation;
  std::vector<RoamingPointGroup> PointsGroup;
  std::vector<engine::Vector3> roamingPointsCache;
  engine::RoutineHandle _roamingCo;
  static constexpr const char* TAG_INVALID = "InvalidTouchArea";
  int _idUnlock = 0;
  // The layers a tap's downward ray looks at for something in the way.
  int tapRayMask = ~(1 << 2);

  void PauseCustomer() override {}
  void UnPauseCustomer() override;

  void ShowCharacter();
  void HideCharacter();
  void PlayIdleAndCountDownToGoRoaming();
  void StopRoamingCoroutine();
  // The hangout points of the rooms unlocked up to `roomIdx` (0 the first
  // room, 1 the second).
  void UnlockGroupById(int roomIdx);
  void SetNewPositionAndCancelRoaming(float x, float y);
  void CountDownForRoaming();
  void GoRoaming();
  // A point not yet visited in this round, taken out of the round; false
  // when no hangout point is allowed.
  bool RandomAHangoutPoint(engine::Vector3& point);
  bool CheckTouchValid(engine::Vector3 screenPoint) const;
  bool roamingCountdownRunning() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace Cabin
