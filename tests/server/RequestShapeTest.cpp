// What a request looks like on the wire, as a peer on loopback receives
// it: the three headers of every request and the form fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using engine::HttpVerb;
using servertest::Received;
using servertest::ScriptedPeer;

// Fixture that swaps the game server for a scripted peer, so that the tests can compare the
// method, target, headers and body as they arrived instead of what the client meant to send.
class RequestShapeTest : public servertest::ServerTest {
 protected:
  RequestShapeTest() { UsePeer(peer_); }

  // Sends the request through the pipeline and returns what the peer got.
  Received SendAndReceive(const APICaller::Request& request) {
    // Success and failure both set the flag, so the wait ends on whatever the peer answers. The
    // callbacks hold locals by reference, so the pump has to run before this function returns.
    bool done = false;
    api_->SendRequest<APICaller::Untyped>(
        request, [&](const APICaller::Untyped&) { done = true; }, [&](int, const std::string&) { done = true; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    const auto all = peer_.received();
    // With several requests recorded, the newest is the one just sent. If nothing arrived, the
    // empty record makes the caller's comparisons fail, where back() on an empty vector would be
    // undefined.
    return all.empty() ? Received{} : all.back();
  }

  ScriptedPeer peer_;
};

TEST_F(RequestShapeTest, EveryVerbCarriesTheBearerTokenAcceptAndTheFormContentType) {
  data_->bearerTokenSaved = "tok-123";
  const std::vector<std::pair<HttpVerb, const char*>> verbs = {
      {HttpVerb::Get, "GET"}, {HttpVerb::Post, "POST"}, {HttpVerb::Patch, "PATCH"}, {HttpVerb::Delete, "DELETE"}};
  for (const auto& [verb, name] : verbs) {
    SCOPED_TRACE(name);
    const Received got = SendAndReceive(APICaller::GetRequest(verb, ConstAPI::URL() + "me/profile?all=0"));
    EXPECT_EQ(got.method, name);
    EXPECT_EQ(got.target, "/api/me/profile?all=0") << "the query is sent as written";
    EXPECT_EQ(got.Header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(got.Header("Accept"), "application/json");
    EXPECT_EQ(got.HeaderCount("Accept"), 1);
    EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded") << "also without a body";
    EXPECT_EQ(got.HeaderCount("Content-Type"), 1);
  }
}

TEST_F(RequestShapeTest, TheTokenIsReadWhenTheRequestIsSent) {
  // Built while no token is set: a token copied into the request here could not come out as
  // "set-later" below.
  auto request = APICaller::GetRequest(HttpVerb::Get, ConstAPI::URL() + "configs");
  data_->bearerTokenSaved = "set-later";
  EXPECT_EQ(SendAndReceive(request).Header("Authorization"), "Bearer set-later");

  data_->bearerTokenSaved.clear();
  const Received anonymous = SendAndReceive(APICaller::GetRequest(HttpVerb::Get, ConstAPI::URL() + "configs"));
  EXPECT_EQ(anonymous.HeaderCount("Authorization"), 0) << "no token, no header";
  EXPECT_EQ(anonymous.Header("Accept"), "application/json");
}

TEST_F(RequestShapeTest, FormFieldsGoOutInTheOrderAddedWrittenAsText) {
  auto request = APICaller::GetRequest(HttpVerb::Patch, ConstAPI::URL() + "v2/shell/claim");
  request->AddField("table_id", std::to_string(12));
  request->AddField("is_tutorial", "0");
  request->AddField("watched_ad", "1");
  // Both trailing commas go, leaving "3,1,2". The commas inside stay and are escaped as %2C in the
  // body.
  request->AddField("ids", APICaller::TrimEnd("3,1,2,,", ",", true));
  // The space must become %20 and the plus %2B, because form decoding turns a bare plus into a
  // space.
  request->AddField("email", "a b+c@example.org");
  const Received got = SendAndReceive(request);
  EXPECT_EQ(got.body, "table_id=12&is_tutorial=0&watched_ad=1&ids=3%2C1%2C2&email=a%20b%2Bc%40example.org");
  EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(TrimEnd, RemovesTheSuffixAsLongAsTheTextEndsWithIt) {
  struct Case {
    const char* text;
    const char* suffix;
    bool ignoreCase;
    const char* expected;
  };
  // "aXxX" loses three letters when case is ignored, but none otherwise, as it ends in a capital
  // X. "aXxx" stops at that X after two. Every text ends with the empty suffix, so that case must
  // return the text unchanged instead of looping.
  const Case cases[] = {
      {"1,2,3,,,", ",", true, "1,2,3"}, {",,,", ",", true, ""},       {"", ",", true, ""},
      {"1,2", "", true, "1,2"},         {"aXxX", "x", true, "a"},     {"aXxX", "x", false, "aXxX"},
      {"aXxx", "x", false, "aX"},       {"abab", "ab", false, ""},    {"b", "ab", false, "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(APICaller::TrimEnd(c.text, c.suffix, c.ignoreCase), c.expected)
        << c.text << " / " << c.suffix << " / " << c.ignoreCase;
  }
}

}  // namespace
