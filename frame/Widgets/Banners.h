#pragma once
// The two self-closing banners: the in-game notification (60003) and the
// toast (70000). Each showing turns the animator's "Visible" on and, when
// `delay` is above 0, asks the view manager to hide the banner after
// `delay` seconds of game time.
#include <memory>
#include <string>

#include "engine/platform/Toast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/WidgetParts.h"

class NotificationView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* KEY_ICON = "icon";  // a Widgets::SpriteName
  static constexpr const char* KEY_HEADER = "header";  // text
  static constexpr const char* KEY_DESCRIPTION = "description";  // text
  static constexpr const char* PARAM_ANIMATOR_VISIBLE = "Visible";

  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> tmpHeader;
  engine::Ref<engine::Text> tmpDescription;
  engine::Ref<Widgets::AnimatorParameters> animatorShowHide;
  float delay = 3.0f;
  static constexpr float ANIM_POPUP_NOTI_CLOSE = 0.15f;

  // Icon when the value is a sprite (else the image keeps its own), header
  // and description when they are text (else empty); an empty description
  // hides its label.
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnStartHiding() override;
};

class ToastView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* KEY_MESSAGE = "message";  // text
  static constexpr const char* PARAM_ANIMATOR_VISIBLE = "Visible";

  engine::Ref<engine::Text> tmpMessage;
  engine::Ref<Widgets::AnimatorParameters> animatorShowHide;
  float delay = 2.0f;
  static constexpr float DELAY_HIDE_TOAST = 0.15f;

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnStartHiding() override;
};

// Where the platform's toasts (engine::Toast::Show) show in the game: the
// toast view, through the service object's view manager, for the toast's
// length; the messages go on to the presenter that was there before too.
class ToastViewPresenter final : public engine::IToastPresenter {
 public:
  explicit ToastViewPresenter(std::shared_ptr<engine::IToastPresenter> next) : next_(std::move(next)) {}
  void Show(const std::string& message, engine::ToastLength length) override;
  // Puts one in front of the current presenter, unless one is there already.
  static void Install();

 private:
  std::shared_ptr<engine::IToastPresenter> next_;
};
