#pragma once
// The window's events as the engine's input.
//
// - The mouse is present while it is over the window and moves the pointer.
//   A left press is a touch (finger 0, which also stands in for mouse button
//   0), so the game sees what a finger on the phone gives; the right and
//   middle buttons are mouse buttons.
// - The wheel is the frame's scroll delta, and it scrolls the scroll view
//   under the pointer.
// - Keys are held and released; typed text goes to the frame's input string
//   (the focused input field reads it).
// - Window coordinates (y down, window units) become screen pixels (origin
//   at the lower left) by the window's pixel size.
//
// The engine sees a press only when it stays in the input state for a whole
// frame, so a press and its release never land in the same frame: the
// release, and every event after it, waits for the next frame. The same
// holds for a key pressed and released between two frames.
#include <cstddef>
#include <memory>

#include "engine/Math.h"
#include "engine/ui/Input.h"

union SDL_Event;

namespace engine::desktop {

// The engine key for an SDL key code; KeyCode::None for keys the game does not know.
KeyCode KeyFromSdl(int sdlKeycode);

class InputMapper {
 public:
  InputMapper();
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // The window's size in its own units and in pixels.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Keeps an event for the next frames.
  void Queue(const SDL_Event& event);
  // Writes what the queued events change into `state`, for one frame
  // (see the header comment for what waits).
  void ApplyFrame(InputState& state);
  std::size_t pending() const;

  bool quitRequested() const;
  // The wheel movement applied by the last ApplyFrame, and where the pointer was.
  Vector2 lastWheel() const;
  Vector2 pointer() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Moves the scroll view under a screen point by a wheel movement (a notch
// is 40 canvas units), kept inside its content where its movement is
// clamped or elastic. False when no scroll view is there.
bool ScrollWheelAt(Vector2 screenPoint, Vector2 wheel);

}  // namespace engine::desktop
