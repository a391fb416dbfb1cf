#pragma once
// A delayed call as an engine timed routine.
#include <functional>

#include "engine/Routine.h"

namespace Utilities {

class DelayUtils {
 public:
  // Waits `seconds` of game time, then calls action when one is given.
  static engine::Routine CO_DelayAction(float seconds, std::function<void()> action);
};

}  // namespace Utilities
