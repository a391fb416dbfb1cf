/*
 * Ties the cabin's widgets to its item and player data through components the engine drives.
 * Widgets are held through engine::Ref, item tables through raw pointers and player data through
 * shared_ptr, so the tables must outlive the views that use them. The storage bar and the shop
 * both use UIShopTabView: a tab has a callback that takes its TabType, and each popup keeps its
 * own current tab and tab cache. Below the tabs they differ: the bar's buttons take presses and
 * drags for one item id, while a shop slot's click callback takes two ids.
 */
#pragma once
// The cabin's screen and pop-ups on the mini-game frame: the scene root
// (UIGameManager, which starts the cabin music), the one screen over the
// rooms (UIGameView: back to the restaurant, shop, storage, rotate, store,
// leave the editor), buying the second room for 150000 shells, the postcard
// of a special item, the storage bar and the furniture shop.
#include <map>
#include <memory>
#include <vector>

#include "cabin/Catalogue.h"
#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tween.h"
#include "minigames/UIGameManager.h"

namespace engine {
// Forward declarations are enough while the views only hold these through engine::Ref; code that
// calls into a widget has to include its own header.
class Button;
class Image;
class Text;
class ScrollRect;
class CanvasGroup;
}  // namespace engine
class StateView;

namespace Cabin {

// May stay incomplete here because shared_ptr fixes its deleter when the object is created, not
// where the pointer is declared.
class PlayerDataAsset;

// Has the same name as its base, so inside this namespace the unqualified name means this class
// and the base needs its MiniGame prefix.
class UIGameManager : public MiniGame::UIGameManager {
 public:
  void Start() override;
};

class UIGameView : public MiniGame::UIViewBase {
 public:
  engine::Ref<engine::Button> _btnBackToRestaurant;
  engine::Ref<engine::Button> _btnExitEditorMode;
  engine::Ref<engine::Button> _btnFurnitureShop;
  engine::Ref<engine::Button> _btnStorage;
  engine::Ref<engine::Button> _btnStorageInEditorMode;
  engine::Ref<engine::Button> _btnRotation;
  engine::Ref<engine::Button> _btnDelete;
  engine::Ref<StateView> _restaurantAndExitState;  // 0 back, 1 leave the editor
  engine::Ref<StateView> _rotateAndDeleteState;    // 0 normal, 1 selected, 2 editor with nothing selected
  engine::Ref<StateView> _storeAndInventoryState;  // 0 shop and storage, 1 editor, 2 not loaded
  bool isEditorMode = false;

  // An index for _storeAndInventoryState only. In _rotateAndDeleteState the same 2 means an editor
  // with nothing selected, so the constant does not carry over.
  static constexpr int kNotLoaded = 2;

  void OnClickBtnRotation();
  void OnClickBtnDelete();
  void OnClickBtnShopFurniture();
  void OnClickBtnStorage();
  void OnClickBtnExitEditorMode();
  void OnClickBtnBackToRestaurant();
  // Whether the rooms were built: without them only the way back is offered.
  void SetCabinReady(bool ready);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEditModeOpen(const MiniGame::Payload& args);
  void OnEditModeClose(const MiniGame::Payload& args);
  void OnShowRotateAndStoreButtons(const MiniGame::Payload& args);
  void OnHideRotateAndStoreButtons(const MiniGame::Payload& args);
  // Starts true, so a view that never receives SetCabinReady counts its rooms as built.
  bool ready_ = true;
};

class UIPopupBuyRoom : public MiniGame::UIPopupBase {
 public:
  // The 64-bit type makes any sum or comparison with a shell balance run in 64 bits, even when the
  // other operand is a plain int.
  static constexpr std::int64_t ROOM_PRICE_SHELL = 150000;
  engine::Ref<engine::Button> _btnYes;

  void OnClickBtnBuy();
  // Read-only from outside: buying_ is private, so the popup's own methods decide when a purchase
  // is under way.
  bool buying() const { return buying_; }

 protected:
  void OnStartUp() override;

 private:
  bool buying_ = false;
};

class UIPopupShowSpecialItem : public MiniGame::UIPopupBase {
 public:
  engine::Ref<engine::Image> _imgItem;
  // Null until assigned. The class declares no destructor, so the popup does not free the asset,
  // and whoever owns it must keep it alive while the popup can be shown.
  const CabinItemsImageAsset* _cabinItemsImageAsset = nullptr;

  void Show(const MiniGame::Payload& param) override;
};

// ---------------------------------------------------------------- the storage bar

class UIShopTabView : public engine::Component {
 public:
  // Calling an empty std::function throws std::bad_function_call, so this must be set, or tested,
  // before a click reaches it.
  std::function<void(TabType)> onTabClick;
  // Give each tab its own value: the popups' _tabCache maps are keyed by TabType and hold one view
  // per type, and a tab left at the default reports ALL.
  TabType _tabType = TabType::ALL;
  engine::Ref<engine::Button> _btnTab;
  engine::Ref<StateView> _tabState;

  void Select();
  void UnSelect();
  TabType GetTabType() const { return _tabType; }
  void Start() override;
};

// One storage button that can be clicked or dragged. It knows its item only by boundId and leaves
// the action to callbacks, so a button reused for another item needs its id, callbacks and picture
// changed together.
class DragDropButton : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  using Callback = std::function<void(engine::PointerEventData&)>;
  bool _isSpecial = false;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _tmpQuatity;
  Callback _onStartDrag, _onDrag, _onEndDrag, _onClickSpecial;
  std::string _spriteSpecial = "cabin_card_unknown";
  bool _isTrigger = false;
  int boundId = 0;  // the item the callbacks act on

  // The order is drag, end, start, unlike the fields, which run start, drag, end. All three have
  // the same type, so swapped arguments compile without a warning.
  void setup(Callback onDrag, Callback onEndDrag, Callback onStartDrag, int quantity);
  // Takes a click callback and no quantity, where setup takes the three drag callbacks and a
  // quantity.
  void setupSpecial(Callback onClick);
  void SetDataView(const std::string& icon, bool isSpecial);
  void SetDataViewSpecial(const std::string& icon, bool isTrigger);
  void UpdateQuatity(int quantity);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

class UIPopupStorage : public MiniGame::UIPopupBase {
 public:
  static constexpr float DURATION_ANIM_OPEN_CLOSE_POPUP = 0.5f;
  // The heights rise from -30 through 75 to 250. Going from 75 to 250 covers 175 units and from
  // 250 to -30 covers 280, so at 0.5 seconds each the averages are 350 and 560 units a second.
  static constexpr float POS_Y_CLOSE_POPUP = 75.0f;
  static constexpr float POS_Y_CLOSE_POPUP_COMPLETELY = -30.0f;
  static constexpr float POS_Y_OPEN_POPUP = 250.0f;
  static constexpr const char* kButtonPrefab = "cabin.storage.button";

  std::vector<engine::Ref<UIShopTabView>> _btnTab;
  // The row of tabs, at the bar's bottom: below the screen, and so hidden,
  // while the bar is minimised.
  engine::Ref<engine::GameObject> _tabsRow;
  // Shared ownership keeps the player data alive as long as the bar holds it; the two raw asset
  // pointers below give no such guarantee.
  std::shared_ptr<PlayerDataAsset> _playerData;
  const CabinItemsImageAsset* _imgAsset = nullptr;
  const CabinItemInfoAsset* _infoAsset = nullptr;
  engine::Ref<StateView> backgroundState;  // 0 open look, 1 minimised look
  engine::Ref<engine::Transform> _toolBarContent;
  engine::Ref<engine::Button> _btnShow, _btnHide;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<DragDropButton>> dragDropButton;
  engine::Ref<engine::Transform> contentScroll;
  std::map<TabType, engine::Ref<UIShopTabView>> _tabCache;
  // Item lists grouped by tab, held apart from _playerData. Adding or removing an item there does
  // not change these vectors by itself, so they have to be rebuilt to match.
  std::map<TabType, std::vector<DecorData>> _cacheData;
  // The bar begins on BASIC, while the shop begins on ALL.
  TabType currentTab = TabType::BASIC;
  // The button registered as the tutorial's first storage item; the same
  // button shown again is not registered again.
  engine::Ref<engine::GameObject> firstItemTarget_;

  void Show(const MiniGame::Payload& param) override;
  void Hide(bool force) override;
  void OnBuildCache();
  void onTabSelect(TabType tab);
  void RefeshView();
  // The default empty payload lets one method serve both as an event listener and as a plain call
  // without arguments.
  void PlayAnimUp(const MiniGame::Payload& args = {});
  void PlayAnimDown(const MiniGame::Payload& args = {});
  // The callback is passed by value and may run after the caller has returned, so anything it
  // captures by reference must still exist then.
  void PlayAnimDownHide(std::function<void()> done);
  void ToolBarRefresh(const MiniGame::Payload& args = {});
  void OnHidePopup(const MiniGame::Payload& args = {});

  // The id in these four handlers is the item's, as in DragDropButton::boundId, and not a position
  // in dragDropButton.
  void OnStartDragNewObject(int id);
  void onDragNewObject(int id);
  void onDropNewObject(int id);
  void onClickNewObjectSpecial(int id);
  // The buttons in use for the current tab.
  std::vector<DragDropButton*> ActiveButtons() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnStartUp() override;

 private:
  void Slide(float y, const char* sound, std::function<void()> atStart, std::function<void()> done);
  void SlideBar(bool up);
  // A single handle, so one slide can be tracked at a time; overwriting it gives up the means to
  // stop the earlier slide.
  engine::TweenHandle slide_;
};

// ---------------------------------------------------------------- the shop

class UIShopItemView : public engine::Component {
 public:
  // Both arguments are ints, so swapping them compiles. The order matches UIShopView::OnItemClick:
  // id first, then itemId.
  std::function<void(int id, int itemId)> itemClick;
  engine::Ref<engine::Image> _img;
  engine::Ref<engine::Text> _tmpPrice;
  engine::Ref<engine::Text> _tmpName;
  engine::Ref<engine::Button> _btnItem;
  const CabinItemsImageAsset* itemImageAsset = nullptr;
  // _data is a plain member and exists from the start, so this flag is what tells a filled slot
  // from an untouched one.
  bool hasData = false;
  UIShopItemData _data;

  void SetupData(const UIShopItemData& data);
  void OnItemClick();
  void Start() override;
};

class UIShopView : public MiniGame::UIPopupBase {
 public:
  static constexpr int LIMIT_QUATITY = 2;

  std::vector<engine::Ref<UIShopTabView>> _btnTab;
  engine::Ref<engine::Button> _btnLeft, _btnRight, _btnCloseBackground;
  std::vector<engine::Ref<UIShopItemView>> _itemViews;
  const CabinItemsImageAsset* imageAsset = nullptr;
  const CabinItemInfoAsset* itemInfoAsset = nullptr;
  std::shared_ptr<PlayerDataAsset> playerDataAsset;
  engine::Ref<engine::Image> _imgInfo;
  engine::Ref<engine::Text> _tmpItemName, _tmpItemDescription, _tmpShell, _tmpQuatity;
  engine::Ref<engine::Button> _btnInfoClose, _btnBuy;
  engine::Ref<engine::Transform> contentInfo;
  engine::Ref<engine::GameObject> contentMainInfo;
  engine::Ref<engine::CanvasGroup> goTextPurchange;
  const UIShopData* _data = nullptr;
  std::map<TabType, engine::Ref<UIShopTabView>> _tabCache;
  engine::Ref<engine::Transform> _trStartPurchange;
  TabType currentTab = TabType::ALL;
  int _currentView = 0;
  // This and ID hold -1 before any item has been picked, so neither may be used as an index or key
  // until then.
  int itemID = -1;
  int ID = -1;
  bool _isLockInfoClose = false;

  void Show(const MiniGame::Payload& param) override;
  void CloseInfo();
  // Confirming shares the closing path, so a change to onInfoClose changes it too; buying is the
  // separate onBuy.
  void onConfirm() { onInfoClose(); }
  void onTabSelect(TabType tab);
  void refeshView();
  void onNextPage();
  void onPreviousPage();
  void OnItemClick(int id, int itemId);
  void onInfoClose();
  void onBuy();
  void OnNotiRetrive();
  // Counts the slots on a page, not the items in the tab: with 6 slots it gives 6 even if the tab
  // has 2 items. The cast to int keeps page arithmetic signed, so stepping below page 0 gives a
  // negative number instead of wrapping.
  int itemCount() const { return static_cast<int>(_itemViews.size()); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnStartUp() override;

 private:
  engine::TweenHandle info_;
  // The notice's movement and fade are separate tweens, so stopping the notice means stopping
  // both.
  engine::TweenHandle noticeMove_;
  engine::TweenHandle noticeFade_;
};

}  // namespace Cabin
