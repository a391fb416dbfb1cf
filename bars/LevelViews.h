#pragma once
// The two views of the player's level.
//
// The level-up view (60001) celebrates a new level: a fanfare, the tab and
// panel popping up, a turning glow; after 3 s it hides itself, and once
// hidden it tells the game the level changed, reads the profile again and
// lets the level intros the player has not seen run.
//
// The player level view (40001, from the HUD's level button) shows the
// level, the experience bar in the look of the level's tier and four
// statistics from the server; while open, every experience change redraws
// the bar and every served customer reads the statistics again.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "server/Records/ProfileRecords.h"

namespace GameView::PlayerLvView {

class LevelUpView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float DELAY_HIDE = 3.0f;
  static constexpr float DURATION_SHOW_GLOW = 0.1f;
  static constexpr float DURATION_ROTATE_GLOW = 3.5f;

  engine::Ref<engine::Text> playerLvText;
  engine::Ref<engine::RectTransform> levelUpTab;
  engine::Ref<engine::RectTransform> levelUpPanel;
  engine::Ref<engine::RectTransform> levelGlow;

  ViewId Id() const override { return ViewId::LevelUpView; }
  float WalkInTime() const override { return 0.5f; }
  float WalkOutTime() const override { return 0.3f; }

  void OnStartShowing() override;
  void OnStartHiding() override;
  void OnEndHiding() override;
};

class ShowPlayerLvView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr engine::Ease TeenType = engine::Ease::OutQuad;
  static constexpr engine::Vector3 UpPosInit{0.0f, 1500.0f, 0.0f};
  static constexpr int kMaxLevel = 150;

  // The bar's look by level.
  enum class Tier { Wood, Bronze, Silver, Gold, Unchanged };
  static Tier TierOf(int level);

  engine::Ref<engine::GameObject> _upGo;
  engine::Ref<engine::CanvasGroup> _viewCg;
  engine::Ref<engine::Image> barFillImg;
  engine::Ref<engine::Image> barBg;
  engine::Ref<engine::Text> _playerLvText;
  engine::Ref<engine::Text> _decripText;
  engine::Ref<engine::Text> value1CusServed;
  engine::Ref<engine::Text> value2RecipesUnlocked;
  engine::Ref<engine::Text> value3TipShells;
  engine::Ref<engine::Text> value4HarvestsDone;
  std::string _woodBg = "level_bar_wood";
  std::string _brozenBg = "level_bar_bronze";
  std::string _silverBg = "level_bar_silver";
  std::string _goldenBg = "level_bar_gold";
  engine::Color basicCol{0.62f, 0.45f, 0.28f, 1.0f};
  engine::Color bronzeCol{0.8f, 0.5f, 0.2f, 1.0f};
  engine::Color silverCol{0.75f, 0.78f, 0.82f, 1.0f};
  engine::Color goldCol{1.0f, 0.8f, 0.2f, 1.0f};

  ViewId Id() const override { return ViewId::ShowPlayerLevelView; }

  void OnEnable() override;
  void OnDisable() override;
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void InitView();
  void OnPressCloseThisView();
  void ShowLvAndExp();
  void ReceiveEvent_NewCustomerServed();
  void ShowStatistics(const StatisticData& statistics);

 private:
  bool listening_ = false;
};

}  // namespace GameView::PlayerLvView
