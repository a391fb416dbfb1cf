/*
 * Keeps sprites in the right drawing layer and order from the trigger area they are in and their
 * height. For moving objects the trigger callbacks choose the indoor or outdoor layer, and the
 * indoor path also recomputes the order; static indoor items use the same SortKey.
 */
#include "restaurant/AreaSorting.h"

#include "engine/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "restaurant/NormalCustomer.h"

void AreaSorting::Awake() { normalCustomer = GetComponent<NormalCustomer>(); }

void AreaSorting::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other == nullptr) return;
  if (other->CompareTag(IndoorAreaTag)) SetSortingLayerToIndoor();
  else if (other->CompareTag(OutdoorAreaTag)) SetSortingLayerToOutdoor();
}

void AreaSorting::OnTriggerStay2D(engine::Collider2D* other) {
  if (other == nullptr) return;
  // Runs again while the object stays inside, so the indoor order follows its height as it walks.
  if (other->CompareTag(OutdoorAreaTag)) SetSortingLayerToOutdoor();
  if (other->CompareTag(IndoorAreaTag)) SetSortingLayerToIndoor();
}

void AreaSorting::SetSortingLayerToIndoor() {
  const float k = SortKey(transform->position().y);
  if (canvas) canvas->sortingOrder = engine::math::RoundToInt(k);
  // Adding the index keeps one object's sprites stacked in list order. At y = -1.5 the key is 150,
  // so the first three renderers get 150, 151 and 152. Empty entries are skipped but still use up
  // their number.
  for (std::size_t i = 0; i < spriteRenderers.size(); ++i) {
    engine::SpriteRenderer* r = spriteRenderers[i].get();
    if (r == nullptr) continue;
    if (r->sortingLayerName != IndoorSortingLayer) r->sortingLayerName = IndoorSortingLayer;
    r->sortingOrder = engine::math::RoundToInt(static_cast<float>(i) + k);
  }
}

// Only the layer changes here; the sorting orders keep their last values.
void AreaSorting::SetSortingLayerToOutdoor() {
  for (const auto& r : spriteRenderers) {
    if (r && r->sortingLayerName != OutdoorSortingLayer) r->sortingLayerName = OutdoorSortingLayer;
  }
}

void AreaSortingForAllOfItems_Indoor::SetSortingLayerToIndoor() {
  // All the item's sprites share one order, with no index added: y = 0.5 gives -50 for each.
  const int order = engine::math::RoundToInt(AreaSorting::SortKey(transform->position().y));
  for (const auto& r : spriteRenderers) {
    if (!r) continue;
    r->sortingLayerName = IndoorSortingLayer;
    r->sortingOrder = order;
  }
}
