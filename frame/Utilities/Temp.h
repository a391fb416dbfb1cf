#pragma once
// An authoring helper: lists the names of a scene object's children.
#include "engine/Object.h"

namespace Utilities {

class Temp : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;

  // Logs "a: " followed by the name of each direct child of target, each
  // followed by "\n".
  void GetListAudioName();
};

}  // namespace Utilities
