#pragma once
// A customer's steps: while it walks, the picture it is drawn with (its
// animation container) rises and falls with each step; standing, sitting or
// eating, it rests on its feet. Pictures do not move by themselves, so the
// walk is told from the stand by this motion.
#include "engine/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class WalkBob : public engine::Component {
 public:
  // How high a step lifts the picture, in world units, and how many steps a second.
  static constexpr float kLift = 0.14f;
  static constexpr float kStepsPerSecond = 3.2f;
  // Slower than this (world units a second) is standing.
  static constexpr float kWalkingSpeed = 0.3f;

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> body;

  // Gives a customer its steps: `body` rises and falls as `agent` walks.
  static WalkBob* AddTo(engine::GameObject* customer, engine::NavMeshAgent* agent, engine::Transform* body);

  void Update() override;
  void OnDisable() override;

 private:
  float phase_ = 0;
};
