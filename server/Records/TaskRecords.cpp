/*
 * Turns the server's task list into rows for display, decoding each task's reward text on the way.
 */
#include "server/Records/TaskRecords.h"

#include <utility>

namespace GameData {

namespace {

Reward ReadReward(const std::string& text) {
  if (text.empty()) return Reward{};
  try {
    return engine::json::ReadPlain<Reward>(text);
  } catch (const engine::json::Error&) {
    // Only engine::json::Error is absorbed; an exception of another type still leaves MapDataView.
    return Reward{};
  }
}

}  // namespace

std::vector<MissionItemViewData> TaskData::MapDataView() const {
  std::vector<MissionItemViewData> rows;
  rows.reserve(tasks.size());
  for (const TaskItemData& task : tasks) {
    MissionItemViewData row;
    row.taskId = task.id;
    row.taskDescription = task.description;
    row.currentProcess = task.progress;
    row.maxProcess = task.target;
    row.reward = ReadReward(task.reward);
    // Completion follows the timestamp, not the counts: progress 10 of 10 with an empty
    // completed_at still gives false.
    row.isCompleted = !task.completed_at.empty();
    row.isRewardReceived = !task.reward_received_at.empty();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace GameData
