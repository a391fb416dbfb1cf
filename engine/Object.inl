#pragma once
// Template parts of Object.h.

namespace engine {
namespace detail {
// Walks every object of the loaded scenes in hierarchy order; stops when fn returns false.
void ForEachGameObject(bool includeInactive, const std::function<bool(GameObject*)>& fn);
// Walks the object and its descendants depth first; stops when fn returns false.
bool ForEachInHierarchy(const GameObject* root, bool includeInactive, const std::function<bool(GameObject*)>& fn);

// A component as T (const or not), or null: dynamic_cast<T*>, with the
// answer kept per component class. Whether the cast succeeds, and where the
// T part lies in the object, depend on the object's class alone; a failing
// dynamic_cast compares the names of every class on the way, which the walks
// over many components (draw order, controls, clippers) pay on every
// object, every frame.
template <class T, class C>
T* ComponentAs(C* c) {
  if (c == nullptr) return nullptr;
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*c);
  auto [it, fresh] = offsets.try_emplace(type, kNotA);
  if (fresh) {
    T* t = dynamic_cast<T*>(c);
    if (t != nullptr) {
      it->second = reinterpret_cast<const char*>(static_cast<const void*>(t)) -
                   reinterpret_cast<const char*>(static_cast<const void*>(c));
    }
    return t;
  }
  if (it->second == kNotA) return nullptr;
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(const_cast<std::remove_const_t<C>*>(c)) + it->second);
}

template <class T>
constexpr std::uint8_t UpdateKindsOf() {
  std::uint8_t kinds = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) kinds |= 1;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) kinds |= 2;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) kinds |= 4;
  return kinds;
}
}  // namespace detail

template <class T>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, T>);
  return CreateImpl(std::make_unique<T>(), std::move(name), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AddComponentImpl(std::move(c), detail::UpdateKindsOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::ForEachInHierarchy(this, includeInactive, [&](GameObject* go) {
    found = go->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::ForEachInHierarchy(this, includeInactive, [&](GameObject* go) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::ForEachGameObject(includeInactive, [&](GameObject* go) {
    for (const auto& c : go->components()) {
      if (c->IsDestroyRequested()) continue;
      if (!includeInactive && !c->enabled()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        return false;
      }
    }
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::ForEachGameObject(includeInactive, [&](GameObject* go) {
    for (const auto& c : go->components()) {
      if (c->IsDestroyRequested()) continue;
      if (!includeInactive && !c->enabled()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return true;
  });
  return out;
}

template <class T>
T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

}  // namespace engine

namespace engine {
template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform; t != nullptr; t = t->parent()) {
    if (T* c = t->gameObject->GetComponent<T>()) return c;
  }
  return nullptr;
}
}  // namespace engine
