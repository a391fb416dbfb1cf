/*
 * Polls the engine's input once per Update and turns it into events. InputManager reads its axes
 * by name through InputAxes, which maps names to keys, buttons and pointer movement. It then
 * raises key, axis, mouse move and mouse release events in that order. Subscriptions last only
 * until the component is disabled.
 */
#include "frame/Input/InputManager.h"

#include <string>

#include "engine/Engine.h"

namespace Tovrind {

namespace Enums {
const char* ToString(InputStrings value) {
  switch (value) {
    case InputStrings::Horizontal: return "Horizontal";
    case InputStrings::Vertical: return "Vertical";
    case InputStrings::Fire1: return "Fire1";
    case InputStrings::Fire2: return "Fire2";
    case InputStrings::Fire3: return "Fire3";
    case InputStrings::Jump: return "Jump";
    case InputStrings::Mouse_X: return "Mouse_X";
    case InputStrings::Mouse_Y: return "Mouse_Y";
    case InputStrings::Mouse_ScrollWheel: return "Mouse_ScrollWheel";
    case InputStrings::Submit: return "Submit";
    case InputStrings::Cancel: return "Cancel";
  }
  return "";
}
}  // namespace Enums

namespace {
// Opposite directions cancel out: right arrow with A gives 1 - 1 = 0, while right arrow with D
// still gives 1, not 2.
float KeyPair(engine::KeyCode plusA, engine::KeyCode plusB, engine::KeyCode minusA, engine::KeyCode minusB) {
  float v = 0.0f;
  if (engine::Input::GetKey(plusA) || engine::Input::GetKey(plusB)) v += 1.0f;
  if (engine::Input::GetKey(minusA) || engine::Input::GetKey(minusB)) v -= 1.0f;
  return v;
}
float Held(bool held) { return held ? 1.0f : 0.0f; }
}  // namespace

void InputAxes::MeasureMouse() {
  const int frame = engine::Time::frameCount();
  // Mouse_X and Mouse_Y both call this in one frame. Without the check the second call would
  // compare the pointer with itself and read zero.
  if (frame == measuredFrame_) return;
  measuredFrame_ = frame;
  const engine::Vector3 p = engine::Input::mousePosition();
  const engine::Vector2 now{p.x, p.y};
  // The first measurement has no earlier position, so it yields zero rather than a jump from the
  // origin. Later, a move from x 100 to 130 gives 30, which Mouse_X returns as 3 at sensitivity
  // 0.1.
  mouseDelta_ = hasLast_ ? now - lastMouse_ : engine::Vector2{};
  lastMouse_ = now;
  hasLast_ = true;
}

float InputAxes::Get(std::string_view axisName) {
  using engine::KeyCode;
  if (axisName == "Horizontal") return KeyPair(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  if (axisName == "Vertical") return KeyPair(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  if (axisName == "Fire1") return Held(engine::Input::GetMouseButton(0));
  if (axisName == "Fire2") return Held(engine::Input::GetMouseButton(1));
  if (axisName == "Fire3") return Held(engine::Input::GetMouseButton(2));
  if (axisName == "Jump") return Held(engine::Input::GetKey(KeyCode::Space));
  if (axisName == "Submit") return Held(engine::Input::GetKey(KeyCode::Return));
  if (axisName == "Cancel") return Held(engine::Input::GetKey(KeyCode::Escape));
  if (axisName == "Mouse_X") {
    MeasureMouse();
    return mouseDelta_.x * mouseSensitivity;
  }
  if (axisName == "Mouse_Y") {
    MeasureMouse();
    return mouseDelta_.y * mouseSensitivity;
  }
  if (axisName == "Mouse_ScrollWheel") return engine::Input::mouseScrollDelta().y;
  return 0.0f;
}

// Letters and digits are mapped by offset, so 'c' and 'C' both become A + 2. This relies on the
// key codes A to Z and Alpha0 to Alpha9 being consecutive.
engine::KeyCode InputManager::CharToKeyCode(char character) {
  using engine::KeyCode;
  if (character >= 'a' && character <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (character - 'a'));
  if (character >= 'A' && character <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (character - 'A'));
  if (character >= '0' && character <= '9') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (character - '0'));
  }
  switch (character) {
    case ' ': return KeyCode::Space;
    case '\b': return KeyCode::Backspace;
    case '\t': return KeyCode::Tab;
    case '\r':
    case '\n': return KeyCode::Return;
    case 27: return KeyCode::Escape;
    case 127: return KeyCode::Delete;
    default: return KeyCode::None;
  }
}

void InputManager::Update() {
  using Enums::InputStrings;
  const float vertical = axes_.Get("Vertical");
  const float horizontal = axes_.Get("Horizontal");
  const float scroll = axes_.Get("Mouse_ScrollWheel");
  mouseDelta = {axes_.Get("Mouse_X"), axes_.Get("Mouse_Y")};

  const std::string typed = engine::Input::inputString();
  for (char c : typed) {
    // A percent sign ends the loop, so the characters typed after it in the same frame raise no
    // key events.
    if (c == '%') break;
    const engine::KeyCode key = CharToKeyCode(c);
    // The test covers the whole keyboard state, not this character's key. Characters without a
    // mapping are sent as None, so listeners must expect that value.
    if (engine::Input::anyKeyDown()) OnKeyPress.Invoke(key);
    if (engine::Input::anyKey()) OnKeyHold.Invoke(key);
  }

  if (horizontal != 0.0f) OnAxisInput.Invoke(InputStrings::Horizontal, horizontal);
  if (vertical != 0.0f) OnAxisInput.Invoke(InputStrings::Vertical, vertical);
  if (scroll != 0.0f) OnAxisInput.Invoke(InputStrings::Mouse_ScrollWheel, scroll);

  // Relies on mouseDelta having been refreshed above. At sensitivity 0.1 a one-pixel move gives
  // 0.01 and stays silent, while two pixels give 0.04 and raise the event.
  if (mouseMoved()) OnMouseMove.Invoke();

  isMouseDown_ = engine::Input::GetMouseButton(0);
  if (engine::Input::GetMouseButtonUp(0)) OnMouseUp.Invoke();
}

// Drops every subscriber, so whoever needs these events after the component is enabled again has
// to subscribe anew.
void InputManager::OnDisable() {
  OnKeyPress.RemoveAllListeners();
  OnKeyHold.RemoveAllListeners();
  OnMouseUp.RemoveAllListeners();
  OnAxisInput.RemoveAllListeners();
  OnMouseMove.RemoveAllListeners();
}

}  // namespace Tovrind
