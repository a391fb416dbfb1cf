#pragma once
// The picture of a cleared obstacle that flies to the order chits.
#include <string>

#include "engine/Object.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class FlyingObstacle : public engine::Component {
 public:
  std::string butterSprite, caramelSprite, potatoSprite, iceCubeSprite, jellySprite;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  void SetSpriteByType(ObstacleType type);
};

}  // namespace PrepRumble
