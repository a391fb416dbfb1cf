#pragma once
// A fresh engine per test, quiet logs, a seeded random source, a data
// folder of its own (removed afterwards), the game's static state as a fresh
// program has it (GameGlobals.h), and a record of every log line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace testsupport {

struct LogLine {
  std::string text;
  engine::LogType type;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Lines logged since the test began, optionally of one type.
  std::vector<LogLine> Lines(std::optional<engine::LogType> type = std::nullopt) const;
  bool Logged(const std::string& fragment, std::optional<engine::LogType> type = std::nullopt) const;

  std::optional<engine::Engine> engine_;
  engine::Engine& eng() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::vector<LogLine> lines_;
  int subscription_ = 0;
  std::string dataDir_;
};

}  // namespace testsupport
