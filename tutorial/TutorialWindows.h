#pragma once
// The windows of the hand-built tutorials (harvest, island travel, unlock
// recipe): one speech window per step, shown and hidden together with its
// canvas group, some typing their text, and the skip question. Where each
// window sits and the texts that are not typed come from
// content/tutorial/windows.json.
#include <map>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "frame/Buttons/Button_.h"
#include "frame/ViewId.h"
#include "frame/Views/ViewBuilder.h"

namespace engine {
class Button;
class ToggleWindow;
class Transform;
}  // namespace engine

namespace Intro {

class TextTypewriter;

// One authored window: the step it belongs to, its text (empty for a typed
// one), its place and size on the 1080 x 1920 canvas and its button's caption.
struct StepWindowText {
  int step = 0;
  std::string text;
  engine::Vector2 at;
  engine::Vector2 size{900, 420};
  std::string button = "OK";
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("step", &StepWindowText::step), Field("text", &StepWindowText::text),
                      Field("at", &StepWindowText::at), Field("size", &StepWindowText::size),
                      Field("button", &StepWindowText::button)};
  }
};

// Where the other parts of a hand-built tutorial sit: the pointers at the
// map button (restaurant and kitchen side), the harvest countdown and the
// two ends of the pearl's flight.
struct TutorialLayout {
  int view = 0;
  engine::Vector2 pointerRestaurant;
  engine::Vector2 pointerKitchen;
  engine::Vector2 countdown;
  engine::Vector2 pearlFrom;
  engine::Vector2 pearlTo;
  // A step tutorial's dialog boxes, by state number.
  std::vector<engine::Vector2> boxes;
  // The shop item the tutorial has the player buy (the cabin's first bed).
  int item = 0;
  static auto Fields() {
    using engine::json::Field;
    using T = TutorialLayout;
    return std::tuple{Field("view", &T::view), Field("pointerRestaurant", &T::pointerRestaurant),
                      Field("pointerKitchen", &T::pointerKitchen), Field("countdown", &T::countdown),
                      Field("pearlFrom", &T::pearlFrom), Field("pearlTo", &T::pearlTo), Field("boxes", &T::boxes),
                      Field("item", &T::item)};
  }
};
// The layout of a view; all zero when the file has none for it.
const TutorialLayout& TutorialLayoutOf(ViewId view);

// The authored windows of one tutorial view, in step order; empty when the
// file has none for it.
const std::vector<StepWindowText>& StepWindowsOf(ViewId view);

// Turns the window on with its canvas group open (seen, taking taps) and
// makes `activate` (the window itself or the whole view) active.
void ShowStepWindow(engine::ToggleWindow* window, engine::GameObject* activate);
// Closes the window's canvas group and turns it off; `deactivate`, when
// given, goes inactive.
void HideStepWindow(engine::ToggleWindow* window, engine::GameObject* deactivate);

// The parts the builder makes for one window.
struct BuiltStepWindow {
  engine::ToggleWindow* window = nullptr;
  engine::Button* button = nullptr;
  TextTypewriter* writer = nullptr;
};
// A window named "Dialog<step>" under parent: panel, text (typed when
// `typed`) and its button "BtnClose". Starts hidden.
BuiltStepWindow BuildStepWindow(engine::Transform* parent, const StepWindowText& text, bool typed);
// The skip question "SkipWindow" with "BtnYesSkip" and "BtnCancelSkip".
struct BuiltSkipWindow {
  engine::ToggleWindow* window = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* cancel = nullptr;
};
BuiltSkipWindow BuildSkipWindow(engine::Transform* parent);
// "BtnSkip" at the top right corner.
engine::Button* SkipButton(engine::Transform* parent);
// "TouchBlocker": a clear layer over the whole view that takes every tap. Starts off.
engine::GameObject* TouchBlocker(engine::Transform* parent);
// A pointer arrow at `at`. Starts hidden.
engine::GameObject* Pointer(const char* name, engine::Transform* parent, engine::Vector2 at);

// The windows of a hand-built tutorial view: one per step by its number, the
// typewriters of the typed ones, the skip button and the skip question. The
// view derives it; its builder fills it (BuildSkip the last two).
struct StepWindowSet {
  std::map<int, engine::Ref<engine::ToggleWindow>> dialogs;
  std::map<int, engine::Ref<TextTypewriter>> writers;
  engine::Ref<engine::ToggleWindow> skipWindow;
  engine::Ref<engine::Button> skipButton;

  // The step's window or typewriter; null when it has none.
  engine::ToggleWindow* DialogOf(int step) const;
  TextTypewriter* WriterOf(int step) const;
};

// The pointers at the map button for the two steps that send the player to
// it, one for each side of the ship.
struct MapButtonPointers {
  engine::Ref<engine::GameObject> restaurantFirst, kitchenFirst, restaurantSecond, kitchenSecond;

  // "PointerRestaurant<step>" and "PointerKitchen<step>" for `firstStep` and
  // the step after it, at the layout's places; all hidden.
  void Build(engine::Transform* parent, const TutorialLayout& layout, int firstStep);
  // Shows the first or the second step's pointer on the side the camera is
  // on, hiding the others.
  void Show(bool second);
  void Hide();
};

// True, with the text completed, when the writer is still typing.
bool CompleteTyping(TextTypewriter* writer);
// Types text into the writer (nothing without one).
void TypeInto(TextTypewriter* writer, const char* text);

// Runs action on the view after the press effect on rect, while the view lives.
template <class V, class F>
void AfterPress(engine::RectTransform* rect, V* view, F action) {
  engine::Ref<V> self(view);
  Button_::Press_(rect, [self, action] {
    if (self) action(*self);
  });
}

// A window's button to one of the view's handlers: a plain click, or a press
// handed the button's rectangle. Nothing for a window without a button.
template <class V>
void BindClick(engine::Button* button, V* view, void (V::*handler)()) {
  if (button != nullptr) ViewBuilder::OnClick(button, view, [view, handler] { (view->*handler)(); });
}
template <class V>
void BindPress(engine::Button* button, V* view, void (V::*handler)(engine::RectTransform*)) {
  if (button != nullptr)
    ViewBuilder::OnPress(button, view, [view, handler](engine::RectTransform* r) { (view->*handler)(r); });
}

// The skip button and the skip question of a hand-built tutorial, wired to
// its Press_SkipButton, Press_YesSkip and Press_CancelSkip.
template <class V>
void BuildSkip(engine::Transform* parent, V* view) {
  view->skipButton = SkipButton(parent);
  BindPress(view->skipButton.get(), view, &V::Press_SkipButton);
  BuiltSkipWindow skip = BuildSkipWindow(parent);
  view->skipWindow = skip.window;
  BindPress(skip.yes, view, &V::Press_YesSkip);
  BindPress(skip.cancel, view, &V::Press_CancelSkip);
}

}  // namespace Intro
