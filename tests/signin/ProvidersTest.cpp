// Apple, Play Games and Facebook sign-ins: each ends in a social login that
// carries the provider's credential, and each provider's cancel and error.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/signin/Apple.h"
#include "engine/signin/Facebook.h"
#include "engine/signin/PlayGames.h"
#include "engine/storage/KeyValueStore.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "signin/ByApple.h"
#include "signin/ByGooglePlay.h"
#include "signin/LoginByFacebook.h"
#include "signin/LoginManager.h"
#include "signin/LoginSignUpView.h"
#include "tests/signin/SignInFixture.h"

namespace signintest {
namespace {

namespace apple = engine::signin::apple;
namespace fb = engine::signin::facebook;
using engine::signin::playgames::PlayGamesPlatform;
using GameData::Saver;

// Runs the provider sign-ins with scripted provider answers against a local game server or a
// scripted peer, then checks the social logins received, the stored ids and tokens, the log lines
// and the view on screen. SetUp opens the choice view; the Apple and Play Games objects are
// reached through its login manager, Facebook through its own instance. A test scripts the answers
// first, then taps a button or calls the sign-in directly, and pumps frames until the flow ends
// before it asserts the outcome. Tests that loop over cases share one fixture, so where they count
// logins they clear the received requests per case, and running counters are compared with a value
// taken beforehand.
class ProvidersTest : public SignInTest {
 protected:
  void SetUp() override {
    choice_ = Open<LoginSignUpView>(ViewId::LoginSignUpView);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use choice_
    // without a null check.
    ASSERT_NE(choice_, nullptr);
  }

  // The choice on screen again (the providers live on it).
  void BackToChoice() {
    views_->HideAllAndShow(ViewId::LoginSignUpView);
    eng().RunSeconds(0.5f);
  }

  ByApple* Apple() const { return choice_->loginManager->loginByApple.get(); }
  ByGooglePlay* Google() const { return choice_->loginManager->loginByGooglePlay.get(); }

  // Frames until the flow has settled: nothing in flight and no callback due.
  void Settle() {
    // One idle wait is not enough, because a callback delivered in the frames after it can start
    // the next request: a Facebook log-in leads to a graph call and that to a social login. Each
    // round waits for the traffic and then runs three frames for the callbacks. The number of
    // rounds is fixed, so a flow with a longer chain of requests may need more.
    for (int i = 0; i < 5; ++i) {
      PumpUntilIdle();
      eng().RunFrames(3);
    }
  }

  // The one social login received, with its fields in order.
  void ExpectOneSocialLogin(const std::string& userId, const std::string& provider, const std::string& credential) {
    // The size checks are fatal because the lines below index into the results. They end this
    // helper alone, though, and the calling test goes on after it.
    const auto logins = SocialLogins();
    ASSERT_EQ(logins.size(), 1u);
    ASSERT_EQ(logins[0].fields.size(), 3u);
    EXPECT_EQ(logins[0].fields[0], (std::pair<std::string, std::string>{"provider_id", userId}));
    EXPECT_EQ(logins[0].fields[1], (std::pair<std::string, std::string>{"provider", provider}));
    EXPECT_EQ(logins[0].fields[2].first, "provider_token");
    // An empty credential means the caller does not know the value to expect; the token then just
    // has to be non-empty.
    if (!credential.empty()) EXPECT_EQ(logins[0].fields[2].second, credential);
    EXPECT_FALSE(logins[0].fields[2].second.empty());
  }

  void ExpectNoSecretInLogs(const std::string& secret) {
    // Searching for an empty string matches at position 0 of every line, which would fail each
    // line for the wrong reason, and with no lines at all nothing would be checked.
    ASSERT_FALSE(secret.empty());
    for (const auto& line : Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  // Not owned here; set by SetUp.
  LoginSignUpView* choice_ = nullptr;
};

// ---------------------------------------------------------------- every provider

TEST_F(ProvidersTest, ASignInThatDidNotGoThroughSaysSoAndLeavesEveryChoiceUsable) {
  struct Case {
    const char* name;
    const char* button;
    Provider provider;
    // One Script call is made per entry, in this order. The Play Games case with the server away
    // has a single entry because its quiet attempt already succeeds.
    std::vector<Choice> answers;  // Play Games asks twice: quietly, then by hand
    bool serverAway;              // the game server drops the sign-in
    std::string said;
  };
  const std::string away = APICaller::MESSAGE_NO_CONNECTION;
  const Case cases[] = {
      {"Apple cancelled", "BtnLoginBy_Apple", Provider::Apple, {Choice::Cancel}, false, ByApple::MessageCancelled},
      {"Apple failed", "BtnLoginBy_Apple", Provider::Apple, {Choice::Fail}, false, ByApple::MessageFailed},
      {"Apple, server away", "BtnLoginBy_Apple", Provider::Apple, {Choice::SignIn}, true, away},
      {"Play Games cancelled", "BtnLoginBy_GooglePlay", Provider::Google, {Choice::Cancel, Choice::Cancel}, false,
       ByGooglePlay::MessageCancelled},
      {"Play Games failed", "BtnLoginBy_GooglePlay", Provider::Google, {Choice::Fail, Choice::Fail}, false,
       ByGooglePlay::MessageFailed},
      {"Play Games, server away", "BtnLoginBy_GooglePlay", Provider::Google, {Choice::SignIn}, true, away},
      {"Facebook cancelled", "BtnLoginBy_Facebook", Provider::Facebook, {Choice::Cancel}, false,
       LoginByFacebook::MessageCancelled},
      {"Facebook failed", "BtnLoginBy_Facebook", Provider::Facebook, {Choice::Fail}, false,
       LoginByFacebook::MessageFailed},
      {"Facebook, server away", "BtnLoginBy_Facebook", Provider::Facebook, {Choice::SignIn}, true, away},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the dropped connection injected by an earlier server-away case, which could
    // otherwise decide the outcome of this one.
    server_.ClearFailures();
    if (c.serverAway) {
      localserver::Failure dropped;
      dropped.dropConnection = true;
      server_.InjectFailure("auth/login/social", dropped);
    }
    for (Choice answer : c.answers) Script(c.provider, answer, "away.player");
    // The cases run one after another on the same view without going back to the choice in
    // between, so each tap also relies on the previous case having left the buttons usable.
    Tap(choice_->gameObject, c.button);
    Settle();
    EXPECT_EQ(choice_->txtProblem->text(), c.said);
    EXPECT_EQ(Current(), ViewId::LoginSignUpView);
    EXPECT_TRUE(Apple()->canvasGroup->interactable);
    // The list holds the addresses of the view's button members, hence the double dereference
    // below. Email is included because a failed provider must not block the other ways in either.
    for (const auto* button : {&choice_->btnLoginBy_Apple, &choice_->btnLoginBy_GooglePlay,
                               &choice_->btnLoginBy_Facebook, &choice_->btnLoginBy_Email}) {
      EXPECT_TRUE((*button)->interactable()) << (*button)->gameObject->name;
    }
  }
  // Comes from the "Apple failed" case; a cancel is logged with 1001 instead.
  EXPECT_TRUE(Logged("TheFirstTimeLogin() by Apple error: authorizationErrorCode: 1004"));

  // The next try goes through.
  server_.ClearFailures();
  Script(Provider::Apple, Choice::SignIn, "later.apple");
  Tap(choice_->gameObject, "BtnLoginBy_Apple");
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
}

// ---------------------------------------------------------------- Apple

TEST_F(ProvidersTest, AppleFirstLoginStoresTheIdAndSignsInWithTheIdentityToken) {
  Script(Provider::Apple, Choice::SignIn, "001122.apple");
  Tap(choice_->gameObject, "BtnLoginBy_Apple");
  // Has to be read here, while the sign-in is still under way, since the next line pumps the flow
  // to its end.
  EXPECT_FALSE(Apple()->canvasGroup->interactable);
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey), "001122.apple");
  // The test does not choose the identity token, so it passes no credential and the next line
  // takes the token from the recorded request to search the logs for it.
  ExpectOneSocialLogin("001122.apple", "apple", "");
  ExpectNoSecretInLogs(Field(SocialLogins()[0], "provider_token"));
  // The helper rejects an empty secret, so this also proves that a bearer token was saved.
  ExpectNoSecretInLogs(data_->bearerTokenSaved);
}

// Both outcomes take the same path: the lock goes on as soon as the check starts, comes off when
// Apple answers, and the error code ends up in the log. For a cancel the expected line ends in
// 1001, for a failure in 1004.
TEST_F(ProvidersTest, AppleCancelOrErrorUnlocksTheButtonAndSendsNothing) {
  const std::pair<Choice, int> cases[] = {{Choice::Cancel, 1001}, {Choice::Fail, 1004}};
  for (const auto& [choice, code] : cases) {
    SCOPED_TRACE(code);
    Script(Provider::Apple, choice);
    Apple()->DoAppleSignInChecking();
    EXPECT_FALSE(Apple()->canvasGroup->interactable);
    Settle();
    EXPECT_TRUE(Apple()->canvasGroup->interactable);
    EXPECT_TRUE(Logged("TheFirstTimeLogin() by Apple error: authorizationErrorCode: " + std::to_string(code)));
  }
  EXPECT_TRUE(SocialLogins().empty());
  // The "none" default tells a key that was never written from one holding an empty string, which
  // would come back as "".
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey, "none"), "none");
}

// Any state other than Authorized, and also a failed state lookup (nullopt), must discard the
// quiet route and go through the full login, whose id then replaces the stored one.
TEST_F(ProvidersTest, ASavedAppleIdThatIsNoLongerAuthorizedLogsInAfresh) {
  const std::pair<const char*, std::optional<apple::CredentialState>> cases[] = {
      {"Revoked", apple::CredentialState::Revoked},
      {"NotFound", apple::CredentialState::NotFound},
      {"Transferred", apple::CredentialState::Transferred},
      {"state error", std::nullopt}};
  int n = 0;
  for (const auto& [name, state] : cases) {
    SCOPED_TRACE(name);
    BackToChoice();
    // Without this the logins of earlier cases would still be listed and the wait for exactly one
    // would not mean this case's login.
    server_.ClearReceived();
    // The previous case left its own fresh id in the store, so the old one has to be put back
    // before each check.
    ByApple::StoreAppleUserID("old.apple");
    apple::AppleAuthManager::SetCredentialState("old.apple", state);
    // Numbered per case, from new.apple.0 to new.apple.3, so an id left by an earlier case cannot
    // satisfy the checks below.
    const std::string fresh = "new.apple." + std::to_string(n++);
    Script(Provider::Apple, Choice::SignIn, fresh);
    Apple()->DoAppleSignInChecking();
    ASSERT_TRUE(PumpUntil([&] { return SocialLogins().size() == 1; }));
    Settle();
    EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey), fresh);
    EXPECT_EQ(Field(SocialLogins()[0], "provider_id"), fresh);
    // The counter is never reset between the cases, so zero here means that none of them so far
    // tried the quick login.
    EXPECT_EQ(apple::AppleAuthManager::quickLoginCount(), 0);
  }
}

// With the state Authorized the quick login runs first. It counts as a sign-in when it returns an
// Apple credential with an identifier; an empty identifier, a password credential or an error each
// lead to Apple's sheet.
TEST_F(ProvidersTest, AnAuthorizedAppleIdSignsInQuietlyUnlessTheQuickLoginFails) {
  using Kind = apple::QuickLoginOutcome::Kind;
  struct Case {
    const char* name;
    apple::QuickLoginOutcome outcome;
    bool fullLogin;  // the quick login falls back to Apple's sheet
  };
  const Case cases[] = {
      {"credential", {Kind::AppleId, "kept.apple", {}}, false},
      {"credential without identifier", {Kind::AppleId, "", {}}, true},
      {"password credential", {Kind::Password, "someone", {}}, true},
      {"error", {Kind::Error, "", apple::AuthorizationErrorCode::Failed}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackToChoice();
    server_.ClearReceived();
    ByApple::StoreAppleUserID("kept.apple");
    apple::AppleAuthManager::SetCredentialState("kept.apple", apple::CredentialState::Authorized);
    apple::AppleAuthManager::ScriptQuickLogin(c.outcome);
    // The sheet answers with a different id from the stored one, so the provider_id sent shows
    // which route was taken: kept.apple for the quiet one, sheet.apple for the fallback.
    if (c.fullLogin) Script(Provider::Apple, Choice::SignIn, "sheet.apple");
    // The login counter keeps running across the cases, so each case compares against its own
    // starting value.
    const int sheets = apple::AppleAuthManager::loginCount();
    Apple()->DoAppleSignInChecking();
    ASSERT_TRUE(PumpUntil([&] { return SocialLogins().size() == 1; }));
    Settle();
    EXPECT_EQ(apple::AppleAuthManager::loginCount() - sheets, c.fullLogin ? 1 : 0);
    EXPECT_EQ(Field(SocialLogins()[0], "provider_id"), c.fullLogin ? "sheet.apple" : "kept.apple");
    // A quiet sign-in leaves the stored id as it was.
    EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey), c.fullLogin ? "sheet.apple" : "kept.apple");
  }
  // Left by the last case, whose AuthorizationErrorCode::Failed is logged as 1004.
  EXPECT_TRUE(Logged("AttemptQuickLogin() Failed | code: 1004 | error: "));
}

TEST_F(ProvidersTest, ARefusedAppleSignInUnlocksTheButton) {
  localserver::Failure failure;
  failure.status = 403;
  failure.message = "The sign-in could not be verified.";
  // The failure is meant for a single request, the one social login this test makes.
  failure.count = 1;
  server_.InjectFailure("auth/login/social", failure);
  Script(Provider::Apple, Choice::SignIn, "refused.apple");
  Apple()->DoAppleSignInChecking();
  // The server records a request even when it answers with a refusal, so the wait ends here and
  // Settle then lets the error callback run.
  ASSERT_TRUE(PumpUntil([&] { return SocialLogins().size() == 1; }));
  Settle();
  EXPECT_TRUE(Apple()->canvasGroup->interactable);
  EXPECT_EQ(Current(), ViewId::LoginSignUpView);
  EXPECT_TRUE(Logged("Error api returns: The sign-in could not be verified."));
}

// ---------------------------------------------------------------- Play Games

TEST_F(ProvidersTest, PlayGamesSignsInUnderTheAppleNameWithTheServerCode) {
  Script(Provider::Google, Choice::SignIn, "g-player-1");
  Tap(choice_->gameObject, "BtnLoginBy_GooglePlay");
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  EXPECT_TRUE(Logged("Play Games Detected"));
  EXPECT_TRUE(Logged("Login with Google Play games successful."));
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByGooglePlay::GooglePlayIdKey), "g-player-1");
  // Checked before the token is used as the expected credential, because an empty one would make
  // the helper skip its comparison.
  EXPECT_FALSE(Google()->Token.empty());
  // The provider field sent for Play Games is "apple", and the server code goes out as
  // provider_token.
  ExpectOneSocialLogin("g-player-1", "apple", Google()->Token);
  ExpectNoSecretInLogs(Google()->Token);
}

// A first attempt that does not sign in is followed by exactly one manual attempt, whatever the
// reason was. Only the manual answer decides whether a social login is sent.
TEST_F(ProvidersTest, PlayGamesRetriesByHandOnceAndThenGivesUp) {
  struct Case {
    Choice first, manual;
    bool signsIn;
    const char* logged;
  };
  const Case cases[] = {
      {Choice::Cancel, Choice::SignIn, true, nullptr},
      {Choice::Cancel, Choice::Cancel, false, "Play Games sign-in ended with status Canceled"},
      {Choice::Fail, Choice::Fail, false, "Play Games sign-in ended with status InternalError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged ? c.logged : "manual success");
    BackToChoice();
    server_.ClearReceived();
    const int manual = PlayGamesPlatform::manualAuthenticateCount();
    Script(Provider::Google, c.first);
    Script(Provider::Google, c.manual, "g-manual");
    Google()->SignIn();
    Settle();
    EXPECT_EQ(PlayGamesPlatform::manualAuthenticateCount() - manual, 1);
    // Expected in the successful case too: the error set by the first attempt stays in place after
    // the manual one works.
    EXPECT_EQ(Google()->Error, "Failed to retrieve Google play games authorization code");
    EXPECT_TRUE(Logged("Login Unsuccessful"));
    EXPECT_EQ(SocialLogins().size(), c.signsIn ? 1u : 0u);
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
  }
}

TEST_F(ProvidersTest, WithoutPlayGamesOnlyATellingToastShows) {
  PlayGamesPlatform::SetSupported(false);
  Tap(choice_->gameObject, "BtnLoginBy_GooglePlay");
  Settle();
  EXPECT_EQ(toasts_->messages(), (std::vector<std::string>{"You need to install Google Play app to login"}));
  EXPECT_TRUE(Logged("No Play Games Detected"));
  // Nothing may reach Play Games or the server when the platform is not supported; the flow ends
  // at the toast.
  EXPECT_EQ(PlayGamesPlatform::authenticateCount(), 0);
  EXPECT_TRUE(server_.received().empty());
}

// The id is written independently of the server's answer, so it is found in the store after a 500
// although the player is still on the choice view.
TEST_F(ProvidersTest, ThePlayGamesIdIsStoredWhateverTheServerAnswers) {
  localserver::Failure failure;
  failure.status = 500;
  failure.count = 1;
  server_.InjectFailure("auth/login/social", failure);
  Script(Provider::Google, Choice::SignIn, "g-stored");
  Google()->SignIn();
  ASSERT_TRUE(PumpUntil([&] { return SocialLogins().size() == 1; }));
  Settle();
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByGooglePlay::GooglePlayIdKey), "g-stored");
  EXPECT_EQ(Current(), ViewId::LoginSignUpView);
}

// ---------------------------------------------------------------- Facebook

TEST_F(ProvidersTest, FacebookLogsInReadsItsIdAndSignsInWithTheAccessToken) {
  Script(Provider::Facebook, Choice::SignIn, "10101");
  Tap(choice_->gameObject, "BtnLoginBy_Facebook");
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  EXPECT_EQ(fb::FB::lastPermissions(), (std::vector<std::string>{"public_profile"}));
  EXPECT_TRUE(fb::FB::loginNonces().empty());  // the nonce is for the iOS log-in
  // The saved token serves as the expected credential, which ties what is stored to what was sent.
  const std::string token = Saver::LoadFacebookAccessToken();
  EXPECT_EQ(Saver::LoadFacebookID(), "10101");
  ExpectOneSocialLogin("10101", "facebook", token);
  ExpectNoSecretInLogs(token);
}

TEST_F(ProvidersTest, FacebookCancelAndErrorAreLoggedAndSendNothing) {
  Script(Provider::Facebook, Choice::Cancel);
  Script(Provider::Facebook, Choice::Fail);
  // Each SignIn uses up one scripted answer, the cancel first and the failure second.
  for (int i = 0; i < 2; ++i) {
    LoginByFacebook::Instance()->SignIn();
    Settle();
  }
  EXPECT_TRUE(Logged("--- LoginByFacebook.AuthCallback - Cancel login facebook", engine::LogType::Warning));
  EXPECT_TRUE(Logged("Fb login error: The log-in failed."));
  EXPECT_TRUE(server_.received().empty());
  // Nothing was saved in this test, so the id must still load as empty.
  EXPECT_EQ(Saver::LoadFacebookID(), "");
}

TEST_F(ProvidersTest, AStoredFacebookTokenGoesInAHeaderAndASpentOneLogsInAgain) {
  Script(Provider::Facebook, Choice::SignIn, "20202");
  LoginByFacebook::Instance()->SignIn();
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  const std::string spent = Saver::LoadFacebookAccessToken();

  // The stored token was spent on that sign-in: the graph refuses it, and a
  // fresh log-in signs in again with a new token.
  BackToChoice();
  Script(Provider::Facebook, Choice::SignIn, "20202");
  LoginByFacebook::Instance()->SignIn();
  // The received requests are not cleared after the first sign-in, so the second login makes two
  // and sits at index 1 below.
  ASSERT_TRUE(PumpUntil([&] { return SocialLogins().size() == 2; }));
  Settle();
  // A repeated sign-in of the same account leads to the video, while the first one led to the
  // story's beginning.
  EXPECT_EQ(Current(), ViewId::EnterGameVideo);
  const std::string fresh = Saver::LoadFacebookAccessToken();
  EXPECT_NE(fresh, spent);
  EXPECT_EQ(Field(SocialLogins()[1], "provider_token"), fresh);

  const auto& calls = fb::FB::graphCalls();
  ASSERT_EQ(calls.size(), 3u);  // /me, the stored id, /me
  // The stored id is looked up by its own path and the stored token travels in the Authorization
  // header, as the sole header of the call.
  EXPECT_EQ(calls[1].path, "/20202");
  EXPECT_EQ(calls[1].headers, (fb::Headers{{"Authorization", "Bearer " + spent}}));
  // No token in any path or query, the graph's or the server's.
  for (const std::string& token : {spent, fresh}) {
    for (const auto& call : calls) EXPECT_EQ(call.path.find(token), std::string::npos) << call.path;
    for (const auto& r : server_.received()) {
      EXPECT_EQ(r.path.find(token), std::string::npos) << r.path;
      EXPECT_EQ(r.query.find(token), std::string::npos) << r.query;
    }
  }
}

// An id alone is not enough to ask the graph for the stored account. The first graph call is
// therefore /me?fields=id after a full log-in, not /30303 as it would be with a saved token.
TEST_F(ProvidersTest, AStoredFacebookIdWithoutItsTokenRunsTheFullLogIn) {
  Saver::SaveFacebookID("30303");
  Script(Provider::Facebook, Choice::SignIn, "30303");
  LoginByFacebook::Instance()->SignIn();
  ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  EXPECT_EQ(fb::FB::loginCount(), 1);
  ASSERT_FALSE(fb::FB::graphCalls().empty());
  EXPECT_EQ(fb::FB::graphCalls()[0].path, "/me?fields=id");
}

TEST_F(ProvidersTest, AFacebookAnswerWithoutAnIdStopsAfterKeepingTheToken) {
  // A graph that answers without an id, as the local server never does.
  servertest::ScriptedPeer peer;
  peer.ScriptData("identity/facebook/sign-in", R"({"user_id":"40404","credential":"peer-token"})");
  peer.ScriptData("identity/facebook/graph", R"({"id":""})");
  UsePeer(peer);
  // A known value that must survive: it shows that an empty id from the graph neither overwrites
  // the stored one nor is sent on to the game server.
  Saver::SaveFacebookID("earlier");
  Script(Provider::Facebook, Choice::SignIn, "40404");
  LoginByFacebook::Instance()->CallFbLogin();
  Settle();
  // The token is saved before the id is known, so it stays even though the flow stops at the
  // graph's answer.
  EXPECT_EQ(Saver::LoadFacebookAccessToken(), "peer-token");
  EXPECT_EQ(Saver::LoadFacebookID(), "earlier");
  for (const auto& r : peer.received()) EXPECT_EQ(r.target.find("auth/login/social"), std::string::npos);
}

TEST_F(ProvidersTest, EveryIosFacebookLogInGetsAFreshNonce) {
  // Has to be set before SignIn, because on other platforms the log-in records no nonce.
  engine::AppFacts::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  // A cancel is enough here, since the nonce is handed over with the log-in request, before any
  // answer comes back.
  Script(Provider::Facebook, Choice::Cancel);
  Script(Provider::Facebook, Choice::Cancel);
  LoginByFacebook::Instance()->SignIn();
  Settle();
  LoginByFacebook::Instance()->SignIn();
  Settle();
  const auto& nonces = fb::FB::loginNonces();
  ASSERT_EQ(nonces.size(), 2u);
  EXPECT_NE(nonces[0], nonces[1]);
  for (const std::string& nonce : nonces) {
    EXPECT_EQ(nonce.size(), LoginByFacebook::NonceLength);
    // Accepts lowercase hex digits alone, so together with the length check this fixes the nonce's
    // whole format.
    EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << nonce;
  }
}

TEST_F(ProvidersTest, TheFacebookSdkStopsTheGameWhileItsScreensCoverIt) {
  // A time scale of zero stops scaled game time while the SDK's screen is in front; showing the
  // game again must restore it to 1.
  fb::FB::SetGameShown(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  fb::FB::SetGameShown(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Logged("--- LoginByFacebook.ActivateApp() success ---"));
  EXPECT_EQ(fb::FB::activateCount(), 1);
}

// ---------------------------------------------------------------- the choice and the server

TEST_F(ProvidersTest, TheChoiceShowsThePlatformsButtonAndLocksOnlyForEmail) {
  struct Case {
    engine::RuntimePlatform platform;
    bool apple, google;
  };
  // Android hides the Apple button and iOS the Play Games one, while the Linux player keeps both.
  const Case cases[] = {{engine::RuntimePlatform::Android, false, true},
                        {engine::RuntimePlatform::IPhonePlayer, true, false},
                        {engine::RuntimePlatform::LinuxPlayer, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToString(c.platform));
    engine::AppFacts::SetPlatform(c.platform);
    // The previous platform may have hidden a button. Turning both on first makes the state
    // checked below the work of this Initialize call: Android hides Apple's button, which iOS then
    // needs to show.
    choice_->btnLoginBy_Apple->gameObject->SetActive(true);
    choice_->btnLoginBy_GooglePlay->gameObject->SetActive(true);
    choice_->Initialize({});
    EXPECT_EQ(choice_->btnLoginBy_Apple->gameObject->activeSelf(), c.apple);
    EXPECT_EQ(choice_->btnLoginBy_GooglePlay->gameObject->activeSelf(), c.google);
  }
  // Ends the platform override from the loop before the email path is tried.
  engine::AppFacts::ResetPlatform();
  Tap(choice_->gameObject, "BtnLoginBy_Email");
  for (auto* b : {&choice_->btnLoginBy_Facebook, &choice_->btnLoginBy_Apple, &choice_->btnLoginBy_GooglePlay,
                  &choice_->btnLoginBy_Email}) {
    // Read before the half second below has run, so all four choices must lock at the tap itself
    // and not once the email view has opened.
    EXPECT_FALSE((*b)->interactable());
  }
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Current(), ViewId::EnterEmailView);
}

TEST_F(ProvidersTest, TheServerRefusesASocialLoginWithAWrongOrMissingCredential) {
  struct Case {
    const char* what;
    std::string credential;
    int status;
  };
  // A well-filled but wrong credential is refused with 403, an empty one with 400, so the two
  // mistakes stay distinguishable to the caller.
  const Case cases[] = {{"wrong", std::string(64, 'f'), 403}, {"missing", "", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both callbacks write to these locals by reference, so the iteration must not end normally
    // before one of them has run. Zero means no failure has been reported yet.
    int failedWith = 0;
    bool succeeded = false;
    api_->LoginBySocialAccount(
        "victim.apple", "apple", c.credential, [&] { succeeded = true; },
        [&](int code, const std::string&) { failedWith = code; });
    // Waits for either callback, so a login that wrongly succeeds fails at the next check at once
    // rather than by running out of time.
    ASSERT_TRUE(PumpUntil([&] { return failedWith != 0 || succeeded; }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failedWith, c.status);
    // A refused login must leave no session behind.
    EXPECT_TRUE(data_->bearerTokenSaved.empty());
  }
  EXPECT_EQ(Current(), ViewId::LoginSignUpView);
}

}  // namespace
}  // namespace signintest
