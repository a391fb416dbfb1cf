/*
 * Runs coroutines from the frame loop. StartRoutine puts a coroutine handle into a shared
 * RoutineState, lists it and resumes it at once; a wait then records in that state what it waits
 * for and the frame it began in. TickRoutines reads these records and resumes the routines whose
 * wait is over, while Finish hands control straight back to an awaiting parent. Finish and Kill
 * destroy the coroutine frame and set done, which is tested before a routine is resumed or
 * stopped.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/EngineImpl.h"
#include "engine/Log.h"
#include "engine/Task.h"

namespace engine {

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  // Rethrowing lets the catch clauses sort the exception by type. Nothing escapes, so Finish sees
  // a normal end and an awaiting parent continues without learning of the error.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, "routine");
  } catch (...) {
    Log::Exception("Unknown exception in a routine");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

namespace {
void SetWait(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> ready) {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Condition;
  s->ready = std::move(ready);
  s->waitFrame = Time::frameCount();
}

void SetTimedWait(std::coroutine_handle<Routine::promise_type> h, RoutineState::Wait kind, float due) {
  RoutineState* s = h.promise().state;
  s->wait = kind;
  s->due = due;
  s->waitFrame = Time::frameCount();
}
}  // namespace

// Runs the child up to its first wait inside this call. Returning false when the child has already
// ended lets the parent go on without suspending; otherwise Finish resumes the parent later.
bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parentHandle) {
  RoutineState* parent = parentHandle.promise().state;
  auto& impl = CurrentImpl();
  child = impl.StartRoutine(routine->release(), parent->owner, parent->hasOwner, parent->rule);
  if (child->done) return false;
  auto c = child;
  parent->child = child;
  // The parent holds the child strongly, so the link back is weak; two strong links would keep
  // both states alive.
  child->parent = parent->weak_from_this();
  parent->wait = RoutineState::Wait::Condition;
  parent->ready = [c] { return c->done; };
  parent->waitFrame = Time::frameCount();
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

void RoutineHandle::Stop() {
  auto s = state_.lock();
  if (s && !s->done && Engine::HasCurrent()) CurrentImpl().Kill(s);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  auto s = target.lock();
  return !s || s->done;
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  // Copies the weak pointer into the condition, so waiting does not keep the target alive and a
  // target already freed counts as ended.
  auto w = target;
  SetWait(h, [w] {
    auto s = w.lock();
    return !s || s->done;
  });
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Started at time 10 with 0.5 seconds, this is due at 10.5: a tick at 10.4 leaves it waiting and
  // one at 10.6 resumes it.
  SetTimedWait(h, RoutineState::Wait::GameTime, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  SetTimedWait(h, RoutineState::Wait::RealTime, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  SetTimedWait(h, RoutineState::Wait::NextFrame, 0);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) { SetWait(h, std::move(predicate)); }

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  SetWait(h, [p = std::move(predicate)] { return !p(); });
}

namespace detail {
void WaitInRoutine(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> ready) {
  SetWait(h, std::move(ready));
}
}  // namespace detail

// ---------------------------------------------------------------- scheduler

std::shared_ptr<RoutineState> Engine::Impl::StartRoutine(std::coroutine_handle<Routine::promise_type> h,
                                                         std::shared_ptr<detail::Anchor> owner, bool hasOwner,
                                                         StopWhen rule) {
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = std::move(owner);
  s->hasOwner = hasOwner;
  s->rule = rule;
  // Finds the owner's GameObject once, so ticks can test its activity without casting. For an
  // owner of another kind it stays null and that test is skipped.
  if (rule == StopWhen::OwnerDestroyedOrInactive && s->owner && s->owner->ptr != nullptr) {
    s->ownerObject = dynamic_cast<GameObject*>(s->owner->ptr);
    if (s->ownerObject == nullptr) {
      if (auto* c = dynamic_cast<Component*>(s->owner->ptr)) s->ownerObject = c->gameObject;
    }
  }
  // Must be set before Resume, as the first co_await reads the state through the promise.
  h.promise().state = s.get();
  routines.push_back(s);
  Resume(s);
  return s;
}

void Engine::Impl::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->running) return;
  s->wait = RoutineState::Wait::None;
  s->ready = nullptr;
  // While this is set, Kill only leaves a request, since a frame that is executing cannot be
  // destroyed. The request is carried out below unless the routine has ended by itself.
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done()) {
    Finish(s);
  } else if (s->stopRequested) {
    Kill(s);
  }
}

void Engine::Impl::Finish(const std::shared_ptr<RoutineState>& s) {
  s->done = true;
  routinesEnded = true;
  s->handle.destroy();
  s->handle = {};
  // A routine that awaited this one goes on at once.
  if (auto p = s->parent.lock()) {
    if (p->child == s) p->child.reset();
    if (!p->done && !p->running) Resume(p);
  }
}

void Engine::Impl::Kill(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  // Set before the frame goes: destructors of its locals may call Stop on this routine, and they
  // must find it already ended.
  s->done = true;
  routinesEnded = true;
  if (auto c = s->child) {
    s->child.reset();
    Kill(c);
  }
  if (s->handle) {
    auto h = s->handle;
    s->handle = {};
    h.destroy();
  }
}

void Engine::Impl::TickRoutines() {
  // Routines started during this pass are appended past n and first looked at in the next tick.
  const std::size_t n = routines.size();
  for (std::size_t i = 0; i < n && i < routines.size(); ++i) {
    RoutineState* s = routines[i].get();
    if (s->done || s->running) continue;
    if (s->hasOwner) {
      if (!s->owner || s->owner->ptr == nullptr) {
        Kill(routines[i]);
        continue;
      }
      if (s->ownerObject != nullptr && !s->ownerObject->activeInHierarchy()) {
        Kill(routines[i]);
        continue;
      }
    }
    if (s->child) continue;  // resumed when its child ends
    // A wait begun in frame 7 is skipped by the tick of frame 7 and tested from frame 8.
    if (s->wait == RoutineState::Wait::None || s->waitFrame >= frameCount) continue;
    bool ok = false;
    switch (s->wait) {
      case RoutineState::Wait::GameTime: ok = time >= s->due; break;
      case RoutineState::Wait::RealTime: ok = unscaledTime >= s->due; break;
      case RoutineState::Wait::NextFrame: ok = true; break;
      case RoutineState::Wait::Condition:
        try {
          ok = s->ready();
        } catch (const std::exception& e) {
          Log::Exception(e, "routine wait condition");
          Kill(routines[i]);
          continue;
        }
        break;
      case RoutineState::Wait::None: break;
    }
    // Resuming may start routines and grow the list: hold this one by its own pointer.
    if (ok) Resume(std::shared_ptr<RoutineState>(routines[i]));
  }
  if (routinesEnded) {
    routinesEnded = false;
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const auto& r) { return r->done; }),
                   routines.end());
  }
}

RoutineHandle Routines::Run(Routine routine, Object* owner, StopWhen rule) {
  if (!routine.valid()) return {};
  if (rule == StopWhen::OwnerDestroyedOrInactive) {
    if (auto* c = dynamic_cast<Component*>(owner)) return c->StartCoroutine(std::move(routine));
  }
  auto& impl = CurrentImpl();
  std::shared_ptr<detail::Anchor> anchor;
  if (owner != nullptr) anchor = owner->anchor();
  auto s = impl.StartRoutine(routine.release(), anchor, owner != nullptr, rule);
  return RoutineHandle(s);
}

void Routines::StopAllOwnedBy(const Object* owner) {
  if (owner == nullptr || !Engine::HasCurrent()) return;
  auto& impl = CurrentImpl();
  // Iterates over a copy, because destroying a frame runs its locals' destructors, which may start
  // routines and grow the real list.
  auto snapshot = impl.routines;
  for (auto& s : snapshot) {
    if (s->hasOwner && s->owner && s->owner->ptr == owner) impl.Kill(s);
  }
}

std::size_t Routines::RunningCount() {
  if (!Engine::HasCurrent()) return 0;
  std::size_t n = 0;
  for (auto& s : CurrentImpl().routines) n += s->done ? 0 : 1;
  return n;
}

}  // namespace engine
