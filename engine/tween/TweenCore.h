#pragma once
// Internal state of tweens and sequences and the per-engine tween list; not
// part of the public interface (use engine/tween/Tween.h).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

inline constexpr double kEndless = std::numeric_limits<double>::infinity();
// Clock sums of float frame times drift by far less than this; a loop that
// is within it of its end counts as ended, so 50 frames of 0.02 s end a 1 s tween.
inline constexpr double kTimeEpsilon = 1e-6;

enum class TweenPhase : std::uint8_t {
  Waiting,  // before its start: not started yet, in its delay, or moved back before it (in a sequence)
  Running,
  Done,  // at the end of its last loop
};

struct TweenCore {
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings.
  double delay = 0;
  double duration = 0;  // one loop, seconds
  int loops = 1;        // < 0: without end
  LoopType loopType = LoopType::Restart;
  bool realTime = false;

  // What it animates, and the object it lives with.
  const void* targetId = nullptr;
  bool targetIsObject = false;
  Ref<Object> targetObject;
  bool hasLink = false;
  Ref<GameObject> link;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  TweenCore* parent = nullptr;  // the sequence that owns it
  bool started = false;         // start values read, OnStart run
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool linkPaused = false;
  TweenPhase phase = TweenPhase::Waiting;
  int loopIndex = 0;        // loops finished before the current one
  double elapsed = 0;       // top level: its own clock, delay included
  double lastLocal = 0;     // time after the delay at the last step
  unsigned generation = 0;  // bumped by every jump (kill, restart, complete) so a running step can tell

  virtual double LoopDuration() { return duration; }
  bool Endless() { return loops < 0 || std::isinf(LoopDuration()); }
  double Span() { return Endless() ? kEndless : static_cast<double>(loops) * LoopDuration(); }
  double TotalSpan() { return delay + Span(); }
  bool OwnerGone() const { return (targetIsObject && !targetObject) || (hasLink && !link); }

  // Brings the tween to time t of its own clock (delay included), writing
  // values and running callbacks; the state change decides what happens, so
  // a sequence can move its children forwards and back.
  void GotoTotal(double t);
  // Jumps to the end of the last loop (callbacks run). Not for endless tweens.
  void CompleteNow();
  // Writes the values it had at its start (or before it, for a sequence's children) and waits again.
  void RewindToStart();
  // Killed quietly because its target or owner is gone.
  void DieSilently();
  // Marks this and every child killed; no callbacks.
  void MarkKilled();

  virtual bool IsSequence() const { return false; }
  // Settles what must be known before the start (a sequence's layout).
  virtual void Prepare() {}
  // Reads start values.
  virtual void Capture() {}
  // Writes the state at `pos` seconds into loop `loop`; false when the step must stop.
  virtual bool Render(int loop, double pos, unsigned gen) = 0;
  // Called after a loop ended and the next one begins; false when the step must stop.
  virtual bool BeginLoop(unsigned /*gen*/) { return true; }
  // Writes the values it had before it started.
  virtual void Rewind() = 0;
  // Drops every function and child, so no reference cycle outlives the tween.
  virtual void Release();
  virtual void ForEachChild(const std::function<void(const std::shared_ptr<TweenCore>&)>& /*fn*/) {}

 protected:
  bool StillCurrent(unsigned gen) const { return !killed && generation == gen; }
  // Runs a callback (exceptions are logged); true when the step may go on.
  bool Fire(const std::function<void()>& fn, unsigned gen);
};

// A single animated value with an ease.
struct LeafCore : TweenCore {
  Ease ease = kDefaultEase;
  float easeParam = Easing::kDefaultParam;
  bool relative = false;
  bool from = false;

  bool Render(int loop, double pos, unsigned gen) override;
  void Rewind() override;
  // Writes the value at eased progress e, shifted by `increments` loops (Incremental).
  virtual void Apply(float e, int increments) = 0;
};

// Straight-line arithmetic for every value kind; the ends are exact.
float TweenLerp(float a, float b, float e);
int TweenLerp(int a, int b, float e);
std::int64_t TweenLerp(std::int64_t a, std::int64_t b, float e);
Vector2 TweenLerp(Vector2 a, Vector2 b, float e);
Vector3 TweenLerp(Vector3 a, Vector3 b, float e);
Color TweenLerp(Color a, Color b, float e);
inline float TweenAdd(float a, float b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline std::int64_t TweenAdd(std::int64_t a, std::int64_t b) { return a + b; }
inline Vector2 TweenAdd(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 TweenAdd(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float TweenSub(float a, float b) { return a - b; }
inline int TweenSub(int a, int b) { return a - b; }
inline std::int64_t TweenSub(std::int64_t a, std::int64_t b) { return a - b; }
inline Vector2 TweenSub(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 TweenSub(Vector3 a, Vector3 b) { return a - b; }
inline Color TweenSub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float TweenTimes(float a, int k) { return a * static_cast<float>(k); }
inline int TweenTimes(int a, int k) { return a * k; }
inline std::int64_t TweenTimes(std::int64_t a, int k) { return a * k; }
inline Vector2 TweenTimes(Vector2 a, int k) { return a * static_cast<float>(k); }
inline Vector3 TweenTimes(Vector3 a, int k) { return a * static_cast<float>(k); }
inline Color TweenTimes(Color a, int k) {
  const float f = static_cast<float>(k);
  return {a.r * f, a.g * f, a.b * f, a.a * f};
}

// A value read and written through a getter and a setter.
template <class T>
struct PropertyCore : LeafCore {
  std::function<T()> getter;
  std::function<void(T)> setter;
  T given{};  // the value the tween was made with
  T start{};
  T end{};

  void Capture() override {
    const T current = getter();
    if (from) {
      end = current;
      start = relative ? TweenAdd(current, given) : given;
    } else {
      start = current;
      end = relative ? TweenAdd(current, given) : given;
    }
  }
  virtual T ValueAt(float e, int increments) const {
    if (increments == 0) return TweenLerp(start, end, e);
    const T shift = TweenTimes(TweenSub(end, start), increments);
    return TweenLerp(TweenAdd(start, shift), TweenAdd(end, shift), e);
  }
  void Apply(float e, int increments) override { setter(ValueAt(e, increments)); }
  void Release() override {
    getter = nullptr;
    setter = nullptr;
    LeafCore::Release();
  }
};

// A sequence: children, waits and callbacks on one timeline.
struct SequenceCore : TweenCore {
  enum class Kind { Child, Interval, Callback };
  struct Item {
    Kind kind = Kind::Child;
    SequencePlace place = SequencePlace::Append;
    double insertAt = 0;  // for Insert
    double length = 0;    // for Interval
    double at = 0;        // laid out
    std::shared_ptr<TweenCore> child;
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double playhead = -1;  // timeline time of the last step; < 0 before the start

  bool IsSequence() const override { return true; }
  double LoopDuration() override;
  void Prepare() override;
  bool Render(int loop, double pos, unsigned gen) override;
  bool BeginLoop(unsigned gen) override;
  void Rewind() override;
  void Release() override;
  void ForEachChild(const std::function<void(const std::shared_ptr<TweenCore>&)>& fn) override;

  void Layout();
  // Moves the play head to timeline time T: forwards in item order, backwards in reverse order.
  bool Seek(double T, unsigned gen);
};

// The tween list of one engine; its frame step lives in the engine's systems
// and owns it, so it dies with the engine.
class TweenManager {
 public:
  ~TweenManager();
  // The current engine's list; made and installed on first use when `create`.
  static TweenManager* Get(bool create);

  void Add(std::shared_ptr<TweenCore> core) { list_.push_back(std::move(core)); }
  void Tick();
  // Every core with this target, top level and nested, that is still alive.
  std::vector<std::shared_ptr<TweenCore>> FindByTarget(const void* id) const;
  int ActiveCount() const;
  std::vector<std::shared_ptr<TweenCore>> TopLevel() const;

 private:
  void Sweep();
  std::vector<std::shared_ptr<TweenCore>> list_;
};

// Builds handles for the factories.
struct TweenAccess {
  static Tween Wrap(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
  static Sequence WrapSequence(std::shared_ptr<TweenCore> core) { return Sequence(std::move(core)); }
  static TweenCore* Core(const TweenHandle& h) { return h.core_.get(); }
  static const std::shared_ptr<TweenCore>& Shared(const TweenHandle& h) { return h.core_; }
};

// Adds a new core to the current engine's list (throws when no engine runs).
void Register(const std::shared_ptr<TweenCore>& core);
// Kills a tween (top level or nested); with complete it first jumps to its end. OnKill runs.
void KillCore(TweenCore& core, bool complete);

}  // namespace engine::detail
