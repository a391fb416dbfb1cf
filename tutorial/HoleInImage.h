#pragma once
// The tutorial overlay: it darkens the whole screen and leaves a hole, a box
// or a circle, over the element the player is meant to tap, with a pointing
// finger beside it. The hole is cut into a copy of the overlay texture
// (screen pixels scaled to texture pixels; origin at the bottom-left); the
// overlay's taps are caught everywhere but inside the hole.
//
// The desktop renderer draws named sprites as flat pictures, so the darkened
// area is also drawn by four panels around the hole's rectangle (`shades`),
// which also catch the taps outside it.
#include <array>
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "frame/Pictures/Picture.h"

enum class HoleShape { Circle = 0, Box = 1 };

// The texture pixels a box hole clears: xs <= x < xe, ys <= y < ye.
struct HoleBounds {
  int xs = 0, xe = 0, ys = 0, ye = 0;
  bool operator==(const HoleBounds&) const = default;
};

class HoleInImage : public engine::Component {
 public:
  static constexpr int OFFSET_ANIM_FINGER = 5;

  engine::Ref<engine::Image> image;
  // The overlay without a hole; a texture without pixels cannot be read.
  std::shared_ptr<const Utilities::Texture2D> originalTexture;
  engine::Ref<engine::GameObject> fingerAnim;
  engine::Vector2 holePosition{0, 0};
  HoleShape holeShape = HoleShape::Circle;
  float scaleFactor = 0;
  float holeRadius = 100;
  engine::Vector2 holeSizeBox{200, 200};
  float padding = 0;
  float HEIGHT_ANIM_FINGER = 0;
  // Left, right, below and above the hole, children of the overlay image.
  std::array<engine::Ref<engine::RectTransform>, 4> shades;

  void Start() override;

  // Shows the overlay with a hole over the target (or hides it), and puts
  // the finger beside the target when asked. A target that is none or gone
  // keeps the component's own hole values.
  void MakeAHole(engine::GameObject* viewToMakeAHole, bool shouldMakeAhole, bool shouldShowFingerAnim,
                 bool fingerAnimLeft, engine::Vector2 pivot);
  void ToogleOverlay(bool isActive);
  void HideFingerAnim();
  // The overlay without a hole.
  void ResetOverlay();

  // The texture with the last hole; null before the first.
  const std::shared_ptr<Utilities::Texture2D>& holeTexture() const { return hole_; }
  // The last hole in screen pixels (origin bottom-left), none when no box was made.
  std::optional<engine::Rect> holeOnScreen() const { return holeOnScreen_; }

  // The box's cleared pixels: the screen box scaled to the texture, with the
  // padding (screen pixels) on every side, clamped to the texture.
  static HoleBounds BoxBounds(engine::Vector2 position, engine::Vector2 size, float padding,
                              engine::Vector2 screen, engine::Vector2 texture);
  static void ClearBox(Utilities::Texture2D& texture, const HoleBounds& bounds);
  // Clears every pixel at most `radius` texture pixels from the centre.
  static void ClearCircle(Utilities::Texture2D& texture, engine::Vector2 centre, float radius);
  // Where a hole over the target goes on the screen (pixels, origin at the
  // bottom-left): a UI element's rectangle, or a scene object's sprite seen
  // through the main camera, placed by the pivot (100 pixels square without
  // a sprite).
  static engine::Rect TargetOnScreen(engine::GameObject* target, engine::Vector2 pivot);
  // The four corners of a rectangle on the screen: bottom-left, top-left, top-right, bottom-right.
  static std::array<engine::Vector3, 4> GetWorldCorners(engine::RectTransform* rect);

 private:
  // Takes the screen's scale and the finger's height once, as it starts or
  // with the first hole, whichever comes first.
  void Measure();
  void PlaceShades(std::optional<engine::Rect> hole);
  std::shared_ptr<Utilities::Texture2D> hole_;
  std::optional<engine::Rect> holeOnScreen_;
};

// Lets taps through an image where its texture is (nearly) transparent.
class AlphaRaycastFilter : public engine::Component, public engine::ICanvasRaycastFilter {
 public:
  engine::Ref<HoleInImage> overlay;
  float threshold = 0.1f;
  bool IsRaycastLocationValid(engine::Vector2 screen, const engine::Camera* eventCamera) const override;
};
