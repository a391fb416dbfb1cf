#pragma once
// Tweens of UI components and materials, on top of Tweens::To.
//
//   UiTweens::Fade(image, 0.0f, 0.2f).OnComplete([this] { ... });
//   UiTweens::Fade(canvasGroup, 1.0f, 0.3f).SetRealTime();
//   UiTweens::AnchorPosY(panel, -40.0f, 0.25f).SetEase(Ease::OutBack);
//   Tweens::Kill(image);  // stops every tween of that image
//
// Each tween's target is the component it animates (the rect transform for
// placement, so Tweens::Kill(rectTransform) stops its moves of either kind),
// so it dies with that component and its object, silently. All the rules of
// Tween.h hold (game time unless SetRealTime, start value read at the start,
// OutQuad unless SetEase). A missing component gives an empty handle and logs
// an error.
//
// A material is not an engine object: its tweens use it only as an id for
// Kill and IsTweening, and live as long as the owner given (the object whose
// renderer draws the material). Keep the material alive as long as that owner.
#include <string>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Material;
class RectTransform;

class UiTweens {
 public:
  // Alpha of an image or a label (the colour's other channels are left as
  // they are at every step, so a colour tween may run beside it).
  static Tween Fade(Graphic* graphic, float alpha, float duration);
  // Alpha of a canvas group (the whole subtree under it).
  static Tween Fade(CanvasGroup* group, float alpha, float duration);
  // All four channels of an image's or a label's colour.
  static Tween ColorTo(Graphic* graphic, Color color, float duration);
  // How much of a filled image shows (the image keeps it within 0..1).
  static Tween FillAmount(Image* image, float fill, float duration);

  // Anchored position, whole or one axis (the other axis is left as it is at every step).
  static Tween AnchorPos(RectTransform* rect, Vector2 to, float duration);
  static Tween AnchorPosX(RectTransform* rect, float to, float duration);
  static Tween AnchorPosY(RectTransform* rect, float to, float duration);
  static Tween SizeDelta(RectTransform* rect, Vector2 to, float duration);

  // A named float of a material, tied to the owner's life (KillOnDestroy;
  // SetLink may choose another behaviour).
  static Tween MaterialFloat(Material* material, std::string property, float to, float duration, GameObject* owner);
};

}  // namespace engine
