/*
 * Keeps a text, a caret and a focus flag in step and reports changes as events. Text changes go
 * through Set, which applies the limit, clamps the caret, refreshes the attached objects and only
 * then notifies. Selection or a left click starts an edit, Update feeds it the frame's typed text
 * and key presses, and DeactivateInputField ends it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using utf8::ByteOffset;
using utf8::CharLength;

// Steps from lead byte to lead byte, so "né" is three bytes but counts as 2.
int CharCount(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// The first `limit` characters (all of them for a limit of 0).
std::string Truncate(std::string s, int limit) {
  if (limit > 0) s.resize(ByteOffset(s, limit));
  return s;
}

// A std::exception from a listener is logged and goes no further, so the caller carries on:
// OnDeselect still reaches Selectable::OnDeselect after a failing onEndEdit.
template <class F>
void Raise(F&& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, what);
  }
}

}  // namespace

int InputField::length() const { return CharCount(text_); }

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
  text = Truncate(std::move(text), characterLimit_);
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = std::min(caret_, length());
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  Set(text_, true);
}

void InputField::SetCaretPosition(int position) { caret_ = std::clamp(position, 0, length()); }

void InputField::ShowText() const {
  if (textComponent) textComponent->SetText(text_);
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = length();
  // Text typed in the frame of the press belongs to whatever had the focus before.
  focusFrame_ = Time::frameCount();
}

void InputField::DeactivateInputField() {
  // Return, deselection and disabling can follow one another; the flag, cleared before the event,
  // lets onEndEdit fire once per edit.
  if (!focused_) return;
  focused_ = false;
  Raise([this] { onEndEdit.Invoke(text_); }, "InputField.onEndEdit");
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
  Raise([this] { onSelect.Invoke(text_); }, "InputField.onSelect");
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
  Raise([this] { onDeselect.Invoke(text_); }, "InputField.onDeselect");
}

void InputField::OnEnable() { ShowText(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Insert(const std::string& chars) {
  if (chars.empty()) return;
  std::string added = chars;
  if (characterLimit_ > 0) {
    // Cuts the new characters, not the tail of the text: with limit 5, "abcd" and the caret at 2,
    // inserting "xyz" gives "abxcd" and caret 3.
    const int room = characterLimit_ - length();
    if (room <= 0) return;
    added = Truncate(std::move(added), room);
  }
  std::string next = text_;
  next.insert(ByteOffset(next, caret_), added);
  caret_ += CharCount(added);
  Set(std::move(next), true);
}

void InputField::Update() {
  if (!focused_ || focusFrame_ == Time::frameCount()) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string typed;
  for (char c : Input::inputString()) {
    // Drops control characters. Without the cast, UTF-8 bytes from 0x80 up would be negative where
    // char is signed and be lost too.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed.push_back(c);
  }
  Insert(typed);
  if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    std::string next = text_;
    const std::size_t from = ByteOffset(next, caret_ - 1), to = ByteOffset(next, caret_);
    next.erase(from, to - from);
    // Moves before Set, which clamps the caret to the new length: at the end of "abc", 3 becomes
    // 2. Done after Set, it would go from the clamped 2 to 1.
    caret_ -= 1;
    Set(std::move(next), true);
  }
  if (Input::GetKeyDown(KeyCode::Delete) && caret_ < length()) {
    std::string next = text_;
    const std::size_t from = ByteOffset(next, caret_), to = ByteOffset(next, caret_ + 1);
    next.erase(from, to - from);
    Set(std::move(next), true);
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(0, caret_ - 1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(length(), caret_ + 1);
  if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (Input::GetKeyDown(KeyCode::End)) caret_ = length();
  // Comes last so that onEndEdit carries this frame's edits.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
