#pragma once
// Shared timing for the frame benchmarks: each iteration is one frame's worth
// of work, timed by hand so the run can report its cost per frame and as a
// share of the 60 fps frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;  // 16.67 ms

// Runs frame() once per iteration, reports its wall time as the iteration
// time and sets the counters "frame_ms" and "budget_fraction" (1.0 = the
// whole budget). Register the benchmark with UseManualTime().
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  TimeFrames(state, [] {}, std::forward<Frame>(frame));
}

// The same with untimed work before the timed part of every iteration (the
// frame a drawing shows, when only the drawing is measured).
template <class Before, class Frame>
void TimeFrames(benchmark::State& state, Before&& before, Frame&& frame) {
  using Clock = std::chrono::steady_clock;
  double total = 0.0;
  for (auto _ : state) {
    before();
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

// Runs the engine's frame and a plain baseline doing the same work without
// the engine (plain library calls), one after the other in every iteration,
// so both see the same machine load. Reports the engine's time as above and
// adds "baseline_ms" and "ratio" (engine / baseline; the limit is the
// baseline, 1.0 would be no cost for the engine at all).
template <class Engine, class Baseline>
void TimeSideBySide(benchmark::State& state, Engine&& engineFrame, Baseline&& baselineFrame) {
  TimeSideBySide(state, [] {}, std::forward<Engine>(engineFrame), std::forward<Baseline>(baselineFrame));
}

// The same with untimed work before both in every iteration (the frame both
// then draw, and what the baseline needs to draw it).
template <class Before, class Engine, class Baseline>
void TimeSideBySide(benchmark::State& state, Before&& before, Engine&& engineFrame, Baseline&& baselineFrame) {
  using Clock = std::chrono::steady_clock;
  double engineTotal = 0.0, baselineTotal = 0.0;
  for (auto _ : state) {
    before();
    const auto t0 = Clock::now();
    engineFrame();
    const auto t1 = Clock::now();
    baselineFrame();
    const auto t2 = Clock::now();
    const double e = std::chrono::duration<double>(t1 - t0).count();
    engineTotal += e;
    baselineTotal += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }
  if (state.iterations() > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = engineTotal / n * 1e3;
    state.counters["budget_fraction"] = engineTotal / n / kFrameBudgetSeconds;
    state.counters["baseline_ms"] = baselineTotal / n * 1e3;
    state.counters["ratio"] = baselineTotal > 0 ? engineTotal / baselineTotal : 0.0;
  }
}

}  // namespace bench
