#pragma once
// The pop-up that lists what the player has just received: up to four
// cells in one row, or three above three in two rows. It opens with the
// "Earn shell" sound and closes itself after DELAY_BEFORE_HIDE seconds of
// game time, then runs OnTurnOffAfterClaimReward.
//
// More than six lines: the window has cells for six, so it shows the first
// six in the two-row layout and logs a warning naming how many were left
// out (the rewards themselves are credited by the server either way).
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/RewardItemData.h"

namespace GameView::GameSettingView {

// One reward cell: picture, name and amount.
class RewardItem : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> amountText;

  // Activates the cell; the name shows only when there is one; shells read
  // "x1.5K", every other item "x1500"; the picture is the item's large one, opaque.
  void ShowThisItemWithData(const RewardItemData& item);
};

}  // namespace GameView::GameSettingView

class RewardWindow : public engine::ToggleWindow {
 public:
  static constexpr float DELAY_BEFORE_HIDE = 2.0f;
  static constexpr int kMaxLines = 6;

  engine::Ref<engine::GridLayoutGroup> gridLayout1;  // first row
  engine::Ref<engine::GridLayoutGroup> gridLayout2;  // second row
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem1;
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem2;
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem3;
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem4A;  // fourth cell of the single row
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem4B;  // first cell of the second row
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem5;
  engine::Ref<GameView::GameSettingView::RewardItem> redemptionUIItem6;
  std::function<void()> OnTurnOffAfterClaimReward;

  // Nothing for an empty list. Otherwise fills the cells, plays the sound,
  // opens, and closes again DELAY_BEFORE_HIDE seconds later (each call
  // starts its own timer).
  void ShowRewards(const std::vector<RewardItemData>& rewards);

  // The cells in the order the lines fill them for a list of n lines.
  std::vector<GameView::GameSettingView::RewardItem*> CellsFor(std::size_t n) const;
};
