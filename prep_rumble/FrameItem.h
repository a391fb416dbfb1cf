#pragma once
// The board frame: a picture with walls in which the icons settle, with
// three sets of marker points: the places of a full board, where refilled
// icons drop in, and where obstacles grow (drawn as a shuffle bag, each used
// once per pass).
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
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

}  // namespace PrepRumble
