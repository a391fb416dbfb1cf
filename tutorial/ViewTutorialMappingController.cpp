/*
 * Keeps a list of named UI objects that is searched from the front, with at most one entry for a
 * name. AddMapper adds or renews an entry and broadcasts its name, the getters return only entries
 * whose object still exists, and TutorialListener feeds its own object in on Start.
 */
#include "tutorial/ViewTutorialMappingController.h"

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "frame/DDOL.h"
#include "frame/Events.h"

void ViewTutorialMappingController::AddMapper(engine::GameObject* target, const std::string& name) {
  if (target == nullptr) return;
  TutorialViewMapper mapper{name.empty() ? target->name : name, target, nullptr};
  for (engine::Transform* child : target->transform->children()) {
    // Only direct children are searched; the marker may stand anywhere in the name, and the first
    // match wins.
    if (child->gameObject->name.find(PREFIX_TUTORIAL_ANIM_FINGER) != std::string::npos) {
      mapper.animFinger = child->gameObject;
      break;
    }
  }
  for (TutorialViewMapper& entry : buttonMappers) {
    if (entry.name != mapper.name) continue;
    if (entry.gameObject.get() == target) return;  // already there: a part that names it again
    if (entry.gameObject) {
      engine::Log::Error("AddIfNotExist, duplicated item: " + mapper.name);
      return;
    }
    // Overwriting the dead entry in place keeps names unique, which lets the lookup stop at its
    // first match.
    entry = mapper;
    engine::Messenger::Broadcast<std::string>(TutorialEvent::MappingViewDone, mapper.name);
    return;
  }
  buttonMappers.push_back(mapper);
  engine::Messenger::Broadcast<std::string>(TutorialEvent::MappingViewDone, mapper.name);
}

const TutorialViewMapper* ViewTutorialMappingController::GetTutorialViewByName(const std::string& name) const {
  for (const TutorialViewMapper& entry : buttonMappers) {
    if (entry.name == name) return entry.gameObject ? &entry : nullptr;
  }
  return nullptr;
}

engine::GameObject* ViewTutorialMappingController::GetGameObjectByName(const std::string& name) const {
  const TutorialViewMapper* entry = GetTutorialViewByName(name);
  return entry != nullptr ? entry->gameObject.get() : nullptr;
}

void TutorialListener::Start() {
  engine::Log::Info("TutorialListener, add view to mapp: " + gameObject->name);
  DDOL* ddol = DDOL::Instance();
  // Without the shared registry the object simply stays unregistered.
  if (ddol != nullptr && ddol->viewTutorialMappingController)
    ddol->viewTutorialMappingController->AddMapper(gameObject, "");
}
