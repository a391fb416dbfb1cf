/*
 * Declares one list row made of several style cells, filled from a single item starting at a given
 * style index.
 */
#pragma once
#include <vector>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"

class DecorateStyleScroller;
class FurnitureStyleCellView;

// A row of style cells.
class FurnitureDecorateStyleCellView : public engine::Component {
 public:
  std::vector<engine::Ref<FurnitureStyleCellView>> _rowCellViews;
  void SetData(const FurnitureItemRef& item, int startingIndex, DecorateStyleScroller* list);
};
