#pragma once
// The level select every level-based mini-game opens on: a horizontal list
// of level cells from the server's level list, the player's total stars, a
// star button that opens the star-reward pop-up and a red dot while a star
// reward can be claimed. A cell is playable when its level is not above the
// player's current level; choosing one hands (level record id, level
// number) to the game: Fish Race starts at once, Vedovere Zizozi first asks
// in a confirmation window.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Widgets/StateView.h"
#include "minigames/LevelSelectData.h"
#include "minigames/UIGameManager.h"
#include "server/Records/MiniGameRecords.h"

class RewardWindow;

namespace MiniGame {

// The level backgrounds by id (0, 1, 2).
struct BackgroundnData {
  int id = 0;
  std::string backgroundSelectLevel;  // sprite
};

struct BackgroundAsset {
  std::vector<BackgroundnData> datas;
  // The sprite of the first entry with the id; empty when none has it.
  std::string GetBackgroundSelectLevelByLevel(int id) const;
};

// What the game does with a chosen level: (level record id, level number).
using SelectLevelAction = std::function<void(int, int)>;

class UILevelSelectView;

class UILevelSelectItemView : public engine::Component {
 public:
  engine::Ref<engine::Button> _btnSelect;
  engine::Ref<StateView> _stateStar;  // stars 0 to 3
  engine::Ref<StateView> _state;      // 0 locked, 1 open
  engine::Ref<engine::Text> _tmpName;
  engine::Ref<engine::Image> _imgBackground;
  UILevelSelectItemData _data;
  bool hasData = false;
  std::function<void(int, int)> OnLevelSelect;
  engine::Ref<UILevelSelectView> _UILevelSelectView;

  void Awake() override;
  void SetData(UILevelSelectView* view, const UILevelSelectItemData& data);
  void RefreshCellView();
  void SetStateView(int currentLevel);
};

class UILevelSelectView : public UIViewBase, public engine::IRecyclingListDelegate {
 public:
  static constexpr const char* TITLE_PREPRUMBLE = "SHIFTS";
  static constexpr const char* TITLE_FISHRACE = "RACES";
  static constexpr const char* TITLE_CHIRASHI = "ROUNDS";
  static constexpr const char* kCellPrefab = "MiniGameLevelCell";
  static constexpr float kCellWidth = 300.0f;

  BackgroundAsset assetBackground;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Button> btnStar;
  engine::Ref<engine::Text> _tmpStar;
  engine::Ref<engine::GameObject> indicatorHasStarReward;
  engine::Ref<engine::RecyclingListView> scrollerLevels;
  engine::Ref<engine::Button> _btnClose;
  float cellItemLevelWidth = 300.0f;
  engine::Ref<engine::Button> _btnMinusClose;
  engine::Ref<engine::Button> _btnPlay;
  engine::Ref<engine::ToggleWindow> _windowMinusTicketToPlay;
  engine::Ref<engine::Text> textMinusTitle;
  engine::Ref<engine::Image> _background;
  int gameId = 0;  // API::MiniGame::Id

  bool isListLevelsInitialized = false;
  bool hasData = false;
  UILevelSelectData _data;
  int gameIdAsInt = 0;
  SelectLevelAction actionSelectLevel;
  int _levelId = 0;
  int _levelIdx = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // param[0]: the game's SelectLevelAction (may be empty).
  void Show(const Payload& param) override;
  void RefreshView();
  void InitScrollerLevels();
  void OnLevelSelect(int levelId, int levelIdx);
  void SelectLevel();
  void OnClickBtnCloseWindowMinusTicketToPlay();
  void OnClickBtnClose();
  void ShowNotiReward(const Payload& data);
  void HideNotiReward(const Payload& data);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

 private:
  void SetData(UILevelSelectData data);
};

class UIPopupStarRewards;

class StarRewardCellView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tickIcon;
  engine::Ref<engine::Text> starNumberTxt;
  engine::Ref<engine::Text> rewardQuantityTxt;
  engine::Ref<engine::GameObject> redDot;
  engine::Ref<engine::GameObject> fillStar;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Button> dummyButton;
  RewardByStarData rewardData;
  engine::Ref<UIPopupStarRewards> popupStartRewards;
  std::function<void(int)> onClaimedReward;
  int dataIndex = 0;

  void SetData(UIPopupStarRewards* popup, const RewardByStarData& reward, int index);
  void OnClickClaimReward();
};

class UIPopupStarRewards : public UIPopupBase, public engine::IRecyclingListDelegate {
 public:
  static constexpr const char* kRowPrefab = "MiniGameStarRewardRow";
  static constexpr float kRowHeight = 170.0f;

  engine::Ref<engine::RecyclingListView> scroller;
  float cellHeight = 170.0f;
  std::vector<RewardByStarData> _rewards;
  bool hasRewards = false;
  engine::Ref<RewardWindow> rewardWindow;
  int gameId = 0;
  int gameIdAsInt = 0;

  void Show(const Payload& param) override;
  void GetListStarRewards();
  void InitScroller();
  void UpdateIndicatorStarRewards();
  // The reward at the index as the cell changed it (claimed).
  void MarkClaimed(int index);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};

}  // namespace MiniGame
