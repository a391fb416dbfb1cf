/*
 * Moves the body's local height along a sine arch while the agent walks and returns it to 0
 * otherwise.
 */
#include "restaurant/WalkBob.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/nav/Navigation.h"

WalkBob* WalkBob::AddTo(engine::GameObject* customer, engine::NavMeshAgent* agent, engine::Transform* body) {
  auto* steps = customer->AddComponent<WalkBob>();
  steps->agent = agent;
  steps->body = body;
  return steps;
}

void WalkBob::Update() {
  if (!body) return;
  const bool walking = agent && agent->isOnNavMesh() && agent->velocity().Magnitude() > kWalkingSpeed;
  if (walking) {
    // The phase wraps at 1, one step: 0.9 plus 0.1 s of walking gives 1.22, kept as 0.22.
    phase_ = std::fmod(phase_ + engine::Time::deltaTime() * kStepsPerSecond, 1.0f);
  } else {
    phase_ = 0;
  }
  // Phase 0.5 gives the full 0.14 lift.
  const float lift = kLift * std::fabs(std::sin(phase_ * std::numbers::pi_v<float>));
  const engine::Vector3 at = body->localPosition();
  if (at.y != lift) body->SetLocalPosition({at.x, lift, at.z});
}

void WalkBob::OnDisable() {
  phase_ = 0;
  if (body) {
    const engine::Vector3 at = body->localPosition();
    body->SetLocalPosition({at.x, 0, at.z});
  }
}
