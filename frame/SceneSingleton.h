#pragma once
// Per-scene singletons: the one T of the current scene, made when missing.
// Unlike the persistent kind it has no quitting rule and only reports
// duplicates.
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeName.h"

namespace Utilities::Utils::Behaviours {

template <class T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> lock(_lock());
    if (!_instance) {
      const std::string typeName = engine::TypeFullName<T>();
      auto found = engine::Object::FindObjectsOfType<T>();
      if (!found.empty()) {
        _instance = found.front();
        if (found.size() > 1) engine::Log::Error(typeName + " was instantiated more than once.");
      } else {
        auto* go = engine::GameObject::Create("[SceneSingleton] " + typeName);
        _instance = go->AddComponent<T>();
        if (engine::Application::isDebugBuild()) {
          engine::Log::Warning("[Singleton] An instance of " + typeName + " was created.");
        }
      }
    }
    return _instance.get();
  }

 private:
  static std::mutex& _lock() {
    static std::mutex m;
    return m;
  }
  static inline engine::Ref<T> _instance;
};

}  // namespace Utilities::Utils::Behaviours
