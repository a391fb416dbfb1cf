#include "restaurant/SceneParts.h"

#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/ViewBuilder.h"

namespace sceneparts {

engine::SpriteRenderer* Sprite(engine::GameObject* go, const std::string& sprite, engine::Vector2 size,
                               const char* layer, int order, engine::Color tint) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  r->color = tint;
  return r;
}

engine::Canvas* WorldCanvas(engine::GameObject* go, int sortingOrder) {
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::WorldSpace;
  canvas->sortingOrder = sortingOrder;
  go->AddComponent<engine::GraphicRaycaster>();
  ViewBuilder::RectOf(go)->SetLocalScale({kCanvasScale, kCanvasScale, 1});
  return canvas;
}

engine::Button* ClearButton(engine::GameObject* area) {
  auto* image = area->AddComponent<engine::Image>();
  image->SetColor({0, 0, 0, 0});
  auto* button = area->AddComponent<engine::Button>();
  button->targetGraphic = image;
  return button;
}

}  // namespace sceneparts
