// View 60000: a rejected bearer token brings the player back to sign-in
// with the tokens deleted and the player data reset.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "server/Saver.h"
#include "signin/ByApple.h"
#include "signin/ReturnToSignIn.h"
#include "signin/UnauthenticatedView.h"
#include "tests/signin/SignInFixture.h"

namespace signintest {
namespace {

using GameData::Saver;

class UnauthenticatedTest : public SignInTest {
 protected:
  // A signed-in player with every sign-in value stored, whose token the
  // server then stops accepting.
  void SignedInPlayerWithStaleToken() {
    SignIn("stale@example.org");
    Saver::SaveToken(data_->bearerTokenSaved);
    Saver::SaveFacebookID("50505");
    Saver::StoreFbAccessToken("stored-facebook-token");
    ByApple::StoreAppleUserID("kept.apple");
    data_->userID = 77;
    data_->shell = 1234;
    data_->bearerTokenSaved = "not-a-token-the-server-knows";
  }
};

TEST_F(UnauthenticatedTest, ARejectedTokenReturnsToSignInWithTokensDeletedAndDataReset) {
  SignedInPlayerWithStaleToken();
  bool called = false;
  api_->GetProfile_All([&] { called = true; }, [&] { called = true; });
  ASSERT_TRUE(PumpUntil([&] {
    auto* view = views_->GetView(ViewId::UnauthenticatedView);
    return view != nullptr && view->gameObject->activeSelf();
  }));
  EXPECT_FALSE(called);

  // Two seconds of notice first: nothing is reset yet.
  eng().RunSeconds(1.8f);
  EXPECT_NE(Current(), ViewId::LoginSignUpView);
  EXPECT_EQ(Saver::LoadFacebookID(), "50505");
  EXPECT_EQ(data_->userID, 77);

  ASSERT_TRUE(PumpUntil([&] { return Current() == ViewId::LoginSignUpView; }, 120));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Login_Register");
  EXPECT_EQ(Saver::LoadToken(), "");
  EXPECT_EQ(Saver::LoadFacebookID(), "");
  EXPECT_EQ(Saver::LoadFacebookAccessToken(), "");
  // Only the tokens go; other stored values stay.
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey), "kept.apple");
  EXPECT_EQ(data_->userID, 0);
  EXPECT_EQ(data_->shell, 0);
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(views_->GetView(ViewId::UnauthenticatedView)->gameObject->activeSelf());
}

TEST_F(UnauthenticatedTest, SeveralRejectedRequestsReturnOnce) {
  SignedInPlayerWithStaleToken();
  int loads = 0;
  engine::SceneManager::RegisterScene("Login_Register", [&loads](engine::Scene&) { ++loads; });
  for (int i = 0; i < 3; ++i) api_->GetProfile_Minimum(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Current() == ViewId::LoginSignUpView; }, 400));
  eng().RunSeconds(3.0f);
  EXPECT_EQ(loads, 1);

  // A later rejection returns again.
  data_->bearerTokenSaved = "still-not-a-token";
  api_->GetProfile_Minimum(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return loads == 2; }, 400));
}

TEST_F(UnauthenticatedTest, APlayerSentBackAnotherWayAndSignedInAgainDuringTheNoticeStaysIn) {
  SignedInPlayerWithStaleToken();
  int loads = 0;
  engine::SceneManager::RegisterScene("Login_Register", [&loads](engine::Scene&) { ++loads; });
  api_->GetProfile_Minimum(nullptr);
  auto noticeShown = [&] {
    auto* view = views_->GetView(ViewId::UnauthenticatedView);
    return view != nullptr && view->gameObject->activeSelf();
  };
  ASSERT_TRUE(PumpUntil(noticeShown));

  // Meanwhile the logout brought the player back and they signed in again.
  SignIn::ReturnToSignIn(true);
  ASSERT_TRUE(PumpUntil([&] { return loads == 1 && Current() == ViewId::LoginSignUpView; }));
  SignIn("again@example.org");
  const std::string session = data_->bearerTokenSaved;
  ASSERT_FALSE(session.empty());

  eng().RunSeconds(3.0f);
  EXPECT_EQ(loads, 1) << "the notice's return is not made a second time";
  EXPECT_EQ(data_->bearerTokenSaved, session);
  EXPECT_FALSE(noticeShown());

  // A rejection of the new session still returns.
  data_->bearerTokenSaved = "rejected-again";
  api_->GetProfile_Minimum(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return loads == 2; }, 400));
}

}  // namespace
}  // namespace signintest
