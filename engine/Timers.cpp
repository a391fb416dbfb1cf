/*
 * Runs callbacks after a delay and carries work over to the main thread. Timers are shared entries
 * in the engine's list that TickTimers fires; Cancel only marks an entry, and the tick erases it
 * later. Posted functions collect under a mutex until DrainPosts runs them in batches. Delay joins
 * the two: its timer completes a task, whose continuations are then posted.
 */
#include "engine/Timers.h"

#include <algorithm>
#include <mutex>

#include "engine/EngineImpl.h"
#include "engine/Log.h"
#include "engine/Task.h"

namespace engine {

bool TimerHandle::IsPending() const {
  auto e = entry_.lock();
  return e && !e->cancelled;
}

void TimerHandle::Cancel() {
  if (auto e = entry_.lock()) e->cancelled = true;
}

namespace {
std::shared_ptr<TimerEntry> MakeTimer(float delay, float interval, std::function<void()> fn, Object* owner,
                                      bool realTime) {
  auto& impl = CurrentImpl();
  auto e = std::make_shared<TimerEntry>();
  e->fn = std::move(fn);
  e->realTime = realTime;
  e->due = impl.Now(realTime) + std::max(0.0f, delay);
  e->interval = std::max(0.0f, interval);
  e->createdFrame = impl.frameCount;
  if (owner != nullptr) {
    e->hasOwner = true;
    e->owner = owner->anchor();
  }
  impl.timers.push_back(e);
  return e;
}
}  // namespace

TimerHandle Timers::Register(float seconds, std::function<void()> fn, Object* owner, bool realTime) {
  return TimerHandle(MakeTimer(seconds, 0, std::move(fn), owner, realTime));
}

TimerHandle Timers::Repeat(float delaySeconds, float intervalSeconds, std::function<void()> fn, Object* owner,
                           bool realTime) {
  // A repeating timer needs a positive interval, or it would fire every frame forever.
  return TimerHandle(MakeTimer(delaySeconds, std::max(intervalSeconds, 1e-4f), std::move(fn), owner, realTime));
}

std::size_t Timers::PendingCount() {
  if (!Engine::HasCurrent()) return 0;
  std::size_t n = 0;
  for (auto& e : CurrentImpl().timers) n += e->cancelled ? 0 : 1;
  return n;
}

void Engine::Impl::TickTimers() {
  const std::size_t n = timers.size();
  for (std::size_t i = 0; i < n && i < timers.size(); ++i) {
    // Keeps the entry alive and in reach if the callback registers timers and the list
    // reallocates.
    std::shared_ptr<TimerEntry> e = timers[i];
    if (e->cancelled) continue;
    if (e->hasOwner) {
      auto a = e->owner.lock();
      if (!a || a->ptr == nullptr) {
        e->cancelled = true;
        continue;
      }
    }
    // Even a zero delay fires no earlier than the frame after creation.
    if (e->createdFrame >= frameCount || Now(e->realTime) < e->due) continue;
    // Updated before the callback, so a one-shot timer no longer reads as pending inside it.
    // Adding to due rather than to the current time avoids drift: due 2.0 with interval 0.5, fired
    // at 2.1, is next due at 2.5.
    if (e->interval > 0) e->due += e->interval;
    else e->cancelled = true;
    SafeInvoke(e->fn, "timer");
  }
  timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->cancelled; }), timers.end());
}

// ---------------------------------------------------------------- main-thread posts and tasks

namespace detail {
void PostToMainThread(std::function<void()> fn) {
  if (!Engine::HasCurrent()) {
    fn();
    return;
  }
  auto& impl = CurrentImpl();
  if (impl.tearingDown) return;
  std::lock_guard<std::mutex> lock(impl.postMutex);
  impl.posts.push_back(std::move(fn));
}

void TrackSuspendedTaskFrame(std::coroutine_handle<> h) {
  if (Engine::HasCurrent()) CurrentImpl().suspendedTaskFrames.insert(h.address());
}
void UntrackSuspendedTaskFrame(std::coroutine_handle<> h) {
  if (Engine::HasCurrent()) CurrentImpl().suspendedTaskFrames.erase(h.address());
}
}  // namespace detail

void Engine::Impl::DrainPosts() {
  // Posts made while draining run in this drain too, in order.
  for (int round = 0; round < 64; ++round) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(postMutex);
      // Swapped out under the lock but run outside it, so a function may post again without
      // deadlocking.
      batch.swap(posts);
    }
    if (batch.empty()) return;
    for (auto& fn : batch) SafeInvoke(fn, "main-thread continuation");
  }
}

Task<void> Delay(float seconds, bool realTime) {
  TaskCompletionSource<void> src;
  // The copied source shares the task's state and keeps it alive until the timer fires.
  Timers::Register(seconds, [src]() mutable { src.SetResult(); }, nullptr, realTime);
  return src.task();
}

}  // namespace engine
