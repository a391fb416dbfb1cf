#pragma once
// The one place where a sprite name becomes pixels. Every world sprite,
// canvas image, particle and inline sprite asks here what its name looks
// like at its size, and the answer comes from the first source that has
// the name:
//   1. pixels registered at run time under the name (SpritePictures: the
//      downloads), the part the registration names;
//   2. the installed art catalogue (engine/art/InstalledArt.h): the
//      picture made at the pixel size it is drawn at, its shape kept unless
//      it stretches, a nine-sliced one at its design size on the canvas's
//      scale; a control's pressed or disabled picture for that state;
//   3. a placeholder: in the neutral look a plain shape, the same for every
//      name; in the named look (for developers) a shape in the name's
//      stable colour that carries the name. With a catalogue installed, a
//      name without a picture is said once in the log.
// Each answer is a texture from the renderer's texture cache, made once
// per name and pixel size and copied from then on.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/desktop/DrawContext.h"
#include "engine/art/ArtCatalogue.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/PictureMaker.h"
#include "engine/desktop/PictureSources.h"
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
  // Output pixels per canvas unit, for a nine-sliced picture's corners
  // (zero: the picture is stretched over the box instead).
  float unitPx = 0;
  // A control's state, for its pressed and disabled pictures.
  SelectionState state = SelectionState::Normal;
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
  // Where in the box the texture goes, as fractions of the box (0, 0 its
  // lower left): all of it unless the picture keeps its shape.
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  // Nine-slice borders in texture pixels (left, top, right, bottom), each
  // copied at one output pixel per texture pixel; all zero: not sliced.
  int slice[4] = {0, 0, 0, 0};
  bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
  // The control's state has a picture of its own, which this is (no state tint goes over it).
  bool stateShown = false;
};

class PictureResolver {
 public:
  PictureResolver(DrawContext& ctx, TextureCache& cache, TextPainter& text) : ctx_(ctx), cache_(cache), text_(text) {}

  // Looks at the installed art once per frame.
  void BeginFrame();
  ResolvedPicture Resolve(const PictureAsk& ask);

  // Off: the art catalogue is passed over and every name without
  // registered pixels is a placeholder.
  void SetArtShown(bool on) { artShown_ = on; }
  void SetPlaceholderLook(PlaceholderLook look) { look_ = look; }
  PlaceholderLook placeholderLook() const { return look_; }
  // The neutral placeholder's colour.
  static Color NeutralColor();

  // Every name asked for while recording, and whether any source had it;
  // and those of them a canvas asked for (an image or an inline sprite).
  void SetRecording(bool on) { recording_ = on; }
  const std::map<std::string, bool, std::less<>>& resolvedNames() const { return names_; }
  const std::set<std::string, std::less<>>& canvasNames() const { return canvasNames_; }
  void ClearResolvedNames() {
    names_.clear();
    canvasNames_.clear();
  }

  // Memory of the glyphs the art's sources keep (the textures are in the cache).
  std::size_t sourceBytes() const { return sources_.bytes(); }

  static constexpr int kMaxTextureSide = 4096;
  static constexpr std::size_t kMaxKnown = 4096;

 private:
  // A name's picture in the installed catalogue, looked up once per catalogue.
  struct Known {
    std::optional<art::Picture> picture;
    Vector2 design;
  };
  const Known& Look(std::string_view name);
  ResolvedPicture Registered(const PictureAsk& ask, const SpritePixels& pixels);
  ResolvedPicture Art(const PictureAsk& ask, std::string_view name, const Known& known);
  ResolvedPicture Placeholder(const PictureAsk& ask);
  void Note(const PictureAsk& ask, bool picture);

  DrawContext& ctx_;
  TextureCache& cache_;
  TextPainter& text_;
  PlaceholderLook look_ = PlaceholderLook::Neutral;
  bool artShown_ = true;
  bool recording_ = false;
  PictureSources sources_;
  PictureMaker maker_{sources_};
  std::shared_ptr<const art::ArtCatalogue> art_;
  std::uint64_t artGeneration_ = 0;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Known, NameHash, std::equal_to<>> known_;
  std::map<std::string, bool, std::less<>> names_;
  std::set<std::string, std::less<>> canvasNames_;
};

}  // namespace engine::desktop
