// The cost of a busy frame on the message bus: 1,000 broadcasts, each
// delivered to 10 listeners, spread over a handful of ids.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/FrameBudget.h"
#include "engine/Engine.h"
#include "engine/MessageBus.h"

namespace {

// Registers its listeners once, outside the timing, then times frames made of Broadcast calls
// alone. The listeners add to one shared total, which must come to iterations x broadcasts x
// listeners per id, or the run is marked as failed.
void BM_FrameWithBroadcasts(benchmark::State& state) {
  const auto broadcasts = static_cast<int>(state.range(0));
  const auto listenersPerId = static_cast<int>(state.range(1));
  constexpr int kIds = 10;

  engine::Engine eng;
  engine::Messenger::Cleanup();
  std::array<std::string, kIds> ids;
  long delivered = 0;
  for (int i = 0; i < kIds; ++i) {
    ids[static_cast<std::size_t>(i)] = "BenchMessage" + std::to_string(i);
    for (int l = 0; l < listenersPerId; ++l) {
      engine::Messenger::AddListener<int>(ids[static_cast<std::size_t>(i)], [&delivered](int value) {
        delivered += value;
      });
    }
  }

  bench::TimeFrames(state, [&] {
    // With 1,000 broadcasts the modulo sends each of the 10 ids 100 times a frame; 10 listeners
    // each make 10,000 deliveries.
    for (int b = 0; b < broadcasts; ++b) engine::Messenger::Broadcast(ids[static_cast<std::size_t>(b % kIds)], 1);
  });

  if (delivered != static_cast<long>(state.iterations()) * broadcasts * listenersPerId) {
    state.SkipWithError("a listener missed a broadcast");
  }
  // The listeners capture the local total by reference, so they must be gone before this function
  // returns.
  engine::Messenger::Cleanup();
  state.counters["broadcasts"] = broadcasts;
  state.counters["listeners_each"] = listenersPerId;
}
BENCHMARK(BM_FrameWithBroadcasts)->Args({1'000, 10})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
