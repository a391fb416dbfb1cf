#pragma once
// The promote bar of the ship HUD: the bar's fill and the colour of its
// state (normal, or the live-streaming diva's). This is the part the HUD
// drives; the presses and the floating hearts belong to the restaurant.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace GameView::PromoteBar {

class PromoteButton : public engine::Component {
 public:
  engine::Ref<engine::Image> _promoteBar;
  engine::Ref<engine::Button> _promoteBarBtn;
  engine::Color heartColor{1.0f, 0.42f, 0.55f, 1.0f};
  engine::Color heartDivaColor{0.74f, 0.36f, 1.0f, 1.0f};
  engine::Color heartColorMain = heartColor;

  void Start() override { SetNormalState(); }

  void SetNormalState();
  void SetDivaState();
  // Gives the bar the colour now in use.
  void Refresh();
  // Button interactable, bar empty.
  void InitPromoteBar();
  void UpdatePromoteBarProgress(float value);

  bool IsDivaState() const { return heartColorMain == heartDivaColor; }
};

}  // namespace GameView::PromoteBar
