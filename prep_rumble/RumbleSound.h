#pragma once
// The scene's sounds go through the service object's sound manager; without
// one (a scene run on its own) nothing plays.
#include <string_view>

namespace PrepRumble {

void PlaySound(std::string_view name);
void StopSound(std::string_view name, bool shouldResetCurrent = true);

}  // namespace PrepRumble
