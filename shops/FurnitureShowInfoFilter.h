#pragma once
#include <vector>

#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class FurnitureShopView;

// The left column: the detail's upgrade and style pages, or a group's slots.
class FurnitureShowInfoFilter : public engine::Component {
 public:
  static constexpr float ShowDelay = 0.1f;
  engine::Ref<FurnitureShopView> view;
  std::vector<engine::Ref<engine::Button>> toggles;
  std::vector<engine::Ref<engine::Text>> captions;
  std::vector<engine::Ref<engine::GameObject>> checkMarks;

  void HideAllToggles();
  void ShowUpgradeAndStyle();
  void ShowSlotsOf(int tab);
  void SelectJustOneToggle(int subID);
  void ShowCateCo(int tab, int subID);
};
