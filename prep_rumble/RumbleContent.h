#pragma once
// The authored content of Prep Rumble (content/prep_rumble/): the board's
// settings, the frames with their marker points and the rounds with their
// orders. The scene builder reads it; a round's orders are copied fresh for
// every scene because they carry the round's counts.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleTypes.h"

namespace PrepRumble {

struct FrameData {
  FrameType type = FrameType::LevelUnder20;
  std::string picture;
  std::vector<engine::Vector2> walls;  // a closed outline
  std::vector<engine::Vector2> spawn;
  std::vector<engine::Vector2> refill;
  std::vector<engine::Vector2> obstacles;
};

struct ObstacleKindData {
  int score = 0;
  std::string sprite;
  std::string halfSprite;
  float size = 0.9f;
  float halfSize = 0.7f;
  bool pinned = false;
};

struct BoardSettings {
  int playTime = 60;
  float connectRange = 1.5f;
  float cameraSize = 9.6f;
  engine::Vector2 boardCenter{0, -1.3f};
  engine::Vector2 gravity{0, -12};
  float iconRadius = 0.45f;
  float iconMass = 1.0f;
  float iconFriction = 0.2f;
  float iconBounciness = 0.05f;
  float jellySize = 0.92f;
  std::vector<IngredientType> storeTypes;
  std::map<ObstacleType, ObstacleKindData> obstacles;
  std::string jellySprite = "rumble_jelly";
  float sweepRadius = 0.45f;
  float sweepBlastRadius = 1.8f;
  int sweepPool = 6;
  int destroyAnimPool = 40;
  float flyingDuration = 0.6f;
  float flyingSpread = 0.3f;
  std::string flyingEase = "InOutQuad";
  int flyingPool = 12;
  std::map<std::string, std::string> backgrounds;
};

// A round as authored (orders by value).
struct RoundData {
  struct OrderData {
    OrderType type = OrderType::Score;
    IngredientType ingredient = IngredientType::None;
    ObstacleType obstacle = ObstacleType::None;
    int amount = 0;
  };
  int roundIndex = 0;
  FrameType frameType = FrameType::LevelUnder20;
  int maxItem = 4;
  std::vector<OrderData> orders;
  // A round with orders of its own (fresh counts).
  Round Make() const;
};

struct RumbleContent {
  BoardSettings board;
  std::vector<FrameData> frames;
  RoundData tutorialRound;
  std::vector<RoundData> rounds;

  // Throws std::exception with what is wrong (file and field).
  static RumbleContent Parse(std::string_view boardJson, std::string_view framesJson, std::string_view roundsJson);
  // The shipped content; the parts that cannot be read are logged and left out.
  static const RumbleContent& Shipped();
};

// The sprite names of the board's pictures.
std::string IngredientSprite(IngredientType type);
std::string IngredientJellySprite(IngredientType type);

}  // namespace PrepRumble
