#pragma once
// The speech box tutorial and story characters talk in: it types its text a
// few characters at a time with the "TextShow" sound, shows an arrow once the
// text is complete, and has its own next button: a tap while typing completes
// the text, a tap on a complete text calls the owner's next action. It can
// also split a long text into pages that fit it and type them in turn,
// running `onEnd` when a page is asked for after the last one.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Intro {

enum class MessageStatus { Idle = 0, Showing = 1 };

// Types a text into a label; raises its events when typing starts and when
// the whole text shows. Runs on real time, so a paused game still types.
class TextTypewriter : public engine::Component {
 public:
  float charactersPerSecond = 50.0f;
  engine::Ref<engine::Text> label;
  engine::UIEvent<> onTypingStarted;
  engine::UIEvent<> onTextShowed;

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

class DialogView : public engine::Component {
 public:
  engine::Ref<TextTypewriter> typewriterMessage;
  engine::Ref<engine::GameObject> arrowForMessage;
  engine::Ref<engine::Text> textComponent;
  int maxLines = 1;
  engine::Ref<engine::Button> btnNextDialog;

  MessageStatus messageStatus = MessageStatus::Idle;
  int messageIdx = 0;
  float availableWidthDialog = 0;
  float availableHeightDialog = 0;
  std::vector<std::string> currentMessages;
  std::function<void()> onEnd;

  // Wires the typewriter's events and the next button; the owner's hooks
  // run before the box's own reactions.
  void Init(std::function<void()> onMessageStartShowing, std::function<void()> onMessageShowedCompletely,
            std::function<void()> EventNext);
  void UpdateAvailableSize();
  void SetText(const std::string& text);
  // Types `value`; without one, the next page of the box's own paging.
  void ShowText(const std::string* value);
  void ShowText(const std::string& value) { ShowText(&value); }
  void ShowNextPage() { ShowText(nullptr); }
  void SkipText();
  void Show();
  void Hide();
  void OnMessageStartShowing();
  void OnMessageShowedCompletely();

};

}  // namespace Intro
