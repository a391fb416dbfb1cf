/*
 * Shows the notification and toast banners and schedules their closing. Initialize fills the
 * labels from the view parameters, OnStartShowing turns the animator on and starts a timed
 * routine, and that routine asks the view manager to hide the view, after which OnStartHiding
 * turns the animator off. The presenter feeds platform toasts into the same path by showing the
 * toast view with the message as its parameter.
 */
#include "frame/Widgets/Banners.h"

#include "engine/Routine.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

namespace {

using Utilities::UI_Manager_System::BaseView;

engine::Routine HideLater(engine::Ref<BaseView> view, float delay, float closingDelay) {
  co_await engine::WaitForSeconds{delay};
  // The view can be destroyed during the wait, so the reference is tested again before use.
  if (!view) co_return;
  if (ViewManager* views = Views()) views->Hide(view.get(), closingDelay);
}

void StartShowing(BaseView* view, Widgets::AnimatorParameters* animator, float delay, float closingDelay) {
  if (animator != nullptr) animator->SetBool("Visible", true);
  // Tied to the view's life only; each showing schedules a hide of its own.
  if (delay > 0.0f) engine::Routines::Run(HideLater(view, delay, closingDelay), view);
}

std::string TextOr(const ViewParams& params, const char* key) {
  return GetViewParam<std::string>(params, key).value_or(std::string());
}

}  // namespace

void NotificationView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (auto icon = GetViewParam<Widgets::SpriteName>(params_, KEY_ICON); icon && imgIcon) imgIcon->sprite = icon->name;
  // A missing value still writes an empty string, so text from an earlier showing does not linger.
  if (tmpHeader) tmpHeader->SetText(TextOr(params_, KEY_HEADER));
  const std::string description = TextOr(params_, KEY_DESCRIPTION);
  if (tmpDescription) {
    tmpDescription->gameObject->SetActive(!description.empty());
    tmpDescription->SetText(description);
  }
}

void NotificationView::OnStartShowing() {
  BaseView::OnStartShowing();
  StartShowing(this, animatorShowHide.get(), delay, ANIM_POPUP_NOTI_CLOSE);
}

void NotificationView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (animatorShowHide) animatorShowHide->SetBool(PARAM_ANIMATOR_VISIBLE, false);
}

void ToastView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (tmpMessage) tmpMessage->SetText(TextOr(params_, KEY_MESSAGE));
}

void ToastView::OnStartShowing() {
  BaseView::OnStartShowing();
  StartShowing(this, animatorShowHide.get(), delay, DELAY_HIDE_TOAST);
}

void ToastView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (animatorShowHide) animatorShowHide->SetBool(PARAM_ANIMATOR_VISIBLE, false);
}

void ToastViewPresenter::Show(const std::string& message, engine::ToastLength length) {
  // The earlier presenter is served first, so it gets the message even when there is no view
  // manager and the method returns below.
  if (next_) next_->Show(message, length);
  ViewManager* views = Views();
  if (views == nullptr) return;
  // The delay must be set before Show, because OnStartShowing reads it when it schedules the hide.
  // If GetView gives no toast view, the delay is left as it was.
  if (auto* toast = dynamic_cast<ToastView*>(views->GetView(ViewId::ToastView))) {
    toast->delay = engine::Toast::Seconds(length);
  }
  views->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, message}});
}

void ToastViewPresenter::Install() {
  std::shared_ptr<engine::IToastPresenter> current = engine::Toast::CurrentPresenter();
  // A second wrapper would pass each message to the first, and the toast would be shown twice.
  // Only the presenter in front is examined.
  if (std::dynamic_pointer_cast<ToastViewPresenter>(current)) return;
  engine::Toast::SetPresenter(std::make_shared<ToastViewPresenter>(std::move(current)));
}
