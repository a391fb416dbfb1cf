/*
 * Finds the colliders that contain a world point. Enabled colliders enlist in the UI context; a
 * query walks that list, filters by layer, tests each shape and sorts the hits by z.
 */
#include "engine/input/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIContext.h"

namespace engine {

Vector3 Collider2D::worldCenter() const { return transform->TransformPoint({offset.x, offset.y, 0}); }

bool Collider2D::OverlapPoint(Vector2 p) const {
  if (shape == Shape::Box) {
    // Testing in local space lets an upright box test serve a turned or scaled box.
    const Vector3 local = transform->InverseTransformPoint({p.x, p.y, transform->position().z});
    const Vector3 s = transform->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
  }
  const Vector3 c = worldCenter();
  const Vector3 s = transform->lossyScale();
  // Scale (2, -3) and radius 0.5 give 1.5: signs are dropped and the larger factor wins.
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  const float dx = p.x - c.x, dy = p.y - c.y;
  return dx * dx + dy * dy <= r * r;
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vector2 p, int layerMask) {
  std::vector<Collider2D*> hits;
  auto* ui = detail::UIIfPresent();
  if (ui == nullptr) return hits;
  // Walking backwards puts the last enabled first, and the stable sort below keeps that order at
  // equal z.
  for (auto it = ui->colliders.rbegin(); it != ui->colliders.rend(); ++it) {
    Collider2D* c = it->get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    const int layer = c->gameObject->layer;
    // The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
    if (c->OverlapPoint(p)) hits.push_back(c);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](Collider2D* a, Collider2D* b) { return a->transform->position().z < b->transform->position().z; });
  return hits;
}

Collider2D* Collider2D::OverlapPoint(Vector2 p, int layerMask) {
  auto hits = OverlapPointAll(p, layerMask);
  return hits.empty() ? nullptr : hits.front();
}

void Collider2D::OnEnable() { detail::UIContext::Register(detail::UI().colliders, this); }
void Collider2D::OnDisable() {
  if (auto* ui = detail::UIIfPresent()) detail::UIContext::Unregister(ui->colliders, this);
}

}  // namespace engine
