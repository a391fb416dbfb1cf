#pragma once
// A world sprite: a name, whose picture the window finds (registered pixels,
// the art catalogue, else a plain placeholder shape). Sprites draw by sorting
// layer (see SortingLayer), then sortingOrder, then in the order they were
// enabled; the object's layer decides which cameras show it.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // empty: nothing is drawn
  Color color{};
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Size in world units of the drawn shape.
  Vector2 size{1, 1};

  // World rectangle the sprite covers, for fitting cameras and bounds.
  struct Bounds {
    Vector3 center;
    Vector3 extents;
  };
  Bounds bounds() const;

  // Overrides call these: they make the sprite known to the drawer.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
