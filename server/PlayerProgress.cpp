/*
 * Keeps the two events as function-local statics, built on first call, so a listener can be added
 * even during static initialisation.
 */
#include "server/PlayerProgress.h"

namespace PlayerProgress {

engine::UIEvent<Condition, int>& Reports() {
  static engine::UIEvent<Condition, int> reports;
  return reports;
}

engine::UIEvent<>& SessionEnded() {
  static engine::UIEvent<> ended;
  return ended;
}

}  // namespace PlayerProgress
