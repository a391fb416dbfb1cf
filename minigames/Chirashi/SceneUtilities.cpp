/*
 * Finds a level's background by searching the authored entries in order, and copies a target's
 * position onto a follower each frame.
 */
#include "minigames/Chirashi/SceneUtilities.h"

namespace Chirashi {

std::string Chirashi_BackgroundAsset::GetBackgroundSelectLevelByLevel(int level) const {
  for (const Chirashi_BackgroundnData& data : datas) {
    if (data.id == level) return data.backgroundSelectLevel;
  }
  return {};
}

void ObjectMoveFollower::Update() {
  if (_target) transform->SetPosition(_target->position());
}

}  // namespace Chirashi
