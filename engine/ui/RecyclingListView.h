#pragma once
// A scrolling list that keeps only the cells in view: as the content moves,
// cells that leave the viewport are put aside and handed out again for the
// ones coming in. A delegate says how many cells there are, how long each
// is along the scroll axis and fills the cell for an index; cells come from
// prefabs (GetCellView), recycled by prefab key.
//
// The content is laid out from its start (the left edge of a horizontal
// list, the top of a vertical one): cell i begins after the sizes of the
// cells before it and the spacing between them.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class RectTransform;
class ScrollRect;
class RecyclingListView;

class IRecyclingListDelegate {
 public:
  virtual ~IRecyclingListDelegate() = default;
  virtual int GetNumberOfCells(RecyclingListView& list) = 0;
  virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
  // The cell of the index: take one with list.GetCellView(prefab) and fill it.
  virtual GameObject* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component {
 public:
  Ref<ScrollRect> scrollRect;
  Ref<RectTransform> content;
  bool horizontal = true;
  float spacing = 0.0f;

  // The delegate, a component (it is forgotten when that component goes).
  void SetDelegate(Component* owner, IRecyclingListDelegate* delegate);
  bool hasDelegate() const { return delegateOwner_.alive() && delegate_ != nullptr; }

  // Puts every cell aside and forgets the data.
  void ClearAll();
  // Asks the delegate for the data again and shows the cells from the start.
  void ReloadData();
  // The same, keeping the scroll offset where it was (as far as the new
  // content allows).
  void ReloadDataKeepPosition();
  // Scrolls at once so the cell of the index starts the view (as far as the
  // content allows).
  void JumpToDataIndex(int dataIndex);
  // Scrolls at once so the point cellOffset along the cell (0 its start, 0.5
  // its middle) sits at listOffset along the view (0.5: the middle).
  void JumpToDataIndex(int dataIndex, float listOffset, float cellOffset);

  // A cell made from the prefab: one put aside when there is one, else a new one.
  GameObject* GetCellView(const std::string& prefabKey);

  int numberOfCells() const { return static_cast<int>(offsets_.size()); }
  // The cells in view now, by data index (ascending).
  std::vector<std::pair<int, GameObject*>> activeCells() const;
  // The scroll offset: how far the content has moved past its start.
  float scrollOffset() const;

  void LateUpdate() override;

 private:
  struct Cell {
    int dataIndex = -1;
    std::string prefab;
    Ref<GameObject> go;
  };
  float ViewLength() const;
  float ContentLength() const;
  void SetScrollOffset(float offset);
  void Measure();
  void Refresh(bool force);
  void Recycle(Cell& cell);
  void Place(Cell& cell) const;

  Ref<Component> delegateOwner_;
  IRecyclingListDelegate* delegate_ = nullptr;
  std::vector<float> offsets_;  // start of each cell along the axis
  std::vector<float> sizes_;
  std::vector<Cell> active_;
  std::vector<Cell> recycled_;
  std::string pendingPrefab_;
  int firstShown_ = -1;
  int lastShown_ = -1;
};

}  // namespace engine
