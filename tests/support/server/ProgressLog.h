#pragma once
// What the server client reports of the player's progress, in order, as the
// staff hints would hear it.
#include <utility>
#include <vector>

#include "server/PlayerProgress.h"

namespace servertest {

class ProgressLog {
 public:
  using Condition = PlayerProgress::Condition;

  ProgressLog()
      : reports_(PlayerProgress::Reports().AddListener(
            [this](Condition condition, int value) { reports.emplace_back(condition, value); })),
        ended_(PlayerProgress::SessionEnded().AddListener([this] { ++sessionsEnded; })) {}
  ~ProgressLog() {
    PlayerProgress::Reports().RemoveListener(reports_);
    PlayerProgress::SessionEnded().RemoveListener(ended_);
  }
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;

  // The sum of the values reported for a condition.
  int Sum(Condition condition) const {
    int sum = 0;
    for (const auto& [c, value] : reports) sum += c == condition ? value : 0;
    return sum;
  }
  // Whether the condition was reported done (-1), which disarms a timed hint.
  bool Done(Condition condition) const {
    for (const auto& [c, value] : reports) {
      if (c == condition && value == -1) return true;
    }
    return false;
  }

  std::vector<std::pair<Condition, int>> reports;
  int sessionsEnded = 0;

 private:
  engine::EventToken reports_;
  engine::EventToken ended_;
};

}  // namespace servertest
