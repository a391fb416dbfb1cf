#pragma once
// The input layer: pointer, touches and keys as the game reads them in a
// frame.
//
// Whoever owns the device (the desktop window, the headless driver) writes
// what is held *now* into Input::next() before the frame; at the start of
// the frame (before Update) the engine turns it into this frame's state:
// presses and releases are the changes since the last frame, touches get
// their phases and deltas, and the one-frame parts (typed text, scroll) are
// used up. A press therefore has to stay in next() for at least one frame to
// be seen.
//
// Touches and the mouse: with simulateMouseWithTouches (on by default) the
// first touch also moves the mouse position and holds mouse button 0, so
// code written for the mouse works with a finger. The pointer event system
// uses the touches when there are any, and the mouse only when a mouse is
// present (InputState::mousePresent), so a finger never counts twice.
//
// Screen positions are pixels with the origin at the lower-left corner.
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Home,
  End,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// What the device holds now; written before a frame.
struct InputState {
  struct Finger {
    int id = 0;
    Vector2 position;
    bool canceled = false;  // the system took the touch away (reported Canceled once)
  };

  bool mousePresent = false;
  Vector2 mousePosition;
  std::array<bool, 3> mouseButtons{};  // left, right, middle held
  std::vector<Finger> fingers;         // fingers on the screen, in the order they came
  std::vector<KeyCode> keysHeld;
  // One-frame parts, cleared once a frame has read them.
  Vector2 scrollDelta;
  std::string typedText;  // printable UTF-8 text typed since the last frame

  void SetKey(KeyCode key, bool held);
  Finger* FindFinger(int id);
};

class Input {
 public:
  // The state the next frame reads; the window or the test driver writes it.
  static InputState& next();

  static Vector3 mousePosition();
  static bool mousePresent();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  static int touchCount();
  // The touch at index (0 .. touchCount - 1): the fingers of InputState in
  // their order, then those lifted this frame; a default touch for an index
  // out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Printable text typed this frame.
  static const std::string& inputString();

  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);
};

}  // namespace engine
