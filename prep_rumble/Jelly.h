#pragma once
// The jelly part of an ingredient icon: disabled until the icon turns into
// jelly, when it takes the obstacle's tag, sprite and collider; a hit turns
// it back into the plain icon.
#include <string>

#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;
class IngredientItem;

// The jelly part of an icon; disabled until the icon turns into jelly.
class Jelly : public engine::Component {
 public:
  static constexpr int Score = 100;

  engine::Ref<engine::SpriteRenderer> itemSprite;
  engine::Ref<engine::SpriteRenderer> jellySprite;
  engine::Ref<engine::SpriteRenderer> shadowRenderer;
  std::string shadowJellySprite;
  engine::Ref<engine::Collider2D> itemCol;
  engine::Ref<engine::Collider2D> jellyCol;
  engine::Ref<IngredientItem> ingredientItem;
  engine::Ref<engine::TransitionPlayer> scaleToJelly;
  engine::Ref<engine::TransitionPlayer> jellyScaleToItem;
  engine::Ref<RumbleGameManager> gameManager;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Change(const std::string& sprite);
  void ChangeToJellySprite(const std::string& sprite);
  void ChangeToObstacleTag();
  void ChangeToJellyCollider();
  void DestroyJelly();
  void ChangeBackToItem();
  void ChangeToItemTag();
  void RenewJelly();
  void SelfRemoveFromAllItemAndSelected();
  void RemoveReference();
};

}  // namespace PrepRumble
