/*
 * Builds small UI trees with the ViewBuilder helpers on a test canvas and checks the rectangles,
 * components and input behaviour that come out. Rectangles are compared in world space, which on
 * the overlay canvas is screen pixels, so the expected values are plain arithmetic on the sizes
 * passed in. Where taps or typed text are involved, the engine is stepped between building, input
 * and checks, so that results are read after a frame has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewBuilder.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

class ViewBuilderTest : public testsupport::UiTest {
 protected:
  // A 1000 x 2000 overlay canvas: canvas units are screen pixels, and its
  // middle is the screen's.
  GameObject* canvas = MakeCanvas();

  // Takes corner 0 as the minimum and corner 2, the opposite one, as the maximum, so the result
  // fits only objects that are not rotated.
  static engine::Rect WorldRect(const GameObject* go) {
    const auto corners = static_cast<const RectTransform*>(go->transform)->GetWorldCorners();
    return engine::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  }
};

TEST_F(ViewBuilderTest, PartsSitAtTheirAnchorOrCoverTheirParent) {
  GameObject* panel = Child("Panel", canvas->transform, {100, -200}, {400, 300});
  // The canvas middle (500, 1000) plus the offset (100, -200) puts the panel's centre at (600,
  // 800); half its size off gives the lower-left corner (400, 650).
  EXPECT_EQ(WorldRect(panel).x, 500 + 100 - 200);
  EXPECT_EQ(WorldRect(panel).y, 1000 - 200 - 150);

  struct Case {
    Vector2 anchorAndPivot;
    float x, y;  // the lower-left corner within the panel's 400 x 300
  };
  // Anchor and pivot are the same point, so a part touches its edge or corner from within. For
  // kTopRight that is 400 - 50 = 350 and 300 - 50 = 250, for kCentre half of each, 175 and 125.
  for (const Case& c : {Case{kTopLeft, 0, 250}, Case{kTopRight, 350, 250}, Case{kBottomLeft, 0, 0},
                        Case{kBottomRight, 350, 0}, Case{kTop, 175, 250}, Case{kBottom, 175, 0}, Case{kLeft, 0, 125},
                        Case{kRight, 350, 125}, Case{kCentre, 175, 125}}) {
    GameObject* part = Child("Part", panel->transform, {0, 0}, {50, 50}, c.anchorAndPivot, c.anchorAndPivot);
    EXPECT_EQ(WorldRect(part).x - WorldRect(panel).x, c.x) << c.anchorAndPivot.x << "," << c.anchorAndPivot.y;
    EXPECT_EQ(WorldRect(part).y - WorldRect(panel).y, c.y) << c.anchorAndPivot.x << "," << c.anchorAndPivot.y;
  }

  // Stretch is given no size: the cover has to take over the panel's 400 x 300.
  GameObject* cover = Stretch("Cover", panel->transform);
  EXPECT_EQ(WorldRect(cover).x, WorldRect(panel).x);
  EXPECT_EQ(WorldRect(cover).width, 400);
  EXPECT_EQ(WorldRect(cover).height, 300);
}

// Labels and pictures lie over buttons without taking their taps; a panel's
// own picture does take them, so nothing under a panel can be touched.
TEST_F(ViewBuilderTest, OnlyButtonsAndPanelsTakeTaps) {
  engine::Button* button = MakeButton("BtnOk", canvas->transform, {0, 0}, {300, 120}, "OK");
  int clicks = 0;
  OnClick(button, button, [&] { ++clicks; });
  Label("Over", canvas->transform, {0, 0}, {300, 120}, 30, "over the button");
  Picture("Sticker", canvas->transform, {0, 0}, {300, 120}, "sticker");
  eng().Step(1.0f / 60);
  input.Tap(Vector2{500, 1000});
  eng().Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  // Made last, so it lies over the button at the same spot; the count staying at 1 shows that the
  // panel took the second tap.
  AddPicture(Child("Panel", canvas->transform, {0, 0}, {300, 120}), "panel");
  input.Tap(Vector2{500, 1000});
  eng().Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ViewBuilderTest, AButtonsCaptionSitsInsetWithinItAndAPressHandsOnItsRectangle) {
  engine::Button* button =
      MakeButton("BtnGo", canvas->transform, {0, 0}, {300, 120}, "Go",
                 {.fontSize = 34, .inset = {16, 24}, .caption = {.color = engine::Color{0, 0, 1, 1}}, .sprite = "go"});
  auto* face = button->GetComponent<engine::Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->sprite, "go");
  EXPECT_EQ(button->targetGraphic.get(), face);
  auto* caption = button->transform->Find("Label")->gameObject->GetComponent<engine::Text>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Go");
  EXPECT_EQ(caption->fontSize(), 34);
  EXPECT_EQ(caption->color(), (engine::Color{0, 0, 1, 1}));
  // The inset is the total taken off each side length, not a margin per edge: 300 - 16 = 284 wide
  // and 120 - 24 = 96 high.
  EXPECT_EQ(WorldRect(caption->gameObject).width, 300 - 16);
  EXPECT_EQ(WorldRect(caption->gameObject).height, 120 - 24);

  RectTransform* pressed = nullptr;
  OnPress(button, button, [&](RectTransform* rect) { pressed = rect; });
  eng().Step(1.0f / 60);
  input.Tap(button->gameObject);
  eng().Step(1.0f / 60);
  EXPECT_EQ(pressed, button->transform);
}

TEST_F(ViewBuilderTest, ATextFieldShowsItsHintInsetUntilTextIsTyped) {
  const engine::Color hint{0.5f, 0.5f, 0.5f, 1};
  engine::InputField* field =
      MakeInput("Code", canvas->transform, {0, 0}, {700, 120}, 44, "Your code", {.sprite = "box", .hintColor = hint});
  EXPECT_EQ(field->GetComponent<engine::Image>()->sprite, "box");
  auto* placeholder = field->transform->Find("Placeholder")->gameObject->GetComponent<engine::Text>();
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text(), "Your code");
  EXPECT_EQ(placeholder->color(), hint);
  EXPECT_EQ(placeholder->alignment(), engine::TextAnchor::MiddleLeft);
  EXPECT_EQ(field->textComponent->alignment(), engine::TextAnchor::MiddleLeft);
  // No inset is passed for the field, so its default applies: the text area is 40 narrower than
  // the box, 660 of 700.
  EXPECT_EQ(WorldRect(field->textComponent->gameObject).width, 700 - 40);

  eng().Step(1.0f / 60);
  field->SetText("1234");
  eng().Step(1.0f / 60);
  EXPECT_EQ(field->textComponent->text(), "1234");
  // The hint goes by its component's enabled flag, read after a frame has run with the new text.
  EXPECT_FALSE(placeholder->enabled());
}

TEST_F(ViewBuilderTest, AViewGetsTheCanvasGroupItLocksWhileHiding) {
  GameObject* root = Child("View", canvas->transform, {0, 0}, {400, 400});
  auto* view = AddView<Utilities::UI_Manager_System::BaseView>(*root);
  ASSERT_TRUE(view->canvasGroup);
  // Compared by pointer: the view must refer to the group on its own root object, not to one
  // elsewhere.
  EXPECT_EQ(view->canvasGroup.get(), root->GetComponent<engine::CanvasGroup>());
}

}  // namespace
