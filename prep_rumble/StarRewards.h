#pragma once
// The star rewards of Prep Rumble: the milestones of the stars earned, as the
// server sends them, with those that can be claimed marked; a tap claims one
// and, once the server has granted it, marks it claimed and shows a short
// reward pop-up. The round selector keeps the list and its red dot.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "server/Records/MiniGameRecords.h"

namespace PrepRumble {

class RumbleRoundSelector;
class Rumble_RewardByStarScroller;

class Rumble_RewardByStarCellView : public engine::Component {
 public:
  engine::Ref<Rumble_RewardByStarScroller> _rewardByStarScroller;
  engine::Ref<engine::GameObject> tickIcon;
  engine::Ref<engine::Text> starNumberTxt;
  engine::Ref<engine::Text> rewardQuantityTxt;
  engine::Ref<engine::GameObject> redDot;
  engine::Ref<engine::GameObject> fillStar;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Button> button;
  bool btnCanPress = false;
  RewardByStarData rw;
  bool claiming = false;  // the claim is on its way to the server

  void Awake() override;
  void SetData(Rumble_RewardByStarScroller* scroller, const RewardByStarData& milestone);
  void Press_GetRewardBtn(engine::Transform* rect);
  // "x25K" for shells, "x3" otherwise.
  static std::string QuantityText(const RewardByStarData& milestone);
};

class Rumble_RewardByStarScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr const char* kCellPrefab = "PrepRumbleStarRewardCell";
  static constexpr float kPopupSeconds = 1.5f;

  engine::Ref<engine::RecyclingListView> scroller;
  std::string cellViewPrefab = kCellPrefab;
  float cellHeight = 170.0f;
  engine::Ref<engine::ToggleWindow> rewardWindow;
  std::vector<RewardByStarData> _rewards;
  engine::Ref<engine::Text> rewardQuantityTxt;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<RumbleRoundSelector> roundSelector;

  void InitScroller(const std::vector<RewardByStarData>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
  void ShowReward(const RewardByStarData& milestone);
  // The milestone's claim was granted: the list's copy is marked too.
  void MarkClaimed(int userMiniGameRewardId);

 private:
  engine::Routine CloseRewardWindowCo();
  engine::RoutineHandle closing_;
};

}  // namespace PrepRumble
