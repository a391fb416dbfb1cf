/*
 * Checks where layout groups put their children and when they do it again. Each test builds a
 * group on a canvas, lets an engine step or RebuildImmediate run the layout, then turns the
 * children's world corners into offsets from the group's top-left corner and compares those with
 * positions worked out by hand. Reading positions before the layout has run would give the
 * children's old places, so that order matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using engine::GridLayoutGroup;
using engine::LayoutElement;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using engine::VerticalLayoutGroup;

namespace {

class LayoutTest : public testsupport::UiTest {
 protected:
  // Children's top-left corners relative to the group's top-left corner (y down).
  static std::vector<Vector2> Placement(RectTransform* group) {
    const auto g = group->GetWorldCorners();
    std::vector<Vector2> out;
    for (engine::Transform* t : group->children()) {
      // Inactive children take no cell, so they are left out to keep the list in line with the
      // expected positions.
      if (!t->gameObject->activeSelf()) continue;
      const auto c = static_cast<RectTransform*>(t)->GetWorldCorners();
      // Corner 1 is the top left. World y points up, so the child's y is subtracted from the
      // group's to get a distance downwards.
      out.push_back({c[1].x - g[1].x, g[1].y - c[1].y});
    }
    return out;
  }
  // Returns the last child added, or null when n is 0.
  static RectTransform* AddChildren(RectTransform* parent, int n) {
    RectTransform* last = nullptr;
    for (int i = 0; i < n; ++i) {
      last = static_cast<RectTransform*>(
          GameObject::CreateWith<RectTransform>("cell" + std::to_string(i), parent)->transform);
    }
    return last;
  }
};

// Returns void because ASSERT_EQ needs that. A size mismatch leaves this function before the loop
// can index past the shorter list, but the calling test carries on.
void ExpectPlacement(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3f);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3f);
  }
}

// Cells repeat every 100 + 10 across and 50 + 20 down, giving x = 5, 115 and y = 7, 77, 147.
// Padding leaves 490 of the width: four columns need 430, five would need 540. Centred, two
// columns take 210, so half of the remaining 280 plus the left padding puts the first at 145.
TEST_F(LayoutTest, GridPlacesCellsRowByRow) {
  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor alignment;
    std::vector<Vector2> expected;  // top-left corners of the cells, from the group's top-left
  };
  // Group 500 wide; cells 100 x 50, spacing (10, 20), padding left 5, right 5, top 7.
  const Case cases[] = {
      {"two fixed columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, TextAnchor::UpperLeft,
       {{5, 7}, {115, 7}, {5, 77}, {115, 77}, {5, 147}}},
      {"as many columns as fit (4)", GridLayoutGroup::Constraint::Flexible, 0, TextAnchor::UpperLeft,
       {{5, 7}, {115, 7}, {225, 7}, {335, 7}, {5, 77}}},
      {"two columns, centred", GridLayoutGroup::Constraint::FixedColumnCount, 2, TextAnchor::UpperCenter,
       {{145, 7}, {255, 7}, {145, 77}, {255, 77}, {145, 147}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* canvas = MakeCanvas();
    RectTransform* group = MakeRect("grid", canvas, 0, 0, 500, 600);
    auto* grid = group->gameObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    // The order is left, right, top, bottom.
    grid->padding = {5, 5, 7, 0};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->childAlignment = c.alignment;
    AddChildren(group, 5);
    eng().Step(1.0f / 60);
    ExpectPlacement(Placement(group), c.expected);
    for (engine::Transform* t : group->children()) {
      EXPECT_EQ(static_cast<RectTransform*>(t)->rect().size(), (Vector2{100, 50}));
    }
    // Destroy waits for a frame, so the step after it clears this case's canvas before the next
    // one is built.
    engine::Object::Destroy(canvas);
    eng().Step(1.0f / 60);
  }
}

// A layout runs again when something it reads has changed, not on every step. A child's position
// is an output of the grid and so does not count as a change.
TEST_F(LayoutTest, GridRebuildsImmediatelyAndOnlyWhenSomethingChanged) {
  GameObject* canvas = MakeCanvas();
  RectTransform* group = MakeRect("grid", canvas, 0, 0, 1000, 1000);
  auto* grid = group->gameObject->AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  RectTransform* last = AddChildren(group, 4);
  // A cell size worked out from the width, laid out at once.
  const float side = (group->rect().width - 20 * 2) / 3;
  grid->cellSize = {side, side};
  grid->spacing = {20, 20};
  // Places the cells without an engine step. With a side of (1000 - 40) / 3 = 320 and a spacing of
  // 20, they lie 340 apart, and the fourth starts the second row.
  LayoutRebuilder::RebuildImmediate(group);
  EXPECT_FLOAT_EQ(side, 320);
  ExpectPlacement(Placement(group), {{0, 0}, {340, 0}, {680, 0}, {0, 340}});

  // A child moved by hand stays there while nothing the layout reads changes...
  last->SetAnchoredPosition({900, -900});
  eng().Step(1.0f / 60);
  EXPECT_EQ(last->anchoredPosition(), (Vector2{900, -900}));
  // ...and goes back to its cell once something does.
  auto* extra = AddChildren(group, 1);
  eng().Step(1.0f / 60);
  ExpectPlacement(Placement(group), {{0, 0}, {340, 0}, {680, 0}, {0, 340}, {340, 340}});
  // Turning a child off takes it out of the layout. Four cells in three columns still need two
  // rows: 320 * 2 + 20 = 660.
  extra->gameObject->SetActive(false);
  eng().Step(1.0f / 60);
  EXPECT_EQ(Placement(group).size(), 4u);
  EXPECT_FLOAT_EQ(grid->preferredHeight(), 320 * 2 + 20);
}

// The column sets width before height, since a text's wrapped height depends on its width. Each
// text gets 300 - 20 - 20 = 260 to wrap in, and the rows then stack from the top padding of 30
// with 10 between them.
TEST_F(LayoutTest, ColumnSizesTextsToTheirPreferredHeight) {
  GameObject* canvas = MakeCanvas();
  RectTransform* column = MakeRect("column", canvas, 0, 0, 300, 1000);
  auto* vertical = column->gameObject->AddComponent<VerticalLayoutGroup>();
  vertical->childControlWidth = true;
  vertical->childControlHeight = true;
  vertical->spacing = 10;
  vertical->padding = {20, 20, 30, 0};
  auto addText = [&](const std::string& text) {
    auto* go = GameObject::CreateWith<RectTransform>("t", column);
    auto* t = go->AddComponent<engine::Text>();
    t->SetFontSize(20);
    t->SetText(text);
    return t;
  };
  engine::Text* one = addText("short");
  engine::Text* many = addText("a longer text that has to wrap over several lines in a narrow column");
  auto* fixed = GameObject::CreateWith<RectTransform>("fixed", column);
  // This object has no text to measure, so its row height of 40 comes from the LayoutElement
  // alone.
  fixed->AddComponent<LayoutElement>()->SetPreferredHeight(40);
  auto* free = GameObject::CreateWith<RectTransform>("free", column);
  // Takes the object out of the stacking, so it adds neither height nor spacing to the column's
  // preferred height below.
  free->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  static_cast<RectTransform*>(free->transform)->SetAnchoredPosition({7, 7});
  eng().Step(1.0f / 60);

  // Row heights are expressed through the font's line height, so the expected positions hold
  // whatever that measures at size 20.
  const float line = engine::FontMetrics::LineHeight(20);
  EXPECT_FLOAT_EQ(one->rectTransform()->rect().width, 260);
  EXPECT_FLOAT_EQ(one->rectTransform()->rect().height, line);
  const float manyHeight = many->rectTransform()->rect().height;
  EXPECT_GT(manyHeight, 2 * line);
  // The row must be as high as the text says it needs at the width it was really given. With
  // childControlHeight off it would not be resized to fit.
  EXPECT_FLOAT_EQ(manyHeight, many->GetPreferredHeight(many->text(), 260));
  // The ignored child keeps its own place: centred, moved by (7, 7), 100 x 100.
  ExpectPlacement(Placement(column),
                  {{20, 30}, {20, 30 + line + 10}, {20, 30 + line + 10 + manyHeight + 10}, {107, 443}});
  EXPECT_FLOAT_EQ(vertical->preferredHeight(), 30 + line + 10 + manyHeight + 10 + 40);

  // A longer text makes its row taller at the next UI step.
  one->SetText("short, then long enough to need a second line here");
  eng().Step(1.0f / 60);
  EXPECT_GT(one->rectTransform()->rect().height, line);
}

}  // namespace
