#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/HoleInImage.h"

void PrintTo(const HoleBounds& b, std::ostream* out) { *out << "x " << b.xs << "-" << b.xe << ", y " << b.ys << "-" << b.ye; }

namespace {

using engine::Vector2;
using Utilities::Texture2D;

std::shared_ptr<Texture2D> Opaque(int w, int h) {
  auto t = std::make_shared<Texture2D>();
  t->width = w;
  t->height = h;
  t->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
  return t;
}

// Alpha at (x, y) counted from the bottom-left.
int AlphaAt(const Texture2D& t, int x, int y) {
  return t.pixels[(static_cast<std::size_t>(t.height - 1 - y) * static_cast<std::size_t>(t.width) +
                   static_cast<std::size_t>(x)) * 4 + 3];
}

// The cleared pixels' bounds: xs <= x < xe, ys <= y < ye (all zero when none).
HoleBounds Cleared(const Texture2D& t) {
  HoleBounds b{t.width, 0, t.height, 0};
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if (AlphaAt(t, x, y) == 0) {
        b.xs = std::min(b.xs, x);
        b.xe = std::max(b.xe, x + 1);
        b.ys = std::min(b.ys, y);
        b.ye = std::max(b.ye, y + 1);
      }
  return b.xe == 0 ? HoleBounds{} : b;
}

class HoleInImageTest : public testsupport::UiTest {
 protected:
  HoleInImageTest() {
    engine::Screen::SetSize(1080, 1920);
    canvas = MakeCanvas();
    overlayImage = MakeImage("Overlay", canvas, 0, 0, 1080, 1920);
    finger = MakeRect("Finger", canvas, 0, 0, 80, 120)->gameObject;
    hole = overlayImage->gameObject->AddComponent<HoleInImage>();
    hole->originalTexture = Opaque(540, 960);
    hole->fingerAnim = finger;
    hole->holeShape = HoleShape::Box;
    hole->padding = 10;
    hole->scaleFactor = 1;
    eng().RunFrames(1);
  }

  engine::GameObject* canvas = nullptr;
  engine::Image* overlayImage = nullptr;
  engine::GameObject* finger = nullptr;
  HoleInImage* hole = nullptr;
};

TEST_F(HoleInImageTest, ABoxOverAButtonClearsItsScaledRectangleWithThePadding) {
  auto* button = MakeImage("Button", canvas, 200, 300, 100, 40);
  hole->MakeAHole(button->gameObject, true, false, false, {0, 0});
  ASSERT_TRUE(hole->holeTexture());
  EXPECT_EQ(Cleared(*hole->holeTexture()), (HoleBounds{95, 155, 145, 175}));
  EXPECT_TRUE(overlayImage->gameObject->activeSelf());
  EXPECT_FALSE(finger->activeSelf());
  // The original stays whole: every hole starts from a fresh copy.
  EXPECT_EQ(Cleared(*hole->originalTexture), HoleBounds{});
  // A tap inside the hole passes, one outside is caught.
  AlphaRaycastFilter filter;
  filter.overlay = hole;
  EXPECT_FALSE(filter.IsRaycastLocationValid({250, 320}, nullptr));
  EXPECT_TRUE(filter.IsRaycastLocationValid({600, 900}, nullptr));
}

TEST_F(HoleInImageTest, BoxBoundsAreClippedAtTheTextureEdges) {
  struct Case {
    Vector2 position, size;
    HoleBounds expected;
  };
  const Case cases[] = {
      {{200, 300}, {100, 40}, {95, 155, 145, 175}},
      {{-50, -50}, {100, 100}, {0, 60, 0, 60}},  // below and left of the screen: the end follows the clamped start
      {{1040, 1900}, {100, 100}, {515, 540, 945, 960}},  // beyond the top-right corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoleInImage::BoxBounds(c.position, c.size, 10, {1080, 1920}, {540, 960}), c.expected)
        << c.position.x << ", " << c.position.y;
}

TEST_F(HoleInImageTest, WithoutAHoleTheOverlayHidesAndTheFingerStillPointsAtTheTarget) {
  auto* button = MakeImage("Button", canvas, 200, 300, 100, 40);
  hole->fingerAnim->GetComponent<engine::RectTransform>()->SetSizeDelta({80, 120});
  hole->HEIGHT_ANIM_FINGER = 20;
  hole->MakeAHole(button->gameObject, false, true, false, {0, 0});
  EXPECT_FALSE(overlayImage->gameObject->activeSelf());
  ASSERT_TRUE(finger->activeSelf());
  auto* rt = finger->GetComponent<engine::RectTransform>();
  // Right of the box: x = 200 + 100 + 2 x 10 + 5; y = 300 + (40 + 20 - 20) / 2.
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 325);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 320);
  // On the left it is mirrored: x = 200 - 10 - 5.
  hole->MakeAHole(button->gameObject, false, true, true, {0, 0});
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 185);
  EXPECT_FLOAT_EQ(finger->transform->localScale().x, -1);
}

TEST_F(HoleInImageTest, ASceneObjectWithoutASpriteGetsAHundredPixelBoxAtItsScreenPosition) {
  // No camera: the object's position is taken as its screen point.
  auto* thing = engine::GameObject::Create("Thing");
  thing->transform->SetPosition({400, 600, 0});
  hole->padding = 0;
  hole->MakeAHole(thing, true, false, false, {0, 0});
  EXPECT_EQ(Cleared(*hole->holeTexture()), (HoleBounds{200, 250, 300, 350}));
  EXPECT_TRUE(Logged("A view to make a hole doesn't have a sprite renderer", engine::LogType::Warning));
}

// A picture drawn by a child (the cabin bear's look under its skin) sizes the
// hole, with no line in the log.
TEST_F(HoleInImageTest, ASceneObjectDrawnByAChildGetsTheBoxOfThatPicture) {
  auto* bear = engine::GameObject::Create("Bear");
  bear->transform->SetPosition({400, 600, 0});
  auto* look = engine::GameObject::Create("Look", bear->transform);
  look->AddComponent<engine::SpriteRenderer>()->size = {100, 60};
  hole->padding = 0;
  hole->MakeAHole(bear, true, false, false, {0, 0});
  // The box's lower-left corner at the pivot (0, 0): (350, 570) on the screen, half on the texture.
  EXPECT_EQ(Cleared(*hole->holeTexture()), (HoleBounds{175, 225, 285, 315}));
  EXPECT_FALSE(Logged("sprite renderer"));
}

TEST_F(HoleInImageTest, ACircleClearsEveryPixelWithinItsRadius) {
  hole->holeShape = HoleShape::Circle;
  hole->padding = 0;
  hole->holeRadius = 40;
  hole->holePosition = {540, 960};
  hole->MakeAHole(nullptr, true, false, false, {0, 0});
  const Texture2D& t = *hole->holeTexture();
  EXPECT_EQ(AlphaAt(t, 270, 480), 0);
  EXPECT_EQ(AlphaAt(t, 290, 480), 0);   // 20 texture pixels away
  EXPECT_EQ(AlphaAt(t, 291, 480), 255);
  EXPECT_EQ(AlphaAt(t, 284, 494), 0);   // 19.8 away on the diagonal
  EXPECT_EQ(AlphaAt(t, 285, 495), 255);
}

TEST_F(HoleInImageTest, AnUnreadableTextureLeavesTheScreenAsItWas) {
  auto* button = MakeImage("Button", canvas, 200, 300, 100, 40);
  overlayImage->gameObject->SetActive(false);
  hole->originalTexture = std::make_shared<Texture2D>();
  hole->MakeAHole(button->gameObject, true, true, false, {0, 0});
  EXPECT_FALSE(overlayImage->gameObject->activeSelf());
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_FALSE(hole->holeTexture());
  EXPECT_TRUE(Logged("Texture is not readable.", engine::LogType::Error));
}

}  // namespace
