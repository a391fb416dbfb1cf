/*
 * Declares the panel for the decoration tabs: CategoryFilter opens it with ShowGroup, and the left
 * column calls ShowSlot once a toggle is picked. Style changes and style choices come in through
 * the two OnChange methods.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"
#include "shops/ShopPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

struct DecorateStyleChoice;
struct FurnitureStyleChange;
class DecorateStyleScroller;
class FurnitureAttributeCellView;
class FurnitureShopView;

// The decoration slots of tabs 2 to 4 (both shops).
class FurnitureDecorateShop : public ShopPanel {
 public:
  engine::Ref<FurnitureShopView> view;
  engine::Ref<engine::Text> _furnitureNameText, _furnitureDescriptionText, furniturePriceText, _styleLockText;
  engine::Ref<engine::Image> _furnitureIconImage;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::GameObject> _lockPanel, requirementAndAttribute;
  engine::Ref<FurnitureAttributeCellView> _attributeCell;
  engine::Ref<DecorateStyleScroller> styleScroller;
  // The last loaded item of every slot, by slot index of the place.
  std::vector<FurnitureItemRef> slotItems;
  // Shared with whoever else holds the item, not a copy of it.
  FurnitureItemRef selectingFurnitureData;
  // 0 is a valid slot index, so -1 stands for no slot.
  int selectedSlot = -1;
  // Tabs count from 0, so -1 matches none of them.
  int shownTab = -1;

  void Awake() override;
  void OnDestroy() override;
  void ShowGroup(int tab);
  void ShowSlot(int tab, int toggle);
  void ShowDecorateItemBySwitching();
  void ShowTheAttribute();
  void Buy_DecorateItem();
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);
  void OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice);

 private:
  // The slot and the load number come with the item, which ties an answer to its request.
  void SlotAnswer(int slot, int load, GameData::Furniture::FurnitureItem item);
  void CallToUnlockItem(int price);
  void UnlockSuccess();
  int SlotIndex(int tab, int toggle) const;
  int load_ = 0;
};
