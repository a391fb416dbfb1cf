// The request pipeline against the local game server over loopback: each
// answer ends in exactly one outcome, the in-flight list follows the
// requests, and the answer log keeps secrets out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "engine/net/Reachability.h"
#include "frame/Events.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/APICaller.h"
#include "server/Api/LogMask.h"
#include "server/ConstAPI.h"
#include "tests/engine/net/LoopbackPeers.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using engine::HttpRequestState;
using engine::HttpVerb;
using Utilities::TimeUtils;

// Collects what the callbacks of one request report. errors is a count, not a flag, so an error
// delivered twice shows as 2. code starts at -1 so that a reported 0, which means no answer, can
// be told from no report at all.
struct Outcome {
  bool success = false;
  int errors = 0;
  int code = -1;
  std::string message;
  ProfileData data;
  // Turns true once either callback has run. A 401 answer runs neither, so a test that expects one
  // must wait for the pipeline to go idle instead of waiting for done().
  bool done() const { return success || errors > 0; }
};

class PipelineTest : public servertest::ServerTest {
 protected:
  static APICaller::Request Profile() { return APICaller::GetRequest(HttpVerb::Get, ConstAPI::GetProfileAllMinimum()); }

  // The callbacks write to out by reference, so out must live until the request has ended or the
  // test has finished pumping frames.
  void Send(const APICaller::Request& request, Outcome& out) {
    api_->SendRequest<ProfileData>(
        request, [&out](ProfileData d) {
          out.success = true;
          out.data = std::move(d);
        },
        [&out](int code, const std::string& message) {
          ++out.errors;
          out.code = code;
          out.message = message;
        });
  }

  // Sends a profile reading and waits until it ended and a few frames more,
  // so a late callback would show.
  Outcome SendAndSettle() {
    Outcome out;
    Send(Profile(), out);
    // Waits for idle and not for out.done(), because after a 401 answer done() stays false.
    EXPECT_TRUE(PumpUntilIdle());
    eng().RunFrames(3);
    return out;
  }

  // Counts lines, not occurrences: a line that holds the fragment twice adds 1.
  int LinesContaining(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : Lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(PipelineTest, AnAcceptedAnswerReachesOnSuccessWithItsDataAndIsLogged) {
  SignIn("chef@example.org");
  Outcome out;
  Send(Profile(), out);
  // No frame has run since Send, so this shows that the in-flight entry is made inside the
  // SendRequest call itself.
  ASSERT_EQ(api_->connectionDatas.size(), 1u);
  EXPECT_EQ(api_->connectionDatas[0].url, ConstAPI::GetProfileAllMinimum());
  EXPECT_EQ(api_->connectionDatas[0].state, HttpRequestState::Processing);
  ASSERT_TRUE(PumpUntil([&] { return out.done(); }));

  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.errors, 0);
  EXPECT_GT(out.data.id, 0);
  EXPECT_EQ(out.data.level, 1);
  EXPECT_EQ(out.data.shell, 35000);
  EXPECT_TRUE(api_->connectionDatas.empty());
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView) + Shown(ViewId::NotificationView_NoInternet), 0);
  // The fragment stops at the opening brace of the body, so the check does not depend on which
  // member the server writes first.
  EXPECT_TRUE(Logged("Api " + ConstAPI::GetProfileAllMinimum() +
                     " finished, request state: Finished, status code: 200, response: {"));
}

// Sets the HTTP status against the code inside the answer's body. A 401 in either place means
// unauthenticated, and success needs both to be good: status 200 with code 400 is an error
// reported as 200, and status 400 with code 200 is an error reported as 400.
TEST_F(PipelineTest, EveryOtherAnswerEndsInExactlyOneOutcome) {
  enum class Expect { Unauthenticated, Error };
  struct Case {
    const char* name;
    localserver::Failure failure;
    Expect expect;
    int code;
    std::string message;
  };
  // status is the HTTP status and code is the one in the body; the cases below depend on the two
  // being set apart.
  auto failure = [](int status, int code, std::string message = "Injected failure.") {
    localserver::Failure f;
    f.status = status;
    f.code = code;
    f.message = std::move(message);
    return f;
  };
  localserver::Failure malformed;
  malformed.malformedBody = true;
  // Copies the unreadable body and adds the status, which shows that HTTP 401 alone decides, even
  // when no code can be read from the body.
  localserver::Failure malformed401 = malformed;
  malformed401.status = 401;
  const std::vector<Case> cases = {
      {"HTTP 200 with code 401", failure(200, 401), Expect::Unauthenticated, 0, ""},
      {"HTTP 401 with code 200", failure(401, 200), Expect::Unauthenticated, 0, ""},
      {"HTTP 401 with a body that is not JSON", malformed401, Expect::Unauthenticated, 0, ""},
      {"HTTP 200 with code 400", failure(200, 400, "Not today."), Expect::Error, 200, "Not today."},
      {"HTTP 500", failure(500, 0, "Down for repairs."), Expect::Error, 500, "Down for repairs."},
      {"HTTP 400 with code 200", failure(400, 200, "Odd."), Expect::Error, 400, "Odd."},
      {"HTTP 200 with a body that is not JSON", malformed, Expect::Error, 200, APICaller::MESSAGE_UNREADABLE},
  };
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's failure, so that only this case's failure can answer the
    // request.
    server_.ClearFailures();
    server_.InjectFailure("me/profile", c.failure);
    // The count of shown views grows over the loop, so each case compares with its own start: the
    // three unauthenticated cases add one each, and the four error cases must add none.
    const int unauthenticatedBefore = Shown(ViewId::UnauthenticatedView);
    const Outcome out = SendAndSettle();
    EXPECT_FALSE(out.success);
    if (c.expect == Expect::Unauthenticated) {
      EXPECT_EQ(out.errors, 0) << "no callback runs on 401";
      EXPECT_EQ(Shown(ViewId::UnauthenticatedView), unauthenticatedBefore + 1);
    } else {
      EXPECT_EQ(out.errors, 1);
      EXPECT_EQ(out.code, c.code) << "the HTTP status, never the envelope's code";
      EXPECT_EQ(out.message, c.message);
      EXPECT_EQ(Shown(ViewId::UnauthenticatedView), unauthenticatedBefore);
    }
    EXPECT_TRUE(api_->connectionDatas.empty());
  }
  // Each of these answers did come from the server, so none of them counts as a lost connection,
  // not even HTTP 500.
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 0);
}

// Data of the wrong shape must not hide what the server said. The first three cases end as their
// code demands, with the server's own message for code 400. Only when status and code both report
// success does the shape matter, and then MESSAGE_UNREADABLE takes the place of the server's "OK".
TEST_F(PipelineTest, TheCodeAndMessageDecideWhateverShapeTheDataHas) {
  // The island list expects a list; these answers carry an object.
  enum class Expect { Unauthenticated, Error };
  struct Case {
    const char* name;
    int status, code;
    const char* message;
    Expect expect;
    std::string errorMessage;
  };
  const Case cases[] = {
      {"code 401", 200, 401, "Token expired.", Expect::Unauthenticated, ""},
      {"HTTP 401", 401, 401, "Token expired.", Expect::Unauthenticated, ""},
      {"code 400 with a message", 400, 400, "Code expired.", Expect::Error, "Code expired."},
      {"a success whose data cannot be read", 200, 200, "OK", Expect::Error, APICaller::MESSAGE_UNREADABLE},
  };
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearFailures();
    localserver::Failure f;
    f.status = c.status;
    f.code = c.code;
    f.message = c.message;
    f.data = "{}";
    server_.InjectFailure("world-map/islands", f);
    const int unauthenticatedBefore = Shown(ViewId::UnauthenticatedView);
    int successes = 0, errors = 0, code = -1;
    std::string message;
    // Send() is tied to ProfileData, so this request is written out. Its callbacks refer to the
    // counters of this loop pass, which is why the pass pumps until idle before it ends.
    api_->SendRequest<std::vector<IslandData>>(
        APICaller::GetRequest(HttpVerb::Get, ConstAPI::Islands()), [&](std::vector<IslandData>) { ++successes; },
        [&](int c_, const std::string& m) {
          ++errors;
          code = c_;
          message = m;
        });
    ASSERT_TRUE(PumpUntilIdle());
    eng().RunFrames(3);
    EXPECT_EQ(successes, 0);
    if (c.expect == Expect::Unauthenticated) {
      EXPECT_EQ(errors, 0);
      EXPECT_EQ(Shown(ViewId::UnauthenticatedView), unauthenticatedBefore + 1);
    } else {
      EXPECT_EQ(errors, 1);
      // onError can carry 200: in the last case the HTTP status was fine and only the data was
      // unreadable. A caller can't take the code alone as a sign of success.
      EXPECT_EQ(code, c.status);
      EXPECT_EQ(message, c.errorMessage);
      EXPECT_EQ(Shown(ViewId::UnauthenticatedView), unauthenticatedBefore);
    }
  }
}

TEST_F(PipelineTest, ARequestWithoutTokenIsRejectedByTheServerAndShowsTheUnauthenticatedView) {
  // There is no SignIn before this, so the request has no token. done() stays false since neither
  // callback runs on a 401; the view is the only visible outcome.
  const Outcome out = SendAndSettle();
  EXPECT_FALSE(out.done());
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 1);
}

TEST_F(PipelineTest, AConnectionClosedWithoutAnswerIsSaidInThePlayersWordsWithTheCauseInTheLogAndTheNoInternetView) {
  SignIn();
  localserver::Failure dropped;
  dropped.dropConnection = true;
  server_.InjectFailure("me/profile", dropped);
  const Outcome out = SendAndSettle();
  EXPECT_EQ(out.errors, 1);
  EXPECT_EQ(out.code, APICaller::CODE_NO_ANSWER);
  EXPECT_EQ(out.message, APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_TRUE(api_->connectionDatas.empty());
  // The log says why, not only "status code: 0".
  const std::string head = "request state: Error, status code: 0, response: , error: ";
  // Takes what follows head on the log line. It stays empty both when no line matches and when the
  // line ends right after head, so one check covers both. If several lines match, the last one
  // counts.
  std::string cause;
  for (const auto& line : Lines()) {
    const auto at = line.text.find(head);
    if (at != std::string::npos) cause = line.text.substr(at + head.size());
  }
  EXPECT_FALSE(cause.empty()) << "curl's text is logged";
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1) << "it waits there until the server answers again";
}

TEST_F(PipelineTest, OnlyTheStartOfALargeAnswerIsLogged) {
  servertest::ScriptedPeer peer;
  // From here on the scripted peer answers in place of the local server, which is why this test
  // does not sign in.
  UsePeer(peer);
  // Must stay well above kLoggedBodyBytes + 400, or the size check below would pass even with the
  // whole answer in the log.
  const std::string pad(20000, 'x');
  // The email comes before the padding so that it falls into the part that is logged, where its
  // mask can be checked.
  peer.ScriptData("me/profile", R"({"email":"big@example.org","level":3,"pad":")" + pad + R"("})");
  const Outcome out = SendAndSettle();
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.data.level, 3);
  int answers = 0;
  for (const auto& line : Lines()) {
    if (line.text.find("finished, request state: Finished") == std::string::npos) continue;
    ++answers;
    // The 400 bytes leave room for the text around the logged body, such as the URL, the state and
    // the note on the full size.
    EXPECT_LT(line.text.size(), ApiLog::kLoggedBodyBytes + 400) << "the whole answer was logged";
    EXPECT_NE(line.text.find(R"("email":"***")"), std::string::npos);
    EXPECT_NE(line.text.find("bytes in all)"), std::string::npos);
  }
  // Without this count the test would pass when no answer line was logged at all, as the loop
  // would then check nothing.
  EXPECT_EQ(answers, 1);
}

TEST_F(PipelineTest, AnAnswerPastTheSizeLimitFailsWithAClearError) {
  servertest::ScriptedPeer peer;
  UsePeer(peer);
  // Half of the padding sent below, so the answer is sure to cross the limit. The test before this
  // one reads a body with the same padding under the default limit, so the limit is what makes
  // this one fail.
  engine::HttpClient::defaults().maxResponseBytes = 10000;
  peer.ScriptData("me/profile", R"({"level":3,"pad":")" + std::string(20000, 'x') + R"("})");
  const Outcome out = SendAndSettle();
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.errors, 1);
  EXPECT_EQ(out.message, engine::kAnswerTooLarge);
  EXPECT_TRUE(api_->connectionDatas.empty());
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 0) << "the server did answer";
}

// Covers the two ways a request can fail before anything goes out. Both report the same code and
// message, but only the missing network also shows the no-internet view.
TEST_F(PipelineTest, ARequestNotSentEndsThroughItsFailurePathOnceOnTheNextFrame) {
  SignIn();
  struct Case {
    const char* name;
    bool offline;     // no network at the call (the no-internet view then pauses the game)
    bool sentBefore;  // the same request object handed over a second time
    int noInternetViews;
  };
  const Case cases[] = {
      {"no network", true, false, 1},
      {"a request that was sent before", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const APICaller::Request request = Profile();
    if (c.sentBefore) {
      Outcome first;
      // The first sending must have ended before the same object is handed over again, so that the
      // second call meets a finished request and not one still in flight.
      Send(request, first);
      ASSERT_TRUE(PumpUntil([&] { return first.done(); }));
    }
    if (c.offline) {
      engine::Reachability::Force(engine::NetworkReachability::NotReachable);
      // Stops game time as the view's pause would. The failure must still arrive on the next
      // frame, so its delivery can't depend on scaled time.
      engine::Time::SetTimeScale(0.0f);
    }
    // Drops the record of the first, successful sending in the second case; otherwise received()
    // could not show that the second call sent nothing.
    server_.ClearReceived();
    const int viewsBefore = Shown(ViewId::NotificationView_NoInternet);
    Outcome out;
    Send(request, out);
    EXPECT_EQ(out.errors, 0) << "never inside the call that asked";
    EXPECT_TRUE(api_->connectionDatas.empty()) << "no in-flight entry";
    eng().RunFrames(1);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.code, APICaller::CODE_NO_ANSWER);
    EXPECT_EQ(out.message, APICaller::MESSAGE_NO_CONNECTION);
    // Many more frames with game time still stopped in the offline case: the failure must not be
    // delivered again.
    eng().RunFrames(30);
    EXPECT_EQ(out.errors, 1) << "exactly once";
    EXPECT_FALSE(out.success);
    EXPECT_TRUE(server_.received().empty()) << "nothing was sent";
    EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), viewsBefore + c.noInternetViews);

    // A fresh request once the network is back goes through.
    engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Both settings are restored inside the loop because the next case needs them: left offline,
    // it would fail for want of a network and not because its request was used before.
    engine::Time::SetTimeScale(1.0f);
    const Outcome retry = SendAndSettle();
    EXPECT_TRUE(retry.success);
    EXPECT_EQ(retry.errors, 0);
  }
  EXPECT_TRUE(Logged("Not sent, no network: " + ConstAPI::GetProfileAllMinimum()));

  // Without callbacks nothing is left to run.
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  // With no callbacks to tell, the false result is what reports to the caller that nothing was
  // sent.
  EXPECT_FALSE(api_->SendRequest<ProfileData>(Profile(), nullptr, nullptr));
  // A failure is delivered on the frame after the call, so the test runs past that frame to show
  // that the null callbacks are not called.
  eng().RunFrames(3);
}

TEST_F(PipelineTest, ATimeOutCallsOnErrorShowsTheNoInternetViewAndAReSendRefreshesItsEntry) {
  SignIn();
  engine::HttpClient::defaults().timeoutMs = 300;
  localserver::Failure slow;
  slow.delayMs = 5000;
  // The delay of 5000 ms is far beyond the client's 300 ms, so the time-out comes first. The
  // failure applies once, which lets the second request below get a normal answer.
  slow.count = 1;
  server_.InjectFailure("me/profile", slow);

  Outcome out;
  Send(Profile(), out);
  ASSERT_TRUE(PumpUntil([&] { return out.done(); }));
  EXPECT_EQ(out.errors, 1);
  EXPECT_EQ(out.code, 0) << "no answer, no status";
  EXPECT_EQ(out.message, APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
  ASSERT_EQ(api_->connectionDatas.size(), 1u) << "a timed-out entry stays";
  EXPECT_EQ(api_->connectionDatas[0].state, HttpRequestState::TimedOut);

  // The same URL again: its entry is refreshed, not doubled.
  api_->connectionDatas[0].timeRequest -= 4000;
  // The resend must not time out on a slow (sanitised) build.
  engine::HttpClient::defaults().timeoutMs = 20000;
  Outcome again;
  Send(Profile(), again);
  ASSERT_EQ(api_->connectionDatas.size(), 1u);
  // timeRequest was moved back by 4000 ms above, so an entry that was not refreshed would show a
  // wait of at least 4000.
  EXPECT_LT(api_->connectionDatas[0].WaitTime(), 4000);
  // Sending again renews the entry's time but not its state, so TimedOut here does not mean that
  // no request is running for this URL.
  EXPECT_EQ(api_->connectionDatas[0].state, HttpRequestState::TimedOut);
  EXPECT_TRUE(Logged("Update connection data: " + ConstAPI::GetProfileAllMinimum()));
  ASSERT_TRUE(PumpUntil([&] { return again.done(); }));
  EXPECT_TRUE(again.success);
  // The successful answer removes the entry although it was still marked TimedOut.
  EXPECT_TRUE(api_->connectionDatas.empty());
}

TEST_F(PipelineTest, AConnectionNeverMadeIsATimeOutToThePlayer) {
  SignIn();
  nettest::FullListener full;  // its queue is full: connecting hangs
  // This limit covers only the connecting phase and is set apart from timeoutMs. It is kept short
  // because the listener will not let the connection through.
  engine::HttpClient::defaults().connectTimeoutMs = 200;
  const std::string url = full.Url("/api/me/profile");
  Outcome out;
  Send(APICaller::GetRequest(HttpVerb::Get, url), out);
  ASSERT_TRUE(PumpUntil([&] { return out.done(); }));
  EXPECT_EQ(out.errors, 1);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.message, APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
  ASSERT_EQ(api_->connectionDatas.size(), 1u);
  // The entry holds plain TimedOut, while the log line checked next keeps the finer
  // ConnectionTimedOut. Code that reads the list can't tell the two kinds of time-out apart.
  EXPECT_EQ(api_->connectionDatas[0].state, HttpRequestState::TimedOut);
  EXPECT_TRUE(Logged("request state: ConnectionTimedOut"));
}

// Aborts one of two running requests, by hand or through the LeaveRestaurant event, and checks
// that the other one is not touched.
TEST_F(PipelineTest, AnAbortedRequestEndsWithRequestAborted) {
  SignIn();
  localserver::Failure slow;
  // Keeps the profile request open long enough to be aborted before its answer arrives.
  slow.delayMs = 3000;
  server_.InjectFailure("me/profile", slow);
  struct Case {
    const char* name;
    bool byLeavingTheRestaurant;  // else aborted by hand
  };
  for (const Case c : {Case{"aborted by hand", false}, Case{"the player leaves the restaurant", true}}) {
    SCOPED_TRACE(c.name);
    Outcome aborted;
    const APICaller::Request request = Profile();
    Send(request, aborted);
    bool keptAnswered = false;
    api_->SendRequest<APICaller::Untyped>(
        APICaller::GetRequest(HttpVerb::Get, ConstAPI::Islands()),
        [&](const APICaller::Untyped&) { keptAnswered = true; }, nullptr);
    if (c.byLeavingTheRestaurant) {
      // Leaving the restaurant aborts the requests held in this list and empties it. The islands
      // request is not put there, which is why it survives the event.
      api_->_preserveRecipeRequests.push_back(request);
      engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
      EXPECT_TRUE(api_->_preserveRecipeRequests.empty());
    } else {
      request->Abort();
    }
    // No frame has run since the abort, so onError is called inside Abort or Broadcast itself.
    // This differs from a request that was not sent, whose failure waits for the next frame.
    EXPECT_EQ(aborted.errors, 1);
    EXPECT_EQ(aborted.code, 0);
    EXPECT_EQ(aborted.message, APICaller::MESSAGE_ABORTED);
    EXPECT_FALSE(aborted.success);
    // The other request goes on and is answered.
    ASSERT_TRUE(PumpUntil([&] { return keptAnswered; }));
    eng().RunFrames(3);
    EXPECT_EQ(aborted.errors, 1) << "one outcome only";
    EXPECT_TRUE(api_->connectionDatas.empty());
  }
}

// An awaiting caller would hang if a request ended without a result, so even a 401, which runs
// neither callback in the other form, completes the task here. The four parts go through success,
// 401, another error and no network.
TEST_F(PipelineTest, AnAwaitedRequestAlwaysCompletes) {
  using Response = APICaller::ApiResponse<ProfileData>;
  SignIn();

  auto ok = api_->SendRequestAsync<ProfileData>(Profile());
  ASSERT_TRUE(PumpUntil([&] { return ok.IsCompleted(); }));
  EXPECT_EQ(ok.Result().code, 200.0);
  EXPECT_GT(ok.Result().data.id, 0);

  localserver::Failure rejected;
  rejected.status = 401;
  rejected.message = "Token expired.";
  // One use only, so that the failure injected next is the one that answers the next request.
  rejected.count = 1;
  server_.InjectFailure("me/profile", rejected);
  auto unauthenticated = api_->SendRequestAsync<ProfileData>(Profile());
  ASSERT_TRUE(PumpUntil([&] { return unauthenticated.IsCompleted(); }));
  const Response& r401 = unauthenticated.Result();
  EXPECT_EQ(r401.code, 401.0);
  EXPECT_EQ(r401.message, "Token expired.");
  // A rejected request leaves data at its defaults, so a caller must look at code before using it.
  EXPECT_EQ(r401.data.id, 0);
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 1);

  localserver::Failure failed;
  failed.status = 200;
  failed.code = 404;
  failed.message = "No such recipe.";
  failed.count = 1;
  server_.InjectFailure("me/profile", failed);
  auto error = api_->SendRequestAsync<ProfileData>(Profile());
  ASSERT_TRUE(PumpUntil([&] { return error.IsCompleted(); }));
  // The body's code was 404, but the result carries the HTTP status, as onError does. Here code
  // 200 comes with a failure, and the message is what shows it.
  EXPECT_EQ(error.Result().code, 200.0);
  EXPECT_EQ(error.Result().message, "No such recipe.");

  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  auto offline = api_->SendRequestAsync<ProfileData>(Profile());
  // Unlike the callback form, which reports on the next frame, the awaited form is already
  // complete when the call returns.
  EXPECT_TRUE(offline.IsCompleted()) << "completed at once, nothing was sent";
  EXPECT_EQ(offline.Result().code, 0.0);
  EXPECT_EQ(offline.Result().message, APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
}

TEST_F(PipelineTest, TheWaitingRoutineEndsOnceTheAwaitedRequestCompleted) {
  SignIn();
  auto task = api_->SendRequestAsync<ProfileData>(Profile());
  engine::RoutineHandle wait = engine::Routines::Run(APICaller::WaitForAsyncRequest_Float(task), api_);
  EXPECT_TRUE(wait.IsRunning());
  ASSERT_TRUE(PumpUntil([&] { return !wait.IsRunning(); }));
  // No frame runs between the end of the routine and this check, so a routine that ended ahead of
  // its task would be caught here.
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(PipelineTest, TheSweepDropsEntriesOlderThanTenSecondsEveryFiveSecondsOfGameTime) {
  const std::int64_t now = TimeUtils::GetEpochTimeAsMilliseconds();
  // The ages are 20, 9 and 10.5 seconds against the limit of 10. The state plays no part: a
  // Processing and a TimedOut entry are both dropped, and only the 9-second one stays.
  api_->connectionDatas = {{"http://a/old", now - 20000, HttpRequestState::Processing},
                           {"http://a/fresh", now - 9000, HttpRequestState::Processing},
                           {"http://a/timed-out", now - 10500, HttpRequestState::TimedOut}};
  api_->CO_CheckObsoleteRequest();
  ASSERT_EQ(api_->connectionDatas.size(), 1u);
  EXPECT_EQ(api_->connectionDatas[0].url, "http://a/fresh");
  // Only the first digit is compared, as the wait goes on growing between taking now and the
  // sweep. The line checked next shows that entries that are kept are logged too.
  EXPECT_TRUE(Logged("connection: http://a/old, wait time: 2"));
  EXPECT_TRUE(Logged("connection: http://a/fresh, wait time: 9"));

  // The scheduled sweep: 5 s of game time after the component woke, and not while the game is paused.
  api_->connectionDatas[0].timeRequest = now - 20000;
  engine::Time::SetTimeScale(0.0f);
  // Six paused seconds are more than the interval, and the entry is already 20 seconds old, so it
  // would be gone if the timer ran on real time.
  eng().RunSeconds(6.0f);
  EXPECT_EQ(api_->connectionDatas.size(), 1u);
  engine::Time::SetTimeScale(1.0f);
  eng().RunSeconds(4.8f);
  EXPECT_EQ(api_->connectionDatas.size(), 1u);
  // 4.8 s and 0.4 s make 5.2 s of game time, just past the 5-second mark; the check at 4.8 s shows
  // that the sweep does not come early.
  eng().RunSeconds(0.4f);
  EXPECT_TRUE(api_->connectionDatas.empty());

  // An empty list logs nothing.
  const int before = LinesContaining("connection: ");
  api_->CO_CheckObsoleteRequest();
  EXPECT_EQ(LinesContaining("connection: "), before);
}

TEST_F(PipelineTest, ARequestWithoutCallbacksIsNotProcessedAndOnlyTheSweepDropsItsEntry) {
  SignIn();
  api_->SendRequest<APICaller::Untyped>(Profile(), nullptr, nullptr);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(3);
  // The answer has arrived by now, yet the entry is still there: without callbacks the step that
  // would log the answer and remove the entry does not run.
  ASSERT_EQ(api_->connectionDatas.size(), 1u);
  EXPECT_FALSE(Logged("Api " + ConstAPI::GetProfileAllMinimum() + " finished"));
  // One millisecond more than the limit of 10000, so the entry is too old however little time has
  // really passed.
  api_->connectionDatas[0].timeRequest -= 10001;
  api_->CO_CheckObsoleteRequest();
  EXPECT_TRUE(api_->connectionDatas.empty());
}

TEST_F(PipelineTest, AnswersOfExcludedUrlsAreProcessedButNotLogged) {
  SignIn();
  const std::vector<std::pair<std::string, bool>> cases = {
      {"task/progress", false}, {"achievement", false},      {"attendance", false},
      {"shop/3/prep-serve", false}, {"customer", true}};
  for (const auto& [path, logged] : cases) {
    SCOPED_TRACE(path);
    Outcome out;
    // These answers need not fit ProfileData. done() accepts an error as well as a success, since
    // only the log matters here.
    Send(APICaller::GetRequest(HttpVerb::Get, ConstAPI::URL() + path), out);
    ASSERT_TRUE(PumpUntil([&] { return out.done(); })) << "processed normally";
    // "customer" is the counterpart: its line must be found, which shows that the searched text is
    // right and that the other paths are really left out.
    EXPECT_EQ(Logged("Api " + ConstAPI::URL() + path + " finished"), logged);
  }
}

TEST_F(PipelineTest, TwoRequestsToOneUrlHaveTwoEntriesAndTheFirstAnswerRemovesBoth) {
  SignIn();
  Outcome first, second;
  std::vector<std::size_t> entriesSeen;
  auto record = [&](Outcome& out) {
    // The pointer is copied into the callback because record has returned long before the answer
    // comes. It points to first or second, which live until the end of the test.
    return [&, o = &out](ProfileData) {
      o->success = true;
      entriesSeen.push_back(api_->connectionDatas.size());
    };
  };
  api_->SendRequest<ProfileData>(Profile(), record(first), nullptr);
  api_->SendRequest<ProfileData>(Profile(), record(second), nullptr);
  // A second request while the first is running adds its own entry; only a timed-out entry is
  // reused for the same URL.
  EXPECT_EQ(api_->connectionDatas.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return first.success && second.success; }));
  // Entries are removed by URL and before onSuccess runs. If each answer removed only its own
  // entry, this would be {1, 0}; if the removal came after the callback, the first value would be
  // 2.
  EXPECT_EQ(entriesSeen, (std::vector<std::size_t>{0, 0}));
}

TEST_F(PipelineTest, TheAnswerLogMasksTheSignInTokenAndTheEmail) {
  const std::string token = SignIn("secret.player@example.org");
  SendAndSettle();
  // Shows that the answer was logged with its mask; without this, an empty log would pass the loop
  // below.
  EXPECT_TRUE(Logged(R"("email":"***")"));
  for (const auto& line : Lines()) {
    EXPECT_EQ(line.text.find("secret.player@example.org"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
  }
}

}  // namespace
