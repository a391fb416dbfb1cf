/*
 * Steps a sprite through the frame list picked by the current state. Update gathers game time and
 * calls Step once frameTime is reached; the list setters go through Replace, which also steps at
 * once, so both paths share one frame counter and one timer.
 */
#include "frame/Animation/Staff_AutoAnim.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace GameController::StaffController {

using Restaurant::Staff_State;

const Staff_AutoAnim::SpriteList& Staff_AutoAnim::CurrentList() const {
  switch (state) {
    case Staff_State::Idle:
      return idleSpriteList;
    case Staff_State::Chasing:
      return chasingSpriteList;
    case Staff_State::Working:
      return workingSpriteList;
    default:
      // Walking lands here, as would any value outside the enum's named states.
      return walkingSpriteList;
  }
}

void Staff_AutoAnim::StoreCounts() {
  spriteCountIdle = static_cast<int>(idleSpriteList.size());
  spriteCountWalking = static_cast<int>(walkingSpriteList.size());
  spriteCountWorking = static_cast<int>(workingSpriteList.size());
  spriteCountChasing = static_cast<int>(chasingSpriteList.size());
}

void Staff_AutoAnim::OnEnable() { StoreCounts(); }

void Staff_AutoAnim::Update() {
  _currentTime += engine::Time::deltaTime();
  if (_currentTime >= frameTime) Step();
}

void Staff_AutoAnim::Step() {
  const SpriteList& list = CurrentList();
  if (list.empty()) return;
  // The modulo brings a count left over from a longer list back into range: 5 on a list of 4 gives
  // 6 % 4 = 2.
  _currentFrame = (_currentFrame + 1) % static_cast<int>(list.size());
  if (spriteRenderer) spriteRenderer->sprite = list[static_cast<std::size_t>(_currentFrame)];
  _currentTime = 0;
}

// Step reads the current state's list, which need not be the slot replaced here.
void Staff_AutoAnim::Replace(SpriteList& slot, SpriteList list) {
  slot = std::move(list);
  StoreCounts();
  Step();
}

void Staff_AutoAnim::UpdateIdleSprite(SpriteList list) { Replace(idleSpriteList, std::move(list)); }
void Staff_AutoAnim::UpdateWalkingSprite(SpriteList list) { Replace(walkingSpriteList, std::move(list)); }
void Staff_AutoAnim::UpdateWorkingSprite(SpriteList list) { Replace(workingSpriteList, std::move(list)); }
void Staff_AutoAnim::UpdateChasingSprite(SpriteList list) { Replace(chasingSpriteList, std::move(list)); }

}  // namespace GameController::StaffController
