#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/CrashReporter.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "tests/support/GameGlobals.h"

namespace testsupport {

EngineTest::EngineTest() {
  // Every test gets its own data folder, so stored values never leak between tests.
  std::string pattern = (std::filesystem::temp_directory_path() / "kavra-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) dataDir_ = pattern;
  engine::Application::SetPersistentDataPath(dataDir_);
  engine::PlayerPrefs::Close();
  engine::Log::Reset();
  engine::Log::SetConsoleOutput(false);
  engine::CrashReporter::Reset();
  engine::Messenger::Cleanup();
  engine::Random::InitState(12345);
  ResetGameGlobals();
  subscription_ = engine::Log::Subscribe(
      [this](const std::string& text, const std::string&, engine::LogType type) { lines_.push_back({text, type}); });
  engine_.emplace();
}

namespace {

// A failed test ends with what the game logged last, which often says why
// (a view shown twice, a request refused): the last lines, each cut short,
// a run of the same line told once with its count.
void PrintTheLogTail(const std::vector<LogLine>& lines) {
  constexpr std::size_t kLines = 120, kWidth = 240;
  std::vector<std::pair<std::string, int>> runs;
  for (const LogLine& l : lines) {
    std::string text = engine::Log::PlainText(l.text);
    if (text.size() > kWidth) text = text.substr(0, kWidth) + "...";
    text = std::string(engine::ToString(l.type)) + ": " + text;
    if (!runs.empty() && runs.back().first == text) {
      ++runs.back().second;
    } else {
      runs.emplace_back(std::move(text), 1);
    }
  }
  if (runs.empty()) return;
  const std::size_t from = runs.size() > kLines ? runs.size() - kLines : 0;
  std::cout << "the game's last log lines (" << lines.size() << " in all):\n";
  for (std::size_t i = from; i < runs.size(); ++i) {
    std::cout << "  " << runs[i].first;
    if (runs[i].second > 1) std::cout << " (x" << runs[i].second << ")";
    std::cout << "\n";
  }
}

}  // namespace

EngineTest::~EngineTest() {
  if (::testing::Test::HasFailure()) PrintTheLogTail(lines_);
  engine_.reset();
  ResetGameGlobals();
  engine::Messenger::Cleanup();
  engine::Log::Reset();
  engine::PlayerPrefs::Close();
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

std::vector<LogLine> EngineTest::Lines(std::optional<engine::LogType> type) const {
  std::vector<LogLine> out;
  for (auto& l : lines_) {
    if (!type || l.type == *type) out.push_back(l);
  }
  return out;
}

bool EngineTest::Logged(const std::string& fragment, std::optional<engine::LogType> type) const {
  for (auto& l : lines_) {
    if ((!type || l.type == *type) && l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testsupport
