#pragma once
#include <string>

#include "engine/Object.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

// One toggle of the sub-category row.
class ToogleSubcategory : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cgParent;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> tmpName;
  engine::Ref<engine::GameObject> goGroupOn, goGroupOff;

  void SetUp(int subCategoryId, const std::string& name);
  // The icon sprite of a known sub-category (4 to 15), or empty.
  static std::string GetIconSprite(int subCategoryId);
  void Refresh();
  void Hide();
  bool shown() const;
};
