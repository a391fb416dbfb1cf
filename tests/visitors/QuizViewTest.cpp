// Owlbert's quiz view: the intro, a question from the quiz list with its
// answers appearing, right and wrong answers, the ad for a second prize,
// and the reward window showing only what the server credited.
#include <gtest/gtest.h>

#include "frame/Widgets/RewardWindow.h"
#include "visitors/OwlbertView.h"
#include "tests/visitors/VisitorsFixture.h"
#include "tutorial/DialogView.h"

namespace restauranttest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;
using GameView::OwlbertView;

// The endpoint for both prizes; the requests differ in their watched_ad field.
constexpr const char* kReward = "customer/28/reward";
// One question whose second option is the right one.
constexpr const char* kSecondIsRight =
    R"([{"Question":"Which fish is pink?","Options":[{"value":"Tuna","is_answer":false},)"
    R"({"value":"Salmon","is_answer":true},{"value":"Eel","is_answer":false}]}])";

// Gives every test the same question with a known right answer, so boxes 0 and 2 are wrong and box
// 1 is right.
class QuizViewTest : public VisitorsTest {
 protected:
  // Signing in comes first, because SetAttribute edits the profile already held by the data
  // manager.
  void SetUp() override {
    SignInAndRead();
    SetAttribute("quiz_list", kSecondIsRight);
  }
  // Changes one of Owlbert's attributes in the profile the view reads.
  void SetAttribute(const std::string& name, const std::string& value) {
    // Changes existing attributes and adds none. If the customer or the name is not found, nothing
    // happens and the test goes on with the old profile.
    for (CustomerData& c : data_->profileData.customers) {
      if (c.id != 28) continue;
      for (CustomerAttribute& a : c.attributes) {
        if (a.attributeName == name) a.valueStr = value;
      }
    }
  }
  // Opens the view and reads the intro through to the answers.
  OwlbertView* OpenToTheAnswers() {
    // Kept in a member so a test can compare it with the visit id the server received.
    visit_ = StartVisit(28);
    OwlbertView* view = Open<OwlbertView>(ViewId::OwlbertView, {{OwlbertView::kVisitParam, visit_}});
    if (view == nullptr) return nullptr;
    // Tried too early on purpose: a call while the text is being typed must leave the intro open.
    view->CloseDialog_FirstIntro();
    EXPECT_FALSE(view->_dialogFirstIntroClosed) << "the intro closes only once it is typed";
    EXPECT_TRUE(RunUntil([&] { return view->_dialogIntroPlayedDone; }, 5));
    view->_btnDialogFirstIntro->onClick.Invoke();
    EXPECT_TRUE(RunUntil([&] { return Answerable(view); }, 3));
    return view;
  }
  // The boxes appear over time, so a box must be both active and unlocked; a tap before that would
  // not test an answer.
  static bool Answerable(OwlbertView* view) {
    for (auto& box : view->answerBoxes) {
      if (!box->gameObject->activeSelf() || box->locked()) return false;
    }
    return true;
  }
  std::int64_t visit_ = 0;

  void Tap(OwlbertView* view, int box) {
    view->answerBoxes[static_cast<std::size_t>(box)]->_btnClick->onClick.Invoke();
    // Gives the view one frame to react before the test looks at the boxes.
    Frames(1);
  }
};

// The profile and the server name different amounts, so the figure in the window shows which of
// them was used.
TEST_F(QuizViewTest, OnlyTheMarkedAnswerWinsAndTheWindowShowsWhatTheServerCredited) {
  SetAttribute("reward_shell", "999");  // a stale profile figure: the server pays its own
  OwlbertView* view = OpenToTheAnswers();
  ASSERT_NE(view, nullptr);
  // Counted from zero: the marked option is the second in the list, so the index is 1.
  EXPECT_EQ(view->correctAnswer, 1);
  EXPECT_EQ(view->answerBoxes[1]->text->text(), "Salmon");
  // Read before the tap, so that the gain can be measured against it.
  const std::int64_t shells = data_->shell;
  Tap(view, 1);
  EXPECT_TRUE(view->answerBoxes[1]->correct->activeSelf());
  EXPECT_TRUE(view->answerBoxes[0]->locked()) << "one answer per question";
  ASSERT_TRUE(RunUntil([&] { return view->windowReward->isOn(); }, 4));
  EXPECT_EQ(LastField(kReward, "watched_ad"), "0");
  EXPECT_EQ(LastField(kReward, "correct_answer"), "1");
  EXPECT_EQ(LastField(kReward, "visit_id"), std::to_string(visit_));
  EXPECT_EQ(FirstAmount(view->windowReward.get()), "x300");
  // The balance grows by the 300 shown in the window and not by the 999 set in the profile.
  EXPECT_EQ(data_->shell, shells + 300);
  // The window is open but the view has not hidden, so the closing is not counted until later.
  EXPECT_EQ(owlbertClosings_, 0);
  ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, RewardWindow::DELAY_BEFORE_HIDE + 2));
  EXPECT_EQ(owlbertClosings_, 1) << "Owlbert leaves with the view";
}

// One view goes through both ad outcomes in turn, which shows that a failed video does not use up
// the offer.
TEST_F(QuizViewTest, AWrongAnswerOffersAnAdForTheSecondPrize) {
  AdsReady();
  OwlbertView* view = OpenToTheAnswers();
  ASSERT_NE(view, nullptr);
  Tap(view, 0);
  EXPECT_TRUE(view->answerBoxes[0]->wrong->activeSelf());
  // The offer fades in, so full opacity is the sign that it is ready to be used.
  ASSERT_TRUE(RunUntil([&] { return view->_adConfirmCg->alpha == 1; }, 3));
  EXPECT_EQ(Received(kReward), 0) << "a wrong answer alone earns nothing";

  // No video: the notice, and the offer stays.
  AdService::ScriptShow(ShowOutcome::Fail);
  // The outcome was scripted before this tap. The later showing is answered after its tap instead.
  view->_btnAds->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return view->notiAdsNotFound->activeSelf(); }, 3));
  view->_btnCloseAdsNotFound->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return !view->notiAdsNotFound->activeSelf(); }, 2));
  EXPECT_TRUE(view->gameObject->activeSelf());

  // Watched: the second prize, as the server pays it.
  ASSERT_TRUE(RunUntil([&] { return ads_->Ad_WasLoaded(); }, 3));
  const std::int64_t shells = data_->shell;
  view->_btnAds->onClick.Invoke();
  AdService::Answer(ShowOutcome::WatchToTheEnd);
  ASSERT_TRUE(RunUntil([&] { return view->windowReward->isOn(); }, 4));
  EXPECT_EQ(LastField(kReward, "watched_ad"), "1");
  // Sent as 1 although the tapped answer was wrong; it is watched_ad that sets this request apart
  // from a plain win.
  EXPECT_EQ(LastField(kReward, "correct_answer"), "1");
  EXPECT_EQ(FirstAmount(view->windowReward.get()), "x150");
  // The second prize is 150, half of the 300 for a right answer, and the window and the balance
  // agree on it.
  EXPECT_EQ(data_->shell, shells + 150);
}

// Each case gives a wrong answer, waits for the offer and then leaves it in its own way. Declining
// and skipping the video must end alike.
TEST_F(QuizViewTest, EveryOtherWayOutSendsOwlbertAwayWithoutAReward) {
  struct Case {
    const char* name;
    // Performs the exit itself; the loop does the steps before it and the checks after it.
    std::function<void(OwlbertView*)> leave;
  };
  const Case cases[] = {
      {"no thanks", [](OwlbertView* v) { v->_btnNoThank->onClick.Invoke(); }},
      {"ad skipped",
       [this](OwlbertView* v) {
         ASSERT_TRUE(RunUntil([&] { return ads_->Ad_WasLoaded(); }, 3));
         v->_btnAds->onClick.Invoke();
         AdService::Answer(ShowOutcome::Skip);
       }},
  };
  AdsReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int closings = owlbertClosings_;
    OwlbertView* view = OpenToTheAnswers();
    ASSERT_NE(view, nullptr);
    // Box 2 holds a wrong option, so the view goes to the ad offer and not to the reward.
    Tap(view, 2);
    ASSERT_TRUE(RunUntil([&] { return view->_adConfirmCg->alpha == 1; }, 3));
    c.leave(view);
    ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, 3));
    EXPECT_EQ(owlbertClosings_, closings + 1);
  }
  // Checked after the loop, so it covers both ways out together.
  EXPECT_EQ(Received(kReward), 0);
}

// The answer is right and the request is sent, but the server refuses it. The view must not fall
// back on the amount in the profile.
TEST_F(QuizViewTest, ARefusedRewardShowsTheRefusalAndNeverTheProfilesAmount) {
  localserver::Failure refused;
  refused.status = 400;
  refused.message = "Owlbert Brainwick has no more rewards today.";
  // Set before the view opens, so the reward request of this visit meets the refusal.
  server_.InjectFailure(kReward, refused);
  OwlbertView* view = OpenToTheAnswers();
  ASSERT_NE(view, nullptr);
  const std::int64_t shells = data_->shell;
  Tap(view, 1);
  ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, 4));
  EXPECT_TRUE(Toasted("has no more rewards today."));
  EXPECT_FALSE(view->windowReward->isOn()) << "nothing shown as won";
  // A refused reward leaves the balance as it was before the tap.
  EXPECT_EQ(data_->shell, shells);
  EXPECT_EQ(owlbertClosings_, 1);
}

// Three lists that yield no question: an empty text, a text that is not JSON, and valid JSON
// without entries. All must lead to the same message and a way out.
TEST_F(QuizViewTest, WithoutAReadableQuizOwlbertSaysSoAndGoes) {
  for (const char* list : {"", "not json", "[]"}) {
    SCOPED_TRACE(list);
    SetAttribute("quiz_list", list);
    const int closings = owlbertClosings_;
    // Opened without a visit, since no reward is requested on this path.
    OwlbertView* view = Open<OwlbertView>(ViewId::OwlbertView);
    ASSERT_NE(view, nullptr);
    // The intro cannot be closed while it is being typed, so the call below would be ignored
    // without this wait.
    ASSERT_TRUE(RunUntil([&] { return view->_dialogIntroPlayedDone; }, 5));
    view->CloseDialog_FirstIntro();
    Frames(1);
    EXPECT_EQ(view->typeWriterDialogQuestion->fullText(), OwlbertView::kNoQuizTxt);
    // Without a question there is no second prize to offer, so the ad button is hidden and the
    // refusal button is the exit used.
    EXPECT_FALSE(view->_btnAds->gameObject->activeSelf());
    view->_btnNoThank->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, 3));
    EXPECT_EQ(owlbertClosings_, closings + 1);
  }
}

}  // namespace
}  // namespace restauranttest
