// The cost of one headless frame of a Prep Rumble shift on its largest board:
// every place of the frame holds an icon (a physics body that settles in the
// frame), the link line, the chits and the clock run, and a Clearance Sweep
// is set off every 0.6 s so that one is always blasting (destroying icons,
// scoring them and refilling the board). Beside it, the same board at rest,
// so the two read as a ratio.
#include <benchmark/benchmark.h>

#include "bench/FrameBudget.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Screen.h"
#include "prep_rumble/BoardFrame.h"
#include "prep_rumble/Clearance.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/PrepRumbleScene.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleContent.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesBetweenSweeps = 36;  // a 0.6 s blast after each

// A shift on the largest frame that never ends by itself.
PrepRumble::RumbleGameManager* StartShift() {
  engine::Screen::SetSize(1080, 1920);
  engine::Random::InitState(7);
  PrepRumble::RegisterPrepRumbleScene();
  {
    engine::BuildBatch batch;
    PrepRumble::BuildPrepRumbleScene();
  }
  PrepRumble::RumbleGameManager* game = PrepRumble::RumbleGameManager::Current();
  PrepRumble::RoundData round;
  round.roundIndex = 0;
  round.frameType = PrepRumble::FrameType::LevelUnder80;
  round.maxItem = 6;
  round.orders = {{PrepRumble::OrderType::Score, PrepRumble::IngredientType::None, PrepRumble::ObstacleType::None,
                   1'000'000'000}};
  game->roundManager->rounds = {round.Make()};
  game->roundSelector->selectingRoundIdStartsFrom0 = 0;
  game->tutorialWasPlayed = true;
  game->playTimePlayerHave = 1'000'000;
  game->DoRetryGame();
  return game;
}

void BM_PrepRumbleFrame(benchmark::State& state, bool sweeping) {
  engine::Engine eng;
  PrepRumble::RumbleGameManager* game = StartShift();
  PrepRumble::RumbleSpawningManager* spawner = game->spawningManager.get();
  eng.RunSeconds(4.0f, kFrameSeconds);  // the board fills and settles outside the timing
  const int capacity = spawner->capacity();
  if (static_cast<int>(spawner->allItems.size()) != capacity) {
    state.SkipWithError("the board did not fill");
    return;
  }
  const engine::Vector3 centre = spawner->_currentFrame->transform->position();
  int frame = 0;
  int sweeps = 0;
  bench::TimeFrames(state, [&] {
    if (sweeping && frame % kFramesBetweenSweeps == 0) {
      spawner->InstantiateClearanceObj(centre);
      auto* sweep = spawner->clearancePool->spawned().back()->GetComponent<PrepRumble::ClearanceItem>();
      sweep->Explode();
      ++sweeps;
    }
    ++frame;
    eng.Step(kFrameSeconds);
  });
  if (sweeping && game->score() == 0 && frame > 3 * kFramesBetweenSweeps) {
    state.SkipWithError("the sweeps scored nothing: the benchmark measures the wrong thing");
  }
  state.counters["icons"] = capacity;
  state.counters["sweeps"] = sweeps;
}
BENCHMARK_CAPTURE(BM_PrepRumbleFrame, board_at_rest, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrepRumbleFrame, sweep_blasting, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
