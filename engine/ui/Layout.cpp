/*
 * Computes where the children of a layout group go and what size the group itself would like.
 * RebuildIfDirty compares a Signature of the inputs with the stored one and, on a difference,
 * Rebuild calls the subclass's Arrange, which places children through StartOffset and PlaceChild.
 * Preferences flow the other way through LayoutUtility: a group is itself a layout element, so
 * asking it can ask its children in turn. Positions count from the top-left corner with y growing
 * downwards until PlaceChild converts them.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace engine {

namespace {

// Compares by priority first and by value second. A text wanting 120 at priority 0 loses to a
// LayoutElement with 80 at priority 1, but wins when that element gives -1, since negative values
// are skipped before priorities are compared.
float Preferred(const RectTransform* rt, bool width) {
  if (rt == nullptr) return 0;
  float best = 0;
  int bestPriority = -1;
  for (const auto& c : rt->gameObject->components()) {
    if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
    const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (e == nullptr) continue;
    const float v = width ? e->preferredWidth() : e->preferredHeight();
    if (v < 0) continue;
    const int p = e->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

// Serves as an identity in the signature, so that swapping or reordering children shows up even
// when their sizes match.
double PointerValue(const void* p) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

float LayoutUtility::GetPreferredWidth(const RectTransform* rt) { return Preferred(rt, true); }
float LayoutUtility::GetPreferredHeight(const RectTransform* rt) { return Preferred(rt, false); }

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
  if (rt == nullptr) return true;
  for (LayoutElement* e : rt->gameObject->GetComponents<LayoutElement>()) {
    if (e->enabled() && e->ignoreLayout()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt == nullptr || !rt->gameObject->activeInHierarchy() || LayoutUtility::IgnoresLayout(rt)) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::OnEnable() { detail::UIContext::Register(detail::UI().layoutGroups, this); }

void LayoutGroup::OnDisable() {
  if (auto* ui = detail::UIIfPresent()) detail::UIContext::Unregister(ui->layoutGroups, this);
  // Even a childless group has a signature of at least seven values, so an empty one never matches
  // and the first check after enabling places the children.
  signature_.clear();
}

void LayoutGroup::Rebuild() {
  if (rectTransform() == nullptr) return;
  Arrange(rectChildren());
  // Taken after Arrange, which may resize children; one taken before would differ at the next
  // check and cause a needless second pass.
  signature_ = Signature();
}

void LayoutGroup::RebuildIfDirty() {
  if (rectTransform() == nullptr) return;
  if (Signature() == signature_) return;
  Rebuild();
}

// Lists the numbers the layout depends on. A setting missing here and in AppendSettings could
// change without the children being placed again. Child positions are left out, so moving a child
// triggers nothing. The callers make sure there is a rect transform.
std::vector<double> LayoutGroup::Signature() const {
  std::vector<double> s;
  const Rect r = rectTransform()->rect();
  s.insert(s.end(), {r.width, r.height, padding.left, padding.right, padding.top, padding.bottom,
                     static_cast<double>(childAlignment)});
  AppendSettings(s);
  for (RectTransform* c : rectChildren()) {
    const Rect cr = c->rect();
    const Vector2 pv = c->pivot();
    s.insert(s.end(), {PointerValue(c), cr.width, cr.height, pv.x, pv.y, LayoutUtility::GetPreferredWidth(c),
                       LayoutUtility::GetPreferredHeight(c)});
  }
  return s;
}

void LayoutGroup::AppendSettings(std::vector<double>&) const {}

float LayoutGroup::preferredWidth() const {
  if (rectTransform() == nullptr) return -1;
  return PreferredSize(rectChildren()).x;
}

float LayoutGroup::preferredHeight() const {
  if (rectTransform() == nullptr) return -1;
  return PreferredSize(rectChildren()).y;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float w, float h) const {
  child->SetAnchors({0, 1}, {0, 1});
  child->SetSizeDelta({w, h});
  const Vector2 pv = child->pivot();
  // The anchor is the top-left corner with y pointing up, hence the minus sign, and the position
  // is that of the pivot. For x 10, y 20, size 100 by 40 and a centred pivot this gives (60, -40).
  child->SetAnchoredPosition({x + w * pv.x, -(y + h * (1.0f - pv.y))});
}

float LayoutGroup::StartOffset(int axis, float required) const {
  const Rect r = rectTransform()->rect();
  const float available = axis == 0 ? r.width - padding.horizontal() : r.height - padding.vertical();
  // Negative when the content does not fit; a fraction of 0 then overflows at the far end, 0.5 at
  // both. With width 300, padding 10 on each side, 100 required and fraction 0.5, the start is 10
  // + 180 * 0.5 = 100.
  const float surplus = available - required;
  const Vector2 f = AlignmentFraction(childAlignment);
  return (axis == 0 ? padding.left : padding.top) + surplus * (axis == 0 ? f.x : f.y);
}

// ---------------------------------------------------------------- rows and columns

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, float crossAvailable,
                                                   bool forPreference) const {
  const Rect cr = child->rect();
  Vector2 size{cr.width, cr.height};
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  if (vertical_) {
    // A preference must not depend on the space on offer, so the 0 that PreferredSize passes as
    // crossAvailable is never used.
    if (controlCross) size.x = forPreference ? LayoutUtility::GetPreferredWidth(child) : crossAvailable;
    if (controlMain) size.y = LayoutUtility::GetPreferredHeight(child);
  } else {
    if (controlCross) size.y = forPreference ? LayoutUtility::GetPreferredHeight(child) : crossAvailable;
    if (controlMain) size.x = LayoutUtility::GetPreferredWidth(child);
  }
  return size;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  const Rect r = rectTransform()->rect();
  const float crossAvailable = vertical_ ? r.width - padding.horizontal() : r.height - padding.vertical();
  // The cross size first: a text's preferred height depends on its width.
  if (vertical_ ? childControlWidth : childControlHeight) {
    for (RectTransform* c : children) {
      c->SetSizeWithCurrentAnchors(vertical_ ? RectAxis::Horizontal : RectAxis::Vertical, crossAvailable);
    }
  }
  std::vector<Vector2> sizes;
  float total = 0;
  for (RectTransform* c : children) {
    sizes.push_back(ChildSize(c, crossAvailable, false));
    total += vertical_ ? sizes.back().y : sizes.back().x;
  }
  // Gaps lie only between children: heights 30 and 50 with spacing 10 make 90. For an empty list
  // size() - 1 would wrap around.
  if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
  float along = StartOffset(vertical_ ? 1 : 0, total);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = sizes[i];
    if (vertical_) {
      const float x = StartOffset(0, s.x);
      PlaceChild(children[i], x, along, s.x, s.y);
      along += s.y + spacing;
    } else {
      const float y = StartOffset(1, s.y);
      PlaceChild(children[i], along, y, s.x, s.y);
      along += s.x + spacing;
    }
  }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const std::vector<RectTransform*>& children) const {
  float main = 0, cross = 0;
  for (RectTransform* c : children) {
    const Vector2 s = ChildSize(c, 0, true);
    main += vertical_ ? s.y : s.x;
    cross = std::max(cross, vertical_ ? s.x : s.y);
  }
  if (!children.empty()) main += spacing * static_cast<float>(children.size() - 1);
  if (vertical_) return {cross + padding.horizontal(), main + padding.vertical()};
  return {main + padding.horizontal(), cross + padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<double>& out) const {
  out.insert(out.end(), {spacing, childControlWidth ? 1.0 : 0.0, childControlHeight ? 1.0 : 0.0});
}

// ---------------------------------------------------------------- grid

int GridLayoutGroup::ColumnCount(int n) const {
  if (n <= 0) return 0;
  if (constraint == Constraint::FixedColumnCount) return std::clamp(constraintCount, 1, n);
  const float width = rectTransform()->rect().width - padding.horizontal();
  const float per = cellSize.x + spacing.x;
  // The last column has no gap after it, so one spacing is added to the width: 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3 columns. The small addend absorbs rounding error. A
  // step of zero or less puts all children in one row.
  int fit = per > 0 ? static_cast<int>(std::floor((width + spacing.x + 1e-3f) / per)) : n;
  return std::clamp(fit, 1, n);
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int cols = ColumnCount(n);
  // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. ColumnCount gives at
  // least 1 for a non-empty list.
  const int rows = (n + cols - 1) / cols;
  const float requiredW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float requiredH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  const float startX = StartOffset(0, requiredW);
  const float startY = StartOffset(1, requiredH);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols;
    const int row = i / cols;
    PlaceChild(children[static_cast<std::size_t>(i)], startX + static_cast<float>(col) * (cellSize.x + spacing.x),
               startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

Vector2 GridLayoutGroup::PreferredSize(const std::vector<RectTransform*>& children) const {
  const int n = static_cast<int>(children.size());
  if (n == 0) return {padding.horizontal(), padding.vertical()};
  // Without a fixed count the preferred width aims at a roughly square block, 3 columns for 7
  // children, while the height uses the columns that fit the current width.
  int prefCols = constraint == Constraint::FixedColumnCount
                     ? std::clamp(constraintCount, 1, n)
                     : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  const int cols = ColumnCount(n);
  const int rows = (n + cols - 1) / cols;
  return {padding.horizontal() + static_cast<float>(prefCols) * cellSize.x + static_cast<float>(prefCols - 1) * spacing.x,
          padding.vertical() + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
}

void GridLayoutGroup::AppendSettings(std::vector<double>& out) const {
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<double>(constraint),
                         static_cast<double>(constraintCount)});
}

// ---------------------------------------------------------------- rebuilder

void LayoutRebuilder::RebuildImmediate(RectTransform* rt) {
  if (rt == nullptr) return;
  // The list is complete before the first rebuild, so each entry is tested again before use.
  // Parents go first because their layout can set the size a child group then divides up.
  std::vector<Ref<LayoutGroup>> groups;
  for (LayoutGroup* g : rt->gameObject->GetComponentsInChildren<LayoutGroup>()) groups.emplace_back(g);
  for (auto& g : groups) {
    if (g && g->isActiveAndEnabled()) g->Rebuild();
  }
}

}  // namespace engine
