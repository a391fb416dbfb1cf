/*
 * A list row with a single text, filled from the title given to SetData.
 */
#pragma once
#include <string>

#include "engine/Object.h"
#include "shops/RecipeShop.h"

namespace engine {
class Text;
}  // namespace engine

class IngredientSourceCellView : public engine::Component {
 public:
  engine::Ref<engine::Text> titleText;
  void SetData(const std::string& title);
};
