/*
 * Steps tweens along their own clocks. Each frame the manager adds a delta to every playing
 * top-level core and passes the sum to GotoTotal, which turns it into a loop index and a position,
 * writes the value through Render and runs callbacks. A sequence's Render moves a play head and
 * calls GotoTotal on its children with times relative to their places, so nested timelines take
 * the same path. User code may kill or complete a tween from inside its own step, so a step
 * carries the generation it began with and stops once that is out of date. Killing only marks a
 * core; the sweep ending the tick drops it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

#include "engine/EngineImpl.h"
#include "engine/Log.h"

namespace engine::detail {

namespace {

// Runs user code (getters, setters) so that a throw is logged and the other tweens go on.
template <class F>
void Guarded(F&& f, const char* what) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e, what);
  } catch (...) {
    Log::Exception(std::string("Unknown exception in ") + what);
  }
}

template <class T>
T LerpExactEnds(T a, T b, float e) {
  // The formula alone can miss b through rounding: from 1e8f to 1, b - a rounds to -1e8 and the
  // sum is 0, not 1.
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

template <class I>
I LerpInteger(I a, I b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  // In double, b - a cannot overflow the integer type. Halfway from 0 to 5 is 2.5, written as 2.
  const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * static_cast<double>(e);
  return static_cast<I>(std::nearbyint(v));  // to nearest, ties to even (the default rounding mode)
}

}  // namespace

float TweenLerp(float a, float b, float e) { return LerpExactEnds(a, b, e); }
int TweenLerp(int a, int b, float e) { return LerpInteger(a, b, e); }
std::int64_t TweenLerp(std::int64_t a, std::int64_t b, float e) { return LerpInteger(a, b, e); }
Vector2 TweenLerp(Vector2 a, Vector2 b, float e) { return {LerpExactEnds(a.x, b.x, e), LerpExactEnds(a.y, b.y, e)}; }
Vector3 TweenLerp(Vector3 a, Vector3 b, float e) {
  return {LerpExactEnds(a.x, b.x, e), LerpExactEnds(a.y, b.y, e), LerpExactEnds(a.z, b.z, e)};
}
Color TweenLerp(Color a, Color b, float e) {
  return {LerpExactEnds(a.r, b.r, e), LerpExactEnds(a.g, b.g, e), LerpExactEnds(a.b, b.b, e),
          LerpExactEnds(a.a, b.a, e)};
}

// ---------------------------------------------------------------- TweenCore

bool TweenCore::Fire(const std::function<void()>& fn, unsigned gen) {
  if (fn) {
    // A copy, so the callback may replace or drop itself while it runs.
    const std::function<void()> call = fn;
    SafeInvoke(call, "tween callback");
  }
  return StillCurrent(gen);
}

// The new generation also stops a step of this tween or of a child that is still on the call
// stack. Functions stay in place, since one of them may be running.
void TweenCore::MarkKilled() {
  killed = true;
  ++generation;
  ForEachChild([](const std::shared_ptr<TweenCore>& c) { c->MarkKilled(); });
}

void TweenCore::DieSilently() { MarkKilled(); }

void TweenCore::Release() {
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
}

// Leaves started set, so the next run reuses the captured start values and does not fire OnStart
// again.
void TweenCore::RewindToStart() {
  if (started && phase != TweenPhase::Waiting) Rewind();
  phase = TweenPhase::Waiting;
  loopIndex = 0;
  completed = false;
  lastLocal = 0;
}

void TweenCore::GotoTotal(double t) {
  if (killed) return;
  if (OwnerGone()) {
    DieSilently();
    return;
  }
  const unsigned gen = generation;
  if (t < delay) {
    // Only a sequence's child (or a restart) moves back before the start.
    if (phase != TweenPhase::Waiting) RewindToStart();
    return;
  }
  if (!started) {
    Prepare();
    // With a length of 0 and no last loop, the position would stay 0 and the tween would never
    // complete.
    if (loops < 0 && LoopDuration() <= 0) {
      Log::Warning("A tween of zero length cannot loop without end; it plays once.");
      loops = 1;
    }
    started = true;
    Guarded([this] { Capture(); }, "tween start value");
    if (!Fire(onStart, gen)) return;
  }

  const double local = t - delay;
  const double len = LoopDuration();
  int loop = 0;
  double pos = 0;
  bool done = false;
  // Landing on or past the end pins the position to the full length of the last loop, so a long
  // frame cannot overshoot.
  if (!Endless() && local >= Span() - kTimeEpsilon) {
    done = true;
    loop = loops - 1;
    pos = len;
  } else if (std::isinf(len)) {
    pos = local;
  } else if (len > 0) {
    double whole = std::floor(local / len);
    pos = local - whole * len;
    // A position just short of a loop's end belongs to the next loop: with length 1, local
    // 1.9999999 becomes loop 2 at 0, so OnStepComplete is not a frame late.
    if (len - pos < kTimeEpsilon) {
      whole += 1;
      pos = 0;
    }
    loop = whole >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
  }
  // A sequence keeps sending time to children that have ended; returning here keeps them from
  // overwriting later children and from firing OnComplete again.
  if (phase == TweenPhase::Done && done) return;  // already written at its end
  if (phase == TweenPhase::Waiting) loopIndex = 0;
  phase = TweenPhase::Running;
  completed = false;

  // Loops that ended on the way: each is written at its end and reported.
  while (loopIndex < loop) {
    // With loops of 0.1 s and one frame of 0.35 s, loops 0, 1 and 2 are written at their ends and
    // reported, then loop 3 is written at 0.05.
    if (!Render(loopIndex, len, gen)) return;
    ++loopIndex;
    if (!Fire(onStepComplete, gen)) return;
    if (!BeginLoop(gen)) return;
  }
  loopIndex = loop;  // also when a sequence moved it backwards
  if (!Render(loop, pos, gen)) return;
  lastLocal = local;
  if (!Fire(onUpdate, gen)) return;
  if (done) {
    phase = TweenPhase::Done;
    completed = true;
    if (!Fire(onStepComplete, gen)) return;
    Fire(onComplete, gen);
  }
}

// Leaves the tween completed but not killed. On one already done, GotoTotal returns early, so
// OnComplete does not run twice.
void TweenCore::CompleteNow() {
  if (killed || Endless()) return;
  ++generation;  // any step of this tween that is running below us stops
  elapsed = TotalSpan();
  GotoTotal(elapsed);
}

// ---------------------------------------------------------------- LeafCore

bool LeafCore::Render(int loop, double pos, unsigned gen) {
  // Checked again here because a callback earlier in the same step may have destroyed the target.
  if (OwnerGone()) {
    DieSilently();
    return false;
  }
  // A tween of zero length goes straight to its end value.
  const double u = duration > 0 ? std::clamp(pos / duration, 0.0, 1.0) : 1.0;
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  // Time is mirrored before the ease is applied: a quarter into a backward loop evaluates the ease
  // at 0.75, where the forward loop was at that point.
  const float e = Easing::Evaluate(ease, static_cast<float>(backward ? 1.0 - u : u), easeParam);
  // From 0 to 10, loop 2 is shifted by 20 and runs from 20 to 30.
  const int increments = loopType == LoopType::Incremental ? loop : 0;
  Guarded([&] { Apply(e, increments); }, "tween setter");
  return StillCurrent(gen);
}

void LeafCore::Rewind() {
  if (OwnerGone()) return;
  Guarded([&] { Apply(Easing::Evaluate(ease, 0.0f, easeParam), 0); }, "tween setter");
}

// ---------------------------------------------------------------- SequenceCore

void SequenceCore::Layout() {
  // Append A (1 s), Join B (2 s), a wait of 0.5 s, Append C: A and B start at 0, end becomes 2,
  // then 2.5, where C starts. An endless child makes end infinite.
  double end = 0, lastStart = 0;
  for (Item& it : items) {
    switch (it.kind) {
      case Kind::Child: {
        const double span = it.child->TotalSpan();
        it.at = it.place == SequencePlace::Append ? end : it.place == SequencePlace::Join ? lastStart : it.insertAt;
        lastStart = it.at;
        end = std::max(end, it.at + span);
        break;
      }
      case Kind::Interval:
        end += it.length;
        break;
      case Kind::Callback:
        it.at = it.place == SequencePlace::Insert ? it.insertAt : end;
        end = std::max(end, it.at);
        break;
    }
  }
  duration = end;
}

double SequenceCore::LoopDuration() {
  // Laid out afresh until the start, because children and their settings may still change; after
  // that the length is fixed.
  if (!started) Layout();
  return duration;
}

void SequenceCore::Prepare() { Layout(); }

bool SequenceCore::Render(int loop, double pos, unsigned gen) {
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  return Seek(backward ? duration - pos : pos, gen);
}

bool SequenceCore::BeginLoop(unsigned gen) {
  if (loopType == LoopType::Yoyo) return true;
  // -1 lies before time 0, so a callback placed at 0 is passed again in the next loop. A yoyo
  // needs no rewind, as its next loop begins where this one ended.
  return Seek(-1, gen);  // every child back to its start for the next round
}

void SequenceCore::Rewind() { Seek(-1, generation); }

bool SequenceCore::Seek(double T, unsigned gen) {
  const double prev = playhead;
  playhead = T;
  if (T >= prev) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.kind == Kind::Callback) {
        // The range excludes prev and includes T: a callback at 1.0 fires on the move from 0.9 to
        // 1.0 and not on the next move from 1.0.
        if (prev < it.at && it.at <= T && !Fire(it.callback, gen)) return false;
      } else if (it.kind == Kind::Child && !it.child->killed) {
        const std::shared_ptr<TweenCore> child = it.child;
        child->GotoTotal(T - it.at);
        if (!StillCurrent(gen)) return false;
      }
    }
  } else {
    // Reverse order lets the earliest writer of a property win. If A moves x from 0 to 5 and B
    // then from 5 to 9, a rewind writes B's 5 first and A's 0 last.
    for (std::size_t i = items.size(); i-- > 0;) {
      const Item& it = items[i];
      if (it.kind != Kind::Child || it.child->killed) continue;
      const std::shared_ptr<TweenCore> child = it.child;
      child->GotoTotal(T - it.at);
      if (!StillCurrent(gen)) return false;
    }
  }
  return true;
}

void SequenceCore::ForEachChild(const std::function<void(const std::shared_ptr<TweenCore>&)>& fn) {
  for (const Item& it : items) {
    if (it.kind == Kind::Child) fn(it.child);
  }
}

void SequenceCore::Release() {
  // Items are moved out first, so destructors of captured objects that reach this sequence find it
  // already empty.
  std::vector<Item> old;
  old.swap(items);
  for (Item& it : old) {
    if (it.child) it.child->Release();
  }
  old.clear();
  TweenCore::Release();
}

// ---------------------------------------------------------------- TweenManager

namespace {
struct Slot {
  const Engine* engine = nullptr;
  std::weak_ptr<TweenManager> manager;
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}

void CollectByTarget(const std::shared_ptr<TweenCore>& c, const void* id, std::vector<std::shared_ptr<TweenCore>>& out) {
  if (c->killed) return;
  if (c->targetId == id) out.push_back(c);
  c->ForEachChild([&](const std::shared_ptr<TweenCore>& child) { CollectByTarget(child, id, out); });
}
}  // namespace

TweenManager* TweenManager::Get(bool create) {
  if (!Engine::HasCurrent()) {
    if (create) Engine::Current();  // throws the engine's "no engine is running" error
    return nullptr;
  }
  Engine& engine = Engine::Current();
  Slot& slot = TheSlot();
  // An engine made at the address of one that is gone finds its list expired.
  if (slot.engine == &engine) {
    if (auto m = slot.manager.lock()) return m.get();
  }
  if (!create) return nullptr;
  auto manager = std::make_shared<TweenManager>();
  // The lambda holds the only lasting owner of the list; the slot's weak pointer does not keep it
  // alive after the engine.
  engine.AddSystem(FramePhase::AfterUpdate, [manager] { manager->Tick(); });
  slot.engine = &engine;
  slot.manager = manager;
  return manager.get();
}

TweenManager::~TweenManager() {
  // The engine is going: every tween goes without callbacks.
  std::vector<std::shared_ptr<TweenCore>> all;
  all.swap(list_);
  // All are marked before any is released, because destroying captured objects may run code that
  // looks at other tweens.
  for (auto& c : all) c->MarkKilled();
  for (auto& c : all) {
    if (c->parent == nullptr) c->Release();
  }
}

void TweenManager::Tick() {
  const float gameDelta = Time::deltaTime();
  const float realDelta = Time::unscaledDeltaTime();
  // Tweens made during this step start in the next one.
  const std::size_t count = list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, since a callback that makes a tween can reallocate list_.
    const std::shared_ptr<TweenCore> c = list_[i];
    if (c->killed || c->parent != nullptr) continue;
    if (c->OwnerGone()) {
      c->DieSilently();
      continue;
    }
    if (c->hasLink) {
      const bool active = c->link->activeInHierarchy();
      if (c->linkBehaviour == LinkBehaviour::KillOnDisable && !active) {
        KillCore(*c, false);
        continue;
      }
      // Worked out anew at each step and kept apart from paused, so reactivating the owner does
      // not undo an explicit pause.
      c->linkPaused = c->linkBehaviour == LinkBehaviour::PauseOnDisable && !active;
    }
    if (c->paused || c->linkPaused) continue;
    c->elapsed += c->realTime ? realDelta : gameDelta;
    c->GotoTotal(c->elapsed);
    if (c->completed && !c->killed) KillCore(*c, false);
  }
  Sweep();
}

void TweenManager::Sweep() {
  std::vector<std::shared_ptr<TweenCore>> dead;
  auto keep = std::remove_if(list_.begin(), list_.end(), [&](const std::shared_ptr<TweenCore>& c) {
    if (c->parent != nullptr) return true;  // moved into a sequence, which owns it now
    if (!c->killed) return false;
    dead.push_back(c);
    return true;
  });
  list_.erase(keep, list_.end());
  // Released only after the list is consistent again, as dropping functions can run destructors
  // that use it.
  for (auto& c : dead) c->Release();
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::FindByTarget(const void* id) const {
  std::vector<std::shared_ptr<TweenCore>> out;
  // Null is the default targetId, so searching for it would match every tween without a target.
  if (id == nullptr) return out;
  for (const auto& c : list_) {
    if (c->parent == nullptr) CollectByTarget(c, id, out);
  }
  return out;
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::TopLevel() const {
  std::vector<std::shared_ptr<TweenCore>> out;
  for (const auto& c : list_) {
    if (c->parent == nullptr && !c->killed) out.push_back(c);
  }
  return out;
}

int TweenManager::ActiveCount() const { return static_cast<int>(TopLevel().size()); }

void KillCore(TweenCore& core, bool complete) {
  if (core.killed) return;
  if (complete && !core.Endless()) {
    core.CompleteNow();
    if (core.killed) return;  // killed by its own callbacks, or its target is gone
  }
  // Marked before OnKill runs, so a kill of the same tween from that callback returns at once.
  core.MarkKilled();
  const std::function<void()> onKill = core.onKill;
  if (onKill) SafeInvoke(onKill, "tween OnKill");
}

void Register(const std::shared_ptr<TweenCore>& core) { TweenManager::Get(true)->Add(core); }

}  // namespace engine::detail
