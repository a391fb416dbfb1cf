#pragma once
// Tweens: values that move from where they are to where they should be over
// time, driven by the frame loop (after Update and routines).
//
//   Tweens::LocalMove(panel, {0, 0, 0}, 0.12f).SetEase(Ease::InOutQuad).OnComplete([this] { ... });
//   Tweens::Scale(button, 1.1f, 0.05f).SetLoops(2, LoopType::Yoyo).SetRealTime();
//   Tweens::Kill(transform);
//
// Rules every tween follows:
// - Time: a tween advances by the frame's game delta (scaled, so it stands
//   still at time scale 0), or by the real delta with SetRealTime(). A tween
//   made during a frame's Update already advances in that frame's tween step;
//   one made inside a tween callback starts in the next frame.
// - The start value is read when the tween starts, which is at its first step
//   after the delay, not when it is made. Relative (end = start + value) and
//   From (play from the given value to the current one) resolve then too; a
//   From tween leaves the target alone during its delay.
// - The ease is kDefaultEase (OutQuad) unless SetEase chooses another.
// - Loops: SetLoops(n) plays n times (-1: without end). Restart jumps back to
//   the start for each loop, Yoyo plays every second loop backwards (exactly
//   the forward loop in reverse), Incremental shifts every loop by (end -
//   start). The delay is waited only once, before the first loop.
// - Callbacks: OnStart once, when the tween starts; OnUpdate after every step
//   that wrote a value; OnStepComplete at the end of every loop; OnComplete at
//   the end of the last loop; OnKill when the tween goes away (also after it
//   completed). A finished tween is killed at once; its handle then reads
//   IsActive() false and IsComplete() true.
// - Target: a tween on a transform targets that transform; a generic tween
//   targets what SetTarget names (a component or any other object whose
//   address serves as the id). Tweens::Kill(target) and IsTweening(target)
//   go by that. A tween whose target (or SetLink owner) is an engine object
//   dies with it, silently: no callbacks run, since they would likely reach
//   into the object that is gone.
// - SetLink(owner, behaviour) ties a tween to an object's life and activity:
//   killed when it is destroyed, killed when it becomes inactive, or paused
//   while it is inactive. Activity is looked at once per step.
// - Order: tweens step in the order they were made, so when two write the
//   same property in one frame, the one made last wins.
// - Per engine: every tween belongs to the engine current when it was made
//   and goes away with it (no callbacks at teardown). The tween step is
//   installed on first use; Tweens::Install() does it up front.
//
// A handle is a small shared reference; copying it is cheap, and a handle
// that outlives its tween (or its engine) just reads as inactive. Handles made
// by default refer to nothing, and every call on them does nothing.
//
// Wrappers for other components (UI images, labels, canvas groups,
// materials) are thin calls of Tweens::To with a getter, a setter and the
// component as target, for example:
//
//   Tween FadeAlpha(Image* image, float alpha, float duration) {
//     return Tweens::To([image] { return image->color().a; },
//                       [image](float a) { Color c = image->color(); c.a = a; image->SetColor(c); },
//                       alpha, duration)
//         .SetTarget(image);
//   }
//
// The target makes Tweens::Kill(image) find the fade and makes the fade die
// with the image; a target that is not an engine object (a material) is only
// an id, so give such tweens SetLink(owner) as well.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class GameObject;
class Transform;

namespace detail {
struct TweenCore;
struct TweenAccess;
enum class SequencePlace { Append, Join, Insert };
}

enum class LoopType { Restart, Yoyo, Incremental };

enum class LinkBehaviour {
  KillOnDestroy,   // killed when the owner is destroyed
  KillOnDisable,   // killed when the owner is destroyed or becomes inactive
  PauseOnDisable,  // paused while the owner is inactive, playing again once it is active; killed on destroy
};

// How an absolute z rotation reaches its angle.
enum class RotateMode {
  Shortest,   // the short way round (at most 180 degrees), from the current angle
  FullTurns,  // the angle as given, from the current angle in [0, 360): 720 turns twice, -90 turns backwards
};

// Controls and queries shared by tweens and sequences.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Refers to a tween at all (it may have finished since).
  bool valid() const { return core_ != nullptr; }
  explicit operator bool() const { return valid(); }

  // Not yet killed (a completed tween is killed, so it reads false).
  bool IsActive() const;
  // Active and not paused (by Pause or by a PauseOnDisable link).
  bool IsPlaying() const;
  // Reached the end of its last loop (stays true after the tween went away).
  bool IsComplete() const;
  // Progress after the delay: of all loops, or of the current loop. 0 before the start, 1 once complete.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  // Length of one loop in seconds (a sequence: its children laid out), without the delay.
  float Duration() const;

  void Pause();
  void Play();
  // Back to the start (values written back) and playing again, delay included; start values are kept.
  void Restart();
  // Jumps to the end and completes (callbacks run). A tween without end cannot complete; this ignores it.
  void Complete();
  // Kills the tween; with complete, it first jumps to its end. OnKill runs.
  void Kill(bool complete = false);

  // Controls on a tween inside a sequence (other than Kill) are ignored: the sequence drives it.

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.core_ == b.core_; }

 protected:
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  void SetDelayImpl(float seconds);
  void SetLoopsImpl(int count, LoopType type);
  void SetRealTimeImpl(bool realTime);
  void SetTargetImpl(const Object* target);
  void SetTargetImpl(const void* id);
  void SetLinkImpl(GameObject* owner, LinkBehaviour behaviour);
  enum class Event { Start, Update, StepComplete, Complete, Kill };
  void SetCallbackImpl(Event event, std::function<void()> fn);

  std::shared_ptr<detail::TweenCore> core_;
  friend class Sequence;
  friend class Tweens;
  friend struct detail::TweenAccess;
};

// Settings shared by tweens and sequences; each returns the handle for chaining.
// Settings that shape the timing (delay, loops) belong before the first step.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
  Self& SetLoops(int count, LoopType type = LoopType::Restart) { SetLoopsImpl(count, type); return self(); }
  // Real time ignores the time scale (and the frame-time cap of game time).
  Self& SetRealTime(bool realTime = true) { SetRealTimeImpl(realTime); return self(); }
  Self& SetTarget(const Object* target) { SetTargetImpl(target); return self(); }
  Self& SetTarget(const void* id) { SetTargetImpl(id); return self(); }
  Self& SetLink(GameObject* owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
    SetLinkImpl(owner, behaviour);
    return self();
  }

  Self& OnStart(std::function<void()> fn) { SetCallbackImpl(Event::Start, std::move(fn)); return self(); }
  Self& OnUpdate(std::function<void()> fn) { SetCallbackImpl(Event::Update, std::move(fn)); return self(); }
  Self& OnStepComplete(std::function<void()> fn) { SetCallbackImpl(Event::StepComplete, std::move(fn)); return self(); }
  Self& OnComplete(std::function<void()> fn) { SetCallbackImpl(Event::Complete, std::move(fn)); return self(); }
  Self& OnKill(std::function<void()> fn) { SetCallbackImpl(Event::Kill, std::move(fn)); return self(); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// One animated value.
class Tween final : public TweenSettings<Tween> {
 public:
  Tween() = default;

  // param: see Ease.h (overshoot of Back, period of OutElastic, flashes of Flash).
  Tween& SetEase(Ease ease, float param = Easing::kDefaultParam);
  // The given value is added to the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one (read when the tween starts).
  Tween& From(bool from = true);

 private:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}
  friend class Tweens;
  friend struct detail::TweenAccess;
};

// A timeline of tweens, intervals and callbacks that plays as one tween.
// It owns its children: they leave the global list, run on the sequence's
// clock and die with it. Add children before the sequence's first step, and
// only tweens that have not started. Callbacks fire when the play head
// passes their time moving forwards (not on the backward half of a yoyo).
// A child that loops without end makes the sequence endless; items placed
// after it are never reached (insert them at a time instead).
// On each restart loop the children are written back to their start values.
// Incremental loops play a sequence like Restart. The sequence's clock, pause
// and link rule the children (their own real-time setting and links are not
// looked at), but a child still dies with its target.
class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence() = default;

  // At the sequence's current end (after everything added so far).
  Sequence& Append(const TweenHandle& tween);
  // At the start time of the item added last.
  Sequence& Join(const TweenHandle& tween);
  // At the given time.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  // Lengthens the sequence by a wait.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}
  friend class Tweens;
  friend struct detail::TweenAccess;
  void Add(detail::SequencePlace place, float at, const TweenHandle& tween);
};

namespace detail {
template <class T>
inline constexpr bool kIsTweenValue = std::is_same_v<T, float> || std::is_same_v<T, int> ||
                                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, Vector2> ||
                                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
template <class Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

// Defined for the value kinds above only.
template <class T>
Tween MakePropertyTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
}  // namespace detail

class Tweens {
 public:
  // Installs the tween step in the current engine (done on first use anyway).
  static void Install();

  // Transform: world and local position, single axes (other axes are left as they are at every step).
  static Tween Move(Transform* t, Vector3 to, float duration);
  static Tween MoveX(Transform* t, float to, float duration);
  static Tween MoveY(Transform* t, float to, float duration);
  static Tween LocalMove(Transform* t, Vector3 to, float duration);
  static Tween LocalMoveX(Transform* t, float to, float duration);
  static Tween LocalMoveY(Transform* t, float to, float duration);
  // An arc to `to`: `jumps` hops, each rising jumpPower above the straight line
  // (a parabola in y), ending exactly at `to`. The ease shapes the whole path.
  static Tween Jump(Transform* t, Vector3 to, float jumpPower, int jumps, float duration);
  static Tween LocalJump(Transform* t, Vector3 to, float jumpPower, int jumps, float duration);

  // Local scale, as a vector or the same on every axis; single axes.
  static Tween Scale(Transform* t, Vector3 to, float duration);
  static Tween Scale(Transform* t, float to, float duration);
  static Tween ScaleX(Transform* t, float to, float duration);
  static Tween ScaleY(Transform* t, float to, float duration);

  // Rotation about z in degrees, world or local. SetRelative() turns by the
  // amount given, however large (-720 is two turns backwards).
  static Tween RotateZ(Transform* t, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotateZ(Transform* t, float degrees, float duration, RotateMode mode = RotateMode::Shortest);

  // A shake that returns to the value it started from. Offset at progress u
  // (the eased time): punch * (1 - u) * w, with w = sin(2 pi vibrato u) and
  // its negative half-waves scaled by elasticity (0: only towards the punch,
  // 1: as far the other way). vibrato counts full swings over the tween.
  // Relative and From do not apply.
  static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  // Any property: the getter's type picks the kind (float, int, std::int64_t,
  // Vector2, Vector3, Color). Numbers and vectors move in a straight line, a
  // colour per channel; nothing is clamped (Back and Elastic overshoot).
  // Integers are computed in double and rounded half to even; the end value is exact.
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, detail::TweenValueOf<Getter> endValue, float duration) {
    using T = detail::TweenValueOf<Getter>;
    static_assert(detail::kIsTweenValue<T>,
                  "Tweens::To animates float, int, std::int64_t, Vector2, Vector3 or Color properties");
    return detail::MakePropertyTween<T>(std::function<T()>(std::move(getter)),
                                        std::function<void(T)>(std::move(setter)), endValue, duration);
  }

  // A bare value from `from` to `to`; onUpdate receives it at every step.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Tween Value(int from, int to, float duration, std::function<void(int)> onUpdate);

  static Sequence CreateSequence();

  // Kills every tween whose target is `target`, also inside sequences (the
  // sequence plays on without it). With complete, each first jumps to its
  // end. Returns how many were killed. Safe to call without an engine.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* id, bool complete = false);
  static int KillAll(bool complete = false);
  // A tween with this target is active (paused ones count).
  static bool IsTweening(const Object* target);
  static bool IsTweening(const void* id);
  // Active tweens at the top level (sequences count once).
  static int ActiveCount();
};

}  // namespace engine
