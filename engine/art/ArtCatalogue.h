#pragma once
// The art catalogue: what every sprite and image name looks like, read
// from the area files of content/art/ (one JSON file per area of the game)
// and the SVG files beside them (content/art/svg/...).
//
// An area file:
//   {
//     "pictures": { "NAME": PICTURE, ... },
//     "patterns": [ { "match": "Table{n} Wooden", "picture": PICTURE }, ... ]
//   }
// PICTURE is a text (one colour emoji glyph, e.g. "🐚") or an object: the
// fields of one LAYER, or "layers": [LAYER, ...] drawn first to last, and
//   "size": [w, h]     its design size (default: its first layer's own size);
//   "fit": "contain"   keeps that shape inside the box it is drawn in
//                      (the default), "stretch" fills the box (its glyph
//                      layers keep their shape all the same);
//   "slice": [l, t, r, b]  nine-slice borders in design units: the corners
//                      keep their size (a canvas unit per design unit), the
//                      edges and middle stretch;
//   "pressed", "disabled": the names of the pictures a control shows in
//                      those states.
// LAYER is a text (a glyph) or an object with one source:
//   "glyph": "🐙"      colour emoji of Noto Color Emoji;
//   "svg": "frame/panel.svg"  an SVG file under content/art/svg/;
//   "picture": "NAME"  another picture of the catalogue;
// and, all optional: "offset": [x, y] (fractions of the picture's box from
// its centre, y up), "scale": s or [sx, sy] (of the box), "rotate": degrees
// (counter-clockwise), "tint": "#rrggbb" or "#rrggbbaa" (multiplies),
// "flip": "x", "y" or "xy", "opacity": 0..1.
//
// A name is looked up among the pictures first; else the patterns: "*"
// matches any run of characters, "{word}" too and hands what it matched to
// the picture's texts, where "{word}" is replaced by it. Of the patterns
// that match, the one with the most fixed characters wins (the first one,
// files in name order, on a tie).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::art {

struct Layer {
  enum class Source { Glyph, Svg, Picture };
  Source source = Source::Glyph;
  std::string value;         // the glyph's text, the SVG's path under svg/, the picture's name
  Vector2 offset{0, 0};      // fractions of the picture's box from its centre, y up
  Vector2 scale{1, 1};       // of the picture's box
  float rotate = 0;          // degrees, counter-clockwise
  Color tint{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  float opacity = 1;
};

enum class Fit { Contain, Stretch };

struct Picture {
  std::vector<Layer> layers;
  Vector2 size{0, 0};  // design size; zero: the first layer's own
  Fit fit = Fit::Contain;
  float slice[4] = {0, 0, 0, 0};  // left, top, right, bottom in design units
  std::string pressed, disabled;
  std::string area;  // the file it came from

  bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
};

class ArtCatalogue {
 public:
  // A file of content/art/ by its path there ("frame.json", "svg/frame/panel.svg").
  struct File {
    std::string path;
    std::string text;
  };

  // Reads the area files (*.json) and keeps the SVG files (svg/...). What
  // is wrong is skipped and said in `problems`, one line each.
  static ArtCatalogue Load(const std::vector<File>& files, std::vector<std::string>& problems);

  // The picture of a name: its own entry, else the best pattern's with
  // what the pattern matched filled in; nothing when neither has it.
  std::optional<Picture> Find(std::string_view name) const;
  // The text of an SVG file (its path under svg/), or null.
  const std::string* Svg(std::string_view path) const;
  // An SVG's own size (its viewBox, else its width and height), or zero.
  Vector2 SvgSize(std::string_view path) const;

  // Every picture with a name of its own, and the patterns in the order they are tried on a tie.
  const std::map<std::string, Picture, std::less<>>& pictures() const { return pictures_; }
  struct Pattern {
    std::string match;
    Picture picture;
    std::size_t fixed = 0;  // characters that are not wildcards
  };
  const std::vector<Pattern>& patterns() const { return patterns_; }
  // Whether a pattern matches a name; its words' matches in `words`.
  static bool Match(std::string_view pattern, std::string_view name, std::map<std::string, std::string>* words);

 private:
  struct SvgFile {
    std::string text;
    Vector2 size;
  };
  std::map<std::string, Picture, std::less<>> pictures_;
  std::vector<Pattern> patterns_;
  std::map<std::string, SvgFile, std::less<>> svgs_;
};

}  // namespace engine::art
