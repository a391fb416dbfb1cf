#pragma once
// Small steps the round selector and the round windows both take on their
// parts: showing groups of objects, turning toggle windows on and off, and
// logging what only a developer build needs to say.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"

namespace PrepRumble::parts {

inline void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
  for (const auto& go : objects) {
    if (go) go->SetActive(on);
  }
}

inline void TurnOn(const engine::Ref<engine::ToggleWindow>& window) {
  if (!window) return;
  window->gameObject->SetActive(true);
  window->TurnOn();
}

inline void TurnOff(const engine::Ref<engine::ToggleWindow>& window) {
  if (window && window->isOn()) window->TurnOff();
}

inline void DevLog(const std::string& text) {
  if (engine::Application::isDebugBuild()) engine::Log::Info(text);
}

}  // namespace PrepRumble::parts
