/*
 * Creates the objects that view prefabs are made of and wires their components together. Child and
 * Stretch make an object with a RectTransform; Label and Picture put one graphic on a Child, and
 * MakeButton, MakeInput and RecyclingList combine these into working controls. Nothing is kept
 * here between calls: each part hangs under the parent it is given and the caller gets a plain
 * pointer to it. Parents must therefore be built before their children.
 */
#include "frame/Views/ViewBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace ViewBuilder {

using engine::GameObject;
using engine::RectTransform;

// The cast is unchecked, so go must have been created with a RectTransform, as Child and Stretch
// do.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform); }

RectTransform* Place(GameObject* go, Vector2 position, Vector2 size, Vector2 anchor, Vector2 pivot) {
  RectTransform* rt = RectOf(go);
  // Both anchors take the same point, so the size delta below is the rectangle's actual size and
  // does not follow the parent's.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

void StretchRect(RectTransform* rt) {
  rt->SetAnchors({0, 0}, {1, 1});
  // With the anchors at the parent's opposite corners, the size delta is the difference from the
  // parent's size; zero makes the two equal.
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

GameObject* Child(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, Vector2 anchor,
                  Vector2 pivot) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  Place(go, position, size, anchor, pivot);
  return go;
}

GameObject* Stretch(const char* name, engine::Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  StretchRect(RectOf(go));
  return go;
}

engine::Text* Label(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, float fontSize,
                    std::string text, const TextStyle& style) {
  GameObject* go = Child(name, parent, position, size);
  auto* label = go->AddComponent<engine::Text>();
  label->SetFontSize(fontSize);
  label->SetAlignment(style.alignment);
  label->SetText(std::move(text));
  if (style.color) label->SetColor(*style.color);
  label->raycastTarget = false;
  return label;
}

engine::Image* Picture(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, std::string sprite,
                       Vector2 anchor, Vector2 pivot) {
  return AddPicture(Child(name, parent, position, size, anchor, pivot), std::move(sprite), false);
}

engine::Image* AddPicture(GameObject* go, std::string sprite, bool raycastTarget) {
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->raycastTarget = raycastTarget;
  return image;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                           std::string caption, const ButtonStyle& style, Vector2 anchor, Vector2 pivot) {
  GameObject* go = Child(name, parent, position, size, anchor, pivot);
  // The face keeps the default raycastTarget of true, while the icon and label below have theirs
  // off, so a tap anywhere on the button lands on this image.
  engine::Image* image = AddPicture(go, style.sprite);
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = image;
  // The caption is the button's content, inset so it sits within it.
  Vector2 box{size.x - style.inset.x, size.y - style.inset.y};
  Vector2 at{0, 0};
  if (!style.icon.empty()) {
    // A little inside the caption's box, so it never touches the button's rim.
    const float side = std::max(0.0f, std::min(box.x, box.y) * (caption.empty() ? 0.8f : 0.7f));
    // A 460 by 130 button with the default inset has a 440 by 110 box, so its icon side is 77
    // beside a caption and 88 alone. The outer max keeps the side from going negative when the
    // inset exceeds the button.
    if (caption.empty()) {
      Picture("Icon", go->transform, {0, 0}, {side, side}, std::string(style.icon));
    } else {
      // The icon at the left, the caption in what is left beside it.
      constexpr float kGap = 8.0f;
      Picture("Icon", go->transform, {-box.x / 2 + side / 2, 0}, {side, side}, std::string(style.icon));
      // The caption moves right by half of what the icon and gap take, which keeps its right edge
      // on the box's edge. In the 440 wide box with a side of 77, the icon's centre is at -181.5,
      // the caption's centre at 42.5 and its width 355, so it runs from -135 to 220, 8 units clear
      // of the icon.
      at.x = (side + kGap) / 2;
      box.x = std::max(0.0f, box.x - side - kGap);
    }
  }
  // The label is made even for an empty caption, so the button has a "Label" child in either case.
  // The caption is moved from here, so tests of it must stay above this line.
  Label("Label", go->transform, at, box, style.fontSize, std::move(caption), style.caption);
  return button;
}

void OnClick(engine::Button* button, const engine::Object* owner, std::function<void()> action) {
  button->onClick.AddListener(owner, std::move(action));
}

void OnPress(engine::Button* button, const engine::Object* owner, std::function<void(RectTransform*)> action) {
  // The rectangle is looked up once, when the listener is added, and captured as a plain pointer;
  // it belongs to the same object as the button that calls it.
  RectTransform* rect = RectOf(button->gameObject);
  button->onClick.AddListener(owner, [action = std::move(action), rect] { action(rect); });
}

engine::InputField* MakeInput(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                              float fontSize, std::string hint, const InputStyle& style) {
  GameObject* go = Child(name, parent, position, size);
  engine::Image* box = AddPicture(go, style.sprite);
  auto* field = go->AddComponent<engine::InputField>();
  field->targetGraphic = box;
  const Vector2 inner{size.x - style.inset.x, size.y - style.inset.y};
  field->textComponent = Label("Text", go->transform, {0, 0}, inner, fontSize, {}, style.text);
  // The hint copies the typed text's style and changes only the colour, and both share one box, so
  // the hint sits exactly where typing will appear.
  TextStyle hintStyle = style.text;
  hintStyle.color = style.hintColor;
  field->placeholder = Label("Placeholder", go->transform, {0, 0}, inner, fontSize, std::move(hint), hintStyle);
  return field;
}

engine::RecyclingListView* RecyclingList(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                                         bool horizontal) {
  GameObject* go = Child(name, parent, position, size);
  auto* scroll = go->AddComponent<engine::ScrollRect>();
  scroll->horizontal = horizontal;
  // Exactly one axis scrolls, and the list further down gets the same direction; the two must
  // agree.
  scroll->vertical = !horizontal;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* viewport = Stretch("Viewport", go->transform);
  viewport->AddComponent<engine::RectMask2D>();
  // Catches drags that begin between cells.
  AddPicture(viewport, "", true)->SetColor({0, 0, 0, 0});
  GameObject* content = Child("Content", viewport->transform, {0, 0}, size, kLeft, kLeft);
  // The scroll view and the list are given the same content rectangle: the list lays cells in it
  // and the scroll view moves it behind the viewport's mask.
  scroll->viewport = RectOf(viewport);
  scroll->content = RectOf(content);
  auto* list = go->AddComponent<engine::RecyclingListView>();
  list->scrollRect = scroll;
  list->content = RectOf(content);
  list->horizontal = horizontal;
  return list;
}

}  // namespace ViewBuilder
