#pragma once
// Haptic feedback. A desktop has no vibration motor: each pulse is counted
// (and logged) so tests and tools can see that one was asked for.
#include <vector>

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

class Haptics {
 public:
  static void Vibrate(HapticStrength strength);
  // The pulses asked for since the last Clear, oldest first.
  static const std::vector<HapticStrength>& pulses();
  static void Clear();
};

}  // namespace engine
