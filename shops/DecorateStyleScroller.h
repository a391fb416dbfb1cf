/*
 * Declares the delegate of a recycling list: through the three overrides the list asks for its
 * number of cells, a cell's height and the cell object itself.
 */
#pragma once
#include "engine/Object.h"
#include "engine/ui/RecyclingListView.h"
#include "shops/FurnitureShop.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class FurnitureShopView;
class StyleComponentInLeftSide;

// The style list: rows of a few style cells, recycled as they scroll.
class DecorateStyleScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr float RowHeight = 355;
  static constexpr const char* RowPrefab = "FurnitureStyleRow";
  engine::Ref<FurnitureShopView> view;
  engine::Ref<StyleComponentInLeftSide> styleComponentInLeftSide;
  engine::Ref<engine::RecyclingListView> _scroller;
  engine::Ref<engine::CanvasGroup> listCg;
  // One list cell is a whole row, so list indices count rows and not styles.
  int _numberOfCellPerRow = 4;
  int _currentFurnitureId = 0;
  // A shared reference, so changes made to the item elsewhere are seen here too.
  FurnitureItemRef item;

  void InitScroller(const FurnitureItemRef& item);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
  void ShowClear();
  void ShowBlurred();
};
