/*
 * Runs HttpClient and HttpRequest over real loopback sockets and checks what goes on the wire, how
 * a request ends and when its callback runs. A test builds a request against the echo server or a
 * peer that never answers, sends it, and then steps the engine, because requests advance inside
 * frames. The echo server sends back what it received as JSON, so checks on outgoing data read the
 * response body. The fixture restores the process-wide defaults that some tests change, and its
 * completion counter adds up over a whole test.
 */
#include "engine/net/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/engine/net/LoopbackPeers.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpRequestState;
using engine::HttpVerb;
using ::testing::HasSubstr;
using ::testing::Not;

class HttpTest : public testsupport::EngineTest {
 protected:
  HttpTest() : savedDefaults_(HttpClient::defaults()) {}
  // Restored even when an assertion has failed; otherwise a 5000-byte limit or a 200 ms timeout
  // would carry over into later tests in the same process.
  ~HttpTest() override { HttpClient::defaults() = savedDefaults_; }

  // Frames until `done` holds, waiting on the sockets between frames (bounded, no sleeps).
  bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds costs no frame. After
    // 500 frames the loop gives up, which turns a stuck request into a failure instead of a hang.
    for (int i = 0; i < 500 && !done(); ++i) {
      HttpClient::WaitForActivity(10);
      eng().Step(1 / 60.f);
    }
    // Asked again because the last permitted frame may be the one that fulfilled it.
    return done();
  }

  // Sends and pumps until the callback ran; the callback count is checked by the caller.
  std::shared_ptr<HttpRequest> SendAndWait(const std::shared_ptr<HttpRequest>& req) {
    // Adds to one counter for the whole test, so a callback that ran twice shows up as a surplus
    // at the end.
    req->SetOnComplete([this](HttpRequest&) { ++completions_; });
    req->Send();
    // EXPECT rather than ASSERT: gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value. Callers therefore check the state themselves.
    EXPECT_TRUE(PumpUntil([&] { return req->isDone(); })) << "still " << engine::ToString(req->state());
    return req;
  }

  // Throws if the body is not JSON, so callers first assert that the request finished. The
  // /status, /bytes and /chunked paths answer in plain text and cannot be read with this.
  static nlohmann::json Echo(const HttpRequest& req) { return nlohmann::json::parse(req.responseText()); }

  // Its constructor returns only once the accept loop runs, so a test can send at once. It does
  // not depend on the engine and keeps serving when a test replaces that.
  nettest::EchoServer server_;
  int completions_ = 0;

 private:
  engine::HttpSettings savedDefaults_;
};

// ---------------------------------------------------------------- what goes on the wire

struct VerbCase {
  HttpVerb verb;
  const char* method;
};

TEST_F(HttpTest, EachVerbReachesTheServerWithItsPath) {
  for (VerbCase c : {VerbCase{HttpVerb::Get, "GET"}, VerbCase{HttpVerb::Post, "POST"},
                     VerbCase{HttpVerb::Patch, "PATCH"}, VerbCase{HttpVerb::Delete, "DELETE"}}) {
    SCOPED_TRACE(c.method);
    auto req = SendAndWait(HttpRequest::Create(c.verb, server_.Url("/api/items/7")));
    // ASSERT leaves the test here on failure, before Echo would try to parse a missing answer.
    ASSERT_EQ(req->state(), HttpRequestState::Finished) << req->error();
    EXPECT_EQ(req->statusCode(), 200);
    EXPECT_EQ(req->error(), "");
    auto echo = Echo(*req);
    EXPECT_EQ(echo["method"], c.method);
    EXPECT_EQ(echo["path"], "/api/items/7");
    // Post and Patch were given neither fields nor a body, so they too must arrive empty.
    EXPECT_EQ(echo["body"], "");
  }
  EXPECT_EQ(completions_, 4);
}

TEST_F(HttpTest, BodyIsTheFormOrTheRawBytesWhicheverWasGivenLast) {
  struct Case {
    const char* name;
    std::function<void(HttpRequest&)> build;
    // The exact bytes the server must receive, escapes included.
    std::string wire;
  };
  const std::vector<Case> cases = {
      {"fields in order, each escaped",
       [](HttpRequest& r) {
         // A space becomes %20, not a plus sign, and the ampersand becomes %26, so it cannot be
         // taken for the separator between fields.
         r.AddField("name", "Chef Ana & co");
         // UTF-8 is escaped byte by byte: C3 A9 becomes %C3%A9. The hex escapes in the literal
         // stop at the t and the slash, since neither is a hex digit.
         r.AddField("word", "\xC3\xA9t\xC3\xA9/=?");
         r.AddField("ids", "3,1,2");
         // An empty value keeps its name and equals sign, giving a trailing "empty=".
         r.AddField("empty", "");
       },
       "name=Chef%20Ana%20%26%20co&word=%C3%A9t%C3%A9%2F%3D%3F&ids=3%2C1%2C2&empty="},
      {"raw bytes as given", [](HttpRequest& r) { r.SetBody("watched_ad=1"); }, "watched_ad=1"},
      {"raw body replaces earlier fields",
       [](HttpRequest& r) {
         r.AddField("a", "1");
         r.SetBody("raw");
       },
       "raw"},
      {"a field replaces an earlier raw body",
       [](HttpRequest& r) {
         r.SetBody("raw");
         r.AddField("b", "2");
       },
       "b=2"},
  };
  // Two verbs times four cases make eight requests; each is built anew because a request can be
  // sent only once.
  for (HttpVerb verb : {HttpVerb::Post, HttpVerb::Patch}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(engine::ToString(verb)) + ": " + c.name);
      auto req = HttpRequest::Create(verb, server_.Url("/form"));
      c.build(*req);
      SendAndWait(req);
      ASSERT_EQ(req->state(), HttpRequestState::Finished) << req->error();
      EXPECT_EQ(Echo(*req)["body"], c.wire);
    }
  }
}

TEST_F(HttpTest, RequestHeadersArriveAndResponseHeadersAreKept) {
  auto req = HttpRequest::Create(HttpVerb::Get, server_.Url("/me"));
  req->SetBearerAuth("tok-123");
  req->AddHeader("Accept", "application/json");
  req->SetHeader("Content-Type", "text/plain");
  req->SetHeader("content-type", "application/x-www-form-urlencoded");  // replaces, whatever the case
  // The CR LF inside the value would otherwise end this header line and start a second header,
  // X-Injected.
  req->AddHeader("X-Forged", "a\r\nX-Injected: 1");                     // refused
  // Checked before Send, so the refusal has to come from AddHeader itself.
  EXPECT_TRUE(Logged("refused a header", engine::LogType::Warning));
  SendAndWait(req);
  ASSERT_EQ(req->state(), HttpRequestState::Finished) << req->error();

  auto headers = Echo(*req)["headers"];
  // The server gathers the values of each name in an array, so one element proves the header was
  // sent exactly once. If both content types below had gone out, that array would hold two.
  EXPECT_EQ(headers["authorization"], nlohmann::json::array({"Bearer tok-123"}));
  EXPECT_EQ(headers["accept"], nlohmann::json::array({"application/json"}));
  EXPECT_EQ(headers["content-type"], nlohmann::json::array({"application/x-www-form-urlencoded"}));
  EXPECT_FALSE(headers.contains("x-forged"));
  EXPECT_FALSE(headers.contains("x-injected"));

  // Asked for in another case than the server's "X-Echo", so the lookup must ignore case.
  EXPECT_EQ(req->GetResponseHeader("x-echo"), "yes");
  EXPECT_EQ(req->GetResponseHeader("Content-Type"), "application/json");
  // An absent header reads as an empty string, the same as one with an empty value.
  EXPECT_EQ(req->GetResponseHeader("X-Missing"), "");
}

// ---------------------------------------------------------------- how requests end

TEST_F(HttpTest, AnyAnsweredStatusFinishesWithItsBody) {
  // Finished means that the server answered, not that it agreed: 404 and 500 end just like 200,
  // with an empty error. Callers have to look at the status code.
  for (int status : {200, 401, 404, 500}) {
    SCOPED_TRACE(status);
    auto req = SendAndWait(HttpRequest::Create(HttpVerb::Get, server_.Url("/status/" + std::to_string(status))));
    EXPECT_EQ(req->state(), HttpRequestState::Finished);
    EXPECT_EQ(req->statusCode(), status);
    EXPECT_EQ(req->responseText(), "status " + std::to_string(status));
    EXPECT_EQ(req->error(), "");
  }
  EXPECT_EQ(completions_, 4);
}

TEST_F(HttpTest, AnAnswerPastTheSizeLimitEndsTheRequest) {
  // Set before the requests are created, since they take their settings from the defaults.
  HttpClient::defaults().maxResponseBytes = 5000;
  struct Case {
    const char* path;
    HttpRequestState state;
  };
  // The limit is inclusive: 5000 bytes pass and 5001 do not. Chunks hold at most 1000 bytes, so
  // /chunked/5001 fills the limit exactly with five and breaks it with a sixth of one byte.
  const Case cases[] = {
      {"/bytes/5000", HttpRequestState::Finished},
      {"/chunked/5000", HttpRequestState::Finished},
      {"/bytes/5001", HttpRequestState::Error},    // refused when its length is announced
      {"/chunked/5001", HttpRequestState::Error},  // cut off where it passes the limit
      {"/chunked/300000", HttpRequestState::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto req = SendAndWait(HttpRequest::Create(HttpVerb::Get, server_.Url(c.path)));
    EXPECT_EQ(req->state(), c.state);
    if (c.state == HttpRequestState::Finished) {
      EXPECT_EQ(req->responseText().size(), 5000u);
      EXPECT_EQ(req->error(), "");
    } else {
      EXPECT_EQ(req->error(), engine::kAnswerTooLarge);
      EXPECT_EQ(req->responseText(), "") << "nothing of it is kept";
      // The server did send a 200, but a refused answer leaves no status behind either.
      EXPECT_EQ(req->statusCode(), 0);
    }
  }
  // Without a limit any size arrives.
  HttpClient::defaults().maxResponseBytes = 0;
  EXPECT_EQ(SendAndWait(HttpRequest::Create(HttpVerb::Get, server_.Url("/chunked/300000")))->responseText().size(),
            300000u);
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
  // The kernel completes the handshake for this listener, so connecting succeeds and it is the
  // overall timeout that ends the request.
  nettest::SilentListener silent;
  HttpClient::defaults().timeoutMs = 200;  // new requests take the process-wide default
  auto req = HttpRequest::Create(HttpVerb::Get, silent.Url());
  EXPECT_EQ(req->settings().timeoutMs, 200);
  SendAndWait(req);
  EXPECT_EQ(req->state(), HttpRequestState::TimedOut);
  EXPECT_EQ(req->statusCode(), 0);
  EXPECT_EQ(req->responseText(), "");
  EXPECT_THAT(req->error(), HasSubstr("timed out"));
  EXPECT_EQ(completions_, 1);
}

TEST_F(HttpTest, ConnectionThatIsNeverEstablishedEndsInConnectionTimedOut) {
  nettest::FullListener full;
  auto req = HttpRequest::Create(HttpVerb::Get, full.Url());
  // Changed on this request alone, after Create and before Send; the shared defaults stay as they
  // are.
  req->settings().connectTimeoutMs = 200;
  SendAndWait(req);
  EXPECT_EQ(req->state(), HttpRequestState::ConnectionTimedOut) << req->error();
  EXPECT_EQ(req->statusCode(), 0);
  EXPECT_EQ(completions_, 1);
}

TEST_F(HttpTest, TransportFailuresEndInErrorWithCurlsTextOnly) {
  // Each pair is a URL and a piece of the expected error text. ClosedPort frees a port before
  // returning its number, so connecting there is refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/login", "connect"},
      {"file:///etc/hostname", "Protocol"},  // only http and https are ever fetched
  };
  for (const auto& [url, fragment] : cases) {
    SCOPED_TRACE(url);
    auto req = HttpRequest::Create(HttpVerb::Post, url);
    req->SetBearerAuth("secret-token");
    req->AddField("password", "hunter2");
    SendAndWait(req);
    EXPECT_EQ(req->state(), HttpRequestState::Error);
    EXPECT_EQ(req->statusCode(), 0);
    EXPECT_THAT(req->error(), HasSubstr(fragment));
    EXPECT_THAT(req->error(), Not(HasSubstr("secret-token")));
    EXPECT_THAT(req->error(), Not(HasSubstr("hunter2")));
  }
  EXPECT_EQ(completions_, 2);
}

// ---------------------------------------------------------------- abort

TEST_F(HttpTest, AbortEndsTheRequestAndRunsItsCallbackOnce) {
  nettest::SilentListener silent;
  auto req = HttpRequest::Create(HttpVerb::Get, silent.Url());
  std::vector<HttpRequestState> seen;
  // Records the state as the callback sees it, which shows that it is already final when the
  // callback runs.
  req->SetOnComplete([&](HttpRequest& r) { seen.push_back(r.state()); });
  req->Send();
  // Send only queues; the transfer starts in a later frame.
  EXPECT_EQ(req->state(), HttpRequestState::Queued);
  eng().RunFrames(3);
  EXPECT_EQ(req->state(), HttpRequestState::Processing);

  req->Abort();
  EXPECT_EQ(req->state(), HttpRequestState::Aborted);
  // No frame has run since Abort, so the callback must have been called from inside it.
  EXPECT_EQ(seen, std::vector<HttpRequestState>{HttpRequestState::Aborted});
  EXPECT_EQ(HttpClient::Current().activeCount(), 0u);

  req->Abort();
  eng().RunFrames(10);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(HttpTest, AbortBeforeSendOrAfterTheEndChangesNothingTwice) {
  auto unsent = HttpRequest::Create(HttpVerb::Get, server_.Url("/x"));
  int unsentCalls = 0;
  unsent->SetOnComplete([&](HttpRequest&) { ++unsentCalls; });
  // A request that was never sent still gets its one callback when aborted.
  unsent->Abort();
  EXPECT_EQ(unsent->state(), HttpRequestState::Aborted);
  unsent->Send();  // a request is sent once: ignored
  EXPECT_TRUE(Logged("ignored a second Send", engine::LogType::Warning));
  eng().RunFrames(5);
  EXPECT_EQ(unsentCalls, 1);

  auto done = SendAndWait(HttpRequest::Create(HttpVerb::Get, server_.Url("/y")));
  done->Abort();
  // Aborting after the end keeps the result and does not call back again.
  EXPECT_EQ(done->state(), HttpRequestState::Finished);
  EXPECT_EQ(done->statusCode(), 200);
  EXPECT_EQ(completions_, 1);
}

// ---------------------------------------------------------------- frame loop and engine life

TEST_F(HttpTest, CompletionsRunOnlyInsideEngineFrames) {
  bool inFrame = false;
  // These two systems bracket the frame, so the flag is true only while one is being stepped.
  eng().AddSystem(engine::FramePhase::BeforeUpdate, [&] { inFrame = true; });
  eng().AddSystem(engine::FramePhase::AfterLate, [&] { inFrame = false; });

  auto req = HttpRequest::Create(HttpVerb::Get, server_.Url("/frame"));
  std::vector<bool> calledInFrame;
  req->SetOnComplete([&](HttpRequest&) { calledInFrame.push_back(inFrame); });
  req->Send();
  // Waiting on the sockets moves nothing forward on its own.
  for (int i = 0; i < 20; ++i) HttpClient::WaitForActivity(20);
  EXPECT_TRUE(calledInFrame.empty());

  // PumpUntil also waits on the sockets between frames; a callback run from such a wait would
  // record false.
  EXPECT_TRUE(PumpUntil([&] { return !calledInFrame.empty(); }));
  EXPECT_EQ(calledInFrame, std::vector<bool>{true});
  EXPECT_EQ(req->state(), HttpRequestState::Finished);
}

TEST_F(HttpTest, CallbacksMaySendAbortAndThrow) {
  nettest::SilentListener silent;
  auto stuck = HttpRequest::Create(HttpVerb::Get, silent.Url());
  int stuckCalls = 0;
  stuck->SetOnComplete([&](HttpRequest&) { ++stuckCalls; });
  stuck->Send();

  // Lives outside the callback that fills it, and stays null until the first request completes,
  // hence the null test in the wait below.
  std::shared_ptr<HttpRequest> follow;
  auto first = HttpRequest::Create(HttpVerb::Get, server_.Url("/first"));
  first->SetOnComplete([&](HttpRequest&) {
    follow = HttpRequest::Create(HttpVerb::Get, server_.Url("/second"));
    follow->Send();
    stuck->Abort();
    // Thrown last, after the new send and the abort, so both must still take effect and the engine
    // must log the exception and carry on.
    throw std::runtime_error("handler failed");
  });
  first->Send();

  EXPECT_TRUE(PumpUntil([&] { return follow && follow->isDone(); }));
  EXPECT_EQ(follow->state(), HttpRequestState::Finished);
  EXPECT_EQ(Echo(*follow)["path"], "/second");
  EXPECT_EQ(stuck->state(), HttpRequestState::Aborted);
  EXPECT_EQ(stuckCalls, 1);
  EXPECT_TRUE(Logged("handler failed", engine::LogType::Exception));
}

TEST_F(HttpTest, EngineEndingWithRequestsInFlightDropsThemSafely) {
  nettest::SilentListener silent;
  auto req = HttpRequest::Create(HttpVerb::Get, silent.Url());
  int calls = 0;
  req->SetOnComplete([&](HttpRequest&) { ++calls; });
  req->Send();
  eng().RunFrames(3);
  ASSERT_EQ(req->state(), HttpRequestState::Processing);

  engine_.reset();
  EXPECT_FALSE(HttpClient::Exists());
  EXPECT_EQ(req->state(), HttpRequestState::Aborted);
  // Unlike Abort, the end of the engine marks the request as aborted without running its callback.
  EXPECT_EQ(calls, 0);
  req->Abort();  // harmless once the engine is gone
  EXPECT_EQ(calls, 0);
  HttpClient::WaitForActivity(10);  // no client: returns at once

  // The next engine gets a client of its own.
  engine_.emplace();
  auto next = SendAndWait(HttpRequest::Create(HttpVerb::Get, server_.Url("/again")));
  EXPECT_EQ(next->state(), HttpRequestState::Finished);
}

TEST_F(HttpTest, SendWithoutAnEngineThrows) {
  engine_.reset();
  // Creating a request needs no engine; only sending it does.
  auto req = HttpRequest::Create(HttpVerb::Get, server_.Url("/"));
  EXPECT_THROW(req->Send(), std::logic_error);
}

}  // namespace
