// The connectivity watch: the no-internet view, the slow-connection icon,
// the weak-connection ping and the older dialog checker.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/net/Reachability.h"
#include "engine/tween/Tween.h"
#include "frame/Events.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/Internet/InternetChecker.h"
#include "server/Internet/InternetUtils.h"
#include "ui/Internet/NoInternetView.h"
#include "ui/Internet/ConnectionViews.h"
#include "ui/Internet/SlowInternetConnectionChecker.h"
#include "server/Internet/WeakConnectionChecker.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/server/ServerFixture.h"
#include "tests/support/server/PortHold.h"

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using engine::Time;

// Checks how the game notices a lost, slow or weak connection and how it recovers. The state of
// the network and the ping results are forced, while the no-internet view asks a real local server
// that a test can stop and restart, so network and server can fail separately. RunSeconds and
// RunFrames move the engine's clock, and PumpUntil waits for the server's answers. Forced values
// and the time scale are static and outlive a test's objects, so whoever changes them has to put
// them back.
void SetOnline(bool online) {
  Reachability::Force(online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
}

// ---------------------------------------------------------------- the network test

TEST(InternetUtilsTest, TheNetworkIsJudgedForTheGameServersHost) {
  const std::pair<const char*, const char*> hosts[] = {
      {"http://127.0.0.1:8080/api/", "127.0.0.1"}, {"https://game.example.org/api/", "game.example.org"},
      {"http://[::1]:9/api/", "[::1]"},            {"http://user@localhost:9/api/", "localhost"},
      {"no scheme/api/", ""},                      {"", ""},
  };
  for (const auto& [url, host] : hosts) EXPECT_EQ(InternetUtils::HostOf(url), host) << url;

  // A desktop with only its loopback interface up.
  Reachability::ClearForce();
  // Any forced verdict is cleared first, so that the answer is worked out from this interface
  // list. The same list then gives opposite answers for the two base URLs below, because only the
  // host differs.
  Reachability::ForceInterfaces({{.hasAddress = true, .up = true, .loopback = true}});
  ConstAPI::SetBaseUrl("http://127.0.0.1:9/api/");
  EXPECT_FALSE(InternetUtils::IsInternetNotAvailable()) << "the server on loopback is reachable";
  ConstAPI::SetBaseUrl("https://game.example.org/api/");
  EXPECT_TRUE(InternetUtils::IsInternetNotAvailable()) << "a server outside is not";
  // This test has no fixture to tidy up after it, so it resets the static network state and base
  // URL itself.
  Reachability::ClearForce();
  ConstAPI::SetBaseUrl("");
}

// ---------------------------------------------------------------- the no-internet view

class NoInternetViewTest : public servertest::ServerTest {
 protected:
  NoInternetViewTest() : ServerTest(/*realNoInternetView=*/true) {
    // Counts the broadcasts themselves, so a recovery announced twice shows as 2 even though the
    // view looks the same.
    engine::Messenger::AddListener(LiteralEvent::InternetIsBack, [this] { ++internetIsBack; });
  }

  Internet::NoInternetView* View() {
    return static_cast<Internet::NoInternetView*>(views_->GetView(ViewId::NotificationView_NoInternet));
  }
  // Searches inactive children as well, because a hidden view may still exist: it then counts as
  // not showing, just as a missing one does.
  bool Showing() {
    auto* view = serviceObject_->GetComponentInChildren<Internet::NoInternetView>(true);
    return view != nullptr && view->gameObject->activeSelf();
  }
  void ShowFromThePipeline() {
    views_->Show(ViewId::NotificationView_NoInternet);
    eng().RunFrames(2);
  }

  int internetIsBack = 0;
};

TEST_F(NoInternetViewTest, ShownAfterATimeOutWhileOnlineItFindsTheServerAnsweringAndHides) {
  ShowFromThePipeline();
  // Nobody presses retry here: the view's own first check gets the server's answer and hides it.
  ASSERT_TRUE(PumpUntil([&] { return !Showing(); }));
  EXPECT_EQ(internetIsBack, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "hidden, the game runs again";
}

TEST_F(NoInternetViewTest, OfflineItPausesTheGameAndItsRealTimeReCheckFindsTheNetworkComingBack) {
  SetOnline(false);
  ShowFromThePipeline();
  EXPECT_TRUE(Showing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(View()->txtStatus->text(), Internet::NoInternetView::MESSAGE_NO_NETWORK);

  // With the time scale at 0 a check timed by game time would never come. As 5.2 s are enough for
  // one check further down, these 12 s hold at least two, and neither may hide the view or
  // announce anything while offline.
  eng().RunSeconds(12.0f);  // real time, with the game paused
  EXPECT_TRUE(Showing());
  EXPECT_EQ(internetIsBack, 0);

  SetOnline(true);
  eng().RunSeconds(5.2f);  // the next check asks the server
  ASSERT_TRUE(PumpUntil([&] { return !Showing(); }));
  EXPECT_EQ(internetIsBack, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Longer than the wait between two checks, so a check still running after the view was hidden
  // would show up as a second announcement.
  eng().RunSeconds(6.0f);
  EXPECT_EQ(internetIsBack, 1) << "announced once";
}

TEST_F(NoInternetViewTest, WithTheNetworkUpItStaysUntilTheGameServerAnswersAgain) {
  const int port = server_.port();
  server_.Stop();
  // Keeps the stopped server's port number taken until Release, so the server can return on the
  // same port and the client's address stays valid.
  testsupport::PortHold away(port);
  ShowFromThePipeline();
  // Waits for the check to end, then gives the view three frames in which it could wrongly hide.
  ASSERT_TRUE(PumpUntil([&] { return !View()->checking(); }));
  eng().RunFrames(3);
  EXPECT_TRUE(Showing()) << "the network is there, the server is not";
  EXPECT_EQ(internetIsBack, 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // The text tells the two failures apart: here the network is up but the server is silent, so it
  // is the API caller's message and not MESSAGE_NO_NETWORK.
  EXPECT_EQ(View()->txtStatus->text(), APICaller::MESSAGE_NO_CONNECTION);
  ASSERT_TRUE(View()->btnRetry->interactable());

  // Retry while it is still away: the view stays.
  View()->btnRetry->onClick.Invoke();
  // Checked straight after the press with no frame in between: the button must be off at once, so
  // that a second press cannot start another check.
  EXPECT_FALSE(View()->btnRetry->interactable()) << "the button waits while the server is asked";
  ASSERT_TRUE(PumpUntil([&] { return !View()->checking(); }));
  EXPECT_TRUE(Showing());
  EXPECT_TRUE(View()->btnRetry->interactable());

  // The port has to be released before Start, which could not listen on it otherwise.
  away.Release();
  ASSERT_EQ(server_.Start(port, server_.dataDir()), port) << server_.lastError();
  View()->btnRetry->onClick.Invoke();
  ASSERT_TRUE(PumpUntil([&] { return !Showing(); }));
  EXPECT_EQ(internetIsBack, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(NoInternetViewTest, RetryChecksTheNetworkAndOnlyHidesWhenItIsBack) {
  SetOnline(false);
  ShowFromThePipeline();
  ASSERT_TRUE(View()->btnRetry);

  View()->btnRetry->onClick.Invoke();
  eng().RunFrames(2);
  EXPECT_TRUE(Showing()) << "still offline: the view stays";
  EXPECT_EQ(internetIsBack, 0);

  SetOnline(true);
  View()->btnRetry->onClick.Invoke();
  // Waits for the announcement and not for the view to vanish; the view gets two more frames
  // before it has to be hidden.
  ASSERT_TRUE(PumpUntil([&] { return internetIsBack > 0; }));
  EXPECT_EQ(internetIsBack, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  eng().RunFrames(2);
  EXPECT_FALSE(Showing());
  eng().RunSeconds(6.0f);
  EXPECT_EQ(internetIsBack, 1);

  // The next request made without network shows it again.
  SetOnline(false);
  // The request has no failure callback, so the view that appears comes from the request pipeline
  // itself and not from the caller.
  api_->SendRequest<APICaller::Untyped>(
      APICaller::GetRequest(engine::HttpVerb::Get, ConstAPI::GetConfigs()), [](const APICaller::Untyped&) {},
      nullptr);
  eng().RunFrames(2);
  EXPECT_TRUE(Showing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(NoInternetViewTest, AGameAlreadyPausedStaysPausedWhileShownAndRunsAgainWhenItHides) {
  SetOnline(false);
  // The earlier pause is not remembered: hiding turns a time scale of 0 into 1 whoever had set it.
  // Code that pauses the game for its own reasons must not expect that pause to survive this view.
  Time::SetTimeScale(0.0f);
  ShowFromThePipeline();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  SetOnline(true);
  View()->Retry();
  ASSERT_TRUE(PumpUntil([&] { return !Showing(); }));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // Any other time scale is left alone both ways.
  SetOnline(false);
  Time::SetTimeScale(0.5f);
  ShowFromThePipeline();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  SetOnline(true);
  View()->Retry();
  ASSERT_TRUE(PumpUntil([&] { return !Showing(); }));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(NoInternetViewTest, EveryStatusFitsItsBoxAndTheRetryButtonStandsClear) {
  engine::GameObject* root = engine::Assets::Instantiate(Internet::kNoInternetViewPrefab, testsupport::PortraitViewLayer());
  ASSERT_NE(root, nullptr);
  root->SetActive(true);
  auto* view = root->GetComponent<Internet::NoInternetView>();
  // The texts differ in length, so each is put in the same box and measured in turn. The last one
  // belongs to the API caller, so a change to it there can break the layout here.
  for (const char* status : {Internet::NoInternetView::MESSAGE_CHECKING, Internet::NoInternetView::MESSAGE_NO_NETWORK,
                             APICaller::MESSAGE_NO_CONNECTION}) {
    SCOPED_TRACE(status);
    view->txtStatus->SetText(status);
    testsupport::ExpectTextsFit(root);
  }
  testsupport::ExpectButtonsApart(root);
}

// ---------------------------------------------------------------- the slow-connection icon

class SlowConnectionTest : public servertest::ServerTest {
 protected:
  SlowConnectionTest() {
    root_ = engine::Assets::Instantiate(Internet::kSlowConnectionPrefab);
    checker_ = root_->GetComponent<Internet::SlowInternetConnectionChecker>();
  }
  bool IconShown() const { return checker_->iconSlowConnection->activeSelf(); }
  // Fakes a request still in progress by dating its start back by ms from now. The age is measured
  // on the wall clock, so stepping the engine does not add to it.
  void AddWaiting(std::int64_t ms) {
    api_->connectionDatas.emplace_back("http://slow/" + std::to_string(ms),
                                       Utilities::TimeUtils::GetEpochTimeAsMilliseconds() - ms,
                                       engine::HttpRequestState::Processing);
  }

  engine::GameObject* root_ = nullptr;
  Internet::SlowInternetConnectionChecker* checker_ = nullptr;
};

TEST_F(SlowConnectionTest, TheIconShowsAtTheNextCheckAfterARequestWaitedMoreThanThreeSeconds) {
  ASSERT_TRUE(checker_->iconSlowConnection);
  EXPECT_FALSE(IconShown());
  // Waits are wall-clock milliseconds; the checks come every 5 s of game time.
  AddWaiting(2000);
  // Takes the clock just past the first check at 5 s.
  eng().RunSeconds(5.1f);
  EXPECT_FALSE(IconShown()) << "not more than 3000 ms";
  api_->connectionDatas.clear();
  AddWaiting(3001);
  // The clock now stands at 5.1 + 4.8 = 9.9 s, just before the second check, and the next 0.2 s
  // carry it over 10 s. The wait of 3001 ms is over the limit the whole time, so only the check's
  // timing keeps the icon hidden.
  eng().RunSeconds(4.8f);
  EXPECT_FALSE(IconShown()) << "checked only every 5 s";
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(IconShown());

  auto* image = checker_->iconSlowConnection->GetComponent<engine::Image>();
  std::vector<float> alphas;
  // 70 frames are about 1.17 s, long enough for the blinking to come near both its ends, 0.2 and
  // 1, which the limits below test.
  for (int i = 0; i < 70; ++i) {
    eng().Step(1 / 60.f);
    alphas.push_back(image->alpha());
  }
  const auto [low, high] = std::minmax_element(alphas.begin(), alphas.end());
  EXPECT_GE(*low, 0.2f - 1e-4f);
  EXPECT_LE(*high, 1.0f + 1e-4f);
  EXPECT_LT(*low, 0.5f) << "the icon blinks";
  EXPECT_GT(*high, 0.95f) << "the icon blinks";

  api_->connectionDatas.clear();
  eng().RunSeconds(5.0f);
  EXPECT_FALSE(IconShown());
  // The tween runs on the image, so hiding the icon is not enough: it has to be stopped too.
  EXPECT_FALSE(engine::Tweens::IsTweening(image)) << "its blinking ends with it";
}

// ---------------------------------------------------------------- the weak-connection ping

class WeakConnectionTest : public testsupport::EngineTest {
 protected:
  WeakConnectionTest() {
    engine::Messenger::AddListener(UIEvent::WeakConnect, [this](bool weak) { broadcasts.push_back(weak); });
  }
  // The forced ping is static and would otherwise reach the tests that follow.
  ~WeakConnectionTest() override { engine::Ping::ClearForce(); }

  WeakConnectionChecker* Make() {
    engine::BuildBatch batch;
    return engine::GameObject::Create("Ping")->AddComponent<WeakConnectionChecker>();
  }

  std::vector<bool> broadcasts;
};

TEST_F(WeakConnectionTest, APingSlowerThanTheThresholdOrFailedIsWeak) {
  // The limit itself still counts as good: 200 ms is not weak and 201 ms is. A negative time
  // stands for a failed ping and is weak, although it is below the limit.
  const std::pair<int, bool> cases[] = {{0, false}, {200, false}, {201, true}, {-1, true}};
  for (const auto& [ms, weak] : cases) {
    SCOPED_TRACE(ms);
    broadcasts.clear();
    engine::Ping::Force(ms);
    WeakConnectionChecker* checker = Make();
    eng().RunFrames(2);
    // Comparing the whole list checks the number as well as the value: one ping gives exactly one
    // broadcast, also when the connection is good.
    EXPECT_EQ(broadcasts, std::vector<bool>{weak});
    // The checker is destroyed before the next case, so its pings cannot add to that case's
    // broadcasts.
    engine::Object::Destroy(checker->gameObject);
    eng().RunFrames(1);
  }
}

TEST_F(WeakConnectionTest, ItPingsEveryFiveSecondsUntilStopped) {
  engine::Ping::Force(20);
  WeakConnectionChecker* checker = Make();
  // The first ping goes out at once, so 10.2 s hold three of them, at about 0, 5 and 10 s.
  eng().RunSeconds(10.2f);
  EXPECT_EQ(broadcasts.size(), 3u);
  checker->StopCheckingConnection();
  EXPECT_FALSE(checker->pingCoroutine.has_value());
  eng().RunSeconds(10.0f);
  EXPECT_EQ(broadcasts.size(), 3u);
}

TEST_F(WeakConnectionTest, APingThatOutlivesTheTimeOutEndsTheWatchUntilItIsStopped) {
  engine::Ping::ForcePending();
  WeakConnectionChecker* checker = Make();
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(Logged("Ping timeout"));
  EXPECT_TRUE(broadcasts.empty());
  // The coroutine has ended, but the optional that holds it is still filled. Starting goes by the
  // optional and does nothing while it is set, so Stop, which empties it, must come before a new
  // Start.
  ASSERT_TRUE(checker->pingCoroutine.has_value());
  EXPECT_FALSE(checker->pingCoroutine->IsRunning());

  engine::Ping::Force(10);
  checker->StartCheckingConnection();
  eng().RunFrames(2);
  EXPECT_TRUE(broadcasts.empty()) << "the ended watch still counts as set";
  checker->StopCheckingConnection();
  checker->StartCheckingConnection();
  eng().RunFrames(2);
  EXPECT_EQ(broadcasts, std::vector<bool>{false});
}

// ---------------------------------------------------------------- the older dialog checker

class InternetCheckerTest : public testsupport::EngineTest {
 protected:
  InternetCheckerTest() {
    engine::Application::SetDebugBuild(true);
    engine::BuildBatch batch;
    auto* go = engine::GameObject::Create("Checker");
    checker = go->AddComponent<Utilities::InternetChecker>();
    checker->canvasGroup = engine::GameObject::Create("Dialog", go->transform)->AddComponent<engine::CanvasGroup>();
    checker->retryCanvasGroup = engine::GameObject::Create("Retry", go->transform)->AddComponent<engine::CanvasGroup>();
    button = engine::GameObject::Create("Button", go->transform)->transform;
  }
  // Tests may end with the network still forced off, and opening the dialog stops the game's time;
  // both are static and would carry over.
  ~InternetCheckerTest() override {
    Reachability::ClearForce();
    Time::SetTimeScale(1.0f);
  }
  // A panel is open or closed only when alpha, interactable and blocksRaycasts agree. One that is
  // invisible but still catches taps is neither, so both checks fail on it.
  static bool Open(const engine::CanvasGroup& g) { return g.alpha == 1.0f && g.interactable && g.blocksRaycasts; }
  static bool Closed(const engine::CanvasGroup& g) { return g.alpha == 0.0f && !g.interactable && !g.blocksRaycasts; }

  Utilities::InternetChecker* checker = nullptr;
  engine::Transform* button = nullptr;
};

TEST_F(InternetCheckerTest, WithoutNetworkTheDialogOpensAndPausesTheGameUntilTheNetworkIsBack) {
  EXPECT_TRUE(Closed(*checker->canvasGroup));
  EXPECT_TRUE(Closed(*checker->retryCanvasGroup));

  SetOnline(false);
  int ok = 0, failed = 0;
  checker->CheckConnection([&] { ++ok; }, [&] { ++failed; });
  // Checked right after the call with no frame run: the callback has to be made before
  // CheckConnection returns.
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(checker->hasNoInternetConnection);
  EXPECT_TRUE(Open(*checker->canvasGroup));
  EXPECT_TRUE(Open(*checker->retryCanvasGroup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Logged("Internet connection is lost -> shouldAnnounceConnectionIsBack = true"));

  SetOnline(true);
  checker->CheckConnection([&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1);
  checker->CheckInternetConnection();
  EXPECT_FALSE(checker->hasNoInternetConnection);
  EXPECT_FALSE(checker->shouldAnnounceConnectionIsBack);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(InternetCheckerTest, RetryPulsesTheButtonInRealTimeThenClosesBothPanels) {
  SetOnline(false);
  checker->PopupShow();
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
  checker->Press_Retry(button);
  // The pulse is sampled near its peak at 0.05 s and after its end at 0.15 s. The game is paused
  // throughout, so a tween on game time would leave the scale at 1.
  eng().RunSeconds(0.05f);
  EXPECT_GT(button->localScale().x, 1.05f);
  eng().RunSeconds(0.1f);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
  // The network is still forced off, so the panels close because of the press and not because a
  // check succeeded.
  EXPECT_TRUE(Closed(*checker->canvasGroup));
  EXPECT_TRUE(Closed(*checker->retryCanvasGroup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
