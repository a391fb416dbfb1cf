#pragma once
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

// A part of the shop shown and hidden by its canvas group.
class ShopPanel : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> panelCg;
  void ShowPanel();
  void HidePanel();
  bool shown() const;
};
