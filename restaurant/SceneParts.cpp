/*
 * Adds and sets up the engine components that the restaurant's builders share, on objects the
 * callers have already made. Each function returns a component it added, so the caller can finish
 * the set-up, such as a canvas's size or a button's listener.
 */
#include "restaurant/SceneParts.h"

#include "engine/Object.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/ViewBuilder.h"
#include "restaurant/RestaurantContent.h"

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
  // At 0.01 a rectangle 200 canvas units wide covers 2 world units. Depth keeps its scale of 1.
  ViewBuilder::RectOf(go)->SetLocalScale({kCanvasScale, kCanvasScale, 1});
  return canvas;
}

engine::Button* ClearButton(engine::GameObject* area) {
  auto* image = area->AddComponent<engine::Image>();
  // Alpha 0 draws nothing, yet the image still gives the raycaster something to hit; without a
  // graphic the button would get no taps.
  image->SetColor({0, 0, 0, 0});
  auto* button = area->AddComponent<engine::Button>();
  button->targetGraphic = image;
  return button;
}

engine::NavMeshAgent* CustomerBody(engine::GameObject* root, const RestaurantContent::Customers& walk,
                                   float triggerRadius) {
  auto* agent = root->AddComponent<engine::NavMeshAgent>();
  agent->height = walk.agentHeight;
  agent->radius = walk.agentRadius;
  agent->acceleration = walk.agentAcceleration;
  agent->angularSpeed = walk.agentAngularSpeed;
  agent->stoppingDistance = walk.agentStoppingDistance;
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  // Kinematic, so the agent alone moves the customer and physics forces do not push it; the
  // trigger circle reports overlaps without blocking anyone.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = root->AddComponent<engine::CircleCollider2D>();
  trigger->isTrigger = true;
  trigger->radius = triggerRadius;
  return agent;
}

}  // namespace sceneparts
