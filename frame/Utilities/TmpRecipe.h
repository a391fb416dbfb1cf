#pragma once
// A recipe data asset.
#include <string>

namespace TmpRecipe {

struct Recipe {
  int id = 0;
  int category = 0;
  int subcategory = 0;
  std::string recipeName;
  std::string recipeIconSprite;  // the sprite's name
};

}  // namespace TmpRecipe
