#pragma once
// The settings view's gift-code window: the player types a code, the
// server redeems it, and the reward window lists what it gave.
//
// The box opens empty with "code here_" as its placeholder; a placeholder
// is never sent, and submitting an empty box sends nothing and asks for a
// code. A rejected code keeps the typed text and shows the server's reason.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/RewardItemData.h"

class RedemptionCodeInputWindow : public engine::ToggleWindow {
 public:
  static constexpr const char* PLACEHOLDER = "code here_";
  static constexpr const char* MESSAGE_EMPTY = "Please enter a gift code!";

  engine::Ref<RewardWindow> windowReward;
  engine::Ref<engine::InputField> redemptionTextInputField;
  engine::Ref<engine::Text> inputFieldWarning;
  engine::Ref<engine::Button> buttonSubmit;
  engine::Ref<engine::Button> buttonClose;

  // Turns the window on with an empty box and no warning.
  void Open();
  void Close();
  void PressSubmit();
  void OnRedeemed(const std::vector<RewardItemData>& rewards);
  void OnRedeemFailed(const std::string& message);

  void Awake() override;

 private:
  void SetWarning(std::string text);
};
