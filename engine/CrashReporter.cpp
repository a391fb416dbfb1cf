/*
 * Keeps report lines in one process-wide state and, once a path is set, also appends them to that
 * file. While collection is off a line reaches neither.
 */
#include "engine/CrashReporter.h"

#include <fstream>

#include "engine/Log.h"

namespace engine {

namespace {
struct ReporterState {
  bool enabled = true;
  std::string path;
  std::vector<std::string> lines;
};
ReporterState& State() {
  static ReporterState s;
  return s;
}
}  // namespace

void CrashReporter::Log(std::string_view line) {
  auto& s = State();
  if (!s.enabled) return;
  s.lines.emplace_back(line);
  if (!s.path.empty()) {
    // Opened anew for each line in append mode; if that fails, the line is still held in memory.
    std::ofstream out(s.path, std::ios::app);
    if (out) out << engine::Log::PlainText(line) << '\n';
  }
}

void CrashReporter::SetCollectionEnabled(bool enabled) { State().enabled = enabled; }
bool CrashReporter::collectionEnabled() { return State().enabled; }
void CrashReporter::SetReportPath(std::string path) { State().path = std::move(path); }
const std::vector<std::string>& CrashReporter::recorded() { return State().lines; }
void CrashReporter::Reset() {
  auto& s = State();
  s.lines.clear();
  s.path.clear();
  s.enabled = true;
}

}  // namespace engine
