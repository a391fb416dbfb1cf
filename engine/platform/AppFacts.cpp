/*
 * Answers questions about the running program by forwarding to Application and Screen, and keeps
 * only one value of its own, an optional platform override. While the override is set it wins over
 * the platform chosen at compile time; clearing it brings that one back.
 */
#include "engine/platform/AppFacts.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
std::optional<RuntimePlatform>& Pretended() {
  static std::optional<RuntimePlatform> platform;
  return platform;
}

// Fixed by the preprocessor, with Linux as the fallback for every other target. IPhonePlayer is
// never returned here, so it is reported only after SetPlatform.
constexpr RuntimePlatform BuiltFor() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}
}  // namespace

const char* ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

const std::string& AppFacts::version() { return Application::version(); }
bool AppFacts::isDebugBuild() { return Application::isDebugBuild(); }

RuntimePlatform AppFacts::platform() { return Pretended().value_or(BuiltFor()); }
void AppFacts::SetPlatform(RuntimePlatform platform) { Pretended() = platform; }
void AppFacts::ResetPlatform() { Pretended().reset(); }

int AppFacts::screenWidth() { return Screen::width(); }
int AppFacts::screenHeight() { return Screen::height(); }
Rect AppFacts::safeArea() { return Screen::safeArea(); }

}  // namespace engine
