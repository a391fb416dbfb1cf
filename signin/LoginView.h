#pragma once
// An older e-mail sign-in panel kept with the sign-in screens: selecting its
// field hides the error and opens the panel to 250 units high; leaving the
// field closes it to 22.5.
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class LoginView : public engine::Component {
 public:
  static constexpr float OpenHeight = 250.0f;
  static constexpr float ClosedHeight = 22.5f;
  static constexpr float Duration = 0.25f;

  engine::Ref<engine::RectTransform> _upGo;
  engine::Ref<engine::Text> _loginErrorText;
  engine::Ref<engine::InputField> _loginEmailInputField;
  engine::Ref<engine::Button> backBtn, startBtn;

  void Start() override;
  void OnInputFieldSelected();
  void OnInputFieldDeselected();
};
