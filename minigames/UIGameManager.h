#pragma once
// The frame every mini-game scene is built on. Its scene root, a
// UIGameManager (or a derived one), owns the scene's full-screen views and
// pop-ups and shows them by type: exactly one current view and any number
// of pop-ups over it. Inside a mini-game scene the app's view manager is
// only used to leave: the event BACK takes the player to the restaurant
// through the mini-game-to-restaurant loading view.
//
// UIViewBase and UIPopupBase are the bases of every mini-game view and
// pop-up; a pop-up fades and scales its panel in and out over 0.5 s.
#include <vector>

#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "frame/Singleton.h"
#include "minigames/EventDispatcher.h"

namespace MiniGame {

enum class ViewType : int {
  NONE = -1,
  Loading = 0,
  LevelSelect = 1,
  GamePlay = 2,
  FishInventory = 3,
};

enum class PopupType : int {
  POPUP_PAUSE = 0,
  POPUP_WINGAME = 1,
  POPUP_LOSEGAME = 2,
  POPUP_BUYTICKET = 3,
  POPUP_STAR_REWARDS = 4,
  POPUP_NOTI = 5,
  POPUP_REALEASE_FISH = 100,
  POPUP_NO_FISH = 101,
  POPUP_RESET_FISH = 102,
  POPUP_REFILL_ONION = 200,
  POPUP_REFILL_IKUMA = 201,
  POPUP_REFILL_TRUFLEGARLIC = 202,
  POPUP_REFILL_SPICYLOBSTER = 203,
  POPUP_REFILL_SALMON = 204,
  POPUP_REFILL_MIX = 205,
  POPUP_REFILL_TAMAGO = 206,
  POPUP_REFILL_UNAGI = 207,
  POPUP_REFILL_SAUCE_MENTAIKO = 208,
  POPUP_REFILL_SAUCE_KABAYAKI = 209,
  POPUP_REFILL_SAUCE_WASABI = 210,
  POPUP_REFILL_SAUCE_SANSHOKU = 211,
  POPUP_REFILL_SAUCE_UMAMI = 222,
  POPUP_BUY_TOKEN = 300,
  POPUP_BUY_ROOM = 400,
  POPUP_SPECIAL_POSTCARD = 401,
  POPUP_STORAGE = 402,
  POPUP_SHOP_CABIN = 403,
};

// A full-screen view of a mini-game scene.
class UIViewBase : public engine::Component {
 public:
  // Activates the view's object; derived views call it first, then read the parameters.
  virtual void Show(const Payload& param);
  // Deactivates the view's object at once.
  void Hide();
};

// A pop-up of a mini-game scene: its panel (content) scales from 0 to 1
// while the canvas group fades in over SHOW_DURATION; the group takes the
// pointer once the fade has ended. Hiding fades and shrinks it over
// HIDE_DURATION and deactivates it at the end, or does all of it at once
// when forced.
class UIPopupBase : public engine::Component {
 public:
  engine::Ref<engine::Button> _btnClose;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Transform> content;
  float SHOW_DURATION = 0.5f;
  float HIDE_DURATION = 0.5f;

  void Awake() override;
  virtual void Show(const Payload& param);
  virtual void Hide(bool force);
  void OnCloseClick() { Hide(false); }

 protected:
  // Runs once, when the pop-up first becomes active: wires the close
  // button and shrinks the panel. Derived pop-ups run the base first.
  virtual void OnStartUp();

 private:
  void KillTweens();
  engine::TweenHandle fade_;
  engine::TweenHandle scale_;
};

struct ViewMapping {
  ViewType Type = ViewType::NONE;
  engine::Ref<UIViewBase> View;
};

struct PopupMapping {
  PopupType Type = PopupType::POPUP_PAUSE;
  engine::Ref<UIPopupBase> View;
};

class UIGameManager : public Singleton<UIGameManager> {
 public:
  std::vector<ViewMapping> _viewMappings;
  std::vector<PopupMapping> _popupMappings;
  ViewType currentViewType = ViewType::NONE;

  virtual ViewType viewDefault() const { return _viewDefault; }
  virtual void SetViewDefault(ViewType type) { _viewDefault = type; }
  void SetViewDetail(ViewType viewDefault) { SetViewDefault(viewDefault); }

  // Closes every view and pop-up, makes the type current and shows its view
  // (none registered: the screen stays empty, the type still current).
  void ShowView(ViewType viewType, const Payload& param = {});
  void HideView(ViewType viewType);
  void HideAllViews();
  // Shows the pop-up over whatever is open (again, when it is open already).
  void ShowPopup(PopupType popupType, const Payload& param = {});
  void HidePopup(PopupType popupType);
  // Closes every registered pop-up at once.
  void HideAllPopups();
  // Views, then pop-ups; pop-ups always close at once.
  void HideAll(bool force);
  // The notice pop-up with the message; nothing when the scene has none.
  void ShowNoti(const std::string& message);

  // The component of the first mapping of the type; null when there is
  // none or its slot is empty.
  UIViewBase* GetViewBase(ViewType type) const;
  UIPopupBase* GetPopupBase(PopupType type) const;

  // BACK: closes everything and leaves for the restaurant (10005).
  void OnBackToRestaurant(const Payload& obj);

  // The start of the scene: every view and pop-up closed. Derived roots run
  // it first and then open their first view.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ViewType _viewDefault = ViewType::LevelSelect;
};

// The view or pop-up of the scene's frame, cast to its type; null when the
// scene has no frame or the slot holds another type.
template <class V>
V* FrameView(ViewType type) {
  UIGameManager* manager = engine::Object::FindObjectOfType<UIGameManager>();
  return manager != nullptr ? dynamic_cast<V*>(manager->GetViewBase(type)) : nullptr;
}
template <class P>
P* FramePopup(PopupType type) {
  UIGameManager* manager = engine::Object::FindObjectOfType<UIGameManager>();
  return manager != nullptr ? dynamic_cast<P*>(manager->GetPopupBase(type)) : nullptr;
}

// The scene's frame when there is one (never made on demand).
UIGameManager* CurrentFrame();

}  // namespace MiniGame
