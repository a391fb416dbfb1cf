#include "frame/Singleton.h"

#include "engine/CrashReporter.h"

namespace singleton_detail {

namespace {
int gForwarderId = 0;
}

void EnsureCrashLogForwarder() {
  // The log stream is reset between headless runs; re-install when that happened.
  if (gForwarderId != 0 && engine::Log::IsSubscribed(gForwarderId)) return;
  gForwarderId = engine::Log::Subscribe([](const std::string& text, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Exception) return;
    engine::CrashReporter::Log(text);
    engine::CrashReporter::Log(stackTrace);
  });
}

}  // namespace singleton_detail
