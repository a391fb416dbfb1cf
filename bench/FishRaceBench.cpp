// The cost of one frame of a Fish Race, headless: the scene as the game
// builds it, a level of the last band (eleven obstacles on each of the four
// lanes), the four fish racing with their physics contacts, the bots' rays
// and random speeds, the gauge sweeping and the race view following. The
// race is set up again (outside the timing) before it would end.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/FrameBudget.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/Screen.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/FishRaceScene.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/UIGameManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLevel = 150;
constexpr int kFramesPerRace = 600;  // 10 s: every fish is still racing

void StartRace(FishRace::GameManager& game, engine::Engine& eng) {
  MiniGame::CurrentFrame()->ShowView(MiniGame::ViewType::GamePlay);
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::LOAD_GAME_CONFIG, {kLevel});
  game.StartGame();
  eng.Step(kFrameSeconds);
}

void BM_FishRaceFrame(benchmark::State& state) {
  engine::Engine eng;
  engine::Random::InitState(5);
  engine::Screen::SetSize(1080, 1920);
  FishRace::RegisterFishRaceScene();
  {
    engine::BuildBatch batch;
    FishRace::BuildFishRaceScene();
  }
  eng.Step(kFrameSeconds);
  FishRace::GameManager* game = FishRace::GameManager::Current();
  for (int kind = 226; kind <= 239; ++kind) {
    game->_fishInfoAsset->datas.push_back({kind, "Fish", "", {1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f}});
  }
  game->_playerDataAsset->fishSelectInfoId = 226;
  game->_playerDataAsset->levelCurrent = kLevel;
  StartRace(*game, eng);

  using Clock = std::chrono::steady_clock;
  double total = 0.0;
  int frames = 0;
  for (auto _ : state) {
    if (frames > 0 && frames % kFramesPerRace == 0) StartRace(*game, eng);
    const auto start = Clock::now();
    eng.Step(kFrameSeconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    ++frames;
  }
  if (FishRace::GameManager::gameState != FishRace::GameState::Running || game->raceOver()) {
    state.SkipWithError("the race ended during the measure");
  }
  int obstacles = 0;
  for (const auto& lane : game->subPathViews) obstacles += static_cast<int>(lane->spawnedObstacles.size());
  obstacles += static_cast<int>(game->mainPathView->spawnedObstacles.size());
  state.counters["obstacles"] = obstacles;
  state.counters["fish"] = FishRace::GameManager::TOTAL_FISH_IN_RACE;
  if (state.iterations() > 0) {
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["budget_fraction"] = perFrame / bench::kFrameBudgetSeconds;
  }
}
BENCHMARK(BM_FishRaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
