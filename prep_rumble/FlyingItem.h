#pragma once
// The picture of an icon that flies to the order chits.
#include <array>
#include <string>

#include "engine/Object.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class FlyingItem : public engine::Component {
 public:
  std::array<std::string, kIngredientCount> sprites;  // by IngredientType, Beef to Yuzu
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  void SetSpriteByType(IngredientType type);
};

}  // namespace PrepRumble
