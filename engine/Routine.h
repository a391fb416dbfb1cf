#pragma once
// Routines: C++20 coroutines that wait game seconds, real seconds, a frame,
// a predicate, another routine or a task, resumed by the frame loop.
//
//   engine::Routine Blink(Ref<GameObject> go) {
//     while (true) { co_await engine::WaitForSeconds(0.5f); go->SetActive(!go->activeSelf()); }
//   }
//   handle = StartCoroutine(Blink(obj));   // on a component: ends with it, or when it deactivates
//   engine::Routines::Run(Blink(obj), owner); // tied to an owner's life only
//
// A started routine runs at once up to its first wait. Every wait resumes in
// a later frame, never the frame it began in. A routine that awaits another
// routine resumes the moment that one ends.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    RoutineState* state = nullptr;  // set when started
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  std::coroutine_handle<promise_type> release() {
    auto h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine starts it as a child of the awaiting one, with the
  // same owner; stopping the parent stops the child.
  struct Awaiter {
    Routine* routine;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept { return !routine->valid(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{this, nullptr}; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// Handle to a started routine; it does not keep the routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

  // Awaiting a handle waits until that routine has ended (at once if it has).
  struct Awaiter {
    std::weak_ptr<RoutineState> target;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  friend class Routines;
  std::weak_ptr<RoutineState> state_;
};

// Wait for `seconds` of game time (stops while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Wait for `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Wait one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Wait until the predicate holds; checked once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Wait while the predicate holds; checked once per frame, from the next frame on.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

enum class StopWhen {
  OwnerDestroyed,             // the scheduler's rule: only the owner's end stops it
  OwnerDestroyedOrInactive,   // the engine coroutine rule: also when the owner's object deactivates
};

// The routine scheduler of the current engine.
class Routines {
 public:
  // Starts a routine tied to owner (none: lives until it ends or is stopped).
  static RoutineHandle Run(Routine routine, Object* owner = nullptr, StopWhen rule = StopWhen::OwnerDestroyed);
  static void StopAllOwnedBy(const Object* owner);
  static std::size_t RunningCount();
};

}  // namespace engine
