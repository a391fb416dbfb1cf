#pragma once
// Sprite animation: clips of named frames, and an animator that plays them
// through named states, switched by transitions on its parameters (bools,
// floats, integers and triggers), as customers, staff bears and effects do.
//
// The animator steps in Update (game time, or real time when asked) and
// shows the current frame on the SpriteRenderer of its object, or else on
// its UI Image. After each step the transitions are looked at once, in the
// order they were added: those from any state first, then those from the
// current state; the first whose conditions hold (and, with an exit time,
// whose state has played that far) is taken, and the triggers it tested are
// used up. A trigger stays set until a transition uses it or it is reset.
// A clip without frames shows nothing new and counts as played through.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct SpriteClip {
  std::vector<std::string> frames;
  float frameTime = 0.1f;  // seconds per frame
  bool loop = true;
  float length() const { return frameTime * static_cast<float>(frames.size()); }
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // how much of the source state must have played (1 = once through)
};

// What animators play: states, parameters and transitions. Build it once
// and share it between the animators of one kind of object.
class AnimatorController {
 public:
  struct State {
    std::string name;
    SpriteClip clip;
    float speed = 1.0f;
  };
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // 0 / 1 for bools
  };

  // The first state added is where animators start.
  AnimatorController& AddState(std::string name, SpriteClip clip, float speed = 1.0f);
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  AnimatorController& AddTransition(AnimatorTransition t);
  AnimatorController& SetDefaultState(std::string name);

  const State* FindState(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name) const;
  const std::vector<State>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::string& defaultState() const { return default_; }

 private:
  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  std::string default_;
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;  // 0 holds the current frame
  bool useUnscaledTime = false;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Goes to a state now. A negative time keeps the place when the state is
  // already playing and starts it from the beginning otherwise.
  void Play(std::string_view state, float normalizedTime = -1.0f);
  const std::string& currentState() const { return state_; }
  bool IsInState(std::string_view state) const { return state_ == state; }
  // How many times the current state has played through (0.5: half way).
  float normalizedTime() const;
  // A clip that does not loop has reached its last frame's end.
  bool isFinished() const;
  // The frame shown now ("" before the first).
  const std::string& currentFrame() const { return frame_; }

  void Awake() override;
  void Update() override;

 private:
  struct Value {
    std::string name;
    AnimatorParameterType type;
    float value;
  };
  Value* Find(std::string_view name, AnimatorParameterType type);
  const Value* Find(std::string_view name, AnimatorParameterType type) const;
  void Bind();
  void Enter(const std::string& state, float time);
  bool Holds(const AnimatorTransition& t) const;
  void Show();

  const AnimatorController* bound_ = nullptr;
  std::vector<Value> values_;
  std::string state_;
  float time_ = 0;  // seconds into the state, at the state's speed
  std::string frame_;
};

}  // namespace engine
