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
#include "frame/Widgets/TextTypewriter.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Intro {

enum class MessageStatus { Idle = 0, Showing = 1 };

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
