#pragma once
// A window that turns on and off with a show or hide transition, and a
// player of authored transitions with end events. The transitions here are
// timed states; drawing reads progress() (0 hidden, 1 shown).
#include <functional>
#include <map>
#include <string>

#include "engine/Object.h"

namespace engine {

class ToggleWindow : public Component {
 public:
  enum class State { Off, Showing, On, Hiding };

  float showDuration = 0.25f;
  float hideDuration = 0.25f;
  bool unscaledTime = false;

  // On from the moment it is turned on until its hide transition has
  // finished: a window still closing reports on, so whoever waits for it to
  // be off waits for the whole transition (and keeps waiting when it is
  // turned on again meanwhile).
  bool isOn() const { return state_ != State::Off; }
  // Fully shown: the show transition has finished.
  bool isFullyOn() const { return state_ == State::On; }
  State state() const { return state_; }
  float progress() const { return progress_; }

  void TurnOn();
  void TurnOff();
  // Jumps to the end state without a transition.
  void SetOnInstantly(bool on);

  int AddOnTurnedOn(std::function<void()> fn);
  int AddOnTurnedOff(std::function<void()> fn);
  void RemoveListener(int id);

  void Update() override;

 private:
  void Notify(bool on);
  State state_ = State::Off;
  float progress_ = 0;
  int nextId_ = 1;
  std::map<int, std::pair<bool, std::function<void()>>> listeners_;
};

// Plays one authored transition (an animation of known length) and raises
// its end event.
class TransitionPlayer : public Component {
 public:
  float duration = 0.5f;
  bool unscaledTime = false;
  std::function<void()> onEnd;

  void Begin();
  void Stop();
  bool isPlaying() const { return playing_; }
  float normalizedTime() const { return duration <= 0 ? 1.0f : elapsed_ / duration; }

  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
};

}  // namespace engine
