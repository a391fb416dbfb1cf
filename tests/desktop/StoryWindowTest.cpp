// The opening story in a real window, paged with the mouse and the keyboard
// and checked on the window's pixels: each message shows its picture, the
// fourth ends with two picture-only beats, and the story hands over to the
// entry loading view.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "engine/MessageBus.h"
#include "frame/Widgets/StateView.h"
#include "minigames/ListMiniGameView.h"
#include "tutorial/IntroController.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/IntroViews.h"
#include "tutorial/TutorialViews.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::desktop::Picture;
using engine::desktop::StableColor;

namespace {

class StoryWindowTest : public desktoptest::GameWindowTest {
 protected:
  static Intro::BeginningStoryLineView* Story() {
    return dynamic_cast<Intro::BeginningStoryLineView*>(View(ViewId::StoryLineViewBeginning));
  }
  // The picture the story shows now, on the screen above the speech box.
  void ExpectStoryPicture(const std::string& shotName) {
    auto* story = Story();
    const Picture shot = Shot(shotName);
    const int state = story->svContent->currentStateIndex;
    engine::GameObject* picture = story->svContent->stateChildren[static_cast<std::size_t>(state)].get();
    if (auto* inner = picture->GetComponent<StateView>()) {
      picture = inner->stateChildren[static_cast<std::size_t>(std::max(0, inner->currentStateIndex))].get();
    }
    const auto* image = picture->GetComponent<engine::Image>();
    const auto* rect = static_cast<const engine::RectTransform*>(picture->transform);
    for (engine::Vector2 f : {engine::Vector2{0.1f, 0.6f}, engine::Vector2{0.9f, 0.92f}}) {
      const engine::Vector2 at = ScreenPointIn(rect, f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), StableColor(image->sprite), 12))
          << shotName << ": " << image->sprite << " " << Describe(shot.AtScreen(at.x, at.y));
    }
  }
  // The speech box is drawn: its panel below the text.
  void ExpectSpeechBox(const std::string& shotName, bool shown) {
    auto* box = Story()->dialogView.get();
    const Picture shot = Shot(shotName);
    const engine::Vector2 at = ScreenPointIn(static_cast<const engine::RectTransform*>(box->transform), 0.5f, 0.04f);
    EXPECT_EQ(Near(shot.AtScreen(at.x, at.y), StableColor("dialog_panel"), 12), shown)
        << shotName << " " << Describe(shot.AtScreen(at.x, at.y));
  }
};

TEST_F(StoryWindowTest, TheOpeningStoryIsPagedWithTheMouseAndTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  // As the first sign-up will once the first-day tutorial is there: every
  // view hidden, the story shown.
  RegisterOpeningStoryView(*Ddol()->ViewManager->viewAssets);
  Ddol()->ViewManager->HideAllAndShow(ViewId::StoryLineViewBeginning);
  ASSERT_TRUE(FramesUntil([] { return Story() != nullptr && Story()->_isMessageInit; }));
  auto* story = Story();
  ASSERT_EQ(story->_Messages.size(), 6u);
  Frames(240);  // the first page has typed
  ExpectStoryPicture("story-0");
  ExpectSpeechBox("story-0-box", true);
  EXPECT_EQ(story->dialogView->textComponent->text(), story->_Messages[0].messages[0]);

  // Alternately a click on the speech box and the space bar, until the
  // story is over; each message's picture is checked once it shows.
  int lastMessage = 0;
  bool sawSilentBeat = false;
  for (int tap = 0; tap < 40 && Active(ViewId::StoryLineViewBeginning); ++tap) {
    if (tap % 2 == 0) {
      ClickOn(story->dialogView->gameObject->activeSelf() ? story->dialogView->btnNextDialog->gameObject
                                                          : Named("BtnTapToContinue"),
              4);
    } else {
      Key(SDLK_SPACE);
    }
    Frames(240);
    if (!Active(ViewId::StoryLineViewBeginning)) break;
    const int shown = story->svContent->currentStateIndex;
    if (shown != lastMessage) {
      ExpectStoryPicture("story-" + std::to_string(shown));
      lastMessage = shown;
    }
    if (shown == 4 && !story->dialogView->gameObject->activeSelf()) {
      sawSilentBeat = true;
      ExpectSpeechBox("story-4-silent", false);
    }
  }
  EXPECT_EQ(lastMessage, 5);
  EXPECT_TRUE(sawSilentBeat);
  // The entry loading view takes over and brings the restaurant back.
  EXPECT_FALSE(Active(ViewId::StoryLineViewBeginning));
  EXPECT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
}

TEST_F(StoryWindowTest, ASpecialCustomersIntroductionIsReadWithTheMouseAndTellsTheRestaurant) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  bool done = false;
  auto token = engine::Messenger::AddListener<bool>(std::string("IntroDoneDravsy"),
                                                    std::function<void(bool)>([&](bool) { done = true; }));
  // As the tap on Tom Dravsy does when his introduction was not seen.
  auto* intros = dynamic_cast<IntroController*>(Ddol()->IntroController.get());
  ASSERT_NE(intros, nullptr);
  intros->ShowIntroDialogByCustomerId(26);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::IntroSCustomer_Dravsy_Dialog); }));
  Frames(240);
  auto* dialog = dynamic_cast<Intro::IntroSpecialCustomerDialog*>(View(ViewId::IntroSCustomer_Dravsy_Dialog));
  ASSERT_NE(dialog, nullptr);
  auto speakerDrawn = [&](const std::string& shotName, int state) {
    const Picture shot = Shot(shotName);
    auto* speaker = dialog->dialogState->stateChildren[static_cast<std::size_t>(state)].get();
    const auto* portrait = static_cast<const engine::RectTransform*>(Part(speaker, "Portrait")->transform);
    const engine::Vector2 at = ScreenPointIn(portrait, 0.2f, 0.8f);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), StableColor("speaker_portrait_" + std::to_string(state)), 12))
        << shotName << " " << Describe(shot.AtScreen(at.x, at.y));
  };
  // Tom Dravsy speaks first, the restaurant's own speaker after him.
  speakerDrawn("dravsy-first", 2);
  EXPECT_EQ(intros->currentIntroId(), ViewId::IntroSCustomer_Dravsy_Dialog);
  bool ownSpeaker = false;
  for (int tap = 0; tap < 12 && !done; ++tap) {
    const int state = dialog->dialogState->currentStateIndex;
    ClickOn(dialog->dialogViews[static_cast<std::size_t>(state)]->btnNextDialog->gameObject, 4);
    Frames(300);
    if (!done && dialog->dialogState->currentStateIndex == 0 && !ownSpeaker) {
      ownSpeaker = true;
      speakerDrawn("dravsy-explains", 0);
    }
  }
  EXPECT_TRUE(ownSpeaker);
  EXPECT_TRUE(done);
  EXPECT_TRUE(FramesUntil([] { return !Active(ViewId::IntroSCustomer_Dravsy_Dialog); }));
  EXPECT_EQ(intros->currentIntroId(), ViewId::None);
  engine::Messenger::RemoveListener(std::string_view("IntroDoneDravsy"), token);
}

TEST_F(StoryWindowTest, ThePrepRumbleIntroLeadsToAMiniGameListThatTakesTaps) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  Ddol()->ViewManager->Show(ViewId::Tutorial_MiniGame);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::Tutorial_MiniGame); }));
  Frames(60);
  auto* intro = dynamic_cast<Intro::IntroPrepRumbleView*>(View(ViewId::Tutorial_MiniGame));
  ASSERT_NE(intro, nullptr);
  ExpectButtonDrawn(Shot("prep-rumble-intro"), intro->btnNext.get(), "button");
  for (int tap = 0; tap < 10 && Active(ViewId::Tutorial_MiniGame); ++tap) {
    ClickOn(intro->btnNext->gameObject, 4);
    Frames(300);
  }
  ASSERT_TRUE(FramesUntil([] { return MiniGameList() != nullptr && Active(ViewId::ListMiniGames); }));
  Frames(60);
  // The intro ended with its view: the list's close button works.
  ClickOn(Part(MiniGameList()->gameObject, "BtnClose"), 30);
  EXPECT_TRUE(FramesUntil([] { return !Active(ViewId::ListMiniGames); }));
}

}  // namespace
