/*
 * Drives the wiki's fades, its tab switch and its small windows. A toggle's change passes from
 * StaffViewMapping to ListStaffViewMapping::ViewChange, while code that opens a member's page or
 * goes back calls the switch's Show directly; both ways hide the current panel before the next one
 * appears. currentView records which panel is up, and toggles are set without notice so that the
 * switch does not answer itself. Initialize has to run before a tab can be heard, and the staff
 * list is asked for only once the view has finished showing.
 */
#include "wiki/WikiView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurnitureShop.h"
#include "wiki/WikiPanels.h"

namespace Wiki {

namespace {

int AsInt(StaffViewType type) { return static_cast<int>(type); }

// Kills the group's running tween first, so an opening and a closing fade do not pull at the same
// alpha. Zero or negative seconds set the alpha at once.
void Fade(engine::CanvasGroup* group, float alpha, float seconds) {
  if (group == nullptr) return;
  engine::Tweens::Kill(group);
  if (seconds <= 0) {
    group->alpha = alpha;
    return;
  }
  engine::UiTweens::Fade(group, alpha, seconds).SetEase(WikiView::kEase);
}

}  // namespace

// ---------------------------------------------------------------- panels

void StaffBaseView::CgUtil(engine::CanvasGroup* group, bool show) {
  if (group == nullptr) return;
  group->alpha = show ? 1.0f : 0.0f;
  // Alpha alone would leave an invisible panel catching taps, so all three values change together.
  group->blocksRaycasts = show;
  group->interactable = show;
}

void StaffBaseView::Show() { CgUtil(cg.get(), true); }
void StaffBaseView::Hide() { CgUtil(cg.get(), false); }

// ---------------------------------------------------------------- the tab switch

void StaffViewMapping::Init() {
  for (engine::Ref<engine::Toggle>& toggle : _toggles) {
    if (_view) _view->Init();
    // The panels are asked anew at every opening; the toggles are heard once.
    if (!listening_ && toggle) {
      // The listener keeps this mapping's address, so the views vector must be complete before the
      // first Init; growing it later could move the mappings.
      auto* self = this;
      toggle->onValueChanged.AddListener(toggle.get(), [self](bool on) { self->OnValueChange(on); });
    }
  }
  // Set after the loop, so that the first pass reaches each toggle and later passes add no second
  // listener.
  listening_ = true;
}

void StaffViewMapping::SetView(bool on) {
  if (_subCategoryFilter) _subCategoryFilter->SetActive(on);
  for (engine::Ref<engine::Toggle>& toggle : _toggles) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
  }
  engine::Log::Info(fmt::format("[ListStaffViewMapping] Show {0} - {1}", AsInt(type), on));
  if (!_view) return;
  if (on) _view->Show();
  else _view->Hide();
}

// The new value is ignored: a tap that turns the selected tab off arrives here too, and ViewChange
// turns it on again.
void StaffViewMapping::OnValueChange(bool) {
  if (OnActionBeforeChange) OnActionBeforeChange(type);
}

StaffViewMapping* ListStaffViewMapping::Find(StaffViewType type) {
  for (StaffViewMapping& mapping : views) {
    if (mapping.type == type) return &mapping;
  }
  return nullptr;
}

void ListStaffViewMapping::Init() {
  for (StaffViewMapping& mapping : views) {
    mapping.OnActionBeforeChange = [this](StaffViewType type) { ViewChange(type); };
    mapping.Init();
  }
}

void ListStaffViewMapping::HideCurrentView() {
  if (StaffViewMapping* current = Find(currentView)) {
    // Cleared before the panel hides, so None stands if no next panel is found. On the first
    // opening currentView is None already, and only the warning below is logged.
    currentView = StaffViewType::None;
    current->SetView(false);
  } else {
    engine::Log::Warning(fmt::format("[ListStaffViewMapping] Show {0} Not Found!!!", AsInt(currentView)));
  }
}

void ListStaffViewMapping::Show(StaffViewType type) {
  if (type == currentView) return;
  // Hiding comes first because the detail and the accessories share one bar: going from 2 to 3
  // turns it off, then on. The other order would leave it off.
  HideCurrentView();
  if (StaffViewMapping* next = Find(type)) {
    currentView = type;
    next->SetView(true);
  } else {
    engine::Log::Warning(fmt::format("[ListStaffViewMapping] Show {0} Not Found!!!", AsInt(type)));
  }
}

void ListStaffViewMapping::ViewChange(StaffViewType type) {
  engine::Log::Info(fmt::format("[ViewChange] {0} - {1}", AsInt(currentView), AsInt(type)));
  if (type != currentView) {
    Show(type);
    return;
  }
  // A tap on the tab already selected leaves it selected.
  if (StaffViewMapping* current = Find(type)) {
    for (engine::Ref<engine::Toggle>& toggle : current->_toggles) {
      if (toggle) toggle->SetIsOnWithoutNotify(true);
    }
  }
}

void ListStaffViewMapping::HideAll() {
  for (StaffViewMapping& mapping : views) mapping.SetView(false);
}

// ---------------------------------------------------------------- the panel host

void StaffViewV2::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  Init();
}

void StaffViewV2::OnStartShowing() {
  BaseView::OnStartShowing();
  if (canvasGroup) canvasGroup->alpha = 0;
  Fade(canvasGroup.get(), 1.0f, WikiView::kFadeTime);
}

void StaffViewV2::OnEndHiding() {
  DataManager::Reset_ShowingUI();
  BaseView::OnEndHiding();
  Fade(canvasGroup.get(), 0.0f, WikiView::kFadeTime);
}

void StaffViewV2::Start() {
  engine::Ref<StaffViewV2> self(this);
  for (engine::Ref<engine::Button>* b : {&_btnClose, &_btnCloseBg}) {
    if (*b) (*b)->onClick.AddListener(this, [self] { if (self) self->Press_CloseView(); });
  }
  if (_btnBackFromDetailToHome) {
    _btnBackFromDetailToHome->onClick.AddListener(this, [self] {
      if (self) self->Press_BackFromDetailToHome();
    });
  }
}

void StaffViewV2::Init() {
  // Stays set until an OnEndHiding calls Reset_ShowingUI.
  if (DataManager* data = Data()) data->isShowingUI = true;
  _listMapping.Init();
}

void StaffViewV2::Press_CloseView() {
  ViewManager* views = Views();
  if (views == nullptr) return;
  // The host is only a part of the wiki, so the outer view is the one to hide; without it the host
  // hides itself.
  if (StaffView) views->Hide(StaffView.get());
  else views->Hide(this);
}

void StaffViewV2::Press_BackFromDetailToHome() { _listMapping.Show(StaffViewType::Staff_All); }

// ---------------------------------------------------------------- the view

void WikiView::Show_StaffView() {
  if (ViewManager* views = Views()) views->Show(ViewId::WikiView);
}

void WikiView::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  Init();
  // Comes after Init has put the windows and the detail away; it connects the tabs and runs the
  // Init of each panel that has a toggle.
  if (_StaffViewV2) _StaffViewV2->Init();
}

void WikiView::Init() {
  if (notMetBearWindow) notMetBearWindow->SetOnInstantly(false);
  if (notEnoughShellWindow) notEnoughShellWindow->SetOnInstantly(false);
  if (confirmWindow) confirmWindow->TurnOff();
  if (messageWindow) messageWindow->TurnOff();
  if (staffDetailPanel) staffDetailPanel->Hide();
}

void WikiView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (canvasGroup) canvasGroup->alpha = 0;
  Fade(canvasGroup.get(), 1.0f, WalkInTime());
}

void WikiView::OnEndShowing() {
  BaseView::OnEndShowing();
  // A wiki closed on another panel comes back to the list here. If the list is still current, Show
  // returns at once.
  if (ListStaffViewMapping* mapping = Mapping()) mapping->Show(StaffViewType::Staff_All);
}

void WikiView::OnEndHiding() {
  BaseView::OnEndHiding();
  // The taps on the world come back with the wiki gone.
  DataManager::Reset_ShowingUI();
  Fade(canvasGroup.get(), 0.0f, WalkOutTime());
}

ListStaffViewMapping* WikiView::Mapping() { return _StaffViewV2 ? &_StaffViewV2->GetMapping() : nullptr; }

void WikiView::ShowStaffDetail(int staffId, float) {
  // Stored before the switch, because Show runs the detail panel's Show before it returns. If the
  // detail is already current, the switch does nothing and only the id changes.
  staffIDCurrent = staffId;
  if (ListStaffViewMapping* mapping = Mapping()) mapping->Show(StaffViewType::Staff_Detail);
}

void WikiView::ShowWindow_NotMetBear(const std::string& name) {
  if (tmpStaffName) tmpStaffName->SetText(name);
  if (notMetBearWindow) notMetBearWindow->TurnOn();
}

void WikiView::ShowWindow_NotEnoughShell() {
  if (notEnoughShellWindow) notEnoughShellWindow->TurnOn();
}

void WikiView::ShowingConfirm_WithAction(const std::string& message, std::function<void()> yesAction) {
  if (confirmWindow) confirmWindow->ShowConfirm_BuyOrUpgrade(message, std::move(yesAction));
}

void WikiView::ShowMessage(const std::string& message) {
  if (messageWindow) messageWindow->ShowMessage(message);
}

// Matches on a lower-case copy, so "Not Enough Shells!" opens the shell window, while other texts
// are shown with their own capitals. An empty message becomes kCallFailed.
void WikiView::ShowRefusal(const std::string& message) {
  std::string lower = message;
  // Taken as unsigned char because tolower is undefined for negative values, which bytes of
  // non-English text can have.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("not enough shells") != std::string::npos) ShowWindow_NotEnoughShell();
  else ShowMessage(message.empty() ? std::string(furnitureshop::kCallFailed) : message);
}

}  // namespace Wiki
