#pragma once
// The "FishRace" scene: the race world (backgrounds, four lanes, the fish
// and the obstacle prefabs, the following camera) and its canvas (level
// select, fish stable with the detail panel, race view, pop-ups), with the
// scene root and the race controller. The layout's numbers are read from
// content/minigames/fish_race.json.
#include <string>
#include <vector>

namespace FishRace {

struct RaceLayout {
  float laneLength = 120.0f;
  std::vector<float> laneYs{-4.5f, -1.5f, 1.5f, 4.5f};
  float cameraSize = 6.5f;
  float cameraY = 0.0f;
  struct Background {
    int id = 0;
    int levelRequest = 1;
    std::string sprite;
  };
  std::vector<Background> backgrounds;
  std::vector<float> gaugeSweepSeconds;
  std::vector<std::string> gaugeSprites;
  float jumpHeight = 2.0f;
  float bowDistance = 0.5f;
  float actionSpeed = 3.0f;
  float colliderWidth = 0.8f;
  float colliderHeight = 0.6f;
  float botMinDelay = 1.0f;
  float botMaxDelay = 3.0f;
  float botRay = 5.0f;
  float botCheckTime = 1.0f;
  struct Obstacle {
    std::string prefab;
    float width = 0.4f;
    float height = 0.8f;
    float offsetY = 0.0f;
  };
  Obstacle down{"ObstacleDown", 0.4f, 0.8f, 0.0f};
  Obstacle up{"ObstacleUp", 0.4f, 1.2f, 0.7f};
  float cameraSmoothSpeed = 5.0f;

  // The shipped layout; the defaults above, logged, when it cannot be read.
  static const RaceLayout& Shipped();
};

// Registers the scene and the prefabs it places (stable slots, obstacles).
void RegisterFishRaceScene();
// Builds the scene's objects into the scene being built (the scene's
// builder; tests call it after RegisterFishRaceScene).
void BuildFishRaceScene();

}  // namespace FishRace
