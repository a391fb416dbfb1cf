#pragma once
// The wiki (view 40012): the book of the ship's people. WikiView is the view
// the view manager shows; StaffViewV2 inside it hosts the panels (the staff
// list, a member's detail and accessories, the normal and the special
// customers) and switches among them with a small tab switch,
// ListStaffViewMapping, which maps a StaffViewType to a panel, its tab
// toggles and an optional bar shown with it. Panels show and hide by their
// canvas group, so they stay active (and keep hearing the rest message)
// while hidden. WikiView also owns the three small windows the panels use:
// not met yet, not enough shells, and the message-and-confirm window.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "frame/Views/BaseView.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Toggle;
class ToggleWindow;
}  // namespace engine
class FurnitureInfoWindow;

namespace Wiki {

class AllStaffPanel;
class StaffDetailPanel;
class WikiView;

enum class StaffViewType : int {
  None = 0,
  Staff_All = 1,
  Staff_Detail = 2,
  Staff_Accessory = 3,
  Wiki_Normal_Customer = 11,
  Wiki_Special_Customer = 12,
};

// A panel of the wiki: shown and hidden through its canvas group.
class StaffBaseView : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> cg;

  virtual void Show();
  virtual void Hide();
  virtual void Init() {}

  static void CgUtil(engine::CanvasGroup* group, bool show);
};

struct StaffViewMapping {
  StaffViewType type = StaffViewType::None;
  std::function<void(StaffViewType)> OnActionBeforeChange;
  std::vector<engine::Ref<engine::Toggle>> _toggles;  // none for panels reached by code
  engine::Ref<StaffBaseView> _view;
  engine::Ref<engine::GameObject> _subCategoryFilter;  // shown with the panel, may be absent

  // Runs the panel's Init once per toggle, and listens to the toggles.
  void Init();
  void SetView(bool on);
  void OnValueChange(bool);

 private:
  bool listening_ = false;
};

struct ListStaffViewMapping {
  std::vector<StaffViewMapping> views;
  StaffViewType currentView = StaffViewType::None;

  void Init();
  void Show(StaffViewType type);
  void HideCurrentView();
  void ViewChange(StaffViewType type);
  void HideAll();
  StaffViewMapping* Find(StaffViewType type);
};

class StaffViewV2 : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr engine::Ease kEase = engine::Ease::InOutQuad;

  engine::Ref<WikiView> StaffView;
  engine::Ref<engine::Button> _btnCloseBg, _btnClose, _btnBackFromDetailToHome;
  ListStaffViewMapping _listMapping;

  ViewId Id() const override { return ViewId::WikiView; }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndHiding() override;
  void Start() override;

  void Init();
  void Press_CloseView();
  void ShowView_ShipMenu() { Press_CloseView(); }
  void Press_BackFromDetailToHome();
  ListStaffViewMapping& GetMapping() { return _listMapping; }
};

class WikiView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr engine::Ease kEase = engine::Ease::InOutQuad;
  static constexpr float kFadeTime = 0.2f;

  engine::Ref<StaffViewV2> _StaffViewV2;
  engine::Ref<StaffDetailPanel> staffDetailPanel;
  engine::Ref<AllStaffPanel> allStaffPanel;
  engine::Ref<engine::ToggleWindow> notMetBearWindow;
  engine::Ref<engine::Text> tmpStaffName;
  engine::Ref<engine::ToggleWindow> notEnoughShellWindow;
  engine::Ref<FurnitureInfoWindow> confirmWindow;
  engine::Ref<FurnitureInfoWindow> messageWindow;  // the server's refusals
  int staffIDCurrent = 0;

  // Opens the wiki on its staff list.
  static void Show_StaffView();

  ViewId Id() const override { return ViewId::WikiView; }
  float WalkInTime() const override { return kFadeTime; }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndShowing() override;
  void OnEndHiding() override;

  void Init();
  void ShowStaffDetail(int staffId, float buttonAnimTime);
  void ShowWindow_NotMetBear(const std::string& name);
  void ShowWindow_NotEnoughShell();
  void ShowingConfirm_WithAction(const std::string& message, std::function<void()> yesAction);
  // A message in the confirm window without its yes button (a refusal).
  void ShowMessage(const std::string& message);
  // The server's refusal as the player reads it.
  void ShowRefusal(const std::string& message);
  ListStaffViewMapping* Mapping();
};

}  // namespace Wiki
