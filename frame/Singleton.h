#pragma once
// Persistent singletons. Singleton<> (the non-generic base) carries the
// quitting flag every persistent singleton shares; Singleton<T> finds or
// creates the one T of the running scenes.
#include <fmt/format.h>

#include <mutex>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeName.h"
#include "frame/GCHandler.h"

namespace singleton_detail {
// Installs, once per program, the forwarder that sends exception lines to
// the crash reporter. One forwarder is enough: every singleton would send
// the same lines, and one per singleton would report each exception again.
void EnsureCrashLogForwarder();
}  // namespace singleton_detail

template <class T = void>
class Singleton;

template <>
class Singleton<void> : public engine::Component {
 public:
  static inline bool Quitting = false;
  void OnApplicationQuit() override { Quitting = true; }
};

template <class T>
class Singleton : public Singleton<void> {
 public:
  static T* Instance() {
    const std::string typeName = engine::TypeFullName<T>();
    if (Quitting) {
      engine::Log::Warning(fmt::format("[{0}<{1}>] Instance will not be returned because the application is quitting.",
                                       "Singleton", typeName));
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(Lock());
    if (T* cached = _instance.get()) return cached;
    auto found = engine::Object::FindObjectsOfType<T>();
    if (found.size() == 1) {
      _instance = found.front();
      return found.front();
    }
    if (found.size() > 1) {
      engine::Log::Warning(fmt::format(
          "[{0}<{1}>] There should never be more than one {2} of type {3} in the scene, but {4} were found. The first "
          "instance found will be used, and all others will be destroyed.",
          "Singleton", typeName, "Singleton", typeName, found.size()));
      for (std::size_t i = 1; i < found.size(); ++i) engine::Object::Destroy(found[i]);
      _instance = found.front();
      return found.front();
    }
    engine::Log::Info(fmt::format(
        "[{0}<{1}>] An instance is needed in the scene and no existing instances were found, so a new instance will be "
        "created.",
        "Singleton", typeName));
    auto* go = engine::GameObject::Create(fmt::format("({0}){1}", "Singleton", typeName));
    T* created = go->AddComponent<T>();
    _instance = created;
    return created;
  }

  static bool IsAlive() { return static_cast<bool>(_instance); }

  void Awake() override {
    Utilities::GCHandler::Initialize(gameObject);
    singleton_detail::EnsureCrashLogForwarder();
    OnAwake();
  }
  void OnDestroy() override { Utilities::GCHandler::Cleanup(); }

 protected:
  virtual void OnAwake() {}

 private:
  static std::mutex& Lock() {
    static std::mutex m;
    return m;
  }
  static inline engine::Ref<T> _instance;
};
