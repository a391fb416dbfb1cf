/*
 * Turns a picture request into a texture and the way to place it. Resolve tries registered pixels,
 * then the installed catalogue, then a placeholder, and moves on whenever a source yields no
 * texture. BeginFrame must run before a frame's requests, because it takes up a changed catalogue
 * and is the one place where looked-up pictures are forgotten. Textures come from the shared
 * cache, where the key's extra bits keep the sources apart.
 */
#include "engine/desktop/PictureResolver.h"

#include <SDL.h>

#include <algorithm>

#include "engine/art/InstalledArt.h"
#include "engine/desktop/Palette.h"
#include "engine/render/SpritePixels.h"

namespace engine::desktop {

namespace {

// Extra key bits of a placeholder texture: what it was made with.
constexpr std::uint64_t kRegistered = 1ull << 40;
constexpr std::uint64_t kLabelled = 1ull << 41;
constexpr std::uint64_t kCanvasEdge = 1ull << 42;
constexpr std::uint64_t kArt = 1ull << 43;

// Fills only the low 24 bits, so the colour can share one key with the flag bits from 40 up.
Uint32 Rgb(Color c) {
  const SDL_Color s = ToSdl(c);
  return (Uint32{s.r} << 16) | (Uint32{s.g} << 8) | Uint32{s.b};
}

}  // namespace

Color PictureResolver::NeutralColor() { return {0.80f, 0.83f, 0.87f, 1.0f}; }

void PictureResolver::Note(const PictureAsk& ask, bool picture) {
  const std::string_view name = ask.name;
  if (!recording_ || name.empty()) return;
  auto it = names_.find(name);
  if (it == names_.end()) names_.emplace(std::string(name), picture);
  else it->second = it->second || picture;
  const bool canvas = ask.use == PictureUse::CanvasImage || ask.use == PictureUse::InlineSprite;
  if (canvas && !canvasNames_.contains(name)) canvasNames_.emplace(name);
}

void PictureResolver::BeginFrame() {
  // Names come and go (downloads are numbered): between frames, a long list of them is forgotten.
  if (known_.size() >= kMaxKnown) known_.clear();
  const std::uint64_t generation = art::InstalledArt::generation();
  // The remembered pictures belong to the old catalogue, so they are dropped together with it when
  // the generation changes.
  if (generation == artGeneration_) return;
  artGeneration_ = generation;
  art_ = art::InstalledArt::Current();
  known_.clear();
}

// The returned reference stays good until the next BeginFrame: adding entries to an unordered_map
// may rehash it but does not move its elements. Art relies on this when it looks up a second name
// while still using the first.
const PictureResolver::Known& PictureResolver::Look(std::string_view name) {
  auto it = known_.find(name);
  if (it != known_.end()) return it->second;
  Known k;
  if (art_) {
    k.picture = art_->Find(name);
    if (k.picture) k.design = maker_.DesignSize(*art_, *k.picture);
  }
  // A miss is stored too, as an entry without a picture, so an unknown name does not search the
  // catalogue again at each request.
  return known_.emplace(std::string(name), std::move(k)).first->second;
}

ResolvedPicture PictureResolver::Resolve(const PictureAsk& ask) {
  if (const SpritePixels* pixels = SpritePictures::Find(ask.name)) {
    // Registered pixels can still give no texture, for instance when a side is over
    // kMaxTextureSide. The request then goes on to the catalogue.
    ResolvedPicture got = Registered(ask, *pixels);
    if (got.texture != nullptr) {
      Note(ask, true);
      return got;
    }
  }
  if (artShown_ && art_) {
    const Known& known = Look(ask.name);
    if (known.picture) {
      ResolvedPicture got = Art(ask, ask.name, known);
      if (got.texture != nullptr) {
        Note(ask, true);
        return got;
      }
    }
    art::InstalledArt::SayMissing(ask.name);
  }
  Note(ask, false);
  return Placeholder(ask);
}

ResolvedPicture PictureResolver::Art(const PictureAsk& ask, std::string_view name, const Known& known) {
  ResolvedPicture out;
  // A control's state with a picture of its own shows that one.
  const std::string& stateName = ask.state == SelectionState::Pressed    ? known.picture->pressed
                                 : ask.state == SelectionState::Disabled ? known.picture->disabled
                                                                          : std::string();
  // A picture that names itself for a state is simply drawn as it is. The nested call asks for the
  // Normal state, so it follows no further state pictures, and if it gives no texture the
  // control's ordinary picture is used.
  if (!stateName.empty() && stateName != name) {
    const Known& other = Look(stateName);
    if (other.picture) {
      PictureAsk plain = ask;
      plain.state = SelectionState::Normal;
      out = Art(plain, stateName, other);
      out.stateShown = out.texture != nullptr;
      if (out.texture != nullptr) return out;
    }
  }
  const art::Picture& picture = *known.picture;
  const Vector2 design = known.design;
  int w = ask.w, h = ask.h;
  // The texture's size comes from the design here, not from the box. A 40 x 20 design at 1.5
  // pixels per unit makes a 60 x 30 texture, and a border of 10 becomes 15.
  if (picture.sliced() && ask.unitPx > 0 && design.x > 0 && design.y > 0) {
    // Corners at their design size on the canvas's scale; the pass stretches the rest.
    w = std::max(1, static_cast<int>(std::lround(design.x * ask.unitPx)));
    h = std::max(1, static_cast<int>(std::lround(design.y * ask.unitPx)));
    const float sx = static_cast<float>(w) / design.x, sy = static_cast<float>(h) / design.y;
    out.slice[0] = static_cast<int>(std::lround(picture.slice[0] * sx));
    out.slice[1] = static_cast<int>(std::lround(picture.slice[1] * sy));
    out.slice[2] = static_cast<int>(std::lround(picture.slice[2] * sx));
    out.slice[3] = static_cast<int>(std::lround(picture.slice[3] * sy));
    // Corners that meet (a pill) keep to the picture: rounding both up would
    // make them overlap, and the pass would squeeze every cell to fit.
    out.slice[2] = std::min(out.slice[2], std::max(0, w - out.slice[0]));
    out.slice[3] = std::min(out.slice[3], std::max(0, h - out.slice[1]));
  } else if (picture.fit == art::Fit::Contain && !picture.sliced() && design.x > 0 && design.y > 0 && w > 0 && h > 0) {
    // Its own shape, as large as the box holds, in the box's middle.
    const float k = std::min(static_cast<float>(w) / design.x, static_cast<float>(h) / design.y);
    const int fw = std::max(1, static_cast<int>(std::lround(design.x * k)));
    const int fh = std::max(1, static_cast<int>(std::lround(design.y * k)));
    out.x0 = 0.5f - 0.5f * static_cast<float>(fw) / static_cast<float>(w);
    out.x1 = 1 - out.x0;
    out.y0 = 0.5f - 0.5f * static_cast<float>(fh) / static_cast<float>(h);
    out.y1 = 1 - out.y0;
    w = fw;
    h = fh;
  }
  if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide) return out;
  // The key holds the final w and h, after slicing or fitting. Boxes of different sizes that lead
  // to the same texture size therefore share one texture.
  out.texture = cache_.Get({TextureKind::Sprite, name, w, h, kArt}, [&]() -> Texture {
    const art::Pixmap pixels = maker_.Make(*art_, picture, w, h);
    if (pixels.empty()) return {};
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surf == nullptr) return {};
    pixels.ToRgba(static_cast<std::uint8_t*>(surf->pixels), surf->pitch);
    Texture t = Texture::FromSurface(ctx_.r, surf);
    SDL_FreeSurface(surf);
    return t;
  });
  if (out.texture == nullptr) return out;
  out.part = {0, 0, w, h};
  out.picture = true;
  return out;
}

ResolvedPicture PictureResolver::Registered(const PictureAsk& ask, const SpritePixels& pixels) {
  ResolvedPicture out;
  const SpritePixels* p = &pixels;
  // The version is part of the key, so pixels registered anew under the same name and size with
  // another version get a texture of their own.
  out.texture = cache_.Get({TextureKind::Sprite, ask.name, p->width, p->height, kRegistered | p->version}, [&]() -> Texture {
    if (p->width > kMaxTextureSide || p->height > kMaxTextureSide) return {};
    // SDL wraps the registered pixels without copying them, and freeing the surface leaves them
    // alone. They must stay alive until the texture is made. The cast is there because SDL takes a
    // non-const pointer.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p->rgba.get()), p->width, p->height,
                                                           32, p->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surf == nullptr) return {};
    Texture t = Texture::FromSurface(ctx_.r, surf);
    SDL_FreeSurface(surf);
    return t;
  });
  if (out.texture == nullptr) return out;
  // SDL counts the picture's rows from the top.
  out.part = {static_cast<int>(std::lround(p->rect.x)), static_cast<int>(std::lround(static_cast<float>(p->height) - p->rect.yMax())),
              static_cast<int>(std::lround(p->rect.width)), static_cast<int>(std::lround(p->rect.height))};
  out.picture = true;
  return out;
}

ResolvedPicture PictureResolver::Placeholder(const PictureAsk& ask) {
  ResolvedPicture out;
  const bool named = look_ == PlaceholderLook::Named;
  Color fill = named ? StableColor(ask.name) : NeutralColor();
  // A named world sprite's placeholder is made in the sprite's own colour.
  const bool bake = named && ask.use == PictureUse::WorldSprite;
  // The tinted colour also goes into the key through Rgb, so sprites of one name and size in
  // different colours do not share a texture.
  if (bake) fill = {fill.r * ask.tint.r, fill.g * ask.tint.g, fill.b * ask.tint.b, 1};
  out.color = fill;
  out.tintBaked = bake;
  const bool labelInside = named && (ask.use == PictureUse::WorldSprite || ask.use == PictureUse::Particle);
  if (named && !labelInside) out.label = ask.name;
  const int w = ask.w, h = ask.h;
  // Colour and label are set by now, so a box too small or too large for a texture can still be
  // filled with the plain colour.
  if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide) return out;
  // Canvas images keep a lighter edge than world shapes.
  const float edgeShade = ask.use == PictureUse::CanvasImage ? 0.6f : 0.55f;
  // The edge shade is not visible in the fill colour, so it needs its own bit. Without it a canvas
  // image and an inline sprite of equal size would share whichever edge was made first.
  const std::uint64_t extra = Rgb(fill) | (labelInside ? kLabelled : 0) | (ask.use == PictureUse::CanvasImage ? kCanvasEdge : 0);
  // The neutral look leaves the name out of the key, so all names share one texture per size and
  // kind of edge.
  const std::string_view keyName = named ? ask.name : std::string_view{};
  out.texture = cache_.Get({TextureKind::Sprite, keyName, w, h, extra}, [&]() -> Texture {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surf == nullptr) return {};
    const SDL_Color rgb = ToSdl(fill);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, rgb.r, rgb.g, rgb.b, 255));
    if (w >= 2 && h >= 2) {
      const SDL_Color edge = ToSdl({fill.r * edgeShade, fill.g * edgeShade, fill.b * edgeShade, 1});
      const SDL_Rect sides[4] = {{0, 0, w, 1}, {0, h - 1, w, 1}, {0, 0, 1, h}, {w - 1, 0, 1, h}};
      SDL_FillRects(surf, sides, 4, SDL_MapRGBA(surf->format, edge.r, edge.g, edge.b, 255));
    }
    if (labelInside && h >= 10 && w >= 12) {
      // The text size follows the height within 8 to 16: a box 50 high gets 11, one 20 high gets 8
      // and one 100 high gets 16.
      const int px = std::clamp(static_cast<int>(static_cast<float>(h) * 0.22f), 8, 16);
      if (SDL_Surface* label = text_.LabelSurface(std::string(ask.name), px, 7, static_cast<float>(w - 4), InkOn(fill))) {
        SDL_SetSurfaceBlendMode(label, SDL_BLENDMODE_BLEND);
        const int lw = std::min(label->w, w - 4);
        SDL_Rect dst{(w - lw) / 2, (h - label->h) / 2, lw, label->h};
        // A label wider than the box less two pixels a side is squeezed to fit. A plain blit
        // ignores the target's size and would cut the text off instead.
        if (lw < label->w) SDL_BlitScaled(label, nullptr, surf, &dst);
        else SDL_BlitSurface(label, nullptr, surf, &dst);
        SDL_FreeSurface(label);
      }
    }
    Texture t = Texture::FromSurface(ctx_.r, surf);
    SDL_FreeSurface(surf);
    return t;
  });
  if (out.texture != nullptr) out.part = {0, 0, w, h};
  return out;
}

}  // namespace engine::desktop
