/*
 * Simulates a pointer and a keyboard by writing the input state of the coming frame and then
 * stepping the engine. Pointer calls change only position_ and pressed_; Step copies them into
 * that state through Write before each engine frame, so a held pointer stays held while keys, text
 * or scrolling go in. Calls on objects first turn the object into a screen point and then take the
 * same path. A press lasts until Release or Cancel.
 */
#include "engine/input/InputDriver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const GameObject* Require(const GameObject* target) {
  if (target == nullptr) throw std::invalid_argument("InputDriver: the target object is missing.");
  return target;
}

// The search starts at the object itself and climbs the parents, passing over disabled canvases,
// so the nearest enabled one wins.
Canvas* EnabledCanvasAbove(const GameObject* go) {
  for (Transform* t = go->transform; t != nullptr; t = t->parent()) {
    for (Canvas* c : t->gameObject->GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

Vector2 ThroughMainCamera(Vector3 world) {
  if (Camera* cam = Camera::main()) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  return {world.x, world.y};
}
}  // namespace

InputDriver::InputDriver(Engine& engine, float frameSeconds, Source source)
    : engine_(engine), dt_(frameSeconds), source_(source) {}

void InputDriver::Write() {
  InputState& s = Input::next();
  if (source_ == Source::Mouse) {
    s.mousePresent = true;
    s.mousePosition = position_;
    s.mouseButtons[0] = pressed_;
  } else {
    // The touch is added once and then moved in place. When the pointer is up it is removed, so
    // moves without a press reach the engine only in mouse mode.
    InputState::Finger* f = s.FindFinger(0);
    if (pressed_) {
      if (f == nullptr) {
        s.fingers.push_back({0, position_, false});
      } else {
        f->position = position_;
      }
    } else if (f != nullptr) {
      s.fingers.erase(s.fingers.begin() + (f - s.fingers.data()));
    }
  }
}

void InputDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    Write();
    engine_.Step(dt_);
  }
}

void InputDriver::Press(Vector2 screen) {
  position_ = screen;
  pressed_ = true;
  Step(1);
}
void InputDriver::Press(const GameObject* target) { Press(ScreenPointOf(Require(target))); }

void InputDriver::MoveTo(Vector2 to, int frames) {
  frames = std::max(1, frames);
  const Vector2 from = position_;
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    // The last step takes the target itself, so rounding in the interpolation cannot leave the
    // pointer slightly off.
    position_ = i == frames ? to : from + (to - from) * t;
    Step(1);
  }
}
void InputDriver::MoveTo(const GameObject* target, int frames) { MoveTo(ScreenPointOf(Require(target)), frames); }

void InputDriver::Release() {
  pressed_ = false;
  Step(1);
}

void InputDriver::Cancel() {
  if (source_ == Source::Mouse) {
    Release();
    return;
  }
  // Marks the touch and steps the engine directly, because Step would call Write, which erases an
  // unpressed finger before the engine could report the cancel.
  if (InputState::Finger* f = Input::next().FindFinger(0)) f->canceled = true;
  pressed_ = false;
  engine_.Step(dt_);  // the canceled finger is reported once and then gone
}

void InputDriver::Hold(float seconds) {
  if (dt_ <= 0) return;
  // Rounds up to whole frames, less a small tolerance: 0.5 s at 1/60 s stays 30 frames even if the
  // division yields 30.00001.
  const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4f));
  Step(frames);
}

void InputDriver::Tap(Vector2 screen) {
  Press(screen);
  Release();
}
void InputDriver::Tap(const GameObject* target) { Tap(ScreenPointOf(Require(target))); }

void InputDriver::Drag(Vector2 from, Vector2 to, int frames) {
  Press(from);
  MoveTo(to, frames);
  Release();
}
void InputDriver::Drag(const GameObject* from, const GameObject* to, int frames) {
  // Both points are found before the press, so the drag's end does not follow anything the press
  // itself moves.
  const Vector2 a = ScreenPointOf(Require(from));
  const Vector2 b = ScreenPointOf(Require(to));
  Drag(a, b, frames);
}

void InputDriver::TypeText(const std::string& text) {
  Input::next().typedText += text;
  Step(1);
}

void InputDriver::PressKey(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void InputDriver::KeyDown(KeyCode key) {
  Input::next().SetKey(key, true);
  Step(1);
}

void InputDriver::KeyUp(KeyCode key) {
  Input::next().SetKey(key, false);
  Step(1);
}

void InputDriver::Scroll(Vector2 delta) {
  Input::next().scrollDelta = delta;
  Step(1);
}

Vector2 InputDriver::ScreenPointOf(const GameObject* target) {
  Require(target);
  // Layout changes still pending would leave the corners read below out of date.
  Canvas::ForceUpdateCanvases();
  if (const auto* rt = dynamic_cast<const RectTransform*>(target->transform)) {
    const auto corners = rt->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even of a rotated
    // rectangle.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Canvas* canvas = EnabledCanvasAbove(target);
    if (canvas != nullptr) {
      Camera* cam = canvas->eventCamera();
      // Without an event camera the canvas's world coordinates are used as screen coordinates
      // unchanged.
      if (cam == nullptr) return {centre.x, centre.y};
      const Vector3 s = cam->WorldToScreenPoint(centre);
      return {s.x, s.y};
    }
    return ThroughMainCamera(centre);
  }
  if (const auto* c = target->GetComponent<Collider2D>()) return ThroughMainCamera(c->worldCenter());
  return ThroughMainCamera(target->transform->position());
}

}  // namespace engine
