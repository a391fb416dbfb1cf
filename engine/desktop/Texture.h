#pragma once
// A texture the renderer owns: made from a picture in memory, destroyed with
// the value that holds it. Every picture the window draws (text, sprite
// pictures, placeholders, kept turns) is one of these in the texture cache.
#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::desktop {

class Texture {
 public:
  Texture() = default;
  // Made from a surface (kept by the caller); an empty texture when SDL
  // cannot make it. Blended by default.
  static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
  // Takes an SDL texture of w x h pixels over (`opaque`: every pixel of it is).
  static Texture Adopt(SDL_Texture* texture, int w, int h, bool opaque = false);
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  bool empty() const { return tex_ == nullptr; }
  SDL_Texture* sdl() const { return tex_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Every pixel of the picture is opaque (a copy needs no blending).
  bool opaque() const { return opaque_; }
  // The largest upright rectangle of opaque pixels found in its middle
  // (empty when it is opaque throughout, small or see-through there): a
  // plain copy of that part needs no blending.
  SDL_Rect opaqueInterior() const;
  // The same of an SDL texture made here (empty for any other).
  static SDL_Rect OpaqueInteriorOf(SDL_Texture* texture);
  // Never reused by another texture, so what was made from this one can tell it apart.
  std::uint64_t serial() const { return serial_; }
  // The part of it that holds the picture (all of it unless told otherwise).
  SDL_Rect content() const;
  void SetContent(const SDL_Rect& part);
  // What its pixels take in memory.
  std::size_t bytes() const { return static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4; }

 private:
  SDL_Texture* tex_ = nullptr;
  int w_ = 0, h_ = 0;
  bool opaque_ = false;
  std::uint64_t serial_ = 0;
  int contentX_ = 0, contentY_ = 0, contentW_ = 0, contentH_ = 0;
  // Kept apart so the SDL texture can point at it however the Texture moves.
  struct Inside {
    int x, y, w, h;
  };
  std::unique_ptr<Inside> interior_;
};

// Whether every pixel of a 32-bit surface with alpha is opaque.
bool SurfaceIsOpaque(SDL_Surface* surface);
// A large upright rectangle of opaque pixels around the middle of a 32-bit
// surface with alpha (the inside of a rounded panel or board): empty when
// the middle is see-through or the rectangle would be too small to matter.
SDL_Rect OpaqueInterior(SDL_Surface* surface);

}  // namespace engine::desktop
