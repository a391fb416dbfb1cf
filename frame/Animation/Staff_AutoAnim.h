#pragma once
// A staff bear's sprite-frame animator: one frame list per state, stepped
// every `frameTime` seconds of game time. Accessories swap the lists
// (AccessoriesSkin). The frame counter runs on across state changes, so a
// bear switching state picks up its new list where the count stands. The
// restaurant's bears and the cabin's bear both walk with it, so it sits
// below both.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Restaurant {

enum class Staff_State : int { Idle = 0, Walking = 1, Working = 2, Chasing = 3 };

}  // namespace Restaurant

namespace GameController::StaffController {

class Staff_AutoAnim : public engine::Component {
 public:
  using SpriteList = std::vector<std::string>;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float frameTime = 0.25f;
  SpriteList idleSpriteList;
  SpriteList walkingSpriteList;
  SpriteList workingSpriteList;
  SpriteList chasingSpriteList;
  Restaurant::Staff_State state = Restaurant::Staff_State::Idle;
  int _currentFrame = 0;
  float _currentTime = 0;
  int spriteCountIdle = 0;
  int spriteCountWalking = 0;
  int spriteCountWorking = 0;
  int spriteCountChasing = 0;

  void Idle() { state = Restaurant::Staff_State::Idle; }
  void Walking() { state = Restaurant::Staff_State::Walking; }
  void Working() { state = Restaurant::Staff_State::Working; }
  void Chasing() { state = Restaurant::Staff_State::Chasing; }

  // Replace one list and show its next frame at once.
  void UpdateIdleSprite(SpriteList list);
  void UpdateWalkingSprite(SpriteList list);
  void UpdateWorkingSprite(SpriteList list);
  void UpdateChasingSprite(SpriteList list);

  // The list of the current state.
  const SpriteList& CurrentList() const;

  void OnEnable() override;
  void Update() override;

 private:
  void StoreCounts();
  void Replace(SpriteList& slot, SpriteList list);
  // The next frame of the current list; nothing when the list is empty.
  void Step();
};

}  // namespace GameController::StaffController
