/*
 * Turns strings into textures with SDL_ttf and copies them to the renderer. Run asks the cache for
 * a texture by text, size and colour and renders on a miss, with fonts from Font and OutlineFont,
 * which keep one handle per size until the destructor. DrawLabel runs the text at each size
 * FitTextSize tries and hands the last result to Draw, which widens the box by an outline and
 * places it. LabelSurface fits in the same way, but measures without rendering and bypasses the
 * cache.
 */
#include "engine/desktop/TextPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/desktop/Palette.h"
#include "engine/ui/TextMeasure.h"

namespace engine::desktop {

Color InkOn(Color over) {
  return Luminance(over) > 0.55f ? Color{0.08f, 0.08f, 0.1f, over.a} : Color{1, 1, 1, over.a};
}

// The width is measured again after each cut, because glyph widths do not scale exactly with the
// size. At 40 px, a width of 160 against a maxWidth of 100 gives 40 * 100 / 160 = 25 as the next
// size to try. A width of 0, which the callers here report for a text they cannot draw or measure,
// ends the loop and keeps it out of the division.
int FitTextSize(int px, int minPx, float maxWidth, const std::function<float(int)>& widthAt) {
  float w = widthAt(px);
  while (w > maxWidth && px > minPx && w > 0) {
    px = std::max(minPx, static_cast<int>(static_cast<float>(px) * maxWidth / w));
    w = widthAt(px);
  }
  return px;
}

bool TextPainter::Outlined(Color ink) { return Luminance(ink) > 0.75f; }

float TextPainter::Width(const Texture& t) { return static_cast<float>(t.content().w); }
float TextPainter::Height(const Texture& t) { return static_cast<float>(t.content().h); }

// Fonts must be closed before TTF_Quit takes the library down. TTF_Quit is owed only when TTF_Init
// succeeded here.
TextPainter::~TextPainter() {
  for (auto& [size, f] : fonts_) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  for (auto& [size, f] : outlineFonts_) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  if (ttfInit_) TTF_Quit();
}

// The first failure at any size sets fontFailed_, and from then on every size gets null, even one
// opened before. That is what keeps the warning from repeating on each text.
TTF_Font* TextPainter::Font(int px) {
  if (fontFailed_) return nullptr;
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      fontFailed_ = true;
      Log::Warning(std::string("Renderer: SDL_ttf could not start (") + TTF_GetError() + "); no text is drawn.");
      return nullptr;
    }
    ttfInit_ = true;
  }
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(FontMetrics::fontPath().c_str(), px);
  if (f == nullptr) {
    fontFailed_ = true;
    Log::Warning("Renderer: the font " + FontMetrics::fontPath() + " could not be opened; no text is drawn.");
    return nullptr;
  }
  fonts_.emplace(px, f);
  return f;
}

// Needs a handle of its own, because TTF_SetFontOutline changes everything the font renders
// afterwards. The map goes by size alone, which works because Run derives the outline from the
// size. A null is stored too, so a failed open is not repeated and the text goes without its ring.
TTF_Font* TextPainter::OutlineFont(int px, int outline) {
  auto it = outlineFonts_.find(px);
  if (it != outlineFonts_.end()) return it->second;
  TTF_Font* f = Font(px) != nullptr ? TTF_OpenFont(FontMetrics::fontPath().c_str(), px) : nullptr;
  if (f != nullptr) TTF_SetFontOutline(f, outline);
  outlineFonts_.emplace(px, f);
  return f;
}

const Texture* TextPainter::Run(const std::string& text, int px, Color ink) {
  if (text.empty() || px < 1) return nullptr;
  const SDL_Color rgb = ToSdl(ink);
  // Alpha stays out of the key, so a fading text keeps finding one texture. Red 255, green 128,
  // blue 0 packs to 0xFF8000.
  const std::uint64_t colour = (std::uint64_t{rgb.r} << 16) | (std::uint64_t{rgb.g} << 8) | std::uint64_t{rgb.b};
  return cache_.Get({TextureKind::Text, text, px, 0, colour}, [&]() -> Texture {
    TTF_Font* f = Font(px);
    if (f == nullptr) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255});
    if (s == nullptr) return {};
    // A sixteenth of the size, but at least one pixel: 40 px gives 2.5, rounded to 3, and 6 px
    // gives 0, raised to 1.
    const int outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(px) / 16.0f)));
    TTF_Font* around = Outlined(ink) ? OutlineFont(px, outline) : nullptr;
    SDL_Surface* ring = around != nullptr ? TTF_RenderUTF8_Blended(around, text.c_str(), ToSdl(OutlineColor())) : nullptr;
    if (ring != nullptr) {
      // The text over its outline, the text where it lies without one.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_Rect at{outline, outline, s->w, s->h};
      SDL_BlitSurface(s, nullptr, ring, &at);
      Texture t = Texture::FromSurface(ctx_.r, ring);
      // Width and Height read this box, so fitting and centring ignore the ring.
      t.SetContent({outline, outline, s->w, s->h});
      SDL_FreeSurface(ring);
      SDL_FreeSurface(s);
      return t;
    }
    Texture t = Texture::FromSurface(ctx_.r, s);
    SDL_FreeSurface(s);
    return t;
  });
}

void TextPainter::Draw(const Texture& t, SDL_FPoint p, SDL_FPoint dirX, SDL_FPoint dirY, float w, float h, Color c) {
  const SDL_Color col = ToSdl(c);
  if (col.a == 0) return;
  SDL_SetTextureAlphaMod(t.sdl(), col.a);
  // The outline around the text's box, at the same scale.
  const SDL_Rect box = t.content();
  if (box.x > 0 || box.y > 0) {
    // The w and h passed in mean the content box, so the whole texture is scaled by the same
    // factors. With content {2, 2, 100, 20} in a texture 104 wide, drawn 50 wide, kx is 0.5: p
    // moves back 1 pixel along dirX and w becomes 52.
    const float kx = box.w > 0 ? w / static_cast<float>(box.w) : 1, ky = box.h > 0 ? h / static_cast<float>(box.h) : 1;
    p = Sub(Sub(p, Scale(dirX, static_cast<float>(box.x) * kx)), Scale(dirY, static_cast<float>(box.y) * ky));
    w = static_cast<float>(t.width()) * kx;
    h = static_cast<float>(t.height()) * ky;
  }
  // For unit vectors these two tests are enough: both axes then lie along the screen's, with
  // neither a turn nor a mirroring.
  if (std::fabs(dirX.x - 1) < 1e-3f && std::fabs(dirY.y - 1) < 1e-3f) {
    const SDL_FRect dst{p.x, p.y, w, h};
    ctx_.CopyF(t.sdl(), nullptr, dst);
  } else {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_FPoint pr = Add(p, Scale(dirX, w));
    const SDL_FPoint pb = Add(p, Scale(dirY, h));
    const SDL_FPoint prb = Add(pr, Scale(dirY, h));
    const SDL_Vertex v[4] = {Vertex(p, white, {0, 0}), Vertex(pr, white, {1, 0}), Vertex(prb, white, {1, 1}),
                             Vertex(pb, white, {0, 1})};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx_.Geometry(t.sdl(), v, 4, idx, 6);
  }
  ++ctx_.stats.textRuns;
}

void TextPainter::DrawLabel(const std::string& text, SDL_FPoint c, float maxWidth, int px, int minPx, Color color) {
  if (text.empty() || maxWidth < 4) return;
  px = FitTextSize(px, minPx, maxWidth, [&](int size) {
    const Texture* t = Run(text, size, color);
    return t != nullptr ? Width(*t) : 0.0f;
  });
  // The last size tried is already in the cache, so this finds it rather than rendering again.
  const Texture* t = Run(text, px, color);
  if (t == nullptr) return;
  const float w = std::min(Width(*t), maxWidth);
  const float h = Height(*t);
  Draw(*t, {std::round(c.x - w / 2), std::round(c.y - h / 2)}, {1, 0}, {0, 1}, w, h, color);
}

// Nothing is squeezed here: a text too long even at minPx comes back wider than maxWidth. It also
// gets no outline, however light the ink.
SDL_Surface* TextPainter::LabelSurface(const std::string& text, int px, int minPx, float maxWidth, Color ink) {
  if (Font(px) == nullptr) return nullptr;
  px = FitTextSize(px, minPx, maxWidth, [&](int size) {
    int w = 0, h = 0;
    TTF_Font* f = Font(size);
    return f != nullptr && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
  });
  TTF_Font* f = Font(px);
  return f != nullptr ? TTF_RenderUTF8_Blended(f, text.c_str(), ToSdl(ink)) : nullptr;
}

}  // namespace engine::desktop
