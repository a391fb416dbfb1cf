/*
 * Sends the typed gift code and shows the outcome in the same window. Awake wires the buttons;
 * PressSubmit reads the box, and its two server callbacks lead to OnRedeemed or OnRedeemFailed,
 * each testing its reference to the window first.
 */
#include "signin/RedemptionCodeInputWindow.h"

#include <utility>

#include "frame/Services.h"
#include "server/APICaller.h"

void RedemptionCodeInputWindow::Awake() {
  if (buttonSubmit) buttonSubmit->onClick.AddListener(this, [this] { PressSubmit(); });
  if (buttonClose) buttonClose->onClick.AddListener(this, [this] { Close(); });
}

void RedemptionCodeInputWindow::Open() {
  // Cleared before the window turns on, so the last visit's code and warning are not seen.
  if (redemptionTextInputField) redemptionTextInputField->SetTextWithoutNotify(std::string());
  SetWarning(std::string());
  TurnOn();
}

void RedemptionCodeInputWindow::Close() {
  TurnOff();
}

void RedemptionCodeInputWindow::PressSubmit() {
  const std::string code = redemptionTextInputField ? redemptionTextInputField->text() : std::string();
  if (code.empty()) {
    SetWarning(MESSAGE_EMPTY);
    return;
  }
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<RedemptionCodeInputWindow> self(this);
  api->RedeemCode(
      code,
      [self](std::vector<RewardItemData> rewards) {
        if (self) self->OnRedeemed(rewards);
      },
      [self](int, const std::string& message) {
        if (self) self->OnRedeemFailed(message);
      });
}

void RedemptionCodeInputWindow::OnRedeemed(const std::vector<RewardItemData>& rewards) {
  if (windowReward) windowReward->ShowRewards(rewards);
  // With the box empty, another press on submit asks for a code instead of sending the used one
  // again.
  if (redemptionTextInputField) redemptionTextInputField->SetTextWithoutNotify(std::string());
  SetWarning(std::string());
}

void RedemptionCodeInputWindow::OnRedeemFailed(const std::string& message) { SetWarning(message); }

void RedemptionCodeInputWindow::SetWarning(std::string text) {
  if (inputFieldWarning) inputFieldWarning->SetText(std::move(text));
}
