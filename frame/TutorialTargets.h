#pragma once
// The registry of tutorial highlight targets, as the frame sees it. The
// tutorials provide the real one; views register their children through it.
#include <string>

#include "engine/Object.h"

class TutorialTargetRegistry : public engine::Component {
 public:
  // Registers target under name (its own name when empty); a name already
  // registered keeps its first object.
  virtual void AddMapper(engine::GameObject* target, const std::string& name = "") = 0;
};
