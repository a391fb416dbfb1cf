/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a
 * rectangle and a local position, and the way back when the transform itself is moved. A test
 * builds a parent, hangs one child or a small tree under it, changes one side of the relation and
 * reads the other. Local positions count from the parent's pivot, so the expected numbers start
 * from the parent's own rectangle: with a centred pivot, 400 x 200 runs from (-200, -100) to (200,
 * 100). The last test leaves the tree aside and asks about screen points.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

class RectTransformTest : public testsupport::UiTest {
 protected:
  // A 400 x 200 root rectangle centred on its pivot at the origin.
  RectTransform* Parent() {
    // CreateWith makes the RectTransform the object's own transform, which is what allows the
    // downcast on the next line.
    auto* go = GameObject::CreateWith<RectTransform>("parent");
    auto* rt = static_cast<RectTransform*>(go->transform);
    // Only the size is set. The tests rely on the defaults for the rest: centred point anchors and
    // a centred pivot.
    rt->SetSizeDelta({400, 200});
    return rt;
  }
  static RectTransform* Child(RectTransform* parent, const char* name = "child") {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform);
  }
};

// A failure is reported at these lines, not at the caller, so the table test adds a SCOPED_TRACE
// to name its case.
void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndLocalPosition) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 size, localPosition;
  };
  // Size is the span between the anchors plus the size delta; local position is the pivot's place
  // within that span plus the anchored position. For the row stretched across the top, the width
  // is 400 + 0 and the height 0 + 40, and the pivot lies at (0, 100), which the anchored -10
  // lowers to (0, 90).
  const Case cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}, {50, 30}, {10, 20}},
      {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 30}, {50, 30}, {-195, -95}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 30}, {50, 30}, {200, 100}},
      {"stretched with a margin of 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {380, 180}, {0, 0}},
      {"stretched across, pivot at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {400, 40}, {0, 90}},
      {"stretched, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {3, 4}, {0, 0}, {400, 200}, {-197, -96}},
  };
  RectTransform* parent = Parent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new child for each case, so no setting is left over from the row before.
    RectTransform* rt = Child(parent, c.what);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    ExpectNear(rt->rect().size(), c.size);
    // The rectangle is expressed in its own space with the pivot at the origin: a pivot of (0.5,
    // 0.5) on 50 x 30 puts its corner at (-25, -15).
    ExpectNear(rt->rect().position(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
    ExpectNear(rt->localPosition().xy(), c.localPosition);
    ExpectNear(rt->anchoredPosition(), c.anchored);
  }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndStretchesDownTheTree) {
  RectTransform* parent = Parent();
  RectTransform* corner = Child(parent, "corner");
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetAnchoredPosition({-10, -10});
  RectTransform* panel = Child(parent, "panel");
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  RectTransform* header = Child(panel, "header");
  header->SetAnchors({0, 1}, {1, 1});
  header->SetPivot({0.5f, 1});
  header->SetSizeDelta({0, 50});
  // The listeners are added once the tree is set up, so the counts hold just what the parent's
  // resize causes.
  int panelResized = 0, cornerResized = 0, headerResized = 0;
  panel->onSizeChanged.AddListener([&] { ++panelResized; });
  corner->onSizeChanged.AddListener([&] { ++cornerResized; });
  header->onSizeChanged.AddListener([&] { ++headerResized; });

  parent->SetSizeDelta({800, 600});

  // The parent's top-right corner is now at (400, 300), and the anchored (-10, -10) is taken from
  // there.
  ExpectNear(corner->localPosition().xy(), {390, 290});
  ExpectNear(corner->anchoredPosition(), {-10, -10});
  ExpectNear(panel->rect().size(), {800, 600});
  ExpectNear(header->rect().size(), {800, 50});
  // The header hangs from the panel's top edge, half of 600 above the centre, so the resize has to
  // reach the panel before the header can be right.
  ExpectNear(header->localPosition().xy(), {0, 300});
  EXPECT_EQ(panelResized, 1);
  EXPECT_EQ(headerResized, 1);
  // With point anchors the size does not depend on the parent: the corner moved but was not
  // resized.
  EXPECT_EQ(cornerResized, 0);

  parent->SetSizeDelta({800, 600});  // no change, no callback
  EXPECT_EQ(panelResized, 1);
}

TEST_F(RectTransformTest, MovingTheTransformUpdatesTheAnchoredPosition) {
  RectTransform* parent = Parent();
  parent->SetLocalPosition({100, 100, 0});
  RectTransform* rt = Child(parent);
  rt->SetAnchors({0, 0}, {0, 0});
  // The anchor reference is the parent's bottom-left corner at (-200, -100), so the anchored
  // position is (-150 + 200, -50 + 100).
  rt->SetLocalPosition({-150, -50, 0});
  ExpectNear(rt->anchoredPosition(), {50, 50});
  // This is a world position: under a parent at (100, 100) it is (-100, -100) locally, which lies
  // (100, 0) from the same corner.
  rt->SetPosition({0, 0, 0});
  ExpectNear(rt->anchoredPosition(), {100, 0});

  // Re-parenting keeps the world position and measures from the new parent.
  auto* other = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("other")->transform);
  other->SetSizeDelta({100, 100});
  other->SetLocalPosition({50, 50, 0});
  // The new parent's bottom-left corner falls on the world origin, exactly where the child stays,
  // hence an anchored position of zero.
  rt->SetParent(other, true);
  ExpectNear(rt->position(), {0, 0, 0});
  ExpectNear(rt->anchoredPosition(), {0, 0});
  // Changing anchors keeps the anchored position and moves the element.
  rt->SetAnchors({1, 1}, {1, 1});
  ExpectNear(rt->anchoredPosition(), {0, 0});
  ExpectNear(rt->position(), {100, 100, 0});
}

TEST_F(RectTransformTest, CreatedUnderAParentItSitsAtTheAnchorReference) {
  auto* go = GameObject::CreateWith<RectTransform>("parent");
  auto* parent = static_cast<RectTransform*>(go->transform);
  parent->SetSizeDelta({200, 100});
  parent->SetPivot({0, 0});
  RectTransform* rt = Child(parent);
  ExpectNear(rt->anchoredPosition(), {0, 0});
  // With the pivot in its corner the parent spans (0, 0) to (200, 100), so its centre, the child's
  // default anchor, is not at local zero.
  ExpectNear(rt->localPosition().xy(), {100, 50});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndWorldCorners) {
  RectTransform* parent = Parent();
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalPosition({1000, 0, 0});
  RectTransform* rt = Child(parent);
  rt->SetAnchors({0, 0}, {0.5f, 1});
  rt->SetPivot({0, 0});
  rt->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 300);
  rt->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 100);
  // The anchors span 200 x 200, half the parent's width and its full height, so the deltas are 300
  // - 200 and 100 - 200.
  ExpectNear(rt->sizeDelta(), {100, -100});
  ExpectNear(rt->rect().size(), {300, 100});
  const auto c = rt->GetWorldCorners();
  // The parent's scale applies before its offset: local (-200, -100) becomes 1000 - 400 and -200.
  ExpectNear(c[0], {600, -200, 0});   // bottom-left
  ExpectNear(c[1], {600, 0, 0});      // top-left
  ExpectNear(c[2], {1200, 0, 0});     // top-right
  ExpectNear(c[3], {1200, -200, 0});  // bottom-right

  // Turned a quarter about its pivot.
  rt->SetLocalEulerZ(90);
  const auto t = rt->GetWorldCorners();
  ExpectNear(t[0], {600, -200, 0});
  // The top-right corner lies (300, 100) from the pivot, turns to (-100, 300), doubles to (-200,
  // 600) and is added to (600, -200).
  ExpectNear(t[2], {400, 400, 0});
}

TEST_F(RectTransformTest, ScreenPointsAgainstAnOverlayRectangle) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("r", canvas, 100, 200, 300, 50);
  // The null second argument goes with the overlay canvas. The left and bottom edges belong to the
  // rectangle.
  EXPECT_TRUE(rt->ContainsScreenPoint({100, 200}, nullptr));
  EXPECT_TRUE(rt->ContainsScreenPoint({399, 249}, nullptr));
  EXPECT_FALSE(rt->ContainsScreenPoint({400, 220}, nullptr));  // the right edge is outside
  EXPECT_FALSE(rt->ContainsScreenPoint({150, 199}, nullptr));
  Vector2 local;
  // The result counts from the pivot, which MakeRect leaves at the bottom-left corner: (250 - 100,
  // 225 - 200).
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({250, 225}, nullptr, local));
  ExpectNear(local, {150, 25});
}

}  // namespace
