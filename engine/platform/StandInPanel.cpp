/*
 * Builds a modal panel from code: an overlay canvas, a full-screen cover, then a centred box
 * holding title, note and a column of buttons. The small helpers nest, with MakeButton and Label
 * both starting from Box, so these elements share the same centred anchoring. BuildPanel returns
 * references to the root, note and buttons, through which the caller updates the panel or takes it
 * down.
 */
#include "engine/platform/StandInPanel.h"

#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::standin {

namespace {

constexpr Vector2 kButtonSize{620.0f, 110.0f};
constexpr float kButtonStep = 140.0f;

// The cast is unchecked, so pass only objects created with a RectTransform, as Box and the cover
// are.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform); }

GameObject* Box(const char* name, Transform* parent, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  RectTransform* rt = Rect(go);
  // With anchors and pivot all at the centre, a position is the offset from the parent's centre, y
  // upwards.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

Text* Label(const char* name, Transform* parent, Vector2 position, Vector2 size, float fontSize, std::string text) {
  GameObject* go = Box(name, parent, position, size);
  auto* label = go->AddComponent<Text>();
  label->SetFontSize(fontSize);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetText(std::move(text));
  label->SetColor({0.1f, 0.1f, 0.15f, 1.0f});
  // The text lies over the button's image; left out of raycasts, it cannot take the tap meant for
  // the button.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(const PanelButton& spec, Transform* parent, Vector2 position) {
  GameObject* go = Box(spec.name, parent, position, kButtonSize);
  auto* image = go->AddComponent<Image>();
  image->sprite = "button";
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = image;
  Label("Label", go->transform, {0, 0}, {kButtonSize.x - 20.0f, kButtonSize.y - 20.0f}, 38.0f, spec.caption);
  // An empty std::function throws when called, so a button without an action gets no listener.
  if (spec.onClick) button->onClick.AddListener(spec.onClick);
  return button;
}

}  // namespace

Panel BuildPanel(const char* rootName, const std::string& title, const std::string& note,
                 const std::vector<PanelButton>& buttons) {
  GameObject* root = GameObject::CreateWith<RectTransform>(rootName);
  Object::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32000;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<GraphicRaycaster>();

  GameObject* cover = GameObject::CreateWith<RectTransform>("Cover", root->transform);
  // Anchors at opposite corners with a zero size delta stretch the cover to the canvas at any
  // screen size.
  Rect(cover)->SetAnchors({0, 0}, {1, 1});
  Rect(cover)->SetSizeDelta({0, 0});
  cover->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});

  // Title and note above the buttons, 40 units of margin below the last.
  const float height = 220.0f + kButtonStep * static_cast<float>(buttons.size());
  GameObject* panel = Box("Panel", root->transform, {0, 0}, {760, height});
  panel->AddComponent<Image>()->SetColor({0.96f, 0.96f, 0.98f, 1.0f});
  const float top = height / 2.0f;
  Panel out;
  out.root = root;
  Label("Title", panel->transform, {0, top - 85.0f}, {700, 70}, 44.0f, title);
  out.note = Label("Note", panel->transform, {0, top - 155.0f}, {700, 50}, 28.0f, note);
  // With two buttons the height is 500 and top is 250: the title sits at 165, the note at 95, and
  // the buttons at -20 and -160. Steps of 140 leave gaps of 30 between buttons 110 high.
  float y = top - 270.0f;
  for (const PanelButton& spec : buttons) {
    out.buttons.emplace_back(MakeButton(spec, panel->transform, {0, y}));
    y -= kButtonStep;
  }
  return out;
}

}  // namespace engine::standin
