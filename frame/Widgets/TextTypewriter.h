#pragma once
// Types a text into a label a few characters at a time; a tap can finish it
// at once. Used by every speech box of the game: the tutorials' dialogs, the
// visitors' views and Prep Rumble's in-round tutorial.
#include <string>

#include "engine/Object.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Text;
}

namespace Intro {

// Raises its events when typing starts and when the whole text shows. Runs
// on real time, so a paused game still types.
class TextTypewriter : public engine::Component {
 public:
  float charactersPerSecond = 50.0f;
  engine::Ref<engine::Text> label;
  engine::UIEvent<> onTypingStarted;
  engine::UIEvent<> onTextShowed;  // each time a text has been typed to its end

  void ShowText(std::string text);
  // Shows the whole text at once (and raises onTextShowed) when typing.
  void SkipTypewriter();
  bool isTyping() const { return typing_; }
  const std::string& fullText() const { return text_; }
  void Update() override;

 private:
  void Finish();
  std::string text_;
  float shown_ = 0;
  bool typing_ = false;
};

}  // namespace Intro
