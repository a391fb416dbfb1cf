#pragma once
// Where the art's pixels come from: colour emoji glyphs of the Noto Color
// Emoji font through SDL_ttf (the font holds 128-pixel colour bitmaps; any
// point size gives those), and our own SVG files through SDL_image. Both
// work headless and on the software renderer. Glyphs are kept once
// rendered (a bounded few); SVGs are rasterised at the size asked.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/art/Pixmap.h"

struct _TTF_Font;

namespace engine::desktop {

class PictureSources {
 public:
  PictureSources() = default;
  ~PictureSources();
  PictureSources(const PictureSources&) = delete;
  PictureSources& operator=(const PictureSources&) = delete;

  // The font file the glyphs come from (Noto Color Emoji unless set).
  static const std::string& emojiFontPath();
  static void SetEmojiFontPath(std::string path);

  // A glyph (or a sequence the font draws as one, such as a flag or a
  // joined emoji) as the font draws it, 128 pixels high; null when the font
  // cannot be opened or draws nothing for it.
  const art::Pixmap* Glyph(std::string_view text);
  // Whether the font has every character of the text (the joiners and
  // variation selectors of emoji sequences aside).
  bool HasGlyphs(std::string_view text);
  // An SVG drawn to fit w x h pixels, keeping its shape (the other side
  // comes out smaller); empty when it does not parse.
  static art::Pixmap Svg(const std::string& text, int w, int h);

  // Memory of the glyphs kept.
  std::size_t bytes() const { return bytes_; }

  static constexpr std::size_t kMaxGlyphs = 48;

 private:
  _TTF_Font* Font();

  bool ttfInit_ = false;
  bool fontFailed_ = false;
  _TTF_Font* font_ = nullptr;
  std::map<std::string, art::Pixmap, std::less<>> glyphs_;
  std::size_t bytes_ = 0;
};

}  // namespace engine::desktop
