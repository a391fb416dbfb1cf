#pragma once
// A single-line text field. Pressing it selects and focuses it; while
// focused it takes the text typed each frame (Input::inputString) and the
// editing keys (Backspace, Delete, Left, Right, Home, End); Return ends the
// edit. Losing the focus (Return, a press elsewhere, DeactivateInputField, or
// the field becoming inactive) raises onEndEdit with the text.
//
// Lengths and the caret position count characters (UTF-8 code points).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;  // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  UIEvent<std::string> onSelect;
  UIEvent<std::string> onDeselect;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  // 0: no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool isFocused() const { return focused_; }
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Set(std::string text, bool notify);
  void Insert(const std::string& chars);
  void ShowText() const;
  int length() const;

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  int caret_ = 0;
  int focusFrame_ = -1;
};

}  // namespace engine
