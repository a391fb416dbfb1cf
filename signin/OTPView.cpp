/*
 * Takes a four-character code from typing to the server and times the offer of a new one.
 * EnterOtpCode splits the input into four slots, Merge4OptCode joins full slots into _otpCode and
 * starts the check, and the confirm button sends that joined code. _callingApiVerify lets one
 * check run at a time; a failed or unanswered check ends in EndVerify, which frees it. The
 * countdown starts once the panel is in place and ends by showing the resend group, and a
 * successful resend restarts it.
 */
#include "signin/OTPView.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "entry/FlowController.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Internet/InternetUtils.h"
#include "signin/UnauthenticatedView.h"

using engine::UiTweens;

namespace {

// The first `count` characters (UTF-8 code points) of text, one per entry.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0x31 ("1") takes one byte, 0xC3 starts a two-byte character.
    // A character cut off at the end still counts as one, since substr stops at the end of the
    // text.
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

bool IsOneCharacter(const std::string& text) { return Characters(text).size() == 1; }

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

std::int32_t OTPView::Now() { return Clock ? Clock() : Utilities::TimeUtils::GetEpochTime(); }

void OTPView::OnEnable() {
  BaseView::OnEnable();
  if (!listening_) {
    engine::Messenger::AddListener(UnauthenticatedView::ShownMessage, this, &OTPView::OnVerifyUnanswered);
    listening_ = true;
  }
}

void OTPView::OnDisable() {
  if (listening_) {
    engine::Messenger::RemoveListener(UnauthenticatedView::ShownMessage, this, &OTPView::OnVerifyUnanswered);
    listening_ = false;
  }
  BaseView::OnDisable();
}

void OTPView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  // A successful check leaves this set, so a new showing must clear it before another code can be
  // sent.
  _callingApiVerify = false;
  canInteractWithInputField = true;
  // Starts 1500 units off its resting place, for OnStartShowing to slide to 0.
  if (_upGo) _upGo->SetAnchoredPosition(UpPosInit);
  _opt1.clear();
  _otp2.clear();
  _otp3.clear();
  _otp4.clear();
  // A code typed on an earlier showing is not sent again unseen.
  _otpCode.clear();
  if (_otpInputField) _otpInputField->SetTextWithoutNotify("");
  CallUI();
  if (_otpInputField) _otpInputField->gameObject->SetActive(true);
  if (_otpErrorText) _otpErrorText->gameObject->SetActive(false);
  SetShown(iconBear, false);
  SetShown(_resendGroup, false);
  if (backBtn) backBtn->SetInteractable(true);
}

void OTPView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (!_upGo) {
    StartCountdownTimer();
    return;
  }
  engine::Ref<OTPView> self(this);
  UiTweens::AnchorPos(_upGo.get(), {0, 0}, DURATION_ANIM_POPUP).OnComplete([self] {
    // The 60 seconds begin only after the 0.25 s slide, so none are lost to the animation.
    if (self) self->StartCountdownTimer();
  });
}

void OTPView::OnStartHiding() {
  BaseView::OnStartHiding();
  if (_upGo) UiTweens::AnchorPos(_upGo.get(), UpPosInit, DURATION_ANIM_POPUP);
}

void OTPView::LockUI() {
  BaseView::LockUI();
  if (!_otpInputField) return;
  // Ending the edit and restarting the field closes the on-screen keyboard.
  _otpInputField->DeactivateInputField();
  _otpInputField->SetEnabled(false);
  _otpInputField->SetEnabled(true);
}

void OTPView::EnterOtpCode(const std::string& value) {
  const std::vector<std::string> typed = Characters(value);
  // Longer input is dropped whole and the boxes keep their content. "12" fills the first two boxes
  // and empties the other two, which is how deleted digits disappear.
  if (typed.size() > 4) return;
  std::string* slots[] = {&_opt1, &_otp2, &_otp3, &_otp4};
  for (std::size_t i = 0; i < 4; ++i) *slots[i] = i < typed.size() ? typed[i] : std::string();
  CallUI();
}

void OTPView::CallUI() {
  const engine::Ref<engine::Text>* boxes[] = {&_otpCodeInputText1, &_optCodeInputText2, &_otpCodeInputText3,
                                              &_otpCodeInputText4};
  const std::string* slots[] = {&_opt1, &_otp2, &_otp3, &_otp4};
  for (std::size_t i = 0; i < 4; ++i) {
    if (*boxes[i]) (*boxes[i])->SetText(*slots[i]);
  }
}

void OTPView::OnInputFieldSelected() {
  if (!canInteractWithInputField) return;
  // Blocks select and deselect handling until the slide up ends, so the two tweens do not compete
  // for the panel; without a panel there is no slide, and the flag returns at once.
  canInteractWithInputField = false;
  ResetOtpCode();
  if (_otpErrorText) _otpErrorText->gameObject->SetActive(false);
  if (!_upGo) {
    canInteractWithInputField = true;
    return;
  }
  engine::Ref<OTPView> self(this);
  UiTweens::AnchorPos(_upGo.get(), MoveUpVec, MoveUpTime).SetEase(engine::Ease::OutSine).OnComplete([self] {
    if (self) self->canInteractWithInputField = true;
  });
}

void OTPView::OnInputFieldDeselected() {
  if (!canInteractWithInputField) return;
  Merge4OptCode();
  if (!_upGo) return;
  engine::Ref<OTPView> self(this);
  UiTweens::AnchorPos(_upGo.get(), {0, 0}, MoveUpTime).SetEase(engine::Ease::OutSine).OnComplete([self] {
    if (self) self->canInteractWithInputField = true;
  });
}

void OTPView::Merge4OptCode() {
  // _otpCode is replaced only when each slot holds exactly one character: "1", "2", "3", "4" gives
  // "1234". With three digits it keeps its value, which ResetOtpCode emptied when the field was
  // selected.
  if (IsOneCharacter(_opt1) && IsOneCharacter(_otp2) && IsOneCharacter(_otp3) && IsOneCharacter(_otp4)) {
    _otpCode = _opt1 + _otp2 + _otp3 + _otp4;
  }
  if (Characters(_otpCode).size() == 4) {
    LockUI();
    CallAPIVerifyOtpCode();
  }
}

void OTPView::PressBtn_Confirm(engine::RectTransform* rect) {
  engine::Ref<OTPView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    const std::size_t length = Characters(self->_otpCode).size();
    // Merge4OptCode stores whole codes only, so three typed digits leave length 0 here and get the
    // message.
    if (length == 0) {
      if (self->_otpErrorText) {
        self->_otpErrorText->SetText(IncompleteCodeMessage);
        self->_otpErrorText->gameObject->SetActive(true);
      }
      return;
    }
    if (length == 4) {
      engine::Log::Info(fmt::format("PressBtn_Confirm() _otpCode.Length = {0}", length));
      self->LockUI();
      self->CallAPIVerifyOtpCode();
    }
  });
}

void OTPView::CallAPIVerifyOtpCode() {
  // Closing the keyboard and pressing confirm can both ask for the same check; the second is
  // ignored.
  if (_callingApiVerify) return;
  _callingApiVerify = true;
  APICaller* api = Api();
  if (api == nullptr) {
    EndVerify();
    return;
  }
  // Without a network the request is not sent and no answer comes (the
  // no-internet view shows instead); the same test the request pipeline
  // makes tells so now.
  const bool unsent = InternetUtils::IsInternetNotAvailable();
  engine::Ref<OTPView> self(this);
  api->VerifyOtp(
      _otpCode,
      [self] {
        if (!self) return;
        SetShown(self->iconBear, true);
        // Cleared along with the countdown, so a return from the background does not bring up the
        // resend group during the move to the game.
        self->_otpTimerBegan = false;
        self->KillCountdown();
        FlowController::StartGame();
      },
      [self](int, const std::string& message) {
        if (!self) return;
        self->EndVerify();
        if (self->_otpErrorText) {
          self->_otpErrorText->SetText(message.empty() ? std::string(OtpInvalid) : message);
          self->_otpErrorText->gameObject->SetActive(true);
        }
      });
  if (unsent) OnVerifyUnanswered();
}

void OTPView::OnVerifyUnanswered() {
  // The message can arrive with no check under way; the flag keeps it from unlocking a view locked
  // for something else.
  if (_callingApiVerify) EndVerify();
}

void OTPView::EndVerify() {
  if (_otpInputField) _otpInputField->gameObject->SetActive(true);
  UnLockUI();
  _callingApiVerify = false;
}

void OTPView::KillCountdown() {
  if (_otpCountDownSequence.IsActive()) _otpCountDownSequence.Kill();
  _otpCountDownSequence = engine::Sequence();
}

void OTPView::StartCountdownTimer() {
  // One countdown at a time: a second one would count twice as fast.
  KillCountdown();
  _otpTimerBegan = true;
  _otpTimer = CountdownSeconds;
  engine::Ref<OTPView> self(this);
  // Each loop shows the number, waits a second, then lowers it: 60 at once, 59 after one second,
  // and at 0 CheckOtpTimer kills the sequence, which would otherwise repeat forever.
  _otpCountDownSequence = engine::Tweens::CreateSequence()
                              .AppendCallback([self] {
                                if (self) self->SetOtpTimerText();
                              })
                              .AppendInterval(1.0f)
                              .AppendCallback([self] {
                                if (!self) return;
                                --self->_otpTimer;
                                self->CheckOtpTimer();
                              })
                              .SetLoops(-1, engine::LoopType::Restart)
                              .SetLink(gameObject);
}

void OTPView::CheckOtpTimer() {
  // Zero or below ends the countdown, because time spent away can take it past 0.
  if (_otpTimer > 0) {
    SetOtpTimerText();
    return;
  }
  _otpTimerBegan = false;
  SetShown(iconBear, true);
  SetShown(_resendGroup, true);
  KillCountdown();
}

void OTPView::SetOtpTimerText() {
  if (_otpTimerText) _otpTimerText->SetText(std::to_string(_otpTimer));
}

void OTPView::OnApplicationPause(bool paused) {
  if (paused) {
    SaveCurrentTimeOfDay();
    return;
  }
  if (!_otpTimerBegan) return;
  // Pausing stored the time of leaving. With 40 left, 25 seconds away gives 15, and 50 away gives
  // -10, which ends the countdown at once. If nothing was stored, the default is the present time
  // and nothing is taken off.
  const std::int32_t away = Now() - engine::PlayerPrefs::GetInt(LastActiveTimeKey, Now());
  _otpTimer -= away;
  CheckOtpTimer();
}

void OTPView::OnApplicationQuit() { SaveCurrentTimeOfDay(); }

void OTPView::SaveCurrentTimeOfDay() {
  engine::PlayerPrefs::SetInt(LastActiveTimeKey, Now());
  engine::PlayerPrefs::Save();
}

void OTPView::OnPressResendButton(engine::RectTransform* rect) {
  LockUI();
  if (_otpErrorText) _otpErrorText->SetText("");
  engine::Ref<OTPView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->ResendOtp();
  });
}

void OTPView::ResendOtp() {
  APICaller* api = Api();
  if (api == nullptr) return;
  const DataManager* data = Data();
  const std::string email = data != nullptr ? data->EmailLoginEntered : std::string();
  engine::Ref<OTPView> self(this);
  api->Login(email, [self] {
    if (self) self->ResendOtpSuccess();
  });
}

// Undoes both the lock from the button press and the end-of-countdown display, then starts again
// from 60 with empty boxes, since the old digits belong to the earlier code.
void OTPView::ResendOtpSuccess() {
  UnLockUI();
  SetShown(iconBear, false);
  SetShown(_resendGroup, false);
  if (_otpInputField) _otpInputField->gameObject->SetActive(true);
  StartCountdownTimer();
  ResetOtpCode();
}

void OTPView::ResetOtpCode() {
  if (_otpInputField) {
    _otpInputField->SetText("");
    if (_otpInputField->textComponent) {
      static_cast<engine::RectTransform*>(_otpInputField->textComponent->transform)->SetAnchoredPosition({0, 0});
    }
  }
  _opt1.clear();
  _otp2.clear();
  _otp3.clear();
  _otp4.clear();
  CallUI();
  // Must go with the slots: a leftover code would be sent by Merge4OptCode even with empty boxes.
  _otpCode.clear();
  if (_otpErrorText) _otpErrorText->SetText("");
}

void OTPView::PressBtn_Back(engine::RectTransform* rect) {
  if (backBtn) backBtn->SetInteractable(false);
  engine::Ref<OTPView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->GoBackToEnterEmailView();
  });
}

void OTPView::GoBackToEnterEmailView() {
  // Stops the ticking before leaving; the flag cleared next also keeps a resume from touching the
  // timer.
  KillCountdown();
  _otpTimerBegan = false;
  if (ViewManager* views = Views()) {
    views->HideAndShow(ViewId::OtpView, ViewId::EnterEmailView, {}, DURATION_ANIM_POPUP);
  }
}
