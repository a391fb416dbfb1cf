/*
 * Steps a window's show and hide progress by frame time, and times single transitions. TurnOn and
 * TurnOff normally just pick a direction. Update then moves the progress and notifies listeners
 * when it reaches an end.
 */
#include "engine/window/ToggleWindow.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace engine {

namespace {
float FrameTime(bool unscaled) { return unscaled ? Time::unscaledDeltaTime() : Time::deltaTime(); }
}  // namespace

void ToggleWindow::TurnOn() {
  if (state_ == State::On || state_ == State::Showing) return;
  if (showDuration <= 0) {
    SetOnInstantly(true);
    return;
  }
  // Progress is kept, so a half-finished hide reverses from where it stands: at 0.4 with a 0.25 s
  // show, 0.15 s remain.
  state_ = State::Showing;
}

void ToggleWindow::TurnOff() {
  if (state_ == State::Off || state_ == State::Hiding) return;
  if (hideDuration <= 0) {
    SetOnInstantly(false);
    return;
  }
  state_ = State::Hiding;
}

void ToggleWindow::SetOnInstantly(bool on) {
  const State before = state_;
  state_ = on ? State::On : State::Off;
  progress_ = on ? 1.0f : 0.0f;
  if ((before == State::On) != on) Notify(on);
}

int ToggleWindow::AddOnTurnedOn(std::function<void()> fn) {
  listeners_.emplace(nextId_, std::make_pair(true, std::move(fn)));
  return nextId_++;
}
int ToggleWindow::AddOnTurnedOff(std::function<void()> fn) {
  listeners_.emplace(nextId_, std::make_pair(false, std::move(fn)));
  return nextId_++;
}
void ToggleWindow::RemoveListener(int id) { listeners_.erase(id); }

void ToggleWindow::Notify(bool on) {
  // Copied first, so a callback may add or remove listeners without breaking the loop; one removed
  // meanwhile still runs this round.
  std::vector<std::function<void()>> calls;
  for (auto& [id, entry] : listeners_) {
    if (entry.first == on) calls.push_back(entry.second);
  }
  for (auto& c : calls) c();
}

void ToggleWindow::Update() {
  const float dt = FrameTime(unscaledTime);
  if (state_ == State::Showing) {
    progress_ = std::min(1.0f, progress_ + dt / showDuration);
    if (progress_ >= 1.0f) {
      state_ = State::On;
      Notify(true);
    }
  } else if (state_ == State::Hiding) {
    progress_ = std::max(0.0f, progress_ - dt / hideDuration);
    if (progress_ <= 0.0f) {
      state_ = State::Off;
      Notify(false);
    }
  }
}

void TransitionPlayer::Begin() {
  playing_ = true;
  elapsed_ = 0;
  // With no duration the transition ends here, so onEnd runs before Begin returns.
  if (duration <= 0) Update();
}

void TransitionPlayer::Stop() { playing_ = false; }

void TransitionPlayer::Update() {
  if (!playing_) return;
  elapsed_ += FrameTime(unscaledTime);
  if (elapsed_ >= duration) {
    elapsed_ = duration;
    // Cleared before onEnd, so the callback can call Begin to play again.
    playing_ = false;
    if (onEnd) onEnd();
  }
}

}  // namespace engine
