#pragma once
// The parts every view's prefab is built from. A view builder creates its
// objects with these, so that every view is laid out the same way: canvas
// units, a rectangle anchored at one point of its parent (the parent's
// middle unless told otherwise) or stretched over it, labels and pictures
// that never take taps, and buttons whose caption sits inset within them.
//
//   using namespace ViewBuilder;
//   GameObject* panel = Child("Panel", root.transform, {0, 0}, {900, 760});
//   AddPicture(panel, "panel");
//   Label("Title", panel->transform, {0, 310}, {560, 90}, 46, "Sign in");
//   engine::Button* ok = MakeButton("BtnOk", panel->transform, {0, -180}, {460, 130}, "OK");
//   OnClick(ok, view, [view] { view->Confirm(); });
//
// A folder whose views share a look names it once (a ButtonStyle or a
// TextStyle constant) and passes it to every part.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class RecyclingListView;
}  // namespace engine

namespace ViewBuilder {

using engine::Vector2;

// Anchor and pivot points of a rectangle, in its parent's unit square.
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};
inline constexpr Vector2 kLeft{0.0f, 0.5f};
inline constexpr Vector2 kRight{1.0f, 0.5f};
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr Vector2 kTopRight{1.0f, 1.0f};
inline constexpr Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vector2 kBottomRight{1.0f, 0.0f};

// How a label draws its text. An empty colour keeps the label's own white.
struct TextStyle {
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  std::optional<engine::Color> color;
};

// How a button looks: its picture, and its caption's size, style and inset
// (the caption's box is the button's size less the inset). With an icon, a
// square picture (the part "Icon") sits inside the inset: alone in the
// middle of a button without a caption, else at its left with the caption
// beside it.
struct ButtonStyle {
  float fontSize = 40.0f;
  Vector2 inset{20.0f, 20.0f};
  TextStyle caption;
  const char* sprite = "button";
  std::string_view icon;  // a sprite name; empty: no icon
};
// The same look with an icon.
constexpr ButtonStyle WithIcon(ButtonStyle style, std::string_view icon) {
  style.icon = icon;
  return style;
}

// How a one-line text field looks: its box picture, the inset of the typed
// text from the box's edges, the text's style and the hint's colour.
struct InputStyle {
  const char* sprite = "input_field";
  Vector2 inset{40.0f, 20.0f};
  TextStyle text{.alignment = engine::TextAnchor::MiddleLeft};
  engine::Color hintColor{0.55f, 0.57f, 0.62f, 1.0f};
};

engine::RectTransform* RectOf(engine::GameObject* go);

// Anchors go's rectangle at one point of its parent and sizes it.
engine::RectTransform* Place(engine::GameObject* go, Vector2 position, Vector2 size, Vector2 anchor = kCentre,
                             Vector2 pivot = kCentre);
// Makes the rectangle cover its whole parent.
void StretchRect(engine::RectTransform* rt);

// An empty rectangle under parent.
engine::GameObject* Child(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                          Vector2 anchor = kCentre, Vector2 pivot = kCentre);
// An empty rectangle covering its whole parent.
engine::GameObject* Stretch(const char* name, engine::Transform* parent);

// A label that does not take taps.
engine::Text* Label(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, float fontSize,
                    std::string text = {}, const TextStyle& style = {});

// A picture that does not take taps.
engine::Image* Picture(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                       std::string sprite = {}, Vector2 anchor = kCentre, Vector2 pivot = kCentre);
// A picture on an object that exists already (a panel's own background, a
// button's face). It takes taps unless told otherwise.
engine::Image* AddPicture(engine::GameObject* go, std::string sprite, bool raycastTarget = true);

// A button with its picture as the target graphic and its caption inside.
engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                           std::string caption, const ButtonStyle& style = {}, Vector2 anchor = kCentre,
                           Vector2 pivot = kCentre);
// Runs action on every click while owner lives.
void OnClick(engine::Button* button, const engine::Object* owner, std::function<void()> action);
// Runs action with the button's own rectangle on every click while owner
// lives (the press effects start from it).
void OnPress(engine::Button* button, const engine::Object* owner, std::function<void(engine::RectTransform*)> action);

// A one-line text field: a box, the typed text inset from its edges and a
// hint that shows while it is empty.
engine::InputField* MakeInput(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                              float fontSize, std::string hint, const InputStyle& style = {});

// A scroll view over a clipped viewport whose recycling list lays its cells
// in the viewport's content (vertical lists from the top, horizontal ones
// from the left).
engine::RecyclingListView* RecyclingList(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                                         bool horizontal);

// Adds the view component to a prefab's root, with the canvas group the base
// view locks while the view hides.
template <class V>
V* AddView(engine::GameObject& root) {
  auto* view = root.AddComponent<V>();
  view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
  return view;
}

}  // namespace ViewBuilder
