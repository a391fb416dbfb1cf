#pragma once
// The registry of tutorial highlight targets: parts register their UI
// elements under fixed names (TutorialViewName) so a running tutorial can
// point at them without holding them.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/TutorialTargets.h"

// One registered target and its finger-animation child, if it has one.
struct TutorialViewMapper {
  std::string name;
  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<engine::GameObject> animFinger;

  bool operator==(const TutorialViewMapper& other) const { return name == other.name; }
};

class ViewTutorialMappingController : public TutorialTargetRegistry {
 public:
  static constexpr const char* PREFIX_TUTORIAL_VIEW = "[tutorial-view]";
  static constexpr const char* PREFIX_TUTORIAL_ANIM_FINGER = "[tutorial-finger-anim]";

  // Registers target under name (its own object name when empty). The first
  // live registration of a name wins; an entry whose object is gone (its
  // scene was unloaded) gives way to the new one, so targets that register
  // again after a scene reload are found. The same object named again is no
  // new entry. A new entry sends "Map view done".
  void AddMapper(engine::GameObject* target, const std::string& name = "") override;
  // The entry of that name; null when none is registered or its object is gone.
  const TutorialViewMapper* GetTutorialViewByName(const std::string& name) const;
  engine::GameObject* GetGameObjectByName(const std::string& name) const;
  engine::GameObject* GetTarget(const std::string& name) const { return GetGameObjectByName(name); }
  void ClearData() { buttonMappers.clear(); }

  void Start() override { ClearData(); }

  std::vector<TutorialViewMapper> buttonMappers;
};

// Registers the object it sits on, under its own name, when it first starts.
class TutorialListener : public engine::Component {
 public:
  void Start() override;
};
