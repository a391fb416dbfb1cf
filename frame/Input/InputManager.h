#pragma once
// A keyboard, axis and mouse input manager with events to subscribe to, a
// random pick over an enumeration, and the named input axes it reads.
#include <array>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIEvent.h"
#include "frame/Singleton.h"

namespace Tovrind {

namespace Enums {

// Each value's name is the name of the input axis it stands for.
enum class InputStrings {
  Horizontal = 0,
  Vertical = 1,
  Fire1 = 2,
  Fire2 = 3,
  Fire3 = 4,
  Jump = 5,
  Mouse_X = 6,
  Mouse_Y = 7,
  Mouse_ScrollWheel = 8,
  Submit = 9,
  Cancel = 10,
};
inline constexpr int kInputStringsCount = 11;
const char* ToString(InputStrings value);

}  // namespace Enums

// The axes by name, fed by the keyboard and the mouse:
//   Horizontal  right arrow or D +1, left arrow or A -1
//   Vertical    up arrow or W +1, down arrow or S -1
//   Fire1 / Fire2 / Fire3   left / right / middle mouse button (1 while held)
//   Jump / Submit / Cancel  space / return / escape (1 while held)
//   Mouse_X, Mouse_Y        the pointer's movement this frame in pixels x mouseSensitivity
//   Mouse_ScrollWheel       the wheel's vertical movement this frame
// An unknown name reads 0. The pointer's movement is measured once per frame.
class InputAxes {
 public:
  float mouseSensitivity = 0.1f;

  float Get(std::string_view axisName);

 private:
  void MeasureMouse();
  int measuredFrame_ = -1;
  bool hasLast_ = false;
  engine::Vector2 lastMouse_{};
  engine::Vector2 mouseDelta_{};
};

class InputManager : public Singleton<InputManager> {
 public:
  engine::Vector2 mouseDelta{};

  engine::UIEvent<engine::KeyCode> OnKeyPress;
  engine::UIEvent<engine::KeyCode> OnKeyHold;
  engine::UIEvent<> OnMouseUp;
  engine::UIEvent<Enums::InputStrings, float> OnAxisInput;
  engine::UIEvent<> OnMouseMove;

  bool IsMouseDown() const { return isMouseDown_; }
  // The pointer moved this frame: the squared length of mouseDelta exceeds 0.02.
  bool mouseMoved() const { return mouseDelta.SqrMagnitude() > 0.02f; }
  // The key of a typed character. Our key codes are not numbered by
  // character, so letters (either case), digits, space, backspace, tab,
  // return, escape and delete have keys; any other character gives None.
  static engine::KeyCode CharToKeyCode(char character);

  InputAxes& axes() { return axes_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool isMouseDown_ = false;
  InputAxes axes_;
};

// A random value of an enumeration numbered 0 to Count - 1 (Count given, as
// C++ cannot list an enumeration's values). A type that is not an
// enumeration raises std::invalid_argument.
class EnumUtils {
 public:
  template <class T, int Count>
  static T GetRandomEnum() {
    if constexpr (!std::is_enum_v<T>) {
      throw std::invalid_argument("enumType is not an enum.");
    } else {
      return static_cast<T>(engine::Random::Range(0, Count));
    }
  }
};

}  // namespace Tovrind
