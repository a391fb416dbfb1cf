/*
 * Keeps separate lists of ink and trash and searches both together. A piece enters through AddTo,
 * which purges dead references before it stores and announces the piece, and leaves through
 * RemoveFrom. The search only skips dead references, so it can stay const. SpawnInkOnGround
 * creates a blot without listing it; registration is a separate call.
 */
#include "staff/InkAndTrashController.h"

#include <algorithm>
#include <limits>

#include "engine/Assets.h"
#include "frame/BroadCastEvent.h"

namespace GameController::StaffController {

namespace {

using List = std::vector<engine::Ref<engine::GameObject>>;

void DropGone(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& ref) { return !ref; }), list.end());
}

void AddTo(List& list, engine::GameObject* obj) {
  DropGone(list);
  if (obj != nullptr) list.emplace_back(obj);
  // Sent after the piece is stored, so a listener that searches at once already finds it.
  Utilities::BroadCastEvent::EventNewTrashSpawned();
}

void RemoveFrom(List& list, engine::GameObject* obj) {
  // Removes every match, so a piece registered twice is gone after one call; a piece not listed
  // changes nothing.
  list.erase(std::remove_if(list.begin(), list.end(), [obj](const auto& ref) { return ref.get() == obj; }),
             list.end());
}

}  // namespace

void InkAndTrashController::AddTrashToList(engine::GameObject* obj) { AddTo(trashes, obj); }
void InkAndTrashController::AddInkToList(engine::GameObject* obj) { AddTo(inks, obj); }
void InkAndTrashController::RemoveTrashFromList(engine::GameObject* obj) { RemoveFrom(trashes, obj); }
void InkAndTrashController::RemoveInkFromList(engine::GameObject* obj) { RemoveFrom(inks, obj); }

engine::GameObject* InkAndTrashController::SpawnInkOnGround(engine::Vector3 position) {
  if (inkPrefab.empty()) return nullptr;
  engine::GameObject* ink = engine::Assets::Instantiate(inkPrefab);
  if (ink != nullptr) ink->transform->SetPosition(position);
  return ink;
}

engine::GameObject* InkAndTrashController::FindNearestTrash(const engine::Transform& sweeper) const {
  const engine::Vector3 from = sweeper.position();
  engine::GameObject* best = nullptr;
  // Infinity lets the first live piece win; ink at distance 3 then gives way to trash at 2.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const List* list : {&inks, &trashes}) {
    for (const auto& ref : *list) {
      engine::GameObject* go = ref.get();
      if (go == nullptr) continue;
      const float d = engine::Vector3::Distance(from, go->transform->position());
      if (d < bestDistance) {
        best = go;
        bestDistance = d;
      }
    }
  }
  return best;
}

}  // namespace GameController::StaffController
