// The splash: it forgets the previous player and, when its animation has
// ended, goes on to sign-in or to the entry loading by the saved token.
#include <gtest/gtest.h>

#include <string>

#include "entry/Loading_Splash.h"
#include "server/Saver.h"
#include "tests/entry/EntryFixture.h"

namespace {

using entrytest::EntryTest;

class SplashTest : public EntryTest {
 protected:
  SplashTest() { StandIn(ViewId::EnterGameVideo); }
};

TEST_F(SplashTest, WhenItsAnimationEndsTheSavedTokenChoosesSignInOrEntry) {
  struct Case {
    bool tokenSaved;
    ViewId next;
    ViewId notShown;
  };
  for (const Case c : {Case{false, ViewId::LoginSignUpView, ViewId::EnterGameVideo},
                       Case{true, ViewId::EnterGameVideo, ViewId::LoginSignUpView}}) {
    SCOPED_TRACE(c.tokenSaved ? "token saved" : "no token");
    entrytest::StandInView::shown.clear();
    if (c.tokenSaved) GameData::Saver::SaveToken("saved-token");
    else GameData::Saver::DeleteAllLoginTokens();
    // What a previous player left in memory goes, a stale token included.
    data_->bearerTokenSaved = "stale-token";
    data_->userID = 99;

    views_->HideAllAndShow(ViewId::Loading_Splash);
    EXPECT_EQ(data_->bearerTokenSaved, c.tokenSaved ? "saved-token" : "");
    EXPECT_EQ(data_->userID, 0);

    eng().RunSeconds(1.5f);
    EXPECT_EQ(StandInShown(c.next), 0) << "the splash animation still plays";
    eng().RunSeconds(1.0f);
    EXPECT_EQ(StandInShown(c.next), 1);
    EXPECT_EQ(StandInShown(c.notShown), 0);
    EXPECT_FALSE(Find<Loading_Splash>()->gameObject->activeSelf()) << "hidden with the others";
    views_->HideAll();
    eng().RunFrames(2);
  }
}

}  // namespace
