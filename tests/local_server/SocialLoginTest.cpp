// Sign-in with an outside account: the stand-in identity service issues
// credentials, and auth/login/social takes only credentials that verify.
#include "LocalServerFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace localservertest {
namespace {

// Gets a credential from the identity service, hands it to the sign-in route together with a
// provider name and user id, and checks which account results or how it is refused. CredentialFor
// and Login are the two halves of that path, and a credential is used up by a successful sign-in,
// so each further sign-in needs a new one. Failed attempts must leave it usable. ServerLog reads
// the log back to show that credentials stay out of it.
class SocialLoginTest : public LocalServerTest {
 protected:
  // A fresh credential of the stand-in provider ("apple", "google",
  // "facebook") for that provider account.
  std::string CredentialFor(const std::string& provider, const std::string& userId) {
    const Answer issued = SendIdentity("identity/" + provider + "/sign-in", {{"user_id", userId}});
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. After a failure the helper still returns, and the test goes on to its own checks.
    EXPECT_EQ(issued.status, 200) << issued.body;
    EXPECT_EQ(issued.data().value("user_id", ""), userId);
    return issued.data().value("credential", "");
  }

  Answer Login(const std::string& provider, const std::string& userId, const std::string& credential) {
    return Send("POST", "auth/login/social",
                {{"provider_id", userId}, {"provider", provider}, {"provider_token", credential}});
  }

  std::string ServerLog() const {
    // Read anew on each call. A log that cannot be opened gives an empty string, in which nothing
    // is ever found.
    std::ifstream in(dir.path() / "server.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SocialLoginTest, AVerifiedCredentialSignsInToTheSameAccountEachTime) {
  const std::string credential = CredentialFor("apple", "001234.apple.user");
  EXPECT_EQ(credential.size(), 64u);

  const Answer first = Login("apple", "001234.apple.user", credential);
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string token = first.data().value("accessToken", "");
  const nlohmann::json& user = first.data()["user"];
  EXPECT_TRUE(user.at("is_signup").get<bool>());
  const int id = user.at("id").get<int>();
  EXPECT_EQ(Get("me/profile?all=0", token).status, 200);

  // A second credential for the same user, as the first is spent. The account is found by provider
  // and user id, so is_signup turns false and the id stays.
  const Answer again = Login("apple", "001234.apple.user", CredentialFor("apple", "001234.apple.user"));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_FALSE(again.data()["user"].at("is_signup").get<bool>());
  EXPECT_EQ(again.data()["user"].at("id").get<int>(), id);

  // Logs name the sign-in, never the credential or the bearer token.
  const std::string log = ServerLog();
  // This find must succeed for the two below to mean anything: it proves the log was really read.
  EXPECT_NE(log.find("signed in with apple (new account)"), std::string::npos);
  EXPECT_EQ(log.find(credential), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(SocialLoginTest, CredentialsThatDoNotVerifyAreRefusedWithoutUnauthenticated) {
  // Four credentials in different states: one left unspent for the end, one of another user, one
  // of another provider, and one spent by the sign-in below.
  const std::string mine = CredentialFor("apple", "victim");
  const std::string attacker = CredentialFor("apple", "attacker");
  const std::string facebook = CredentialFor("facebook", "victim");
  const std::string spent = CredentialFor("facebook", "fb-user");
  ASSERT_EQ(Login("facebook", "fb-user", spent).status, 200);

  struct Case {
    const char* what;
    std::string provider, userId, credential;
    int status;
  };
  // 403 means the request was complete but its credential did not verify; 400 means a field was
  // empty or the provider unknown. None gives 401, the status of a bad bearer token. The made-up
  // value has the usual 64 characters, so its length does not give it away.
  const Case cases[] = {
      {"made up", "apple", "victim", std::string(64, 'a'), 403},
      {"another user's", "apple", "victim", attacker, 403},
      {"another provider's", "apple", "victim", facebook, 403},
      {"used before", "facebook", "fb-user", spent, 403},
      {"missing", "apple", "victim", "", 400},
      {"unknown provider", "github", "victim", mine, 400},
  };
  for (const Case& c : cases) {
    const Answer answer = Login(c.provider, c.userId, c.credential);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.code(), c.status) << c.what;
    EXPECT_FALSE(answer.message().empty()) << c.what;
    EXPECT_TRUE(answer.data().is_null()) << c.what;
  }
  // A bare provider id, as an unchecked client would send it.
  const Answer bare = Send("POST", "auth/login/social", {{"provider_id", "victim"}, {"provider", "apple"}});
  EXPECT_EQ(bare.status, 400);
  EXPECT_EQ(bare.message(), "The provider_token field is required.");

  // None of the refusals spent the victim's own credential.
  EXPECT_EQ(Login("apple", "victim", mine).status, 200);
  EXPECT_EQ(ServerLog().find(mine), std::string::npos);
}

TEST_F(SocialLoginTest, CredentialsExpireAfterTheirLifetime) {
  // Atomic because the server reads the clock while the test moves it.
  std::atomic<std::int64_t> now{1'700'000'000};
  server.SetClock([&now] { return now.load(); });
  // Sent directly, since CredentialFor returns only the credential and the lifetime is needed too.
  const Answer issued = SendIdentity("identity/google/sign-in", {{"user_id", "g-early"}});
  const int lifetime = issued.data().value("expires_in", 0);
  ASSERT_GT(lifetime, 0);
  const std::string early = issued.data().value("credential", "");
  const std::string late = CredentialFor("google", "g-late");

  // Both credentials were issued at the same moment. One second before the lifetime ends the first
  // still works; at exactly the lifetime the second is refused, so the end is exclusive.
  now += lifetime - 1;
  EXPECT_EQ(Login("apple", "g-early", early).status, 200);
  now += 1;
  const Answer expired = Login("apple", "g-late", late);
  EXPECT_EQ(expired.status, 403);
  EXPECT_EQ(expired.message(), "The sign-in could not be verified.");
  // The clock function refers to the local variable now, and the fixture's server outlives this
  // body, so it must let go of it first.
  server.SetClock(nullptr);
}

TEST_F(SocialLoginTest, PlayGamesSignsInUnderTheAppleNameButKeepsItsOwnAccount) {
  // The client names Play Games sign-ins "apple"; the same user id at Apple
  // and at Play Games must still be two players.
  const Answer google = Login("apple", "same-id", CredentialFor("google", "same-id"));
  const Answer apple = Login("apple", "same-id", CredentialFor("apple", "same-id"));
  ASSERT_EQ(google.status, 200) << google.body;
  ASSERT_EQ(apple.status, 200) << apple.body;
  EXPECT_TRUE(google.data()["user"].at("is_signup").get<bool>());
  EXPECT_TRUE(apple.data()["user"].at("is_signup").get<bool>());
  EXPECT_NE(google.data()["user"].at("id"), apple.data()["user"].at("id"));
  // A Play Games credential is no Facebook sign-in.
  EXPECT_EQ(Login("facebook", "same-id", CredentialFor("google", "same-id")).status, 403);
}

TEST_F(SocialLoginTest, TheFacebookGraphAnswersItsTokensOwnerUntilTheTokenIsSpent) {
  const std::string token = CredentialFor("facebook", "10203040");
  struct Case {
    std::string path;
    int status;
  };
  // The token's owner is reachable as "me" or by id, with or without a leading slash or a query;
  // another user's id is refused.
  const Case cases[] = {{"/me?fields=id", 200}, {"/10203040", 200}, {"me", 200}, {"/99999", 400}};
  for (const Case& c : cases) {
    const Answer answer = SendIdentity("identity/facebook/graph", {{"path", c.path}, {"access_token", token}});
    EXPECT_EQ(answer.status, c.status) << c.path << ": " << answer.body;
    if (c.status == 200) EXPECT_EQ(answer.data().value("id", ""), "10203040") << c.path;
  }
  const Answer unknown =
      SendIdentity("identity/facebook/graph", {{"path", "/me"}, {"access_token", CredentialFor("apple", "x")}});
  EXPECT_EQ(unknown.status, 400);
  EXPECT_NE(unknown.message().find("190"), std::string::npos);

  // The graph reads above did not spend the token, or this sign-in would fail.
  ASSERT_EQ(Login("facebook", "10203040", token).status, 200);
  // Spent on the sign-in: the graph reports the expired session (190, 463).
  const Answer spent = SendIdentity("identity/facebook/graph", {{"path", "/10203040"}, {"access_token", token}});
  EXPECT_EQ(spent.status, 400);
  EXPECT_NE(spent.message().find("190"), std::string::npos);
  EXPECT_NE(spent.message().find("463"), std::string::npos);
}

TEST_F(SocialLoginTest, DeletingASocialAccountLetsTheProviderAccountStartAfresh) {
  const Answer first = Login("facebook", "fb-del", CredentialFor("facebook", "fb-del"));
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string token = first.data().value("accessToken", "");
  ASSERT_EQ(Send("DELETE", "me", {}, token).status, 200);

  const Answer again = Login("facebook", "fb-del", CredentialFor("facebook", "fb-del"));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_TRUE(again.data()["user"].at("is_signup").get<bool>());
  // A new id, so nothing kept under the deleted player can come back with the provider account.
  EXPECT_NE(again.data()["user"].at("id"), first.data()["user"].at("id"));
  // Two social players, neither with an address, live side by side.
  EXPECT_EQ(Login("facebook", "fb-other", CredentialFor("facebook", "fb-other")).status, 200);
}

TEST_F(SocialLoginTest, IssuingRefusesUserIdsThatCannotBeStored) {
  // Absent, empty, too long at 129 characters, and holding a line break.
  const Fields cases[] = {{}, {{"user_id", ""}}, {{"user_id", std::string(129, 'x')}}, {{"user_id", "a\nb"}}};
  for (const Fields& fields : cases) {
    EXPECT_EQ(SendIdentity("identity/apple/sign-in", fields).status, 400) << EncodeForm(fields);
  }
}

}  // namespace
}  // namespace localservertest
