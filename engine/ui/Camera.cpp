/*
 * The conversions between screen pixels, viewport fractions and world units all rest on pixelRect
 * and aspect, which are worked out from the current screen size on every call, so nothing needs
 * refreshing after a resize. Screen conversions go through the viewport ones. Enabled cameras sit
 * in a list in the UI context, which the static lookups read.
 */
#include "engine/ui/Camera.h"

#include <algorithm>

#include "engine/ui/Screen.h"
#include "engine/ui/UIContext.h"

namespace engine {

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
  // The far edges are clamped, not the width: a rect at x 0.5 with width 1 on an 800 pixel screen
  // gives 400 to 800. A negative width collapses to zero through the max below.
  const float x1 = math::Clamp01(rect.x + rect.width), y1 = math::Clamp01(rect.y + rect.height);
  return Rect::MinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A viewport without height counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

bool Camera::ContainsScreenPoint(Vector2 screen) const {
  const Rect r = pixelRect();
  return screen.x >= r.xMin() && screen.x <= r.xMax() && screen.y >= r.yMin() && screen.y <= r.yMax();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector3 p = transform->position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  // Fractions 0..1 map to -1..1 around the camera. At (0, 0, -10) with size 5 and aspect 2, the
  // viewport point (1, 0.5, 10) becomes (10, 0, 0).
  return {p.x + (v.x * 2.0f - 1.0f) * halfW, p.y + (v.y * 2.0f - 1.0f) * halfH, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector3 p = transform->position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  // A view without extent has no inverse, so every point lands in the centre and only the depth is
  // kept.
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, w.z - p.z};
  return {(w.x - p.x) / (2.0f * halfW) + 0.5f, (w.y - p.y) / (2.0f * halfH) + 0.5f, w.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  const Rect r = pixelRect();
  // An empty viewport would divide by zero below; the centre of the view stands in for the point.
  if (r.width <= 0 || r.height <= 0) return ViewportToWorldPoint({0.5f, 0.5f, s.z});
  return ViewportToWorldPoint({(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Rect r = pixelRect();
  const Vector3 v = WorldToViewportPoint(w);
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Rect Camera::worldRect() const {
  const Vector3 p = transform->position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return Rect::MinMax(p.x - halfW, p.y - halfH, p.x + halfW, p.y + halfH);
}

Camera* Camera::CreateMain(float orthographicSize) {
  auto* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographicSize = orthographicSize;
  return camera;
}

Camera* Camera::main() {
  auto* ui = detail::UIIfPresent();
  if (ui == nullptr) return nullptr;
  Camera* first = nullptr;
  for (auto& c : ui->cameras) {
    if (!c || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins at once, wherever it stands in the list; the first untagged one is only
    // kept as a fallback until the loop ends.
    if (c->CompareTag("MainCamera")) return c.get();
    if (first == nullptr) first = c.get();
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  auto* ui = detail::UIIfPresent();
  if (ui == nullptr) return out;
  for (auto& c : ui->cameras) {
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  }
  // The sort is stable so that equal depths keep their order in the list.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnable() { detail::UIContext::Register(detail::UI().cameras, this); }
void Camera::OnDisable() {
  if (auto* ui = detail::UIIfPresent()) detail::UIContext::Unregister(ui->cameras, this);
}

}  // namespace engine
