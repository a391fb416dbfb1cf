// The cost of one frame of the engine loop under load: many components with
// a per-frame Update, and many routines waiting on time or a condition.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/FrameBudget.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

class Ticker : public engine::Component {
 public:
  void Update() override {
    elapsed += engine::Time::deltaTime();
    ++updates;
  }
  float elapsed = 0.0f;
  long updates = 0;
};

std::vector<Ticker*> MakeTickers(int count) {
  std::vector<Ticker*> tickers;
  tickers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) tickers.push_back(engine::GameObject::Create("ticker")->AddComponent<Ticker>());
  return tickers;
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine eng;
  const std::vector<Ticker*> tickers = MakeTickers(count);
  eng.Step(kFrameSeconds);  // Awake and Start happen here, outside the timing

  bench::TimeFrames(state, [&] { eng.Step(kFrameSeconds); });

  // Every component must have been updated once per frame, or the numbers measure the wrong thing.
  const long expected = static_cast<long>(state.iterations()) + 1;
  for (const Ticker* t : tickers) {
    if (t->updates != expected) {
      state.SkipWithError("a component missed an Update");
      break;
    }
  }
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

engine::Routine WaitOnTime() {
  while (true) co_await engine::WaitForSeconds{1000.0f};
}

engine::Routine WaitOnCondition(const bool* open) {
  co_await engine::WaitUntil{[open] { return *open; }};
}

enum class Wait { Seconds, Predicate };

void BM_FrameWithWaitingRoutines(benchmark::State& state, Wait wait) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine eng;
  auto* owner = engine::GameObject::Create("routines");
  bool open = false;
  for (int i = 0; i < count; ++i) {
    engine::Routines::Run(wait == Wait::Seconds ? WaitOnTime() : WaitOnCondition(&open), owner);
  }
  eng.Step(kFrameSeconds);

  bench::TimeFrames(state, [&] { eng.Step(kFrameSeconds); });

  if (engine::Routines::RunningCount() != static_cast<std::size_t>(count)) {
    state.SkipWithError("routines ended while they should still be waiting");
  }
  state.counters["routines"] = count;
}
BENCHMARK_CAPTURE(BM_FrameWithWaitingRoutines, seconds, Wait::Seconds)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWithWaitingRoutines, predicate, Wait::Predicate)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 10,000 updating components and 10,000 routines waiting on time, in one
// engine frame; beside it a plain loop over the same components calling the
// same Update and over as many plain waits checking their time: the engine's
// frame against the bare work.
void BM_FrameLoopAgainstPlainLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine eng;
  const std::vector<Ticker*> tickers = MakeTickers(count);
  auto* owner = engine::GameObject::Create("routines");
  for (int i = 0; i < count; ++i) engine::Routines::Run(WaitOnTime(), owner);
  eng.Step(kFrameSeconds);

  struct PlainWait {
    float due;
    bool done;
  };
  std::vector<PlainWait> waits(static_cast<std::size_t>(count), PlainWait{1000.0f, false});
  float plainNow = 0;
  long resumed = 0;
  bench::TimeSideBySide(
      state, [&] { eng.Step(kFrameSeconds); },
      [&] {
        for (Ticker* t : tickers) t->Update();
        plainNow += kFrameSeconds;
        for (PlainWait& w : waits) {
          if (!w.done && plainNow >= w.due) ++resumed;
        }
        benchmark::DoNotOptimize(resumed);
      });
  if (engine::Routines::RunningCount() != static_cast<std::size_t>(count)) {
    state.SkipWithError("routines ended while they should still be waiting");
  }
  state.counters["components"] = count;
  state.counters["routines"] = count;
}
BENCHMARK(BM_FrameLoopAgainstPlainLoop)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
