/*
 * Produces pixmaps from two kinds of source: text rendered with the emoji font, and SVG text
 * rasterised by SDL_image. Glyph opens the font through Font on first need and keeps what it
 * renders, blanks included, while Svg keeps nothing and needs no object. Both pass their SDL
 * surface through FromSurface, which turns it into a pixmap and leaves the surface for the caller
 * to free.
 */
#include "engine/desktop/PictureSources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine::desktop {

namespace {

// One path serves every PictureSources, and being a local static it is ready whenever it is first
// asked for.
std::string& FontPath() {
  static std::string path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  return path;
}

// A surface's pixels as a pixmap (any format SDL can convert).
art::Pixmap FromSurface(SDL_Surface* s) {
  if (s == nullptr) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return {};
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  art::Pixmap out = art::Pixmap::FromRgba(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

const std::string& PictureSources::emojiFontPath() { return FontPath(); }
// Takes effect only for objects that have not tried the font yet, since Font keeps the opened font
// or the failure.
void PictureSources::SetEmojiFontPath(std::string path) { FontPath() = std::move(path); }

PictureSources::~PictureSources() {
  // The font must be closed while SDL_ttf is still running. TTF_Init is counted, so the quit below
  // undoes only this object's start.
  if (font_ != nullptr) TTF_CloseFont(font_);
  if (ttfInit_) TTF_Quit();
}

TTF_Font* PictureSources::Font() {
  // A failure is remembered, so the warning is logged once and not at each glyph.
  if (font_ != nullptr || fontFailed_) return font_;
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      fontFailed_ = true;
      Log::Warning(std::string("Pictures: SDL_ttf could not start (") + TTF_GetError() + "); no emoji are drawn.");
      return nullptr;
    }
    ttfInit_ = true;
  }
  font_ = TTF_OpenFont(FontPath().c_str(), 109);
  if (font_ == nullptr) {
    fontFailed_ = true;
    Log::Warning("Pictures: the emoji font " + FontPath() + " could not be opened; no emoji are drawn.");
  }
  return font_;
}

const art::Pixmap* PictureSources::Glyph(std::string_view text) {
  if (text.empty()) return nullptr;
  if (auto it = glyphs_.find(text); it != glyphs_.end()) return it->second.empty() ? nullptr : &it->second;
  TTF_Font* f = Font();
  if (f == nullptr) return nullptr;
  // Emptying the store ends every pointer handed out earlier, so a caller must finish with a glyph
  // before asking for another.
  if (glyphs_.size() >= kMaxGlyphs) {
    glyphs_.clear();
    bytes_ = 0;
  }
  const std::string s(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  art::Pixmap glyph = FromSurface(surface);
  if (surface != nullptr) SDL_FreeSurface(surface);
  // A character the font lacks draws as nothing at all.
  if (glyph.CountVisible() == 0) glyph = {};
  // Counted before the move on the next line empties the pixmap.
  bytes_ += glyph.px.size() * sizeof(float);
  auto& kept = glyphs_.emplace(s, std::move(glyph)).first->second;
  return kept.empty() ? nullptr : &kept;
}

bool PictureSources::HasGlyphs(std::string_view text) {
  TTF_Font* f = Font();
  if (f == nullptr || text.empty()) return false;
  for (std::size_t at = 0; at < text.size();) {
    // Moves at past the character it reads, which is what advances the loop.
    const Uint32 cp = utf8::NextCodePoint(text, at);
    // Joiners and variation selectors shape a sequence; they have no picture of their own.
    if (cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E) continue;
    if (TTF_GlyphIsProvided32(f, cp) == 0) return false;
  }
  return true;
}

art::Pixmap PictureSources::Svg(const std::string& text, int w, int h) {
  if (text.empty() || w <= 0 || h <= 0) return {};
  // The stream reads the text in place, so the text must last until the close below.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (rw == nullptr) return {};
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  // The SVG loader does not close the stream itself.
  SDL_RWclose(rw);
  art::Pixmap out = FromSurface(s);
  if (s != nullptr) SDL_FreeSurface(s);
  return out;
}

}  // namespace engine::desktop
