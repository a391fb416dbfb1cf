// The art's pictures as the renderer makes them: emoji glyphs and SVG
// files, stacked in layers with their placing, nine-sliced panels whose
// corners keep their size, made once per picture and size into a texture
// cache whose memory stays within its bound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/art/ArtCatalogue.h"
#include "engine/art/InstalledArt.h"
#include "engine/art/Pixmap.h"
#include "engine/desktop/DrawRecording.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/PictureResolver.h"
#include "engine/desktop/PictureMaker.h"
#include "engine/desktop/PictureSources.h"
#include "engine/desktop/TextPainter.h"
#include "engine/desktop/Texture.h"
#include "engine/desktop/TintedSprites.h"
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

// A 180 x 18 bar with round ends: its corners meet in the middle.
constexpr const char* kPill = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 180 18">
  <rect width="180" height="18" rx="9" fill="#e08020"/></svg>)";
// A 100 x 100 board: a see-through shadow round an opaque, rounded middle.
constexpr const char* kBoard = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <rect width="100" height="100" rx="12" fill="#000000" fill-opacity="0.3"/>
  <rect x="6" y="6" width="88" height="88" rx="10" fill="#d0a060"/>
  <rect x="20" y="20" width="60" height="60" fill="#805030"/></svg>)";
// A ring: see-through in its middle.
constexpr const char* kRing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="40" fill="none" stroke="#3060c0" stroke-width="12"/></svg>)";

std::shared_ptr<ArtCatalogue> TestArt(const std::string& pictures) {
  std::vector<std::string> problems;
  auto art = std::make_shared<ArtCatalogue>(ArtCatalogue::Load(
      {{"svg/halves.svg", kHalves},
       {"svg/pill.svg", kPill},
       {"svg/board.svg", kBoard},
       {"svg/ring.svg", kRing},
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

// A bar whose round ends meet, at a scale where each end rounds up to more
// than half its height, is still copied cell by cell at the texture's own
// size: a stretched blended copy costs the software renderer several times
// a plain one.
TEST_F(ArtRenderTest, ASlicedBarWhoseCornersMeetIsCopiedWithoutStretching) {
  engine::art::InstalledArt::Install(TestArt(R"("pill": {"svg": "pill.svg", "slice": [9, 9, 9, 9]})"));
  engine::Image* bar = Image("pill", 20, 300, 180, 18);
  bar->transform->SetLocalScale({2.5f, 2.5f, 1});  // 450 x 45 pixels: each end 22.5
  std::vector<engine::desktop::DrawCall> calls;
  target.renderer().RecordDrawCalls(&calls);
  const Picture p = Draw();
  target.renderer().RecordDrawCalls(nullptr);
  int copies = 0;
  for (const auto& c : calls) {
    if (c.texture == nullptr || c.kind != engine::desktop::DrawCall::Kind::Copy) continue;
    ++copies;
    EXPECT_EQ(c.src.w, c.dst.w) << "at " << c.dst.x << ", " << c.dst.y;
    EXPECT_EQ(c.src.h, c.dst.h) << "at " << c.dst.x << ", " << c.dst.y;
  }
  EXPECT_GE(copies, 3) << "its ends and its middle";
  // And it still looks like the bar: its colour across the middle, nothing past its ends.
  const Color orange{0xe0 / 255.0f, 0x80 / 255.0f, 0x20 / 255.0f, 1};
  const Rgba mid = p.At(250, desktoptest::kScreenH - 300 - 22);
  EXPECT_TRUE(Near(mid, orange, 10)) << Describe(mid);
}

// A blended picture whose middle is opaque (a board, a panel) is copied in
// parts: that middle without blending, the rim round it blended; the same
// pixels as one blended copy of the whole.
TEST_F(ArtRenderTest, AnOpaqueMiddleIsCopiedApartWithTheSamePixels) {
  engine::art::InstalledArt::Install(
      TestArt(R"("board": {"svg": "board.svg"}, "ring": {"svg": "ring.svg"}, "halves": {"svg": "halves.svg"})"));
  Image("halves", 0, 0, 400, 400);  // something under the rim to blend over
  Image("board", 40, 60, 200, 200);
  Image("ring", 250, 60, 120, 120);
  std::vector<engine::desktop::DrawCall> calls;
  target.renderer().RecordDrawCalls(&calls);
  const Picture drawn = Draw();
  target.renderer().RecordDrawCalls(nullptr);
  // Each picture's copies, and the place their parts make up together.
  std::map<SDL_Texture*, std::vector<const engine::desktop::DrawCall*>> byTexture;
  for (const auto& c : calls) {
    if (c.texture != nullptr && c.kind == engine::desktop::DrawCall::Kind::Copy) byTexture[c.texture].push_back(&c);
  }
  SDL_Texture* board = nullptr;
  for (const auto& [tex, copies] : byTexture) {
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    if (w == 200 && h == 200) board = tex;
    if (w == 120 && h == 120) EXPECT_EQ(copies.size(), 1u) << "a ring is see-through inside: one blended copy";
  }
  ASSERT_NE(board, nullptr);
  const auto& parts = byTexture[board];
  ASSERT_EQ(parts.size(), 5u) << "the middle and four bands of rim";
  EXPECT_EQ(parts[0]->blend, SDL_BLENDMODE_NONE);
  EXPECT_GE(parts[0]->dst.w * parts[0]->dst.h, 150 * 150) << "most of the board is its opaque middle";
  long area = 0;
  SDL_Rect all = parts[0]->dst;
  for (const auto* c : parts) {
    area += long{c->dst.w} * c->dst.h;
    SDL_UnionRect(&all, &c->dst, &all);
    if (c != parts[0]) EXPECT_EQ(c->blend, SDL_BLENDMODE_BLEND);
  }
  EXPECT_EQ(area, 200L * 200L) << "the parts cover the picture once";
  // One blended copy of the whole board over what lay under it.
  engine::desktop::DrawCall one = *parts[0];
  one.blend = SDL_BLENDMODE_BLEND;
  one.whole = true;
  one.dst = all;
  // In its place among the calls: after the picture under it, before the ring.
  std::vector<engine::desktop::DrawCall> replay;
  bool placed = false;
  for (const auto& c : calls) {
    if (c.texture == board) {
      if (!placed) replay.push_back(one);
      placed = true;
      continue;
    }
    replay.push_back(c);
  }
  engine::desktop::Replay(target.renderer().target(), replay);
  EXPECT_EQ(desktoptest::DifferentPixels(drawn, target.Read()), 0);
}

// A canvas picture in a tint that holds (a glow, a coloured banner) is
// tinted once; the renderer beside it that tints every copy draws the same
// to within two levels of a channel. A fill that moves is tinted as it goes.
TEST_F(ArtRenderTest, ACanvasPictureInATintThatHoldsIsTintedOnce) {
  engine::art::InstalledArt::Install(TestArt(R"("board": {"svg": "board.svg"}, "halves": {"svg": "halves.svg"})"));
  engine::desktop::OffscreenTarget plain{desktoptest::kScreenW, desktoptest::kScreenH};
  plain.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Neutral);
  plain.renderer().SetKeepTintedSprites(false);
  Image("halves", 0, 0, 400, 400);
  engine::Image* glow = Image("board", 40, 60, 200, 120);
  glow->SetColor({1, 0.6f, 0.1f, 0.5f});
  auto differences = [&] {
    const Picture a = Draw();
    plain.Draw();
    return desktoptest::DifferentPixels(a, plain.Read(), 2, false);
  };
  for (std::uint64_t frame = 0; frame < 2 * engine::desktop::TintedSprites::kHoldFrames; ++frame) {
    EXPECT_EQ(differences(), 0);
  }
  EXPECT_EQ(target.renderer().keptTintedSpriteCount(), 1u);
  EXPECT_EQ(target.renderer().lastFrame().keptTints, 1);
  EXPECT_EQ(plain.renderer().keptTintedSpriteCount(), 0u);
  // A fill growing every frame shows another part each time: never kept.
  engine::GameObject::Destroy(glow->gameObject);
  engine::Image* bar = Image("board", 40, 200, 200, 120);
  bar->SetColor({0.4f, 0.8f, 1, 1});
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  for (int frame = 0; frame < 20; ++frame) {
    bar->SetFillAmount(0.3f + 0.03f * static_cast<float>(frame));
    EXPECT_EQ(differences(), 0);
    EXPECT_EQ(target.renderer().lastFrame().keptTints, 0);
  }
}

TEST(OpaqueInteriorTest, IsInsideTheOpaquePixelsAndLargeOnlyWhereThereIsOne) {
  struct Case {
    const char* what;
    const char* svg;
    int size;
    bool found;
  };
  const Case cases[] = {
      {"a board with a see-through rim", kBoard, 200, true},
      {"a ring", kRing, 200, false},
      {"a board too small to matter", kBoard, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_RWops* rw = SDL_RWFromConstMem(c.svg, static_cast<int>(std::strlen(c.svg)));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, c.size, c.size);
    SDL_RWclose(rw);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    const SDL_Rect in = engine::desktop::OpaqueInterior(s);
    if (!c.found) {
      EXPECT_EQ(in.w * in.h, 0);
    } else {
      EXPECT_GE(in.w * in.h, 150 * 150);
      int seeThrough = 0;
      for (int y = in.y; y < in.y + in.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = in.x; x < in.x + in.w; ++x) seeThrough += (row[x] >> 24) == 0xff ? 0 : 1;
      }
      EXPECT_EQ(seeThrough, 0);
    }
    SDL_FreeSurface(s);
  }
}

// Every copy of a picture or a text comes from a texture in the output's own
// pixel format: the software renderer converts any other on every copy.
TEST_F(ArtRenderTest, PicturesAndTextsAreCopiedFromTexturesInTheOutputsFormat) {
  engine::art::InstalledArt::Install(TestArt(R"("halves": {"svg": "halves.svg"})"));
  Image("halves", 10, 100, 40, 40);
  desktoptest::MakeText("Label", canvas->transform, 10, 200, 200, 40, "Hello", 24, {1, 1, 1, 1},
                        engine::TextAnchor::MiddleLeft);
  std::vector<engine::desktop::DrawCall> calls;
  target.renderer().RecordDrawCalls(&calls);
  Draw();
  target.renderer().RecordDrawCalls(nullptr);
  int copies = 0;
  for (const auto& call : calls) {
    if (call.texture == nullptr) continue;
    Uint32 format = 0;
    ASSERT_EQ(SDL_QueryTexture(call.texture, &format, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)) << SDL_GetPixelFormatName(format);
    ++copies;
  }
  EXPECT_GE(copies, 2) << "the picture and the text";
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
