#pragma once
// View 20002: the four-digit code. The typed code fills four boxes; closing
// the keyboard with four digits, or the confirm button, checks it with the
// server. A 60 s countdown (which counts the time the app was away too)
// offers a new code when it ends.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"

class OTPView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float MoveUpTime = 0.24f;
  static constexpr float DURATION_ANIM_POPUP = 0.25f;
  static constexpr int CountdownSeconds = 60;
  static constexpr engine::Vector2 UpPosInit{0.0f, 1500.0f};
  static constexpr engine::Vector2 MoveUpVec{0.0f, 200.0f};
  static constexpr const char* LastActiveTimeKey = "LastActiveTime";
  static constexpr const char* IncompleteCodeMessage = "Please enter valid OTP!";
  static constexpr const char* OtpInvalid = "OTP is invalid.";

  // Epoch seconds; the device clock unless a test sets another.
  static inline std::function<std::int32_t()> Clock;

  engine::Ref<engine::RectTransform> _upGo;
  engine::Ref<engine::Text> _otpErrorText;
  engine::Ref<engine::Text> _otpTimerText;
  engine::Ref<engine::Text> _otpCodeInputText1, _optCodeInputText2, _otpCodeInputText3, _otpCodeInputText4;
  engine::Ref<engine::InputField> _otpInputField;
  engine::Ref<engine::GameObject> iconBear;
  engine::Ref<engine::GameObject> _resendGroup;
  engine::Ref<engine::Button> backBtn;
  bool canInteractWithInputField = true;
  bool _otpTimerBegan = false;
  std::string _opt1, _otp2, _otp3, _otp4;
  std::string _otpCode;
  engine::Sequence _otpCountDownSequence;
  int _otpTimer = CountdownSeconds;
  bool _callingApiVerify = false;

  ViewId Id() const override { return ViewId::OtpView; }
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnStartHiding() override;
  void LockUI() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void EnterOtpCode(const std::string& value);
  void OnInputFieldSelected();
  void OnInputFieldDeselected();
  void PressBtn_Confirm(engine::RectTransform* rect);
  void OnPressResendButton(engine::RectTransform* rect);
  void PressBtn_Back(engine::RectTransform* rect);
  void Merge4OptCode();
  void CallAPIVerifyOtpCode();
  void StartCountdownTimer();
  void CheckOtpTimer();
  void SetOtpTimerText();
  void ResendOtp();
  void ResendOtpSuccess();
  void ResetOtpCode();
  void CallUI();
  void GoBackToEnterEmailView();
  static void SaveCurrentTimeOfDay();

 private:
  static std::int32_t Now();
  void KillCountdown();
  // Every end of a check: the field and the view usable again.
  void EndVerify();
  // A request that gets no answer (unauthenticated, or nothing sent).
  void OnVerifyUnanswered();
  bool listening_ = false;
};
