// Benchmark entry: the usual console table, plus one plain line per result
// with its time per frame and its share of the frame budget (the console's
// number format would print a fraction such as 0.012 as "12m").
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench/DataFolder.h"
#include "bench/FrameBudget.h"
#include "engine/Log.h"

namespace {

class FrameBudgetReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      const auto ms = run.counters.find("frame_ms");
      const auto fraction = run.counters.find("budget_fraction");
      if (ms == run.counters.end() || fraction == run.counters.end()) continue;
      GetOutputStream() << fmt::format("  -> {}: {:.4f} ms per frame, {:.4f} of the {:.2f} ms frame budget ({:.2f}%)\n",
                                       run.benchmark_name(), ms->second.value, fraction->second.value,
                                       bench::kFrameBudgetSeconds * 1e3, fraction->second.value * 100.0);
      const auto baseline = run.counters.find("baseline_ms");
      const auto ratio = run.counters.find("ratio");
      if (baseline != run.counters.end() && ratio != run.counters.end()) {
        GetOutputStream() << fmt::format("     against the baseline run beside it: {:.4f} ms, ratio {:.2f}x\n",
                                         baseline->second.value, ratio->second.value);
      }
    }
  }
};

// Our reporter replaces the console one only; other formats are left to the library.
bool WantsConsoleFormat(int argc, char** argv) {
  constexpr std::string_view kFlag = "--benchmark_format=";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, kFlag.size()) == kFlag && arg.substr(kFlag.size()) != "console") return false;
  }
  return true;
}

bool WantsColor(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no") return false;
    if (arg == "--benchmark_color=true" || arg == "--benchmark_color=yes") return true;
  }
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term != nullptr && std::strcmp(term, "dumb") != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool console = WantsConsoleFormat(argc, argv);
  const bool color = WantsColor(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  engine::Log::SetConsoleOutput(false);
  // What the benchmarks save (preferences, credentials) goes to a temporary
  // folder, never into the folder the run was started from.
  bench::DataFolder data;
  if (!data.ok()) {
    std::fprintf(stderr, "kavra_bench: could not make a temporary data folder in %s\n",
                 std::filesystem::temp_directory_path().c_str());
    return 1;
  }
  if (console) {
    FrameBudgetReporter reporter(color ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
