#pragma once
// A type-keyed registry of scene components, filled on demand.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/Object.h"

namespace Utilities {

// An operation that has no way to do what was asked.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ServiceLocator {
 public:
  // The registered T while it still exists; a destroyed one is dropped and
  // looked up again with FindService.
  template <class T>
  static T* GetService(bool createObjectIfNotFound = false) {
    auto& services = Services();
    const auto it = services.find(std::type_index(typeid(T)));
    if (it != services.end()) {
      if (engine::Component* alive = it->second.get()) return static_cast<T*>(alive);
      services.erase(it);
    }
    return FindService<T>(createObjectIfNotFound);
  }

  // Registers the scene's first T, or, when there is none and creation is
  // allowed, a new T on a new scene object named after the type. Throws
  // NotImplementedError when neither gives one.
  template <class T>
  static T* FindService(bool createObjectIfNotFound = false) {
    static_assert(std::is_base_of_v<engine::Component, T>, "services are scene components");
    T* service = engine::Object::FindObjectOfType<T>();
    if (service == nullptr && createObjectIfNotFound) {
      service = engine::GameObject::Create(ShortTypeName(typeid(T)))->AddComponent<T>();
    }
    if (service == nullptr) {
      throw NotImplementedError(std::string("Can't find requested service, and create new one is set to ") +
                                (createObjectIfNotFound ? "True" : "False"));
    }
    Services()[std::type_index(typeid(T))] = service;
    return service;
  }

  // Forgets every registration (the registry lives for the whole program).
  static void Clear();

 private:
  static std::unordered_map<std::type_index, engine::Ref<engine::Component>>& Services();
  // The type's own name without its namespaces.
  static std::string ShortTypeName(const std::type_info& type);
};

}  // namespace Utilities
