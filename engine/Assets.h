#pragma once
// Prefabs by key: a builder fills a fresh root object. Instantiation runs the
// builder with life-cycle calls held back until the whole tree exists (as a
// scene load does), so Awake sees every child in place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

enum class AsyncStatus { None, Succeeded, Failed };

class InstantiateOperation {
 public:
  AsyncStatus status = AsyncStatus::None;
  GameObject* result = nullptr;
  bool isDone() const { return status != AsyncStatus::None; }
  void OnCompleted(std::function<void(InstantiateOperation&)> fn);

 private:
  friend class Assets;
  std::vector<std::function<void(InstantiateOperation&)>> completed_;
};

class Assets {
 public:
  using Builder = std::function<void(GameObject& root)>;
  using RootFactory = std::function<GameObject*(std::string name, Transform* parent)>;
  static void RegisterPrefab(std::string key, Builder builder);
  // A prefab whose root has a transform of type T (a rect transform for UI).
  template <class T>
  static void RegisterPrefabWith(std::string key, Builder builder) {
    RegisterPrefabImpl(std::move(key), std::move(builder), [](std::string name, Transform* parent) {
      return GameObject::CreateWith<T>(std::move(name), parent);
    });
  }
  static bool HasPrefab(std::string_view key);
  // Synchronous: the new root under parent (local placement kept), or null for an unknown key.
  static GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
  // Completes in the next frame: Succeeded with the object, or Failed for an unknown key.
  static std::shared_ptr<InstantiateOperation> InstantiateAsync(std::string_view key, Transform* parent = nullptr);
  // Destroys an instance made here; false when the object did not come from the registry.
  static bool ReleaseInstance(GameObject* instance);
  static void Clear();

 private:
  static void RegisterPrefabImpl(std::string key, Builder builder, RootFactory root);
};

// Holds life-cycle calls back while a tree of objects is built, then
// delivers Awake and OnEnable in creation order.
class BuildBatch {
 public:
  BuildBatch();
  ~BuildBatch();
  BuildBatch(const BuildBatch&) = delete;
  BuildBatch& operator=(const BuildBatch&) = delete;
};

}  // namespace engine
