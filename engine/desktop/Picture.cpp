/*
 * Reads a renderer's pixels into surfaces of one RGBA format, to be saved as PNG or held by a
 * Picture for looking up single pixels. Loaded images are converted to the same format, so drawn
 * and stored pictures compare directly. A Picture owns its surface, and having none is the empty
 * picture, which is also how a failed read or load shows.
 */
#include "engine/desktop/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/ui/Screen.h"

namespace engine::desktop {

namespace {
// One format for every picture we read back: bytes R, G, B, A in memory.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

// The caller owns the returned surface and must free it; null means the read failed, and nothing
// is left allocated then.
SDL_Surface* ReadBack(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
  if (s == nullptr) return nullptr;
  if (SDL_RenderReadPixels(renderer, nullptr, kFormat, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}
}  // namespace

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  SDL_Surface* s = ReadBack(renderer);
  if (s == nullptr) {
    error = std::string("the window's pixels could not be read (") + SDL_GetError() + ")";
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  // The error text is written on failure alone; after a success it keeps what the caller had in
  // it.
  if (!ok) error = "cannot write " + path + " (" + IMG_GetError() + ")";
  SDL_FreeSurface(s);
  return ok;
}

Picture Picture::FromRenderer(SDL_Renderer* renderer) { return Picture(ReadBack(renderer)); }

Picture Picture::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return {};
  // At reads four bytes per pixel in a fixed order, so every loaded image is brought to that
  // layout first. If this fails, the null surface makes an empty picture.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, kFormat, 0);
  SDL_FreeSurface(loaded);
  return Picture(s);
}

// The source is left without a surface, so the surface is freed once.
Picture::Picture(Picture&& o) noexcept : surface_(std::exchange(o.surface_, nullptr)) {}
Picture& Picture::operator=(Picture&& o) noexcept {
  if (this != &o) {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = std::exchange(o.surface_, nullptr);
  }
  return *this;
}
Picture::~Picture() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int Picture::width() const { return surface_ != nullptr ? surface_->w : 0; }
int Picture::height() const { return surface_ != nullptr ? surface_->h : 0; }

Rgba Picture::At(int x, int y) const {
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  // Rows are pitch bytes apart, which can be more than width * 4.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Rgba Picture::AtScreen(float x, float y) const {
  // Engine screen pixels to picture pixels, scaled when the two sizes differ.
  const float sx = static_cast<float>(width()) / static_cast<float>(Screen::width());
  const float sy = static_cast<float>(height()) / static_cast<float>(Screen::height());
  // With a 1000x800 screen and a 500x400 picture, (100.5, 799.5) reads pixel (50, 0). Rounding
  // down keeps a slightly negative position outside, where a plain cast would give pixel 0.
  return At(static_cast<int>(std::floor(x * sx)), static_cast<int>(std::floor((static_cast<float>(Screen::height()) - y) * sy)));
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) throw std::runtime_error(std::string("offscreen target: ") + SDL_GetError());
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (sdl_ == nullptr) {
    // The destructor does not run when a constructor throws, so the surface is freed here.
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("offscreen target: ") + SDL_GetError());
  }
  renderer_ = std::make_unique<Renderer>(sdl_);
}

OffscreenTarget::~OffscreenTarget() {
  renderer_.reset();  // its textures belong to the SDL renderer
  // The SDL renderer draws into the surface, so it goes before the surface does.
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

Picture OffscreenTarget::Read() const { return Picture::FromRenderer(sdl_); }
bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
  return SaveRendererPng(sdl_, path, error);
}

}  // namespace engine::desktop
