#pragma once
// The restaurant's registry of dirt on the floor: every live trash item and
// ink blot. Trash spawners and landing ink blots register here; the sweeper
// asks it for the nearest dirt. Registering a piece broadcasts
// "NewTrashSpawned" so a working sweeper can head for it at once.
//
// The lists hold references: an object destroyed behind the registry's back
// is skipped by the search and dropped at the next registration.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "frame/SceneSingleton.h"

namespace GameController::StaffController {

class InkAndTrashController : public Utilities::Utils::Behaviours::SceneSingleton<InkAndTrashController> {
 public:
  // The prefab of the ink blot a troublemaker throws; empty while the
  // restaurant has no inking troublemaker.
  std::string inkPrefab;
  std::vector<engine::Ref<engine::GameObject>> trashes;
  std::vector<engine::Ref<engine::GameObject>> inks;

  void AddTrashToList(engine::GameObject* obj);
  void AddInkToList(engine::GameObject* obj);
  void RemoveTrashFromList(engine::GameObject* obj);
  void RemoveInkFromList(engine::GameObject* obj);

  // A copy of the ink prefab at the position, with no rotation; null when
  // there is no prefab.
  engine::GameObject* SpawnInkOnGround(engine::Vector3 position);

  // The nearest live dirt to the sweeper, inks first then trash; on a tie
  // the earlier one wins (so ink beats trash). Null when the floor is clean.
  engine::GameObject* FindNearestTrash(const engine::Transform& sweeper) const;
};

}  // namespace GameController::StaffController
