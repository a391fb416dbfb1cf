/*
 * Keeps the list of scenes that can be built and carries out load requests. LoadSceneAsync queues
 * an operation, ProcessSceneLoads moves the front one toward 0.9 call by call, and ActivateScene
 * then destroys the old scene's objects, runs the builder and tells the listeners. The caller
 * shares the queued AsyncOperation, so it can watch progress and hold back activation.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/EngineImpl.h"
#include "engine/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
  if (isDone) fn();
  else completed_.push_back(std::move(fn));
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  auto& list = CurrentImpl().buildList;
  for (auto& entry : list) {
    if (entry.first == name) {
      // Replacing the builder in place keeps the scene's build index.
      entry.second = std::move(builder);
      return;
    }
  }
  list.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
  auto& list = CurrentImpl().buildList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].first == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  auto& list = CurrentImpl().buildList;
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(index)].first;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(CurrentImpl().buildList.size()); }

Scene& SceneManager::GetActiveScene() { return *CurrentImpl().activeScene; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode) {
  if (GetBuildIndexByName(name) < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build list.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::string(name);
  CurrentImpl().pendingLoads.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const std::string name = GetSceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such index.");
    return nullptr;
  }
  return LoadSceneAsync(name, mode);
}

void SceneManager::LoadScene(std::string_view name) {
  auto op = LoadSceneAsync(name);
  // Starting at 0.9 skips the gradual climb in ProcessSceneLoads.
  if (op) op->progress = 0.9f;  // activates at the end of this frame
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
  auto& impl = CurrentImpl();
  const int id = impl.nextListenerId++;
  impl.sceneLoaded.emplace(id, std::move(fn));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) { CurrentImpl().sceneLoaded.erase(id); }

void Engine::Impl::ProcessSceneLoads() {
  if (pendingLoads.empty()) return;
  // One load at a time, in request order; loading climbs to 0.9 over a few
  // frames and waits there until activation is allowed.
  auto op = pendingLoads.front();
  // From 0, three calls give 0.3, 0.6 and 0.9; the fourth can activate.
  if (op->progress < 0.9f) {
    op->progress = std::min(0.9f, op->progress + 0.3f);
    return;
  }
  // A held operation stays at the front, so the loads queued behind it wait too.
  if (!op->allowSceneActivation) return;
  pendingLoads.erase(pendingLoads.begin());
  ActivateScene(*op);
}

void Engine::Impl::ActivateScene(AsyncOperation& op) {
  const int index = SceneManager::GetBuildIndexByName(op.sceneName_);
  if (index < 0) return;
  // Single mode: every object of the old active scene goes; persistent ones stay.
  Scene* old = activeScene;
  {
    std::vector<Ref<GameObject>> roots;
    // Held as Refs outside roots_, so destroying objects cannot upset the loop below and a root
    // that is already gone is skipped.
    for (GameObject* r : old->roots_) roots.emplace_back(r);
    for (auto& r : roots) {
      if (r) DestroyGameObjectNow(r.get());
    }
  }
  auto fresh = std::make_unique<Scene>();
  fresh->name = op.sceneName_;
  fresh->buildIndex = index;
  Scene* scene = fresh.get();
  // The search starts at the second entry, so the first scene in the list is not erased here, even
  // if it was active.
  scenes.erase(std::remove_if(scenes.begin() + 1, scenes.end(), [old](const auto& s) { return s.get() == old; }),
               scenes.end());
  scenes.push_back(std::move(fresh));
  activeScene = scene;
  {
    BuildBatch batch;
    buildingScene = scene;
    // Copied, since a builder that registers scenes may reallocate the list or overwrite the entry
    // it is running from.
    auto builder = buildList[static_cast<std::size_t>(index)].second;
    SafeInvoke([&] { builder(*scene); }, "scene builder");
    buildingScene = nullptr;
  }
  scene->isLoaded = true;
  op.progress = 1.0f;
  // Set before the callbacks, so OnCompleted called from one of them runs its function at once.
  op.isDone = true;
  // The copy lets listeners add or remove listeners during the loop; one removed meanwhile is
  // still called this time.
  auto listeners = sceneLoaded;
  for (auto& entry : listeners) {
    auto& fn = entry.second;
    SafeInvoke([&] { fn(*scene); }, "sceneLoaded");
  }
  auto done = std::move(op.completed_);
  op.completed_.clear();
  for (auto& fn : done) SafeInvoke(fn, "scene load completion");
}

}  // namespace engine
