#pragma once
// Tasks and achievements: the server's list entries and the rows the mission
// lists show.
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "server/Records/RewardRecords.h"

// One row of the task and achievement lists.
struct MissionItemViewData {
  int taskId = 0;
  std::string taskDescription;
  int currentProcess = 0;
  int maxProcess = 0;
  GameData::Reward reward;
  bool isCompleted = false;
  bool isRewardReceived = false;
};

// One task or achievement of the server's list.
struct TaskItemData {
  int id = 0;
  std::string name;
  std::string description;
  int progress = 0;
  int target = 0;
  std::string reward;  // the JSON text of one GameData::Reward, in its plain form
  std::string reward_received_at;
  std::string completed_at;

  static auto Fields() {
    using engine::json::Field;
    using T = TaskItemData;
    return std::tuple{Field("id", &T::id),
                      Field("name", &T::name),
                      Field("description", &T::description),
                      Field("progress", &T::progress),
                      Field("target", &T::target),
                      Field("reward", &T::reward),
                      Field("reward_received_at", &T::reward_received_at),
                      Field("completed_at", &T::completed_at)};
  }
};

namespace GameData {

// The task and achievement answers wrap their list into this record.
struct TaskData {
  std::vector<TaskItemData> tasks;

  // One row per task, in list order. A reward text that is empty or not a
  // reward record gives an empty reward rather than failing the whole list.
  std::vector<MissionItemViewData> MapDataView() const;

  static auto Fields() { return std::tuple{engine::json::Field("tasks", &TaskData::tasks)}; }
};

}  // namespace GameData
