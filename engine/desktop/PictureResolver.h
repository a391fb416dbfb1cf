#pragma once
// The one place where a sprite name becomes pixels. Every world sprite,
// canvas image, particle and inline sprite asks here what its name looks
// like at its size, and the answer comes from the first source that has
// the name:
//   1. pixels registered at run time under the name (SpritePictures: the
//      downloads), the part the registration names;
//   2. a placeholder: in the neutral look a plain shape, the same for every
//      name; in the named look (for developers) a shape in the name's
//      stable colour that carries the name.
// Each answer is a texture from the renderer's texture cache, made once
// per name and pixel size and copied from then on.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/TextPainter.h"
#include "engine/desktop/TextureCache.h"

namespace engine {
struct SpritePixels;
}

namespace engine::desktop {

// What asks for a picture.
enum class PictureUse { WorldSprite, CanvasImage, Particle, InlineSprite };

struct PictureAsk {
  std::string_view name;
  int w = 0, h = 0;  // the box it fills, in output pixels
  PictureUse use = PictureUse::CanvasImage;
  // A world sprite's colour: a named placeholder is made in it (copying a
  // texture in its own colour is the cheapest copy there is).
  Color tint{1, 1, 1, 1};
};

struct ResolvedPicture {
  const Texture* texture = nullptr;  // null: nothing to copy (too big or too small a box)
  SDL_Rect part{};                   // the part of the texture to copy
  bool picture = false;              // from a source with the name; false: a placeholder
  bool tintBaked = false;            // the ask's colour is in the texture already (alpha is not)
  Color color{1, 1, 1, 1};           // the placeholder's colour, for a box without a texture
  // A named placeholder's name for the caller to draw where it fits (a
  // canvas image, an inline sprite); empty when there is none to draw.
  std::string_view label;
};

class PictureResolver {
 public:
  PictureResolver(DrawContext& ctx, TextureCache& cache, TextPainter& text) : ctx_(ctx), cache_(cache), text_(text) {}

  ResolvedPicture Resolve(const PictureAsk& ask);

  void SetPlaceholderLook(PlaceholderLook look) { look_ = look; }
  PlaceholderLook placeholderLook() const { return look_; }
  // The neutral placeholder's colour.
  static Color NeutralColor();

  // Every name asked for while recording, and whether any source had it.
  void SetRecording(bool on) { recording_ = on; }
  const std::map<std::string, bool, std::less<>>& resolvedNames() const { return names_; }
  void ClearResolvedNames() { names_.clear(); }

  static constexpr int kMaxTextureSide = 4096;

 private:
  ResolvedPicture Registered(const PictureAsk& ask, const SpritePixels& pixels);
  ResolvedPicture Placeholder(const PictureAsk& ask);
  void Note(std::string_view name, bool picture);

  DrawContext& ctx_;
  TextureCache& cache_;
  TextPainter& text_;
  PlaceholderLook look_ = PlaceholderLook::Named;
  bool recording_ = false;
  std::map<std::string, bool, std::less<>> names_;
};

}  // namespace engine::desktop
