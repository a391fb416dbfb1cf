/*
 * Declares a shop panel that keeps the listed items, the reusable cell buttons and the page
 * counters together, with moves made by an arrow press or without its feedback. The classes it
 * only refers to are forward-declared.
 */
#pragma once
#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ShopView;
class ShowRecipeDetailButton;

// The paged grid of eight cells; its arrows walk on into the neighbouring
// sub-categories at either end.
class AllShopItemPanel : public ShopPanel {
 public:
  // PagesOf divides by this, so a grid with another number of cells needs a change here too.
  static constexpr int PageSize = 8;
  static constexpr int LastSubCategoryPosition = 5;

  engine::Ref<ShopView> shopView;
  std::vector<engine::Ref<ShowRecipeDetailButton>> showRecipeDetailButtons;
  std::vector<ShopItemRef> items;
  engine::Ref<engine::Text> cateName, subCateName;
  int totalPage = 0;
  int currentPage = 0;
  bool lastPageShowed = false;
  bool isFirstPageCanGoPrevSub = false;
  engine::Ref<engine::GameObject> backPageBtn, nextPageBtn;
  engine::Ref<ShowRecipeDetailButton> currentSelectItem;
  int temp = 0;
  bool isNestPage = false;

  void ShowAllItemBelongToCategory();
  void ShowItems(bool fromLast);
  void SetCurrentPage(int page);
  void SplitPageByCurrentPageIndex();
  void GoToNextPage(engine::RectTransform* rect);
  void GoToPreviousPage(engine::RectTransform* rect);
  void ConfirmUnlockItem();
  void HideAllItemButtons();
  void PreviousPageBtnChecking();
  void NextPageBtnChecking();

  // The two moves without the press feedback.
  void NextMove();
  void PreviousMove();

 private:
  // Rounds up without floating point: 17 items give (17 + 7) / 8 = 3 pages, 16 give 2, and an
  // empty list gives 0.
  static int PagesOf(std::size_t count) { return static_cast<int>((count + PageSize - 1) / PageSize); }
  void ShowSubCategory(const std::vector<ShopSubCategory>& list, bool fromLast, bool ingredients);
};
