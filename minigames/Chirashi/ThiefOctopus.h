#pragma once
// The thief: an octopus tentacle that reaches from its resting place to the
// rice bowl (2 s) and, when it gets there, takes the bowl's last ingredient
// and carries a copy of its picture back out (1 s). A tap while it comes
// punches it away empty-handed. While the Chirashi tutorial runs it comes
// only when asked (0.5 s) and waits at the bowl until tapped.
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tween.h"

namespace Chirashi {

class ThiefOctopusController : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr float DURATION_MOVE_DOWN = 2.0f;
  static constexpr float DURATION_MOVE_DOWN_TUTORIAL = 0.5f;
  static constexpr float DURATION_MOVE_UP = 1.0f;
  static constexpr float DURATION_SHOW_ATTACK = 0.1f;

  engine::Ref<engine::GameObject> attack;  // the punch, scale 0 at rest
  engine::Ref<engine::GameObject> effect;  // the hit, scale 0 at rest
  engine::Ref<engine::Transform> target;   // the point at the bowl
  engine::Ref<engine::Transform> group;    // holds the carried copy
  engine::Vector3 posStart;  // the resting place, in the parent's space
  std::function<void()> OnReachTargetToSteal;

  engine::Ref<engine::GameObject> _goStolenItem;
  bool isStealing = false;
  bool isStopping = false;

  void Awake() override;
  void UpdatePos();
  void Reset();
  void StartStealing(bool forced);
  // The theft's loot: with no copy the tentacle goes back at once.
  void Take(engine::GameObject* copy);
  void StopStealing();
  void ResetAttackAnim();
  void ClearStolenItem();
  void OnPointerDown(engine::PointerEventData& e) override;

 private:
  engine::TweenHandle punch_;
};

}  // namespace Chirashi
