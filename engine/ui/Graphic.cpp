/*
 * Graphics find their canvas, opacity and pointer hits by walking up the transform parents at each
 * query, so reparenting needs no update here. Image sizes come from a process-wide table of sprite
 * names that is shared by all images and falls back to a default size.
 */
#include "engine/ui/Graphic.h"

#include <map>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct SpriteRegistry {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, Vector2, std::less<>> sizes;
  Vector2 defaultSize{100.0f, 100.0f};
};
SpriteRegistry& Registry() {
  static SpriteRegistry r;
  return r;
}
}  // namespace

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform; t != nullptr; t = t->parent()) {
    // The search starts on the graphic's own object, so a canvas beside it is preferred to one
    // further up.
    if (Canvas* c = Canvas::EnabledOn(*t->gameObject)) return c;
  }
  return nullptr;
}

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::EffectiveAlpha(gameObject); }

bool Graphic::Raycast(Vector2 screen, const Camera* eventCamera) const {
  const RectTransform* rt = rectTransform();
  // The graphic's own rect is tested first, which spares the walk for points outside it.
  if (rt == nullptr || !rt->ContainsScreenPoint(screen, eventCamera)) return false;
  for (Transform* t = transform; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject->components()) {
      if (c->IsDestroyRequested() || !c->enabled()) continue;
      if (auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get())) {
        // One refusal from an enabled filter on this object or an ancestor rejects the hit, so
        // nested masks let through only the area they share. The walk goes on past canvases up to
        // the root.
        if (!filter->IsRaycastLocationValid(screen, eventCamera)) return false;
      }
    }
  }
  return true;
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screen, const Camera* eventCamera) const {
  const auto* rt = dynamic_cast<const RectTransform*>(transform);
  return rt == nullptr || rt->ContainsScreenPoint(screen, eventCamera);
}

void Sprites::RegisterSize(std::string name, Vector2 size) { Registry().sizes[std::move(name)] = size; }
Vector2 Sprites::SizeOf(std::string_view name) {
  auto& r = Registry();
  auto it = r.sizes.find(name);
  // An unknown name gets the default in force at the time of the call, since nothing is stored for
  // it.
  return it != r.sizes.end() ? it->second : r.defaultSize;
}
bool Sprites::IsRegistered(std::string_view name) {
  auto& r = Registry();
  return r.sizes.find(name) != r.sizes.end();
}
Vector2 Sprites::defaultSize() { return Registry().defaultSize; }
void Sprites::SetDefaultSize(Vector2 size) { Registry().defaultSize = size; }
void Sprites::Clear() {
  Registry().sizes.clear();
  Registry().defaultSize = {100.0f, 100.0f};
}

Vector2 Image::nativeSize() const {
  if (sprite.empty()) return {};
  return Sprites::SizeOf(sprite);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || sprite.empty()) return;
  const Vector2 size = nativeSize();
  // The anchors must meet before the size is set. Stretched across a parent 400 wide, a sizeDelta
  // of 100 would mean a width of 500.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

}  // namespace engine
