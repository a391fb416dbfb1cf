/*
 * Dresses a bear by looking up each id in _skin and handing all four frame lists of the match to
 * its Staff_AutoAnim, over whatever an earlier id set.
 */
#include "staff/AccessoriesSkin.h"

namespace GameController::StaffController {

void AccessoriesSkin::ApplyAccessoryByIds(const std::vector<int>& ids) {
  for (int id : ids) ApplyAccessoryById(id);
}

void AccessoriesSkin::ApplyAccessoryById(int id) {
  for (const AccessorySkinData& data : _skin) {
    if (data.accessoryId != id) continue;
    Apply(data);
    return;
  }
}

void AccessoriesSkin::Apply(const AccessorySkinData& data) {
  Staff_AutoAnim* anim = _autoAnim.get();
  // Without an animation to dress, the call ends quietly and the look is not kept for later.
  if (anim == nullptr) return;
  anim->UpdateIdleSprite(data.idleSpriteList);
  anim->UpdateWalkingSprite(data.walkingSpriteList);
  anim->UpdateWorkingSprite(data.workingSpriteList);
  anim->UpdateChasingSprite(data.chasingSpriteList);
}

}  // namespace GameController::StaffController
