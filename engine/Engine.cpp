/*
 * Drives the frame and the life cycle of scene objects. Step advances the clocks, then runs
 * starts, fixed steps, updates, routines, timers, posts and systems in a set order, and leaves
 * queued destroys and scene loads to the end. Components come in through ActivateComponent, which
 * queues them for Start and lists them for updates, and leave through DeactivateComponent and the
 * destroy methods. The static facades find the running engine through gCurrent. Flags on each
 * component record which hooks it has had, and they are set before the hook runs, so nested calls
 * don't repeat it.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/EngineImpl.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Not owning. The destructor clears it last, so hooks run during teardown can still reach the
// engine.
Engine* gCurrent = nullptr;

// Process-wide values kept apart from Impl: they can be read and set with no engine running and
// carry over to the next one. Only quitting is reset when an engine is made.
struct AppFacts {
  std::string dataPath = ".";
  bool debugBuild =
#ifdef NDEBUG
      false;
#else
      true;
#endif
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool quitting = false;
  std::string version = "1.0.0";
};
AppFacts& Facts() {
  static AppFacts f;
  return f;
}
}  // namespace

void SafeInvoke(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, what);
  } catch (...) {
    // A thrown value not derived from std::exception has no message to read, so the name passed in
    // is all the log gets.
    Log::Exception(std::string("Unknown exception in ") + what);
  }
}

Engine::Impl& CurrentImpl() {
  if (gCurrent == nullptr) throw std::logic_error("No engine is running: create an engine::Engine first.");
  return gCurrent->impl();
}

// Scene 0 is the persistent one; scene 1 is an unnamed scene made active, so there is an active
// scene before any load. activeScene points at the Scene itself, not into the vector, so it stays
// valid when scenes grows.
Engine::Impl::Impl() {
  auto persistent = std::make_unique<Scene>();
  persistent->name = "DontDestroyOnLoad";
  persistent->isLoaded = true;
  auto first = std::make_unique<Scene>();
  first->name = "";
  first->isLoaded = true;
  activeScene = first.get();
  scenes.push_back(std::move(persistent));
  scenes.push_back(std::move(first));
}

// ---------------------------------------------------------------- Engine

Engine::Engine() : impl_(std::make_unique<Impl>()) {
  // Thrown before gCurrent changes, so the first engine stays current; the destructor doesn't run
  // for an object whose constructor threw.
  if (gCurrent != nullptr) throw std::logic_error("Only one engine may run at a time.");
  gCurrent = this;
  Facts().quitting = false;
}

// Objects go first, while routines, timers and gCurrent still exist for their OnDisable and
// OnDestroy hooks. The tearingDown flag is raised before that, so those hooks can tell this from a
// scene change.
Engine::~Engine() {
  impl_->tearingDown = true;
  impl_->DestroyEverything();
  // Routines and timers may hold objects' captures; end them while the engine is still current.
  for (auto& r : impl_->routines) {
    if (!r->done) impl_->Kill(r);
  }
  impl_->routines.clear();
  impl_->timers.clear();
  impl_->posts.clear();
  // The loop runs over a copy, so code run by a frame's destructors can change the set without
  // upsetting the iteration.
  std::vector<void*> frames(impl_->suspendedTaskFrames.begin(), impl_->suspendedTaskFrames.end());
  impl_->suspendedTaskFrames.clear();
  for (void* f : frames) std::coroutine_handle<>::from_address(f).destroy();
  impl_->owned.clear();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (gCurrent == nullptr) throw std::logic_error("No engine is running: create an engine::Engine first.");
  return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Step(float realDeltaSeconds) {
  Impl& s = *impl_;
  s.inFrame = true;
  // A negative duration counts as 0, so real time doesn't run backwards.
  realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
  s.frameCount++;
  s.unscaledDeltaTime = realDeltaSeconds;
  s.unscaledTime += realDeltaSeconds;
  // Only game time is clamped and scaled. With the defaults a 2 s hitch adds 2 to unscaledTime but
  // 1/3 to time, which keeps the fixed loop below to about 16 steps.
  s.deltaTime = std::min(realDeltaSeconds, s.maximumDeltaTime) * s.timeScale;
  s.time += s.deltaTime;

  s.RunPendingStarts();

  s.fixedAccumulator += s.deltaTime;
  s.inFixedStep = true;
  // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
  // about 0.01 for the next. The second test keeps a step of zero or less from looping forever.
  while (s.fixedAccumulator >= s.fixedDeltaTime && s.fixedDeltaTime > 0) {
    s.fixedAccumulator -= s.fixedDeltaTime;
    s.fixedTime += s.fixedDeltaTime;
    s.CallUpdates(Component::kFixedUpdate);
    s.RunSystems(FramePhase::FixedStep);
  }
  s.inFixedStep = false;

  s.RunSystems(FramePhase::BeforeUpdate);
  s.CallUpdates(Component::kUpdate);
  s.TickRoutines();
  s.TickTimers();
  s.DrainPosts();
  s.RunSystems(FramePhase::AfterUpdate);
  s.CallUpdates(Component::kLateUpdate);
  s.RunSystems(FramePhase::AfterLate);

  // Destroys come before scene loads, and compaction comes last so that it also drops components
  // disabled by either.
  s.ProcessDestroys(true);
  s.ProcessSceneLoads();
  if (s.destroyAllAtEndOfFrame) {
    s.destroyAllAtEndOfFrame = false;
    s.DestroyEverything();
  }
  s.CompactUpdatables();
  s.inFrame = false;
}

void Engine::RunFrames(int frames, float realDeltaSeconds) {
  for (int i = 0; i < frames; ++i) Step(realDeltaSeconds);
}

// Rounds up to whole frames: 0.05 s at 0.02 is 2.5, so 3 frames run, while the 1e-4 slack keeps a
// quotient of 60.00001 at 60. A frame length of zero or less runs nothing.
void Engine::RunSeconds(float seconds, float realDeltaSeconds) {
  if (realDeltaSeconds <= 0) return;
  // Count frames up front so float drift never adds or drops a frame.
  const int frames = static_cast<int>(std::ceil(seconds / realDeltaSeconds - 1e-4f));
  RunFrames(frames, realDeltaSeconds);
}

void Engine::SendApplicationPause(bool paused) {
  // Collected before any hook runs, since a hook may create or destroy objects. A Ref to a
  // component that has gone reads null, and one disabled by an earlier hook is skipped.
  std::vector<Ref<Component>> all;
  detail::ForEachGameObject(false, [&](GameObject* go) {
    for (auto& c : go->components()) all.emplace_back(c.get());
    return true;
  });
  for (auto& c : all) {
    if (c && c->isActiveAndEnabled()) SafeInvoke([&] { c->OnApplicationPause(paused); }, "OnApplicationPause");
  }
}

void Engine::Quit() {
  // RequestQuit raises only the first flag, so a Quit after it still does its work; a second Quit
  // does nothing.
  if (impl_->quitRequested && Facts().quitting) return;
  impl_->quitRequested = true;
  Facts().quitting = true;
  std::vector<Ref<Component>> all;
  detail::ForEachGameObject(false, [&](GameObject* go) {
    for (auto& c : go->components()) all.emplace_back(c.get());
    return true;
  });
  for (auto& c : all) {
    if (c && c->isActiveAndEnabled()) SafeInvoke([&] { c->OnApplicationQuit(); }, "OnApplicationQuit");
  }
  // Inside a frame the objects go at its end, so no per-frame loop sees them freed.
  if (impl_->inFrame) impl_->destroyAllAtEndOfFrame = true;
  else impl_->DestroyEverything();
}

bool Engine::quitRequested() const { return impl_->quitRequested; }
void Engine::RequestQuit() { impl_->quitRequested = true; }

// Systems of one phase run in the order they were added. Ids count up and aren't reused, so a
// stale id can't remove a newer system.
int Engine::AddSystem(FramePhase phase, std::function<void()> tick) {
  const int id = impl_->nextSystemId++;
  impl_->systems.push_back({id, phase, std::move(tick)});
  return id;
}

void Engine::RemoveSystem(int id) {
  auto& v = impl_->systems;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Impl::System& s) { return s.id == id; }), v.end());
}

void Engine::Impl::RunSystems(FramePhase phase) {
  // Runs over a copy, so a tick may add or remove systems: an added one waits for the next pass,
  // and a removed one still finishes this pass.
  std::vector<System> snapshot = systems;
  for (auto& s : snapshot) {
    if (s.phase == phase) SafeInvoke(s.tick, "engine system");
  }
}

// ---------------------------------------------------------------- life cycle

void Engine::Impl::ActivateComponent(Component* c) {
  GameObject* go = c->gameObject;
  if (go == nullptr || !go->activeInHierarchy() || c->destroyCalled_) return;
  // While a batch is open the component is only queued, and none of its hooks run here.
  if (batchDepth > 0) {
    batchQueue.emplace_back(c);
    return;
  }
  // Awake runs once in a component's life, even when the component is disabled, as enabled_ is
  // tested only afterwards.
  if (!c->awoken_) {
    c->awoken_ = true;
    SafeInvoke([c] { c->Awake(); }, "Awake");
  }
  // Tested again because Awake may have disabled, deactivated or destroyed the component.
  // enableCalled_ allows one OnEnable until the next OnDisable.
  if (!c->enabled_ || c->enableCalled_ || !go->activeInHierarchy() || c->destroyCalled_) return;
  c->enableCalled_ = true;
  // The list flag outlives a disable until compaction, so a component enabled again in the same
  // frame keeps its old place and isn't listed twice.
  if (c->updateKinds_ != 0 && !c->inUpdateLists_) {
    c->inUpdateLists_ = true;
    updatables.push_back(c);
  }
  if (!c->started_) pendingStart.emplace_back(c);
  SafeInvoke([c] { c->OnEnable(); }, "OnEnable");
}

// Does nothing unless OnEnable is still unpaired. The list entry is only marked for removal,
// because CallUpdates may be walking updatables by index at this moment.
void Engine::Impl::DeactivateComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  if (c->inUpdateLists_) updatablesDirty = true;
  SafeInvoke([c] { c->OnDisable(); }, "OnDisable");
}

void Engine::Impl::StopEngineRoutines(Component* c) {
  // Moved out first, so the loop doesn't depend on the member list while routines are killed. An
  // expired entry is a routine that has already gone.
  auto list = std::move(c->routines_);
  c->routines_.clear();
  for (auto& w : list) {
    if (auto s = w.lock()) Kill(s);
  }
}

// Takes whole batches until none is left, but at most 64 a call, so Starts that keep creating
// components can't hang the frame; what remains waits for the next call.
void Engine::Impl::RunPendingStarts() {
  // Starts may create components that also need starting before this frame's updates.
  for (int round = 0; round < 64 && !pendingStart.empty(); ++round) {
    auto batch = std::move(pendingStart);
    pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      // A component queued twice starts once. One disabled before its turn is dropped here, and
      // enabling it queues it again.
      if (c == nullptr || c->started_ || !c->enableCalled_) continue;
      c->started_ = true;
      SafeInvoke([c] { c->Start(); }, "Start");
    }
  }
}

void Engine::Impl::CallUpdates(std::uint8_t kind) {
  // The count is taken first, so components added during the pass wait for the next one. Indexing
  // stays valid when the vector grows, where an iterator would not.
  const std::size_t n = updatables.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updatables[i];
    // A component enabled after this frame's starts has no started_ yet, so its per-frame calls
    // begin only once Start has run in a later frame.
    if (c == nullptr || !c->enableCalled_ || !c->started_ || (c->updateKinds_ & kind) == 0) continue;
    try {
      if (kind == Component::kUpdate) c->Update();
      else if (kind == Component::kLateUpdate) c->LateUpdate();
      else c->FixedUpdate();
    } catch (const std::exception& e) {
      Log::Exception(e, "per-frame call");
    }
  }
}

void Engine::Impl::CompactUpdatables() {
  // Only a disabled component leaves the list; most frames there is none.
  if (!updatablesDirty) return;
  updatablesDirty = false;
  // The remaining entries keep their order, and so their call order. A component enabled again
  // since it was marked stays listed.
  auto it = std::remove_if(updatables.begin(), updatables.end(), [](Component* c) {
    if (c->enableCalled_) return false;
    c->inUpdateLists_ = false;
    return true;
  });
  updatables.erase(it, updatables.end());
}

void Engine::Impl::ProcessDestroys(bool endOfFrame) {
  (void)endOfFrame;
  // A destroy call may queue further destroys; run until settled.
  for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
    std::vector<PendingDestroy> due, later;
    for (auto& p : destroyQueue) {
      // A negative due means the end of this frame. Other entries wait for game time, so at time
      // scale 0 they stay queued.
      if (p.due < 0 || p.due <= time) due.push_back(p);
      else later.push_back(p);
    }
    // Put back before any destroy runs, so entries queued by the hooks below join it and the next
    // round finds them.
    destroyQueue = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      auto a = p.target.lock();
      // The anchor reads null once its object is gone, so a target queued twice, or freed along
      // with its parent, is skipped.
      if (!a || a->ptr == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(a->ptr)) DestroyGameObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(a->ptr)) DestroyComponentNow(c);
    }
  }
}

// Works in passes over the whole subtree: routines and OnDisable, then OnDestroy, then
// bookkeeping, then freeing. An OnDestroy hook can therefore still reach objects whose own
// OnDestroy has run. An object no longer in owned is ignored, which makes a repeated call
// harmless.
void Engine::Impl::DestroyGameObjectNow(GameObject* go) {
  if (go == nullptr || owned.find(go) == owned.end()) return;
  // Collect the subtree first; callbacks below may reparent or destroy.
  std::vector<Ref<GameObject>> subtree;
  detail::ForEachInHierarchy(go, true, [&](GameObject* g) {
    subtree.emplace_back(g);
    return true;
  });
  for (auto& r : subtree) {
    if (!r) continue;
    r->destroyRequested_ = true;
    // Indexed with a fresh size each time, since a hook may add a component and reallocate the
    // vector.
    for (std::size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      c->destroyRequested_ = true;
      StopEngineRoutines(c);
      DeactivateComponent(c);
    }
  }
  for (auto& r : subtree) {
    if (!r) continue;
    for (std::size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      // OnDestroy goes only to components that had Awake, and not to transforms. The flag is then
      // set on the rest too, which bars a later activation.
      if (c->awoken_ && !c->destroyCalled_ && dynamic_cast<Transform*>(c) == nullptr) {
        c->destroyCalled_ = true;
        SafeInvoke([c] { c->OnDestroy(); }, "OnDestroy");
      }
      c->destroyCalled_ = true;
    }
  }
  // A hook may have destroyed this same object through a nested call, which has then freed it.
  if (!owned.count(go)) return;
  go->transform->DetachFromParent();
  std::unordered_set<const Component*> dying;
  for (auto& r : subtree) {
    if (!r) continue;
    for (auto& c : r->components_) dying.insert(c.get());
    instances.erase(r->anchor().get());
  }
  // The list holds raw pointers, so the dying components must leave it before they are freed.
  updatables.erase(std::remove_if(updatables.begin(), updatables.end(),
                                  [&](Component* c) { return dying.count(c) != 0; }),
                   updatables.end());
  // Free children before parents so no child ever points at a freed parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    if (GameObject* g = it->get()) owned.erase(g);
  }
}

// Expects a component still attached to its object. The last erase frees it, so c dangles on
// return.
void Engine::Impl::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject;
  c->destroyRequested_ = true;
  StopEngineRoutines(c);
  DeactivateComponent(c);
  if (c->awoken_ && !c->destroyCalled_) {
    c->destroyCalled_ = true;
    SafeInvoke([c] { c->OnDestroy(); }, "OnDestroy");
  }
  c->destroyCalled_ = true;
  if (c->inUpdateLists_) {
    updatables.erase(std::remove(updatables.begin(), updatables.end(), c), updatables.end());
    c->inUpdateLists_ = false;
  }
  auto& comps = go->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              comps.end());
}

// Runs up to eight rounds because OnDestroy hooks may create new objects. Roots are held as Refs,
// as destroying one may take others with it.
void Engine::Impl::DestroyEverything() {
  for (int round = 0; round < 8; ++round) {
    std::vector<Ref<GameObject>> roots;
    for (auto& s : scenes) {
      for (GameObject* r : s->roots_) roots.emplace_back(r);
    }
    if (roots.empty()) break;
    for (auto& r : roots) {
      if (r) DestroyGameObjectNow(r.get());
    }
  }
  destroyQueue.clear();
}

// ---------------------------------------------------------------- Time and Application

float Time::deltaTime() {
  if (!Engine::HasCurrent()) return 0;
  auto& s = CurrentImpl();
  // Inside the fixed loop the step length is returned, so code that multiplies by deltaTime works
  // in FixedUpdate too.
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::HasCurrent() ? CurrentImpl().unscaledDeltaTime : 0; }
float Time::time() { return Engine::HasCurrent() ? CurrentImpl().time : 0; }
float Time::unscaledTime() { return Engine::HasCurrent() ? CurrentImpl().unscaledTime : 0; }
// The sum of the durations given to Step, so it stands still within a frame.
float Time::realtimeSinceStartup() { return unscaledTime(); }
float Time::timeScale() { return Engine::HasCurrent() ? CurrentImpl().timeScale : 1; }
// Unlike the getters, which fall back to a default, the setters throw when no engine is running. A
// negative scale becomes 0.
void Time::SetTimeScale(float scale) { CurrentImpl().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return Engine::HasCurrent() ? CurrentImpl().frameCount : 0; }
float Time::fixedDeltaTime() { return Engine::HasCurrent() ? CurrentImpl().fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) { CurrentImpl().fixedDeltaTime = seconds; }
float Time::fixedTime() { return Engine::HasCurrent() ? CurrentImpl().fixedTime : 0; }
float Time::maximumDeltaTime() { return Engine::HasCurrent() ? CurrentImpl().maximumDeltaTime : 1.0f / 3.0f; }

const std::string& Application::persistentDataPath() { return Facts().dataPath; }
void Application::SetPersistentDataPath(std::string path) { Facts().dataPath = std::move(path); }
bool Application::isDebugBuild() { return Facts().debugBuild; }
void Application::SetDebugBuild(bool debug) { Facts().debugBuild = debug; }
int Application::targetFrameRate() { return Facts().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Facts().targetFrameRate = fps; }
int Application::vSyncCount() { return Facts().vSyncCount; }
void Application::SetVSyncCount(int count) { Facts().vSyncCount = count; }
bool Application::isQuitting() { return Facts().quitting; }
const std::string& Application::version() { return Facts().version; }
void Application::SetVersion(std::string version) { Facts().version = std::move(version); }

}  // namespace engine
