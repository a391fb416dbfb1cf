/*
 * Keeps a registry of prefab builders by key and makes objects from them, at once or through a
 * zero-delay timer. A BuildBatch around the builder queues components, and the outermost batch
 * activates them when it closes. Roots made here are remembered, so ReleaseInstance destroys only
 * those.
 */
#include "engine/Assets.h"

#include "engine/EngineImpl.h"
#include "engine/Log.h"

namespace engine {

void InstantiateOperation::OnCompleted(std::function<void(InstantiateOperation&)> fn) {
  // A callback added after completion runs immediately, since the list is delivered only once.
  if (isDone()) fn(*this);
  else completed_.push_back(std::move(fn));
}

void Assets::RegisterPrefab(std::string key, Builder builder) { RegisterPrefabImpl(std::move(key), std::move(builder), nullptr); }

void Assets::RegisterPrefabImpl(std::string key, Builder builder, RootFactory root) {
  CurrentImpl().prefabs[std::move(key)] = Engine::Impl::Prefab{std::move(builder), std::move(root)};
}

bool Assets::HasPrefab(std::string_view key) {
  auto& p = CurrentImpl().prefabs;
  return p.find(key) != p.end();
}

GameObject* Assets::Instantiate(std::string_view key, Transform* parent) {
  auto& impl = CurrentImpl();
  auto it = impl.prefabs.find(key);
  if (it == impl.prefabs.end()) {
    Log::Error("No prefab is registered under the key '" + std::string(key) + "'.");
    return nullptr;
  }
  // A copy, so a builder that registers or clears prefabs cannot pull the running one away.
  auto prefab = it->second;
  GameObject* root = nullptr;
  {
    BuildBatch batch;
    std::string name = std::string(key) + "(Clone)";
    root = prefab.root ? prefab.root(std::move(name), parent) : GameObject::Create(std::move(name), parent);
    SafeInvoke([&] { prefab.builder(*root); }, "prefab builder");
  }
  impl.instances.insert(root->anchor().get());
  return root;
}

std::shared_ptr<InstantiateOperation> Assets::InstantiateAsync(std::string_view key, Transform* parent) {
  auto op = std::make_shared<InstantiateOperation>();
  std::string k(key);
  Ref<Transform> parentRef(parent);
  const bool hadParent = parent != nullptr;
  Timers::Register(0.0f, [op, k, parentRef, hadParent] {
    GameObject* go = nullptr;
    // A parent destroyed during the wait makes the operation fail instead of leaving the object at
    // the top level.
    if (!hadParent || parentRef) go = Instantiate(k, parentRef.get());
    op->result = go;
    op->status = go != nullptr ? AsyncStatus::Succeeded : AsyncStatus::Failed;
    auto done = std::move(op->completed_);
    op->completed_.clear();
    for (auto& fn : done) SafeInvoke([&] { fn(*op); }, "instantiate completion");
  });
  return op;
}

bool Assets::ReleaseInstance(GameObject* instance) {
  if (instance == nullptr) return false;
  auto& impl = CurrentImpl();
  if (impl.instances.erase(instance->anchor().get()) == 0) return false;
  Object::Destroy(instance);
  return true;
}

void Assets::Clear() {
  auto& impl = CurrentImpl();
  impl.prefabs.clear();
  impl.instances.clear();
}

BuildBatch::BuildBatch() { CurrentImpl().batchDepth++; }

BuildBatch::~BuildBatch() {
  auto& impl = CurrentImpl();
  // A nested Instantiate closes at depth 1 and leaves its components to the outer batch.
  if (--impl.batchDepth > 0) return;
  // Emptied before the loop, because activation may open another batch that fills and flushes the
  // queue.
  auto queue = std::move(impl.batchQueue);
  impl.batchQueue.clear();
  for (auto& ref : queue) {
    if (Component* c = ref.get()) impl.ActivateComponent(c);
  }
}

}  // namespace engine
