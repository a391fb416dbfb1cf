#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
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

EngineTest::~EngineTest() {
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
