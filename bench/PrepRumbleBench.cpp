// The cost of one headless frame of a Prep Rumble shift on its largest board:
// every place of the frame holds an icon (a physics body that settles in the
// frame), the link line, the chits and the clock run, and a Clearance Sweep
// is set off every 0.6 s so that one is always blasting (destroying icons,
// scoring them and refilling the board). Beside it, the same board at rest,
// so the two read as a ratio, and the board with a link held open while the
// linking pointer flicks across the whole board every frame (its way walked
// and every icon it crosses offered to the link).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/DrawReplay.h"
#include "bench/FrameBudget.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/desktop/Picture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Screen.h"
#include "frame/Pictures/GameArt.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Clearance.h"
#include "prep_rumble/FrameItem.h"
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
PrepRumble::RumbleGameManager* StartShift(int width = 1080, int height = 1920) {
  engine::Screen::SetSize(width, height);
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

enum class Load { AtRest, Sweeps, Flicks };

engine::Vector2 OnScreen(const PrepRumble::IngredientItem* icon) {
  const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(icon->transform->position());
  return {s.x, s.y};
}

void BM_PrepRumbleFrame(benchmark::State& state, Load load) {
  const bool sweeping = load == Load::Sweeps;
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
  // The flick starts on an icon with a neighbour of its kind in range and
  // runs through that neighbour to the screen's edge and back, so the link
  // grows and shrinks as the way is walked.
  PrepRumble::IngredientItem* pressed = nullptr;
  engine::Vector2 start{}, end{};
  for (const auto& a : spawner->allItems) {
    for (const auto& b : spawner->allItems) {
      if (pressed != nullptr || a == b || a->ingredientType != b->ingredientType) continue;
      const engine::Vector3 d = a->transform->position() - b->transform->position();
      if (std::sqrt(d.x * d.x + d.y * d.y) >= game->connectRange) continue;
      pressed = a.get();
      start = OnScreen(a.get());
      const engine::Vector2 to = OnScreen(b.get());
      const float len = std::hypot(to.x - start.x, to.y - start.y);
      const engine::Vector2 dir{(to.x - start.x) / len, (to.y - start.y) / len};
      // As far as the screen goes that way, less a margin.
      float reach = 1e9f;
      const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
      if (dir.x > 0) reach = std::min(reach, (w - start.x) / dir.x);
      if (dir.x < 0) reach = std::min(reach, -start.x / dir.x);
      if (dir.y > 0) reach = std::min(reach, (h - start.y) / dir.y);
      if (dir.y < 0) reach = std::min(reach, -start.y / dir.y);
      end = {start.x + dir.x * reach * 0.95f, start.y + dir.y * reach * 0.95f};
    }
  }
  if (load == Load::Flicks && pressed == nullptr) {
    state.SkipWithError("no two icons of a kind in range on the board");
    return;
  }
  int flicks = 0;
  int longestLink = 0;
  bench::TimeFrames(state, [&] {
    if (load == Load::Flicks) {
      if (!game->aLinkageIsOpened() && pressed != nullptr) {
        game->ItemDown(pressed);
        engine::PointerEventData press;
        press.pointerId = 0;
        press.position = start;
        press.pointerPressRaycast.camera = engine::Camera::main();
        game->BeginPointerTrace(press, pressed);
      }
      game->TracePointerTo(0, flicks % 2 == 0 ? end : start);
      longestLink = std::max(longestLink, static_cast<int>(game->selectItems.size()));
      ++flicks;
    }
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
  if (load == Load::Flicks) {
    if (longestLink < 2) state.SkipWithError("the flicks linked nothing: the benchmark measures the wrong thing");
    state.counters["flicks"] = flicks;
    state.counters["longest_link"] = longestLink;
  }
}
BENCHMARK_CAPTURE(BM_PrepRumbleFrame, board_at_rest, Load::AtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrepRumbleFrame, sweep_blasting, Load::Sweeps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrepRumbleFrame, fast_flicks, Load::Flicks)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same board full and in fever mode, drawn in the game's pictures on a
// phone-sized screen: the drawing alone is timed, beside plain SDL drawing
// the same textures (DrawReplay.h). Fever is started again whenever it ends.
void BM_PrepRumbleFeverFrameDrawn(benchmark::State& state) {
  constexpr int kWidth = 540, kHeight = 960;
  engine::Engine eng;
  GameArt::Install();
  PrepRumble::RumbleGameManager* game = StartShift(kWidth, kHeight);
  PrepRumble::RumbleSpawningManager* spawner = game->spawningManager.get();
  eng.RunSeconds(4.0f, kFrameSeconds);
  if (static_cast<int>(spawner->allItems.size()) != spawner->capacity()) {
    state.SkipWithError("the board did not fill");
    return;
  }
  game->DoFeverMode();
  eng.RunSeconds(1.0f, kFrameSeconds);  // the fever's backdrop and bar come in
  if (!game->IsFeverMode) {
    state.SkipWithError("no fever: the benchmark measures the wrong thing");
    return;
  }
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // the pictures are made once, outside the timing
  int feverFrames = 0;
  bench::DrawBesideItsReplay(state, target, [&] {
    if (!game->IsFeverMode) game->DoFeverMode();
    eng.Step(kFrameSeconds);
    feverFrames += game->IsFeverMode ? 1 : 0;
  });
  state.counters["icons"] = spawner->capacity();
  state.counters["sprites"] = target.renderer().lastFrame().sprites;
  state.counters["fever_share"] =
      state.iterations() > 0 ? static_cast<double>(feverFrames) / static_cast<double>(state.iterations() + 1) : 0.0;
}
BENCHMARK(BM_PrepRumbleFeverFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
