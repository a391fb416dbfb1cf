// The art catalogue's format: area files of pictures and patterns, what a
// name finds, and what is wrong with a file said in its problems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/art/ArtCatalogue.h"

using engine::art::ArtCatalogue;
using engine::art::Fit;
using engine::art::Layer;

namespace {

// The root has a viewBox but no width or height, so the 40 by 20 size can come from the viewBox
// alone.
constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)";

ArtCatalogue Load(const std::vector<ArtCatalogue::File>& files, std::vector<std::string>& problems) {
  return ArtCatalogue::Load(files, problems);
}

TEST(ArtCatalogueTest, APictureIsAGlyphAnSvgOrLayersWithTheirPlacing) {
  std::vector<std::string> problems;
  // Each file is a path and its text. Pictures name an SVG without the leading svg/ folder, so
  // "frame/panel.svg" finds the file given as "svg/frame/panel.svg".
  const ArtCatalogue art = Load(
      {{"svg/frame/panel.svg", kSquare},
       {"frame.json", R"({"pictures": {
          "shell": "🐚",
          "panel": {"svg": "frame/panel.svg", "slice": [8, 6, 8, 6], "pressed": "shell"},
          "chef": {"layers": ["🐻", {"glyph": "👒", "offset": [0.1, 0.4], "scale": 0.5, "rotate": 15,
                                     "tint": "#ff000080", "flip": "x", "opacity": 0.5},
                              {"picture": "shell", "scale": [0.3, 0.2]}],
                   "size": [100, 120], "fit": "stretch"}
        }})"}},
      problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  const auto shell = art.Find("shell");
  ASSERT_TRUE(shell);
  // A bare string is the short form of a picture with a single glyph layer. The size check comes
  // first and ends the test on failure, so the indexing below stays in range.
  ASSERT_EQ(shell->layers.size(), 1u);
  EXPECT_EQ(shell->layers[0].source, Layer::Source::Glyph);
  EXPECT_EQ(shell->layers[0].value, "🐚");
  // The entry names no fit, so this is the default.
  EXPECT_EQ(shell->fit, Fit::Contain);
  EXPECT_EQ(shell->area, "frame.json");

  const auto panel = art.Find("panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->layers[0].source, Layer::Source::Svg);
  EXPECT_TRUE(panel->sliced());
  // The neighbouring values are 8, so reading the slice in a shifted order would show here.
  EXPECT_FLOAT_EQ(panel->slice[1], 6);
  EXPECT_EQ(panel->pressed, "shell");
  EXPECT_EQ(art.SvgSize("frame/panel.svg"), (engine::Vector2{40, 20}));

  const auto chef = art.Find("chef");
  ASSERT_TRUE(chef);
  ASSERT_EQ(chef->layers.size(), 3u);
  const Layer& hat = chef->layers[1];
  EXPECT_EQ(hat.offset, (engine::Vector2{0.1f, 0.4f}));
  // A single number scales both axes alike, while the pair on the third layer sets them apart.
  EXPECT_EQ(hat.scale, (engine::Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(hat.rotate, 15);
  EXPECT_NEAR(hat.tint.r, 1, 1e-6);
  EXPECT_NEAR(hat.tint.g, 0, 1e-6);
  // The last two hex digits of the tint are its alpha: 80 is 128 of 255, about 0.502. It is kept
  // apart from opacity, which is checked on its own below.
  EXPECT_NEAR(hat.tint.a, 128.0f / 255, 1e-6);
  EXPECT_TRUE(hat.flipX);
  EXPECT_FALSE(hat.flipY);
  EXPECT_FLOAT_EQ(hat.opacity, 0.5f);
  EXPECT_EQ(chef->layers[2].source, Layer::Source::Picture);
  EXPECT_EQ(chef->layers[2].scale, (engine::Vector2{0.3f, 0.2f}));
  EXPECT_EQ(chef->size, (engine::Vector2{100, 120}));
  EXPECT_EQ(chef->fit, Fit::Stretch);
  // These files hold no patterns, so an unlisted name finds nothing; with a "*" pattern it would.
  EXPECT_FALSE(art.Find("nothing"));
}

TEST(ArtCatalogueTest, PatternsFillInWhatTheyMatchAndTheMostFixedOneWins) {
  std::vector<std::string> problems;
  // A pattern's rank is how much fixed text it has. For "Table12 Wooden", "Table* Wooden" has 12
  // fixed characters, "Table* {style}" has 6 and "*" has none, so the first of these wins. A word
  // caught in braces can be put into the picture's own text.
  const ArtCatalogue art = Load(
      {{"a.json", R"({"pictures": {"fish Bob": "🐡", "Table3 Wooden": "🟫"},
                      "patterns": [{"match": "{who} walking", "picture": {"layers": [{"picture": "fish {who}"}, "💨"]}},
                                   {"match": "Table* {style}", "picture": {"picture": "table {style}"}},
                                   {"match": "Table* Wooden", "picture": "🪵"},
                                   {"match": "*", "picture": "❓"}]})"},
       {"b.json", R"({"patterns": [{"match": "Table{n} Wooden", "picture": "🌳"}]})"}},
      problems);
  // "table {style}" cannot be checked before a name fills it in.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // firstLayer is the value of the first layer: the glyph itself, or the name of another picture
  // after the words are filled in.
  struct Case {
    const char* name;
    const char* firstLayer;
  };
  const Case cases[] = {
      {"fish Bob", "🐡"},              // its own entry before any pattern
      {"Bob walking", "fish Bob"},     // the word fills in the picture's text
      {"Table3 Wooden", "🟫"},
      {"Table12 Wooden", "🪵"},        // "Table* Wooden" and "Table{n} Wooden" tie: the first file's
      {"Table12 American", "table American"},
      {"walking", "❓"},               // " walking" needs its space
      {"anything", "❓"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = art.Find(c.name);
    // Ends the whole test when a name finds nothing, since the next check reads through the
    // result.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->layers.front().value, c.firstLayer);
  }
  std::map<std::string, std::string> words;
  // The first placeholder takes as little as it can, up to the first underscore, and the last one
  // takes the rest, underscores included.
  EXPECT_TRUE(ArtCatalogue::Match("{a}_{b}", "shell_icon_big", &words));
  EXPECT_EQ(words["a"], "shell");
  EXPECT_EQ(words["b"], "icon_big");
  // The fixed part "recipe_" has to be there in full, and "recipes" has no underscore. The words
  // may be left out with a null pointer.
  EXPECT_FALSE(ArtCatalogue::Match("recipe_*", "recipes", nullptr));
}

TEST(ArtCatalogueTest, WhatIsWrongIsSkippedAndSaidWithItsFileAndName) {
  struct Case {
    const char* file;
    const char* problem;  // a part of the one problem said
  };
  // Each entry is broken in one way. The references are checked across the whole catalogue too: a
  // missing SVG, a missing picture, and a and b that are made of each other.
  const Case cases[] = {
      {R"([1, 2])", "a.json: not a JSON object"},
      {R"({"pictures": {"a": "🐚"}, "colors": {}})", "unknown field \"colors\""},
      {R"({"pictures": {"a": {"glyph": "🐚", "svg": "x.svg"}}})", "\"a\": a layer with more than one source"},
      {R"({"pictures": {"a": {"offset": [1, 2]}}})", "\"a\": a layer without"},
      {R"({"pictures": {"a": {"glyph": "🐚", "tint": "red"}}})", "tint is not"},
      {R"({"pictures": {"a": {"glyph": "🐚", "flip": "z"}}})", "flip is not"},
      {R"({"pictures": {"a": {"glyph": "🐚", "opacity": 2}}})", "opacity is not between 0 and 1"},
      {R"({"pictures": {"a": {"glyph": "🐚", "scale": [1]}}})", "scale is not a pair"},
      {R"({"pictures": {"a": {"glyph": "🐚", "fit": "cover"}}})", "fit is not"},
      {R"({"pictures": {"a": {"glyph": "🐚", "slice": [1, 2, 3]}}})", "slice is not four numbers"},
      {R"({"pictures": {"a": {"glyph": "🐚", "colour": "#ffffff"}}})", "unknown field \"colour\""},
      {R"({"pictures": {"a": {"svg": "missing.svg"}}})", "no file svg/missing.svg"},
      {R"({"pictures": {"a": {"picture": "b"}}})", "no picture \"b\""},
      {R"({"pictures": {"a": {"glyph": "🐚", "pressed": "b"}}})", "no picture \"b\""},
      {R"({"pictures": {"a": {"picture": "b"}, "b": {"picture": "a"}}})", "is made of itself"},
      {R"({"patterns": [{"picture": "🐚"}]})", "needs a \"match\""},
      {R"({"pictures": {"a": {"layers": [], "glyph": "🐚"}}})", "\"layers\" is not a list of layers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> problems;
    const ArtCatalogue art = Load({{"a.json", c.file}}, problems);
    // An empty list has no front, so this has to stop the test before the next check. The other
    // checks look at the first problem said.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
  // A name in two files is kept from the first file and said for the second.
  std::vector<std::string> problems;
  // b.json is handed over first, yet a.json keeps the name: files are taken in the order of their
  // paths, not of the list. The same entry is therefore found however the files were gathered.
  const ArtCatalogue art = Load({{"b.json", R"({"pictures": {"a": "🐡"}})"}, {"a.json", R"({"pictures": {"a": "🐚"}})"}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "b.json: \"a\" is in a.json already");
  EXPECT_EQ(art.Find("a")->layers[0].value, "🐚");
  // An SVG without a size is said too.
  problems.clear();
  // The root has neither a viewBox nor a width and height, so there is nothing to take a size
  // from. The catalogue itself is not needed here, just the problem.
  Load({{"svg/x.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("svg/x.svg"), std::string::npos);
}

}  // namespace
