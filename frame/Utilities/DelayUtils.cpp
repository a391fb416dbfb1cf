/*
 * Runs a callback after a wait, as a coroutine.
 */
#include "frame/Utilities/DelayUtils.h"

namespace Utilities {

// Taking action by value keeps it alive across the wait.
engine::Routine DelayUtils::CO_DelayAction(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds{seconds};
  if (action) action();
}

}  // namespace Utilities
