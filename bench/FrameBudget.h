#pragma once
// Shared timing for the frame benchmarks: each iteration is one frame's worth
// of work, timed by hand so the run can report its cost per frame and as a
// share of the 60 fps frame budget.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;  // 16.67 ms

// Runs frame() once per iteration, reports its wall time as the iteration
// time and sets the counters "frame_ms" and "budget_fraction" (1.0 = the
// whole budget). Register the benchmark with UseManualTime().
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  using Clock = std::chrono::steady_clock;
  double total = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (state.iterations() > 0) {
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["budget_fraction"] = perFrame / kFrameBudgetSeconds;
  }
}

}  // namespace bench
