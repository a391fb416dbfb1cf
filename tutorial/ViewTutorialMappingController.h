#pragma once
// The registry of tutorial highlight targets: parts register their UI
// elements under fixed names so a running tutorial can point at them.
#include <map>
#include <string>

#include "engine/Object.h"
#include "frame/TutorialTargets.h"

class ViewTutorialMappingController : public TutorialTargetRegistry {
 public:
  // A name already registered keeps its first object; a new entry sends
  // "Map view done" with the name.
  void AddMapper(engine::GameObject* target, const std::string& name = "") override;
  engine::GameObject* GetTarget(const std::string& name) const;

 private:
  std::map<std::string, engine::Ref<engine::GameObject>> _targets;
};
