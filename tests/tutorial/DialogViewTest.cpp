/*
 * Checks a dialog box that types its text over time, on a hand-built box with a label, an arrow
 * and a button. The fixture wires these parts together and counts in nexts how often the box asks
 * its owner for the next text. Each test drives the box directly and runs engine frames so that
 * the typing advances. The cases cover the two meanings of a tap, the box's own paging, an
 * inactive box, measuring before splitting, and the moment at which the hooks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/DialogView.h"

namespace {

using Intro::DialogView;
using Intro::MessageStatus;
using Intro::TextTypewriter;

class DialogViewTest : public testsupport::UiTest {
 protected:
  DialogViewTest() {
    auto* canvas = MakeCanvas();
    box = MakeRect("Dialog", canvas, 0, 0, 800, 300)->gameObject->AddComponent<DialogView>();
    label = MakeRect("Text", box->gameObject, 20, 20, 700, 200)->gameObject->AddComponent<engine::Text>();
    writer = label->gameObject->AddComponent<TextTypewriter>();
    writer->label = label;
    arrow = MakeRect("Arrow", box->gameObject, 740, 20, 40, 40)->gameObject;
    next = MakeRect("BtnNext", box->gameObject, 0, 0, 800, 300)->gameObject->AddComponent<engine::Button>();
    box->typewriterMessage = writer;
    box->textComponent = label;
    box->arrowForMessage = arrow;
    box->btnNextDialog = next;
    // Only the third callback is given: a tap on a fully typed text reaches it, while a tap during
    // typing must leave nexts alone.
    box->Init(nullptr, nullptr, [this] { ++nexts; });
  }

  void TypeToTheEnd() { eng().RunSeconds(5); }

  DialogView* box = nullptr;
  engine::Text* label = nullptr;
  TextTypewriter* writer = nullptr;
  engine::GameObject* arrow = nullptr;
  engine::Button* next = nullptr;
  int nexts = 0;
};

TEST_F(DialogViewTest, ATapWhileTypingCompletesThePageAndTheNextTapCallsNext) {
  box->ShowText(std::string("Welcome aboard, captain!"));
  // Two frames start the typing without finishing it, so the tap below lands in the middle of the
  // text.
  eng().RunFrames(2);
  EXPECT_EQ(box->messageStatus, MessageStatus::Showing);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_NE(label->text(), "Welcome aboard, captain!");
  next->onClick.Invoke();
  EXPECT_EQ(label->text(), "Welcome aboard, captain!");
  EXPECT_EQ(box->messageStatus, MessageStatus::Idle);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(nexts, 0);
  next->onClick.Invoke();
  EXPECT_EQ(nexts, 1);
}

TEST_F(DialogViewTest, OwnPagingTypesEachPageThenRunsOnEndAtEveryLaterAsk) {
  int ends = 0;
  box->onEnd = [&] { ++ends; };
  box->currentMessages = {"one", "two", "three"};
  std::vector<std::string> shown;
  // Asks 1 to 3 type one page each. Asks 4 and 5 find no page left, so the label keeps "three" and
  // onEnd runs once for each, which makes ends 2.
  for (int ask = 0; ask < 5; ++ask) {
    box->ShowNextPage();
    TypeToTheEnd();
    shown.push_back(label->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three", "three", "three"}));
  EXPECT_EQ(ends, 2);
  // Typing the empty text clears the box and leaves the paging where it was.
  box->ShowText(std::string());
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(box->messageIdx, 3);
}

TEST_F(DialogViewTest, AnInactiveBoxTypesNothingAndKeepsItsPage) {
  box->currentMessages = {"one", "two"};
  box->gameObject->SetActive(false);
  box->ShowNextPage();
  EXPECT_EQ(box->messageIdx, 0);
  EXPECT_EQ(label->text(), "");
}

TEST_F(DialogViewTest, TheAreaIsMeasuredFromMaxLinesAndTextIsSplitOnlyOnceMeasured) {
  box->currentMessages = {"kept"};
  // Nothing has measured the area yet, so the text is refused with a logged error and the earlier
  // page stays.
  box->SetText("A long line that would be cut into pages");
  EXPECT_TRUE(Logged("Dialog view set text failed because size is not defined.", engine::LogType::Error));
  EXPECT_EQ(box->currentMessages, (std::vector<std::string>{"kept"}));

  box->maxLines = 3;
  label->SetLineSpacing(5);
  box->UpdateAvailableSize();
  EXPECT_FLOAT_EQ(box->availableWidthDialog, 700);
  const float line = label->GetPreferredHeight("A", 700);
  // Three lines have two gaps between them, so spacing 5 adds 10, and a fixed 10 comes on top.
  EXPECT_FLOAT_EQ(box->availableHeightDialog, line * 3 + 5 * 2 + 10);

  box->SetText("one two three");
  EXPECT_EQ(box->currentMessages, (std::vector<std::string>{"one two three"}));
  EXPECT_EQ(box->messageIdx, 0);
}

TEST_F(DialogViewTest, TheOwnersHooksRunBeforeTheBoxsOwnReactions) {
  std::vector<std::string> order;
  // Each hook notes the status it finds: still Idle when typing starts, still Showing when the
  // text is complete.
  box->Init([&] { order.push_back(box->messageStatus == MessageStatus::Idle ? "start(idle)" : "start(showing)"); },
            [&] { order.push_back(box->messageStatus == MessageStatus::Showing ? "shown(showing)" : "shown(idle)"); },
            nullptr);
  box->ShowText(std::string("Hi"));
  TypeToTheEnd();
  EXPECT_EQ(order, (std::vector<std::string>{"start(idle)", "shown(showing)"}));
}

}  // namespace
