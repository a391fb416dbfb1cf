#pragma once
// Text as the window draws it: DejaVu Sans through SDL_ttf, each run made
// into a texture once per text, size and colour (in its own colour, because
// tinting a texture as it is copied is slow on the software renderer) and
// kept in the texture cache. A light text carries a thin dark outline, so
// it reads on a light picture as on a dark one; the outline lies around the
// text's own box (the texture's content). One routine shrinks a text to fit
// a width, and one rule picks a dark or a light ink over a colour.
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
  // when drawn); null when nothing can be drawn. Its content() is the
  // text's own box, inside the outline of a light text.
  const Texture* Run(const std::string& text, int px, Color ink);
  // Draws a text texture with its text's top-left corner at p, its width
  // along dirX and its height along dirY (unit vectors), the text's box w x
  // h pixels (an outline around it), at the alpha of c.
  void Draw(const Texture& t, SDL_FPoint p, SDL_FPoint dirX, SDL_FPoint dirY, float w, float h, Color c);
  // The text's own size in a texture of Run.
  static float Width(const Texture& t);
  static float Height(const Texture& t);
  // The outline of a light text.
  static Color OutlineColor() { return {0.07f, 0.23f, 0.33f, 0.85f}; }
  static bool Outlined(Color ink);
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
  std::map<int, _TTF_Font*> outlineFonts_;  // by size: the same font drawing its outline
  _TTF_Font* OutlineFont(int px, int outline);
};

}  // namespace engine::desktop
