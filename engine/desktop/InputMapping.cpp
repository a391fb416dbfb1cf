/*
 * Turns queued window events into the engine's input state one frame at a time, and moves a scroll
 * view by the wheel. Events keep their arrival order: ApplyFrame applies them from the front until
 * one must not share the frame with a change already made, and that one and all behind it stay
 * queued. Positions are converted when an event is applied, not when it is queued, so SetSizes has
 * to be current before ApplyFrame. The pointer and the frame's wheel total are also kept here, in
 * the form ScrollWheelAt takes.
 */
#include "engine/desktop/InputMapping.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::desktop {

KeyCode KeyFromSdl(int key) {
  // Letters, digits and F1 to F12 are mapped by offset, so KeyCode must list each of these runs
  // without gaps and in SDL's order: SDLK_c lies 2 after SDLK_a and becomes A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    // Both Enter keys give the same KeyCode, so the game cannot tell them apart.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

struct InputMapper::Impl {
  std::deque<SDL_Event> queue;
  // Sizes start at 1 so that ToScreen can divide before SetSizes has been called.
  int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
  bool quit = false;
  Vector2 wheel;
  Vector2 pointer;

  // What changed in the frame being filled: a change the other way must wait.
  struct Marks {
    bool pressed = false, released = false;
    std::vector<int> buttonsDown, buttonsUp;
    std::vector<KeyCode> keysDown, keysUp;
  };

  Vector2 ToScreen(float x, float y) const {
    // Window units to pixels, at the centre of the pixel, y flipped.
    const float kx = static_cast<float>(pixelW) / static_cast<float>(windowW);
    const float ky = static_cast<float>(pixelH) / static_cast<float>(windowH);
    // In an 800x600 window with 1600x1200 pixels both factors are 2, so the top left unit (0, 0)
    // becomes (1, 1199).
    return {(x + 0.5f) * kx, static_cast<float>(pixelH) - (y + 0.5f) * ky};
  }

  static bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
  static bool Has(const std::vector<KeyCode>& v, KeyCode x) { return std::find(v.begin(), v.end(), x) != v.end(); }

  static void MoveFinger(InputState& s, Vector2 at) {
    if (InputState::Finger* f = s.FindFinger(0)) f->position = at;
  }

  // Applies one event; false (and nothing changed) when it must wait for the next frame.
  bool Apply(const SDL_Event& e, InputState& s, Marks& m) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        return true;
      case SDL_MOUSEMOTION: {
        if (m.pressed) return false;  // the press is seen where it happened
        pointer = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        s.mousePresent = true;
        s.mousePosition = pointer;
        MoveFinger(s, pointer);
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int b = e.button.button;
        // A button changes one way per frame. Down, up, down queued together take three frames,
        // one change each. The test comes before any write, so a waiting event can be tried again
        // from scratch.
        if (down ? Has(m.buttonsUp, b) : Has(m.buttonsDown, b)) return false;
        pointer = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        s.mousePresent = true;
        s.mousePosition = pointer;
        if (b == SDL_BUTTON_LEFT) {
          // A press is a touch: finger 0, which the engine also reads as mouse button 0.
          InputState::Finger* f = s.FindFinger(0);
          if (down) {
            // A finger 0 that is still listed is moved rather than added again, so the id stays
            // unique.
            if (f == nullptr) s.fingers.push_back({0, pointer, false});
            else f->position = pointer;
            m.pressed = true;
          } else if (f != nullptr) {
            f->position = pointer;
            // FindFinger gives a pointer into the vector; its distance from the start is the index
            // to erase.
            s.fingers.erase(s.fingers.begin() + (f - s.fingers.data()));
            m.released = true;
          }
        } else if (b == SDL_BUTTON_RIGHT) {
          s.mouseButtons[1] = down;
        } else if (b == SDL_BUTTON_MIDDLE) {
          s.mouseButtons[2] = down;
        }
        (down ? m.buttonsDown : m.buttonsUp).push_back(b);
        return true;
      }
      case SDL_MOUSEWHEEL: {
        Vector2 d{e.wheel.preciseX, e.wheel.preciseY};
        // A flipped device reports both axes with the opposite sign; negating them gives one
        // convention for all wheels.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = d * -1.0f;
        // Several wheel events in one frame add up, both in the state and in the total that
        // lastWheel returns.
        s.scrollDelta = s.scrollDelta + d;
        wheel = wheel + d;
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyCode k = KeyFromSdl(e.key.keysym.sym);
        // Unknown keys and auto-repeats count as handled, so they leave the queue and do not hold
        // up what follows.
        if (k == KeyCode::None || e.key.repeat != 0) return true;
        const bool down = e.type == SDL_KEYDOWN;
        // Same rule as for buttons: a key that already went the other way in this frame waits.
        if (down ? Has(m.keysUp, k) : Has(m.keysDown, k)) return false;
        s.SetKey(k, down);
        (down ? m.keysDown : m.keysUp).push_back(k);
        return true;
      }
      case SDL_TEXTINPUT:
        s.typedText += e.text.text;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
          // Off the window: nothing is hovered any more.
          pointer = {-1.0f, -1.0f};
          // Screen positions start at 0, so -1 on both axes lies outside the screen.
          s.mousePosition = pointer;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys and the finger are let go; a held finger is taken away without a click.
          s.keysHeld.clear();
          s.mouseButtons = {};
          if (InputState::Finger* f = s.FindFinger(0)) f->canceled = true;
        }
        return true;
      default:
        return true;
    }
  }
};

InputMapper::InputMapper() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
InputMapper::~InputMapper() = default;

void InputMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // A size of 0 would make ToScreen divide by zero, so each size is at least 1.
  impl_->windowW = std::max(1, windowWidth);
  impl_->windowH = std::max(1, windowHeight);
  impl_->pixelW = std::max(1, pixelWidth);
  impl_->pixelH = std::max(1, pixelHeight);
}

void InputMapper::Queue(const SDL_Event& event) { impl_->queue.push_back(event); }

// The marks are new on each call, so the event that had to wait last time is the first one tried
// now. An event is removed after it was applied; even a quit request waits behind one that is held
// back.
void InputMapper::ApplyFrame(InputState& state) {
  Impl& d = *impl_;
  d.wheel = {};
  Impl::Marks marks;
  while (!d.queue.empty()) {
    if (!d.Apply(d.queue.front(), state, marks)) break;
    d.queue.pop_front();
  }
}

std::size_t InputMapper::pending() const { return impl_->queue.size(); }
bool InputMapper::quitRequested() const { return impl_->quit; }
Vector2 InputMapper::lastWheel() const { return impl_->wheel; }
Vector2 InputMapper::pointer() const { return impl_->pointer; }

// True means the wheel was used up by a scroll view, even if nothing moved.
bool ScrollWheelAt(Vector2 screenPoint, Vector2 wheel) {
  if (wheel == Vector2{}) return false;
  const auto hits = EventSystem::RaycastAll(screenPoint);
  // The front hit alone decides: a scroll view behind something else is not scrolled.
  if (hits.empty() || !hits.front().isUI()) return false;
  ScrollRect* scroll = nullptr;
  // Climbs from the hit object to its ancestors; the nearest active scroll view with content wins,
  // so an inner list scrolls before the one around it.
  for (Transform* t = hits.front().gameObject->transform; t != nullptr && scroll == nullptr; t = t->parent()) {
    for (ScrollRect* s : t->gameObject->GetComponents<ScrollRect>()) {
      if (s->isActiveAndEnabled() && s->content) {
        scroll = s;
        break;
      }
    }
  }
  if (scroll == nullptr) return false;
  constexpr float kNotch = 40.0f;
  Vector2 move{};
  if (scroll->vertical) move.y = -wheel.y * kNotch;
  // With horizontal scrolling alone, an ordinary wheel drives x: wheel (0, -1) gives -40, which
  // moves the content left. When both axes scroll, x follows the sideways wheel.
  if (scroll->horizontal) move.x = scroll->vertical ? -wheel.x * kNotch : (wheel.y - wheel.x) * kNotch;
  if (move == Vector2{}) return true;
  // Movement still under way is stopped first, so that it does not add to this step.
  scroll->StopMovement();
  RectTransform* content = scroll->content.get();
  content->SetAnchoredPosition(content->anchoredPosition() + move);
  if (scroll->movementType != ScrollRect::MovementType::Unrestricted) {
    const Vector2 n = scroll->normalizedPosition();
    // Positions are written back just when the step went past an edge: 1.1 becomes 1, while 0.4 is
    // left as moved.
    if (scroll->horizontal && (n.x < 0 || n.x > 1)) scroll->SetHorizontalNormalizedPosition(math::Clamp01(n.x));
    if (scroll->vertical && (n.y < 0 || n.y > 1)) scroll->SetVerticalNormalizedPosition(math::Clamp01(n.y));
  }
  return true;
}

}  // namespace engine::desktop
