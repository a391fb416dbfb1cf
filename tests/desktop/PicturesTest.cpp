// The art's pictures as the renderer makes them: emoji glyphs and SVG
// files, stacked in layers with their placing, nine-sliced panels whose
// corners keep their size, made once per picture and size into a texture
// cache whose memory stays within its bound.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/art/ArtCatalogue.h"
#include "engine/art/InstalledArt.h"
#include "engine/art/Pixmap.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/PictureResolver.h"
#include "engine/desktop/PictureMaker.h"
#include "engine/desktop/PictureSources.h"
#include "engine/desktop/TextPainter.h"
#include "engine/desktop/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/desktop/DesktopTestSupport.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::Over;
using engine::Color;
using engine::art::ArtCatalogue;
using engine::art::Pixmap;
using engine::desktop::Picture;
using engine::desktop::Rgba;

namespace {

// Left half red, right half blue.
constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">
  <rect width="20" height="40" fill="#ff0000"/><rect x="20" width="20" height="40" fill="#0000ff"/></svg>)";
// Top half red, bottom half blue.
constexpr const char* kTopRed = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">
  <rect width="40" height="20" fill="#ff0000"/><rect y="20" width="40" height="20" fill="#0000ff"/></svg>)";
constexpr const char* kWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><rect width="40" height="40" fill="#ffffff"/></svg>)";
// A 60 x 60 panel: dark 20 x 20 corners, a light rest.
constexpr const char* kPanel = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 60">
  <rect width="60" height="60" fill="#f0f0f0"/>
  <rect width="20" height="20" fill="#202020"/><rect x="40" width="20" height="20" fill="#202020"/>
  <rect y="40" width="20" height="20" fill="#202020"/><rect x="40" y="40" width="20" height="20" fill="#202020"/></svg>)";

std::shared_ptr<ArtCatalogue> TestArt(const std::string& pictures) {
  std::vector<std::string> problems;
  auto art = std::make_shared<ArtCatalogue>(ArtCatalogue::Load(
      {{"svg/halves.svg", kHalves},
       {"svg/top.svg", kTopRed},
       {"svg/white.svg", kWhite},
       {"svg/panel.svg", kPanel},
       {"test.json", R"({"pictures": {)" + pictures + "}}"}},
      problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  return art;
}

// A made pixel's straight colour.
Color At(const Pixmap& p, float fx, float fy) {
  const float* px = p.At(static_cast<int>(fx * static_cast<float>(p.w)), static_cast<int>(fy * static_cast<float>(p.h)));
  const float a = px[3];
  return a > 0 ? Color{px[0] / a, px[1] / a, px[2] / a, a} : Color{0, 0, 0, 0};
}
bool Close(Color got, Color want, float tolerance = 0.08f) {
  return std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
         std::fabs(got.b - want.b) <= tolerance && std::fabs(got.a - want.a) <= tolerance;
}
std::string Show(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kClear{0, 0, 0, 0};

TEST(PictureMakerTest, LayersAreDrawnWithTheirPlacing) {
  struct Probe {
    float fx, fy;  // fractions of the picture, from its top left
    Color want;
  };
  struct Case {
    const char* what;
    const char* picture;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"plain", R"({"svg": "halves.svg"})", {{0.25f, 0.5f, kRed}, {0.75f, 0.5f, kBlue}}},
      {"flipped across", R"({"svg": "halves.svg", "flip": "x"})", {{0.25f, 0.5f, kBlue}, {0.75f, 0.5f, kRed}}},
      {"flipped upside down", R"({"svg": "top.svg", "flip": "y"})", {{0.5f, 0.25f, kBlue}, {0.5f, 0.75f, kRed}}},
      {"turned a quarter counter-clockwise", R"({"svg": "halves.svg", "rotate": 90})",
       {{0.5f, 0.75f, kRed}, {0.5f, 0.25f, kBlue}}},
      {"half size to the right", R"({"svg": "halves.svg", "scale": 0.5, "offset": [0.25, 0]})",
       {{0.1f, 0.5f, kClear}, {0.6f, 0.5f, kRed}, {0.9f, 0.5f, kBlue}, {0.75f, 0.1f, kClear}}},
      {"raised", R"({"svg": "halves.svg", "scale": 0.5, "offset": [0, 0.25]})",
       {{0.4f, 0.25f, kRed}, {0.4f, 0.75f, kClear}}},
      {"tinted", R"({"svg": "white.svg", "tint": "#00ff00"})", {{0.5f, 0.5f, {0, 1, 0, 1}}}},
      {"faded", R"({"svg": "white.svg", "opacity": 0.5})", {{0.5f, 0.5f, {1, 1, 1, 0.5f}}}},
      {"a see-through tint fades too", R"({"svg": "white.svg", "tint": "#ff000080"})", {{0.5f, 0.5f, {1, 0, 0, 0.5f}}}},
      {"layers over each other", R"({"layers": [{"svg": "halves.svg"}, {"svg": "white.svg", "scale": [0.5, 1], "offset": [-0.25, 0]}]})",
       {{0.25f, 0.5f, {1, 1, 1, 1}}, {0.75f, 0.5f, kBlue}}},
      {"a picture of pictures", R"({"layers": [{"picture": "white"}, {"picture": "halves", "scale": 0.5}]})",
       {{0.1f, 0.1f, {1, 1, 1, 1}}, {0.4f, 0.5f, kRed}, {0.6f, 0.5f, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto art = TestArt(std::string(R"("white": {"svg": "white.svg"}, "halves": {"svg": "halves.svg"}, "it": )") + c.picture);
    engine::desktop::PictureSources sources;
    engine::desktop::PictureMaker maker(sources);
    const auto picture = art->Find("it");
    ASSERT_TRUE(picture);
    const Pixmap made = maker.Make(*art, *picture, 80, 80);
    ASSERT_EQ(made.w, 80);
    for (const Probe& p : c.probes) {
      const Color got = At(made, p.fx, p.fy);
      EXPECT_TRUE(Close(got, p.want)) << "at " << p.fx << ", " << p.fy << ": " << Show(got);
    }
  }
}

TEST(PictureMakerTest, AGlyphIsTheEmojiInItsColoursKeepingItsShape) {
  auto art = TestArt(R"("octopus": "🐙", "not an emoji": "A", "wide octopus": {"glyph": "🐙", "fit": "stretch"},
                        "wide halves": {"svg": "halves.svg", "fit": "stretch"})");
  engine::desktop::PictureSources sources;
  engine::desktop::PictureMaker maker(sources);
  EXPECT_TRUE(sources.HasGlyphs("🐙"));
  EXPECT_TRUE(sources.HasGlyphs("🐦‍⬛"));  // a joined sequence
  EXPECT_FALSE(sources.HasGlyphs("A"));
  EXPECT_EQ(sources.Glyph("A"), nullptr);  // the font draws nothing for it
  ASSERT_NE(sources.Glyph("🐙"), nullptr);
  EXPECT_EQ(sources.Glyph("🐙")->h, 128);

  // In a wide box it keeps its shape, in the middle, even in a picture that stretches.
  const Pixmap octopus = maker.Make(*art, *art->Find("octopus"), 200, 60);
  // Where it is drawn across the box.
  auto across = [](const Pixmap& p) {
    int x0 = p.w, x1 = -1;
    for (int y = 0; y < p.h; ++y) {
      for (int x = 0; x < p.w; ++x) {
        if (p.At(x, y)[3] < 0.5f) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
    return std::make_pair(x0, x1);
  };
  std::set<int> hues;
  int pinkish = 0;
  for (int y = 0; y < octopus.h; ++y) {
    for (int x = 0; x < octopus.w; ++x) {
      const float* p = octopus.At(x, y);
      if (p[3] < 0.5f) continue;
      const float r = p[0] / p[3], g = p[1] / p[3], b = p[2] / p[3];
      hues.insert(static_cast<int>(r * 8) * 64 + static_cast<int>(g * 8) * 8 + static_cast<int>(b * 8));
      pinkish += r > 0.7f && g < 0.6f ? 1 : 0;
    }
  }
  EXPECT_GT(across(octopus).first, 60);
  EXPECT_LT(across(octopus).second, 140);
  EXPECT_GT(pinkish, 300) << "an octopus is red or pink";
  EXPECT_GE(hues.size(), 6u) << "a picture, not a flat fill";
  const Pixmap wide = maker.Make(*art, *art->Find("wide octopus"), 200, 60);
  EXPECT_EQ(across(wide), across(octopus));
  // An SVG stretches with its picture.
  const Pixmap halves = maker.Make(*art, *art->Find("wide halves"), 200, 60);
  EXPECT_TRUE(Close(At(halves, 0.05f, 0.5f), kRed)) << Show(At(halves, 0.05f, 0.5f));
  EXPECT_TRUE(Close(At(halves, 0.95f, 0.5f), kBlue)) << Show(At(halves, 0.95f, 0.5f));
  EXPECT_TRUE(maker.Make(*art, *art->Find("not an emoji"), 60, 60).empty());
}

class ArtRenderTest : public testsupport::EngineTest {
 protected:
  ArtRenderTest() {
    engine::Screen::SetSize(desktoptest::kScreenW, desktoptest::kScreenH);
    target.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Neutral);
    canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  engine::Image* Image(const std::string& sprite, float x, float y, float w, float h) {
    engine::Image* image = desktoptest::MakeImage(sprite, canvas->transform, x, y, w, h, {1, 1, 1, 1});
    image->sprite = sprite;
    return image;
  }
  Picture Draw() {
    eng().Step(1.0f / 60);
    target.Draw();
    return target.Read();
  }
  engine::GameObject* canvas = nullptr;
  engine::desktop::OffscreenTarget target{desktoptest::kScreenW, desktoptest::kScreenH};
};

// A panel stretched to any box keeps its corners: 20 canvas units of dark
// corner at each corner, light between them.
TEST_F(ArtRenderTest, ANineSlicedPanelsCornersKeepTheirSizeInEveryBox) {
  engine::art::InstalledArt::Install(TestArt(R"("panel": {"svg": "panel.svg", "slice": [20, 20, 20, 20]})"));
  struct Box {
    float w, h;
  };
  const Box boxes[] = {{60, 60}, {300, 80}, {90, 400}, {340, 600}};
  const Color dark{0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1}, light{0xf0 / 255.0f, 0xf0 / 255.0f, 0xf0 / 255.0f, 1};
  for (const Box& b : boxes) {
    SCOPED_TRACE(std::to_string(static_cast<int>(b.w)) + " x " + std::to_string(static_cast<int>(b.h)));
    engine::Image* panel = Image("panel", 10, 20, b.w, b.h);
    const Picture p = Draw();
    // Screen points from each corner inwards (the canvas is one pixel per unit here).
    const float x0 = 10, y0 = 20, x1 = 10 + b.w, y1 = 20 + b.h;
    for (const auto& [cx, cy, dx, dy] : std::vector<std::array<float, 4>>{{x0, y0, 1, 1}, {x1, y0, -1, 1}, {x0, y1, 1, -1}, {x1, y1, -1, -1}}) {
      const Rgba inCorner = p.AtScreen(cx + dx * 17.5f, cy + dy * 17.5f);
      EXPECT_TRUE(Near(inCorner, dark, 10)) << Describe(inCorner);
      if (b.w > 60 && b.h > 60) {
        const Rgba past = p.AtScreen(cx + dx * 23.5f, cy + dy * 23.5f);
        EXPECT_TRUE(Near(past, light, 10)) << Describe(past);
      }
    }
    engine::GameObject::Destroy(panel->gameObject);
  }
}

TEST_F(ArtRenderTest, APictureIsMadeOncePerSizeAndTheCacheStaysInItsBound) {
  engine::art::InstalledArt::Install(TestArt(R"("halves": {"svg": "halves.svg"}, "top": {"svg": "top.svg"})"));
  for (int i = 0; i < 12; ++i) Image("halves", 10.0f + 25.0f * static_cast<float>(i % 6), 100.0f + 40.0f * static_cast<float>(i / 6), 20, 20);
  Draw();
  const std::size_t made = target.renderer().textureMemory().made;
  for (int i = 0; i < 30; ++i) Draw();
  EXPECT_EQ(target.renderer().textureMemory().made, made) << "twelve images of one size share one texture, made once";
  Image("halves", 10, 300, 40, 40);
  Image("top", 60, 300, 40, 40);
  Draw();
  EXPECT_EQ(target.renderer().textureMemory().made, made + 2);
  EXPECT_GT(target.renderer().textureMemory().bytes, 0u);

  // Past the memory bound the least recently used go, never what this frame draws.
  engine::desktop::TextureCacheLimits limits;
  limits.maxBytes = 64 * 64 * 4 * 3;
  target.renderer().SetTextureLimits(limits);
  for (engine::Transform* child : canvas->transform->children()) engine::GameObject::Destroy(child->gameObject);
  for (int size = 20; size < 64; size += 2) {
    engine::Image* image = Image("halves", 10, 10, static_cast<float>(size), static_cast<float>(size));
    Draw();
    EXPECT_LE(target.renderer().textureMemory().bytes, limits.maxBytes);
    const Rgba left = target.Read().AtScreen(10.0f + static_cast<float>(size) * 0.25f, 10.0f + static_cast<float>(size) * 0.5f);
    EXPECT_TRUE(Near(left, {1, 0, 0, 1}, 10)) << Describe(left);
    engine::GameObject::Destroy(image->gameObject);
  }
  EXPECT_GT(target.renderer().textureMemory().peakBytes, limits.maxBytes) << "the first pictures came before the bound";
  EXPECT_GT(target.renderer().textureMemory().dropped, 0u);
}

// No asset name is drawn: a name without a picture is a plain shape, said
// once in the log; only the developers' named look shows the name.
TEST_F(ArtRenderTest, ANameWithoutAPictureIsAPlainShapeWithoutItsNameAndIsSaidOnce) {
  engine::art::InstalledArt::Install(TestArt(R"("halves": {"svg": "halves.svg"})"));
  Image("counter_background", 20, 300, 250, 110);
  Image("counter_background", 20, 100, 250, 60);
  Image("halves", 300, 100, 40, 40);
  auto marked = [&](const Picture& p, Color plain) {
    int n = 0;
    for (float y = 302.5f; y < 408; y += 1) {
      for (float x = 22.5f; x < 268; x += 1) n += Near(p.AtScreen(x, y), plain, 3) ? 0 : 1;
    }
    return n;
  };
  Picture p;
  for (int frame = 0; frame < 3; ++frame) p = Draw();
  EXPECT_EQ(marked(p, engine::desktop::PictureResolver::NeutralColor()), 0) << "no name, no mark: a plain shape";
  int said = 0;
  for (const auto& line : Lines(engine::LogType::Warning)) said += line.text == "no picture for \"counter_background\"" ? 1 : 0;
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(Logged("\"halves\""));
  EXPECT_TRUE(target.renderer().drawnNames().empty()) << "names are recorded only when asked";

  target.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Named);
  p = Draw();
  EXPECT_GT(marked(p, engine::desktop::StableColor("counter_background")), 30) << "the developers' look shows the name";
}

// While recording, every name drawn is kept with whether it had a picture,
// and a canvas's names (its images, its inline sprites) apart from the
// world's, so a walk through the views can leave the scene behind them out.
TEST_F(ArtRenderTest, RecordedNamesSayWhetherEachHadAPictureAndWhichACanvasDrew) {
  engine::art::InstalledArt::Install(TestArt(R"("halves": {"svg": "halves.svg"}, "top": {"svg": "top.svg"})"));
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->transform->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  auto* crate = engine::GameObject::Create("crate")->AddComponent<engine::SpriteRenderer>();
  crate->sprite = "top";
  auto* lost = engine::GameObject::Create("lost")->AddComponent<engine::SpriteRenderer>();
  lost->sprite = "no such sprite";
  lost->transform->SetPosition({2, 2, 0});
  Image("halves", 20, 20, 60, 60);
  Image("no such image", 100, 20, 60, 60);
  engine::Text* rich = desktoptest::MakeText("Rich", canvas->transform, 20, 200, 300, 60, "", 30, {0, 0, 0, 1},
                                             engine::TextAnchor::MiddleLeft);
  rich->SetRichText(true);
  rich->SetText("x<sprite name=\"top\">");
  target.renderer().SetRecordNames(true);
  Draw();
  const auto& names = target.renderer().drawnNames();
  const std::map<std::string, bool, std::less<>> expected{
      {"halves", true}, {"no such image", false}, {"no such sprite", false}, {"top", true}};
  EXPECT_EQ(names, expected);
  const std::set<std::string, std::less<>> canvas{"halves", "no such image", "top"};
  EXPECT_EQ(target.renderer().drawnCanvasNames(), canvas) << "the world's sprites are not the canvas's";
  target.renderer().ClearDrawnNames();
  EXPECT_TRUE(target.renderer().drawnNames().empty());
  EXPECT_TRUE(target.renderer().drawnCanvasNames().empty());
}

// A light text on a light picture still reads: it carries a dark outline;
// a dark text needs none.
TEST_F(ArtRenderTest, ALightTextCarriesADarkOutline) {
  desktoptest::MakeImage("Panel", canvas->transform, 20, 200, 320, 200, {1, 1, 1, 1});
  engine::Text* light = desktoptest::MakeText("Light", canvas->transform, 40, 320, 280, 60, "Promote", 40, {1, 1, 1, 1},
                                              engine::TextAnchor::MiddleCenter);
  engine::Text* dark = desktoptest::MakeText("Dark", canvas->transform, 40, 220, 280, 60, "Promote", 40,
                                             {0.6f, 0.05f, 0.05f, 1}, engine::TextAnchor::MiddleCenter);
  const Picture p = Draw();
  const Color ring = Over(engine::desktop::TextPainter::OutlineColor(), engine::desktop::TextPainter::OutlineColor().a, {1, 1, 1, 1});
  auto count = [&](const engine::Text* t, Color c) {
    int n = 0;
    const auto* rt = t->rectTransform();
    for (float y = 0.02f; y < 1; y += 0.02f) {
      for (float x = 0.01f; x < 1; x += 0.005f) {
        const engine::Vector2 at = desktoptest::ScreenPointIn(rt, x, y);
        n += Near(p.AtScreen(at.x, at.y), c, 24) ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_GT(count(light, ring), 60) << "the outline";
  EXPECT_EQ(count(dark, ring), 0);
}

}  // namespace
