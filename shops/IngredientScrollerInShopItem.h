#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/RecyclingListView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "shops/RecipeShop.h"

namespace engine {
class ScrollRect;
}  // namespace engine

// What a recipe or sauce needs, two ingredients a row. Up to four make at
// most two tall rows that stay put, without a scrollbar; five or more make
// short rows that scroll, with the scrollbar always on.
class IngredientScrollerInShopItem : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr int PageSize = 2;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an IngredientForShopItemCell row
  engine::Ref<engine::GameObject> scrollbar;
  int totalPage = 0;
  float smallCellViewHeight = 52;
  float bigCellViewHeight = 82;
  std::vector<IngredientOfShopItem> _ingredients;
  const AllIngredientAssetsHandler* ingredients = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void InitScroller(const std::vector<IngredientOfShopItem>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int row) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int row, int cellIndex) override;
  // After one frame: the list no longer scrolls and hides its scrollbar.
  engine::Routine LockScroller();

 private:
  int Rows() const;
  engine::RoutineHandle lock_;
};
