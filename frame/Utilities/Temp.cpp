/*
 * Joins the child names into one log entry; without a target the entry is just the prefix.
 */
#include "frame/Utilities/Temp.h"

#include <string>

#include "engine/Log.h"

namespace Utilities {

void Temp::GetListAudioName() {
  std::string names;
  if (target) {
    for (const engine::Transform* child : target->transform->children()) names += child->gameObject->name + "\n";
  }
  engine::Log::Info("a: " + names);
}

}  // namespace Utilities
