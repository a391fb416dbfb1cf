#include "tutorial/ViewTutorialMappingController.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"

void ViewTutorialMappingController::AddMapper(engine::GameObject* target, const std::string& name) {
  if (target == nullptr) return;
  const std::string key = name.empty() ? target->name : name;
  auto it = _targets.find(key);
  // A destroyed first object no longer holds the name.
  if (it != _targets.end() && it->second) return;
  _targets[key] = target;
  engine::Messenger::Broadcast<std::string>(TutorialEvent::MappingViewDone, key);
}

engine::GameObject* ViewTutorialMappingController::GetTarget(const std::string& name) const {
  auto it = _targets.find(name);
  return it == _targets.end() ? nullptr : it->second.get();
}
