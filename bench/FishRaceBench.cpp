// The cost of one frame of a Fish Race, headless: the scene as the game
// builds it, a level of the last band (eleven obstacles on each of the four
// lanes), the four fish racing with their physics contacts, the bots' rays
// and random speeds, the gauge sweeping and the race view following. The
// race is set up again (outside the timing) before it would end. The same
// race drawn in the game's pictures by the desktop renderer on SDL's
// software renderer into memory, beside plain SDL drawing the same textures.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/DrawReplay.h"
#include "bench/FrameBudget.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Screen.h"
#include "frame/Pictures/GameArt.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/FishRaceScene.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/UIGameManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLevel = 150;
constexpr int kFramesPerRace = 600;  // 10 s: every fish is still racing

// A race of the last band under way; Step() runs one frame of it.
class Race {
 public:
  Race(int width, int height) {
    engine::Random::InitState(5);
    engine::Screen::SetSize(width, height);
    FishRace::RegisterFishRaceScene();
    {
      engine::BuildBatch batch;
      FishRace::BuildFishRaceScene();
    }
    eng_.Step(kFrameSeconds);
    game_ = FishRace::GameManager::Current();
    for (int kind = 226; kind <= 239; ++kind) {
      game_->_fishInfoAsset->datas.push_back({kind, "Fish", "", {1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f}});
    }
    game_->_playerDataAsset->fishSelectInfoId = 226;
    game_->_playerDataAsset->levelCurrent = kLevel;
    Start();
  }

  void Step() {
    if (frames_ > 0 && frames_ % kFramesPerRace == 0) Start();
    eng_.Step(kFrameSeconds);
    ++frames_;
  }

  // The race ran to the end of the measure without ending; the counters.
  bool Report(benchmark::State& state) const {
    if (FishRace::GameManager::gameState != FishRace::GameState::Running || game_->raceOver()) {
      state.SkipWithError("the race ended during the measure");
      return false;
    }
    int obstacles = 0;
    for (const auto& lane : game_->subPathViews) obstacles += static_cast<int>(lane->spawnedObstacles.size());
    obstacles += static_cast<int>(game_->mainPathView->spawnedObstacles.size());
    state.counters["obstacles"] = obstacles;
    state.counters["fish"] = FishRace::GameManager::TOTAL_FISH_IN_RACE;
    return true;
  }

 private:
  void Start() {
    MiniGame::CurrentFrame()->ShowView(MiniGame::ViewType::GamePlay);
    MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::LOAD_GAME_CONFIG, {kLevel});
    game_->StartGame();
    eng_.Step(kFrameSeconds);
  }

  engine::Engine eng_;
  FishRace::GameManager* game_ = nullptr;
  int frames_ = 0;
};

void BM_FishRaceFrame(benchmark::State& state) {
  Race race(1080, 1920);
  using Clock = std::chrono::steady_clock;
  double total = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    race.Step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (!race.Report(state)) return;
  if (state.iterations() > 0) {
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["budget_fraction"] = perFrame / bench::kFrameBudgetSeconds;
  }
}
BENCHMARK(BM_FishRaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same race drawn in the game's pictures: the track's water and lane
// ropes, the obstacles, the four fish, the race view with its gauge, rank
// and progress. The drawing alone is timed, beside plain SDL drawing the
// same textures (DrawReplay.h).
void BM_FishRaceFrameDrawn(benchmark::State& state) {
  constexpr int kWidth = 540, kHeight = 960;
  GameArt::Install();
  Race race(kWidth, kHeight);
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // the pictures are made once, outside the timing
  bench::DrawBesideItsReplay(state, target, [&] { race.Step(); });
  if (!race.Report(state)) return;
  state.counters["sprites"] = target.renderer().lastFrame().sprites;
}
BENCHMARK(BM_FishRaceFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
