#pragma once
// One-shot and repeating timers on game time (or real time when asked),
// each cancellable and optionally tied to an owner: a timer whose owner has
// been destroyed never fires. A timer of 0 s fires at the next timer tick,
// which is the next frame.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;
struct TimerEntry;

class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<TimerEntry> e) : entry_(std::move(e)) {}
  bool IsPending() const;
  void Cancel();

 private:
  std::weak_ptr<TimerEntry> entry_;
};

class Timers {
 public:
  static TimerHandle Register(float seconds, std::function<void()> fn, Object* owner = nullptr, bool realTime = false);
  // First call after delaySeconds, then every intervalSeconds until cancelled.
  static TimerHandle Repeat(float delaySeconds, float intervalSeconds, std::function<void()> fn, Object* owner = nullptr,
                            bool realTime = false);
  static std::size_t PendingCount();
};

}  // namespace engine
