/*
 * Drives the cabin's canvas: taps become event dispatches, pop-up requests and calls on the
 * current CabinGameManager, and the views redraw from the player's pools and the catalogue.
 * EDITOR_MODE_OPEN switches the screen's states and brings up the storage bar; EDITOR_MODE_CLOSE
 * resets the screen and slides the bar away. The storage bar and the shop work alike: a tab picks
 * a list, and a reused set of buttons or tiles is refilled from it. Purchases go through
 * ApiMapping, with a busy flag set before the request and cleared in its answer. Delayed callbacks
 * hold an engine::Ref to their view and test it before touching the view.
 */
#include "cabin/CabinViews.h"

#include <fmt/format.h>

#include <algorithm>

#include "cabin/CabinApi.h"
#include "cabin/CabinGameManager.h"
#include "cabin/CabinServices.h"
#include "cabin/PlayerData.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "server/DataManager.h"

namespace Cabin {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::PopupType;
using Sound::AudioConstant;

namespace {

// A state view that is not assigned is skipped, so callers pass their fields without testing them.
void SetState(const engine::Ref<StateView>& view, int index) {
  if (view) view->SetState(index);
}

void Wire(const engine::Ref<engine::Button>& button, const engine::Object* owner, std::function<void()> action) {
  if (button) button->onClick.AddListener(owner, std::move(action));
}

constexpr const char* kShellTag = "<sprite name=\"shell\">";

}  // namespace

// ---------------------------------------------------------------- the scene root

void UIGameManager::Start() {
  MiniGame::UIGameManager::Start();
  PlayCabinSound(AudioConstant::InGame_Cabin);
  // Answers that came before this start (a cabin without a server) showed
  // the screen already; it shows again over the closing above.
  CabinGameManager* manager = CabinGameManager::Current();
  // Both outcomes of the start-up count as an answer. After a failed one the screen still shows,
  // but SetCabinReady(false) puts its store and inventory part in the not-loaded state. With
  // neither outcome yet there is nothing to repeat.
  if (manager == nullptr || (!manager->roomsBuilt() && !manager->startUpFailed())) return;
  ShowView(MiniGame::ViewType::GamePlay);
  if (auto* view = MiniGame::FrameView<UIGameView>(MiniGame::ViewType::GamePlay)) {
    view->SetCabinReady(manager->roomsBuilt());
  }
}

// ---------------------------------------------------------------- the screen

void UIGameView::Start() {
  engine::Ref<UIGameView> self(this);
  // Turns a member handler into a closure that tests the Ref first, so a click that comes after
  // the view is gone does nothing.
  const auto call = [self](void (UIGameView::*handler)()) {
    return [self, handler] {
      if (self) (self.get()->*handler)();
    };
  };
  Wire(_btnBackToRestaurant, this, call(&UIGameView::OnClickBtnBackToRestaurant));
  Wire(_btnExitEditorMode, this, call(&UIGameView::OnClickBtnExitEditorMode));
  Wire(_btnFurnitureShop, this, call(&UIGameView::OnClickBtnShopFurniture));
  Wire(_btnStorage, this, call(&UIGameView::OnClickBtnStorage));
  Wire(_btnStorageInEditorMode, this, call(&UIGameView::OnClickBtnStorage));
  Wire(_btnRotation, this, call(&UIGameView::OnClickBtnRotation));
  Wire(_btnDelete, this, call(&UIGameView::OnClickBtnDelete));
  SetState(_restaurantAndExitState, 0);
  SetState(_rotateAndDeleteState, 0);
  // SetCabinReady may have run before this start, so the stored flag picks the state instead of a
  // fixed first value.
  SetState(_storeAndInventoryState, ready_ ? 0 : kNotLoaded);
}

// Each subscription needs its match in OnDisable, built from the same object and method. The edit
// mode flag follows these events, so it changes only while the view is enabled.
void UIGameView::OnEnable() {
  EventDispatcher::Subscribe(EventId::HIDE_ROTATE_AND_STORE_BUTTON,
                             EventListener::Of(this, &UIGameView::OnHideRotateAndStoreButtons));
  EventDispatcher::Subscribe(EventId::SHOW_ROTATE_AND_STORE_BUTTON,
                             EventListener::Of(this, &UIGameView::OnShowRotateAndStoreButtons));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &UIGameView::OnEditModeClose));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &UIGameView::OnEditModeOpen));
}

void UIGameView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::HIDE_ROTATE_AND_STORE_BUTTON,
                               EventListener::Of(this, &UIGameView::OnHideRotateAndStoreButtons));
  EventDispatcher::Unsubscribe(EventId::SHOW_ROTATE_AND_STORE_BUTTON,
                               EventListener::Of(this, &UIGameView::OnShowRotateAndStoreButtons));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &UIGameView::OnEditModeClose));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &UIGameView::OnEditModeOpen));
}

void UIGameView::SetCabinReady(bool ready) {
  ready_ = ready;
  // In edit mode this part of the screen must stay in state 1. The new flag is only stored then,
  // and OnEditModeClose applies it later.
  if (!isEditorMode) SetState(_storeAndInventoryState, ready ? 0 : kNotLoaded);
}

void UIGameView::OnClickBtnRotation() {
  if (CabinGameManager* manager = CabinGameManager::Current()) manager->RotateSelectedDecor();
}

void UIGameView::OnClickBtnDelete() {
  if (CabinGameManager* manager = CabinGameManager::Current()) manager->DeleteSelectedDecor();
}

void UIGameView::OnClickBtnShopFurniture() {
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowPopup(PopupType::POPUP_SHOP_CABIN);
}

void UIGameView::OnClickBtnStorage() {
  if (!ready_) return;
  // The second value travels on: OnEditModeOpen reads it at index 1 and passes it as index 0 to
  // the storage pop-up, which then opens raised and with its tab row.
  EventDispatcher::Dispatch(EventId::EDITOR_MODE_OPEN, {-1, true});
  SetState(_storeAndInventoryState, 1);
}

void UIGameView::OnClickBtnExitEditorMode() {
  SetState(_restaurantAndExitState, 0);
  EventDispatcher::Dispatch(EventId::EDITOR_MODE_CLOSE);
}

void UIGameView::OnClickBtnBackToRestaurant() {
  // The cabin's own views are hidden first, then the view manager replaces everything with the
  // loading view.
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->HideAll(false);
  if (ViewManager* views = Views()) {
    views->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant, std::nullopt, {{"ShowMiniGame", false}}, 0, false);
  }
}

void UIGameView::OnEditModeOpen(const MiniGame::Payload& args) {
  // A second open event while editing changes nothing, so the storage pop-up is not shown again.
  if (isEditorMode) return;
  isEditorMode = true;
  SetState(_restaurantAndExitState, 1);
  SetState(_storeAndInventoryState, 1);
  CabinGameManager* manager = CabinGameManager::Current();
  // State 1 offers rotate and delete for a selected decor, 2 is edit mode with nothing selected,
  // and 0 is used outside edit mode. The selection is asked for here because it may have been made
  // before this event arrived.
  SetState(_rotateAndDeleteState, manager != nullptr && manager->GetSelectedObject() != nullptr ? 1 : 2);
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    // A sender that gives no second value gets false, and the bar then starts at its lowered
    // height without tabs.
    frame->ShowPopup(PopupType::POPUP_STORAGE, {MiniGame::PayloadAt<bool>(args, 1, false)});
  }
}

void UIGameView::OnEditModeClose(const MiniGame::Payload&) {
  if (!isEditorMode) return;
  isEditorMode = false;
  SetState(_restaurantAndExitState, 0);
  SetState(_rotateAndDeleteState, 0);
  SetState(_storeAndInventoryState, ready_ ? 0 : kNotLoaded);
}

void UIGameView::OnShowRotateAndStoreButtons(const MiniGame::Payload&) { SetState(_rotateAndDeleteState, 1); }

void UIGameView::OnHideRotateAndStoreButtons(const MiniGame::Payload&) {
  // Hiding means "nothing selected" while editing, but the plain state 0 when edit mode is already
  // over.
  SetState(_rotateAndDeleteState, isEditorMode ? 2 : 0);
}

// ---------------------------------------------------------------- buying the second room

void UIPopupBuyRoom::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupBuyRoom> self(this);
  Wire(_btnYes, this, [self] {
    if (self) self->OnClickBtnBuy();
  });
}

void UIPopupBuyRoom::OnClickBtnBuy() {
  if (buying_) return;
  DataManager* data = Data();
  // Without a data manager the balance counts as 0, so any price above zero is refused with the
  // notice.
  const std::int64_t shells = data != nullptr ? data->shell : 0;
  if (shells < ROOM_PRICE_SHELL) {
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti("Not enough money");
    Hide(false);
    return;
  }
  ApiMapping* mapping = ApiMapping::Current();
  // Leaves before the busy flag is set, so a missing mapping cannot lock the button.
  if (mapping == nullptr) return;
  // One purchase at a time: taps while it runs do nothing.
  buying_ = true;
  if (_btnYes) _btnYes->SetInteractable(false);
  engine::Ref<UIPopupBuyRoom> self(this);
  // Shared by the success and failure answers. When the pop-up is gone there is no flag or button
  // left to restore.
  const auto release = [self] {
    if (!self) return;
    self->buying_ = false;
    if (self->_btnYes) self->_btnYes->SetInteractable(true);
  };
  // The price comes off the balance as it stands when the answer arrives, not the one checked
  // before the request, since other changes may have happened between. The payment and the unlock
  // event do not depend on the pop-up still existing; only the last Hide does.
  mapping->UnlockRoomCabin(
      [self, release] {
        release();
        engine::Log::Info("Buy room success");
        if (DataManager* d = Data()) d->UpdateShell(d->shell - ROOM_PRICE_SHELL, -1, Listener::ShellChangeAction::Spending);
        EventDispatcher::Dispatch(EventId::UNLOCK_ROOM_SERVER, {1});
        if (self) self->Hide(false);
      },
      release);
}

// ---------------------------------------------------------------- the postcard

void UIPopupShowSpecialItem::Show(const MiniGame::Payload& param) {
  UIPopupBase::Show(param);
  const int id = MiniGame::PayloadAt<int>(param, 0, 0);
  // An empty asset that outlives the call, so the lookup below has an object to work on when no
  // picture asset is set.
  static const CabinItemsImageAsset kNoImages;
  const ItemImage& image = (_cabinItemsImageAsset != nullptr ? *_cabinItemsImageAsset : kNoImages).getItemImageById(id);
  // An item without a special picture turns the image object off, and a later one that has it
  // turns the object on again.
  if (_imgItem) {
    _imgItem->sprite = image.spriteSpecial;
    _imgItem->gameObject->SetActive(!image.spriteSpecial.empty());
  }
}

// ---------------------------------------------------------------- tabs and buttons

void UIShopTabView::Start() {
  engine::Ref<UIShopTabView> self(this);
  // The tap only reports the tab's type. The look changes when the owner answers by calling Select
  // or UnSelect.
  Wire(_btnTab, this, [self] {
    if (self && self->onTabClick) self->onTabClick(self->_tabType);
  });
}

void UIShopTabView::Select() { if (_tabState) _tabState->SetState(true); }
void UIShopTabView::UnSelect() { if (_tabState) _tabState->SetState(false); }

// Buttons are reused for other entries on every refresh, so the special click is cleared here just
// as setupSpecial clears the drag callbacks. A leftover one would act on the button's former item.
void DragDropButton::setup(Callback onDrag, Callback onEndDrag, Callback onStartDrag, int quantity) {
  _onDrag = std::move(onDrag);
  _onEndDrag = std::move(onEndDrag);
  _onStartDrag = std::move(onStartDrag);
  _onClickSpecial = nullptr;
  UpdateQuatity(quantity);
}

void DragDropButton::setupSpecial(Callback onClick) {
  _onDrag = nullptr;
  _onEndDrag = nullptr;
  _onStartDrag = nullptr;
  _onClickSpecial = std::move(onClick);
}

// The storage bar passes the catalogue's limit flag as isSpecial, so here it marks an item that is
// clicked instead of dragged and counted out of two. The quantity's parent is turned on again
// because SetDataViewSpecial may have hidden it on the same button.
void DragDropButton::SetDataView(const std::string& icon, bool isSpecial) {
  if (_imgIcon) _imgIcon->sprite = icon;
  _isSpecial = isSpecial;
  _isTrigger = false;
  if (_tmpQuatity && _tmpQuatity->transform->parent()) _tmpQuatity->transform->parent()->gameObject->SetActive(true);
}

void DragDropButton::SetDataViewSpecial(const std::string& icon, bool isTrigger) {
  _isTrigger = isTrigger;
  // Until the item is triggered, the button shows the common _spriteSpecial instead of the item's
  // card, and OnPointerClick does not open it.
  if (_imgIcon) _imgIcon->sprite = isTrigger ? icon : _spriteSpecial;
  _isSpecial = true;
  if (_tmpQuatity && _tmpQuatity->transform->parent()) _tmpQuatity->transform->parent()->gameObject->SetActive(false);
}

void DragDropButton::UpdateQuatity(int quantity) {
  // With a quantity of 1, a limited item reads "1/2" and an ordinary one "1".
  if (_tmpQuatity) _tmpQuatity->SetText(_isSpecial ? fmt::format("{0}/2", quantity) : fmt::format("{0}", quantity));
}

// The start callback runs on the press itself, not on the first movement, so a press without a
// drag also triggers it. This holds for limited items too, but not for entries set by
// setupSpecial, whose callback is null.
void DragDropButton::OnPointerDown(engine::PointerEventData& e) {
  if (_onStartDrag) _onStartDrag(e);
}

// Nothing is left to do here, as the start callback has run on pointer down.
void DragDropButton::OnBeginDrag(engine::PointerEventData&) {}

void DragDropButton::OnDrag(engine::PointerEventData& e) {
  if (!_isSpecial && _onDrag) _onDrag(e);
}

void DragDropButton::OnEndDrag(engine::PointerEventData& e) {
  if (!_isSpecial && _onEndDrag) _onEndDrag(e);
}

// Limited and special items act on a click. A limited one has no special click and runs
// _onEndDrag, which the storage bar uses to apply it. One set by setupSpecial has no _onEndDrag
// and runs its own callback, and only when triggered.
void DragDropButton::OnPointerClick(engine::PointerEventData& e) {
  if (!_isSpecial) return;
  if (_isTrigger && _onClickSpecial) _onClickSpecial(e);
  if (_onEndDrag) _onEndDrag(e);
}

// ---------------------------------------------------------------- the storage bar

void UIPopupStorage::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupStorage> self(this);
  Wire(_btnShow, this, [self] {
    if (self) self->PlayAnimUp();
  });
  Wire(_btnHide, this, [self] {
    if (self) self->PlayAnimDown();
  });
  for (auto& tab : _btnTab) {
    if (!tab) continue;
    tab->onTabClick = [self](TabType type) {
      if (self) self->onTabSelect(type);
    };
    // The cache finds the tab to highlight by its type. emplace keeps the first tab of a type, so
    // types should not repeat.
    _tabCache.emplace(tab->GetTabType(), tab);
  }
}

void UIPopupStorage::OnEnable() {
  EventDispatcher::Subscribe(EventId::POPUP_STORAGE_PLAY_ANIM_DOWN, EventListener::Of(this, &UIPopupStorage::PlayAnimDown));
  EventDispatcher::Subscribe(EventId::POPUP_STORAGE_PLAY_ANIM_UP, EventListener::Of(this, &UIPopupStorage::PlayAnimUp));
  EventDispatcher::Subscribe(EventId::POPUP_STORAGE_REFRESH, EventListener::Of(this, &UIPopupStorage::ToolBarRefresh));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &UIPopupStorage::OnHidePopup));
}

void UIPopupStorage::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::POPUP_STORAGE_PLAY_ANIM_DOWN,
                               EventListener::Of(this, &UIPopupStorage::PlayAnimDown));
  EventDispatcher::Unsubscribe(EventId::POPUP_STORAGE_PLAY_ANIM_UP, EventListener::Of(this, &UIPopupStorage::PlayAnimUp));
  EventDispatcher::Unsubscribe(EventId::POPUP_STORAGE_REFRESH, EventListener::Of(this, &UIPopupStorage::ToolBarRefresh));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &UIPopupStorage::OnHidePopup));
}

// The cache has to be built before the tab is chosen, because choosing a tab draws from it.
void UIPopupStorage::Show(const MiniGame::Payload& param) {
  UIPopupBase::Show({});
  OnBuildCache();
  const bool fromStorage = MiniGame::PayloadAt<bool>(param, 0, false);
  // A slide may still be running, for example from a Hide. It is stopped so that it does not move
  // the bar away from the height set next.
  slide_.Kill();
  if (_toolBarContent) _toolBarContent->SetLocalPosition({0, fromStorage ? POS_Y_OPEN_POPUP : POS_Y_CLOSE_POPUP, 0});
  // The same resting states in which SlideBar leaves the background: 0 when raised, 1 when
  // lowered.
  SetState(backgroundState, fromStorage ? 0 : 1);
  if (_tabsRow) _tabsRow->SetActive(fromStorage);
  onTabSelect(TabType::ALL);
  // onTabSelect returns at once when ALL is already the current tab, so the fresh cache needs this
  // explicit redraw.
  RefeshView();
}

void UIPopupStorage::Hide(bool) {
  engine::Ref<UIPopupStorage> self(this);
  // The base hide waits until the bar has slid out, so the pop-up stays up during the movement.
  PlayAnimDownHide([self] {
    if (self) self->UIPopupBase::Hide(false);
  });
}

void UIPopupStorage::OnHidePopup(const MiniGame::Payload&) { Hide(false); }

// Copies the player's pool into one list per tab. Later changes to the pool do not show until this
// runs again, followed by RefeshView. ALL takes the whole pool, and only SPECIAL is also given the
// separate special pool. Without player data or a catalogue the cache stays empty and every tab
// draws no items.
void UIPopupStorage::OnBuildCache() {
  _cacheData.clear();
  if (!_playerData || _infoAsset == nullptr) return;
  const auto& pool = _playerData->_decordAll;
  _cacheData[TabType::ALL] = pool;
  for (TabType tab : {TabType::BASIC, TabType::FRUITS, TabType::SCI_FI, TabType::SPOOKY}) {
    _cacheData[tab] = _infoAsset->GetList(tab, pool, nullptr);
  }
  _cacheData[TabType::SPECIAL] = _infoAsset->GetList(TabType::SPECIAL, pool, &_playerData->_special);
}

void UIPopupStorage::onTabSelect(TabType tab) {
  if (tab == currentTab) return;
  for (auto& view : _btnTab) {
    if (view) view->UnSelect();
  }
  // The tab is stored before the redraw, which reads it to find its list. A type without a button
  // in the cache still shows its list, just with no tab highlighted.
  currentTab = tab;
  if (auto it = _tabCache.find(tab); it != _tabCache.end() && it->second) it->second->Select();
  RefeshView();
}

// The button pool grows but does not shrink. All buttons are hidden first, then as many as the
// list needs come back: with 12 buttons and 5 entries, the first 5 are filled and 7 stay hidden.
void UIPopupStorage::RefeshView() {
  static const std::vector<DecorData> kNone;
  auto found = _cacheData.find(currentTab);
  const std::vector<DecorData>& list = found != _cacheData.end() ? found->second : kNone;
  if (currentTab == TabType::SPECIAL && scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
  for (auto& button : dragDropButton) {
    if (button) button->gameObject->SetActive(false);
  }
  static const CabinItemsImageAsset kNoImages;
  static const CabinItemInfoAsset kNoCatalogue;
  const CabinItemsImageAsset& images = _imgAsset != nullptr ? *_imgAsset : kNoImages;
  const CabinItemInfoAsset& catalogue = _infoAsset != nullptr ? *_infoAsset : kNoCatalogue;
  engine::Ref<UIPopupStorage> self(this);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i >= dragDropButton.size()) {
      engine::GameObject* go = engine::Assets::Instantiate(kButtonPrefab, contentScroll ? contentScroll.get() : transform);
      // A failed instantiation still adds an empty entry, so that the button at index i keeps
      // matching list entry i. The null test below then skips that item.
      dragDropButton.emplace_back(go != nullptr ? go->GetComponent<DragDropButton>() : nullptr);
    }
    DragDropButton* button = dragDropButton[i].get();
    if (button == nullptr) continue;
    button->gameObject->SetActive(true);
    const DecorData& entry = list[i];
    // The callbacks take a copy of the id rather than a reference to the entry, because
    // OnBuildCache clears the lists that hold the entries.
    const int id = entry.id;
    button->boundId = id;
    const ItemImage& image = images.getItemImageById(id);
    if (entry.isSpecial) {
      button->SetDataViewSpecial(image.card, entry.isTrigger);
      button->setupSpecial([self, id](engine::PointerEventData&) {
        if (self) self->onClickNewObjectSpecial(id);
      });
    } else {
      // The limit flag must go in before setup, which uses it to choose how the quantity is
      // written.
      button->SetDataView(image.icon, catalogue.GetItemInfoById(id).isLimit);
      button->setup(
          [self, id](engine::PointerEventData&) {
            if (self) self->onDragNewObject(id);
          },
          [self, id](engine::PointerEventData&) {
            if (self) self->onDropNewObject(id);
          },
          [self, id](engine::PointerEventData&) {
            if (self) self->OnStartDragNewObject(id);
          },
          entry.quantity);
    }
    // Refreshes are frequent, so the first button is registered only when it is not the object
    // registered last time.
    if (i == 0 && firstItemTarget_.get() != button->gameObject) {
      firstItemTarget_ = button->gameObject;
      RegisterTutorialTarget(button->gameObject, CABIN_BUTTON_STORAGE_FIRST_ITEM);
    }
  }
}

std::vector<DragDropButton*> UIPopupStorage::ActiveButtons() const {
  std::vector<DragDropButton*> out;
  for (const auto& button : dragDropButton) {
    // Unused buttons stay in the pool, merely switched off, so the active flag tells which ones
    // show an entry.
    if (button && button->gameObject->activeSelf()) out.push_back(button.get());
  }
  return out;
}

void UIPopupStorage::OnStartDragNewObject(int) {
  // The old selection is let go before the new item enters the room, and the bar then slides down
  // to its lowered height.
  if (CabinGameManager* manager = CabinGameManager::Current()) manager->DeselectSelectedDecor(true);
  PlayAnimDown();
  PlayCabinSound(AudioConstant::Sfx_click_button);
}

void UIPopupStorage::onDragNewObject(int id) {
  const auto& walls = _infoAsset != nullptr ? _infoAsset->itemWallDecor : std::vector<ItemInfo>{};
  // An item is a wall item when its id is in the catalogue's wall list. Without a catalogue, or
  // with an unknown id, it is dragged as a non-wall item.
  const bool isWall = std::any_of(walls.begin(), walls.end(), [id](const ItemInfo& i) { return i.id == id; });
  if (CabinGameManager* manager = CabinGameManager::Current()) manager->OnDragNewObject(id, isWall);
}

void UIPopupStorage::onDropNewObject(int id) {
  CabinGameManager* manager = CabinGameManager::Current();
  const bool limited = _infoAsset != nullptr && _infoAsset->GetItemInfoById(id).isLimit;
  if (manager != nullptr) {
    // Limited items get here from a click, with no drag before it, so they replace the background
    // instead of dropping a dragged object.
    if (limited) {
      manager->ChangeBackground(id);
    } else {
      manager->OnDropNewObject();
    }
  }
  // The drop may have changed the quantities, and the cached lists are copies, so they are rebuilt
  // before the redraw.
  OnBuildCache();
  RefeshView();
}

void UIPopupStorage::onClickNewObjectSpecial(int id) {
  if (CabinGameManager* manager = CabinGameManager::Current()) manager->DeselectSelectedDecor(true);
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowPopup(PopupType::POPUP_SPECIAL_POSTCARD, {id});
}

void UIPopupStorage::ToolBarRefresh(const MiniGame::Payload&) {
  OnBuildCache();
  RefeshView();
}

// The common path of every bar movement: a new slide replaces the running one, then come the
// sound, the start action, the movement and finally done. Null is allowed for the sound and for
// either action.
void UIPopupStorage::Slide(float y, const char* sound, std::function<void()> atStart, std::function<void()> done) {
  slide_.Kill();
  if (sound != nullptr) PlayCabinSound(sound);
  if (atStart) atStart();
  // With no bar to move, done runs at once, so a Hide still reaches the base hide.
  if (!_toolBarContent) {
    if (done) done();
    return;
  }
  slide_ = engine::Tweens::LocalMoveY(_toolBarContent.get(), y, DURATION_ANIM_OPEN_CLOSE_POPUP)
               .OnComplete([done = std::move(done)] {
                 if (done) done();
               });
}

// The bar slides up or down with its arrows hidden; its background takes
// one state as it starts and the other once there (1 then 0 going up, 0
// then 1 going down).
void UIPopupStorage::SlideBar(bool up) {
  engine::Ref<UIPopupStorage> self(this);
  const auto buttons = [self](bool shown) {
    if (!self) return;
    if (self->_btnShow) self->_btnShow->gameObject->SetActive(shown);
    if (self->_btnHide) self->_btnHide->gameObject->SetActive(shown);
  };
  const int moving = up ? 1 : 0;
  // The tab row turns on as the bar starts up but turns off only after it has come down, so it is
  // visible during both movements.
  Slide(
      up ? POS_Y_OPEN_POPUP : POS_Y_CLOSE_POPUP, AudioConstant::Cabin_Toggle_Popup_Storage,
      [self, buttons, moving, up] {
        buttons(false);
        if (self) SetState(self->backgroundState, moving);
        if (self && up && self->_tabsRow) self->_tabsRow->SetActive(true);
      },
      [self, buttons, moving, up] {
        if (self) SetState(self->backgroundState, 1 - moving);
        if (self && !up && self->_tabsRow) self->_tabsRow->SetActive(false);
        buttons(true);
      });
}

void UIPopupStorage::PlayAnimUp(const MiniGame::Payload&) { SlideBar(true); }

void UIPopupStorage::PlayAnimDown(const MiniGame::Payload&) { SlideBar(false); }

// The silent slide used for hiding. It has its own target height, and the arrows and background
// are left as they are.
void UIPopupStorage::PlayAnimDownHide(std::function<void()> done) {
  Slide(POS_Y_CLOSE_POPUP_COMPLETELY, nullptr, nullptr, std::move(done));
}

// ---------------------------------------------------------------- the shop

void UIShopItemView::Start() {
  engine::Ref<UIShopItemView> self(this);
  Wire(_btnItem, this, [self] {
    if (self) self->OnItemClick();
  });
}

void UIShopItemView::OnItemClick() {
  // A tile that has never been filled has no ids to report, so a tap on it is ignored.
  if (hasData && itemClick) itemClick(_data.id, _data.itemId);
}

void UIShopItemView::SetupData(const UIShopItemData& data) {
  // refeshView switches off the tiles beyond the end of a list, so a reused tile must be switched
  // on again.
  gameObject->SetActive(true);
  _data = data;
  hasData = true;
  if (_tmpPrice) _tmpPrice->SetText(Utilities::Formatter::ShortenNumber(static_cast<float>(data.price)) + kShellTag);
  if (_tmpName) _tmpName->SetText(data.itemName);
  static const CabinItemsImageAsset kNoImages;
  if (_img) _img->sprite = (itemImageAsset != nullptr ? *itemImageAsset : kNoImages).getItemImageById(data.id).icon;
}

void UIShopView::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIShopView> self(this);
  for (auto& tab : _btnTab) {
    if (!tab) continue;
    tab->onTabClick = [self](TabType type) {
      if (self) self->onTabSelect(type);
    };
    _tabCache.emplace(tab->GetTabType(), tab);
  }
  Wire(_btnInfoClose, this, [self] {
    if (self) self->onInfoClose();
  });
  Wire(_btnBuy, this, [self] {
    if (self) self->onBuy();
  });
  Wire(_btnLeft, this, [self] {
    if (self) self->onPreviousPage();
  });
  Wire(_btnRight, this, [self] {
    if (self) self->onNextPage();
  });
  Wire(_btnCloseBackground, this, [self] {
    if (self) self->Hide(false);
  });
  for (auto& tile : _itemViews) {
    if (!tile) continue;
    tile->itemClick = [self](int id, int itemId) {
      if (self) self->OnItemClick(id, itemId);
    };
  }
  // The arrows stay hidden until refeshView knows the page. The info panel starts at scale zero,
  // from which OnItemClick grows it.
  if (_btnLeft) _btnLeft->gameObject->SetActive(false);
  if (_btnRight) _btnRight->gameObject->SetActive(false);
  if (contentMainInfo) contentMainInfo->SetActive(false);
  if (contentInfo) contentInfo->SetLocalScale({0, 0, 0});
}

void UIShopView::OnEnable() {
  engine::Messenger::AddListener(TutorialEvent::Cabin_CloseInfoPopupInShop, this, &UIShopView::CloseInfo);
}

void UIShopView::OnDisable() {
  engine::Messenger::RemoveListener(TutorialEvent::Cabin_CloseInfoPopupInShop, this, &UIShopView::CloseInfo);
}

void UIShopView::Show(const MiniGame::Payload&) {
  UIPopupBase::Show({});
  // When BASIC is already the current tab, onTabSelect returns at once, so the page and its tiles
  // stay as they were.
  onTabSelect(TabType::BASIC);
}

void UIShopView::CloseInfo() { onInfoClose(); }

void UIShopView::onTabSelect(TabType tab) {
  if (tab == currentTab) return;
  for (auto& view : _btnTab) {
    if (view) view->UnSelect();
  }
  currentTab = tab;
  if (auto it = _tabCache.find(tab); it != _tabCache.end() && it->second) it->second->Select();
  // The page number belongs to the former tab's list and may lie beyond the end of the new one.
  _currentView = 0;
  refeshView();
}

// Shows tiles p * s to p * s + s - 1 of the current tab. With 14 items and 6 tiles, page 0 shows 0
// to 5 and has a right arrow since 6 < 14; page 2 shows 12 and 13, hides four tiles and has none
// since 18 is not below 14. With exactly 12 items, page 1 is the last. itemCount() must not exceed
// the size of _itemViews, which the loop indexes.
void UIShopView::refeshView() {
  static const std::vector<UIShopItemData> kNone;
  const std::vector<UIShopItemData>* tiles = _data != nullptr ? _data->ForTab(currentTab) : nullptr;
  const std::vector<UIShopItemData>& list = tiles != nullptr ? *tiles : kNone;
  const int n = static_cast<int>(list.size());
  const int s = itemCount();
  const int p = _currentView;
  if (_btnLeft) _btnLeft->gameObject->SetActive(p != 0);
  if (_btnRight) _btnRight->gameObject->SetActive((p + 1) * s < n);
  for (int i = 0; i < s; ++i) {
    UIShopItemView* tile = _itemViews[static_cast<std::size_t>(i)].get();
    if (tile == nullptr) continue;
    const int index = p * s + i;
    if (index < n) {
      tile->SetupData(list[static_cast<std::size_t>(index)]);
    } else {
      tile->gameObject->SetActive(false);
    }
  }
}

// The arrows keep the page in range: refeshView hides the right one on the last page and the left
// one on page 0, so each step needs a redraw after it.
void UIShopView::onNextPage() {
  ++_currentView;
  refeshView();
}

void UIShopView::onPreviousPage() {
  --_currentView;
  refeshView();
}

// Fills and opens the info panel, and remembers the choice in ID and itemID for onBuy. A finished
// purchase calls it again to bring the count and the button up to date.
void UIShopView::OnItemClick(int id, int itemId) {
  ID = id;
  itemID = itemId;
  static const CabinItemInfoAsset kNoCatalogue;
  static const CabinItemsImageAsset kNoImages;
  const ItemInfo& item = (itemInfoAsset != nullptr ? *itemInfoAsset : kNoCatalogue).GetItemInfoById(ID);
  const ItemImage& image = (imageAsset != nullptr ? *imageAsset : kNoImages).getItemImageById(ID);
  if (_imgInfo) _imgInfo->sprite = image.icon;
  if (_tmpItemName) _tmpItemName->SetText(item.name);
  if (_tmpItemDescription) _tmpItemDescription->SetText(item.description);
  if (_tmpShell) _tmpShell->SetText(Utilities::Formatter::ShortenNumber(static_cast<float>(item.costInShell)) + kShellTag);
  const int count = playerDataAsset ? playerDataAsset->OwnedCount(ID) : 0;
  if (_tmpQuatity) _tmpQuatity->SetText(fmt::format("{0}", count) + (item.isLimit ? "/2" : ""));
  if (_btnBuy) {
    // An unlimited item can always be bought. A limited one loses the button once the owned count
    // reaches LIMIT_QUATITY.
    _btnBuy->gameObject->SetActive(!item.isLimit || count < LIMIT_QUATITY);
    // Another tile can be tapped while a purchase is running, and its button must stay off until
    // the answer arrives.
    _btnBuy->SetInteractable(!_isLockInfoClose);
  }
  if (contentMainInfo) contentMainInfo->SetActive(true);
  // A closing scale may still be running; it is stopped so that it does not shrink the panel now
  // opening.
  info_.Kill();
  if (contentInfo) info_ = engine::Tweens::Scale(contentInfo.get(), engine::Vector3{1, 1, 1}, 0.5f);
}

void UIShopView::onInfoClose() {
  // The panel cannot be closed during a purchase, so the buyer still sees it when the answer
  // comes.
  if (_isLockInfoClose) return;
  itemID = -1;
  ID = -1;
  info_.Kill();
  if (!contentInfo) return;
  engine::Ref<UIShopView> self(this);
  // The ids are reset at once, but the content is hidden and the tutorial step announced only when
  // the panel has shrunk. Without contentInfo neither happens.
  info_ = engine::Tweens::Scale(contentInfo.get(), engine::Vector3{0, 0, 0}, 0.5f).OnComplete([self] {
    if (!self) return;
    if (self->contentMainInfo) self->contentMainInfo->SetActive(false);
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  });
}

void UIShopView::onBuy() {
  // One purchase at a time: the button is off until the answer comes.
  if (_isLockInfoClose) return;
  static const CabinItemInfoAsset kNoCatalogue;
  const ItemInfo& item = (itemInfoAsset != nullptr ? *itemInfoAsset : kNoCatalogue).GetItemInfoById(ID);
  DataManager* data = Data();
  // A balance equal to the cost is enough: 50 shells buy an item that costs 50. Without a data
  // manager the balance counts as 0.
  if ((data != nullptr ? data->shell : 0) < item.costInShell) {
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti("Not enough shells!");
    return;
  }
  ApiMapping* mapping = ApiMapping::Current();
  if (mapping == nullptr) return;
  _isLockInfoClose = true;
  if (_btnBuy) _btnBuy->SetInteractable(false);
  // The answer comes later, when another tile may have been chosen, so the ids and the price of
  // this purchase are copied.
  const int id = ID;
  const int number = itemID;
  const int price = item.costInShell;
  engine::Ref<UIShopView> self(this);
  mapping->BuyCabinShopItem(
      id, number,
      [self, id, number, price] {
        if (!self) return;
        // The order matters. OnItemClick sets the button from the lock and reads the owned count,
        // so the lock must be cleared and the item added before it runs. Otherwise the button
        // would stay off and the old count would show.
        self->_isLockInfoClose = false;
        if (self->playerDataAsset) self->playerDataAsset->UnlockDecord(id, true);
        self->OnItemClick(id, number);
        self->OnNotiRetrive();
        if (DataManager* d = Data()) d->UpdateShell(d->shell - price, -1, Listener::ShellChangeAction::Spending);
        // Other intros also wait for OnNextStep, so a purchase announces it only while the cabin
        // tutorial is running.
        if (CurrentIntroId() == kCabinTutorial) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      },
      [self] {
        if (!self) return;
        // After a failed purchase nothing is charged or added; only the lock and the button are
        // restored, so the player can try again.
        self->_isLockInfoClose = false;
        if (self->_btnBuy) self->_btnBuy->SetInteractable(true);
      });
}

void UIShopView::OnNotiRetrive() {
  if (!goTextPurchange) return;
  engine::Transform* notice = goTextPurchange->transform;
  noticeMove_.Kill();
  noticeFade_.Kill();
  // A second purchase can come while the last notice is still moving. The first move below has no
  // stored handle, so it is stopped through the notice's transform.
  engine::Tweens::Kill(notice);
  const float startY = _trStartPurchange ? _trStartPurchange->localPosition().y : 0.0f;
  // The last run left the notice above its starting point, so it is put back first. Without a
  // start marker it is not moved back, and the heights are counted from 0.
  if (_trStartPurchange) notice->SetLocalPosition(_trStartPurchange->localPosition());
  goTextPurchange->alpha = 0;
  // The notice fades in until 0.2 s and rises by 100 from 0.2 to 1.0 s. It then rises to 120 by
  // 1.3 s while fading out, and is gone at 1.5 s. The delays line the parts up, so changing one
  // length means adjusting the others.
  noticeFade_ = engine::UiTweens::Fade(goTextPurchange.get(), 1.0f, 0.2f);
  engine::Tweens::LocalMoveY(notice, startY + 100, 0.8f).SetDelay(0.2f);
  noticeMove_ = engine::Tweens::LocalMoveY(notice, startY + 120, 0.3f).SetDelay(1.0f);
  engine::UiTweens::Fade(goTextPurchange.get(), 0.0f, 0.5f).SetDelay(1.0f);
}

}  // namespace Cabin
