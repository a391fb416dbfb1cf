/*
 * Each tween builder checks its component, then hands Tweens::To a getter and a setter that
 * capture the raw pointer, so every step reads and writes the live component. The tween is then
 * given that component as its target, the key by which Tweens::Kill finds it. The pointer is held
 * without ownership, so the target must be set before the tween is handed to the caller.
 */
#include "engine/tween/UiTweens.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool Present(const void* thing, const char* what) {
  if (thing != nullptr) return true;
  Log::Error(std::string("UiTweens::") + what + " needs a component to animate.");
  return false;
}

}  // namespace

Tween UiTweens::Fade(Graphic* graphic, float alpha, float duration) {
  // A null component ends the call here, before any lambda captures it, and the caller gets a
  // default Tween on which nothing was started.
  if (!Present(graphic, "Fade")) return Tween();
  return Tweens::To([graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, alpha,
                    duration)
      .SetTarget(graphic);
}

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
  if (!Present(group, "Fade")) return Tween();
  // CanvasGroup's alpha is a plain field, so the value is written unclamped; the group code clamps
  // it to 0..1 when it works out an effective alpha.
  return Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration)
      .SetTarget(group);
}

Tween UiTweens::ColorTo(Graphic* graphic, Color color, float duration) {
  if (!Present(graphic, "ColorTo")) return Tween();
  return Tweens::To([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); }, color,
                    duration)
      .SetTarget(graphic);
}

Tween UiTweens::FillAmount(Image* image, float fill, float duration) {
  if (!Present(image, "FillAmount")) return Tween();
  return Tweens::To([image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, fill,
                    duration)
      .SetTarget(image);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 to, float duration) {
  if (!Present(rect, "AnchorPos")) return Tween();
  return Tweens::To([rect] { return rect->anchoredPosition(); },
                    [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, to, duration)
      .SetTarget(static_cast<const Object*>(rect));
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float to, float duration) {
  if (!Present(rect, "AnchorPosX")) return Tween();
  // The setter rereads y on each step instead of keeping the y of the start. With x going to 100
  // while another tween takes y from 0 to -40, each write keeps the other's latest value; a stored
  // y would pull the rect back.
  return Tweens::To([rect] { return rect->anchoredPosition().x; },
                    [rect](float x) { rect->SetAnchoredPosition({x, rect->anchoredPosition().y}); }, to, duration)
      .SetTarget(static_cast<const Object*>(rect));
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float to, float duration) {
  if (!Present(rect, "AnchorPosY")) return Tween();
  return Tweens::To([rect] { return rect->anchoredPosition().y; },
                    [rect](float y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); }, to, duration)
      .SetTarget(static_cast<const Object*>(rect));
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vector2 to, float duration) {
  if (!Present(rect, "SizeDelta")) return Tween();
  return Tweens::To([rect] { return rect->sizeDelta(); }, [rect](Vector2 s) { rect->SetSizeDelta(s); }, to, duration)
      .SetTarget(static_cast<const Object*>(rect));
}

Tween UiTweens::MaterialFloat(Material* material, std::string property, float to, float duration, GameObject* owner) {
  if (!Present(material, "MaterialFloat")) return Tween();
  // Both lambdas hold their own copy of the property name, because the parameter is gone once this
  // call returns while the tween runs on.
  Tween t = Tweens::To([material, property] { return material->GetFloat(property); },
                       [material, property](float v) { material->SetFloat(property, v); }, to, duration)
                .SetTarget(static_cast<const void*>(material));
  // With a null owner no link is made, so the caller has to end the tween before the material goes
  // away.
  if (owner != nullptr) t.SetLink(owner);
  return t;
}

}  // namespace engine
