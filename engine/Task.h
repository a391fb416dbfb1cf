#pragma once
// Awaitable tasks with completion sources. A task completes once, with a
// value or an error; its continuations run on the main thread, from the
// frame loop, never inside the call that completed it.
//
//   engine::Task<int> Answer() { co_return 42; }          // a task coroutine, started at once
//   engine::Task<int> Twice() { int v = co_await Answer(); co_return v * 2; }
//   engine::TaskCompletionSource<bool> src; ... src.SetResult(true);
//   co_await src.task();   // from a Routine or another Task coroutine
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/Routine.h"

namespace engine {

namespace detail {
// Runs fn on the main thread at the next drain of the frame loop.
void PostToMainThread(std::function<void()> fn);
// Task coroutine frames suspended on a task; destroyed if the engine ends first.
void TrackSuspendedTaskFrame(std::coroutine_handle<> h);
void UntrackSuspendedTaskFrame(std::coroutine_handle<> h);
void WaitInRoutine(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> ready);

template <class T>
struct TaskState {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
  bool done = false;
  std::vector<std::function<void()>> continuations;

  void Finish() {
    done = true;
    auto conts = std::move(continuations);
    continuations.clear();
    for (auto& c : conts) PostToMainThread(std::move(c));
  }
};
}  // namespace detail

template <class T = void>
class Task;

template <class T>
class TaskPromiseBase {
 public:
  std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept {
    state->error = std::current_exception();
    state->Finish();
  }
};

// What every task shares, whatever its value type.
template <class T, class Self>
class TaskBase {
 public:
  TaskBase() = default;
  explicit TaskBase(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

  bool valid() const { return static_cast<bool>(state_); }
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error; }
  // Runs fn on the main thread once the task has completed.
  void ContinueWith(std::function<void(const Self&)> fn) const {
    Self self(state_);
    auto run = [self, fn = std::move(fn)] { fn(self); };
    if (state_->done) detail::PostToMainThread(std::move(run));
    else state_->continuations.push_back(std::move(run));
  }

  struct AwaiterBase {
    std::shared_ptr<detail::TaskState<T>> state;
    bool await_ready() const noexcept { return state->done; }
    // From a routine: resume in a frame after completion.
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
      auto s = state;
      detail::WaitInRoutine(h, [s] { return s->done; });
    }
    // From a task coroutine: resume on the main thread after completion.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      detail::TrackSuspendedTaskFrame(h);
      state->continuations.push_back([h] {
        detail::UntrackSuspendedTaskFrame(h);
        h.resume();
      });
    }
    void RethrowIfFaulted() const {
      if (state->error) std::rethrow_exception(state->error);
    }
  };

 protected:
  void RequireCompleted() const {
    if (!IsCompleted()) throw std::logic_error("Task result read before the task completed");
    if (state_->error) std::rethrow_exception(state_->error);
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
class Task : public TaskBase<T, Task<T>> {
  using Base = TaskBase<T, Task<T>>;

 public:
  struct promise_type : TaskPromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    template <class U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
      this->state->Finish();
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : Base(std::move(s)) {}

  // The value of a completed task; rethrows its error.
  const T& Result() const {
    this->RequireCompleted();
    return *this->state_->value;
  }

  struct Awaiter : Base::AwaiterBase {
    const T& await_resume() const {
      this->RethrowIfFaulted();
      return *this->state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter{{this->state_}}; }
};

template <>
class Task<void> : public TaskBase<void, Task<void>> {
  using Base = TaskBase<void, Task<void>>;

 public:
  struct promise_type : TaskPromiseBase<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() {
      this->state->value.emplace(true);
      this->state->Finish();
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<void>> s) : Base(std::move(s)) {}

  void Result() const { RequireCompleted(); }

  struct Awaiter : Base::AwaiterBase {
    void await_resume() const { RethrowIfFaulted(); }
  };
  Awaiter operator co_await() const { return Awaiter{{state_}}; }
};

// The producer side of a task. Completing twice is ignored (first one wins).
template <class T = void>
class TaskCompletionSource {
 public:
  Task<T> task() const { return Task<T>(state_); }
  template <class U = T>
  bool SetResult(U&& v) requires(!std::is_void_v<T>) {
    if (state_->done) return false;
    state_->value.emplace(std::forward<U>(v));
    state_->Finish();
    return true;
  }
  bool SetResult() requires(std::is_void_v<T>) {
    if (state_->done) return false;
    state_->value.emplace(true);
    state_->Finish();
    return true;
  }
  bool SetException(std::exception_ptr e) {
    if (state_->done) return false;
    state_->error = std::move(e);
    state_->Finish();
    return true;
  }
  bool IsCompleted() const { return state_->done; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_ = std::make_shared<detail::TaskState<T>>();
};

// A task that completes after `seconds` of game time (or real time).
Task<void> Delay(float seconds, bool realTime = false);
// A task that is already complete.
template <class T>
Task<T> FromResult(T value) {
  TaskCompletionSource<T> src;
  src.SetResult(std::move(value));
  return src.task();
}

}  // namespace engine
