#pragma once
// Internal state of the engine; not part of the public interface.
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Timers.h"

namespace engine {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  // What the scheduler looks at every frame comes first, together.
  std::coroutine_handle<Routine::promise_type> handle;
  // Held, not watched: the anchor outlives its object and reads null once
  // it is gone, so the scheduler checks it every frame without locking.
  std::shared_ptr<detail::Anchor> owner;
  GameObject* ownerObject = nullptr;  // for the engine rule: the owning component's object
  std::shared_ptr<RoutineState> child;  // a routine started by co_await, owned by this one
  bool hasOwner = false;
  StopWhen rule = StopWhen::OwnerDestroyed;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
  // The current wait: a time (game or real) checked in place, the next
  // frame, or a condition.
  enum class Wait : std::uint8_t { None, GameTime, RealTime, NextFrame, Condition } wait = Wait::None;
  float due = 0;
  int waitFrame = 0;            // frame in which the current wait began
  std::function<bool()> ready;  // for Wait::Condition
  std::weak_ptr<RoutineState> parent;   // the routine waiting for this one to end
  ~RoutineState();
};

struct TimerEntry {
  std::function<void()> fn;
  float due = 0;
  float interval = 0;  // > 0 repeats
  bool realTime = false;
  int createdFrame = 0;
  bool hasOwner = false;
  std::weak_ptr<detail::Anchor> owner;
  std::string key;  // Invoke name, for CancelInvoke
  const Component* invoker = nullptr;
  bool cancelled = false;
};

struct Engine::Impl {
  // Clocks.
  float timeScale = 1.0f;
  float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0;
  float fixedDeltaTime = 0.02f, fixedTime = 0, fixedAccumulator = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  bool quitRequested = false;
  bool tearingDown = false;
  bool inFrame = false;
  bool destroyAllAtEndOfFrame = false;

  // Objects and scenes.
  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;
  std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
  Scene* activeScene = nullptr;
  Scene* buildingScene = nullptr;
  std::vector<std::pair<std::string, SceneManager::Builder>> buildList;
  std::vector<std::shared_ptr<AsyncOperation>> pendingLoads;
  std::map<int, std::function<void(Scene&)>> sceneLoaded;
  int nextListenerId = 1;

  // Life-cycle bookkeeping.
  std::vector<Component*> updatables;  // components with any per-frame call, in order
  bool updatablesDirty = false;        // one of them was disabled since the last compaction
  std::vector<Ref<Component>> pendingStart;
  int batchDepth = 0;
  std::vector<Ref<Component>> batchQueue;
  struct PendingDestroy {
    std::weak_ptr<detail::Anchor> target;
    float due;  // game time; < 0 means end of this frame
  };
  std::vector<PendingDestroy> destroyQueue;

  // Routines, timers, tasks, posts, systems.
  std::vector<std::shared_ptr<RoutineState>> routines;
  bool routinesEnded = false;  // some routine in the list is done
  std::vector<std::shared_ptr<TimerEntry>> timers;
  std::mutex postMutex;
  std::vector<std::function<void()>> posts;
  std::unordered_set<void*> suspendedTaskFrames;
  struct System {
    int id;
    FramePhase phase;
    std::function<void()> tick;
  };
  std::vector<System> systems;
  int nextSystemId = 1;

  // Prefabs.
  struct Prefab {
    Assets::Builder builder;
    Assets::RootFactory root;  // null: a plain transform
  };
  std::map<std::string, Prefab, std::less<>> prefabs;
  std::unordered_set<const detail::Anchor*> instances;

  Impl();

  // Life-cycle helpers.
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void StopEngineRoutines(Component* c);
  void RunPendingStarts();
  void CallUpdates(std::uint8_t kind);
  void CompactUpdatables();
  void ProcessDestroys(bool endOfFrame);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void DestroyEverything();
  void ProcessSceneLoads();
  void ActivateScene(AsyncOperation& op);

  // Routines.
  std::shared_ptr<RoutineState> StartRoutine(std::coroutine_handle<Routine::promise_type> h,
                                             std::shared_ptr<detail::Anchor> owner, bool hasOwner, StopWhen rule);
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(const std::shared_ptr<RoutineState>& s);
  void Kill(const std::shared_ptr<RoutineState>& s);
  void TickRoutines();
  void TickTimers();
  void DrainPosts();
  void RunSystems(FramePhase phase);

  float Now(bool realTime) const { return realTime ? unscaledTime : time; }
};

// Calls fn, turning an escaping exception into an exception log line.
void SafeInvoke(const std::function<void()>& fn, const char* what);

Engine::Impl& CurrentImpl();

}  // namespace engine
