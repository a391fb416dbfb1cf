#pragma once
// Depth by height on screen: objects lower on screen draw in front. Moving
// objects (customers) switch between the indoor and outdoor sorting layers
// as they cross the door's trigger areas and take their order from their
// height; static indoor items set theirs once. The order is round(-100 y),
// rounded half to even.
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Canvas;
class SpriteRenderer;
}
class NormalCustomer;

class AreaSorting : public engine::Component,
                    public engine::ITriggerEnter2DHandler,
                    public engine::ITriggerStay2DHandler {
 public:
  static constexpr const char* IndoorSortingLayer = "Indoors";
  static constexpr const char* OutdoorSortingLayer = "Outdoors";
  static constexpr const char* IndoorAreaTag = "IndoorArea";
  static constexpr const char* OutdoorAreaTag = "OutdoorArea";

  engine::Ref<engine::Canvas> canvas;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  engine::Ref<NormalCustomer> normalCustomer;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;

  void SetSortingLayerToIndoor();
  void SetSortingLayerToOutdoor();

  // The drawing order of a height.
  static float SortKey(float y) { return y * -100.0f; }
};

class AreaSortingForAllOfItems_Indoor : public engine::Component {
 public:
  static constexpr const char* IndoorSortingLayer = "Indoors";
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;

  void Awake() override { SetSortingLayerToIndoor(); }
  void SetSortingLayerToIndoor();
};
