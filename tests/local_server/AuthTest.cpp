// Sign-in by e-mailed code, logout and account deletion over real HTTP.
#include "LocalServerFixture.h"

#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"


#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace localservertest {
namespace {

// Drives the sign-in flow against a running server and checks both the answers and the files left
// in its data folder. Most tests follow one path: ask for a code, pick it out of outbox.txt, trade
// it for an access token, then use that token on requests that need a session. Limits, locks and
// lifetimes are tested by moving a fake clock forward, so those tests depend on the exact order of
// sends, guesses and time steps. Tests that need other limits restart the server with their own
// settings, and the database is opened directly only while the server is stopped.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(LocalServerTest, SignInByCodeCreatesThePlayerOnce) {
  // The address goes in with capitals and is looked up in the outbox in small letters, so this
  // also checks that the server lowers the case before it stores or sends anything.
  const Answer sent = Send("POST", "auth/send-email-otp", {{"email", "Mika@Example.org"}});
  ASSERT_EQ(sent.status, 200) << sent.body;
  EXPECT_EQ(sent.code(), 200);
  EXPECT_TRUE(sent.data().is_null());
  const auto code = OutboxCode("mika@example.org");
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(code->size(), 4u);
  EXPECT_EQ(sent.body.find(*code), std::string::npos) << "the code must only reach the outbox";
  // Pins the outbox line format: address, one space, code, newline.
  EXPECT_NE(ReadFile(dir.path() / "outbox.txt").find("mika@example.org " + *code + "\n"), std::string::npos);
  // The sending is logged, the code never (the line holds nothing after the address).
  std::istringstream log(ReadFile(dir.path() / "server.log"));
  // Counts the matching lines as well as checking them, since a log with no such line would
  // otherwise pass the loop without a single check.
  int sentLines = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.find("sign-in code") == std::string::npos) continue;
    ++sentLines;
    const std::string tail = "sign-in code sent to mika@example.org";
    // The size test must come first: on a shorter line the subtraction would wrap around and
    // compare would throw. Matching the end of the line proves that nothing, such as the code,
    // follows the address.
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
  // Only the presence of these keys is checked here, not their contents.
  for (const char* list : {"staffs", "customers", "orderable_recipes", "restaurant", "kitchen"}) {
    EXPECT_TRUE(user.contains(list)) << list;
  }

  // The same address in other letter case is the same account.
  const Answer second = SignIn("MIKA@example.ORG");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_FALSE(second.data()["user"].at("is_signup").get<bool>());
  EXPECT_EQ(second.data()["user"].at("id"), id);
  const std::string otherToken = second.data().value("accessToken", "");
  // Each sign-in gets a token of its own; the second does not hand out or replace the first.
  EXPECT_NE(otherToken, token);
  // Both sessions stay valid.
  EXPECT_EQ(Get("me/profile?all=0", token).status, 200);
  EXPECT_EQ(Get("me/profile?all=0", otherToken).status, 200);
}

TEST_F(LocalServerTest, SendCodeRejectsBadAddresses) {
  // The cases cover a missing field, an empty one, a misspelt field name, and addresses with no at
  // sign, no local part, no dot in the domain, spaces or two at signs.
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
  // No file at all proves that none of the refused requests got as far as sending a code.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outbox.txt"));
}

TEST_F(LocalServerTest, VerifyAnswersErrorsWithMessagesNeverUnauthenticated) {
  // A 401 here would send the client to its "unauthenticated" view instead of
  // showing the message on the code screen.
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "kai@example.org"}}).status, 200);
  const std::string code = OutboxCode("kai@example.org").value();
  // The real code is random to the test, so the wrong one is picked to differ from it: 0000
  // normally, 1111 when the code happens to be 0000.
  const std::string wrong = code == "0000" ? "1111" : "0000";
  struct Case {
    Fields fields;
    int status;
    const char* message;
  };
  // Only the first case is a well-formed guess at a code that is pending for its address. The
  // others fail on the shape of the input, a missing field or an address with no code, and each
  // has its own message.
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
    // The code in the answer's body has to agree with the HTTP status.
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

// Guessing a four-digit code: wrong codes count for the address across
// every code sent to it, so asking for a new code does not restart them.
class CodeGuessTest : public ClockedServerTest {
 protected:
  Answer SendCode(const std::string& email) { return Send("POST", "auth/send-email-otp", {{"email", email}}); }
  Answer Verify(const std::string& email, const std::string& code) {
    return Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", code}});
  }
  // Gives a well-formed code that is certain to differ from the newest one in the outbox, so the
  // server counts it as a wrong guess and does not reject it for its shape.
  std::string WrongCode(const std::string& email) {
    return OutboxCode(email).value_or("") == "0000" ? "1111" : "0000";
  }
  // A new code and `count` wrong guesses at it; the last answer.
  Answer GuessWrong(const std::string& email, int count) {
    // Sending has to succeed first, so this helper cannot be used while the address is locked.
    // Each call also invalidates whatever code the test held before.
    EXPECT_EQ(SendCode(email).status, 200);
    Answer last;
    for (int i = 0; i < count; ++i) last = Verify(email, WrongCode(email));
    return last;
  }
};

TEST_F(CodeGuessTest, WrongCodesCountAcrossResendsAndLockTheAddress) {
  const std::string email = "ren@example.org";
  // Taken from the server's defaults, so the guess counts below follow the setting if it changes.
  const int most = static_cast<int>(defaults.otpMaxWrongGuesses);
  // All but one allowed wrong guess on the first code, then a new code.
  EXPECT_EQ(GuessWrong(email, most - 2).message(), "OTP is incorrect.");
  // The count stands at most - 2 here and the new code must not reset it. The next wrong guess
  // makes it most - 1 and is still just incorrect; the one after reaches most and locks the
  // address.
  ASSERT_EQ(SendCode(email).status, 200);
  EXPECT_EQ(Verify(email, WrongCode(email)).message(), "OTP is incorrect.");
  const Answer locked = Verify(email, WrongCode(email));
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.code(), 429);
  EXPECT_EQ(locked.message(), "Too many wrong codes for this address. Please try again in 15 minutes.");

  // While locked nothing gets through: not the right code, not a new one.
  const std::string right = OutboxCode(email).value();
  EXPECT_EQ(Verify(email, right).status, 429);
  const Answer resend = SendCode(email);
  EXPECT_EQ(resend.status, 429);
  EXPECT_EQ(resend.message(), locked.message());
  // The lock lasts 900 seconds and 841 have passed, leaving 59. The message rounds up, so it says
  // 1 minute and never 0.
  now += 14 * 60 + 1;
  EXPECT_EQ(SendCode(email).message(), "Too many wrong codes for this address. Please try again in 1 minute.");

  // After the lock a new code works; the code guessed at does not.
  now += 60;
  EXPECT_EQ(Verify(email, right).status, 400);
  ASSERT_EQ(SendCode(email).status, 200);
  EXPECT_EQ(Verify(email, OutboxCode(email).value()).status, 200);
  // Signing in forgets the wrong codes: the next ones count from nought.
  EXPECT_EQ(GuessWrong(email, most - 1).status, 400);
  EXPECT_EQ(Verify(email, OutboxCode(email).value()).status, 200);
}

TEST_F(CodeGuessTest, EachLockLastsTwiceAsLongUntilAQuietTimeForgetsThem) {
  const std::string email = "kim@example.org";
  const int most = static_cast<int>(defaults.otpMaxWrongGuesses);
  // Each wait doubles from 15 minutes up to a ceiling of a day: 57600 doubled would be 115200, but
  // the table stays at 86400. The ninth entry repeats the eighth to show that the ceiling holds.
  // The wording changes from minutes to hours above 3600 seconds.
  const struct {
    std::int64_t lockSeconds;
    const char* wait;
  } locks[] = {{900, "in 15 minutes"}, {1800, "in 30 minutes"}, {3600, "in 60 minutes"},
               {7200, "in 2 hours"},   {14400, "in 4 hours"},   {28800, "in 8 hours"},
               {57600, "in 16 hours"}, {86400, "in 24 hours"},  {86400, "in 24 hours"}};
  for (const auto& lock : locks) {
    const Answer answer = GuessWrong(email, most);
    EXPECT_EQ(answer.status, 429) << lock.wait;
    EXPECT_EQ(answer.message(), std::string("Too many wrong codes for this address. Please try again ") + lock.wait + ".");
    // Steps exactly to the end of the lock. The next round starts by sending a code, which must
    // succeed, so a lock no longer holds at its last second.
    now += lock.lockSeconds;
  }
  // A day without wrong codes after the last lock: the next lock is short again.
  now += defaults.otpWrongGuessMemorySeconds;
  EXPECT_EQ(GuessWrong(email, most).message(), "Too many wrong codes for this address. Please try again in 15 minutes.");
}

TEST_F(CodeGuessTest, ALockHoldsForOneAddressOnly) {
  EXPECT_EQ(GuessWrong("one@example.org", static_cast<int>(defaults.otpMaxWrongGuesses)).status, 429);
  ASSERT_EQ(SendCode("two@example.org").status, 200);
  EXPECT_EQ(Verify("two@example.org", OutboxCode("two@example.org").value()).status, 200);
}

// Sends are counted in a sliding window of 600 seconds, with at most two for an address and three
// for a client. All requests of a test come from the same client.
TEST_F(ClockedServerTest, SendingCodesIsLimitedPerAddressAndPerClient) {
  localserver::ServerSettings settings;
  settings.otpMaxSendsPerAddress = 2;
  settings.otpMaxSendsPerClient = 3;
  settings.otpSendWindowSeconds = 600;
  RestartWith(settings);
  const auto send = [this](const std::string& email) { return Send("POST", "auth/send-email-otp", {{"email", email}}); };

  ASSERT_EQ(send("a@example.org").status, 200);
  now += 60;
  ASSERT_EQ(send("a@example.org").status, 200);
  const std::string lastCode = OutboxCode("a@example.org").value();
  now += 60;
  // Two minutes after the first send. That send leaves the window at 600 seconds, so the wait is
  // 480 seconds, or 8 minutes. The capital letter shows that letter case does not open a second
  // allowance.
  const Answer address = send("A@example.org");
  EXPECT_EQ(address.status, 429);
  EXPECT_EQ(address.message(), "Too many codes were asked for this address. Please try again in 8 minutes.");
  EXPECT_EQ(OutboxCode("a@example.org"), lastCode) << "no code was sent";

  // Across addresses, one client may ask for so many.
  ASSERT_EQ(send("b@example.org").status, 200);
  const Answer client = send("c@example.org");
  EXPECT_EQ(client.status, 429);
  EXPECT_EQ(client.message(), "Too many codes were asked for on this device. Please try again in 8 minutes.");
  EXPECT_FALSE(OutboxCode("c@example.org").has_value());

  // The window moves on: the first send has left it.
  now += 8 * 60;
  EXPECT_EQ(send("c@example.org").status, 200);
  EXPECT_EQ(send("a@example.org").status, 429) << "the client's limit again";
}

TEST_F(LocalServerTest, PendingCodesAreKeptAsSaltedHashes) {
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "hash@example.org"}}).status, 200);
  const std::string code = OutboxCode("hash@example.org").value();
  // The server is stopped so that the test can open the database file itself. The block below
  // closes the statements and the connection again before the restart.
  server.Stop();
  {
    localserver::Database db;
    db.Open(dir.path() / "kavra.db");
    std::vector<std::string> columns;
    // Compares the whole column list, so adding a column that holds the code itself would fail
    // here.
    auto names = db.Prepare("SELECT name FROM pragma_table_info('otp_codes') ORDER BY cid");
    while (names.Step()) columns.push_back(names.Text(0));
    EXPECT_EQ(columns, (std::vector<std::string>{"email", "salt", "code_hash", "expires_at"}));
    auto row = db.Prepare("SELECT salt, code_hash FROM otp_codes WHERE email = 'hash@example.org'");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Text(0).size(), 32u);
    const std::string hash = row.Text(1);
    EXPECT_EQ(hash.size(), 64u);
    // Four digits give only ten thousand codes, so a hash without the salt would match a short
    // precomputed list.
    EXPECT_NE(hash, localserver::Sha256Hex(code)) << "an unsalted hash";
  }
  Restart();
  // The pending code lives in the database and not in memory, so it still works after a restart.
  EXPECT_EQ(Send("POST", "auth/verify-email-otp", {{"email", "hash@example.org"}, {"otp_token", code}}).status, 200);
}

TEST_F(LocalServerTest, TheOutboxKeepsOnlyTheNewestLines) {
  localserver::ServerSettings settings;
  settings.outboxMaxLines = 2;
  RestartWith(settings);
  for (const char* email : {"first@example.org", "second@example.org", "third@example.org"}) {
    ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", email}}).status, 200) << email;
  }
  const std::string outbox = ReadFile(dir.path() / "outbox.txt");
  // Each entry ends in one newline, so counting newlines counts entries. Three sends with a limit
  // of two push out the oldest.
  EXPECT_EQ(std::count(outbox.begin(), outbox.end(), '\n'), 2) << outbox;
  EXPECT_FALSE(OutboxCode("first@example.org").has_value());
  const std::string third = OutboxCode("third@example.org").value();
  EXPECT_EQ(Send("POST", "auth/verify-email-otp", {{"email", "third@example.org"}, {"otp_token", third}}).status, 200);
}

TEST_F(LocalServerTest, CodesExpireAfterTheirLifetime) {
  std::atomic<std::int64_t> now{1'700'000'000};
  server.SetClock([&now] { return now.load(); });
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "early@example.org"}}).status, 200);
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "late@example.org"}}).status, 200);

  // Both codes were sent at the same clock time. One second before the lifetime ends a code is
  // still good; at exactly the lifetime, one second later, it has expired.
  now += localserver::ServerSettings{}.otpLifetimeSeconds - 1;
  const Answer early = Send("POST", "auth/verify-email-otp",
                            {{"email", "early@example.org"}, {"otp_token", OutboxCode("early@example.org").value()}});
  EXPECT_EQ(early.status, 200) << early.body;

  now += 1;
  const Answer late = Send("POST", "auth/verify-email-otp",
                           {{"email", "late@example.org"}, {"otp_token", OutboxCode("late@example.org").value()}});
  EXPECT_EQ(late.status, 400);
  EXPECT_EQ(late.message(), "OTP has expired. Please request a new code.");
  // The clock function refers to the local variable now, so it has to be taken off the server
  // before this test returns and the variable is gone.
  server.SetClock(nullptr);
}

TEST_F(LocalServerTest, LogoutEndsOnlyThatSession) {
  // Two sign-ins of one account give two sessions, which lets the test tell ending a session from
  // ending all of the account's sessions.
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
  // Leaves a mark on the old account, so that the empty tutorial list at the end shows the data
  // was removed and not picked up again.
  ASSERT_EQ(Send("PATCH", "v2/me/tutorial", {{"tutorial-type", "harvest"}}, token).status, 200);

  const Answer deleted = Send("DELETE", "me", {}, token);
  EXPECT_EQ(deleted.status, 200) << deleted.body;
  EXPECT_EQ(deleted.code(), 200);
  EXPECT_EQ(Get("me/profile?all=0", token).status, 401);
  // Deletion ends the other sessions too, unlike a logout.
  EXPECT_EQ(Get("me/profile?all=0", otherToken).status, 401);
  EXPECT_EQ(Send("DELETE", "me", {}, token).status, 401);

  // Signing up again makes a new account with a new id and nothing seen.
  const Answer again = SignIn("ola@example.org");
  ASSERT_EQ(again.status, 200);
  const nlohmann::json& user = again.data()["user"];
  EXPECT_TRUE(user.at("is_signup").get<bool>());
  // The old id is not given out again, so anything that still refers to it cannot land on the new
  // account.
  EXPECT_NE(user.at("id").get<int>(), oldId);
  EXPECT_EQ(user.at("tutorials_showed"), "");
}

}  // namespace
}  // namespace localservertest
