#include "tests/desktop/GameWindowFixture.h"

#include <httplib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Outbox.h"
#include "server/ConstAPI.h"

namespace desktoptest {

void GameWindowTest::SetUp() {
  DESKTOP_REQUIRE_DISPLAY();
  Singleton<>::Quitting = false;
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_GT(server_.Start(0, std::filesystem::path(dataDir()) / "server"), 0) << server_.lastError();
  ConstAPI::SetBaseUrl(server_.baseUrl());
  BeforeLaunch();

  std::string why;
  window_ = OpenTestWindow("kavra test", why);
  ASSERT_TRUE(window_) << why;
  app::RegisterContent();
  app::Launch();
}

void GameWindowTest::TearDown() {
  engine_.reset();
  window_.reset();
  server_.Stop();
  ConstAPI::SetBaseUrl("");
  engine::Reachability::ClearForce();
  Singleton<>::Quitting = false;
}

bool GameWindowTest::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    engine::HttpClient::WaitForActivity(2);
    if (!window_->Frame(eng(), 1.0f / 60)) return false;
  }
  return done();
}

void GameWindowTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine::HttpClient::WaitForActivity(1);
    window_->Frame(eng(), 1.0f / 60);
  }
}

std::string GameWindowTest::SignInDirect(const std::string& email) {
  httplib::Client client("127.0.0.1", server_.port());
  auto sent = client.Post("/api/auth/send-email-otp", httplib::Params{{"email", email}});
  EXPECT_TRUE(sent && sent->status == 200);
  const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
  auto verified =
      client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", email}, {"otp_token", code.value_or("")}});
  EXPECT_TRUE(verified && verified->status == 200);
  const auto answer = nlohmann::json::parse(verified ? verified->body : "", nullptr, false);
  return answer.is_object() ? answer["data"].value("accessToken", std::string()) : std::string();
}

DDOL* GameWindowTest::Ddol() { return engine::Object::FindObjectOfType<DDOL>(); }

Utilities::UI_Manager_System::BaseView* GameWindowTest::View(ViewId id) {
  DDOL* ddol = Ddol();
  return ddol != nullptr && ddol->ViewManager ? ddol->ViewManager->GetView(id) : nullptr;
}

bool GameWindowTest::Active(ViewId id) {
  auto* view = View(id);
  return view != nullptr && view->gameObject->activeInHierarchy();
}

}  // namespace desktoptest
