/*
 * Plays clips by keeping a time within the current state and turning that time into a frame name.
 * Binding copies the controller's parameters into per-animator values, which the setters change
 * and the transitions read, so animators sharing a controller do not affect one another. Each
 * Update binds if needed, advances the time, shows the frame and then takes at most one
 * transition. Setters only record values, and the state reacts at the next Update, whereas Play
 * switches at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddState(std::string name, SpriteClip clip, float speed) {
  // Applies only while no default is set, so a name given to SetDefaultState earlier is kept.
  if (default_.empty()) default_ = name;
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  default_ = std::move(name);
  return *this;
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// ---------------------------------------------------------------- animator

namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "parameter";
}
}  // namespace

// Runs from Awake, Update, Play and the setters, so parameters can be set before the first Update.
// Only a different controller pointer triggers the work, which puts the values back to their
// defaults; parameters added to a controller that is already bound are not picked up.
void Animator::Bind() {
  if (controller.get() == bound_) return;
  bound_ = controller.get();
  values_.clear();
  state_.clear();
  time_ = 0;
  if (bound_ == nullptr) return;
  for (const auto& p : bound_->parameters()) values_.push_back({p.name, p.type, p.defaultValue});
  // With an unknown default the state stays empty, and Update plays nothing until Play enters one.
  if (bound_->FindState(bound_->defaultState()) != nullptr) Enter(bound_->defaultState(), 0);
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
  Bind();
  for (Value& v : values_) {
    if (v.name == name && v.type == type) return &v;
  }
  Log::Warning(std::string("Animator on ") + gameObject->name + " has no " + TypeName(type) + " parameter \"" +
                   std::string(name) + "\".",
               gameObject);
  return nullptr;
}

// Being const, this cannot bind, and it gives no warning: before the first bind the getters report
// false or 0.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  for (const Value& v : values_) {
    if (v.name == name && v.type == type) return &v;
  }
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::Bool)) v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool);
  return v != nullptr && v->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float)) v->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v != nullptr ? v->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  // Values are stored as float, so integers are exact only up to 16777216 in size; 16777217 reads
  // back as 16777216.
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v != nullptr ? static_cast<int>(v->value) : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  Bind();
  const AnimatorController::State* s = bound_ != nullptr ? bound_->FindState(state) : nullptr;
  if (s == nullptr) {
    Log::Warning(std::string("Animator on ") + gameObject->name + " has no state \"" + std::string(state) + "\".",
                 gameObject);
    return;
  }
  if (normalizedTime < 0) {
    // This lets a caller ask for the same state every frame without restarting it.
    if (state_ == state) return;
    normalizedTime = 0;
  }
  // A fraction of the clip becomes seconds: with 4 frames of 0.1 s, 0.5 becomes 0.2 s, which shows
  // frame index 2.
  Enter(s->name, normalizedTime * s->clip.length());
}

float Animator::normalizedTime() const {
  const AnimatorController::State* s = bound_ != nullptr ? bound_->FindState(state_) : nullptr;
  if (s == nullptr) return 0;
  const float len = s->clip.length();
  // Time is not wrapped, so a looping clip can give 2.5. A clip of zero length counts as one full
  // pass; with 0 here, a default exit time would never be reached.
  return len > 0 ? time_ / len : 1.0f;
}

bool Animator::isFinished() const {
  const AnimatorController::State* s = bound_ != nullptr ? bound_->FindState(state_) : nullptr;
  return s != nullptr && !s->clip.loop && normalizedTime() >= 1.0f;
}

void Animator::Enter(const std::string& state, float time) {
  state_ = state;
  time_ = time;
  // Shown at once, so the old state's frame does not linger until the next Update.
  Show();
}

// All conditions must hold; with none and no exit time the transition is always ready. A condition
// naming an unknown parameter blocks it.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value* v = nullptr;
    for (const Value& x : values_) {
      if (x.name == c.parameter) v = &x;
    }
    if (v == nullptr) return false;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v->value != 0; break;
      case AnimatorConditionMode::IfNot: ok = v->value == 0; break;
      case AnimatorConditionMode::Greater: ok = v->value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v->value < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v->value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v->value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Show() {
  const AnimatorController::State* s = bound_ != nullptr ? bound_->FindState(state_) : nullptr;
  if (s == nullptr || s->clip.frames.empty()) return;
  const SpriteClip& clip = s->clip;
  const std::size_t n = clip.frames.size();
  std::size_t index = 0;
  if (clip.frameTime > 0) {
    const auto step = static_cast<long long>(std::floor(time_ / clip.frameTime));
    // Example with 3 frames of 0.1 s at 0.75 s: step 7 gives index 1 when looping and is held at 2
    // otherwise. Adding n keeps a negative step, as from a negative speed, in range: -1 becomes 2.
    index = clip.loop ? static_cast<std::size_t>(((step % static_cast<long long>(n)) + static_cast<long long>(n)) %
                                                 static_cast<long long>(n))
                      : static_cast<std::size_t>(std::clamp<long long>(step, 0, static_cast<long long>(n) - 1));
  }
  const std::string& frame = clip.frames[index];
  if (frame == frame_) return;
  frame_ = frame;
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = frame_;
  else if (auto* img = GetComponent<Image>()) img->sprite = frame_;
}

void Animator::Awake() { Bind(); }

void Animator::Update() {
  Bind();
  if (bound_ == nullptr || state_.empty()) return;
  const AnimatorController::State* s = bound_->FindState(state_);
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (s != nullptr) time_ += dt * speed * s->speed;
  Show();
  // Any-state transitions first, then the current state's, in the order given.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : bound_->transitions()) {
      const bool fromAny = t.from.empty();
      if ((pass == 0) != fromAny) continue;
      if (!fromAny && t.from != state_) continue;
      if (fromAny && t.to == state_ && !t.conditions.empty() && !t.hasExitTime) {
        // From any state into itself would restart it every frame; only a trigger may.
        bool trigger = false;
        for (const auto& c : t.conditions) {
          // as_const picks the silent lookup, since the other one would warn for each condition
          // that is not a trigger.
          const Value* v = std::as_const(*this).Find(c.parameter, AnimatorParameterType::Trigger);
          trigger = trigger || v != nullptr;
        }
        if (!trigger) continue;
      }
      // Triggers are cleared only after the whole transition is accepted, so a failed attempt
      // leaves them set for a later one.
      if (!Holds(t) || bound_->FindState(t.to) == nullptr) continue;
      for (const AnimatorCondition& c : t.conditions) {
        for (Value& v : values_) {
          if (v.name == c.parameter && v.type == AnimatorParameterType::Trigger) v.value = 0;
        }
      }
      Enter(t.to, 0);
      // One transition per Update: the new state gets to show its first frame before its own exits
      // are tested.
      return;
    }
  }
}

}  // namespace engine
