// What the renderer draws, read back from an offscreen software target (no
// display needed): where the UI model puts things, their looks by state,
// fills, fades, clipping, text, and world sprites in sorting order.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "engine/art/InstalledArt.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/DrawRecording.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/PictureResolver.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/TintedSprites.h"
#include "engine/input/InputDriver.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpritePixels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/window/ToggleWindow.h"
#include "tests/desktop/DesktopTestSupport.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::Over;
using desktoptest::ScreenPointIn;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::Rgba;

namespace {

class RendererTest : public testsupport::EngineTest {
 protected:
  // Drawn in the named placeholder look, where every name has a colour of its own.
  RendererTest() {
    engine::Screen::SetSize(desktoptest::kScreenW, desktoptest::kScreenH);
    target.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Named);
  }

  Picture Draw() {
    target.Draw();
    return target.Read();
  }
  Color background() const { return target.renderer().clearColor(); }
  Rgba PixelAt(const Picture& p, Vector2 screen) const { return p.AtScreen(screen.x, screen.y); }

  // Pixels in a screen rectangle that pass a test.
  template <class F>
  static int Count(const Picture& p, const engine::RectTransform* rt, F&& pass) {
    const auto c = rt->GetWorldCorners();
    int n = 0;
    for (float y = c[0].y + 0.5f; y < c[2].y; y += 1.0f) {
      for (float x = c[0].x + 0.5f; x < c[2].x; x += 1.0f) n += pass(p.AtScreen(x, y)) ? 1 : 0;
    }
    return n;
  }

  engine::desktop::OffscreenTarget target{desktoptest::kScreenW, desktoptest::kScreenH};
};

class UiRenderTest : public RendererTest {
 protected:
  UiRenderTest() { desktoptest::BuildTestUi(ui); }
  Vector2 ButtonEdge() const { return ScreenPointIn(ui.buttonImage->rectTransform(), 0.05f, 0.1f); }
  desktoptest::TestUi ui;
};

TEST_F(UiRenderTest, ControlsAreDrawnWhereTheModelPutsThemWithTheirStateLooks) {
  eng().Step(1.0f / 60);
  Picture p = Draw();
  ASSERT_EQ(p.width(), desktoptest::kScreenW);
  // The button's colour inside its rectangle (clear of its caption), the background just outside.
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), desktoptest::kButtonColor)) << Describe(PixelAt(p, ButtonEdge()));
  const Vector2 outside = ScreenPointIn(ui.buttonImage->rectTransform(), -0.02f, 0.5f);
  EXPECT_TRUE(Near(PixelAt(p, outside), background())) << Describe(PixelAt(p, outside));
  // The caption is drawn in white inside the button.
  EXPECT_GT(Count(p, ui.buttonLabel->rectTransform(), [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 40);

  // Held down: the pressed look is darker; released, it is back.
  engine::InputDriver finger(eng());
  finger.Press(ui.buttonImage->gameObject);
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), engine::desktop::Multiply(desktoptest::kButtonColor,
                                                                        engine::desktop::StateTint(engine::SelectionState::Pressed))))
      << Describe(PixelAt(p, ButtonEdge()));
  finger.Release();
  EXPECT_EQ(ui.clicks, 1);

  // Not interactable: faded towards the background.
  ui.button->SetInteractable(false);
  p = Draw();
  const Color tint = engine::desktop::StateTint(engine::SelectionState::Disabled);
  const Color faded = Over(engine::desktop::Multiply(desktoptest::kButtonColor, tint), tint.a, background());
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), faded)) << Describe(PixelAt(p, ButtonEdge()));
}

TEST_F(UiRenderTest, FillAmountCanvasGroupsAndToggleWindows) {
  eng().Step(1.0f / 60);
  const auto* fillRect = ui.fill->rectTransform();
  Picture p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(fillRect, 0.25f, 0.5f)), desktoptest::kFillColor));
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(fillRect, 0.75f, 0.5f)), background()));
  ui.fill->fillOrigin = 1;  // from the right
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(fillRect, 0.25f, 0.5f)), background()));
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(fillRect, 0.75f, 0.5f)), desktoptest::kFillColor));

  // A canvas group at half alpha over the button, then hiding it.
  auto* group = ui.buttonImage->gameObject->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), Over(desktoptest::kButtonColor, 0.5f, background())))
      << Describe(PixelAt(p, ButtonEdge()));
  group->alpha = 0.0f;
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), background()));
  // Groups up the hierarchy multiply, up to one that ignores its parents'.
  auto* outer = ui.buttonImage->transform->parent()->gameObject->AddComponent<engine::CanvasGroup>();
  outer->alpha = 0.5f;
  group->alpha = 0.5f;
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), Over(desktoptest::kButtonColor, 0.25f, background())))
      << Describe(PixelAt(p, ButtonEdge()));
  group->ignoreParentGroups = true;
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), Over(desktoptest::kButtonColor, 0.5f, background())))
      << Describe(PixelAt(p, ButtonEdge()));
  outer->alpha = 1.0f;
  group->ignoreParentGroups = false;
  group->alpha = 1.0f;

  // A toggle window: nothing while off, half faded half way, whole when on.
  auto* window = ui.buttonImage->gameObject->AddComponent<engine::ToggleWindow>();
  window->showDuration = 0.5f;
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), background()));
  window->TurnOn();
  eng().RunSeconds(0.25f);
  const Vector2 centre = ScreenPointIn(ui.buttonImage->rectTransform(), 0.5f, 0.85f);
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, centre), Over(desktoptest::kButtonColor, window->progress(), background()), 8))
      << Describe(PixelAt(p, centre)) << " at progress " << window->progress();
  // Growing from its centre: the corner is not reached yet.
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(ui.buttonImage->rectTransform(), 0.01f, 0.02f)), background()));
  eng().RunSeconds(0.5f);
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ButtonEdge()), desktoptest::kButtonColor));
}

TEST_F(UiRenderTest, RadialFillCoversTheSweptPartOnly) {
  struct Case {
    engine::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 filled, empty;  // fractions of the rectangle
  };
  using engine::FillMethod;
  const Case cases[] = {
      {FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},   // from the top, clockwise
      {FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},  // from the top, the other way
      {FillMethod::Radial360, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},      // from the bottom, the left half
      {FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}},        // bottom edge: the left quarter turn
      {FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},         // bottom-left corner: the upper half
  };
  ui.buttonImage->gameObject->SetActive(false);  // the larger fill would lie over it
  ui.fill->rectTransform()->SetSizeDelta({100, 100});
  const auto* rt = ui.fill->rectTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + (c.clockwise ? 1 : 0));
    ui.fill->fillMethod = c.method;
    ui.fill->fillOrigin = c.origin;
    ui.fill->fillClockwise = c.clockwise;
    ui.fill->SetFillAmount(c.amount);
    eng().Step(1.0f / 60);
    Picture p = Draw();
    EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(rt, c.filled.x, c.filled.y)), desktoptest::kFillColor));
    EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(rt, c.empty.x, c.empty.y)), background()));
  }
}

TEST_F(UiRenderTest, ScrollViewClipsItsContentAndFollowsIt) {
  eng().Step(1.0f / 60);
  const auto* view = ui.scroll->viewRect();
  Picture p = Draw();
  // The third row runs past the viewport's bottom: inside it is drawn, below it not.
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(view, 0.08f, 0.02f)), desktoptest::kItemColor))
      << Describe(PixelAt(p, ScreenPointIn(view, 0.08f, 0.02f)));
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(view, 0.08f, -0.05f)), background()))
      << Describe(PixelAt(p, ScreenPointIn(view, 0.08f, -0.05f)));
  // Scrolled to the end, the last row shows at the bottom.
  ui.scroll->SetVerticalNormalizedPosition(0);
  eng().Step(1.0f / 60);
  p = Draw();
  const Vector2 lastRow = ScreenPointIn(ui.items.back()->rectTransform(), 0.05f, 0.5f);
  EXPECT_GT(lastRow.y, ScreenPointIn(view, 0, 0).y);
  EXPECT_TRUE(Near(PixelAt(p, lastRow), desktoptest::kItemColor));
}

TEST_F(UiRenderTest, AScrollViewWithAViewportClipsOnlyWhatIsInside) {
  // The content moves into a viewport child; a bar beside the viewport belongs to the scroll view too.
  engine::Transform* scrollObject = ui.scroll->transform;
  auto* viewport = desktoptest::MakeRect("Viewport", scrollObject, 0, 0, 240, 220);
  ui.content->SetParent(viewport, false);
  ui.scroll->viewport = viewport;
  engine::Image* bar = desktoptest::MakeImage("Bar", scrollObject, 244, 0, 12, 220, desktoptest::kFillColor);
  eng().Step(1.0f / 60);
  Picture p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(bar->rectTransform(), 0.5f, 0.5f)), desktoptest::kFillColor));
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(viewport, 0.08f, 0.02f)), desktoptest::kItemColor));
  EXPECT_TRUE(Near(PixelAt(p, ScreenPointIn(viewport, 0.08f, -0.05f)), background()));
}

TEST_F(UiRenderTest, RichTextColoursInlineSpritesAndTheCaret) {
  eng().Step(1.0f / 60);
  Picture p = Draw();
  const auto* title = ui.title->rectTransform();
  auto yellow = [](Rgba c) { return c.r > 200 && c.g > 160 && c.b < 90; };
  auto white = [](Rgba c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  const Color shell = engine::desktop::StableColor("shell");
  auto icon = [shell](Rgba c) { return Near(c, shell, 4); };
  EXPECT_GT(Count(p, title, yellow), 30);  // "top" in its colour tag
  EXPECT_GT(Count(p, title, white), 60);   // the rest in the label's colour
  EXPECT_GT(Count(p, title, icon), 100);   // the inline sprite as an icon

  // The caret shows at the start of the focused, empty field; text typed moves it on.
  target.renderer().SetCaretBlink(false);
  const auto* text = ui.fieldText->rectTransform();
  auto dark = [](Rgba c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  EXPECT_EQ(Count(p, text, dark), 0);
  engine::InputDriver finger(eng());
  finger.Tap(ui.fieldImage->gameObject);
  ASSERT_TRUE(ui.field->isFocused());
  p = Draw();
  const Vector2 start = ScreenPointIn(text, 0, 0.5f) + Vector2{0.5f, 0};
  EXPECT_TRUE(dark(PixelAt(p, start))) << Describe(PixelAt(p, start));
  finger.TypeText("kavra");
  finger.Step();
  EXPECT_EQ(ui.field->text(), "kavra");
  p = Draw();
  const Vector2 end = start + Vector2{engine::FontMetrics::TextWidth("kavra", ui.fieldText->fontSize()) + 0.5f, 0};
  EXPECT_TRUE(dark(PixelAt(p, end))) << Describe(PixelAt(p, end));
  EXPECT_GT(Count(p, text, dark), 100);  // the letters
  // Once the edit ends, no caret.
  finger.PressKey(engine::KeyCode::Return);
  EXPECT_FALSE(ui.field->isFocused());
  p = Draw();
  EXPECT_FALSE(dark(PixelAt(p, end))) << Describe(PixelAt(p, end));
}

TEST_F(UiRenderTest, TextsAreReusedAcrossFrames) {
  eng().Step(1.0f / 60);
  target.Draw();
  const std::size_t cached = target.renderer().cachedTextCount();
  EXPECT_GT(cached, 0u);
  for (int i = 0; i < 300; ++i) target.Draw();
  EXPECT_EQ(target.renderer().cachedTextCount(), cached);
  // A text no longer drawn is let go after a while.
  ui.title->SetText("Another title");
  for (int i = 0; i < 400; ++i) target.Draw();
  EXPECT_LE(target.renderer().cachedTextCount(), cached + 1);
}

// A text growing in (its scale from a half to one over half a second) is
// drawn at the size of each moment from a few sizes made on the way, not
// made anew in every frame; once it holds its size it is made at that size.
TEST_F(UiRenderTest, AGrowingTextIsMadeAtAFewSizesAndDrawnAtEachMomentsSize) {
  engine::Text* word = desktoptest::MakeText("Countdown", ui.canvas->transform, 20, 360, 320, 200, "READY", 80,
                                             {0, 1, 0, 1}, engine::TextAnchor::MiddleCenter);
  // The width and the height of the text's green on the screen.
  auto ink = [&](const Picture& p) {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    for (int y = 360; y < 560; ++y) {
      for (int x = 20; x < 340; ++x) {
        const Rgba px = p.AtScreen(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (px.g > 180 && px.r < 90 && px.b < 90) {
          left = std::min(left, x);
          right = std::max(right, x);
          bottom = std::min(bottom, y);
          top = std::max(top, y);
        }
      }
    }
    return right < 0 ? Vector2{0, 0} : Vector2{static_cast<float>(right - left), static_cast<float>(top - bottom)};
  };
  eng().Step(1.0f / 60);
  word->transform->SetLocalScale({1, 1, 1});
  const Vector2 full = ink(Draw());
  ASSERT_GT(full.x, 100);
  ASSERT_GT(full.y, 45);
  // What the rest of the test screen makes over as many frames.
  std::size_t madeBefore = target.renderer().textureMemory().made;
  for (int frame = 0; frame <= 30; ++frame) Draw();
  const std::size_t others = target.renderer().textureMemory().made - madeBefore;
  madeBefore = target.renderer().textureMemory().made;
  for (int frame = 0; frame <= 30; ++frame) {
    const float k = 0.5f + 0.5f * static_cast<float>(frame) / 30.0f;
    word->transform->SetLocalScale({k, k, 1});
    const Vector2 size = ink(Draw());
    EXPECT_NEAR(size.x, full.x * k, 2 + full.x * 0.02f) << "at scale " << k;
    EXPECT_NEAR(size.y, full.y * k, 2 + full.y * 0.02f) << "at scale " << k;
  }
  EXPECT_LE(target.renderer().textureMemory().made - madeBefore, others + 8) << "a few sizes, not one for each of 31 frames";
  // Held at its size, it is made at that size once.
  const std::size_t madeThen = target.renderer().textureMemory().made;
  for (int frame = 0; frame < 5; ++frame) Draw();
  EXPECT_LE(target.renderer().textureMemory().made - madeThen, 1u);
}

// What the benchmarks hold the renderer against: its SDL calls, written
// down and replayed by plain SDL, draw the very same pixels.
TEST_F(UiRenderTest, ItsCallsReplayedByPlainSdlDrawTheSamePixels) {
  auto* cam = GameObject::Create("Main Camera");
  cam->transform->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  auto* crate = GameObject::Create("crate")->AddComponent<engine::SpriteRenderer>();
  crate->sprite = "crate";
  crate->transform->SetEulerZ(30);
  auto* line = GameObject::Create("link")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-2, -3, 0}, {2, -3, 0}});
  auto* sparks = GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
  sparks->rateOverTime = 0;
  sparks->startSpeed = 0;
  sparks->Emit(5);
  ui.buttonImage->sprite = "button";
  ui.scroll->SetVerticalNormalizedPosition(0.5f);
  eng().Step(1.0f / 60);
  std::vector<engine::desktop::DrawCall> calls;
  target.renderer().RecordDrawCalls(&calls);
  for (int frame = 0; frame < 3; ++frame) target.Draw();  // the turn is kept from the second frame on
  const Picture drawn = target.Read();
  target.renderer().RecordDrawCalls(nullptr);
  ASSERT_GT(calls.size(), 20u);
  engine::desktop::Replay(target.renderer().target(), calls);
  EXPECT_EQ(desktoptest::DifferentPixels(drawn, target.Read()), 0);
}

// A placeholder picture's name (the ship HUD's counters: a "counter_background"
// picture with the amount over it) never runs across what stands on it.
TEST_F(RendererTest, APlaceholdersNameStaysOutOfWhatCoversIt) {
  auto* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Image* back = desktoptest::MakeImage("Background", canvas->transform, 50, 300, 250, 110, {1, 1, 1, 1});
  back->sprite = "counter_background";
  const Color fill = engine::desktop::StableColor("counter_background");
  const Color ink = engine::desktop::Luminance(fill) > 0.55f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
  // The picture's own name ink, in its middle (below the top strip) and in the top strip.
  auto inkIn = [&](const Picture& p, float y0, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 1) {
      for (float x = 53.5f; x < 297; x += 1) n += Near(p.AtScreen(x, y), ink, 40) ? 1 : 0;
    }
    return n;
  };
  const float middle0 = 303, middle1 = 392;  // the picture spans y 300..410 (screen, up)
  const float top0 = 396, top1 = 408;

  eng().Step(1.0f / 60);
  Picture p = Draw();
  EXPECT_GT(inkIn(p, middle0, middle1), 30) << "alone, the name sits in the middle";

  // A text over the middle: the name moves to the corner, out of the text's way.
  engine::Text* amount = desktoptest::MakeText("Amount", canvas->transform, 120, 320, 170, 70, "12,500", 34,
                                               {0.9f, 0.1f, 0.1f, 1}, engine::TextAnchor::MiddleCenter);
  eng().Step(1.0f / 60);
  p = Draw();
  EXPECT_EQ(inkIn(p, middle0, middle1), 0);
  EXPECT_GT(inkIn(p, top0, top1), 10) << "small in the top-left corner";
  EXPECT_TRUE(Near(PixelAt(p, {60, 320}), fill));

  // A child over all of it: no name at all.
  amount->gameObject->SetActive(false);
  desktoptest::MakeImage("Cover", back->transform, 0, 0, 250, 110, {0.5f, 0.5f, 0.5f, 1});
  eng().Step(1.0f / 60);
  p = Draw();
  EXPECT_EQ(inkIn(p, middle0, middle1) + inkIn(p, top0, top1), 0);
}

class WorldRenderTest : public RendererTest {
 protected:
  WorldRenderTest() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  }
  static engine::SpriteRenderer* Sprite(const std::string& name, Vector2 at, std::string layer, int order) {
    auto* s = GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
    s->sprite = name;
    s->transform->SetPosition({at.x, at.y, 0});
    s->size = {2, 2};
    s->sortingLayerName = std::move(layer);
    s->sortingOrder = order;
    return s;
  }
  // World point to screen pixels through the main camera.
  static Vector2 OnScreen(Vector2 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
};

TEST_F(WorldRenderTest, SpritesAreLabelledShapesInSortingOrder) {
  struct Case {
    const char* back;
    const char* front;
    std::string backLayer, frontLayer;
    int backOrder, frontOrder;
  };
  // The layer decides first, then the order, then the order they were enabled in.
  const Case cases[] = {
      {"crate", "barrel", "Default", "Default", 0, 1},
      {"crate", "barrel", "Default", "Default", 0, 0},
      {"crate", "barrel", "Floor", "Default", 5, 0},
  };
  target.renderer().SetSortingLayers({"Floor", "Default"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.back) + " under " + c.front);
    auto* back = Sprite(c.back, {0, 0}, c.backLayer, c.backOrder);
    auto* front = Sprite(c.front, {0.5f, 0}, c.frontLayer, c.frontOrder);
    // Enabled in the opposite order once, so that order alone would put them the wrong way round.
    if (c.backLayer != c.frontLayer) {
      back->SetEnabled(false);
      back->SetEnabled(true);
    }
    eng().Step(1.0f / 60);
    Picture p = Draw();
    const Rgba overlap = PixelAt(p, OnScreen({0.2f, -0.8f}));
    EXPECT_TRUE(Near(overlap, engine::desktop::StableColor(c.front))) << Describe(overlap);
    const Rgba backOnly = PixelAt(p, OnScreen({-0.8f, -0.8f}));
    EXPECT_TRUE(Near(backOnly, engine::desktop::StableColor(c.back))) << Describe(backOnly);
    EXPECT_EQ(target.renderer().lastFrame().sprites, 2);
    GameObject::Destroy(back->gameObject);
    GameObject::Destroy(front->gameObject);
    eng().Step(1.0f / 60);
  }
}

TEST_F(WorldRenderTest, SpriteNamesGetStableDistinctColoursAndLabels) {
  EXPECT_EQ(engine::desktop::StableColor("crate"), engine::desktop::StableColor("crate"));
  EXPECT_NE(engine::desktop::StableColor("crate"), engine::desktop::StableColor("barrel"));
  auto* s = Sprite("crate", {0, 0}, "Default", 0);
  s->color = {1, 1, 1, 1};
  eng().Step(1.0f / 60);
  Picture p = Draw();
  // The label sits in the middle, in a colour that stands out from the shape.
  const Color fill = engine::desktop::StableColor("crate");
  int label = 0;
  const Vector2 c = OnScreen({0, 0});
  for (float dx = -20; dx <= 20; dx += 1) {
    for (float dy = -6; dy <= 6; dy += 1) {
      const Rgba px = p.AtScreen(c.x + dx, c.y + dy);
      label += Near(px, fill, 40) ? 0 : 1;
    }
  }
  EXPECT_GT(label, 20);
  // Tinted by the renderer's colour; nothing without a camera.
  s->color = {1, 1, 1, 0.5f};
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-0.8f, -0.8f})), Over(fill, 0.5f, background())));
  const Vector2 corner = OnScreen({-0.8f, -0.8f});
  GameObject::Destroy(engine::Camera::main()->gameObject);
  eng().Step(1.0f / 60);
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, corner), background()));
  EXPECT_EQ(target.renderer().lastFrame().sprites, 0);
}

TEST_F(WorldRenderTest, LinesRunThroughTheirPointsWithTheirColours) {
  auto* line = GameObject::Create("link")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-2, -3, 0}, {2, -3, 0}, {2, 3, 0}});  // the view is 5.6 units wide
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  eng().Step(1.0f / 60);
  Picture p = Draw();
  const Rgba start = PixelAt(p, OnScreen({-1.9f, -3}));
  const Rgba end = PixelAt(p, OnScreen({2, 2.9f}));
  EXPECT_GT(start.r, 220);
  EXPECT_LT(start.b, 40);
  EXPECT_GT(end.b, 220);
  EXPECT_LT(end.r, 40);
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({0, 0})), background()));  // nothing off the path
  // In the object's space when asked.
  line->useWorldSpace = false;
  line->transform->SetPosition({0, 1, 0});
  p = Draw();
  EXPECT_GT(PixelAt(p, OnScreen({-1.9f, -2})).r, 220);
  EXPECT_EQ(target.renderer().lastFrame().lines, 1);
}

TEST_F(WorldRenderTest, CamerasDrawTheirViewportsAndLayersAndSkipWhatIsOffScreen) {
  constexpr int kMapLayer = 8;
  auto* main = engine::Camera::main();
  main->cullingMask = ~(1 << kMapLayer);
  // A map camera far away, in the lower right quarter of the screen, above the main one.
  auto* mapObject = GameObject::Create("Map Camera");
  mapObject->transform->SetPosition({100, 0, -10});
  auto* map = mapObject->AddComponent<engine::Camera>();
  map->orthographicSize = 5;
  map->rect = {0.5f, 0, 0.5f, 0.5f};
  map->depth = 1;
  map->cullingMask = 1 << kMapLayer;
  auto* island = Sprite("island", {100, 0}, "Default", 0);
  island->gameObject->layer = kMapLayer;
  Sprite("boat", {100, 3}, "Default", 0);  // the map camera does not show its layer
  Sprite("crate", {0, 0}, "Default", 0);
  Sprite("far", {50, 50}, "Default", 0);  // seen by no camera
  eng().Step(1.0f / 60);
  Picture p = Draw();
  const engine::Vector3 islandOnScreen = map->WorldToScreenPoint({100.3f, 0.3f, 0});
  EXPECT_NEAR(islandOnScreen.x, desktoptest::kScreenW * 0.75f + 0.3f * map->pixelHeight() / 10.0f, 1.0f);
  EXPECT_TRUE(Near(PixelAt(p, {islandOnScreen.x, islandOnScreen.y}), engine::desktop::StableColor("island")));
  EXPECT_FALSE(Near(PixelAt(p, OnScreen({0.3f, 0.3f})), engine::desktop::StableColor("island"), 10));
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({0.3f, 0.3f})), engine::desktop::StableColor("crate")));
  // Only what a camera shows is drawn: the crate (main) and the island (map).
  EXPECT_EQ(target.renderer().lastFrame().sprites, 2);
  // The map camera's viewport clips it: the main camera's view shows above it.
  const engine::Vector3 above = map->WorldToScreenPoint({100, 6, 0});
  EXPECT_GT(above.y, map->pixelRect().yMax());
  EXPECT_EQ(engine::Camera::allCameras().back(), map);
}

TEST_F(WorldRenderTest, PlaceholderPicturesAreMadeOnceAndParticlesDrawnInOneBatch) {
  for (int i = 0; i < 20; ++i) Sprite("plate", {-2.0f + 0.2f * static_cast<float>(i), 0}, "Default", i);
  eng().Step(1.0f / 60);
  target.Draw();
  EXPECT_EQ(target.renderer().cachedSpriteCount(), 1u);  // one name, one size, one colour
  for (int i = 0; i < 10; ++i) target.Draw();
  EXPECT_EQ(target.renderer().cachedSpriteCount(), 1u);

  auto* sparks = GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
  sparks->transform->SetPosition({0, 3, 0});
  sparks->rateOverTime = 0;
  sparks->startSpeed = 0.0f;
  sparks->startSize = 0.5f;
  sparks->startColor = {1, 0.9f, 0.1f, 1};
  sparks->Emit(12);
  sparks->sortingOrder = 100;
  eng().Step(1.0f / 60);
  Picture p = Draw();
  EXPECT_EQ(target.renderer().lastFrame().particles, 12);
  const Rgba spark = PixelAt(p, OnScreen({0.1f, 3.1f}));
  EXPECT_TRUE(Near(spark, {1, 0.9f, 0.1f, 1})) << Describe(spark);
  sparks->Stop(true);
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({0.1f, 3.1f})), background()));
}

// A sprite whose name has pixels of its own (a downloaded picture) is drawn
// with them, the part its rectangle names, instead of its placeholder shape.
TEST_F(WorldRenderTest, ASpriteWithPixelsOfItsOwnDrawsThem) {
  // Two pixels across, two down: the top row red, the bottom row blue.
  auto rgba = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
  const std::shared_ptr<const std::uint8_t> data(rgba, rgba->data());
  engine::SpritePictures::Set("download#1", {2, 2, data, engine::Rect(0, 0, 2, 2)});
  engine::SpritePictures::Set("download#2", {2, 2, data, engine::Rect(0, 0, 2, 1)});  // the bottom row
  auto* whole = Sprite("download#1", {-2, 0}, "Default", 0);
  Sprite("download#2", {2, 0}, "Default", 0);
  eng().Step(1.0f / 60);
  Picture p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-2, 0.5f})), {1, 0, 0, 1})) << Describe(PixelAt(p, OnScreen({-2, 0.5f})));
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-2, -0.5f})), {0, 0, 1, 1})) << Describe(PixelAt(p, OnScreen({-2, -0.5f})));
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({2, 0.5f})), {0, 0, 1, 1})) << Describe(PixelAt(p, OnScreen({2, 0.5f})));
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({2, -0.5f})), {0, 0, 1, 1})) << Describe(PixelAt(p, OnScreen({2, -0.5f})));
  EXPECT_EQ(target.renderer().lastFrame().sprites, 2);
  // Mirrored upside down and tinted by the sprite's colour.
  whole->flipY = true;
  whole->color = {0.5f, 0.5f, 0.5f, 1};
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-2, 0.5f})), {0, 0, 0.5f, 1})) << Describe(PixelAt(p, OnScreen({-2, 0.5f})));
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-2, -0.5f})), {0.5f, 0, 0, 1})) << Describe(PixelAt(p, OnScreen({-2, -0.5f})));
  // A name without pixels is the placeholder again.
  engine::SpritePictures::Remove("download#1");
  engine::SpritePictures::Remove("download#2");
  whole->flipY = false;
  whole->color = {1, 1, 1, 1};
  p = Draw();
  EXPECT_TRUE(Near(PixelAt(p, OnScreen({-2.8f, 0.8f})), engine::desktop::StableColor("download#1")))
      << Describe(PixelAt(p, OnScreen({-2.8f, 0.8f})));
}

// Whatever draws a name, the name looks the same: pixels registered under
// it where there are some, else its picture in the art, else the placeholder.
TEST_F(WorldRenderTest, EveryKindOfDrawingFindsANamesPictureTheSameWay) {
  auto red = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255});
  engine::SpritePictures::Set("download#1", {2, 2, {red, red->data()}, engine::Rect(0, 0, 2, 2)});
  std::vector<std::string> problems;
  engine::art::InstalledArt::Install(std::make_shared<engine::art::ArtCatalogue>(engine::art::ArtCatalogue::Load(
      {{"svg/green.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#1fb05a"/></svg>)"},
       {"test.json", R"({"pictures": {"art picture": {"svg": "green.svg"}, "download#1": "🐚"}})"}},
      problems)));
  ASSERT_TRUE(problems.empty()) << problems.front();
  target.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Neutral);
  auto* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();

  enum class Use { WorldSprite, CanvasImage, Particle, InlineSprite };
  struct Case {
    Use use;
    const char* name;
    Color expected;
  };
  const Color registered{230 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1};
  const Color art{0x1f / 255.0f, 0xb0 / 255.0f, 0x5a / 255.0f, 1};
  const Color placeholder = engine::desktop::PictureResolver::NeutralColor();
  // Registered pixels come before the art's picture of the same name.
  const Case cases[] = {
      {Use::WorldSprite, "download#1", registered},  {Use::WorldSprite, "art picture", art},
      {Use::WorldSprite, "no pixels", placeholder},  {Use::CanvasImage, "download#1", registered},
      {Use::CanvasImage, "art picture", art},        {Use::CanvasImage, "no pixels", placeholder},
      {Use::Particle, "download#1", registered},     {Use::Particle, "art picture", art},
      {Use::Particle, "no pixels", placeholder},     {Use::InlineSprite, "download#1", registered},
      {Use::InlineSprite, "art picture", art},       {Use::InlineSprite, "no pixels", placeholder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.use)) + " " + c.name);
    GameObject* made = nullptr;
    Vector2 at;
    switch (c.use) {
      case Use::WorldSprite: {
        made = Sprite(c.name, {0, 0}, "Default", 0)->gameObject;
        at = OnScreen({0.3f, 0.3f});
        break;
      }
      case Use::CanvasImage: {
        engine::Image* image = desktoptest::MakeImage("Image", canvas->transform, 100, 100, 80, 80, {1, 1, 1, 1});
        image->sprite = c.name;
        made = image->gameObject;
        at = ScreenPointIn(image->rectTransform(), 0.5f, 0.5f);
        break;
      }
      case Use::Particle: {
        auto* ps = GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
        ps->sprite = c.name;
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startSize = 1.5f;
        ps->startColor = {1, 1, 1, 1};
        ps->Emit(1);
        made = ps->gameObject;
        at = OnScreen({0, 0});
        break;
      }
      case Use::InlineSprite: {
        engine::Text* text = desktoptest::MakeText("Text", canvas->transform, 100, 100, 120, 120,
                                                   std::string("<sprite name=\"") + c.name + "\">", 100, {1, 1, 1, 1},
                                                   engine::TextAnchor::MiddleCenter);
        made = text->gameObject;
        at = ScreenPointIn(text->rectTransform(), 0.5f, 0.5f);
        break;
      }
    }
    eng().Step(1.0f / 60);
    Picture p = Draw();
    EXPECT_TRUE(Near(PixelAt(p, at), c.expected)) << Describe(PixelAt(p, at));
    GameObject::Destroy(made);
    eng().Step(1.0f / 60);
  }
  engine::SpritePictures::Remove("download#1");
}

// The frame's clear is left out where the first pictures drawn are opaque
// and cover the output, and narrowed to what they leave uncovered: the
// pixels are those of a clear and the same drawing, whatever the target
// held before.
TEST_F(WorldRenderTest, TheClearIsLeftOutOnlyWhereOpaquePicturesCoverTheOutput) {
  enum class Clear { Skipped, Parts, Whole };
  struct Case {
    const char* what;
    Vector2 at, size;
    float alpha;
    Clear clear;
  };
  const float viewW = 10.0f * desktoptest::kScreenW / desktoptest::kScreenH;
  const float px = 10.0f / desktoptest::kScreenH;  // one pixel in world units
  const Case cases[] = {
      {"an opaque backdrop beyond the view", {0, 0}, {viewW + 0.5f, 10.5f}, 1, Clear::Skipped},
      {"an opaque backdrop of the view's size, a fraction of a pixel off", {0.4f * px, -0.3f * px}, {viewW, 10}, 1,
       Clear::Parts},
      {"an opaque backdrop leaving a strip", {0.5f, 0}, {viewW, 10.5f}, 1, Clear::Parts},
      {"a see-through backdrop", {0, 0}, {viewW + 0.5f, 10.5f}, 0.6f, Clear::Whole},
      {"an opaque picture over a part only", {0, 0}, {0, 0}, 1, Clear::Parts},
  };
  SDL_Renderer* sdl = target.renderer().target();
  auto paint = [&](SDL_Color c) {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
    SDL_RenderClear(sdl);
  };
  const SDL_Color leftOver{255, 0, 255, 255};  // what the target held before
  // Opaque pictures of their own: two pixels across, two down, each of another colour.
  auto rgba = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      200, 40, 40, 255, 40, 200, 40, 255, 40, 40, 200, 255, 200, 200, 40, 255});
  const std::shared_ptr<const std::uint8_t> data(rgba, rgba->data());
  engine::SpritePictures::Set("backdrop", {2, 2, data, engine::Rect(0, 0, 2, 2)});
  engine::SpritePictures::Set("crate", {2, 2, data, engine::Rect(0, 0, 2, 2)});
  Sprite("crate", {0.3f, 0.2f}, "Default", 1)->size = {1, 1};
  Sprite("glass", {0.6f, 0.4f}, "Default", 2)->color = {1, 1, 1, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* backdrop = nullptr;
    if (c.size.x > 0) {
      engine::SpriteRenderer* s = Sprite("backdrop", c.at, "Default", 0);
      s->size = c.size;
      s->color = {1, 1, 1, c.alpha};
      backdrop = s->gameObject;
    }
    eng().Step(1.0f / 60);
    std::vector<engine::desktop::DrawCall> calls;
    target.renderer().RecordDrawCalls(&calls);
    paint(leftOver);
    const Picture drawn = Draw();
    target.renderer().RecordDrawCalls(nullptr);
    int clears = 0, fills = 0;
    for (const engine::desktop::DrawCall& call : calls) {
      clears += call.kind == engine::desktop::DrawCall::Kind::Clear ? 1 : 0;
      fills += call.kind == engine::desktop::DrawCall::Kind::FillRect ? 1 : 0;
    }
    EXPECT_EQ(clears, c.clear == Clear::Whole ? 1 : 0);
    EXPECT_EQ(fills > 0, c.clear == Clear::Parts);
    // The same drawing after a clear.
    paint(leftOver);
    paint(engine::desktop::ToSdl(background()));
    engine::desktop::Replay(sdl, calls);
    EXPECT_EQ(desktoptest::DifferentPixels(drawn, target.Read()), 0);
    if (backdrop != nullptr) GameObject::Destroy(backdrop);
  }
  engine::SpritePictures::Remove("backdrop");
  engine::SpritePictures::Remove("crate");
}

// An opaque backdrop under an opaque board, both copied pixel for pixel:
// the backdrop is not drawn where the board covers it, nor in copies SDL
// makes slowly, to the same pixels as copying both whole.
TEST_F(WorldRenderTest, AnOpaquePictureIsNotDrawnWhereAnOpaqueOneAfterItCoversIt) {
  constexpr int kW = desktoptest::kScreenW, kH = desktoptest::kScreenH, kBoard = 96;
  auto pixels = [](int w, int h, int seed) {
    auto rgba = std::make_shared<std::vector<std::uint8_t>>();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int v : {(x * 3 + seed) % 256, (y * 5 + seed) % 256, (x + y + seed) % 256, 255}) rgba->push_back(static_cast<std::uint8_t>(v));
      }
    }
    return engine::SpritePixels{w, h, {rgba, rgba->data()}, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))};
  };
  engine::SpritePictures::Set("backdrop", pixels(kW, kH + 40, 0));  // beyond the top and bottom edges
  engine::SpritePictures::Set("board", pixels(kBoard, kBoard, 90));
  const float unit = 10.0f / kH;  // world units per pixel
  Sprite("backdrop", {0, 0}, "Default", 0)->size = {kW * unit, (kH + 40) * unit};
  Sprite("board", {0.5f * unit, 0.5f * unit}, "Default", 1)->size = {kBoard * unit, kBoard * unit};
  Sprite("glass", {0.6f, 0.4f}, "Default", 2)->color = {1, 1, 1, 0.5f};  // blended: the held copies are drawn before it
  eng().Step(1.0f / 60);
  std::vector<engine::desktop::DrawCall> calls;
  target.renderer().RecordDrawCalls(&calls);
  const Picture drawn = Draw();
  target.renderer().RecordDrawCalls(nullptr);
  // The backdrop's copies: its texture is the one of its size.
  SDL_Texture* backdrop = nullptr;
  long backdropArea = 0;
  SDL_Rect all{0, 0, 0, 0};
  std::size_t first = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.texture == nullptr) continue;
    int w = 0, h = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
    if (w != kW || h != kH + 40) continue;
    backdrop = c.texture;
    first = std::min(first, i);
    ASSERT_EQ(c.kind, engine::desktop::DrawCall::Kind::Copy);
    // SDL copies rows that start on 16-byte boundaries in both the picture
    // and the output with streaming stores, several times slower here: no
    // plain copy starts so (its first column goes apart).
    EXPECT_FALSE(c.dst.x % 4 == 0 && c.src.x % 4 == 0 && c.dst.w > 1) << c.dst.w << " columns at " << c.dst.x;
    backdropArea += long{c.dst.w} * c.dst.h;
    if (all.w == 0) all = c.dst;
    else SDL_UnionRect(&all, &c.dst, &all);
  }
  ASSERT_NE(backdrop, nullptr);
  EXPECT_LT(backdropArea, long{kW} * kH - long{kBoard - 4} * (kBoard - 4)) << "not drawn under the board";
  EXPECT_EQ(all.w * all.h, kW * kH) << "drawn everywhere else";
  // The same frame with the backdrop copied whole.
  std::vector<engine::desktop::DrawCall> whole;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].texture == backdrop) {
      if (i != first) continue;
      engine::desktop::DrawCall one = calls[i];
      one.whole = true;
      one.dst = {0, -20, kW, kH + 40};
      whole.push_back(one);
      continue;
    }
    whole.push_back(calls[i]);
  }
  engine::desktop::Replay(target.renderer().target(), whole);
  EXPECT_EQ(desktoptest::DifferentPixels(drawn, target.Read()), 0);
  engine::SpritePictures::Remove("backdrop");
  engine::SpritePictures::Remove("board");
}

// Turned sprites are turned once and their turned picture copied from then
// on; a renderer that turns every copy anew draws beside it, and the two
// must agree to the pixel.
class TurnedSpriteTest : public WorldRenderTest {
 protected:
  TurnedSpriteTest() {
    plain.renderer().SetKeepTurnedSprites(false);
    plain.renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Named);
  }
  // Named longer than it is wide, as a shell on the floor is: its label is
  // drawn in small, which leaves every pixel of its picture opaque.
  static engine::SpriteRenderer* Turned(const std::string& name, Vector2 at, Vector2 size, float degrees, int order) {
    auto* s = Sprite(name + " on the dining room floor", at, "Default", order);
    s->size = size;
    s->transform->SetEulerZ(degrees);
    return s;
  }
  // Draws the scene with both renderers: the pixels that differ (by more
  // than `levels` in a channel).
  int Differences(int levels = 0) {
    target.Draw();
    plain.Draw();
    return desktoptest::DifferentPixels(target.Read(), plain.Read(), levels);
  }
  engine::desktop::OffscreenTarget plain{desktoptest::kScreenW, desktoptest::kScreenH};
};

TEST_F(TurnedSpriteTest, StillTurnedSpritesAreKeptWithTheSamePixels) {
  // Odd and even sizes, quarter turns and odd angles, at fractions of a
  // pixel, overlapping each other and an upright sprite, and some at the
  // edges, where they are turned on every copy.
  Sprite("rug", {0, 0}, "Default", 0)->size = {4, 6};
  Turned("crate", {0.13f, 0.27f}, {1, 0.6f}, 30, 1);
  Turned("plate", {-1.01f, 2.3f}, {0.37f, 0.37f}, 45, 2);
  Turned("barrel", {0.5f, -1.5f}, {2, 1}, 90, 3);
  Turned("table", {0.71f, 0.33f}, {3, 1.7f}, 137.3f, 2);  // across the crate, below the barrel
  Turned("lamp", {1.9f, -3.1f}, {0.5f, 1.1f}, -12.5f, 4);
  Turned("chair", {-2.75f, 0.4f}, {0.8f, 0.8f}, 20, 5);  // over the left edge
  Turned("plant", {0.2f, 4.95f}, {0.8f, 0.8f}, 70, 5);   // over the top edge
  Turned("stool", {-2.36f, -1.2f}, {0.8f, 0.8f}, 45, 5);  // its corner inside, its turn over the edge
  Turned("vase", {1.1f, 4.58f}, {0.8f, 0.8f}, 45, 5);     // the same at the top
  Turned("ghost", {-1.2f, -2}, {0.8f, 0.8f}, 33, 6)->color = {1, 1, 1, 0.5f};  // see-through
  Sprite("tray", {-1.3f, -0.6f}, "Default", 6)->transform->SetEulerZ(15);  // its label leaves see-through pixels
  eng().Step(1.0f / 60);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(Differences(), 0);
  }
  // Those wholly inside with opaque pictures were kept (the small ones at
  // least: a big one's label may fit unshrunk); the plain renderer kept none.
  EXPECT_GE(target.renderer().lastFrame().keptTurns, 3);
  EXPECT_LE(target.renderer().lastFrame().keptTurns, 5);
  EXPECT_EQ(target.renderer().keptTurnedSpriteCount(), static_cast<std::size_t>(target.renderer().lastFrame().keptTurns));
  EXPECT_EQ(plain.renderer().keptTurnedSpriteCount(), 0u);

  // Seen through a camera's viewport, clipped at its edge.
  engine::Camera::main()->rect = {0.2f, 0.3f, 0.5f, 0.45f};
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Differences(), 0);
}

// Pictures with clear pixels (a glyph, a round SVG, downloaded pixels with
// a clear half) are kept turned too, and blend to the same pixels.
TEST_F(TurnedSpriteTest, TurnedPicturesWithClearPixelsAreKeptWithTheSamePixels) {
  std::vector<std::string> problems;
  engine::art::InstalledArt::Install(std::make_shared<engine::art::ArtCatalogue>(engine::art::ArtCatalogue::Load(
      {{"svg/round.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><ellipse cx="20" cy="10" rx="19" ry="9" fill="#3080e0" fill-opacity="0.7" stroke="#102040" stroke-width="2"/></svg>)"},
       {"test.json", R"({"pictures": {"shell picture": "🐚", "round picture": {"svg": "round.svg", "fit": "stretch"}}})"}},
      problems)));
  ASSERT_TRUE(problems.empty()) << problems.front();
  auto half = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 128});
  engine::SpritePictures::Set("half clear", {2, 2, {half, half->data()}, engine::Rect(0, 0, 2, 2)});
  Sprite("rug", {0, 0}, "Default", 0)->size = {4, 6};
  for (const auto& [name, at, degrees] : std::vector<std::tuple<const char*, Vector2, float>>{
           {"shell picture", {0.3f, 0.4f}, 33}, {"round picture", {-1.1f, 1.7f}, 120}, {"half clear", {1.2f, -1.4f}, 61}}) {
    auto* s = Sprite(name, at, "Default", 1);
    s->size = {0.9f, 0.7f};
    s->transform->SetEulerZ(degrees);
  }
  eng().Step(1.0f / 60);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(Differences(), 0);
  }
  EXPECT_EQ(target.renderer().lastFrame().keptTurns, 3);
  engine::SpritePictures::Remove("half clear");
}

TEST_F(TurnedSpriteTest, TurnedSpritesAcrossTheEdgesLookTheSame) {
  // The view is 5.625 x 10 units; sprites across every edge, at fractions
  // of a pixel and at many angles.
  for (int k = 0; k < 20; ++k) {
    const float along = -4.6f + 0.47f * static_cast<float>(k) + 0.013f * static_cast<float>(k);
    const float off = 0.09f * static_cast<float>(k % 10) - 0.3f;
    const float degrees = 7.0f + 29.3f * static_cast<float>(k);
    Turned("left", {-2.81f + off, along}, {0.5f, 0.4f}, degrees, k);
    Turned("right", {2.81f + off, along}, {0.5f, 0.4f}, degrees, k);
    Turned("top", {along * 0.6f, 5.0f + off}, {0.5f, 0.4f}, degrees, k);
    Turned("bottom", {along * 0.6f, -5.0f + off}, {0.5f, 0.4f}, degrees, k);
  }
  eng().Step(1.0f / 60);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(Differences(), 0);
  }
  EXPECT_GT(target.renderer().lastFrame().keptTurns, 0);
}

TEST_F(TurnedSpriteTest, AKeptTurnedSpriteIsDrawnAnewWhenItChanges) {
  Sprite("rug", {0, 0}, "Default", 0)->size = {4, 6};
  auto* over = Sprite("plate", {0.6f, 0}, "Default", 2);
  over->size = {0.8f, 0.8f};
  auto* s = Turned("crate", {0.13f, 0.27f}, {1.2f, 0.7f}, 30, 1);
  eng().Step(1.0f / 60);
  ASSERT_EQ(Differences(), 0);
  ASSERT_EQ(Differences(), 0);
  ASSERT_EQ(target.renderer().lastFrame().keptTurns, 1);

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool kept;  // copied from a kept turned picture once it holds still again
  };
  const Change changes[] = {
      {"picture", [&] { s->sprite = "barrel on the dining room floor"; }, true},
      {"tint", [&] { s->color = {0.4f, 1, 0.7f, 1}; }, true},
      {"size", [&] { s->size = {63.8f / 64, 0.5f}; }, true},
      {"a fraction of a pixel in size", [&] { s->size = {64.2f / 64, 0.5f}; }, true},
      {"angle", [&] { s->transform->SetEulerZ(61); }, true},
      {"order", [&] { s->sortingOrder = 3; }, true},
      {"place", [&] { s->transform->SetPosition({-0.77f, -1.41f, 0}); }, true},
      {"scale", [&] { s->transform->SetLocalScale({1.3f, 0.8f, 1}); }, true},
      {"see-through", [&] { s->color = {1, 1, 1, 0.6f}; }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    eng().Step(1.0f / 60);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(target.renderer().lastFrame().keptTurns, c.kept ? 1 : 0);
  }
}

TEST_F(TurnedSpriteTest, ASpriteTurningEveryFrameIsNotKept) {
  auto* s = Turned("shell", {0.3f, 0.2f}, {0.6f, 0.5f}, 0.5f, 1);
  for (int frame = 0; frame < 10; ++frame) {
    s->transform->SetEulerZ(0.5f + 7.0f * static_cast<float>(frame));
    eng().Step(1.0f / 60);
    EXPECT_EQ(Differences(), 0);
  }
  EXPECT_EQ(target.renderer().keptTurnedSpriteCount(), 0u);
  // Once it holds still it is kept.
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(target.renderer().keptTurnedSpriteCount(), 1u);
  EXPECT_EQ(target.renderer().lastFrame().keptTurns, 1);
}

// Opaque sprites in a tint that holds are tinted once and their tinted
// picture copied from then on; the renderer beside them tints every copy
// anew, and the two must agree to the pixel.
class TintedSpriteTest : public TurnedSpriteTest {
 protected:
  TintedSpriteTest() {
    plain.renderer().SetKeepTintedSprites(false);
    // An opaque picture of its own, 64 pixels square (one world unit at the
    // test camera's scale), every pixel another colour.
    auto rgba = std::make_shared<std::vector<std::uint8_t>>();
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        for (int v : {x * 4, y * 4, 255 - x * 2, 255}) rgba->push_back(static_cast<std::uint8_t>(v));
      }
    }
    engine::SpritePictures::Set("backdrop", {kSide, kSide, {rgba, rgba->data()}, engine::Rect(0, 0, kSide, kSide)});
    backdrop = Sprite("backdrop", {0.3f, -0.2f}, "Default", 0);
    backdrop->size = {1, 1};
  }
  ~TintedSpriteTest() override { engine::SpritePictures::Remove("backdrop"); }
  std::size_t kept() const { return target.renderer().keptTintedSpriteCount(); }

  static constexpr int kSide = 64;
  engine::SpriteRenderer* backdrop = nullptr;
};

TEST_F(TintedSpriteTest, AHeldTintIsMadeOnceWithTheSamePixels) {
  const std::size_t madeBefore = target.renderer().textureMemory().made;
  backdrop->color = {0.55f, 0.55f, 0.63f, 1};
  eng().Step(1.0f / 60);
  // Tinted on every copy until the tint has held for a while.
  for (std::uint64_t frame = 1; frame < engine::desktop::TintedSprites::kHoldFrames; ++frame) {
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(kept(), 0u);
  }
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(target.renderer().lastFrame().keptTints, 1);
  }
  EXPECT_EQ(kept(), 1u);
  // The picture itself is made once, its tinted picture once.
  EXPECT_EQ(target.renderer().textureMemory().made - madeBefore, 2u);

  // A fade: a new tint every frame is never kept.
  for (int frame = 0; frame < 20; ++frame) {
    const float v = 0.55f + 0.02f * static_cast<float>(frame);
    backdrop->color = {v, v, v, 1};
    eng().Step(1.0f / 60);
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(target.renderer().lastFrame().keptTints, 0);
  }
  // A new tint that holds replaces the kept one.
  for (std::uint64_t frame = 0; frame < 2 * engine::desktop::TintedSprites::kHoldFrames; ++frame) {
    EXPECT_EQ(Differences(), 0);
  }
  EXPECT_EQ(target.renderer().lastFrame().keptTints, 1);
  EXPECT_EQ(kept(), 1u);
}

TEST_F(TintedSpriteTest, ASeeThroughTintThatHoldsIsKeptToWithinALevelOrTwo) {
  // SDL's plain blend of the kept picture rounds a little differently from
  // its tinted blend: the two agree to two levels of a channel.
  struct Case {
    const char* what;
    Color tint;
  };
  const Case cases[] = {
      {"a see-through tint", {0.5f, 0.6f, 0.7f, 0.8f}},
      {"see-through only", {1, 1, 1, 0.45f}},
  };
  Sprite("rug", {0, 0}, "Default", -1)->size = {4, 6};  // something to blend over
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backdrop->color = c.tint;
    eng().Step(1.0f / 60);
    for (std::uint64_t frame = 0; frame < 2 * engine::desktop::TintedSprites::kHoldFrames; ++frame) {
      EXPECT_EQ(Differences(2), 0);
    }
    EXPECT_EQ(target.renderer().lastFrame().keptTints, 1);
    EXPECT_EQ(kept(), 1u);
  }
}

TEST_F(TintedSpriteTest, OnlyTintsOfPicturesAtTheirOwnSizeAreKept) {
  struct Case {
    const char* what;
    Color tint;
    Vector2 size;
  };
  const Case cases[] = {
      {"a picture stretched over its box", {0.5f, 0.6f, 0.7f, 1}, {1.5f, 1}},
      {"a see-through picture stretched", {0.5f, 0.6f, 0.7f, 0.5f}, {1.5f, 1}},
      {"no tint", {1, 1, 1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backdrop->color = c.tint;
    backdrop->size = c.size;
    eng().Step(1.0f / 60);
    for (std::uint64_t frame = 0; frame < 2 * engine::desktop::TintedSprites::kHoldFrames; ++frame) {
      EXPECT_EQ(Differences(), 0);
    }
    EXPECT_EQ(kept(), 0u);
  }
}

}  // namespace
