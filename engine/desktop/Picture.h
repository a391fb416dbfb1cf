#pragma once
// Pictures of what was drawn: read back from a renderer, saved as PNG, and
// an offscreen software target that draws the scene without a window (tests
// and benchmarks use it; it needs no display).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/desktop/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::desktop {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Saves what the renderer has drawn so far (before it is presented) as a
// PNG. False with a reason when it cannot be read or written.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

// A picture in memory, 32-bit RGBA; pixels are addressed with (0, 0) at the top left.
class Picture {
 public:
  Picture() = default;
  // Reads back what the renderer has drawn (before it is presented).
  static Picture FromRenderer(SDL_Renderer* renderer);
  // Loads a PNG; an empty picture when it cannot be read.
  static Picture LoadPng(const std::string& path);
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;
  ~Picture();

  bool empty() const { return surface_ == nullptr; }
  int width() const;
  int height() const;
  // Outside the picture: all zero.
  Rgba At(int x, int y) const;
  // The same with engine screen coordinates (origin at the lower left).
  Rgba AtScreen(float x, float y) const;

 private:
  explicit Picture(SDL_Surface* s) : surface_(s) {}
  SDL_Surface* surface_ = nullptr;
};

// Draws into memory with SDL's software renderer.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  Renderer& renderer() { return *renderer_; }
  const Renderer& renderer() const { return *renderer_; }
  // Renderer::Draw of the current scene.
  void Draw() { renderer_->Draw(); }
  Picture Read() const;
  bool SavePng(const std::string& path, std::string& error) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::desktop
