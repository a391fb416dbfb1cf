#pragma once
// Things drawn on a canvas: the Graphic base (colour, raycast target),
// images and the sprite-size registry. Texts are in Text.h.
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Layout.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// A component that can veto a pointer hit at a screen point on its object
// or anything below it (a mask outside its rectangle, an image's
// transparent pixels).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screen, const Camera* eventCamera) const = 0;
};

class Graphic : public Component {
 public:
  // Whether the pointer can hit this graphic (it then also hides what is under it).
  bool raycastTarget = true;

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object.
  Canvas* canvas() const;
  // The colour's alpha times the alpha of the canvas groups above.
  float EffectiveAlpha() const;

  // Whether the screen point lies on this graphic: inside its rectangle and
  // allowed by every raycast filter at or above it. Order is not considered.
  virtual bool Raycast(Vector2 screen, const Camera* eventCamera) const;
  // Sizes the rectangle to the graphic's natural size where it has one.
  virtual void SetNativeSize() {}

 private:
  Color color_{1, 1, 1, 1};
};

// Clips pointer hits (and, for the renderer, drawing) to its rectangle.
class RectMask2D : public Component, public ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2 screen, const Camera* eventCamera) const override;
};

// Natural sizes of the named sprites, in canvas units.
class Sprites {
 public:
  static void RegisterSize(std::string name, Vector2 size);
  // The registered size, or the default size for a name never registered.
  static Vector2 SizeOf(std::string_view name);
  static bool IsRegistered(std::string_view name);
  static Vector2 defaultSize();
  static void SetDefaultSize(Vector2 size);
  static void Clear();
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic, public ILayoutElement {
 public:
  std::string sprite;  // a sprite name; empty draws a plain rectangle
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // How much of a filled image shows, 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

  // The sprite's natural size (zero without a sprite).
  Vector2 nativeSize() const;
  void SetNativeSize() override;

  float preferredWidth() const override { return nativeSize().x; }
  float preferredHeight() const override { return nativeSize().y; }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
