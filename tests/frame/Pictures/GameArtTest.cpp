// The game's art catalogue (content/art/) loads whole: every file reads
// without a problem, every glyph is in the emoji font and draws, every SVG
// parses and draws something, and every picture is made from its layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/art/ArtCatalogue.h"
#include "engine/desktop/PictureMaker.h"
#include "engine/desktop/PictureSources.h"
#include "frame/Pictures/GameArt.h"

namespace {

using engine::art::Layer;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

// What is wrong with one picture's layers (those that name a pattern's word aside).
void CheckLayers(const engine::art::ArtCatalogue& art, engine::desktop::PictureSources& sources,
                 const std::string& where, const engine::art::Picture& picture, std::vector<std::string>& failures) {
  for (const Layer& layer : picture.layers) {
    if (layer.value.find('{') != std::string::npos) continue;
    if (layer.source == Layer::Source::Glyph) {
      if (!sources.HasGlyphs(layer.value)) failures.push_back(where + ": \"" + layer.value + "\" is not in the emoji font");
      else if (sources.Glyph(layer.value) == nullptr) failures.push_back(where + ": the font draws nothing for \"" + layer.value + "\"");
    } else if (layer.source == Layer::Source::Svg) {
      const std::string* text = art.Svg(layer.value);
      const engine::Vector2 size = art.SvgSize(layer.value);
      if (text == nullptr) continue;  // a problem of the catalogue already
      const engine::art::Pixmap drawn =
          engine::desktop::PictureSources::Svg(*text, std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)));
      if (drawn.CountVisible() == 0) failures.push_back(where + ": svg/" + layer.value + " does not parse or draws nothing");
    }
  }
}

TEST(GameArtTest, EveryPictureOfTheCatalogueLoads) {
  const auto art = GameArt::Catalogue();
  ASSERT_TRUE(art);
  EXPECT_TRUE(GameArt::Problems().empty()) << Lines(GameArt::Problems());
  ASSERT_FALSE(art->pictures().empty());
  engine::desktop::PictureSources sources;
  engine::desktop::PictureMaker maker(sources);
  std::vector<std::string> failures;
  for (const auto& [name, picture] : art->pictures()) {
    const std::string where = picture.area + ": \"" + name + "\"";
    CheckLayers(*art, sources, where, picture, failures);
    const engine::Vector2 design = maker.DesignSize(*art, picture);
    if (design.x <= 0 || design.y <= 0) {
      failures.push_back(where + ": has no size of its own");
      continue;
    }
    // At a size a phone would show it: its longer side 96 pixels.
    const float k = 96.0f / std::max(design.x, design.y);
    const engine::art::Pixmap made = maker.Make(*art, picture, std::max(1, static_cast<int>(design.x * k)),
                                                std::max(1, static_cast<int>(design.y * k)));
    if (made.CountVisible() == 0) failures.push_back(where + ": draws nothing");
  }
  for (const auto& pattern : art->patterns()) {
    CheckLayers(*art, sources, pattern.picture.area + ": pattern \"" + pattern.match + "\"", pattern.picture, failures);
  }
  EXPECT_TRUE(failures.empty()) << Lines(failures);
}

}  // namespace
