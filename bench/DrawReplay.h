#pragma once
// The desktop renderer beside plain SDL drawing the same textures: every
// iteration first steps the scene and draws it once untimed while the
// renderer writes its SDL calls down (engine/desktop/DrawRecording.h); then
// the renderer draws that frame (timed) and plain SDL replays the calls
// (timed, the baseline). Reports the ratio, the share of the frame budget
// and the texture cache's memory against its bound.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "bench/FrameBudget.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/DrawRecording.h"
#include "engine/desktop/Picture.h"

namespace bench {

inline void ReportTextureMemory(benchmark::State& state, const engine::desktop::Renderer& renderer) {
  constexpr double kMiB = 1024.0 * 1024.0;
  const auto& memory = renderer.textureMemory();
  state.counters["textures"] = static_cast<double>(memory.count);
  state.counters["texture_MiB"] = static_cast<double>(memory.bytes) / kMiB;
  state.counters["texture_peak_MiB"] = static_cast<double>(memory.peakBytes) / kMiB;
  state.counters["texture_bound_MiB"] = static_cast<double>(renderer.textureLimits().maxBytes) / kMiB;
  state.counters["glyph_MiB"] = static_cast<double>(renderer.pictureSourceBytes()) / kMiB;
}

inline void DrawBesideItsReplay(benchmark::State& state, engine::desktop::OffscreenTarget& target,
                                const std::function<void()>& step) {
  engine::desktop::Renderer& renderer = target.renderer();
  SDL_Renderer* sdl = renderer.target();
  std::vector<engine::desktop::DrawCall> calls;
  TimeSideBySide(
      state,
      [&] {
        step();
        renderer.RecordDrawCalls(&calls);
        target.Draw();
        renderer.RecordDrawCalls(nullptr);
      },
      [&] {
        target.Draw();
        SDL_RenderFlush(sdl);
      },
      [&] {
        engine::desktop::Replay(sdl, calls);
        SDL_RenderFlush(sdl);
      });
  state.counters["calls"] = static_cast<double>(calls.size());
  ReportTextureMemory(state, renderer);
}

}  // namespace bench
