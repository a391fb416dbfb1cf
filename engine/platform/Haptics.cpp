/*
 * Records each requested pulse in one program-wide list and logs its strength.
 */
#include "engine/platform/Haptics.h"

#include "engine/Log.h"

namespace engine {

namespace {
std::vector<HapticStrength>& Pulses() {
  static std::vector<HapticStrength> pulses;
  return pulses;
}
}  // namespace

void Haptics::Vibrate(HapticStrength strength) {
  Pulses().push_back(strength);
  Log::Info(strength == HapticStrength::Heavy    ? "Haptic pulse: heavy"
            : strength == HapticStrength::Medium ? "Haptic pulse: medium"
                                                 : "Haptic pulse: light");
}

// Hands out the live list, not a snapshot: a later Vibrate or Clear changes what the caller sees,
// and may invalidate its iterators.
const std::vector<HapticStrength>& Haptics::pulses() { return Pulses(); }

void Haptics::Clear() { Pulses().clear(); }

}  // namespace engine
