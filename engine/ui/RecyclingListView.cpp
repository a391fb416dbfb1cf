/*
 * Shows a long list with few objects by working out which cell indices overlap the view and asking
 * the delegate for just those. Measure caches each cell's offset and size, and the other methods
 * rely on these until the next reload. Refresh compares the visible range with the last one, moves
 * cells that left from active_ to recycled_, and fetches the missing ones. The delegate is
 * expected to call back into GetCellView, which reuses a put-aside cell with the same prefab key.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RecyclingListView::SetDelegate(Component* owner, IRecyclingListDelegate* delegate) {
  // Nothing is measured or shown here; ReloadData has to follow for the new delegate's cells to
  // appear.
  delegateOwner_ = owner;
  delegate_ = delegate;
}

float RecyclingListView::ViewLength() const {
  const RectTransform* view = scrollRect ? scrollRect->viewRect() : nullptr;
  if (view == nullptr) view = dynamic_cast<const RectTransform*>(transform);
  if (view == nullptr) return 0.0f;
  const Rect r = view->rect();
  return horizontal ? r.width : r.height;
}

float RecyclingListView::ContentLength() const {
  if (offsets_.empty()) return 0.0f;
  // No spacing follows the last cell: three cells of 100 with spacing 10 start at 0, 110 and 220
  // and give 320.
  return offsets_.back() + sizes_.back();
}

float RecyclingListView::scrollOffset() const {
  if (!content) return 0.0f;
  const Vector2 p = content->anchoredPosition();
  // Scrolling on moves a horizontal content left, to negative x, but a vertical one up, to
  // positive y; both come out as a positive offset.
  return horizontal ? -p.x : p.y;
}

void RecyclingListView::SetScrollOffset(float offset) {
  if (!content) return;
  // Content shorter than the view would give a negative limit, which std::clamp doesn't accept as
  // an upper bound below 0.
  const float most = std::max(0.0f, ContentLength() - ViewLength());
  offset = std::clamp(offset, 0.0f, most);
  Vector2 p = content->anchoredPosition();
  if (horizontal) {
    p.x = -offset;
  } else {
    p.y = offset;
  }
  content->SetAnchoredPosition(p);
  if (scrollRect) scrollRect->StopMovement();
}

void RecyclingListView::Measure() {
  offsets_.clear();
  sizes_.clear();
  if (!hasDelegate()) return;
  const int count = std::max(0, delegate_->GetNumberOfCells(*this));
  float at = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float size = std::max(0.0f, delegate_->GetCellViewSize(*this, i));
    offsets_.push_back(at);
    sizes_.push_back(size);
    at += size + spacing;
  }
  if (!content) return;
  // The content starts at the view's start and is as long as its cells.
  if (horizontal) {
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({ContentLength(), 0});
  } else {
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, ContentLength()});
  }
}

void RecyclingListView::Recycle(Cell& cell) {
  if (cell.go) {
    cell.go->SetActive(false);
    // The copy put aside keeps the prefab key for GetCellView to match; the caller still has to
    // remove the emptied entry from active_.
    recycled_.push_back(cell);
  }
  cell.go.reset();
}

void RecyclingListView::ClearAll() {
  for (Cell& cell : active_) Recycle(cell);
  active_.clear();
  offsets_.clear();
  sizes_.clear();
  firstShown_ = lastShown_ = -1;
  if (content) {
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta(horizontal ? Vector2{0, 0} : Vector2{0, 0});
  }
}

void RecyclingListView::ReloadData() {
  // Measured first, since the scroll limit depends on the new content length. The refresh is
  // forced because the data may differ even when the visible range doesn't.
  Measure();
  SetScrollOffset(0.0f);
  Refresh(true);
}

void RecyclingListView::ReloadDataKeepPosition() {
  const float offset = scrollOffset();
  Measure();
  SetScrollOffset(offset);
  Refresh(true);
}

void RecyclingListView::JumpToDataIndex(int dataIndex) { JumpToDataIndex(dataIndex, 0.0f, 0.0f); }

void RecyclingListView::JumpToDataIndex(int dataIndex, float listOffset, float cellOffset) {
  if (offsets_.empty()) return;
  dataIndex = std::clamp(dataIndex, 0, static_cast<int>(offsets_.size()) - 1);
  const auto i = static_cast<std::size_t>(dataIndex);
  // For a cell of 100 at offset 500 in a view of 300, middle to middle (0.5, 0.5) gives 500 + 50 -
  // 150 = 400, before clamping to the content.
  SetScrollOffset(offsets_[i] + sizes_[i] * cellOffset - ViewLength() * listOffset);
  Refresh(false);
}

GameObject* RecyclingListView::GetCellView(const std::string& prefabKey) {
  // Remembered so that Refresh can store the key with the cell the delegate returns.
  pendingPrefab_ = prefabKey;
  for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
    if (it->prefab != prefabKey) continue;
    GameObject* go = it->go.get();
    recycled_.erase(it);
    if (go == nullptr) continue;
    go->SetActive(true);
    return go;
  }
  // Drop cells put aside that have gone meanwhile.
  std::erase_if(recycled_, [](const Cell& c) { return !c.go; });
  return Assets::Instantiate(prefabKey, content ? content.get() : transform);
}

void RecyclingListView::Place(Cell& cell) const {
  auto* rt = cell.go ? dynamic_cast<RectTransform*>(cell.go->transform) : nullptr;
  if (rt == nullptr) return;
  const auto i = static_cast<std::size_t>(cell.dataIndex);
  if (horizontal) {
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({offsets_[i], 0});
  } else {
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -offsets_[i]});
  }
}

void RecyclingListView::Refresh(bool force) {
  if (force) {
    for (Cell& cell : active_) Recycle(cell);
    active_.clear();
  }
  if (!hasDelegate() || offsets_.empty()) {
    firstShown_ = lastShown_ = -1;
    return;
  }
  const float from = scrollOffset();
  const float to = from + ViewLength();
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    const float start = offsets_[i];
    const float end = start + sizes_[i];
    // Cells that only touch an edge are left out. With cells of 100, spacing 10, offset 100 and a
    // view of 300, cell 0 ends at 100 and cell 4 starts at 440, so 1 to 3 are shown.
    if (end <= from || start >= to) continue;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
  }
  if (!force && first == firstShown_ && last == lastShown_) return;
  firstShown_ = first;
  lastShown_ = last;
  // Cells that left the view, or whose object went, are put aside.
  for (auto it = active_.begin(); it != active_.end();) {
    // With nothing in view first and last are both -1, so every active cell lies past last and is
    // put aside.
    if (!it->go || it->dataIndex < first || it->dataIndex > last) {
      Recycle(*it);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  if (first < 0) return;
  for (int i = first; i <= last; ++i) {
    const bool shown = std::any_of(active_.begin(), active_.end(), [i](const Cell& c) { return c.dataIndex == i; });
    if (shown) continue;
    // Cleared so the previous cell's key can't be stored with this one if the delegate doesn't
    // call GetCellView.
    pendingPrefab_.clear();
    // The last argument is the number of cells held so far, not the position in the view.
    GameObject* go = delegate_->GetCellView(*this, i, static_cast<int>(active_.size()));
    if (go == nullptr) continue;
    Cell cell{i, pendingPrefab_, go};
    Place(cell);
    active_.push_back(cell);
  }
  // New cells are appended, so scrolling back leaves lower indices at the end until this sort.
  std::sort(active_.begin(), active_.end(), [](const Cell& a, const Cell& b) { return a.dataIndex < b.dataIndex; });
}

std::vector<std::pair<int, GameObject*>> RecyclingListView::activeCells() const {
  std::vector<std::pair<int, GameObject*>> out;
  for (const Cell& cell : active_) {
    if (cell.go) out.emplace_back(cell.dataIndex, cell.go.get());
  }
  return out;
}

// Checks the offset itself, so a move of the content is picked up whatever caused it.
void RecyclingListView::LateUpdate() { Refresh(false); }

}  // namespace engine
