/*
 * A cell that shows one recipe with its picture, name and rarity image.
 */
#pragma once
#include <string>

#include "engine/Object.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "shops/RecipeShop.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class InvolvedRecipeCellView : public engine::Component {
 public:
  engine::Ref<engine::Image> recipeImg, stickyRarityImage;
  engine::Ref<engine::Text> recipeNameTxt;
  // Both catalogue pointers start null and keep nothing alive, so the catalogues must outlast
  // their use here.
  const AllRecipeAssetsHandler* recipes = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void SetData(const std::string& name, int recipeId, const std::string& rarity);
};
