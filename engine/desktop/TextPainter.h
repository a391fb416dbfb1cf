#pragma once
// Text as the window draws it: DejaVu Sans through SDL_ttf, each run made
// into a texture once per text, size and colour (in its own colour, because
// tinting a texture as it is copied is slow on the software renderer) and
// kept in the texture cache. One routine shrinks a text to fit a width, and
// one rule picks a dark or a light ink over a colour.
#include <functional>
#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/TextureCache.h"

struct _TTF_Font;

namespace engine::desktop {

// Dark ink over a light colour, light over a dark one (alpha kept from `over`).
Color InkOn(Color over);

// The largest size from `px` down to `minPx` at which a text fits `maxWidth`
// pixels, given its width at a size: each try shrinks the size in
// proportion to the overflow. Below minPx the caller squeezes the text.
int FitTextSize(int px, int minPx, float maxWidth, const std::function<float(int px)>& widthAt);

class TextPainter {
 public:
  TextPainter(DrawContext& ctx, TextureCache& cache) : ctx_(ctx), cache_(cache) {}
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // The font at a pixel size; null (and one warning) when SDL_ttf or the font cannot be opened.
  _TTF_Font* Font(int px);
  // A texture of the text at a pixel size in a colour (its alpha is applied
  // when drawn); null when nothing can be drawn.
  const Texture* Run(const std::string& text, int px, Color ink);
  // Draws a text texture with its top-left corner at p, its width along
  // dirX and its height along dirY (unit vectors), w x h pixels, at the alpha of c.
  void Draw(const Texture& t, SDL_FPoint p, SDL_FPoint dirX, SDL_FPoint dirY, float w, float h, Color c);
  // A one-line label centred at c, no wider than maxWidth pixels: the size
  // shrinks to fit, down to minPx, and below that the text is squeezed.
  void DrawLabel(const std::string& text, SDL_FPoint c, float maxWidth, int px, int minPx, Color color);
  // The same label as a surface to bake into a picture (the caller frees
  // it); null when nothing can be drawn.
  SDL_Surface* LabelSurface(const std::string& text, int px, int minPx, float maxWidth, Color ink);

 private:
  DrawContext& ctx_;
  TextureCache& cache_;
  bool ttfInit_ = false;
  bool fontFailed_ = false;
  std::map<int, _TTF_Font*> fonts_;
};

}  // namespace engine::desktop
