/*
 * Holds SDL textures by value and finds which of their pixels are opaque, so that copies can go
 * without blending. FromSurface uploads a picture and then scans the surface: one that is opaque
 * throughout is just flagged, while another is searched for an opaque rectangle, which is attached
 * to the SDL texture as user data. Adopt takes over a finished texture and skips the scan. Both
 * give a fresh serial, and a move hands texture, serial and rectangle on together.
 */
#include "engine/desktop/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace engine::desktop {

namespace {
// Counts from 1, so 0 stays the serial of a default Texture. The counter is atomic, so textures
// made on two threads cannot share a number.
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

// Stops at the first pixel whose alpha bits are not all set: with an Amask of 0xFF000000,
// 0xFF000000 passes and 0x80FFFFFF fails. A surface it cannot read this way answers false, which
// costs a needless blend but never a wrong picture.
bool SurfaceIsOpaque(SDL_Surface* s) {
  if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool all = true;
  for (int y = 0; y < s->h && all; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond its w pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w && all; ++x) all = (row[x] & s->format->Amask) == s->format->Amask;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return all;
}

namespace {
// Interiors smaller than this many pixels are not worth a copy of their own.
constexpr int kLeastInterior = 64 * 64;

// Checks nothing itself: the caller must hold the surface's lock, have made sure of 4 bytes per
// pixel, and keep x and y inside.
bool Opaque(const SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
  return (row[x] & s->format->Amask) == s->format->Amask;
}
}  // namespace

// Reduces each row to one run and then searches the runs, so the pixels are needed only in the
// first half and the lock is released early. The rectangle always contains the middle pixel, so a
// larger opaque area off to one side is not found.
SDL_Rect OpaqueInterior(SDL_Surface* s) {
  SDL_Rect best{0, 0, 0, 0};
  if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return best;
  // A 100 x 40 surface has 4000 pixels, under the 4096 of kLeastInterior, so no rectangle in it
  // could qualify and the scan is skipped.
  if (s->w * s->h < kLeastInterior) return best;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return best;
  const int cx = s->w / 2, cy = s->h / 2;
  // Each row's opaque run through the middle column, [left, right).
  std::vector<int> left(static_cast<std::size_t>(s->h), 0), right(static_cast<std::size_t>(s->h), 0);
  for (int y = 0; y < s->h; ++y) {
    // The row keeps the run [0, 0), whose width of 0 later stops the band from growing past it.
    if (!Opaque(s, cx, y)) continue;
    int l = cx, r = cx + 1;
    while (l > 0 && Opaque(s, l - 1, y)) --l;
    while (r < s->w && Opaque(s, r, y)) ++r;
    left[static_cast<std::size_t>(y)] = l;
    right[static_cast<std::size_t>(y)] = r;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  // Grow a band of rows from the middle one, a row at a time on the side
  // whose run is wider, keeping the largest rectangle seen.
  auto width = [&](int y) { return right[static_cast<std::size_t>(y)] - left[static_cast<std::size_t>(y)]; };
  if (width(cy) <= 0) return best;
  int top = cy, bottom = cy + 1;
  int l = left[static_cast<std::size_t>(cy)], r = right[static_cast<std::size_t>(cy)];
  for (;;) {
    // The area can dip and rise again, so growth goes on after a loss. A band 100 wide and 60 high
    // has 6000 pixels; a row that narrows it to 90 gives 61 * 90 = 5490, and at that width only 67
    // rows, 6030 pixels, beat the old best.
    if ((r - l) * (bottom - top) > best.w * best.h) best = {l, top, r - l, bottom - top};
    const int up = top > 0 ? width(top - 1) : 0, down = bottom < s->h ? width(bottom) : 0;
    if (up <= 0 && down <= 0) break;
    // top is inclusive and bottom exclusive, hence the decrement before use and the increment
    // after it. A tie goes upward.
    const int y = up >= down ? --top : bottom++;
    l = std::max(l, left[static_cast<std::size_t>(y)]);
    r = std::min(r, right[static_cast<std::size_t>(y)]);
    if (r - l <= 0) break;
  }
  if (best.w * best.h < kLeastInterior) return {0, 0, 0, 0};
  return best;
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  Texture t;
  if (renderer == nullptr || surface == nullptr) return t;
  // In the renderer's first format (a software renderer's is its output's):
  // a texture in another one is converted on every copy, which on the
  // software renderer costs more than the copy itself.
  SDL_Surface* converted = nullptr;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0) {
    const Uint32 own = info.texture_formats[0];
    // A format without alpha is passed over, since converting to it would lose the transparency.
    // If the conversion fails, the surface is uploaded as it came.
    if (SDL_ISPIXELFORMAT_ALPHA(own) && surface->format->format != own) converted = SDL_ConvertSurfaceFormat(surface, own, 0);
  }
  t.tex_ = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : surface);
  if (converted != nullptr) SDL_FreeSurface(converted);
  if (t.tex_ == nullptr) return t;
  SDL_SetTextureBlendMode(t.tex_, SDL_BLENDMODE_BLEND);
  t.w_ = surface->w;
  t.h_ = surface->h;
  t.opaque_ = SurfaceIsOpaque(surface);
  if (!t.opaque_) {
    const SDL_Rect inside = OpaqueInterior(surface);
    if (inside.w > 0) {
      t.interior_ = std::make_unique<Inside>(Inside{inside.x, inside.y, inside.w, inside.h});
      SDL_SetTextureUserData(t.tex_, t.interior_.get());
    }
  }
  t.serial_ = NextSerial();
  t.contentW_ = t.w_;
  t.contentH_ = t.h_;
  return t;
}

// Ownership passes here: the SDL texture is destroyed with the returned value. No interior is
// looked for, so a texture that is not opaque reports an empty one.
Texture Texture::Adopt(SDL_Texture* texture, int w, int h, bool opaque) {
  Texture t;
  t.tex_ = texture;
  if (texture == nullptr) return t;
  t.w_ = w;
  t.h_ = h;
  t.opaque_ = opaque;
  t.serial_ = NextSerial();
  t.contentW_ = w;
  t.contentH_ = h;
  return t;
}

// The source is left empty, so its destructor has nothing to destroy, though its sizes and serial
// still read as before.
Texture::Texture(Texture&& o) noexcept
    : tex_(std::exchange(o.tex_, nullptr)), w_(o.w_), h_(o.h_), opaque_(o.opaque_),
      serial_(o.serial_),
      contentX_(o.contentX_),
      contentY_(o.contentY_),
      contentW_(o.contentW_),
      contentH_(o.contentH_),
      interior_(std::move(o.interior_)) {}

Texture& Texture::operator=(Texture&& o) noexcept {
  if (this != &o) {
    // The old texture goes before interior_ is replaced, because its user data points at the old
    // Inside.
    if (tex_ != nullptr) SDL_DestroyTexture(tex_);
    tex_ = std::exchange(o.tex_, nullptr);
    w_ = o.w_;
    h_ = o.h_;
    opaque_ = o.opaque_;
    serial_ = o.serial_;
    contentX_ = o.contentX_;
    contentY_ = o.contentY_;
    contentW_ = o.contentW_;
    contentH_ = o.contentH_;
    interior_ = std::move(o.interior_);
  }
  return *this;
}

SDL_Rect Texture::opaqueInterior() const {
  return interior_ ? SDL_Rect{interior_->x, interior_->y, interior_->w, interior_->h} : SDL_Rect{0, 0, 0, 0};
}
SDL_Rect Texture::OpaqueInteriorOf(SDL_Texture* texture) {
  // Only textures made here carry user data (their Inside).
  const auto* inside = texture != nullptr ? static_cast<const Inside*>(SDL_GetTextureUserData(texture)) : nullptr;
  return inside != nullptr ? SDL_Rect{inside->x, inside->y, inside->w, inside->h} : SDL_Rect{0, 0, 0, 0};
}

SDL_Rect Texture::content() const { return {contentX_, contentY_, contentW_, contentH_}; }
void Texture::SetContent(const SDL_Rect& part) {
  contentX_ = part.x;
  contentY_ = part.y;
  contentW_ = part.w;
  contentH_ = part.h;
}

// The body runs before the members are destroyed, so the SDL texture is gone before the Inside it
// points at.
Texture::~Texture() {
  if (tex_ != nullptr) SDL_DestroyTexture(tex_);
}

}  // namespace engine::desktop
