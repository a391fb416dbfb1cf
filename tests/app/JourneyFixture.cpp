/*
 * Plays the game headless, frame by frame, against a server that lives as long as the test object.
 * The server and its address are set up before the game's content is launched, and a restart
 * replaces only the engine, so what an account has done is still there afterwards. Nothing
 * advances by itself: game time passes only when a helper steps the engine, so tests alternate
 * input with pumping until a view or scene appears. Input goes to real views, found through the
 * service object that the launcher creates.
 */
#include "tests/app/JourneyFixture.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/LevelUpNews.h"
#include "tests/support/FrameBudget.h"

#include <filesystem>

#include "app/Program.h"
#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "local_server/Outbox.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginSignUpView.h"
#include "signin/OTPView.h"

namespace journey {

// Uses EXPECT because a constructor cannot hold gtest's ASSERT macros, which return from the
// function; a server that fails to start is reported, but the test body still runs.
JourneyTest::JourneyTest() {
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  server_.RecordRequests(true);
  EXPECT_GT(server_.Start(0, serverDir()), 0) << server_.lastError();
  ConstAPI::SetBaseUrl(server_.baseUrl());
}

JourneyTest::~JourneyTest() {
  // The engine goes first, so no game code is left running when its server stops. The address and
  // the forced reachability outlive the object and must be undone for the next test.
  engine_.reset();
  server_.Stop();
  ConstAPI::SetBaseUrl("");
  engine::Reachability::ClearForce();
}

std::string JourneyTest::serverDir() const { return (std::filesystem::path(dataDir()) / "server").string(); }

void JourneyTest::Launch() {
  // guidance_ is read here, so a test has to set it before launching, for example in its
  // constructor.
  app::RegisterContent({}, guidance_);
  app::Launch();
  Frames(1);
}

void JourneyTest::Restart() {
  // The same device: its screen keeps its size.
  const int width = engine::Screen::width(), height = engine::Screen::height();
  // The old engine must be gone before the globals are reset, or its teardown could still use or
  // change them; the new one then starts from clean values.
  engine_.reset();
  engine::PlayerPrefs::Close();
  testsupport::ResetGameGlobals();  // as a new program finds them
  engine_.emplace();
  engine::Screen::SetSize(width, height);
  Launch();
}

bool JourneyTest::PumpUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is checked before each frame and once more at the end, so one met by the last
  // frame still counts. It may run again after turning true, so it should have no side effects.
  for (testsupport::FrameBudget budget(maxFrames); budget.Left() && !done(); budget.AfterFrame()) {
    budget.BeforeFrame();
    // Replies arrive in real time, while unpaced frames could use up the budget before a reply
    // comes.
    engine::HttpClient::WaitForActivity(5);
    eng().Step(1 / 60.f);
    if (afterFrame_) afterFrame_();
  }
  return done();
}

void JourneyTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    eng().Step(1 / 60.f);
    if (afterFrame_) afterFrame_();
  }
}

namespace {
// The service object once the launcher has made it; asking the singleton
// earlier would make an empty one.
DDOL* Services() { return engine::Object::FindObjectOfType<DDOL>(); }
}  // namespace

// Gives null while the services are not yet made or the view is absent or inactive, so it can be
// polled from the first frame.
BaseView* JourneyTest::ActiveView(ViewId id) {
  DDOL* ddol = Services();
  if (ddol == nullptr || !ddol->ViewManager) return nullptr;
  BaseView* view = ddol->ViewManager->GetView(id);
  return view != nullptr && view->gameObject->activeInHierarchy() ? view : nullptr;
}

std::string JourneyTest::ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name; }

// Unlike ActiveView, these three need the service object to exist already.
DataManager& JourneyTest::data() { return *Services()->DataManager; }
ViewManager& JourneyTest::views() { return *Services()->ViewManager; }
APICaller& JourneyTest::api() { return *Services()->ApiCaller; }

void JourneyTest::Tap(engine::GameObject* target) {
  ASSERT_NE(target, nullptr);
  // Waits at most 600 frames, ten seconds of game time; the result is ignored, so the tap follows
  // even if the news still covers the target.
  PumpUntil([target] { return !testsupport::LevelUpNewsCovers(target); }, 60 * 10);
  engine::InputDriver input(eng());
  input.Tap(target);
}
void JourneyTest::Tap(const engine::Ref<engine::Button>& button) {
  ASSERT_TRUE(button);
  Tap(button->gameObject);
}
void JourneyTest::Click(engine::GameObject* target) {
  ASSERT_NE(target, nullptr);
  PumpUntil([target] { return !testsupport::LevelUpNewsCovers(target); }, 60 * 10);
  engine::InputDriver input(eng());
  input.Press(target);
  input.Hold(0.1f);
  input.Release();
}

bool JourneyTest::ReachSignIn() {
  // The sign-in view can already be active while the splash is still up, so both are checked.
  return PumpUntil([&] { return IsActive(ViewId::LoginSignUpView) && !views().GetView(ViewId::Loading_Splash)->gameObject->activeInHierarchy(); });
}

bool JourneyTest::InRestaurantWithHud() {
  return ActiveSceneName() == "Restaurant" && IsActive(ViewId::ShipMenuView) && !IsActive(ViewId::EnterGameVideo);
}

// Returns once the code is entered, without waiting for the outcome, since a new player gets the
// story and others may go elsewhere; callers pump for what they expect.
void JourneyTest::SignInByEmail(const std::string& email) {
  auto* choice = dynamic_cast<LoginSignUpView*>(ActiveView(ViewId::LoginSignUpView));
  ASSERT_NE(choice, nullptr);
  Tap(choice->btnLoginBy_Email);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::EnterEmailView); }));
  eng().RunSeconds(0.5f);
  auto* entry = dynamic_cast<EnterEmailView*>(ActiveView(ViewId::EnterEmailView));
  ASSERT_NE(entry, nullptr);
  Tap(entry->_registerEmailInputField->gameObject);
  engine::InputDriver(eng()).TypeText(email);
  ASSERT_EQ(entry->_registerEmailInputField->text(), email);
  engine::GameObject* getCode = nullptr;
  for (auto* button : entry->gameObject->GetComponentsInChildren<engine::Button>(true)) {
    if (button->gameObject->name == "BtnGetOtp") getCode = button->gameObject;
  }
  // The outbox starts empty, so the code read below is the one this sign-in
  // asks for, not one an earlier sign-in of the same player left there.
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(serverDir()) / localserver::kOutboxFileName, ignored);
  // One click, straight from typing: it ends the editing and asks for the code.
  Click(getCode);
  EXPECT_FALSE(entry->_registerEmailInputField->isFocused());
  // The view and the code may arrive in either order, and the code is read right after.
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::OtpView) && localserver::LatestOutboxCode(serverDir(), email); }));
  eng().RunSeconds(0.6f);
  auto* otp = dynamic_cast<OTPView*>(ActiveView(ViewId::OtpView));
  ASSERT_NE(otp, nullptr);
  const std::string code = localserver::LatestOutboxCode(serverDir(), email).value_or("");
  ASSERT_EQ(code.size(), 4u);
  Tap(otp->_otpInputField->gameObject);
  eng().RunSeconds(0.3f);
  engine::InputDriver(eng()).TypeText(code);
  otp->OnInputFieldDeselected();
}

void JourneyTest::ReachRestaurant(const std::string& email) {
  Launch();
  ASSERT_TRUE(ReachSignIn());
  SignInByEmail(email);
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
}

std::vector<std::string> JourneyTest::ReceivedCalls() const {
  std::vector<std::string> out;
  for (const auto& r : server_.received()) {
    std::string path = r.path;
    // Drops the five characters of "/api/", so a PATCH to "/api/v2/shell/claim" is listed as
    // "PATCH v2/shell/claim".
    if (path.rfind("/api/", 0) == 0) path = path.substr(5);
    out.push_back(r.method + " " + path);
  }
  return out;
}

}  // namespace journey
