#pragma once
// View 20001: the e-mail entry. A valid address is kept for the code check,
// the code is asked for, and the code entry (20002) shows at once.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"

class EnterEmailView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float MoveUpTime = 0.24f;
  static constexpr const char* EmailPattern = R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)";
  static constexpr float DURATION_ANIM_POPUP = 0.25f;
  // Out of sight, raised above the on-screen keyboard, resting.
  static constexpr engine::Vector2 UP_POS_INIT{0.0f, 1500.0f};
  static constexpr engine::Vector2 MoveUpVec{0.0f, 200.0f};

  static constexpr const char* EmptyEmailMessage = "Please enter an email!";
  static constexpr const char* InvalidEmailMessage = "Please enter a valid email!";
  // The parameter that carries the server's message when sending a code failed.
  static constexpr const char* ErrorParam = "error";

  engine::Ref<engine::RectTransform> _upGo;
  engine::Ref<engine::InputField> _registerEmailInputField;
  engine::Ref<engine::Text> _registerErrorText;
  engine::Ref<engine::Button> btnBack;
  bool canInteractWithInputField = true;

  ViewId Id() const override { return ViewId::EnterEmailView; }
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnStartHiding() override;

  void Init();
  void PressBtn_GetOTP(engine::RectTransform* rect);
  void OnPressBackBtn(engine::RectTransform* rect);
  // The whole text is one address: no '@' or white space, '@', the same, '.', the same.
  static bool ValidateEmail(const std::string& email);
  void OnInputFieldSelected();
  void OnInputFieldDeselected();
  void HideErrorTxt();
  void LockUIInteract();
  void UnlockUIInteract();
  void EnableInteractWithInputField();
  void DisableInteractWithInputField();
  void EnableGetOtpButton_AndInputField();
};
