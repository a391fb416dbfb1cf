/*
 * Builds small object trees and checks the sizes, anchors, searches and visibility that the layout
 * helpers work out for them. Most expected numbers rest on a screen 1000 wide and 2000 high. Where
 * a component needs references to other objects, they are assigned inside a BuildBatch scope, so
 * the wiring is complete when the scope closes. Some results are read at once and others after
 * stepping the engine, and that difference is part of what is tested. The stored screen size is
 * static and shared by the tests, so the fixture zeroes it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/Layout/LayoutFitting.h"
#include "frame/Layout/ScreenFitting.h"
#include "frame/Layout/ViewUtils.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FittingTest : public testsupport::UiTest {
 protected:
  FittingTest() {
    // Zero stands for "no screen stored". The test that expects the camera to be left alone
    // depends on it, so a size stored by an earlier test must not survive.
    Utilities::ScreenSpecs::ScreenHeight = 0;
    Utilities::ScreenSpecs::ScreenWidth = 0;
  }
  ~FittingTest() override {
    Utilities::ScreenSpecs::ScreenHeight = 0;
    Utilities::ScreenSpecs::ScreenWidth = 0;
  }

  static GameObject* Sprite(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
    auto* go = GameObject::Create(name, parent->transform);
    go->transform->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::SpriteRenderer>()->size = size;
    return go;
  }
  // Keeps the order of the search results, so that a comparison checks the order of the visit as
  // well as the set of objects found.
  static std::vector<std::string> Names(const std::vector<engine::Transform*>& found) {
    std::vector<std::string> out;
    for (auto* t : found) out.push_back(t->gameObject->name);
    return out;
  }
};

TEST_F(FittingTest, SafeAreaAnchorsAreTheSafeRectangleAsScreenFractions) {
  struct Case {
    Rect safe;
    Vector2 min, max;
  };
  // The anchors are the rectangle's edges divided by the screen size. In the second case y runs
  // from 100 / 2000 = 0.05 to (100 + 1800) / 2000 = 0.95; in the third x runs from 50 / 1000 =
  // 0.05 to 950 / 1000 = 0.95.
  const Case cases[] = {
      {{0, 0, 1000, 2000}, {0, 0}, {1, 1}},
      {{0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
      {{50, 0, 900, 2000}, {0.05f, 0}, {0.95f, 1}},
  };
  for (const Case& c : cases) {
    // Set before the component is added: the anchors are checked without a step in between, so
    // they are worked out from the safe area in force at that moment.
    engine::Screen::SetSafeArea(c.safe);
    GameObject* canvas = MakeCanvas();
    engine::RectTransform* rect = MakeRect("Safe", canvas, 0, 0, 10, 10);
    auto* safe = rect->gameObject->AddComponent<SafeArea>();
    EXPECT_EQ(safe->minAnchor, c.min);
    EXPECT_EQ(safe->maxAnchor, c.max);
    EXPECT_EQ(rect->anchorMin(), c.min);
    EXPECT_EQ(rect->anchorMax(), c.max);
  }
}

TEST_F(FittingTest, CameraSizesFromTheStoredScreenAndFromOrthographicCameras) {
  GameObject* camObject = nullptr;
  {
    engine::BuildBatch batch;
    GameObject::Create("Specs")->AddComponent<Utilities::ScreenSpecs>();
    camObject = GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    auto* sizer = GameObject::Create("Sizer")->AddComponent<Utilities::CameraSizeController>();
    // Assigned while the batch is open, so the controller has its camera by the time the first
    // frame runs.
    sizer->mainCamera = camera;
  }
  eng().Step(kFrame);
  auto* camera = camObject->GetComponent<engine::Camera>();
  // Half of 100 units scaled by height over width: 100 * 2000 / 1000 * 0.5 = 100.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 100.0f * 2000.0f / 1000.0f * 0.5f);

  // The orthographic size is half the visible height, so 5 gives a height of 10, and the aspect of
  // 0.5 turns that into a width of 5.
  camera->orthographicSize = 5;
  EXPECT_FLOAT_EQ(CameraUtils::GetOrthographicCameraHeight(camera), 10.0f);
  EXPECT_FLOAT_EQ(CameraUtils::GetOrthographicCameraWidth(camera), 5.0f);  // aspect 0.5
  // A perspective camera has no fixed extent; both calls answer -1, which callers have to tell
  // apart from a real size, and a warning is logged.
  camera->orthographic = false;
  EXPECT_EQ(CameraUtils::GetOrthographicCameraHeight(camera), -1.0f);
  EXPECT_EQ(CameraUtils::GetOrthographicCameraWidth(camera), -1.0f);
  EXPECT_TRUE(Logged("CameraUtils: The camera is not orthographic.", engine::LogType::Warning));
}

TEST_F(FittingTest, CameraSizeWithoutStoredScreenLeavesTheCameraAlone) {
  auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  auto* sizer = GameObject::Create("Sizer")->AddComponent<Utilities::CameraSizeController>();
  sizer->mainCamera = camera;
  // Nothing here stores a screen size and the fixture has zeroed it, so the camera must keep the
  // size of 5 it was created with.
  eng().Step(kFrame);
  EXPECT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(FittingTest, GroupExtentCoversActiveSpritesAndRectangles) {
  auto* group = GameObject::Create("Group");
  // A group with nothing to measure and a null group both give zero instead of failing.
  EXPECT_EQ(ViewUtils::GetHeightOfParentFromAllChildren(group), 0.0f);
  EXPECT_EQ(ViewUtils::GetDimensionsOfParentFromAllChildren(group), (Vector2{0, 0}));
  EXPECT_EQ(ViewUtils::GetHeightOfParentFromAllChildren(nullptr), 0.0f);

  // Taken about their centres, a spans -1 to 1 on both axes and b spans 2 to 4 in x and 3 to 5 in
  // y. Together they reach from -1 to 4 and from -1 to 5, hence 5 wide and 6 high. The hidden
  // sprite would stretch this to 51 if it were counted.
  Sprite("a", group, {0, 0}, {2, 2});
  Sprite("b", group, {3, 4}, {2, 2});
  Sprite("hidden", group, {50, 50}, {2, 2})->SetActive(false);
  EXPECT_FLOAT_EQ(ViewUtils::GetHeightOfParentFromAllChildren(group), 6.0f);
  EXPECT_FLOAT_EQ(ViewUtils::GetWidthOfParentFromAllChildren(group), 5.0f);
  EXPECT_EQ(ViewUtils::GetDimensionsOfParentFromAllChildren(group), (Vector2{5, 6}));

  // A rectangle widens it with its corners (a root rectangle is in world units).
  auto* panel = GameObject::CreateWith<engine::RectTransform>("panel", group->transform);
  auto* rt = static_cast<engine::RectTransform*>(panel->transform);
  // Centred on zero, a height of 20 reaches from -10 to 10, which takes in the sprites' span of -1
  // to 5, so the rectangle alone decides the height.
  rt->SetSizeDelta({2, 20});
  rt->SetPosition({0, 0, 0});
  EXPECT_FLOAT_EQ(ViewUtils::GetHeightOfParentFromAllChildren(group), 20.0f);

  // The camera that fits the group shows half of it above and below its centre.
  auto* cam = GameObject::Create("Camera");
  {
    engine::BuildBatch batch;
    // The object is inactive while its parts are added and the container is assigned. Activating
    // it afterwards triggers the fit, as the size is read without stepping a frame: half of 20 is
    // 10.
    cam->SetActive(false);
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<Utilities::Utils::CameraFitHeight>()->container = group;
  }
  cam->SetActive(true);
  EXPECT_FLOAT_EQ(cam->GetComponent<engine::Camera>()->orthographicSize, 10.0f);
}

TEST_F(FittingTest, ChildSearchesGoDepthFirstParentBeforeItsOwn) {
  // The tree is Root with ItemA, which holds ItemA_Icon, and Other, which holds itemLower and
  // ItemB. Other does not match the name, yet the search must still go down into it to reach
  // ItemB.
  auto* root = GameObject::Create("Root");
  auto* itemA = GameObject::Create("ItemA", root->transform);
  GameObject::Create("ItemA_Icon", itemA->transform)->AddComponent<engine::SpriteRenderer>();
  auto* other = GameObject::Create("Other", root->transform);
  other->AddComponent<engine::SpriteRenderer>();
  GameObject::Create("itemLower", other->transform);  // case counts
  GameObject::Create("ItemB", other->transform);

  std::vector<engine::Transform*> found;
  // Matches are added to the caller's vector, which is why it is cleared between searches. The
  // true asks for the whole subtree; with false only the direct children of the root are looked
  // at.
  ViewUtils::GetChildWithName(root->transform, "Item", true, found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"ItemA", "ItemA_Icon", "ItemB"}));
  found.clear();
  ViewUtils::GetChildWithName(root->transform, "Item", false, found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"ItemA"}));

  std::vector<engine::SpriteRenderer*> renderers;
  ViewUtils::GetChildWithType<engine::SpriteRenderer>(root->transform, true, renderers);
  ASSERT_EQ(renderers.size(), 2u);
  // The icon comes before Other although it lies one level deeper, because ItemA's subtree is
  // finished before its sibling is visited.
  EXPECT_EQ(renderers[0]->gameObject->name, "ItemA_Icon");
  EXPECT_EQ(renderers[1]->gameObject->name, "Other");
  renderers.clear();
  ViewUtils::GetChildWithType<engine::SpriteRenderer>(root->transform, false, renderers);
  // Other is the one direct child of the root with a renderer; the icon's sits a level further
  // down.
  ASSERT_EQ(renderers.size(), 1u);

  GameObject* canvas = MakeCanvas();
  // The rectangle in between has no canvas of its own, so the search has to climb past it. An
  // object without a canvas above it gives null.
  engine::RectTransform* deep = MakeRect("deep", MakeRect("mid", canvas, 0, 0, 10, 10)->gameObject, 0, 0, 5, 5);
  EXPECT_EQ(ViewUtils::GetParentCanvas(deep->gameObject), canvas->GetComponent<engine::Canvas>());
  EXPECT_EQ(ViewUtils::GetParentCanvas(root), nullptr);
}

TEST_F(FittingTest, CanvasGroupSwitchSetsAlphaRaycastsAndInteractivity) {
  auto* group = GameObject::Create("Panel")->AddComponent<engine::CanvasGroup>();
  // One flag moves three settings together, so a hidden panel neither shows, catches clicks nor
  // reacts. Both directions are tried in turn, so each setting is seen to change.
  CanvasGroupUtil::CgUtil(group, false);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  CanvasGroupUtil::CgUtil(group, true);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(group->interactable);
}

TEST_F(FittingTest, GridResizerMakesSquareCellsThatFillTheWidth) {
  GameObject* canvas = MakeCanvas();
  engine::RectTransform* rect = nullptr;
  GridLayoutResizer* resizer = nullptr;
  engine::GridLayoutGroup* grid = nullptr;
  {
    engine::BuildBatch batch;
    rect = MakeRect("Grid", canvas, 0, 0, 1000, 800);
    grid = rect->gameObject->AddComponent<engine::GridLayoutGroup>();
    resizer = rect->gameObject->AddComponent<GridLayoutResizer>();
  }
  EXPECT_EQ(resizer->currentWidth, 0.0f);  // waits for the end of the frame
  eng().Step(kFrame);
  // Three cells and two gaps fill the width exactly: 3 * 320 + 2 * 20 = 1000.
  EXPECT_EQ(grid->cellSize, (Vector2{320, 320}));
  EXPECT_EQ(grid->spacing, (Vector2{20, 20}));
  EXPECT_EQ(resizer->currentWidth, 1000.0f);

  // The same width again changes nothing.
  grid->cellSize = {1, 1};
  // The width still equals currentWidth, so the grid is not laid out again and the marker size of
  // 1 by 1 survives.
  resizer->CheckWidth();
  EXPECT_EQ(grid->cellSize, (Vector2{1, 1}));

  // A new width is laid out as soon as the rectangle changes.
  rect->SetSizeDelta({640, 800});
  // Read without a step, so the resize itself must start the layout: 3 * 200 + 2 * 20 = 640.
  EXPECT_EQ(grid->cellSize, (Vector2{200, 200}));
}

TEST_F(FittingTest, MaxWidthCapsOnlyWiderRectanglesAndLetsGoWhenHidden) {
  GameObject* canvas = MakeCanvas();
  // The cap is 300. A width of 250 stays below it, so the preferred width remains -1, meaning no
  // preference, while the rectangle 400 wide is held at 300.
  engine::RectTransform* narrow = MakeRect("narrow", canvas, 0, 0, 250, 50);
  auto* narrowCap = narrow->gameObject->AddComponent<Utilities::Utils::MaxWidthUIEnforcer>();
  engine::RectTransform* wide = MakeRect("wide", canvas, 0, 100, 400, 50);
  auto* wideCap = wide->gameObject->AddComponent<Utilities::Utils::MaxWidthUIEnforcer>();
  eng().RunFrames(2);
  ASSERT_TRUE(narrowCap->layoutElement);
  EXPECT_EQ(narrowCap->layoutElement->preferredWidth(), -1.0f);
  ASSERT_TRUE(wideCap->layoutElement);
  EXPECT_EQ(wideCap->layoutElement->preferredWidth(), 300.0f);
  // The enforcer supplies the layout element itself, as the test adds none, and it must not add a
  // second one when it runs again in later frames.
  EXPECT_EQ(wide->gameObject->GetComponents<engine::LayoutElement>().size(), 1u);

  // Hiding takes the cap away at once, so the preferred width is back to -1 without another frame.
  wide->gameObject->SetActive(false);
  EXPECT_EQ(wideCap->layoutElement->preferredWidth(), -1.0f);
}

TEST_F(FittingTest, FontSizeFollowsTheScreenHeightInCanvasUnits) {
  GameObject* canvas = MakeCanvas();
  // The scale is pixels per canvas unit, and the wanted pixel height is divided by it: 50 / 2 =
  // 25. It has to be set before the step that works out the font size.
  canvas->GetComponent<engine::Canvas>()->SetScaleFactor(2.0f);
  engine::RectTransform* rect = MakeRect("label", canvas, 0, 0, 200, 50);
  auto* label = rect->gameObject->AddComponent<engine::Text>();
  label->SetFontSize(10);
  auto* adjust = rect->gameObject->AddComponent<AdjustTextSizeUIByScreenHeight>();
  adjust->designHeight = 1920;
  adjust->designTextHeight = 48;
  eng().Step(kFrame);
  EXPECT_FLOAT_EQ(label->fontSize(), 25.0f);  // 48 / 1920 * 2000 = 50 pixels at scale 2
  EXPECT_TRUE(Logged("pixelSize: 50, Scale: 2"));

  // Without a label it does nothing.
  auto* bare = MakeRect("bare", canvas, 0, 0, 10, 10)->gameObject->AddComponent<AdjustTextSizeUIByScreenHeight>();
  bare->designHeight = 1;
  bare->designTextHeight = 1;
  EXPECT_NO_THROW(eng().Step(kFrame));
}

TEST_F(FittingTest, EntriesOutsideTheMaskAreHidden) {
  GameObject* canvas = MakeCanvas();
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform* mask = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<GameObject*> entries;
  {
    engine::BuildBatch batch;
    mask = MakeRect("Viewport", canvas, 0, 0, 500, 500);
    content = MakeRect("Content", mask->gameObject, 0, 0, 500, 2000);
    // The mask is 500 high, so the entries at 100 and 400 lie inside it and those at 700 and 1500
    // lie beyond it.
    for (float y : {100.0f, 400.0f, 700.0f, 1500.0f})
      entries.push_back(MakeRect("e", content->gameObject, 100, y, 10, 10)->gameObject);
    auto* scroll = mask->gameObject->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    auto* hide = mask->gameObject->AddComponent<Utilities::AutoHideOutsideMask>();
    hide->scrollRect = scroll;
    hide->maskRect = mask;
    hide->contentRect = content;
  }
  eng().Step(kFrame);
  EXPECT_TRUE(entries[0]->activeSelf());
  EXPECT_TRUE(entries[1]->activeSelf());
  EXPECT_FALSE(entries[2]->activeSelf());
  EXPECT_FALSE(entries[3]->activeSelf());

  // Moving the content by -1300 brings the entry at 1500 to 200, inside the mask, and takes the
  // one at 100 to -1200.
  content->SetAnchoredPosition({0, -1300});  // scrolled: the last entry comes into view
  // Entries that are already inactive must still be examined here, or a hidden one could not come
  // back into view.
  mask->gameObject->GetComponent<Utilities::AutoHideOutsideMask>()->UpdateVisibleObjects({0, 0.5f});
  EXPECT_FALSE(entries[0]->activeSelf());
  EXPECT_TRUE(entries[3]->activeSelf());
}

TEST_F(FittingTest, DelayedFadeInStillArrivesWhenHiddenFirst) {
  GameObject* panel = MakeRect("Panel", MakeCanvas(), 0, 0, 100, 100)->gameObject;
  auto* delay = panel->AddComponent<Utilities::Utils::DelayShowEnforcer>();
  eng().Step(kFrame);
  // The test assigns no canvas group; the enforcer has found or made one by the end of the first
  // frame and holds it at alpha 0.
  ASSERT_TRUE(delay->cgParent);
  EXPECT_EQ(delay->cgParent->alpha, 0.0f);
  eng().RunSeconds(0.1f);
  // The panel is hidden while the fade is still waiting. The remaining wait must go on without an
  // active panel, since alpha is expected to reach 1 while it stays hidden.
  panel->SetActive(false);
  EXPECT_TRUE(Logged("alpha reset"));
  eng().RunSeconds(0.15f);
  EXPECT_EQ(delay->cgParent->alpha, 1.0f);
  EXPECT_TRUE(Logged("DelayShowEnforcer canvas --> 1"));

  panel->SetActive(true);
  EXPECT_EQ(delay->cgParent->alpha, 1.0f);
  eng().RunSeconds(0.1f);
  // This time the fade-in has already arrived before the panel is hidden, and hiding sets alpha to
  // 0. Showing the panel again starts a fresh wait that ends at 1.
  panel->SetActive(false);
  EXPECT_EQ(delay->cgParent->alpha, 0.0f);
  panel->SetActive(true);
  eng().RunSeconds(0.25f);
  EXPECT_EQ(delay->cgParent->alpha, 1.0f);
}

}  // namespace
