#pragma once
// Plays a player's hands into the engine: taps, presses, holds, drags, typed
// text and keys, each advancing the engine frame by frame with Engine::Step.
// Tests and the app's headless mode use it.
//
//   engine::InputDriver input(engine);
//   input.Tap(closeButton->gameObject);          // press one frame, release the next
//   input.Drag({100, 400}, {600, 400}, 12);      // press, 12 frames of moves, release
//   input.Press(node); input.Hold(0.5f); input.Release();
//
// Targets given as objects are aimed at the centre of their rectangle (UI),
// else of their collider, else at their position, through the canvas's or
// the main camera. By default the driver is a finger (touch 0, which also
// stands in for mouse button 0); Source::Mouse drives a present mouse.
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/Input.h"

namespace engine {

class GameObject;

class InputDriver {
 public:
  enum class Source { Touch, Mouse };

  explicit InputDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f, Source source = Source::Touch);

  // Pointer down at the point, one frame.
  void Press(Vector2 screen);
  void Press(const GameObject* target);
  // The pointer moves in equal steps to `to`, one frame per step (held or hovering).
  void MoveTo(Vector2 to, int frames = 1);
  void MoveTo(const GameObject* target, int frames = 1);
  // Pointer up, one frame.
  void Release();
  // Frames pass with everything held as it is.
  void Hold(float seconds);
  void Step(int frames = 1);

  void Tap(Vector2 screen);
  void Tap(const GameObject* target);
  // Press at `from`, `frames` frames of moves to `to`, release there.
  void Drag(Vector2 from, Vector2 to, int frames = 10);
  void Drag(const GameObject* from, const GameObject* to, int frames = 10);
  // Canceled by the system: the finger is taken away without a click.
  void Cancel();

  // Text typed in one frame.
  void TypeText(const std::string& text);
  // Held for one frame, released the next.
  void PressKey(KeyCode key);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void Scroll(Vector2 delta);

  Vector2 pointerPosition() const { return position_; }
  bool isPressed() const { return pressed_; }

  // Where on the screen an object is aimed at.
  static Vector2 ScreenPointOf(const GameObject* target);

 private:
  void Write();
  Engine& engine_;
  float dt_;
  Source source_;
  Vector2 position_{};
  bool pressed_ = false;
};

}  // namespace engine
