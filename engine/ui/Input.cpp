/*
 * Turns the device state written between frames into what the game reads during one. AdvanceInput
 * compares `next` in the shared UIContext with the held flags and finger positions kept from its
 * previous run, derives presses, releases and touch phases, and stores the new state as the base
 * for the next comparison. It has to run once per frame, before game code reads the input: a
 * second run would find no changes and wipe out the presses.
 */
#include "engine/ui/Input.h"

#include <algorithm>

#include "engine/ui/UIContext.h"

namespace engine {

namespace {
// Values outside the enum land on slot 0, the slot of None, so the array access stays in bounds.
std::size_t KeyIndex(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
}
bool ValidButton(int button) { return button >= 0 && button < 3; }
}  // namespace

void InputState::SetKey(KeyCode key, bool held) {
  auto it = std::find(keysHeld.begin(), keysHeld.end(), key);
  if (held && it == keysHeld.end()) keysHeld.push_back(key);
  if (!held && it != keysHeld.end()) keysHeld.erase(it);
}

// The pointer goes into the fingers vector and holds only until fingers are added or removed,
// which AdvanceInput also does with canceled ones.
InputState::Finger* InputState::FindFinger(int id) {
  for (auto& f : fingers) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

namespace detail {

void AdvanceInput(UIContext& ui) {
  InputState& in = ui.next;

  // Touches: phases from what changed since the last frame.
  ui.touches.clear();
  // Fingers still down after this frame. Canceled and lifted ones stay out, so their end is
  // reported once and a reused id starts with Began.
  std::map<int, Vector2> nowDown;
  std::vector<int> seen;
  for (const auto& f : in.fingers) {
    if (std::find(seen.begin(), seen.end(), f.id) != seen.end()) continue;  // a finger id counts once
    seen.push_back(f.id);
    auto before = ui.fingersDown.find(f.id);
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    if (f.canceled) {
      if (before == ui.fingersDown.end()) continue;  // canceled before anyone saw it
      t.deltaPosition = f.position - before->second;
      t.phase = TouchPhase::Canceled;
    } else if (before == ui.fingersDown.end()) {
      t.phase = TouchPhase::Began;
      nowDown[f.id] = f.position;
    } else {
      t.deltaPosition = f.position - before->second;
      t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
      nowDown[f.id] = f.position;
    }
    ui.touches.push_back(t);
  }
  // Ids known from the last frame but no longer listed were lifted; their last known position is
  // reported. A canceled id is in `seen`, so it does not get Ended as well.
  for (const auto& [id, pos] : ui.fingersDown) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    Touch t;
    t.fingerId = id;
    t.position = pos;
    t.phase = TouchPhase::Ended;
    ui.touches.push_back(t);
  }
  ui.fingersDown = std::move(nowDown);
  // A canceled finger has been reported; it is gone from now on.
  in.fingers.erase(std::remove_if(in.fingers.begin(), in.fingers.end(), [](const auto& f) { return f.canceled; }),
                   in.fingers.end());

  // Mouse, with the first touch standing in for button 0. Without a mouse
  // the position stays where the last finger was.
  std::array<bool, 3> held = in.mouseButtons;
  Vector2 position = in.mousePresent ? in.mousePosition : ui.mousePosition;
  if (ui.simulateMouseWithTouches && !ui.touches.empty()) {
    // Fingers on the screen come before lifted ones. When the first of two lifts, the second takes
    // over: the position jumps there and button 0 stays held. When the last one lifts, only the
    // position is taken, so the release happens where the finger was.
    const Touch& first = ui.touches.front();
    position = first.position;
    if (first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled) held[0] = true;
  }
  // The comparisons need the old mouseHeld, so it is overwritten last. A button held for two
  // frames gives mouseDown in the first and neither flag in the second.
  for (std::size_t b = 0; b < 3; ++b) {
    ui.mouseDown[b] = held[b] && !ui.mouseHeld[b];
    ui.mouseUp[b] = !held[b] && ui.mouseHeld[b];
    ui.mouseHeld[b] = held[b];
  }
  ui.mousePosition = position;
  ui.mousePresent = in.mousePresent;
  ui.scrollDelta = in.scrollDelta;
  in.scrollDelta = {};

  // Keys.
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keys{};
  for (KeyCode k : in.keysHeld) {
    if (k != KeyCode::None) keys[KeyIndex(k)] = true;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ui.keyDown[i] = keys[i] && !ui.keyHeld[i];
    ui.keyUp[i] = !keys[i] && ui.keyHeld[i];
    ui.keyHeld[i] = keys[i];
  }
  ui.typed = std::move(in.typedText);
  // A moved-from string has unspecified contents; clearing it keeps this text from being read
  // again next frame.
  in.typedText.clear();
}

}  // namespace detail

InputState& Input::next() { return detail::UI().next; }

Vector3 Input::mousePosition() { return detail::UI().mousePosition; }
bool Input::mousePresent() { return detail::UI().mousePresent; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && detail::UI().mouseDown[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && detail::UI().mouseHeld[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && detail::UI().mouseUp[button]; }
Vector2 Input::mouseScrollDelta() { return detail::UI().scrollDelta; }

int Input::touchCount() { return static_cast<int>(detail::UI().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = detail::UI().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return detail::UI().touches; }

bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && detail::UI().keyDown[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && detail::UI().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && detail::UI().keyUp[KeyIndex(key)]; }
bool Input::anyKey() {
  auto& ui = detail::UI();
  return std::any_of(ui.keyHeld.begin(), ui.keyHeld.end(), [](bool b) { return b; }) ||
         std::any_of(ui.mouseHeld.begin(), ui.mouseHeld.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  auto& ui = detail::UI();
  return std::any_of(ui.keyDown.begin(), ui.keyDown.end(), [](bool b) { return b; }) ||
         std::any_of(ui.mouseDown.begin(), ui.mouseDown.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() { return detail::UI().typed; }

bool Input::simulateMouseWithTouches() { return detail::UI().simulateMouseWithTouches; }
// Takes effect at the next AdvanceInput: switched off under a held finger, it yields a release of
// button 0 unless the real button is down.
void Input::SetSimulateMouseWithTouches(bool on) { detail::UI().simulateMouseWithTouches = on; }

}  // namespace engine
