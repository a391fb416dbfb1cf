/*
 * Switches a mini-game scene between its views and pop-ups by looking their types up in two
 * mapping lists. Opening a view first closes everything else, whereas a pop-up opens over what is
 * there. Views switch at once; pop-ups run a fade and a scale tween, whose handles are killed
 * before a new transition so that opposite ones never overlap. The frame listens for BACK only
 * while enabled.
 */
#include "minigames/UIGameManager.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

namespace MiniGame {

// ---------------------------------------------------------------- views and pop-ups

void UIViewBase::Show(const Payload&) { gameObject->SetActive(true); }

void UIViewBase::Hide() { gameObject->SetActive(false); }

void UIPopupBase::Awake() { OnStartUp(); }

void UIPopupBase::OnStartUp() {
  if (_btnClose) {
    engine::Ref<UIPopupBase> self(this);
    _btnClose->onClick.AddListener(this, [self] {
      if (self) self->OnCloseClick();
    });
  }
  // Start-up runs during the first activation, so the first opening grows from zero.
  if (content) content->SetLocalScale({0, 0, 0});
}

// Needed before each transition: a hide left running would deactivate a pop-up that had just been
// shown again when its scale ended.
void UIPopupBase::KillTweens() {
  fade_.Kill();
  scale_.Kill();
}

void UIPopupBase::Show(const Payload&) {
  KillTweens();
  // Activation comes before the tweens because the first one triggers OnStartUp, which sets the
  // panel's scale to zero.
  gameObject->SetActive(true);
  engine::Ref<UIPopupBase> self(this);
  if (canvasGroup) {
    fade_ = engine::UiTweens::Fade(canvasGroup.get(), 1.0f, SHOW_DURATION).OnComplete([self] {
      if (self && self->canvasGroup) self->canvasGroup->blocksRaycasts = true;
    });
  }
  if (content) scale_ = engine::Tweens::Scale(content.get(), engine::Vector3{1, 1, 1}, SHOW_DURATION);
}

void UIPopupBase::Hide(bool force) {
  KillTweens();
  if (force) {
    if (canvasGroup) {
      canvasGroup->alpha = 0.0f;
      canvasGroup->blocksRaycasts = false;
    }
    if (content) content->SetLocalScale({0, 0, 0});
    gameObject->SetActive(false);
    return;
  }
  if (canvasGroup) {
    // Input is cut at the start of the hide, so buttons cannot be pressed again while the panel
    // shrinks.
    canvasGroup->blocksRaycasts = false;
    fade_ = engine::UiTweens::Fade(canvasGroup.get(), 0.0f, HIDE_DURATION);
  }
  engine::Ref<UIPopupBase> self(this);
  if (content) {
    // The end of the scale, not of the fade, deactivates the object. Without a panel there is no
    // scale to wait for, and the object goes off immediately.
    scale_ = engine::Tweens::Scale(content.get(), engine::Vector3{0, 0, 0}, HIDE_DURATION).OnComplete([self] {
      if (self) self->gameObject->SetActive(false);
    });
  } else {
    gameObject->SetActive(false);
  }
}

// ---------------------------------------------------------------- the frame

void UIGameManager::ShowView(ViewType viewType, const Payload& param) {
  HideAllViews();
  HideAllPopups();
  // Must follow HideAllViews, which resets the current type to NONE when it hides the current
  // view.
  currentViewType = viewType;
  if (UIViewBase* view = GetViewBase(viewType)) view->Show(param);
}

void UIGameManager::HideView(ViewType viewType) {
  if (UIViewBase* view = GetViewBase(viewType)) view->Hide();
  // Hiding some other view leaves the current type alone.
  if (viewType == currentViewType) currentViewType = ViewType::NONE;
}

void UIGameManager::HideAllViews() {
  // By type, as the list stands now: a hide never changes the list.
  for (std::size_t i = 0; i < _viewMappings.size(); ++i) HideView(_viewMappings[i].Type);
}

void UIGameManager::ShowPopup(PopupType popupType, const Payload& param) {
  if (UIPopupBase* popup = GetPopupBase(popupType)) popup->Show(param);
}

void UIGameManager::HidePopup(PopupType popupType) {
  if (UIPopupBase* popup = GetPopupBase(popupType)) popup->Hide(false);
}

void UIGameManager::HideAllPopups() {
  for (std::size_t i = 0; i < _popupMappings.size(); ++i) {
    if (UIPopupBase* popup = _popupMappings[i].View.get()) popup->Hide(true);
  }
}

void UIGameManager::HideAll(bool /*force*/) {
  HideAllViews();
  HideAllPopups();
}

// Stops at the first notice mapping, even if its slot is empty.
void UIGameManager::ShowNoti(const std::string& message) {
  for (const PopupMapping& mapping : _popupMappings) {
    if (mapping.Type != PopupType::POPUP_NOTI) continue;
    if (UIPopupBase* popup = mapping.View.get()) popup->Show({message});
    return;
  }
}

UIViewBase* UIGameManager::GetViewBase(ViewType type) const {
  for (const ViewMapping& mapping : _viewMappings) {
    if (mapping.Type == type) return mapping.View.get();
  }
  return nullptr;
}

UIPopupBase* UIGameManager::GetPopupBase(PopupType type) const {
  for (const PopupMapping& mapping : _popupMappings) {
    if (mapping.Type == type) return mapping.View.get();
  }
  return nullptr;
}

void UIGameManager::OnBackToRestaurant(const Payload&) {
  HideAllViews();
  HideAllPopups();
  if (ViewManager* views = Views()) {
    views->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant, std::nullopt, {}, 0, false);
  }
}

void UIGameManager::Start() {
  HideAllViews();
  HideAllPopups();
}

void UIGameManager::OnEnable() {
  EventDispatcher::Subscribe(EventId::BACK, EventListener::Of(this, &UIGameManager::OnBackToRestaurant));
}

void UIGameManager::OnDisable() {
  // Must name the same object and method as OnEnable for the subscription to be found.
  EventDispatcher::Unsubscribe(EventId::BACK, EventListener::Of(this, &UIGameManager::OnBackToRestaurant));
}

UIGameManager* CurrentFrame() { return engine::Object::FindObjectOfType<UIGameManager>(); }

}  // namespace MiniGame
