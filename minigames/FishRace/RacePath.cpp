/*
 * Builds one race lane and moves the race's cameras. SetEnv places the markers, measures the
 * distance between them and stores the travel time before it spawns anything, because obstacle
 * positions are computed from those values. The camera components work apart from the lanes and
 * measure their background or container in Start.
 */
#include "minigames/FishRace/RacePath.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frame/Layout/ViewUtils.h"
#include "minigames/FishRace/RaceSupport.h"

namespace FishRace {

std::string ObjectAssets::getTemplateByEventType(TIMELINE_EVENT_TYPE type) const {
  for (const ObjectInfo& info : allAssets) {
    if (info.eventType == type) return info.templatePrefab;
  }
  return {};
}

TIMELINE_EVENT_TYPE ObjectAssets::getTypeByName(const std::string& name) const {
  for (const ObjectInfo& info : allAssets) {
    if (info.templatePrefab == name) return info.eventType;
  }
  return TIMELINE_EVENT_TYPE::NONE;
}

// ---------------------------------------------------------------- a lane

void RacePathView::SetEnv(engine::Transform* start, engine::Transform* end, const RacePathData& racePathData,
                          float travelTime) {
  MoveMarkerTo(_startCheckpoint.get(), start);
  MoveMarkerTo(_endCheckpoint.get(), end);
  if (_startCheckpoint && _endCheckpoint) {
    _travelDistance = _endCheckpoint->localPosition().x - _startCheckpoint->localPosition().x;
  }
  _travelTime = travelTime;
  SpawnObstacles(racePathData);
}

void RacePathView::SpawnObstacles(const RacePathData& racePathData) {
  // The objects are destroyed before the list that refers to them is cleared, so a second SetEnv
  // replaces the obstacles instead of adding to them.
  for (const auto& obstacle : spawnedObstacles) {
    if (obstacle) engine::Object::Destroy(obstacle.get());
  }
  spawnedObstacles.clear();
  for (const TimeLineData& entry : racePathData.timeLines) SpawnObstacleAtTimeLine(entry);
}

void RacePathView::SpawnObstacleAtTimeLine(const TimeLineData& entry) {
  // Missing assets or a type without a template skip the entry silently; only a template that
  // cannot be instantiated is logged.
  if (_assets == nullptr) return;
  const std::string prefab = _assets->getTemplateByEventType(entry.eventTypes);
  if (prefab.empty()) return;
  engine::GameObject* obstacle = engine::Assets::Instantiate(prefab);
  if (obstacle == nullptr) {
    engine::Log::Error("Fish Race: no obstacle prefab " + prefab);
    return;
  }
  obstacle->name = prefab;
  obstacle->transform->SetPosition(CalculateSpawnPosition(entry.timeTrigger));
  obstacle->transform->SetEulerZ(0.0f);
  if (_obstaclegroup) obstacle->transform->SetParent(_obstaclegroup.get(), true);
  spawnedObstacles.emplace_back(obstacle);
}

engine::Vector3 RacePathView::CalculateSpawnPosition(int timeTrigger) const {
  const engine::Vector3 start = _startCheckpoint ? _startCheckpoint->position() : engine::Vector3{};
  // A trigger of 2 with a travel time of 5 and a distance of 50 gives 2 / 5 * 50 = 20 from the
  // start. A travel time of zero puts the obstacle at the start instead of dividing by it.
  const float along = _travelTime != 0.0f ? static_cast<float>(timeTrigger) / _travelTime * _travelDistance : 0.0f;
  return {start.x + along, start.y, start.z};
}

// ---------------------------------------------------------------- cameras

void CameraFollow2D::Start() {
  if (!camera) camera = gameObject->GetComponent<engine::Camera>();
  if (background) backgroundSize = ViewUtils::GetDimensionsOfParentFromAllChildren(background.get());
}

void CameraFollow2D::LateUpdate() {
  if (!target) {
    engine::Log::Warning("CameraFollow2D: No target set for the camera to follow.");
    return;
  }
  if (!camera) return;
  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * camera->aspect();
  const engine::Vector3 at = transform->position();
  const engine::Vector3 goal3 = target->position();
  const float goalX = followX ? std::max(goal3.x, halfWidth) : at.x;
  float goalY = at.y;
  // The lower bound is applied last, so it wins when the background is lower than the view.
  if (followY) goalY = std::max(std::min(goal3.y, backgroundSize.y - halfHeight), halfHeight);
  // The step is a share of the remaining way: speed 5 and a frame of 0.02 s cover a tenth of it.
  // The upper limit of 1 keeps a long frame from overshooting the target.
  const float t = std::clamp(smoothSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform->SetPosition({at.x + (goalX - at.x) * t, at.y + (goalY - at.y) * t, at.z});
}

void CameraFitHeight::Start() {
  if (!container) return;
  const float height = ViewUtils::GetHeightOfParentFromAllChildren(container.get());
  // Half the height as the size and again as the y below makes the view span 0 to height.
  if (auto* camera = gameObject->GetComponent<engine::Camera>()) camera->orthographicSize = height / 2.0f;
  engine::Vector3 p = transform->position();
  p.y = height / 2.0f;
  transform->SetPosition(p);
}

}  // namespace FishRace
