#pragma once
// The whole game in a real window on a (virtual) display, against a local
// game server of its own: the content registered as the program does it and
// the first scene loaded. Skips without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Server.h"
#include "server/ConstAPI.h"
#include "tests/desktop/DesktopTestSupport.h"

namespace desktoptest {

class GameWindowTest : public testsupport::EngineTest {
 protected:
  explicit GameWindowTest(std::string title) : title_(std::move(title)) {}

  void SetUp() override {
    DESKTOP_REQUIRE_DISPLAY();
    engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_GT(server_.Start(0, std::filesystem::path(dataDir()) / "server"), 0) << server_.lastError();
    ConstAPI::SetBaseUrl(server_.baseUrl());
    std::string why;
    window_ = OpenTestWindow(title_.c_str(), why);
    ASSERT_TRUE(window_) << why;
    app::RegisterContent();
    engine::SceneManager::LoadScene(app::kFirstScene);
  }
  void TearDown() override {
    engine_.reset();
    window_.reset();
    server_.Stop();
    ConstAPI::SetBaseUrl("");
    engine::Reachability::ClearForce();
  }

  // Window frames until done() holds, waiting for the network in between.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine::HttpClient::WaitForActivity(2);
      if (!window_->Frame(eng(), 1.0f / 60)) return false;
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window_->Frame(eng(), 1.0f / 60);
  }

  static DDOL* ServiceObject() { return engine::Object::FindObjectOfType<DDOL>(); }
  static bool Active(ViewId id) {
    DDOL* ddol = ServiceObject();
    if (ddol == nullptr || !ddol->ViewManager) return false;
    auto* view = ddol->ViewManager->GetView(id);
    return view != nullptr && view->gameObject->activeInHierarchy();
  }

  localserver::Server server_;
  std::unique_ptr<engine::desktop::Window> window_;

 private:
  std::string title_;
};

}  // namespace desktoptest
