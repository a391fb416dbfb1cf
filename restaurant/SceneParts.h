#pragma once
// Parts the restaurant's scene builders share (the rooms, the floor and the
// special customers): sprites on world objects, and world-space canvases
// whose invisible buttons take the taps on what they sit over.
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class NavMeshAgent;
class SpriteRenderer;
}  // namespace engine

namespace RestaurantContent {
struct Customers;
}

namespace sceneparts {

// World units per canvas unit on a tap canvas: a canvas unit is a hundredth.
inline constexpr float kCanvasScale = 0.01f;

engine::SpriteRenderer* Sprite(engine::GameObject* go, const std::string& sprite, engine::Vector2 size,
                               const char* layer, int order, engine::Color tint = {1, 1, 1, 1});

// Makes go (made with a RectTransform) a world-space canvas with its raycaster,
// drawn at sortingOrder, its rectangle scaled by kCanvasScale. Its size,
// place and camera are the caller's.
engine::Canvas* WorldCanvas(engine::GameObject* go, int sortingOrder);

// An invisible button over the whole of area's rectangle.
engine::Button* ClearButton(engine::GameObject* area);

// The body every customer walks in, normal or special: a navigation agent of
// the customers' walk settings, a kinematic body and a trigger circle of
// triggerRadius on root. The agent is returned.
engine::NavMeshAgent* CustomerBody(engine::GameObject* root, const RestaurantContent::Customers& walk,
                                   float triggerRadius);

}  // namespace sceneparts
