#pragma once
// What the game may ask about the program and the device it runs on: the
// version and build number, the platform, whether this is a development
// build, and the screen with its safe area. One place to read them; the
// values themselves live with the engine (Application, Screen), so the
// window and tests set them there.
#include <string>

#include "engine/ui/Rect.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
const char* ToString(RuntimePlatform platform);

class AppFacts {
 public:
  // The build number every release of this client carries.
  static constexpr int kBuildNumber = 233;

  static const std::string& version();  // Application::version()
  static int buildNumber() { return kBuildNumber; }
  static bool isDebugBuild();  // Application::isDebugBuild()

  // The platform the program was built for, unless a test or the desktop
  // front end pretends to be a phone.
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static void ResetPlatform();
  static bool isMobile() {
    return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhonePlayer;
  }

  // Pixels; the safe area's origin is the lower-left corner.
  static int screenWidth();
  static int screenHeight();
  static Rect safeArea();
};

}  // namespace engine
