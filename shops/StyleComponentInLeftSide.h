/*
 * Declares a style preview made of an image, a description and a lock object. Its two show calls
 * take the same style name, description and furniture id, one for a locked style and one for an
 * active style.
 */
#pragma once
#include <string>

#include "engine/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The preview beside a style list.
class StyleComponentInLeftSide : public engine::Component {
 public:
  engine::Ref<engine::Image> furniture;
  engine::Ref<engine::Text> descriptionTxt;
  engine::Ref<engine::GameObject> lockObj;
  std::string currentStyleName;

  void Hide_LockIcon(const std::string& styleName);
  void Show_LockIcon();
  void ShowLockedStyleInfos(const std::string& styleName, const std::string& desc, int furnitureID);
  void ShowActive(const std::string& styleName, const std::string& desc, int furnitureID);
};
