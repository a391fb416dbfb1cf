#include "tests/desktop/GameWindowFixture.h"

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/signin/Identity.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "server/ConstAPI.h"

namespace desktoptest {

void GameWindowTest::SetUp() {
  DESKTOP_REQUIRE_DISPLAY();
  Singleton<>::Quitting = false;
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_GT(server_.Start(0, std::filesystem::path(dataDir()) / "server"), 0) << server_.lastError();
  ConstAPI::SetBaseUrl(server_.baseUrl());
  // The social sign-in stand-ins speak to the server's identity service with its key, as the program's do.
  engine::signin::IdentityService::SetKey(server_.identityKey());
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
  engine::signin::IdentityService::SetKey({});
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

DDOL* GameWindowTest::Ddol() { return engine::Object::FindObjectOfType<DDOL>(); }

Utilities::UI_Manager_System::BaseView* GameWindowTest::View(ViewId id) {
  DDOL* ddol = Ddol();
  return ddol != nullptr && ddol->ViewManager ? ddol->ViewManager->GetView(id) : nullptr;
}

bool GameWindowTest::Active(ViewId id) {
  auto* view = View(id);
  return view != nullptr && view->gameObject->activeInHierarchy();
}

void GameWindowTest::ClickOn(engine::GameObject* part, int frames) {
  ASSERT_NE(part, nullptr);
  const auto* rect = dynamic_cast<const engine::RectTransform*>(part->transform);
  ASSERT_NE(rect, nullptr) << part->name;
  std::string why;
  ASSERT_TRUE(ClickAt(*window_, ScreenPointIn(rect, 0.5f, 0.5f), why)) << why;
  Frames(frames);
}

engine::desktop::Picture GameWindowTest::Shot(const std::string& name) {
  const std::string path = testing::TempDir() + "kavra-" + name + ".png";
  std::filesystem::remove(path);
  std::string why;
  EXPECT_TRUE(window_->PresentAndSave(path, why)) << why;
  return engine::desktop::Picture::LoadPng(path);
}

}  // namespace desktoptest
