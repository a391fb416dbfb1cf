#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/RecyclingListView.h"
#include "shops/RecipeShop.h"

// Where an ingredient comes from, one place a row.
class IngredientSourceScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an IngredientSourceCellView row
  float cellHeight = 60;
  std::vector<IngredientSource> _sources;

  void InitScroller(const std::vector<IngredientSource>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};
