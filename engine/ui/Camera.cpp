#include "engine/ui/Camera.h"

#include "engine/ui/Screen.h"
#include "engine/ui/UIContext.h"

namespace engine {

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector3 p = transform->position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  return {p.x + (v.x * 2.0f - 1.0f) * halfW, p.y + (v.y * 2.0f - 1.0f) * halfH, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector3 p = transform->position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, w.z - p.z};
  return {(w.x - p.x) / (2.0f * halfW) + 0.5f, (w.y - p.y) / (2.0f * halfH) + 0.5f, w.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return ViewportToWorldPoint({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Vector3 v = WorldToViewportPoint(w);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Camera* Camera::main() {
  auto* ui = detail::UIIfPresent();
  if (ui == nullptr) return nullptr;
  Camera* first = nullptr;
  for (auto& c : ui->cameras) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c.get();
    if (first == nullptr) first = c.get();
  }
  return first;
}

void Camera::OnEnable() { detail::UIContext::Register(detail::UI().cameras, this); }
void Camera::OnDisable() {
  if (auto* ui = detail::UIIfPresent()) detail::UIContext::Unregister(ui->cameras, this);
}

}  // namespace engine
