// Who may call what, and how the server answers requests it cannot route or
// read.
#include "LocalServerFixture.h"

#include <chrono>

namespace localservertest {
namespace {

// The path leaves out the "/api/" prefix that the raw requests in this file write out.
struct Endpoint {
  const char* method;
  const char* path;
  Fields fields;
};

// Every endpoint that needs a signed-in player, with valid input.
const std::vector<Endpoint>& PlayerEndpoints() {
  // The input is valid so that a refusal can only be due to the token. The list is kept by hand: a
  // new endpoint is covered only once it is added here.
  static const std::vector<Endpoint> endpoints = {
      {"POST", "auth/logout", {}},
      {"DELETE", "me", {}},
      {"GET", "me/profile?all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1", {}},
      {"GET", "me/profile?all=0&customers=1&orderable_recipes=1&staffs=1", {}},
      {"GET", "me/profile?all=0", {}},
      {"GET", "me/statistic", {}},
      {"PATCH", "me/used-skip-ad-ticket", {}},
      {"PATCH", "v2/me/tutorial", {{"tutorial-type", "harvest"}}},
      {"GET", "configs", {}},
      {"GET", "world-map/islands", {}},
  };
  return endpoints;
}

TEST_F(LocalServerTest, EveryPlayerEndpointNeedsAValidBearerToken) {
  const std::string token = TokenFor("guard@example.org");
  // No token, 64 hex digits that were not issued, the real token cut to 63 characters, and the
  // real token with one more. The last two show that a partial match is not enough; the cut one
  // needs a token longer than 63 characters to differ from it.
  const std::string badTokens[] = {"", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
                                   token.substr(0, 63), token + "0"};
  for (const Endpoint& e : PlayerEndpoints()) {
    for (const std::string& bad : badTokens) {
      const Answer answer = Send(e.method, e.path, e.fields, bad);
      EXPECT_EQ(answer.status, 401) << e.method << " " << e.path << " token " << bad;
      EXPECT_EQ(answer.code(), 401);
      EXPECT_EQ(answer.message(), "Unauthenticated.");
      EXPECT_TRUE(answer.data().is_null());
    }
  }
  // Other schemes are not a bearer token; the scheme name is case-insensitive.
  Client client(server.port());
  // Writes the header as given, so that the scheme and the spacing can vary too.
  const auto withHeader = [&](const std::string& value) {
    return client.SendRaw("GET", "/api/configs", {{"Authorization", value}}, "").status;
  };
  EXPECT_EQ(withHeader("Basic " + token), 401);
  EXPECT_EQ(withHeader("Bearer"), 401);
  EXPECT_EQ(withHeader(token), 401);
  // These two also show that the token outlived the refused calls above, among them the logout and
  // the deletion of the player.
  EXPECT_EQ(withHeader("bearer " + token), 200);
  EXPECT_EQ(withHeader("BEARER  " + token), 200);
}

TEST_F(LocalServerTest, UnroutableRequestsGetEnvelopeErrors) {
  const std::string token = TokenFor("lost@example.org");
  struct Case {
    const char* method;
    const char* target;
    int status;
  };
  // An unknown path gives 404, also when only the prefix is missing or a slash is added at the
  // end. A known path with the wrong method gives 405.
  const Case cases[] = {
      {"GET", "/api/no-such-thing", 404},
      {"GET", "/api/", 404},
      {"GET", "/api", 404},
      {"GET", "/configs", 404},
      {"GET", "/api/configs/", 404},
      {"GET", "/api/world-map/islands/abc", 404},
      {"PUT", "/api/me/profile", 405},
      {"POST", "/api/configs", 405},
      {"GET", "/api/auth/send-email-otp", 405},
  };
  Client client(server.port());
  for (const Case& c : cases) {
    // The token is valid, so a 404 or 405 cannot be hidden behind a 401.
    const Answer answer = client.SendRaw(c.method, c.target, {{"Authorization", "Bearer " + token}}, "");
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(answer.code(), c.status) << answer.body;
    EXPECT_FALSE(answer.message().empty());
  }
}

TEST_F(LocalServerTest, UnreadableBodiesAndQueriesAreRejected) {
  const std::string token = TokenFor("odd@example.org");
  Client client(server.port());
  const httplib::Headers form = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // "%zz" is no valid percent escape, since z is not a hex digit.
  const Answer broken = client.SendRaw("POST", "/api/auth/send-email-otp", form, "email=a%zz");
  EXPECT_EQ(broken.status, 400);
  EXPECT_EQ(broken.message(), "The request body is not a valid form.");

  // The JSON itself is well formed, so the refusal concerns the content type and not the content.
  const Answer json = client.SendRaw("POST", "/api/auth/send-email-otp", {{"Content-Type", "application/json"}},
                                     R"({"email": "a@b.cd"})");
  EXPECT_EQ(json.status, 415);
  EXPECT_EQ(json.code(), 415);

  // The endpoint needs a signed-in player; with a valid token the broken query is what gets
  // refused.
  const Answer query = Get("me/profile?all=%zz", token);
  EXPECT_EQ(query.status, 400);
  EXPECT_EQ(query.message(), "The query string is not valid.");

  // This is not an HTTP request line, so it goes out as plain bytes and the reply is checked as
  // text: the status line at its start, then the error code in the body.
  const std::string garbage = RawExchange(server.port(), "NONSENSE\r\n\r\n");
  EXPECT_EQ(garbage.rfind("HTTP/1.1 400", 0), 0u) << garbage;
  EXPECT_NE(garbage.find(R"("code":400)"), std::string::npos) << garbage;
}

// A PATCH or POST without a body may come with neither Content-Length nor
// Transfer-Encoding; it has no body and must be answered at once.
TEST_F(LocalServerTest, BodilessRequestsWithoutContentLengthAreAnsweredAtOnce) {
  const std::string token = TokenFor("quick@example.org");
  // Both requests use the same token, so the logout comes last.
  for (const char* request : {"PATCH /api/me/used-skip-ad-ticket HTTP/1.1\r\n", "POST /api/auth/logout HTTP/1.1\r\n"}) {
    const auto started = std::chrono::steady_clock::now();
    const std::string reply =
        RawExchange(server.port(), std::string(request) + "Host: 127.0.0.1\r\nAuthorization: Bearer " + token +
                                       "\r\nConnection: close\r\n\r\n");
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << request << reply;
    // A server that waited for a body until a timeout would still answer in the end, so the status
    // alone would not show the delay. The steady clock keeps changes of the system time out of the
    // measurement.
    EXPECT_LT(elapsed, std::chrono::seconds(2)) << request;
  }
}

}  // namespace
}  // namespace localservertest
