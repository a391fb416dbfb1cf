/*
 * Holds what one cell in a list of furniture styles needs: the item and style index it stands for,
 * the widgets that show them, and the buttons to select or buy. InitCellView takes the list, the
 * item and the index, so the cell stands for no style until that call.
 */
#pragma once
#include <string>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

struct DecorateStyleChoice;
class DecorateStyleScroller;
class FurnitureShopView;
class StyleComponentInLeftSide;

// One style cell: select (activate an owned style, preview another) and buy.
class FurnitureStyleCellView : public engine::Component {
 public:
  static constexpr float ButtonLock = 0.15f;
  engine::Ref<FurnitureShopView> view;
  engine::Ref<StyleComponentInLeftSide> styleComponentInLeftSide;
  engine::Ref<engine::Image> _styleIcon;
  engine::Ref<engine::GameObject> _buyGroup, _equipGroup, lockIcon, _equippedMark;
  engine::Ref<engine::Text> _priceText, _nameText;
  engine::Ref<engine::Button> selectButton, buyButton;
  FurnitureItemRef item;
  // Starts at -1, which is no valid list position, so a cell without a style can't pass for the
  // first one at 0.
  int styleIndex = -1;
  int furnitureId = 0;

  void Awake() override;
  void OnDestroy() override;
  void InitCellView(DecorateStyleScroller* list, const FurnitureItemRef& item, int styleIndex);
  void Init_Core();
  void Press_SelectStyle();
  void Press_BuyStyle();
  void ActiveStyleOfFurniture(bool justBought);
  void OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice);
  void HideLockIcon_InStyleCell();
  StyleData* style() const;

 private:
  void LockButton(engine::Button* button);
  void CallApiTo_Unlock(int price);
};
