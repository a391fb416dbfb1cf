#pragma once
// The board frame and the small layout parts around it. A frame is a picture
// with walls in which the icons settle, with three sets of marker points:
// the places of a full board, where refilled icons drop in, and where
// obstacles grow (drawn as a shuffle bag, each used once per pass). Around
// it: the backdrop that covers the screen and darkens in fever mode, a
// canvas image kept over a moving board object (the link timer), and the
// pictures of the icons that fly to the order chits.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class FrameItem : public RumbleItem {
 public:
  FrameType frameType = FrameType::LevelUnder20;
  std::vector<engine::Ref<engine::Transform>> itemRefillSpawnPoints;
  std::vector<engine::Ref<engine::Transform>> itemSpawnPositionList;
  std::vector<engine::Ref<engine::Transform>> obstacleSpawnPoints;
  engine::Ref<engine::SpriteRenderer> sr;
  engine::Ref<engine::GameObject> spawnPositionContainer;
  std::vector<engine::Ref<engine::Transform>> _obstacleSpawnPointsCache;

  void Start() override;
  void HideSpawnContainer();
  void CopyToCache();
  // An obstacle point's world position; none when the frame has no obstacle point.
  std::optional<engine::Vector3> GetASpawnPointOfObstacle();
  std::vector<engine::Vector3> RefillPoints() const;
  void Active();
  void HideSprite();
  void DeActive();
  int capacity() const { return static_cast<int>(itemSpawnPositionList.size()); }

 private:
  bool cached_ = false;
};

class BackdropController : public engine::Component {
 public:
  engine::Ref<engine::TransitionPlayer> normalTransition;
  engine::Ref<engine::TransitionPlayer> feverTransition;
  engine::Ref<engine::SpriteRenderer> look;  // what the two transitions tint
  bool dark = false;                         // the look last asked for

  void Start() override;
  void ChangeToDark();
  void ChangeToNormal();
  void Update() override;
};

class CanvasPosition : public engine::Component {
 public:
  engine::Vector2 offset{};
  engine::Ref<engine::Image> canvasImage;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> SelectedObj;

  void LateUpdate() override;
  void Follow();
};

class SpriteFitViewport : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Start() override;
  void Fit();
};

class FlyingItem : public engine::Component {
 public:
  std::array<std::string, kIngredientCount> sprites;  // by IngredientType, Beef to Yuzu
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  void SetSpriteByType(IngredientType type);
};

class FlyingObstacle : public engine::Component {
 public:
  std::string butterSprite, caramelSprite, potatoSprite, iceCubeSprite, jellySprite;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  void SetSpriteByType(ObstacleType type);
};

}  // namespace PrepRumble
