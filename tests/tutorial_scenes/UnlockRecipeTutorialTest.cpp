// The unlock-recipe tutorial against the local game server: its five
// windows, the two pages of the last, the skip and its cancel.
#include "tests/tutorial_scenes/SceneTutorialFixture.h"

namespace scenetutorialtest {
namespace {

using Intro::TutorialView_UnlockingRecipe;

// Plays the unlock-recipe tutorial from window 44 to 48 and checks the texts, the playing flag and
// the tutorial key sent to the server. SetUp shows the view directly, so each test begins with 44
// on screen and still typing. One test goes through by closing the windows, the other by
// cancelling the skip at every step and then confirming it; both must end with the key sent
// exactly once.
class UnlockRecipeTutorialTest : public SceneTutorialTest {
 protected:
  void SetUp() override {
    SignInAndLoad();
    TutorialView_UnlockingRecipe::ShowThisView();
    eng().RunSeconds(0.5f);
    ASSERT_NE(View(), nullptr);
  }
  TutorialView_UnlockingRecipe* View() {
    return dynamic_cast<TutorialView_UnlockingRecipe*>(views_->GetView(ViewId::TutorialUnlockingRecipe));
  }
  std::string OnNow() {
    TutorialView_UnlockingRecipe* v = View();
    return OnWindows(v->dialogs, v->skipWindow.get());
  }
  // Counts requests, not stored keys: a key sent twice gives 2 here, which searching the list from
  // ServerTutorials would not reveal.
  std::size_t KeysSent(const std::string& key) {
    std::size_t n = 0;
    for (const auto& r : Received("PATCH", "v2/me/tutorial")) n += Field(r, "tutorial-type") == key ? 1 : 0;
    return n;
  }
};

TEST_F(UnlockRecipeTutorialTest, TheWindowsRunInTurnAndTheLastHasTwoPages) {
  EXPECT_TRUE(data_->playingTutorialUnlockRecipeAtLv3);
  EXPECT_EQ(OnNow(), "44");
  ASSERT_TRUE(Typing(View()->DialogOf(44)));
  Press(View()->DialogOf(44));
  EXPECT_EQ(OnNow(), "44") << "a press while typing completes the text";
  EXPECT_EQ(TextOf(View()->DialogOf(44)), TutorialView_UnlockingRecipe::Dialog44Text);
  Press(View()->DialogOf(44));
  for (const char* step : {"45", "46", "47"}) {
    EXPECT_EQ(OnNow(), step);
    // The step is turned into a std::string because comparing two plain character pointers would
    // compare addresses, not letters.
    Press(step == std::string("45")   ? View()->DialogOf(45)
          : step == std::string("46") ? View()->DialogOf(46)
                                      : View()->DialogOf(47));
  }
  EXPECT_EQ(OnNow(), "48");
  engine::ToggleWindow* last = View()->DialogOf(48);
  Press(last);  // completes page A
  EXPECT_EQ(TextOf(last), TutorialView_UnlockingRecipe::Dialog48AText);
  Press(last);  // types page B
  EXPECT_TRUE(Typing(last));
  FinishTyping(last);
  EXPECT_EQ(TextOf(last), TutorialView_UnlockingRecipe::Dialog48BText);
  // Both pages have been typed by now, yet nothing may be sent before the press that closes page
  // B.
  EXPECT_EQ(KeysSent("unlock-recipe"), 0u);
  Press(last);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Showing<TutorialView_UnlockingRecipe>(ViewId::TutorialUnlockingRecipe), nullptr);
  EXPECT_FALSE(data_->playingTutorialUnlockRecipeAtLv3);
  EXPECT_EQ(KeysSent("unlock-recipe"), 1u);
  EXPECT_NE(("," + ServerTutorials() + ",").find(",unlock-recipe,"), std::string::npos);
}

TEST_F(UnlockRecipeTutorialTest, CancellingTheSkipClosesTheQuestionAndConfirmingFinishes) {
  // Leaves the tutorial wherever the cancel puts it. The skip button is switched on first, so the
  // helper can be used again and again from any step.
  const auto skipThenCancel = [&] {
    View()->skipButton->gameObject->SetActive(true);
    PressIn(View()->gameObject, "BtnSkip");
    EXPECT_EQ(OnNow(), "skip");
    PressIn(View()->skipWindow->gameObject, "BtnCancelSkip");
  };
  skipThenCancel();
  EXPECT_EQ(OnNow(), "45") << "from 44 a cancel moves on";
  // Later, the step it interrupted comes back.
  for (int step : {45, 46, 47}) {
    SCOPED_TRACE(step);
    skipThenCancel();
    EXPECT_EQ(OnNow(), std::to_string(step));
    // One press has to be enough to move on after a cancel, since the next pass expects to start
    // one step later: 45, 46, 47 and finally 48.
    Press(View()->DialogOf(step));
  }
  ASSERT_EQ(OnNow(), "48");
  // Page A is typed to its end before the question opens, so the text compared after the cancel is
  // that of a page already completed.
  FinishTyping(View()->DialogOf(48));
  skipThenCancel();
  EXPECT_EQ(OnNow(), "48");
  EXPECT_EQ(TextOf(View()->DialogOf(48)), TutorialView_UnlockingRecipe::Dialog48AText) << "on the page it was on";
  // Five cancels have been made by now, one at 44, three in the loop and one at 48, and none of
  // them may record the tutorial.
  EXPECT_EQ(KeysSent("unlock-recipe"), 0u);

  View()->skipButton->gameObject->SetActive(true);
  PressIn(View()->gameObject, "BtnSkip");
  PressIn(View()->skipWindow->gameObject, "BtnYesSkip");
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(data_->playingTutorialUnlockRecipeAtLv3);
  EXPECT_EQ(KeysSent("unlock-recipe"), 1u);
}

}  // namespace
}  // namespace scenetutorialtest
