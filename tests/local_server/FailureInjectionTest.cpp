// Failures armed in-process: forced statuses and envelope codes, malformed
// bodies, delays and dropped connections.
#include "LocalServerFixture.h"

#include <chrono>

namespace localservertest {
namespace {

using localserver::Failure;
using SteadyClock = std::chrono::steady_clock;

// The token is obtained before a test arms its failures, so a "*" pattern or a forced status
// cannot spoil the sign-in.
class FailureInjectionTest : public LocalServerTest {
 protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    token = TokenFor("faulty@example.org");
  }
  std::string token;
};

// The default count of -1 keeps the failure playing until ClearFailures or the end of the run; a
// positive count is used up by one for each request it takes.
Failure WithStatus(int status, int count = -1) {
  Failure failure;
  failure.status = status;
  failure.count = count;
  return failure;
}

TEST_F(FailureInjectionTest, ForcedStatusesAndCodesReplaceTheAnswer) {
  struct Case {
    Failure failure;
    int status;
    int code;
  };
  Failure boom = WithStatus(500);
  boom.message = "Boom";
  Failure codeOnly;
  codeOnly.code = 401;
  Failure both = WithStatus(200);
  both.code = 400;
  // A status given alone is also used as the envelope code (404 gives 404 and 404). A code given
  // alone leaves HTTP at 200, and when both are set each goes to its own place.
  const Case cases[] = {{boom, 500, 500}, {codeOnly, 200, 401}, {both, 200, 400}, {WithStatus(404), 404, 404}};
  for (const Case& c : cases) {
    // Needed because these failures repeat and an earlier one wins: without it the first case
    // would go on answering for all the later ones.
    server.ClearFailures();
    server.InjectFailure("me/profile", c.failure);
    // The armed pattern has no query, yet it must match this request with one.
    const Answer answer = Get("me/profile?all=0", token);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.code(), c.code);
    EXPECT_EQ(answer.message(), c.failure.message);
    EXPECT_TRUE(answer.data().is_null());
    // Other paths answer normally; the failure repeats until cleared.
    EXPECT_EQ(Get("configs", token).status, 200);
    EXPECT_EQ(Get("me/profile?all=0", token).status, c.status);
  }
  server.ClearFailures();
  EXPECT_EQ(Get("me/profile?all=0", token).code(), 200);
}

TEST_F(FailureInjectionTest, CountLimitsHowOftenAFailurePlays) {
  server.InjectFailure("configs", WithStatus(503, 2));
  EXPECT_EQ(Get("configs", token).status, 503);
  EXPECT_EQ(Get("configs", token).status, 503);
  EXPECT_EQ(Get("configs", token).status, 200);
}

TEST_F(FailureInjectionTest, PatternsVerbsAndOrderChooseTheFailure) {
  // The patterns below are tried in the order they were armed. "*" comes last, since in front it
  // would use up its single play on the first request.
  Failure postOnly = WithStatus(502);
  postOnly.method = "POST";
  server.InjectFailure("auth/logout", postOnly);
  server.InjectFailure("world-map/islands/{id}", WithStatus(501));
  server.InjectFailure("shop/{itemId}/unlock", WithStatus(418));
  server.InjectFailure("*", WithStatus(500, 1));

  // Matched before routing and before the token check, so even a path no
  // family serves yet can fail.
  EXPECT_EQ(Send("PATCH", "shop/5/unlock").status, 418);
  // {id} stands for a path segment that must be present, so this matches while the plain
  // world-map/islands below falls through to "*".
  EXPECT_EQ(Get("world-map/islands/3", token).status, 501);
  // "*" catches the next request that no earlier failure took, once.
  EXPECT_EQ(Get("world-map/islands", token).status, 500);
  EXPECT_EQ(Get("world-map/islands", token).status, 200);
  // The failure is armed for POST only and "*" is already spent, so the GET gets the router's own
  // 405.
  EXPECT_EQ(Send("GET", "auth/logout", {}, token).status, 405);
  EXPECT_EQ(Send("POST", "auth/logout", {}, token).status, 502);
}

TEST_F(FailureInjectionTest, MalformedBodyIsNotJson) {
  Failure failure;
  failure.malformedBody = true;
  failure.count = 1;
  server.InjectFailure("me/profile", failure);
  const Answer answer = Get("me/profile?all=0", token);
  // The exchange itself must succeed; only the body is spoiled, which sets this apart from a
  // dropped connection.
  ASSERT_TRUE(answer.transportOk);
  EXPECT_EQ(answer.status, 200);
  EXPECT_FALSE(answer.body.empty());
  EXPECT_TRUE(answer.json.is_null()) << "the body must not parse: " << answer.body;
  EXPECT_EQ(Get("me/profile?all=0", token).code(), 200);
}

TEST_F(FailureInjectionTest, DroppedConnectionGetsNoAnswerAndTheServerCarriesOn) {
  Failure failure;
  failure.dropConnection = true;
  failure.count = 1;
  server.InjectFailure("auth/send-email-otp", failure);
  const Answer dropped = Send("POST", "auth/send-email-otp", {{"email", "x@example.org"}});
  EXPECT_FALSE(dropped.transportOk);
  EXPECT_NE(dropped.error, httplib::Error::Success);
  // An empty outbox shows that the request was cut off before a code was issued, not merely that
  // its answer was lost.
  EXPECT_FALSE(localserver::LatestOutboxCode(dir.path(), "x@example.org").has_value()) << "the handler never ran";

  const std::string raw = RawExchange(server.port(), "GET /api/configs HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  // rfind with position 0 tests whether the answer starts with this text. The 401 is the normal
  // reply to a request without a token, so the server is still serving.
  EXPECT_EQ(raw.rfind("HTTP/1.1 401", 0), 0u) << raw;
  EXPECT_EQ(Send("POST", "auth/send-email-otp", {{"email", "x@example.org"}}).status, 200);
}

TEST_F(FailureInjectionTest, DelayHoldsTheAnswerBack) {
  Failure failure;
  failure.delayMs = 150;
  failure.count = 1;
  server.InjectFailure("configs", failure);
  // Read just before the request, from a clock that changes of the system time do not move.
  const auto started = SteadyClock::now();
  const Answer answer = Get("configs", token);
  EXPECT_GE(SteadyClock::now() - started, std::chrono::milliseconds(150));
  EXPECT_EQ(answer.status, 200) << "a delay alone keeps the normal answer";
  EXPECT_TRUE(answer.data().is_array());
}

TEST_F(FailureInjectionTest, LongDelayTimesTheClientOutAndDoesNotHoldUpStop) {
  Failure failure;
  failure.delayMs = 60'000;
  server.InjectFailure("configs", failure);
  // This client must give up long before the 60,000 ms are over. The Read error shows that it did
  // connect and that waiting for the answer is what failed.
  const Answer answer = Client(server.port()).Send("GET", "configs", {}, token, 200);
  EXPECT_FALSE(answer.transportOk);
  EXPECT_EQ(answer.error, httplib::Error::Read);

  // The server is still holding that request back when it stops; Stop ends
  // the wait instead of sitting it out.
  const auto started = SteadyClock::now();
  server.Stop();
  // The limit is generous for a slow machine but far below the 60 seconds the armed delay would
  // take.
  EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(5));

  // Failures end with the run.
  Restart();
  // Nothing called ClearFailures, so a 200 here comes from the restart alone. The token from
  // before the restart must still be accepted.
  EXPECT_EQ(Get("configs", token).status, 200);
}

}  // namespace
}  // namespace localservertest
