/*
 * Reveals a text over successive updates: ShowText resets the progress, Update lengthens the
 * visible prefix, and Finish, reached from Update, a skip or an empty text, puts up the whole
 * text.
 */
#include "frame/Widgets/TextTypewriter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace Intro {

void TextTypewriter::ShowText(std::string text) {
  text_ = std::move(text);
  shown_ = 0;
  typing_ = true;
  if (label) label->SetText("");
  onTypingStarted.Invoke();
  if (text_.empty()) Finish();
}

void TextTypewriter::SkipTypewriter() {
  if (typing_) Finish();
}

void TextTypewriter::Update() {
  if (!typing_) return;
  // Fractions carry over between frames: at 50 per second a 0.01 s frame adds 0.5, so the prefix
  // grows on every second frame.
  shown_ += charactersPerSecond * engine::Time::unscaledDeltaTime();
  const std::size_t count = std::min(text_.size(), static_cast<std::size_t>(shown_));
  if (label) label->SetText(text_.substr(0, count));
  if (count >= text_.size()) Finish();
}

void TextTypewriter::Finish() {
  typing_ = false;
  shown_ = static_cast<float>(text_.size());
  if (label) label->SetText(text_);
  // Raised last, so a listener can start the next text with ShowText and nothing here overwrites
  // it.
  onTextShowed.Invoke();
}

}  // namespace Intro
