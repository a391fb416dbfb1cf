#pragma once
// Stand-in for the crash-reporting service: it keeps what would be sent and
// appends it to a file in the data folder, so a maintainer can read it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CrashReporter {
 public:
  static void Log(std::string_view line);
  static void SetCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  // The report file; empty keeps reports in memory only.
  static void SetReportPath(std::string path);
  static const std::vector<std::string>& recorded();
  static void Reset();
};

}  // namespace engine
