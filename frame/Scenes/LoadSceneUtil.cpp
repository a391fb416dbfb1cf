/*
 * Changes scenes in two ways: a routine that holds activation back, started by LoadSceneV2, and a
 * plain load with a completion callback in LoadScene. LoadSceneAsync wraps the routine in a task,
 * and LoadSceneWithAnimation waits for that task and for the animation. On both ways the caller's
 * callback runs before ChangeScene is broadcast, so listeners find its work done.
 */
#include "frame/Scenes/LoadSceneUtil.h"

#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/StartUp.h"

bool SceneChecker::Exist(std::string_view sceneName) {
  return engine::SceneManager::GetBuildIndexByName(sceneName) != -1;
}

namespace Utilities {

namespace {

// The arguments are taken by value because the routine goes on after its caller has returned;
// references could dangle after the first co_await.
engine::Routine LoadRoutine(std::string sceneName, std::function<void()> onComplete) {
  auto op = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!op) co_return;  // the engine could not load it: no completion, no message
  // Set before the first wait, so the scene is not activated while progress is still below 0.9.
  op->allowSceneActivation = false;
  while (op->progress < 0.9f) co_await engine::NextFrame{};
  op->allowSceneActivation = true;
  while (!op->isDone) co_await engine::NextFrame{};
  if (onComplete) onComplete();
  engine::Messenger::Broadcast(UIEvent::ChangeScene);
}

// The persistent routine host; without a service object the routine runs unowned.
engine::Object* RoutineHost() {
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->coroutineRunner) return ddol->coroutineRunner.get();
  return nullptr;
}

// Both tasks are already under way, so waiting for one after the other takes as long as the
// slower: a 3 s load with a 1 s animation ends after about 3 s. The load's result is not read, so
// for a scene outside the build list onDone still runs once the animation ends.
engine::Routine LoadWithAnimationRoutine(engine::Task<bool> load, engine::Task<bool> played,
                                         engine::Ref<AutoAnimationUIOnceWithAction> animation,
                                         std::function<void()> onDone) {
  co_await load;
  // The play's result never comes once its animation is gone.
  while (!played.IsCompleted() && animation) co_await engine::NextFrame{};
  if (onDone) onDone();
}

}  // namespace

void LoadSceneUtil::LoadSceneV2(std::string sceneName, std::function<void()> onComplete) {
  engine::Routines::Run(LoadRoutine(std::move(sceneName), std::move(onComplete)), RoutineHost());
}

engine::Task<bool> LoadSceneUtil::LoadSceneAsync(std::string sceneName) {
  if (!SceneChecker::Exist(sceneName)) return engine::FromResult(false);
  // The source is shared with the callback, which sets the result after this function has
  // returned.
  auto done = std::make_shared<engine::TaskCompletionSource<bool>>();
  LoadSceneV2(std::move(sceneName), [done] { done->SetResult(true); });
  return done->task();
}

void LoadSceneUtil::LoadScene(std::string newSceneName, std::function<void()> sceneLoadedAct) {
  if (!SceneChecker::Exist(newSceneName)) return;
  auto op = engine::SceneManager::LoadSceneAsync(newSceneName);
  if (!op) return;
  // Unloading unused assets has no counterpart here: assets are owned by the objects that use them.
  op->OnCompleted([act = std::move(sceneLoadedAct)] {
    if (act) act();
    engine::Messenger::Broadcast(UIEvent::ChangeScene);
  });
}

void LoadSceneUtil::LoadSceneWithAnimation(std::string sceneName, AutoAnimationUIOnceWithAction* animation,
                                           std::function<void()> onDone) {
  if (animation != nullptr) animation->Reset();
  engine::Task<bool> load = LoadSceneAsync(std::move(sceneName));
  engine::Task<bool> played = animation != nullptr ? animation->PlayAnimationAsync(false) : engine::FromResult(true);
  engine::Routines::Run(LoadWithAnimationRoutine(std::move(load), std::move(played), animation, std::move(onDone)),
                        RoutineHost());
}

}  // namespace Utilities
