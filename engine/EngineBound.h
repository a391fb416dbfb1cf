#pragma once
// Internal: a service of the running engine (the UI and input context, the
// physics world, the navigation crowd), made on first use and freed with
// the engine: the frame systems it installs hold it, so a fresh engine (each
// test's) starts with a fresh one.
#include <memory>

#include "engine/Engine.h"

namespace engine::detail {

template <class T>
class EngineBound {
 public:
  // The current engine's service; `install(engine, service)` adds its frame
  // systems (holding the service) when it is made.
  template <class Install>
  T& Get(Install&& install) {
    Engine& engine = Engine::Current();
    std::shared_ptr<T> s = weak_.lock();
    if (!s || owner_ != &engine) {
      s = std::make_shared<T>();
      weak_ = s;
      owner_ = &engine;
      install(engine, s);
    }
    return *s;
  }
  // Null without an engine, or when this engine has not made one yet.
  T* IfPresent() const {
    if (!Engine::HasCurrent()) return nullptr;
    std::shared_ptr<T> s = weak_.lock();
    if (!s || owner_ != &Engine::Current()) return nullptr;
    return s.get();
  }

 private:
  std::weak_ptr<T> weak_;
  const Engine* owner_ = nullptr;
};

}  // namespace engine::detail
