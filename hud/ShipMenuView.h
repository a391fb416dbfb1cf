#pragma once
// The ship HUD (40000): currencies and level on top, the sliding left menu
// (shops, mini-games, wiki, travel), the sliding right menu (daily features),
// the promote bar, the map controls and the way back from an island. It sets
// itself up for the active scene whenever it starts showing and after every
// completed scene load.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "hud/PromoteButton.h"
#include "hud/RightMenuItem.h"

class ShipMenuView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr engine::Ease TweenType = engine::Ease::InOutQuad;
  static constexpr float RightMenuInitPosY = -80.0f;
  static constexpr float RightMenuCenterPosY = -767.0f;
  static constexpr float OpenCloseMenuTime = 0.12f;
  // Off-screen start positions (local).
  static constexpr engine::Vector3 UpStartPos{0.0f, 3500.0f, 0.0f};
  static constexpr engine::Vector3 RightStartPos{3500.0f, 0.0f, 0.0f};
  static constexpr engine::Vector3 LeftStartPos{-3500.0f, 0.0f, 0.0f};
  static constexpr engine::Vector3 MenuGroupStartPos{-1000.0f, 0.0f, 0.0f};
  static constexpr int DivaDaisyId = 29;
  static constexpr float WorldMapLockTime = 0.5f;

  // The restaurant lives above the HUD: its special-customer controller
  // installs this reader (is a special customer with this id present?).
  // Without one no special customer is present.
  static inline std::function<bool(int customerId)> specialCustomerPresent;

  engine::Ref<GameView::PromoteBar::PromoteButton> promoteButton;
  engine::Ref<engine::RectTransform> shellRect;
  engine::Ref<engine::GameObject> _upGo;
  engine::Ref<engine::GameObject> _playerInfoGroup;
  engine::Ref<engine::GameObject> miniMapGo;
  engine::Ref<engine::GameObject> mapGo;
  engine::Ref<engine::GameObject> _leftGo;
  engine::Ref<engine::GameObject> _menuGroupGo;
  engine::Ref<engine::GameObject> _gotoRestaurantFurnitureShopBtn;
  engine::Ref<engine::GameObject> _gotoKitchenFurnitureShopBtn;
  engine::Ref<engine::GameObject> _rightGo;
  engine::Ref<engine::RectTransform> _rightMenuGroupGo;
  engine::Ref<StateView> svRedDotSum;
  std::vector<engine::Ref<RightMenuItem>> itemsInRightMenu;
  bool leftMenuIsOpening = false;
  bool rightMenuIsOpening = false;
  bool _pointOfShellSet = false;

  static void HideAll_AndShowThisView();

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetUp();

  void ToggleRedDotRightMenu(bool value);
  void UpdateRedDotRightMenu();
  void CloseMenu_RightGroup(std::function<void()> doneAct);
  void OpenMenu_RightGroup(std::function<void()> doneAct);
  void CloseMenu_LeftGroup(std::function<void()> doneAct);
  void OpenMenu_LeftGroup(std::function<void()> doneAct);
  void ResetMovingToShip();
  void WorldMapLockUIForShortTime();

  // Button handlers.
  void PressBtn_Setting(engine::RectTransform* rect);
  void OnPressShowShipInfoBtn();
  void PressButton_LeftMenu();
  void PressButton_RestaurantFurnitureShop();
  void PressButton_KitchenFurnitureShop();
  void PressButton_RecipeShop();
  void PressButton_MiniGames();
  void PressButton_Wiki();
  void PressButton_Travel();
  void PressButton_RightMenu();
  void PressButton_Gachapon();
  void PressBtn_ReCenterMapToShip(engine::RectTransform* rect);
  void PressBtn_GoToWorldMap(engine::RectTransform* rect);
  void Press_BackToRestaurant(engine::RectTransform* rect);
  void OnPressRefillBtn();

 private:
  void OnHideCannotGetConnectionView();
  void OnMoveToKitchen();
  void OnMoveToRestaurant();
  void OnFillPromoteBar(float value);
  void ShowFurnitureShopButton(bool kitchen);
  bool listening_ = false;
};
