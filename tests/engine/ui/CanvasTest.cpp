/*
 * Checks how a canvas gets its scale and size from the screen, and how groups and sorting orders
 * combine down a tree of canvases. The tests build small hierarchies with the fixture's Make
 * helpers, change the screen or a component, and read back corners, effective values or draw
 * order. A new screen size reaches the canvas through an engine step or ForceUpdateCanvases, so
 * one of the two comes before the corners are read again. The screen's size and safe area are
 * state of the engine, not of a canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/support/UiTestSupport.h"

using engine::Canvas;
using engine::CanvasGroup;
using engine::CanvasScaler;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;

namespace {

class CanvasTest : public testsupport::UiTest {};

// Match 0 takes the width ratio, 1080 / 1080 = 1, and match 1 the height ratio, 2340 / 1920 =
// 1.21875. Halfway is the square root of their product, about 1.104, which the 1e-4 tolerance
// tells apart from the plain average of 1.109. In the last case both ratios are 0.5.
TEST_F(CanvasTest, ScalerFollowsTheScreen) {
  struct Case {
    float match;
    float screenW, screenH;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 1080, 2340, 1.0f},
      {1.0f, 1080, 2340, 2340.0f / 1920.0f},
      {0.5f, 1080, 2340, std::sqrt(2340.0f / 1920.0f)},  // the geometric blend
      {0.0f, 540, 960, 0.5f},
  };
  GameObject* go = MakeCanvas();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  auto* canvas = go->GetComponent<Canvas>();
  auto* rt = canvas->rectTransform();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match);
    scaler->matchWidthOrHeight = c.match;
    Screen::SetSize(static_cast<int>(c.screenW), static_cast<int>(c.screenH));
    eng().Step(1.0f / 60);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas covers the screen in canvas units: its corners are the screen's corners.
    EXPECT_NEAR(rt->rect().width, c.screenW / c.expected, 1e-2f);
    // Corners run from bottom left (0) through top left (1) to top right (2), in screen pixels,
    // while rect() is in canvas units. At scale 0.5 a 540 pixel wide screen is thus 1080 units
    // wide.
    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.screenW, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.screenH, 1e-2f);
  }
}

TEST_F(CanvasTest, ElementsAnchoredToTheTopFollowAScreenChange) {
  GameObject* canvas = MakeCanvas();
  auto* bar = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("bar", canvas->transform)->transform);
  // Anchored along the parent's top edge with the pivot on its own top edge, the bar hangs down
  // 100 units. On a 2400 high screen it spans 2300 to 2400.
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 100});
  EXPECT_NEAR(bar->GetWorldCorners()[1].y, 2000, 1e-3f);
  Screen::SetSize(1000, 2400);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(bar->GetWorldCorners()[1].y, 2400, 1e-3f);
  EXPECT_NEAR(bar->GetWorldCorners()[0].y, 2300, 1e-3f);
}

// Until it is set, the safe area follows each resize; once set, it keeps its rect even when the
// screen changes size again.
TEST_F(CanvasTest, SafeAreaIsTheWholeScreenUntilSet) {
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1000, 2000}));
  Screen::SetSize(1080, 2340);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
  Screen::SetSafeArea({0, 100, 1080, 2140});
  Screen::SetSize(1200, 2400);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 1080, 2140}));
}

// The size 320 x 480 must go with the old engine. A new one starts at 1080 x 1920, which also
// differs from the 1000 x 2000 the other tests here begin with.
TEST_F(CanvasTest, ScreenBelongsToTheEngine) {
  Screen::SetSize(320, 480);
  engine_.reset();
  engine_.emplace();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

// Alphas multiply (0.5 * 0.5 = 0.25), and one group that is not interactable turns off everything
// below it.
TEST_F(CanvasTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
  GameObject* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("outer", canvas, 0, 0, 100, 100);
  RectTransform* inner = MakeRect("inner", outer->gameObject, 0, 0, 10, 10);
  RectTransform* leaf = MakeRect("leaf", inner->gameObject, 0, 0, 1, 1);
  auto* a = outer->gameObject->AddComponent<CanvasGroup>();
  auto* b = inner->gameObject->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  a->interactable = false;
  b->alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->gameObject), 0.25f);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf->gameObject));
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf->gameObject));

  // The walk up now ends at the inner group, so the outer one's alpha and interactable flag no
  // longer count.
  b->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->gameObject), 0.5f);
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf->gameObject));

  // Cleared first, so that only the disabling is tested. Alpha is 0.5 here as it was above, but
  // now from the outer group; the interactable flag tells the two cases apart.
  b->ignoreParentGroups = false;
  b->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->gameObject), 0.5f);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf->gameObject));
}

// The canvas with the higher order is made first, so creation order cannot give the expected
// result by accident. Within a canvas a parent draws before its children, and a child before the
// parent's next sibling: l1, l1child, l2.
TEST_F(CanvasTest, DrawOrderFollowsSortingAndSiblings) {
  GameObject* high = MakeCanvas("high", 5);
  GameObject* low = MakeCanvas("low", 0);
  auto* world = MakeCanvas("world", 100);
  // Despite its order of 100, the world-space canvas is expected to draw before the screen
  // canvases.
  world->GetComponent<Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  auto* w = MakeImage("w", world, 0, 0, 1, 1);
  auto* h = MakeImage("h", high, 0, 0, 1, 1);
  auto* l1 = MakeImage("l1", low, 0, 0, 1, 1);
  auto* l2 = MakeImage("l2", low, 0, 0, 1, 1);
  auto* l1child = MakeImage("l1child", l1->gameObject, 0, 0, 1, 1);
  // A nested canvas with its own order draws above "high"; one without sorts with its parent.
  auto* popup = MakeRect("popup", low, 0, 0, 1, 1);
  auto* popupCanvas = popup->gameObject->AddComponent<Canvas>();
  popupCanvas->overrideSorting = true;
  popupCanvas->sortingOrder = 10;
  auto* p = popup->gameObject->AddComponent<engine::Image>();
  auto* hidden = MakeImage("hidden", low, 0, 0, 1, 1);
  hidden->gameObject->SetActive(false);

  // The hidden image is inactive and must be absent. The popup sits under "low" but comes last,
  // since its order of 10 beats the 5 of "high".
  const std::vector<engine::Graphic*> expected{w, l1, l1child, l2, h, p};
  EXPECT_EQ(Canvas::GraphicsInDrawOrder(), expected);
  EXPECT_EQ(popupCanvas->renderOrder(), 10);
  EXPECT_FALSE(popupCanvas->isRootCanvas());
  EXPECT_EQ(popupCanvas->rootCanvas(), low->GetComponent<Canvas>());
}

}  // namespace
