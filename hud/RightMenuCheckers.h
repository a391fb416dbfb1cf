#pragma once
// The red dots of the HUD's right menu: each entry decides by itself when
// something is waiting behind it, and the HUD's menu button combines them.
//
// - Daily sign-in: today's reward not collected (asks the server; only in
//   the restaurant), on becoming active, "NewDay" and "CheckDailySignInReward".
// - Tasks: a task or an achievement can be claimed (asks the server; only
//   in the restaurant), on becoming active and every INTERVAL seconds. A
//   failed reading is logged and the next one goes out as usual.
// - Premium shop: today's free pearls not taken, on becoming active,
//   "NewDay" and "PremiumShopBuySuccess".
// - Gachapon: a free draw token waits and the player is above level 21, on
//   becoming active and "NewDay".
// Each dot starts off whenever its entry becomes active.
#include "engine/MessageBus.h"
#include "hud/RightMenuItem.h"
#include "missions/MissionView.h"

enum class RightMenuItemName : int { DAILY_SIGN_IN = 0, TASKS = 1, PREMIUM_SHOP = 2, GACHAPON = 3 };

class DailySignInChecker : public RightMenuItem {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Check();

 private:
  bool listening_ = false;
};

class MissionChecker : public RightMenuItem {
 public:
  float INTERVAL = 1.5f;

  void OnEnable() override;
  void OnDisable() override;
  void Check();
  void Refresh();
  const MissionView::MissionViewData& viewData() const { return _viewData; }

 private:
  MissionView::MissionViewData _viewData;
  bool _getDailyDataComplete = false;
  bool _getAchivementDataComplete = false;
};

class PremiumShopChecker : public RightMenuItem {
 public:

  void OnEnable() override;
  void OnDisable() override;
  void Check();
  void Check(int premiumShopPackageId);

 private:
  engine::ListenerToken newDay_;
  engine::ListenerToken bought_;
};

class GachaponChecker : public RightMenuItem {
 public:
  // The free draw is offered from level 22 on.
  static constexpr int kLevelAbove = 21;

  void OnEnable() override;
  void OnDisable() override;
  void Check();

 private:
  bool listening_ = false;
};
