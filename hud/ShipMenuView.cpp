/*
 * Drives the HUD panels by sliding them between off-screen and on-screen positions and by
 * switching objects on or off. Initialize puts the panels back at their start positions, and SetUp
 * then slides in the ones the active scene needs, both when the view starts showing and on the
 * ChangeScene message. Two flags record whether the left and right menus are open; they change
 * when a slide completes, not when it starts. Messages from the rest of the game arrive through
 * listeners held between OnEnable and OnDisable. Scene objects and the shared managers are checked
 * for null before use, so a HUD with parts left unassigned still runs.
 */
#include "hud/ShipMenuView.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"

namespace {

void ShowView(ViewId id) {
  if (ViewManager* vm = Views()) vm->Show(id);
}

void Place(engine::GameObject* go, engine::Vector3 localPosition) {
  if (go == nullptr) return;
  // A slide still under way would move it again after the reset.
  engine::Tweens::Kill(go->transform);
  go->transform->SetLocalPosition(localPosition);
}

// Data() is looked up after the wait, not before it, because the manager may have gone or changed
// in the meantime.
engine::Routine ClearShowingUIAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (DataManager* data = Data()) data->isShowingUI = false;
}

}  // namespace

void ShipMenuView::HideAll_AndShowThisView() {
  if (ViewManager* vm = Views()) vm->HideAllAndShow(ViewId::ShipMenuView);
}

void ShipMenuView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  DataManager* data = Data();
  // The position is taken once, before the panels below are reset, and later calls keep it.
  // Without a DataManager the flag stays false, so the next Initialize tries again.
  if (!_pointOfShellSet && shellRect && data != nullptr) {
    data->pointToMoveMoney = shellRect->position();
    _pointOfShellSet = true;
  }
  if (data != nullptr) {
    data->isShowingUI = false;
    data->canInteractWithHarvest = true;
  }
  Place(_upGo.get(), UpStartPos);
  Place(_rightGo.get(), RightStartPos);
  Place(_leftGo.get(), LeftStartPos);
  Place(_menuGroupGo.get(), MenuGroupStartPos);
  // This group is placed by its anchored position, so Place does not fit. Its x is kept, and just
  // y returns to the closed value of -80.
  if (_rightMenuGroupGo) {
    engine::Tweens::Kill(_rightMenuGroupGo.get());
    engine::Vector2 p = _rightMenuGroupGo->anchoredPosition();
    _rightMenuGroupGo->SetAnchoredPosition({p.x, RightMenuInitPosY});
  }
  // The flags must match the closed positions set above; a stale true would make the next button
  // press close a menu that is already closed.
  leftMenuIsOpening = false;
  rightMenuIsOpening = false;
  ShowFurnitureShopButton(data != nullptr && data->isAtKitchen);
  if (promoteButton) promoteButton->InitPromoteBar();
  ToggleRedDotRightMenu(false);
  // The offer appears only when there is something to collect and it has not been received; zero
  // shells or a missing DataManager shows nothing.
  if (data != nullptr && data->shellOfflineEarnings > 0 && !data->ReceivedOfflineEarning) {
    ShowView(ViewId::OfflineEarningsView);
  }
}

void ShipMenuView::OnStartShowing() {
  BaseView::OnStartShowing();
  SetUp();
}

void ShipMenuView::OnEndHiding() {
  BaseView::OnEndHiding();
  Utilities::DebugUtil::Log("OnEndHiding Menu", 4);
  // Just the top panel slides out here. The side panels stay where they are until Initialize
  // places them again.
  if (_upGo) engine::Tweens::LocalMove(_upGo->transform, UpStartPos, WalkOutTime());
}

void ShipMenuView::OnEnable() {
  // listening_ keeps the registrations paired: a repeated enable adds no second set, and a disable
  // without an enable removes nothing. A listener added here needs its matching removal in
  // OnDisable.
  if (listening_) return;
  engine::Messenger::AddListener(UIEvent::HideCannotGetConnectionView, this,
                                 &ShipMenuView::OnHideCannotGetConnectionView);
  engine::Messenger::AddListener(UIEvent::MoveToKitchen, this, &ShipMenuView::OnMoveToKitchen);
  engine::Messenger::AddListener(UIEvent::MoveToRestaurant, this, &ShipMenuView::OnMoveToRestaurant);
  engine::Messenger::AddListener(RestaurantEvent::FillPromoteBar, this, &ShipMenuView::OnFillPromoteBar);
  engine::Messenger::AddListener(UIEvent::ChangeScene, this, &ShipMenuView::SetUp);
  listening_ = true;
}

void ShipMenuView::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(UIEvent::HideCannotGetConnectionView, this,
                                    &ShipMenuView::OnHideCannotGetConnectionView);
  engine::Messenger::RemoveListener(UIEvent::MoveToKitchen, this, &ShipMenuView::OnMoveToKitchen);
  engine::Messenger::RemoveListener(UIEvent::MoveToRestaurant, this, &ShipMenuView::OnMoveToRestaurant);
  engine::Messenger::RemoveListener(RestaurantEvent::FillPromoteBar, this, &ShipMenuView::OnFillPromoteBar);
  engine::Messenger::RemoveListener(UIEvent::ChangeScene, this, &ShipMenuView::SetUp);
  listening_ = false;
}

void ShipMenuView::SetUp() {
  const float t = WalkInTime();
  // The top panel slides in before the scene is examined, so it appears in every scene. Both maps
  // are switched off first, and a branch below turns on the one it needs.
  if (_upGo) engine::Tweens::LocalMove(_upGo->transform, {0, 0, 0}, t);
  if (miniMapGo) miniMapGo->SetActive(false);
  if (mapGo) mapGo->SetActive(false);
  const std::string scene = engine::SceneManager::GetActiveScene().name;
  Utilities::DebugUtil::Log("SetUp Shipmenuview, current scene: " + scene);

  if (scene == SceneName::WorldMap) {
    WorldMapLockUIForShortTime();
    if (_playerInfoGroup) _playerInfoGroup->SetActive(false);
    if (mapGo) mapGo->SetActive(true);
    return;
  }
  // Any scene other than the world map and the restaurant gets the mini map and player info, but
  // no side panels.
  if (scene != SceneName::Restaurant) {
    if (miniMapGo) miniMapGo->SetActive(true);
    if (_playerInfoGroup) _playerInfoGroup->SetActive(true);
    return;
  }
  if (_playerInfoGroup) _playerInfoGroup->SetActive(true);
  if (_leftGo) engine::Tweens::LocalMove(_leftGo->transform, {0, 0, 0}, t).SetEase(TweenType);
  if (_rightGo) engine::Tweens::LocalMove(_rightGo->transform, {0, 0, 0}, t).SetEase(TweenType);
  if (promoteButton) {
    // The reader is tested before the call because invoking an empty std::function throws; without
    // one the button takes its normal state.
    const bool diva = specialCustomerPresent && specialCustomerPresent(DivaDaisyId);
    if (diva) promoteButton->SetDivaState();
    else promoteButton->SetNormalState();
  }
}

void ShipMenuView::ToggleRedDotRightMenu(bool value) {
  if (svRedDotSum) svRedDotSum->SetState(value);
}

void ShipMenuView::UpdateRedDotRightMenu() {
  // While the menu is open the summary dot stays hidden, so a change to an entry must not bring it
  // back. Closing the menu runs this again and picks up changes made in between.
  if (rightMenuIsOpening) return;
  bool any = false;
  for (const auto& item : itemsInRightMenu) {
    if (item && item->GetCurrentStateRedDot() == 1) {
      any = true;
      break;
    }
  }
  ToggleRedDotRightMenu(any);
}

// Slides the group from y -767 back to -80 in 0.12 seconds. doneAct may be empty, and it runs
// while rightMenuIsOpening still has its old value.
void ShipMenuView::CloseMenu_RightGroup(std::function<void()> doneAct) {
  if (!_rightMenuGroupGo) return;
  engine::UiTweens::AnchorPosY(_rightMenuGroupGo.get(), RightMenuInitPosY, OpenCloseMenuTime)
      .SetEase(TweenType)
      .OnComplete([this, act = std::move(doneAct)] {
        if (act) act();
        // The flag has to be cleared before the update, which returns early while it is true and
        // would leave the summary dot hidden.
        rightMenuIsOpening = false;
        UpdateRedDotRightMenu();
      });
}

void ShipMenuView::OpenMenu_RightGroup(std::function<void()> doneAct) {
  if (!_rightMenuGroupGo) return;
  engine::UiTweens::AnchorPosY(_rightMenuGroupGo.get(), RightMenuCenterPosY, OpenCloseMenuTime)
      .SetEase(TweenType)
      .OnComplete([this, act = std::move(doneAct)] {
        if (act) act();
        rightMenuIsOpening = true;
        ToggleRedDotRightMenu(false);
      });
}

// Unlike the right menu, a given doneAct replaces the flag change instead of preceding it. A
// caller passing a callback must set leftMenuIsOpening itself, as PressButton_LeftMenu does;
// passing nullptr leaves it to this method.
void ShipMenuView::CloseMenu_LeftGroup(std::function<void()> doneAct) {
  if (!_menuGroupGo) return;
  engine::Tweens::LocalMove(_menuGroupGo->transform, MenuGroupStartPos, OpenCloseMenuTime)
      .SetEase(TweenType)
      .OnComplete([this, act = std::move(doneAct)] {
        if (act) act();
        else leftMenuIsOpening = false;
      });
}

// Slides the group from x -1000 to 0, under the same callback rule as CloseMenu_LeftGroup.
void ShipMenuView::OpenMenu_LeftGroup(std::function<void()> doneAct) {
  if (!_menuGroupGo) return;
  engine::Tweens::LocalMove(_menuGroupGo->transform, {0, 0, 0}, OpenCloseMenuTime)
      .SetEase(TweenType)
      .OnComplete([this, act = std::move(doneAct)] {
        if (act) act();
        else leftMenuIsOpening = true;
      });
}

// Clears the static flag that makes OnPressRefillBtn ignore presses.
void ShipMenuView::ResetMovingToShip() { DataManager::cameraIsMovingToShipPosition = false; }

// Marks the UI as showing for the first 0.5 seconds on the world map, then the routine clears the
// mark. Initialize clears it too, which makes good a cancelled wait the next time the view is
// initialized.
void ShipMenuView::WorldMapLockUIForShortTime() {
  if (DataManager* data = Data()) data->isShowingUI = true;
  // Owned by the view, stopping when it is destroyed or deactivated: hiding the HUD cancels it.
  engine::Routines::Run(ClearShowingUIAfter(WorldMapLockTime), this, engine::StopWhen::OwnerDestroyedOrInactive);
}

void ShipMenuView::PressBtn_Setting(engine::RectTransform* /*rect*/) { ShowView(ViewId::MainSettingView); }

void ShipMenuView::OnPressShowShipInfoBtn() { ShowView(ViewId::ShowPlayerLevelView); }

void ShipMenuView::PressButton_LeftMenu() {
  if (!leftMenuIsOpening) OpenMenu_LeftGroup([this] { leftMenuIsOpening = true; });
  else CloseMenu_LeftGroup([this] { leftMenuIsOpening = false; });
}

// The shop handlers start the left menu closing and request their view at once, without waiting
// for the slide. The nullptr lets CloseMenu_LeftGroup clear the flag.
void ShipMenuView::PressButton_RestaurantFurnitureShop() {
  CloseMenu_LeftGroup(nullptr);
  ShowView(ViewId::RestaurantFurnitureView);
}

void ShipMenuView::PressButton_KitchenFurnitureShop() {
  CloseMenu_LeftGroup(nullptr);
  ShowView(ViewId::KitchenFurnitureView);
}

void ShipMenuView::PressButton_RecipeShop() {
  CloseMenu_LeftGroup(nullptr);
  ShowView(ViewId::ShopRecipeView);
}

void ShipMenuView::PressButton_MiniGames() {
  if (DataManager* data = Data()) data->isAtKitchen = false;
  CloseMenu_LeftGroup(nullptr);
  ShowView(ViewId::ListMiniGames);
}

void ShipMenuView::PressButton_Wiki() {
  CloseMenu_LeftGroup(nullptr);
  // The wiki opens on its staff list.
  ShowView(ViewId::WikiView);
}

void ShipMenuView::PressButton_Travel() {
  CloseMenu_LeftGroup(nullptr);
  ShowView(ViewId::PopupTravel);
}

void ShipMenuView::PressButton_RightMenu() {
  if (!rightMenuIsOpening) OpenMenu_RightGroup(nullptr);
  else CloseMenu_RightGroup(nullptr);
}

void ShipMenuView::PressButton_Gachapon() {
  // The leave message goes out before the load is requested, so its listeners are told ahead of
  // the scene change.
  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::Gachapon, [] {
    if (ViewManager* vm = Views()) vm->HideAllSceneIgnoreTutorial();
  });
}

void ShipMenuView::PressBtn_ReCenterMapToShip(engine::RectTransform* rect) {
  Button_::Press_(rect, [] { engine::Messenger::Broadcast(MapEvent::RecenterMapToShipPos); });
}

void ShipMenuView::PressBtn_GoToWorldMap(engine::RectTransform* /*rect*/) {
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::WorldMap);
}

// The action captures nothing from this view and looks up the ViewManager when it runs, so it does
// not depend on the HUD still existing.
void ShipMenuView::Press_BackToRestaurant(engine::RectTransform* rect) {
  Button_::Press_(rect, [] {
    if (ViewManager* vm = Views()) vm->HideAllAndShow(ViewId::Loading_IslandToRestaurant);
  });
}

void ShipMenuView::OnPressRefillBtn() {
  if (DataManager::cameraIsMovingToShipPosition) return;
  // The map opens the offer, whose view holds the map's taps while it is
  // open and releases them when it closes; nothing is held for a press that
  // opens nothing.
  engine::Messenger::Broadcast(MapEvent::PressRefill);
}

void ShipMenuView::OnHideCannotGetConnectionView() {
  if (DataManager* data = Data()) data->isShowingUI = false;
}

void ShipMenuView::OnMoveToKitchen() { ShowFurnitureShopButton(true); }

void ShipMenuView::OnMoveToRestaurant() {
  // Initialize reads isAtKitchen to choose the shop button, so it has to agree with the button
  // shown here.
  if (DataManager* data = Data()) data->isAtKitchen = false;
  ShowFurnitureShopButton(false);
}

void ShipMenuView::OnFillPromoteBar(float value) {
  if (promoteButton) promoteButton->UpdatePromoteBarProgress(value);
}

// The two buttons are opposites: true shows the kitchen shop and hides the restaurant shop, false
// does the reverse.
void ShipMenuView::ShowFurnitureShopButton(bool kitchen) {
  if (_gotoKitchenFurnitureShopBtn) _gotoKitchenFurnitureShopBtn->SetActive(kitchen);
  if (_gotoRestaurantFurnitureShopBtn) _gotoRestaurantFurnitureShopBtn->SetActive(!kitchen);
}
