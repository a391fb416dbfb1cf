#pragma once
// The "WorldMap" scene and one scene per island, named after its island id,
// built from the layouts of content/world/: the map's strip of island cards
// with the ship, the clouds and the drawn voyages; an island's ground,
// walkable area, harvest or store spot, bear, paw trail, hangout points,
// units and decoration.
#include <functional>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

// A world object the player taps (a spot, a unit): the tap runs onTap.
class TapTarget : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::function<void()> onTap;
  void OnPointerClick(engine::PointerEventData& /*e*/) override {
    if (onTap) onTap();
  }
};

// Adds the scenes to the build list.
void RegisterWorldScenes();
