#pragma once
#include "engine/Object.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "shops/RecipeShop.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the needed-ingredient list: two slots.
class IngredientForShopItemCell : public engine::Component {
 public:
  engine::Ref<engine::Image> recipe1Img, recipe2Img;
  engine::Ref<engine::Text> recipe1Txt, recipe2Txt;
  engine::Ref<engine::Text> name1Txt, name2Txt;  // the names a press-and-hold shows
  bool slot1Locked = false, slot2Locked = false;
  const AllIngredientAssetsHandler* ingredients = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void SetData(const IngredientOfShopItem* first, const IngredientOfShopItem* second);
  void HideAllTextAndImages();
};
