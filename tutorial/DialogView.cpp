/*
 * Types text into a speech box and lets one button either finish the typing or move on. Init joins
 * the typewriter's two events and the button to this class; the events flip messageStatus, and the
 * button reads it to choose what a tap does. For long text the calls have an order:
 * UpdateAvailableSize measures the box, SetText cuts the text into pages by that measure, and each
 * ShowNextPage types one page. Text passed straight to ShowText skips the paging and leaves
 * messageIdx as it was.
 */
#include "tutorial/DialogView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/StringUtils.h"

namespace Intro {

// ---------------------------------------------------------------- dialog box

void DialogView::Init(std::function<void()> onMessageStartShowing, std::function<void()> onMessageShowedCompletely,
                      std::function<void()> EventNext) {
  // Clearing first lets Init run again without each event firing twice. It also drops listeners
  // that others added to these events.
  if (typewriterMessage) {
    typewriterMessage->onTypingStarted.RemoveAllListeners();
    typewriterMessage->onTextShowed.RemoveAllListeners();
    if (onMessageStartShowing) typewriterMessage->onTypingStarted.AddListener(this, onMessageStartShowing);
    typewriterMessage->onTypingStarted.AddListener(this, [this] { OnMessageStartShowing(); });
    if (onMessageShowedCompletely) typewriterMessage->onTextShowed.AddListener(this, onMessageShowedCompletely);
    typewriterMessage->onTextShowed.AddListener(this, [this] { OnMessageShowedCompletely(); });
  }
  if (btnNextDialog) {
    btnNextDialog->onClick.RemoveAllListeners();
    btnNextDialog->onClick.AddListener(this, [this, next = std::move(EventNext)] {
      if (messageStatus == MessageStatus::Showing) {
        SkipText();
      } else if (next) {
        next();
      }
    });
  }
}

void DialogView::UpdateAvailableSize() {
  if (!textComponent) return;
  // The layout is rebuilt first so that the width read next is the current one and not that of an
  // earlier layout.
  auto* rect = textComponent->rectTransform();
  if (rect != nullptr) engine::LayoutRebuilder::RebuildImmediate(rect);
  availableWidthDialog = textComponent->rectWidth();
  // One line's height times the line count, plus the gaps between lines, plus 10 units of slack.
  // With 3 lines of 40 and a spacing of 5 that is 120 + 10 + 10 = 140.
  availableHeightDialog = textComponent->GetPreferredHeight("A", availableWidthDialog) * static_cast<float>(maxLines) +
                          textComponent->lineSpacing() * static_cast<float>(maxLines - 1) + 10;
  engine::Log::Info(fmt::format("UpdateAvailableSize, maxLines: {0}, availableWidthDialog: {1}, availableHeightDialog: {2}",
                                maxLines, availableWidthDialog, availableHeightDialog));
}

void DialogView::SetText(const std::string& text) {
  // Both sizes start at 0, so a call before UpdateAvailableSize ends here and keeps the previous
  // pages and position.
  if (!(availableWidthDialog > 0 && availableHeightDialog > 0) || !textComponent) {
    engine::Log::Error("Dialog view set text failed because size is not defined.");
    return;
  }
  currentMessages = Utilities::StringUtils::SplitStringByArea(text, *textComponent, maxLines, availableWidthDialog,
                                                              availableHeightDialog);
  messageIdx = 0;
}

void DialogView::ShowText(const std::string* value) {
  // An inactive box returns before the paging, so it neither uses up a page nor runs onEnd.
  if (!typewriterMessage || !typewriterMessage->gameObject->activeInHierarchy()) return;
  if (value != nullptr) {
    typewriterMessage->ShowText(*value);
    return;
  }
  // With two pages, the first two calls type pages 0 and 1 and the third runs onEnd. The index
  // stays at 2, so a further call runs onEnd again; with no pages the first call already does.
  if (messageIdx >= static_cast<int>(currentMessages.size())) {
    if (onEnd) onEnd();
    return;
  }
  const std::string& page = currentMessages[static_cast<std::size_t>(messageIdx)];
  engine::Log::Info(fmt::format("ShowText,currentMessages.count: {0}, messageIdx: {1}, tex: {2}", currentMessages.size(),
                                messageIdx, page));
  ++messageIdx;
  typewriterMessage->ShowText(page);
}

void DialogView::SkipText() {
  if (typewriterMessage && typewriterMessage->gameObject->activeInHierarchy()) typewriterMessage->SkipTypewriter();
}

void DialogView::Show() { gameObject->SetActive(true); }
void DialogView::Hide() { gameObject->SetActive(false); }

void DialogView::OnMessageStartShowing() {
  if (arrowForMessage) arrowForMessage->SetActive(false);
  if (DDOL::Instance() != nullptr) {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play("TextShow");
  }
  messageStatus = MessageStatus::Showing;
}

void DialogView::OnMessageShowedCompletely() {
  if (arrowForMessage) arrowForMessage->SetActive(true);
  if (DDOL::Instance() != nullptr) {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Stop("TextShow", true);
  }
  messageStatus = MessageStatus::Idle;
}

}  // namespace Intro
