#pragma once
// The desktop renderer beside plain SDL drawing the same textures: every
// iteration steps the scene (untimed), the renderer draws it (timed) while
// writing its SDL calls down (engine/desktop/DrawRecording.h), and plain SDL
// replays the calls (timed, the baseline). Reports the ratio, the share of
// the frame budget and the texture cache's memory against its bound.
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
  const std::size_t madeBefore = renderer.textureMemory().made;
  TimeSideBySide(
      state,
      [&] {
        step();
        // The last frame's calls again, untimed, so the timed drawing finds
        // the pictures in the processor's caches as the replay after it
        // does (drawing this frame instead would show the renderer every
        // frame twice, and it keeps what it sees in two frames).
        engine::desktop::Replay(sdl, calls);
        SDL_RenderFlush(sdl);
      },
      [&] {
        // The calls are written down as the frame is drawn.
        renderer.RecordDrawCalls(&calls);
        target.Draw();
        SDL_RenderFlush(sdl);
        renderer.RecordDrawCalls(nullptr);
      },
      [&] {
        engine::desktop::Replay(sdl, calls);
        SDL_RenderFlush(sdl);
      });
  state.counters["calls"] = static_cast<double>(calls.size());
  // Pictures made while drawing (a new size, a turn or tint kept): each costs more than a frame's copies.
  state.counters["made_per_frame"] =
      state.iterations() > 0 ? static_cast<double>(renderer.textureMemory().made - madeBefore) / static_cast<double>(state.iterations()) : 0.0;
  ReportTextureMemory(state, renderer);
}

}  // namespace bench
