#pragma once
// The base of every staff bear in the restaurant: its identity and star, its
// navigation agent and the hangout points it wanders between, its animator,
// whether it stands in the door's transition area, and the level-up it hears
// while it is shown.
//
// Each role reads its attributes from the server (GET staff/{id}) when it is
// shown and again after an upgrade. An attribute value that does not read as
// a number is logged as an error and the role keeps its default for it; the
// other attributes of the answer still apply and the bear still starts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "frame/Animation/Staff_AutoAnim.h"
#include "frame/StaffID.h"

namespace engine {
class NavMeshAgent;
}
namespace Staff {
struct Detail;
struct DetailAttribute;
}  // namespace Staff
struct StaffLevelChange;

namespace GameController::StaffController {

enum class StaffState : int { Idle_Stand = 0, Idle_Walking = 1, Working = 2, Chasing = 3 };

constexpr bool IsResting(StaffState s) { return s == StaffState::Idle_Stand || s == StaffState::Idle_Walking; }

class StaffBase : public engine::Component, public engine::ITriggerEnter2DHandler, public engine::ITriggerExit2DHandler {
 public:
  static constexpr const char* TransitionAreaTag = "TransitionArea";

  StaffID staffID = StaffID::Unknown;
  int level = 0;
  engine::Ref<engine::Transform> characterSpriteContainer;
  StaffState staffState = StaffState::Idle_Stand;
  engine::Ref<engine::NavMeshAgent> agent;
  bool isOnPath = false;
  std::vector<engine::Ref<engine::Transform>> targetPositions;
  std::vector<engine::Ref<engine::Transform>> targetPositionsCache;
  engine::Ref<engine::Transform> initPoint;
  engine::Ref<Staff_AutoAnim> autoAnimation;
  engine::Vector3 FlipVec{-1, 1, 1};
  bool isInTransitionArea = false;
  bool staffWasStarted = false;

  virtual void ReceiveEvent_StaffLevelUp(int staff_id, int new_level_id);
  virtual void Setup() = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void Show();
  void Hide();
  // A hangout point not yet visited in this pass (every point once before
  // any repeats); null when the bear has none.
  engine::Transform* RandomAHangoutPoint();
  void SetDestinationAndOnPath_True(engine::Vector3 target);
  bool CheckAgentPath_Reached() const;
  void CheckFlipping_NotUpdate(engine::Vector3 point);
  void SetLocalScaleToNormal();

  void ChangeState(StaffState state) { staffState = state; }
  void PlayAnim_Idle();
  void PlayAnim_Working();
  void PlayAnim_Walking();
  void PlayAnim_Chasing();

  // Announces an upgrade; the staff panel calls it after the server took it.
  static void SendEvent_StaffLevelUp(int staff_id, int new_level_id);

  // The number an attribute carries; an error naming the bear and the
  // attribute, and nothing, when it does not read as one.
  std::optional<float> AttributeNumber(const Staff::DetailAttribute& attribute) const;

 protected:
  // Takes a level-up meant for this bear (its id, a level it does not have
  // yet): stores the level, logs it and returns true.
  bool TakeLevelUp(int staff_id, int new_level_id);
  // Asks the server for this bear's star and attributes; the answer reaches
  // `apply` only while the bear still exists. Failures are the request
  // pipeline's; the bear then stays as it was set up.
  void ReadAttributes(std::function<void(const Staff::Detail&)> apply);
  // Sets `target` from every current attribute of that name that reads as a number.
  void ApplyAttribute(const Staff::Detail& detail, const std::string& name, float& target) const;

 private:
  void OnStaffLevelUp(const StaffLevelChange& change);
  bool listening_ = false;
};

}  // namespace GameController::StaffController
