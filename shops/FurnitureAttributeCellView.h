/*
 * Declares a row of three texts, filled together from a description and a pair of current and next
 * values.
 */
#pragma once
#include <string>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"

namespace engine {
class Text;
}  // namespace engine

// One attribute row.
class FurnitureAttributeCellView : public engine::Component {
 public:
  engine::Ref<engine::Text> descriptionTxt, currentTxt, nextTxt;
  void SetTexts(const std::string& desc, const furnitureshop::AttributeTexts& texts);
};
