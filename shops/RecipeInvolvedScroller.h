#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/RecyclingListView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "shops/RecipeShop.h"

// The recipes (and sauces) that use an item, one a row.
class RecipeInvolvedScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an InvolvedRecipeCellView row
  float cellWidth = 70;  // the row's length along the list
  std::vector<RecipeInvolved> _recipes;
  const AllRecipeAssetsHandler* recipes = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void InitScroller(const std::vector<RecipeInvolved>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};
