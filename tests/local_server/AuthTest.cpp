// Sign-in by e-mailed code, logout and account deletion over real HTTP.
#include "LocalServerFixture.h"

#include "local_server/families/Families.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace localservertest {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(LocalServerTest, SignInByCodeCreatesThePlayerOnce) {
  const Answer sent = Send("POST", "auth/send-email-otp", {{"email", "Mika@Example.org"}});
  ASSERT_EQ(sent.status, 200) << sent.body;
  EXPECT_EQ(sent.code(), 200);
  EXPECT_TRUE(sent.data().is_null());
  const auto code = OutboxCode("mika@example.org");
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(code->size(), 4u);
  EXPECT_EQ(sent.body.find(*code), std::string::npos) << "the code must only reach the outbox";
  EXPECT_NE(ReadFile(dir.path() / "outbox.txt").find("mika@example.org " + *code + "\n"), std::string::npos);
  // The sending is logged, the code never (the line holds nothing after the address).
  std::istringstream log(ReadFile(dir.path() / "server.log"));
  int sentLines = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.find("sign-in code") == std::string::npos) continue;
    ++sentLines;
    const std::string tail = "sign-in code sent to mika@example.org";
    EXPECT_TRUE(line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) << line;
  }
  EXPECT_EQ(sentLines, 1);

  const Answer first = Send("POST", "auth/verify-email-otp", {{"email", "mika@example.org"}, {"otp_token", *code}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.code(), 200);
  const std::string token = first.data().value("accessToken", "");
  EXPECT_EQ(token.size(), 64u);
  const nlohmann::json& user = first.data()["user"];
  EXPECT_TRUE(user.at("is_signup").get<bool>());
  EXPECT_EQ(user.at("email"), "mika@example.org");
  const int id = user.at("id").get<int>();
  EXPECT_GT(id, 0);
  for (const char* list : {"staffs", "customers", "orderable_recipes", "restaurant", "kitchen"}) {
    EXPECT_TRUE(user.contains(list)) << list;
  }

  // The same address in other letter case is the same account.
  const Answer second = SignIn("MIKA@example.ORG");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_FALSE(second.data()["user"].at("is_signup").get<bool>());
  EXPECT_EQ(second.data()["user"].at("id"), id);
  const std::string otherToken = second.data().value("accessToken", "");
  EXPECT_NE(otherToken, token);
  // Both sessions stay valid.
  EXPECT_EQ(Get("me/profile?all=0", token).status, 200);
  EXPECT_EQ(Get("me/profile?all=0", otherToken).status, 200);
}

TEST_F(LocalServerTest, SendCodeRejectsBadAddresses) {
  const Fields cases[] = {
      {},
      {{"email", ""}},
      {{"email", "plainaddress"}},
      {{"email", "@example.org"}},
      {{"email", "a@example"}},
      {{"email", " a@example.org"}},
      {{"email", "a b@example.org"}},
      {{"email", "a@b@example.org"}},
      {{"mail", "a@example.org"}},
  };
  for (const Fields& fields : cases) {
    const Answer answer = Send("POST", "auth/send-email-otp", fields);
    EXPECT_EQ(answer.status, 400) << EncodeForm(fields);
    EXPECT_EQ(answer.code(), 400);
    EXPECT_FALSE(answer.message().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outbox.txt"));
}

TEST_F(LocalServerTest, VerifyAnswersErrorsWithMessagesNeverUnauthenticated) {
  // A 401 here would send the client to its "unauthenticated" view instead of
  // showing the message on the code screen.
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "kai@example.org"}}).status, 200);
  const std::string code = OutboxCode("kai@example.org").value();
  const std::string wrong = code == "0000" ? "1111" : "0000";
  struct Case {
    Fields fields;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{{"email", "kai@example.org"}, {"otp_token", wrong}}, 400, "OTP is incorrect."},
      {{{"email", "kai@example.org"}, {"otp_token", "12a4"}}, 400, "OTP is invalid."},
      {{{"email", "kai@example.org"}, {"otp_token", "123"}}, 400, "OTP is invalid."},
      {{{"email", "kai@example.org"}}, 400, "The otp_token field is required."},
      {{{"otp_token", code}}, 400, "The email field is required."},
      {{{"email", "kai@example"}, {"otp_token", code}}, 400, "Please enter a valid email!"},
      {{{"email", "nobody@example.org"}, {"otp_token", code}}, 400, "OTP is invalid. Please request a new code."},
  };
  for (const Case& c : cases) {
    const Answer answer = Send("POST", "auth/verify-email-otp", c.fields);
    EXPECT_EQ(answer.status, c.status) << EncodeForm(c.fields);
    EXPECT_EQ(answer.code(), c.status);
    EXPECT_EQ(answer.message(), c.message);
    EXPECT_TRUE(answer.data().is_null());
  }
  // One wrong try so far: the right code still signs in.
  const Answer ok = Send("POST", "auth/verify-email-otp", {{"email", "kai@example.org"}, {"otp_token", code}});
  EXPECT_EQ(ok.status, 200) << ok.body;
  // A code works once.
  const Answer again = Send("POST", "auth/verify-email-otp", {{"email", "kai@example.org"}, {"otp_token", code}});
  EXPECT_EQ(again.status, 400);
}

TEST_F(LocalServerTest, TooManyWrongCodesLockTheCodeUntilANewOneIsSent) {
  const std::string email = "ren@example.org";
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", email}}).status, 200);
  const std::string code = OutboxCode(email).value();
  const std::string wrong = code == "9999" ? "8888" : "9999";
  for (int i = 0; i < localserver::kOtpMaxAttempts; ++i) {
    EXPECT_EQ(Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", wrong}}).status, 400) << i;
  }
  const Answer locked = Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", code}});
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.code(), 429);
  EXPECT_EQ(locked.message(), "Too many attempts. Please request a new code.");

  // A new code restarts the tries.
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", email}}).status, 200);
  const std::string fresh = OutboxCode(email).value();
  EXPECT_EQ(Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", fresh}}).status, 200);
}

TEST_F(LocalServerTest, CodesExpireAfterTheirLifetime) {
  std::atomic<std::int64_t> now{1'700'000'000};
  server.SetClock([&now] { return now.load(); });
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "early@example.org"}}).status, 200);
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "late@example.org"}}).status, 200);

  now += localserver::kOtpLifetimeSeconds - 1;
  const Answer early = Send("POST", "auth/verify-email-otp",
                            {{"email", "early@example.org"}, {"otp_token", OutboxCode("early@example.org").value()}});
  EXPECT_EQ(early.status, 200) << early.body;

  now += 1;
  const Answer late = Send("POST", "auth/verify-email-otp",
                           {{"email", "late@example.org"}, {"otp_token", OutboxCode("late@example.org").value()}});
  EXPECT_EQ(late.status, 400);
  EXPECT_EQ(late.message(), "OTP has expired. Please request a new code.");
  server.SetClock(nullptr);
}

TEST_F(LocalServerTest, LogoutEndsOnlyThatSession) {
  const std::string a = TokenFor("sam@example.org");
  const std::string b = TokenFor("sam@example.org");
  const Answer out = Send("POST", "auth/logout", {}, a);
  EXPECT_EQ(out.status, 200) << out.body;
  EXPECT_EQ(out.code(), 200);
  EXPECT_EQ(Get("me/profile?all=0", a).status, 401);
  EXPECT_EQ(Send("POST", "auth/logout", {}, a).status, 401);
  EXPECT_EQ(Get("me/profile?all=0", b).status, 200);
}

TEST_F(LocalServerTest, DeletingTheAccountRemovesThePlayer) {
  const Answer first = SignIn("ola@example.org");
  const std::string token = first.data().value("accessToken", "");
  const int oldId = first.data()["user"].value("id", 0);
  const std::string otherToken = TokenFor("ola@example.org");
  ASSERT_EQ(Send("PATCH", "v2/me/tutorial", {{"tutorial-type", "harvest"}}, token).status, 200);

  const Answer deleted = Send("DELETE", "me", {}, token);
  EXPECT_EQ(deleted.status, 200) << deleted.body;
  EXPECT_EQ(deleted.code(), 200);
  EXPECT_EQ(Get("me/profile?all=0", token).status, 401);
  EXPECT_EQ(Get("me/profile?all=0", otherToken).status, 401);
  EXPECT_EQ(Send("DELETE", "me", {}, token).status, 401);

  // Signing up again makes a new account with a new id and nothing seen.
  const Answer again = SignIn("ola@example.org");
  ASSERT_EQ(again.status, 200);
  const nlohmann::json& user = again.data()["user"];
  EXPECT_TRUE(user.at("is_signup").get<bool>());
  EXPECT_NE(user.at("id").get<int>(), oldId);
  EXPECT_EQ(user.at("tutorials_showed"), "");
}

}  // namespace
}  // namespace localservertest
