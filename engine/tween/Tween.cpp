/*
 * Gives callers handles to set up, control and combine tweens, and makes the tweens themselves. A
 * factory in Tweens builds a core, registers it and returns a handle that shares it. Settings are
 * accepted as long as the core is not killed, while play controls also need it to be outside a
 * sequence. Adding a tween to a sequence sets its parent, and has to happen before either of them
 * starts. Kills by target go through the manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::KillCore;
using detail::LeafCore;
using detail::SequenceCore;
using detail::TweenCore;
using detail::TweenManager;
using detail::TweenPhase;

// ---------------------------------------------------------------- TweenHandle

namespace {
// Needs a non-null core. The walk ends because Sequence::Add refuses cycles.
const TweenCore* RootOf(const TweenCore* c) {
  while (c->parent != nullptr) c = c->parent;
  return c;
}
// Top-level and alive: the only tweens that take play controls.
TweenCore* Controllable(const std::shared_ptr<TweenCore>& c) {
  if (!c || c->killed || c->parent != nullptr) return nullptr;
  return c.get();
}
// Unlike Controllable, this accepts tweens inside a sequence, so they can still be configured
// after being added.
TweenCore* Settable(const std::shared_ptr<TweenCore>& c) { return c && !c->killed ? c.get() : nullptr; }
}  // namespace

bool TweenHandle::IsActive() const { return core_ && !core_->killed; }

bool TweenHandle::IsPlaying() const {
  if (!IsActive()) return false;
  // Play controls act on top-level tweens, so a nested one takes its pause state from the root. A
  // tween that has not started yet also counts as playing.
  const TweenCore* root = RootOf(core_.get());
  return !root->killed && !root->paused && !root->linkPaused;
}

bool TweenHandle::IsComplete() const { return core_ && core_->completed; }

// lastLocal runs on across loops, so the start of the current loop is subtracted. With a loop
// length of 2, loopIndex 2 and lastLocal 5, pos is 1 and the result 0.5; with includeLoops and a
// span of 8 it is 0.625. An endless tween has no total, so includeLoops is ignored for it.
float TweenHandle::ElapsedPercentage(bool includeLoops) const {
  if (!core_) return 0;
  TweenCore& c = *core_;
  if (c.completed) return 1;
  if (!c.started || c.phase == TweenPhase::Waiting) return 0;
  if (includeLoops && !c.Endless()) {
    const double span = c.Span();
    return span <= 0 ? 1.0f : static_cast<float>(std::clamp(c.lastLocal / span, 0.0, 1.0));
  }
  const double len = c.LoopDuration();
  // An infinite length has no usable fraction and a zero length cannot be a divisor, so both are
  // answered first.
  if (std::isinf(len)) return 0;
  if (len <= 0) return 1;
  const double pos = c.lastLocal - static_cast<double>(c.loopIndex) * len;
  return static_cast<float>(std::clamp(pos / len, 0.0, 1.0));
}

// loopIndex counts from 0, so while a loop runs it equals the number finished before it.
int TweenHandle::CompletedLoops() const {
  if (!core_) return 0;
  return core_->completed ? core_->loops : core_->loopIndex;
}

float TweenHandle::Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0.0f; }

void TweenHandle::Pause() {
  if (TweenCore* c = Controllable(core_)) c->paused = true;
}

void TweenHandle::Play() {
  if (TweenCore* c = Controllable(core_)) c->paused = false;
}

// Also lifts a pause, so a paused tween runs again. Killed tweens and those in a sequence are left
// alone.
void TweenHandle::Restart() {
  TweenCore* c = Controllable(core_);
  if (c == nullptr) return;
  ++c->generation;
  c->RewindToStart();
  c->elapsed = 0;
  c->paused = false;
}

// An endless tween has no end to jump to and is left as it is. Callbacks may restart or kill the
// tween, so both flags are checked after CompleteNow.
void TweenHandle::Complete() {
  TweenCore* c = Controllable(core_);
  if (c == nullptr || c->Endless()) return;
  c->CompleteNow();
  // Finished tweens go at once, unless OnComplete restarted it.
  if (c->completed && !c->killed) KillCore(*c, false);
}

// Works on tweens inside a sequence too, unlike the play controls.
void TweenHandle::Kill(bool complete) {
  if (core_ && !core_->killed) KillCore(*core_, complete);
}

void TweenHandle::SetDelayImpl(float seconds) {
  if (TweenCore* c = Settable(core_)) c->delay = std::max(0.0f, seconds);
}

void TweenHandle::SetLoopsImpl(int count, LoopType type) {
  if (TweenCore* c = Settable(core_)) {
    // Any negative count is stored as -1, and 0 becomes 1.
    c->loops = count < 0 ? -1 : std::max(1, count);
    c->loopType = type;
  }
}

void TweenHandle::SetRealTimeImpl(bool realTime) {
  if (TweenCore* c = Settable(core_)) c->realTime = realTime;
}

void TweenHandle::SetTargetImpl(const Object* target) {
  if (TweenCore* c = Settable(core_)) {
    c->targetId = target;
    c->targetIsObject = target != nullptr;
    c->targetObject = Ref<Object>(const_cast<Object*>(target));
  }
}

void TweenHandle::SetTargetImpl(const void* id) {
  if (TweenCore* c = Settable(core_)) {
    c->targetId = id;
    c->targetIsObject = false;
    // Drops an object set earlier, since the new id is only a plain address.
    c->targetObject.reset();
  }
}

void TweenHandle::SetLinkImpl(GameObject* owner, LinkBehaviour behaviour) {
  if (TweenCore* c = Settable(core_)) {
    c->hasLink = owner != nullptr;
    c->link = Ref<GameObject>(owner);
    c->linkBehaviour = behaviour;
    // A pause that came from the previous link must not outlast it.
    c->linkPaused = false;
  }
}

void TweenHandle::SetCallbackImpl(Event event, std::function<void()> fn) {
  // A killed tween never calls back; keeping the function would only hold its captures.
  TweenCore* c = Settable(core_);
  if (c == nullptr) return;
  // Each event holds one function: a new one replaces the old, and an empty one removes it.
  switch (event) {
    case Event::Start: c->onStart = std::move(fn); break;
    case Event::Update: c->onUpdate = std::move(fn); break;
    case Event::StepComplete: c->onStepComplete = std::move(fn); break;
    case Event::Complete: c->onComplete = std::move(fn); break;
    case Event::Kill: c->onKill = std::move(fn); break;
  }
}

// ---------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease ease, float param) {
  // The cast passes a null pointer through, so empty handles and killed tweens are skipped along
  // with cores that are not leaves.
  if (auto* leaf = dynamic_cast<LeafCore*>(Settable(core_))) {
    leaf->ease = ease;
    leaf->easeParam = param;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* leaf = dynamic_cast<LeafCore*>(Settable(core_))) leaf->relative = relative;
  return *this;
}

// Only stores the flag; Capture reads it, so it has to be set before that runs.
Tween& Tween::From(bool from) {
  if (auto* leaf = dynamic_cast<LeafCore*>(Settable(core_))) leaf->from = from;
  return *this;
}

// ---------------------------------------------------------------- Sequence

void Sequence::Add(detail::SequencePlace place, float at, const TweenHandle& tween) {
  auto* seq = dynamic_cast<SequenceCore*>(Settable(core_));
  if (seq == nullptr) return;
  if (seq->started) {
    Log::Warning("A sequence takes no new items once it has started.");
    return;
  }
  const std::shared_ptr<TweenCore>& child = tween.core_;
  if (!child || child->killed) {
    Log::Warning("A sequence cannot take an empty or killed tween.");
    return;
  }
  if (child->parent != nullptr) {
    Log::Warning("This tween already belongs to a sequence.");
    return;
  }
  // Checking elapsed as well catches a tween whose clock has run but which has not started.
  if (child->started || child->elapsed > 0) {
    Log::Warning("A sequence cannot take a tween that is already playing.");
    return;
  }
  // Checks the sequence and everything that encloses it. If A contains B, adding A to B finds A as
  // B's parent and is refused; otherwise RootOf would loop forever.
  for (const TweenCore* p = seq; p != nullptr; p = p->parent) {
    if (p == child.get()) {
      Log::Warning("A sequence cannot contain itself.");
      return;
    }
  }
  // parent is a plain pointer while the item shares ownership, so the sequence keeps its children
  // alive and not the reverse. From here on the child's own play controls do nothing.
  child->parent = seq;
  SequenceCore::Item item;
  item.kind = SequenceCore::Kind::Child;
  item.place = place;
  item.insertAt = std::max(0.0f, at);
  item.child = child;
  seq->items.push_back(std::move(item));
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  Add(detail::SequencePlace::Append, 0, tween);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  Add(detail::SequencePlace::Join, 0, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  Add(detail::SequencePlace::Insert, atSeconds, tween);
  return *this;
}

// After the start this is ignored without the warning that Add logs, as are the two callback
// methods below.
Sequence& Sequence::AppendInterval(float seconds) {
  auto* seq = dynamic_cast<SequenceCore*>(Settable(core_));
  if (seq == nullptr || seq->started) return *this;
  SequenceCore::Item item;
  item.kind = SequenceCore::Kind::Interval;
  item.length = std::max(0.0f, seconds);
  seq->items.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto* seq = dynamic_cast<SequenceCore*>(Settable(core_));
  if (seq == nullptr || seq->started) return *this;
  SequenceCore::Item item;
  item.kind = SequenceCore::Kind::Callback;
  item.place = detail::SequencePlace::Append;
  item.callback = std::move(fn);
  seq->items.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  auto* seq = dynamic_cast<SequenceCore*>(Settable(core_));
  if (seq == nullptr || seq->started) return *this;
  SequenceCore::Item item;
  item.kind = SequenceCore::Kind::Callback;
  item.place = detail::SequencePlace::Insert;
  item.insertAt = std::max(0.0f, atSeconds);
  item.callback = std::move(fn);
  seq->items.push_back(std::move(item));
  return *this;
}

// ---------------------------------------------------------------- Tweens

namespace detail {
// No target is set here, so Tweens::Kill by target finds such a tween only once it has been given
// one.
template <class T>
Tween MakePropertyTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  auto core = std::make_shared<PropertyCore<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->given = endValue;
  core->duration = std::max(0.0f, duration);
  Register(core);
  return TweenAccess::Wrap(std::move(core));
}

// The template is defined in this source file, so each value type used elsewhere needs its
// instantiation here to link.
template Tween MakePropertyTween<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween MakePropertyTween<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween MakePropertyTween<std::int64_t>(std::function<std::int64_t()>, std::function<void(std::int64_t)>,
                                               std::int64_t, float);
template Tween MakePropertyTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween MakePropertyTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween MakePropertyTween<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
}  // namespace detail

// Asks for the manager with true; the functions below pass false and treat null as no tweens.
void Tweens::Install() { TweenManager::Get(true); }

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  // The getter returns the fixed from, so the start does not depend on when it is read. An empty
  // onUpdate is allowed.
  return detail::MakePropertyTween<float>([from] { return from; },
                                          [fn = std::move(onUpdate)](float v) {
                                            if (fn) fn(v);
                                          },
                                          to, duration);
}

Tween Tweens::Value(int from, int to, float duration, std::function<void(int)> onUpdate) {
  return detail::MakePropertyTween<int>([from] { return from; },
                                        [fn = std::move(onUpdate)](int v) {
                                          if (fn) fn(v);
                                        },
                                        to, duration);
}

Sequence Tweens::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  detail::Register(core);
  return detail::TweenAccess::WrapSequence(std::move(core));
}

int Tweens::Kill(const Object* target, bool complete) { return Kill(static_cast<const void*>(target), complete); }

int Tweens::Kill(const void* id, bool complete) {
  TweenManager* m = TweenManager::Get(false);
  if (m == nullptr) return 0;
  int killed = 0;
  // Only direct kills are counted: if a sequence and its child both match and the sequence goes
  // first, the result is 1.
  for (auto& c : m->FindByTarget(id)) {
    if (c->killed) continue;  // went with a sequence killed before it
    KillCore(*c, complete);
    ++killed;
  }
  return killed;
}

int Tweens::KillAll(bool complete) {
  TweenManager* m = TweenManager::Get(false);
  if (m == nullptr) return 0;
  int killed = 0;
  // A sequence counts as one, however many tweens it holds. The killed check covers entries that a
  // callback killed during this loop.
  for (auto& c : m->TopLevel()) {
    if (c->killed) continue;
    KillCore(*c, complete);
    ++killed;
  }
  return killed;
}

bool Tweens::IsTweening(const Object* target) { return IsTweening(static_cast<const void*>(target)); }

bool Tweens::IsTweening(const void* id) {
  TweenManager* m = TweenManager::Get(false);
  return m != nullptr && !m->FindByTarget(id).empty();
}

int Tweens::ActiveCount() {
  TweenManager* m = TweenManager::Get(false);
  return m == nullptr ? 0 : m->ActiveCount();
}

}  // namespace engine
