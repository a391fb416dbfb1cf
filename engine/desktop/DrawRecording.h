#pragma once
// A frame's drawing as the SDL calls it made, in order: each copy with its
// texture, parts and the texture's colour, alpha and blending as they were,
// each fill and geometry, each clip. Replaying them draws the same pixels
// with plain SDL calls and nothing else: the baseline the benchmarks hold
// the renderer against.
#include <SDL.h>

#include <vector>

namespace engine::desktop {

struct DrawCall {
  enum class Kind { Clip, Clear, Copy, CopyF, CopyEx, Geometry, FillRect, OutlineRect, Lines };
  Kind kind = Kind::Copy;
  SDL_Texture* texture = nullptr;  // owned by the renderer's texture cache
  bool whole = false;              // no source part: all of the texture
  SDL_Rect src{};
  SDL_Rect dst{};                  // Copy, and Clip (with `on`)
  SDL_FRect dstF{};                // CopyF, CopyEx, FillRect, OutlineRect
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  bool on = false;                 // Clip: a clip rectangle (else none)
  SDL_Color colour{255, 255, 255, 255};  // the texture's colour and alpha, or the draw (or clear) colour
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<SDL_FPoint> points;
};

// Draws the calls (the frame's clear among them, when it had one), from no clip.
void Replay(SDL_Renderer* r, const std::vector<DrawCall>& calls);

}  // namespace engine::desktop
