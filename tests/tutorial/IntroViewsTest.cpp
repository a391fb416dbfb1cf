/*
 * Plays the story, comic and dialog views page by page through the real view manager and checks
 * the pictures, texts and bus messages they produce. The fixture's listeners write the messages
 * into one list in order of arrival, so a test can compare the whole sequence, including what must
 * not be sent. Time is simulated: a page types while frames run, and an advance given too early
 * only completes the page. Most tests therefore let several seconds pass before each tap and then
 * look at the page, the current intro or the view that follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/IntroController.h"
#include "tutorial/IntroViews.h"
#include "tutorial/TutorialViews.h"

namespace {

using namespace Intro;
using Utilities::AutoAnimationUIOnceWithAction;

// The story and intro views as the game builds them, on a service object
// with the view manager (and its catalogue of the tutorial views), the
// player data and the intro scheduler. Bus messages of interest are recorded.
class IntroViewsTest : public testsupport::UiTest {
 protected:
  // The real tutorial and story views are registered, while the two destinations they lead to, the
  // entry loading and the mini-game list, are bare views: the tests only ask whether those are
  // showing.
  IntroViewsTest() {
    engine::Screen::SetSize(1080, 1920);
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestPlainView", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    services.root->AddComponent<engine::Canvas>();
    data = services.With<&DDOL::DataManager>();
    vm = services.WithViewLayers();
    RegisterTutorialViews(*vm->viewAssets);
    RegisterOpeningStoryView(*vm->viewAssets);
    vm->viewAssets->views.push_back({ViewId::EnterGameVideo, "TestPlainView"});
    vm->viewAssets->views.push_back({ViewId::ListMiniGames, "TestPlainView"});
    intros = services.With<&DDOL::IntroController, IntroController>();
    api = services.With<&DDOL::ApiCaller>();
    Record(UIEvent::EndIntro, "EndAnIntro");
    // The view's number is part of the text, so the Skipper comic is heard as "StartIntro 43000"
    // and a start for the wrong view fails the comparison.
    tokens.push_back(engine::Messenger::AddListener(
        UIEvent::StartIntro, [this](ViewId id) { heard.push_back("StartIntro " + std::to_string(static_cast<int>(id))); }));
    // These five messages carry a bool and Skipper's carries nothing, so his needs a listener of
    // another signature, added separately below. The name is copied into a string that each
    // listener captures by value.
    for (const char* end : {"IntroDoneDiva", "IntroDoneDravsy", "IntroDoneCranky", "IntroDoneBrutus", "IntroDoneGreedyCrowly"}) {
      const std::string name = end;
      tokens.push_back(engine::Messenger::AddListener<bool>(
          name, std::function<void(bool)>([this, name](bool v) { heard.push_back(name + (v ? " true" : " false")); })));
    }
    tokens.push_back(engine::Messenger::AddListener<>(
        "IntroDone_Skipper", std::function<void()>([this] { heard.push_back("IntroDone_Skipper"); })));
    eng().RunFrames(1);
  }

  // The text is captured by value because the listener outlives this call.
  template <class Id>
  void Record(Id id, std::string text) {
    tokens.push_back(engine::Messenger::AddListener(id, [this, text] { heard.push_back(text); }));
  }

  // Returns null when the view is absent or is not a V, so callers assert on the result where the
  // type matters. The half second lets the view come up, and its first page is still typing
  // afterwards.
  template <class V>
  V* Open(ViewId id) {
    vm->Show(id, {}, 0, true);
    eng().RunSeconds(0.5f);
    return dynamic_cast<V*>(vm->GetView(id));
  }
  // A view that has not been created yet counts as not showing, which lets tests ask about a
  // destination before it is opened.
  bool Showing(ViewId id) {
    auto* view = vm->GetView(id);
    return view != nullptr && view->gameObject->activeSelf();
  }
  // One tap on the view's tap area after the page has typed.
  void Advance(IntroView* view) {
    // ShowMessage on a page that is still typing would only complete it, so the wait comes first
    // to make the call move on.
    eng().RunSeconds(6);
    view->ShowMessage();
    eng().RunFrames(2);
  }

  DataManager* data = nullptr;
  ViewManager* vm = nullptr;
  IntroController* intros = nullptr;
  APICaller* api = nullptr;
  std::vector<std::string> heard;
  std::vector<engine::ListenerToken> tokens;
};

// After each tap the visible picture and the state of the speech box are noted as one beat, so the
// silent beats can be picked out at the end. Only message 4 may have them, and there have to be
// exactly two.
TEST_F(IntroViewsTest, TheOpeningStoryPlaysItsBeatsAndEndsInTheEntryLoading) {
  auto* story = Open<BeginningStoryLineView>(ViewId::StoryLineViewBeginning);
  ASSERT_NE(story, nullptr);
  ASSERT_TRUE(story->_isMessageInit);
  ASSERT_EQ(story->_Messages.size(), 6u);
  // Message by message: which picture shows and whether the box speaks.
  struct Beat {
    int picture;
    bool speaks;
  };
  std::vector<Beat> beats;
  auto* box = story->dialogView.get();
  auto record = [&] { beats.push_back({story->svContent->currentStateIndex, box->gameObject->activeSelf()}); };
  record();
  // Minus one means not read yet. The page count of message 4 is taken the first time the index
  // stands at 5 and then kept.
  int pages4 = -1;
  // The guard ends the loop after 40 taps if the story stops moving, so a stuck story fails the
  // checks below instead of hanging the run.
  for (int guard = 0; guard < 40 && story->messageIdx <= 6 && !Showing(ViewId::EnterGameVideo); ++guard) {
    if (story->messageIdx == 5 && pages4 < 0) pages4 = static_cast<int>(story->_Messages[4].messages.size());
    Advance(story);
    // Once the entry loading is up the story is over; a beat taken then would no longer describe a
    // story page and would spoil the check on the last picture.
    if (!Showing(ViewId::EnterGameVideo)) record();
    if (story->messageIdx == 4 && story->messageSubIdx == 2) {
      // The second page of message 4 shows its picture at its last frame.
      auto* anim = story->svContent->stateChildren[4]->GetComponent<AutoAnimationUIOnceWithAction>();
      // The frame index counts from zero, so the last of n sprites is n - 1.
      EXPECT_EQ(anim->currentSprite(), static_cast<int>(anim->sprites.size()) - 1);
    }
  }
  // Message 4 took its text pages plus two picture-only beats.
  ASSERT_GE(pages4, 3);
  // The picture-only beats are empty pages at the end of the list: with three pages, page 0 has
  // text and pages 1 and 2 are empty.
  EXPECT_EQ(story->_Messages[4].messages[static_cast<std::size_t>(pages4 - 1)], "");
  EXPECT_EQ(story->_Messages[4].messages[static_cast<std::size_t>(pages4 - 2)], "");
  std::vector<Beat> silent;
  for (const Beat& b : beats)
    if (!b.speaks) silent.push_back(b);
  ASSERT_EQ(silent.size(), 2u);
  EXPECT_EQ(silent[0].picture, 4);
  EXPECT_EQ(silent[1].picture, 4);
  EXPECT_EQ(beats.back().picture, 5);
  // The story ends in the entry loading view 10000 with one "EndAnIntro" and no "StartIntro".
  EXPECT_TRUE(Showing(ViewId::EnterGameVideo));
  EXPECT_FALSE(Showing(ViewId::StoryLineViewBeginning));
  // Comparing the whole list also proves that no StartIntro and no second end message was sent.
  EXPECT_EQ(heard, (std::vector<std::string>{"EndAnIntro"}));
}

// The last picture holds a StateView of its own, with the first part as state 0 and the loop as
// state 1. The change between them has to come from time alone, without a tap.
TEST_F(IntroViewsTest, TheOpeningStorysLastPictureMovesFromItsFirstPartToItsLoopByItself) {
  auto* story = Open<BeginningStoryLineView>(ViewId::StoryLineViewBeginning);
  // Advance waits before its tap and runs only two frames after it. Leaving as soon as
  // lastMessageIdx is 5 means the last picture has only just appeared, so its inner view can still
  // be seen in state 0.
  while (story->messageIdx < 5 || (story->messageIdx == 5 && story->lastMessageIdx < 5)) {
    Advance(story);
    if (story->lastMessageIdx == 5) break;
  }
  ASSERT_EQ(story->lastMessageIdx, 5);
  auto* inner = story->svContent->stateChildren[5]->GetComponent<StateView>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->currentStateIndex, 0);
  eng().RunSeconds(3);
  EXPECT_EQ(inner->currentStateIndex, 1);
  EXPECT_TRUE(inner->stateChildren[1]->GetComponent<AutoAnimationUIOnceWithAction>()->isPlaying());
}

// The first tap must finish the text and leave the position alone, so that a hasty reader doesn't
// skip a page.
TEST_F(IntroViewsTest, ATapWhileAPageTypesCompletesItWithoutAdvancing) {
  auto* story = Open<BeginningStoryLineView>(ViewId::StoryLineViewBeginning);
  eng().RunFrames(2);
  ASSERT_EQ(story->messageStatus, MessageStatus::Showing);
  // Message and page are packed into one number, the message times 100 plus the page, so a change
  // in either one shows up in a single comparison.
  const int at = story->messageIdx * 100 + story->messageSubIdx;
  story->ShowMessage();
  EXPECT_EQ(story->messageStatus, MessageStatus::Idle);
  EXPECT_EQ(story->messageIdx * 100 + story->messageSubIdx, at);
  // The box holds the complete first page at once, not just the letters typed so far.
  EXPECT_EQ(story->dialogView->textComponent->text(), story->_Messages[0].messages[0]);
}

// One StartIntro is followed by two end messages. The second finds no intro running, so the
// current id simply stays None; code that listens for the end has to cope with hearing it twice.
TEST_F(IntroViewsTest, APictureIntroStartsOnceAndEndsTwiceAroundItsHide) {
  auto* comic = Open<IntroBaseView>(ViewId::IntroSCustomer_Skipper_Commic);
  ASSERT_NE(comic, nullptr);
  EXPECT_EQ(intros->currentIntroId(), ViewId::IntroSCustomer_Skipper_Commic);
  for (int i = 0; i < 10 && Showing(ViewId::IntroSCustomer_Skipper_Commic); ++i) Advance(comic);
  // Gives the hide and the messages around it time to finish before the list is compared.
  eng().RunSeconds(1);
  EXPECT_FALSE(Showing(ViewId::IntroSCustomer_Skipper_Commic));
  EXPECT_EQ(heard, (std::vector<std::string>{"StartIntro 43000", "EndAnIntro", "EndAnIntro"}));
  EXPECT_EQ(intros->currentIntroId(), ViewId::None);
}

// This view is driven through its next button. Its end has to do three things: hide the view, open
// the mini-game list, and record its key in the profile.
TEST_F(IntroViewsTest, ThePrepRumbleIntroEndsWithItsViewAndOpensTheMiniGameList) {
  data->profileData.level = 2;
  data->profileData.tutorialsShowed = "buying-furniture-ingredient";
  // Exactly one intro is due beforehand, so the empty list at the end can only come from playing
  // this view.
  ASSERT_EQ(intros->GetIntroByStartLevel().size(), 1u) << "the level-2 intro is due";
  auto* intro = Open<IntroPrepRumbleView>(ViewId::Tutorial_MiniGame);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intros->currentIntroId(), ViewId::Tutorial_MiniGame);
  for (int i = 0; i < 10 && Showing(ViewId::Tutorial_MiniGame); ++i) {
    eng().RunSeconds(6);
    intro->btnNext->onClick.Invoke();
    eng().RunFrames(2);
  }
  eng().RunSeconds(1);
  EXPECT_FALSE(Showing(ViewId::Tutorial_MiniGame));
  EXPECT_TRUE(Showing(ViewId::ListMiniGames));
  // Not left running: the mini-game list and Prep Rumble take taps.
  EXPECT_EQ(intros->currentIntroId(), ViewId::None);
  // Told to its end, it is recorded, so no later catch-up brings it again;
  // the first shift's own tutorial is still to come.
  EXPECT_NE(data->profileData.tutorialsShowed.find("prep-rumble-intro"), std::string::npos);
  // The intro's own key is separate from the one for the first shift's tutorial, so recording it
  // leaves that tutorial due.
  EXPECT_TRUE(data->profileData.HaveToShowTutorialLv2_MiniGame());
  EXPECT_TRUE(intros->GetIntroByStartLevel().empty());
}

// Each row gives the view, the picture state of the customer who speaks first, and the closing
// message. Each dialog has two steps, the customer's line and then the explanation, which uses
// state 0.
TEST_F(IntroViewsTest, EachSpecialCustomerDialogEndsWithItsOwnMessage) {
  struct Case {
    ViewId view;
    int speaker;
    std::string end;
  };
  const Case cases[] = {
      {ViewId::IntroSCustomer_Skipper_Dialog, 1, "IntroDone_Skipper"},
      {ViewId::IntroSCustomer_DivaDaisy_Dialog, 6, "IntroDoneDiva true"},
      {ViewId::IntroSCustomer_Dravsy_Dialog, 2, "IntroDoneDravsy true"},
      {ViewId::IntroSCustomer_Cranky_Dialog, 4, "IntroDoneCranky true"},
      {ViewId::IntroSCustomer_Bully_Dialog, 3, "IntroDoneBrutus true"},
      {ViewId::IntroSCustomer_Greedy_Dialog, 5, "IntroDoneGreedyCrowly true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.view));
    // The same fixture serves all six dialogs, so the messages of the previous one have to go
    // before the next one starts.
    heard.clear();
    auto* dialog = Open<IntroSpecialCustomerDialog>(c.view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->steps.size(), 2u);
    EXPECT_EQ(dialog->dialogState->currentStateIndex, c.speaker);
    EXPECT_EQ(dialog->steps[1].stateIdx, 0);
    // The customer is held while its introduction is read.
    EXPECT_EQ(intros->currentIntroId(), c.view);
    std::vector<int> speakers;
    // Until the advance after the last page (which moves the step past the end).
    for (int i = 0; i < 20 && dialog->stepIdx <= 2; ++i) {
      // A tap while typing only completes the page.
      eng().RunFrames(2);
      // When the page is still typing, this first Next may only complete it; step and page must be
      // the same before and after. The Next at the end of the loop body is the one that advances.
      if (dialog->messageStatus == MessageStatus::Showing) {
        const int step = dialog->stepIdx, page = dialog->messageIdx;
        dialog->Next();
        EXPECT_EQ(dialog->stepIdx * 100 + dialog->messageIdx, step * 100 + page);
      }
      speakers.push_back(dialog->dialogState->currentStateIndex);
      // Checked on each page, so an end message sent before the reader has finished is caught at
      // the page where it happens.
      EXPECT_EQ(heard, (std::vector<std::string>{"StartIntro " + std::to_string(static_cast<int>(c.view))}));
      dialog->Next();
    }
    eng().RunSeconds(1);
    EXPECT_FALSE(Showing(c.view));
    EXPECT_EQ(speakers.front(), c.speaker);
    EXPECT_EQ(speakers.back(), 0);
    // For Diva Daisy the list closes with "EndAnIntro" and then "IntroDoneDiva true". Unlike the
    // picture intro, a dialog sends the general end message once, and its own message comes after
    // it.
    EXPECT_EQ(heard, (std::vector<std::string>{"StartIntro " + std::to_string(static_cast<int>(c.view)), "EndAnIntro", c.end}));
  }
}

// The explanation is split to fit the box, so the test fixes no page count, only that there is
// more than one and that no text is lost.
TEST_F(IntroViewsTest, TheLongestExplanationTakesAsManyPagesAsItsBoxNeeds) {
  const SpecialCustomerDialog* cranky = IntroSpecialCustomerDialog::Find(ViewId::IntroSCustomer_Cranky_Dialog);
  ASSERT_NE(cranky, nullptr);
  // Pins the length of the text: a much shorter one might fit on a single page and leave the
  // splitting untested.
  EXPECT_EQ(std::string(cranky->explanation).size(), 447u);
  auto* dialog = Open<IntroSpecialCustomerDialog>(ViewId::IntroSCustomer_Cranky_Dialog);
  // Past the customer's line to the explanation.
  for (int i = 0; i < 10 && dialog->stepIdx < 1; ++i) {
    eng().RunSeconds(6);
    dialog->Next();
  }
  // The customer's last page may still be typing when the loop ends. The wait lets it finish, so
  // that the next call moves on to the explanation.
  eng().RunSeconds(15);
  dialog->Next();
  ASSERT_EQ(dialog->currentStep->stateIdx, 0);
  EXPECT_GT(dialog->currentMessages.size(), 1u);
  std::string joined;
  // A page break takes the place of one space. Joining the pages with single spaces must give the
  // original text back, with no word dropped, cut or repeated.
  for (const auto& page : dialog->currentMessages) joined += (joined.empty() ? "" : " ") + page;
  EXPECT_EQ(joined, cranky->explanation);
}

// The object is inactive while the component is added and set up, so the animation first runs with
// its sprites and timing in place.
TEST_F(IntroViewsTest, TheFlipBookHoldsItsLongerFrameThreeFrameTimesAndWraps) {
  auto* go = MakeImage("Flip", MakeCanvas(), 0, 0, 100, 100)->gameObject;
  go->SetActive(false);
  auto* flip = go->AddComponent<AutoAnimationUI>();
  flip->sprites = {"a", "b", "c", "d"};
  // The value counts from one: 2 picks "b", the second sprite. A round then takes 1 + 3 + 1 + 1 =
  // 6 seconds, and the twelve samples below cover two rounds.
  flip->frameLastLonger = 2;
  flip->timeForAFrame = 1;
  go->SetActive(true);
  auto* image = go->GetComponent<engine::Image>();
  std::string seen;
  eng().RunSeconds(0.5f);  // sampled between frame changes
  for (int t = 0; t < 12; ++t) {
    eng().RunSeconds(1);
    // An empty sprite is written as a dash, so a missing frame stays visible in the string and the
    // later samples keep their places.
    seen += image->sprite.empty() ? "-" : image->sprite;
  }
  // One second per frame, three for "b", then round again from "a".
  EXPECT_EQ(seen, "abbbcdabbbcd");
}

}  // namespace
