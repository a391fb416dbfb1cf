// Tweens of a transform's placement: position, scale, rotation about z, arcs and shakes.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::PropertyCore;

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Turns about z; Shortest picks the way of at most half a turn.
struct RotationCore : PropertyCore<float> {
  RotateMode mode = RotateMode::Shortest;
  // Adjusts one end after the base class has set both. From 350 to 10 the difference is -340 and
  // the remainder 20, so end becomes 370 and the tween turns 20 degrees forward instead of 340
  // back. Relative amounts and other modes keep the full angle.
  void Capture() override {
    PropertyCore<float>::Capture();
    if (mode != RotateMode::Shortest || relative) return;
    const float way = std::remainder(end - start, 360.0f);  // in [-180, 180]
    // With from set, end is the angle to finish on and must stay as given, so start moves instead:
    // start 10 and end 350 give way = -20 and start = 370.
    if (from) start = end - way;
    else end = start + way;
  }
};

// A straight path with hops on top; every hop ends on the path, the last one at the end.
struct JumpCore : PropertyCore<Vector3> {
  float power = 0;
  int jumps = 1;
  // Adds a parabola to y that is 0 at both ends of a hop and power at its middle. With jumps = 2
  // and power = 3, e = 0.25 gives x = 0.5, u = 0.5 and a lift of 3; at e = 1, u is 0 again.
  Vector3 ValueAt(float e, int increments) const override {
    Vector3 p = PropertyCore<Vector3>::ValueAt(e, increments);
    const float x = e * static_cast<float>(jumps);
    const float u = x - std::floor(x);
    p.y += power * 4.0f * u * (1.0f - u);
    return p;
  }
};

// A shake around the value it started from; see Tweens::PunchScale.
struct PunchCore : PropertyCore<Vector3> {
  Vector3 punch;
  int vibrato = 10;
  float elasticity = 1;
  // Leaves out the base capture, so given, from and relative have no effect on a punch.
  void Capture() override {
    start = getter();
    end = start;
  }
  // The swing fades with 1 - e, and vibrato counts its full cycles. With vibrato = 10, e = 0.025
  // gives sine 1 and an offset of 0.975 * punch; e = 0.075 gives sine -1 and -0.925 * elasticity *
  // punch. Elasticity 0 therefore removes the swing to the opposite side. Loop increments are
  // ignored, so repeated loops do not drift.
  Vector3 ValueAt(float e, int /*increments*/) const override {
    // Returns the exact start at both ends, so no rounding residue stays behind, and an
    // overshooting e cannot flip the sign of 1 - e.
    if (e <= 0.0f || e >= 1.0f) return start;
    float w = std::sin(kTwoPi * static_cast<float>(vibrato) * e);
    if (w < 0) w *= elasticity;
    return start + punch * ((1.0f - e) * w);
  }
};

// Makes the core that the tweens here build on, with the transform as its target. A null transform
// is logged and gives null, which callers must check before filling in the core; Finish turns it
// into an empty Tween.
template <class Core>
std::shared_ptr<Core> NewCore(Transform* t, const char* what, float duration) {
  if (t == nullptr) {
    Log::Error(std::string("Tweens::") + what + " needs a transform.");
    return nullptr;
  }
  auto core = std::make_shared<Core>();
  core->duration = std::max(0.0f, duration);
  // Converted to Object first, because Tweens::Kill and IsTweening search by the address of the
  // Object part.
  core->targetId = static_cast<const Object*>(t);
  core->targetIsObject = true;
  core->targetObject = Ref<Object>(t);
  return core;
}

// Call this last, when the core is filled in. Register gets the pointer before the move hands it
// to the handle.
template <class Core>
Tween Finish(std::shared_ptr<Core> core) {
  if (!core) return Tween();
  detail::Register(core);
  return detail::TweenAccess::Wrap(std::move(core));
}

// A property of the transform that the tween reads and writes whole.
template <class T, class Get, class Set>
Tween Property(Transform* t, const char* what, T to, float duration, Get get, Set set) {
  auto core = NewCore<PropertyCore<T>>(t, what, duration);
  if (core) {
    // Both lambdas keep the bare pointer without checking it, so the transform must be alive
    // whenever the core calls them.
    core->getter = [t, get] { return get(t); };
    core->setter = [t, set](T v) { set(t, v); };
    core->given = to;
  }
  return Finish(std::move(core));
}

Tween Rotation(Transform* t, const char* what, float degrees, float duration, RotateMode mode, bool world) {
  auto core = NewCore<RotationCore>(t, what, duration);
  if (core) {
    core->mode = mode;
    if (world) {
      core->getter = [t] { return t->eulerZ(); };
      core->setter = [t](float v) { t->SetEulerZ(v); };
    } else {
      core->getter = [t] { return t->localEulerZ(); };
      core->setter = [t](float v) { t->SetLocalEulerZ(v); };
    }
    core->given = degrees;
  }
  return Finish(std::move(core));
}

Tween JumpTween(Transform* t, const char* what, Vector3 to, float power, int jumps, float duration, bool world) {
  auto core = NewCore<JumpCore>(t, what, duration);
  if (core) {
    core->power = power;
    // Zero jumps would leave u at 0 and the path flat, so one hop is the least.
    core->jumps = std::max(1, jumps);
    if (world) {
      core->getter = [t] { return t->position(); };
      core->setter = [t](Vector3 v) { t->SetPosition(v); };
    } else {
      core->getter = [t] { return t->localPosition(); };
      core->setter = [t](Vector3 v) { t->SetLocalPosition(v); };
    }
    core->given = to;
  }
  return Finish(std::move(core));
}

Tween PunchTween(Transform* t, const char* what, Vector3 punch, float duration, int vibrato, float elasticity,
                 bool scale) {
  auto core = NewCore<PunchCore>(t, what, duration);
  if (core) {
    core->punch = punch;
    // With 0 the sine would stay 0 and nothing would move.
    core->vibrato = std::max(1, vibrato);
    core->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    if (scale) {
      core->getter = [t] { return t->localScale(); };
      core->setter = [t](Vector3 v) { t->SetLocalScale(v); };
    } else {
      core->getter = [t] { return t->localPosition(); };
      core->setter = [t](Vector3 v) { t->SetLocalPosition(v); };
    }
  }
  return Finish(std::move(core));
}

}  // namespace

Tween Tweens::Move(Transform* t, Vector3 to, float duration) {
  return Property<Vector3>(
      t, "Move", to, duration, [](Transform* x) { return x->position(); },
      [](Transform* x, Vector3 v) { x->SetPosition(v); });
}

Tween Tweens::MoveX(Transform* t, float to, float duration) {
  return Property<float>(
      t, "MoveX", to, duration, [](Transform* x) { return x->position().x; },
      [](Transform* x, float v) {
        // Reads the position anew on each call and replaces x alone, so a tween on y can move the
        // same transform at the same time.
        Vector3 p = x->position();
        p.x = v;
        x->SetPosition(p);
      });
}

Tween Tweens::MoveY(Transform* t, float to, float duration) {
  return Property<float>(
      t, "MoveY", to, duration, [](Transform* x) { return x->position().y; },
      [](Transform* x, float v) {
        Vector3 p = x->position();
        p.y = v;
        x->SetPosition(p);
      });
}

Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration) {
  return Property<Vector3>(
      t, "LocalMove", to, duration, [](Transform* x) { return x->localPosition(); },
      [](Transform* x, Vector3 v) { x->SetLocalPosition(v); });
}

Tween Tweens::LocalMoveX(Transform* t, float to, float duration) {
  return Property<float>(
      t, "LocalMoveX", to, duration, [](Transform* x) { return x->localPosition().x; },
      [](Transform* x, float v) {
        Vector3 p = x->localPosition();
        p.x = v;
        x->SetLocalPosition(p);
      });
}

Tween Tweens::LocalMoveY(Transform* t, float to, float duration) {
  return Property<float>(
      t, "LocalMoveY", to, duration, [](Transform* x) { return x->localPosition().y; },
      [](Transform* x, float v) {
        Vector3 p = x->localPosition();
        p.y = v;
        x->SetLocalPosition(p);
      });
}

Tween Tweens::Jump(Transform* t, Vector3 to, float jumpPower, int jumps, float duration) {
  return JumpTween(t, "Jump", to, jumpPower, jumps, duration, true);
}

Tween Tweens::LocalJump(Transform* t, Vector3 to, float jumpPower, int jumps, float duration) {
  return JumpTween(t, "LocalJump", to, jumpPower, jumps, duration, false);
}

Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
  return Property<Vector3>(
      t, "Scale", to, duration, [](Transform* x) { return x->localScale(); },
      [](Transform* x, Vector3 v) { x->SetLocalScale(v); });
}

// Scales z as well, unlike ScaleX and ScaleY, which change one axis.
Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }

Tween Tweens::ScaleX(Transform* t, float to, float duration) {
  return Property<float>(
      t, "ScaleX", to, duration, [](Transform* x) { return x->localScale().x; },
      [](Transform* x, float v) {
        Vector3 s = x->localScale();
        s.x = v;
        x->SetLocalScale(s);
      });
}

Tween Tweens::ScaleY(Transform* t, float to, float duration) {
  return Property<float>(
      t, "ScaleY", to, duration, [](Transform* x) { return x->localScale().y; },
      [](Transform* x, float v) {
        Vector3 s = x->localScale();
        s.y = v;
        x->SetLocalScale(s);
      });
}

Tween Tweens::RotateZ(Transform* t, float degrees, float duration, RotateMode mode) {
  return Rotation(t, "RotateZ", degrees, duration, mode, true);
}

Tween Tweens::LocalRotateZ(Transform* t, float degrees, float duration, RotateMode mode) {
  return Rotation(t, "LocalRotateZ", degrees, duration, mode, false);
}

Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return PunchTween(t, "PunchScale", punch, duration, vibrato, elasticity, true);
}

// Swings the local position, so a moving parent carries the shake along.
Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return PunchTween(t, "PunchPosition", punch, duration, vibrato, elasticity, false);
}

}  // namespace engine
