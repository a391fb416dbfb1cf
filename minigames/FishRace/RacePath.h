#pragma once
// The race's lanes, obstacles, backgrounds and cameras. A lane is
// stretched between the chosen background's start and finish markers and
// gets the level's obstacles: an obstacle at t seconds on the timeline's
// scale stands at t / travelTime of the lane from its start. Obstacles are
// named exactly like their template, which tells their type back (the bots
// jump or duck by it).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Camera.h"
#include "minigames/FishRace/LevelConfig.h"

namespace FishRace {

struct ObjectInfo {
  TIMELINE_EVENT_TYPE eventType = TIMELINE_EVENT_TYPE::NONE;
  std::string templatePrefab;  // the obstacle's prefab (its name is the prefab key)
};

struct ObjectAssets {
  std::vector<ObjectInfo> allAssets;

  // The template of the first entry of the type; empty when none has it.
  std::string getTemplateByEventType(TIMELINE_EVENT_TYPE type) const;
  // The type of the first entry whose template is called name; NONE when none is.
  TIMELINE_EVENT_TYPE getTypeByName(const std::string& name) const;
};

struct BackgroundData {
  int id = 0;
  int levelRequest = 1;  // the lowest level that uses it
  engine::Ref<engine::Transform> start, end;
  engine::Ref<engine::GameObject> background;
};

class RacePathView : public engine::Component {
 public:
  const ObjectAssets* _assets = nullptr;
  engine::Ref<engine::Transform> _startCheckpoint, _endCheckpoint;
  engine::Ref<engine::Transform> _obstaclegroup;
  engine::Ref<engine::Transform> _targetMove;
  std::vector<engine::Ref<engine::GameObject>> spawnedObstacles;
  float _travelDistance = 0;
  float _travelTime = 5;

  void SetEnv(engine::Transform* start, engine::Transform* end, const RacePathData& racePathData, float travelTime);
  void SpawnObstacles(const RacePathData& racePathData);
  void SpawnObstacleAtTimeLine(const TimeLineData& entry);
  engine::Vector3 CalculateSpawnPosition(int timeTrigger) const;
  engine::Transform* GetFishTransform() const { return _targetMove.get(); }
};

// Follows a target smoothly inside the background's extent.
class CameraFollow2D : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float smoothSpeed = 5.0f;
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::Camera> camera;
  engine::Vector2 backgroundSize{};
  bool followX = true;
  bool followY = false;

  void Start() override;
  void LateUpdate() override;
};

// Fits the camera's height to a container's children.
class CameraFitHeight : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;
  void Start() override;
};

}  // namespace FishRace
