#include "tests/app/JourneyFixture.h"
#include "tests/support/GameGlobals.h"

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

namespace journey {

JourneyTest::JourneyTest() {
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  server_.RecordRequests(true);
  EXPECT_GT(server_.Start(0, serverDir()), 0) << server_.lastError();
  ConstAPI::SetBaseUrl(server_.baseUrl());
}

JourneyTest::~JourneyTest() {
  engine_.reset();
  server_.Stop();
  ConstAPI::SetBaseUrl("");
  engine::Reachability::ClearForce();
}

std::string JourneyTest::serverDir() const { return (std::filesystem::path(dataDir()) / "server").string(); }

void JourneyTest::Launch() {
  app::RegisterContent();
  app::Launch();
  Frames(1);
}

void JourneyTest::Restart() {
  engine_.reset();
  engine::PlayerPrefs::Close();
  testsupport::ResetGameGlobals();  // as a new program finds them
  engine_.emplace();
  Launch();
}

bool JourneyTest::PumpUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    engine::HttpClient::WaitForActivity(5);
    eng().Step(1 / 60.f);
  }
  return done();
}

void JourneyTest::Frames(int n) {
  for (int i = 0; i < n; ++i) eng().Step(1 / 60.f);
}

namespace {
// The service object once the launcher has made it; asking the singleton
// earlier would make an empty one.
DDOL* Services() { return engine::Object::FindObjectOfType<DDOL>(); }
}  // namespace

BaseView* JourneyTest::ActiveView(ViewId id) {
  DDOL* ddol = Services();
  if (ddol == nullptr || !ddol->ViewManager) return nullptr;
  BaseView* view = ddol->ViewManager->GetView(id);
  return view != nullptr && view->gameObject->activeInHierarchy() ? view : nullptr;
}

std::string JourneyTest::ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name; }

DataManager& JourneyTest::data() { return *Services()->DataManager; }
ViewManager& JourneyTest::views() { return *Services()->ViewManager; }
APICaller& JourneyTest::api() { return *Services()->ApiCaller; }

std::vector<std::string> JourneyTest::ReceivedCalls() const {
  std::vector<std::string> out;
  for (const auto& r : server_.received()) {
    std::string path = r.path;
    if (path.rfind("/api/", 0) == 0) path = path.substr(5);
    out.push_back(r.method + " " + path);
  }
  return out;
}

}  // namespace journey
