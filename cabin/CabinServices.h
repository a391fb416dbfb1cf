#pragma once
// What the cabin reaches of the service object: sounds, the running intro
// and the tutorial targets. Each does nothing (or answers "none") without
// the service object or that service.
#include <string>
#include <string_view>

#include "frame/ViewId.h"

namespace engine {
class GameObject;
}

namespace Cabin {

// The cabin tutorial's view id.
inline constexpr ViewId kCabinTutorial = ViewId::Tutorial_Cabin;

// Tutorial target names the cabin registers.
inline constexpr const char* CABIN_BUTTON_STORAGE_FIRST_ITEM = "[tutorial-view] [button] Storage FIRST ITEM";
inline constexpr const char* CABIN_BUTTON_FIRST_PLACED_ITEM = "[tutorial-view] FIRST PLACED ITEM";

void PlayCabinSound(std::string_view name);
ViewId CurrentIntroId();
// Names the object and registers it as a tutorial highlight target.
void RegisterTutorialTarget(engine::GameObject* target, const std::string& name);

}  // namespace Cabin
