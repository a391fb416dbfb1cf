/*
 * Runs the game's API caller, data manager and view manager against a local server on a loopback
 * port, so a test sees both what the client did and what went over the wire. ServerTest builds the
 * whole arrangement in its constructor and puts the process-wide settings back in its destructor;
 * in between, requests move only while a test pumps frames. ScriptedPeer is the other end for
 * tests that need chosen answers: it records requests on its own threads and replies from a table.
 * The pipeline's views are replaced by ones that count their showings.
 */
#include "tests/support/server/ServerFixture.h"
#include "tests/support/server/ServerEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/signin/Identity.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/Singleton.h"
#include "frame/Views/ViewAssets.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "server/ConstAPI.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/FrameBudget.h"
#include "ui/Internet/ConnectionViews.h"

namespace servertest {

namespace {

// Set only while a ServerTest lives; a RecordingView initialized at another time counts nothing.
std::map<ViewId, int>* gShown = nullptr;

// Counts its showings; stands in for the views the pipeline opens.
class RecordingView : public Utilities::UI_Manager_System::BaseView {
 public:
  void Initialize(const ViewParams&) override {
    if (gShown) ++(*gShown)[Id()];
  }
};

// Only these ids enter the fixture's catalogue, so Shown() has counts for no others.
constexpr ViewId kRecordedViews[] = {ViewId::UnauthenticatedView, ViewId::NotificationView_NoInternet,
                                     ViewId::EnterEmailView};

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::map<ViewId, int> gShownStorage;

}  // namespace

// ---------------------------------------------------------------- Received

std::string Received::Header(const std::string& name) const {
  // Names are compared without regard to case and the first match wins. A missing header and an
  // empty one both give an empty string; HeaderCount tells them apart.
  for (const auto& [key, value] : headers) {
    if (Lower(key) == Lower(name)) return value;
  }
  return {};
}

int Received::HeaderCount(const std::string& name) const {
  int n = 0;
  for (const auto& [key, value] : headers) n += Lower(key) == Lower(name) ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- ScriptedPeer

ScriptedPeer::ScriptedPeer() {
  // One request per connection: a kept-alive connection would occupy a pool thread while idle, and
  // there are only two.
  server_.set_keep_alive_max_count(1);
  server_.new_task_queue = [] { return new httplib::ThreadPool(2); };
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    // Handlers run on the pool's threads while the test thread scripts answers and reads the
    // record, so both tables are touched under this mutex.
    std::lock_guard lock(mutex_);
    std::string target = req.path;
    if (!req.params.empty()) {
      // The path comes without its query, which is taken from the raw target. Form fields in a
      // body fill params as well, so there may be no '?' to find.
      const auto question = req.target.find('?');
      if (question != std::string::npos) target += req.target.substr(question);
    }
    received_.push_back({req.method, target, req.headers, req.body});
    // Scripts are keyed without the "/api/" prefix, the query or the method:
    // "/api/me/profile?all=0" is answered by the script for "me/profile".
    const std::string path = req.path.rfind("/api/", 0) == 0 ? req.path.substr(5) : req.path;
    auto it = answers_.find(path);
    if (it == answers_.end()) {
      // A path without a script succeeds with null data, so a test scripts only the answers it
      // cares about.
      res.status = 200;
      res.set_content(R"({"code":200,"message":"ok","data":null})", "application/json");
      return;
    }
    res.status = it->second.first;
    res.set_content(it->second.second, "application/json");
  };
  server_.Get(".*", handle);
  server_.Post(".*", handle);
  server_.Patch(".*", handle);
  server_.Delete(".*", handle);
  // Bound before the thread starts, so the port is known to baseUrl() from here on.
  port_ = server_.bind_to_any_port("127.0.0.1");
  // The constructor then waits until the server runs: a stop() that came earlier would not end the
  // listening, and the destructor's join would hang.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

ScriptedPeer::~ScriptedPeer() {
  server_.stop();
  thread_.join();
}

std::string ScriptedPeer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

void ScriptedPeer::Script(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  // A later script for the same path replaces the earlier one and holds for all requests that
  // follow.
  answers_[path] = {status, std::move(body)};
}

void ScriptedPeer::ScriptData(const std::string& path, const std::string& dataJson) {
  // The data is pasted in as raw JSON: [1,2] gives "data":[1,2], and a string must bring its own
  // quotes.
  Script(path, 200, R"({"code":200,"message":"ok","data":)" + dataJson + "}");
}

std::vector<Received> ScriptedPeer::received() const {
  // Returns a copy made under the lock, so the test can walk it while more requests arrive.
  std::lock_guard lock(mutex_);
  return received_;
}

// ---------------------------------------------------------------- ServerTest

const char* ToString(Unreachable how) { return how == Unreachable::NoNetwork ? "no network" : "the server away"; }

// With realNoInternetView the no-internet notification opens its real prefab, and Shown() stays 0
// for it.
ServerTest::ServerTest(bool realNoInternetView)
    : oldDataPath_(engine::Application::persistentDataPath()),
      oldDefaults_(engine::HttpClient::defaults()),
      oldDebug_(engine::Application::isDebugBuild()) {
  gShownStorage.clear();
  gShown = &gShownStorage;
  engine::Application::SetPersistentDataPath(folder_.path());
  EXPECT_TRUE(engine::PlayerPrefs::Open(folder_.File("prefs.sqlite")));
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

  server_.RecordRequests(true);  // wire tests read what the server received
  // Port 0 asks for a free one, and Start returns the port it got. The check is not fatal, as
  // gtest's fatal ones cannot be used in a constructor.
  EXPECT_GT(server_.Start(0, folder_.File("server")), 0) << server_.lastError();
  UseLocalServer();
  // The sign-in kit stand-ins prove themselves to this server's identity service.
  engine::signin::IdentityService::SetKey(server_.identityKey());

  Internet::RegisterConnectionViews();
  for (ViewId id : kRecordedViews) {
    // The name must match the one the catalogue gets below: an id with the value 7 is
    // "test.view.7" in both places.
    engine::Assets::RegisterPrefab("test.view." + std::to_string(static_cast<int>(id)),
                                   [](engine::GameObject& root) { root.AddComponent<RecordingView>(); });
  }

  // Lives to the end of the constructor, so the services wake together, with the catalogue, the
  // view parents and the API caller's data manager already set.
  engine::BuildBatch batch;
  testsupport::ServiceObject services;
  serviceObject_ = services.root;
  ddol_ = services.ddol;
  data_ = services.With<&DDOL::DataManager>();
  views_ = services.With<&DDOL::ViewManager>();
  auto* catalogue = serviceObject_->AddComponent<Utilities::UI_Manager_System::ViewAssets>();
  for (ViewId id : kRecordedViews) {
    const bool real = realNoInternetView && id == ViewId::NotificationView_NoInternet;
    catalogue->views.push_back({id, real ? std::string(Internet::kNoInternetViewPrefab)
                                         : "test.view." + std::to_string(static_cast<int>(id))});
  }
  views_->viewAssets = catalogue;
  // Views are made under the service object, so the manager finds them again after they hid.
  auto* alerts = engine::GameObject::Create("ImportantAlerts", serviceObject_->transform);
  auto* others = engine::GameObject::Create("Views", serviceObject_->transform);
  views_->parentViewImportantAlert = alerts->transform;
  views_->parentViewUnknown = others->transform;
  api_ = services.With<&DDOL::ApiCaller>();
  api_->dataManager = data_;
}

ServerTest::~ServerTest() {
  // Requests still in flight are dropped with the engine, before the server goes.
  engine_.reset();
  server_.Stop();
  engine::signin::IdentityService::SetKey({});
  // The temp folder is removed after this body, when the members go, so the server and the
  // preferences are closed first.
  engine::PlayerPrefs::Close();
  engine::HttpClient::defaults() = oldDefaults_;
  engine::Reachability::ClearForce();
  // The constructor forces no ping result, but a test may have.
  engine::Ping::ClearForce();
  engine::Application::SetPersistentDataPath(oldDataPath_);
  engine::Application::SetDebugBuild(oldDebug_);
  gShown = nullptr;
}

void ServerTest::LoseTheServer(Unreachable how) {
  if (how == Unreachable::NoNetwork) {
    engine::Reachability::Force(engine::NetworkReachability::NotReachable);
    return;
  }
  // Remembered for RegainTheServer, because the game's base URL keeps naming this port.
  awayPort_ = server_.port();
  server_.Stop();
}

// Takes the same kind of loss as the LoseTheServer call before it, which is what sets awayPort_.
void ServerTest::RegainTheServer(Unreachable how) {
  if (how == Unreachable::NoNetwork) {
    engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    return;
  }
  // The same port keeps the game's base URL valid, and the same folder brings back the records
  // from before the stop.
  ASSERT_EQ(server_.Start(awayPort_, server_.dataDir()), awayPort_) << server_.lastError();
}

bool ServerTest::PumpUntil(const std::function<bool()>& done, int maxIterations) {
  // Only frames not excused by the budget count towards maxIterations. The condition is tested
  // before the first frame, so one that already holds runs none, and once more at the end, so it
  // must bear repeated calls.
  for (testsupport::FrameBudget budget(maxIterations); budget.Left() && !done(); budget.AfterFrame()) {
    // Asked before the step, which may finish the request: the frame that takes in the answer is
    // still free.
    budget.BeforeFrame();
    engine::HttpClient::WaitForActivity(10);
    eng().Step(1 / 60.f);
  }
  return done();
}

std::vector<localserver::ReceivedRequest> ServerTest::SentBy(const std::function<void()>& call) {
  server_.ClearReceived();
  call();
  // Pumping until idle lets requests that follow from the first one be recorded too.
  EXPECT_TRUE(PumpUntilIdle());
  return server_.received();
}

std::string ServerTest::Field(const localserver::ReceivedRequest& r, const std::string& name) {
  for (const auto& [key, value] : r.fields) {
    if (key == name) return value;
  }
  // A marker instead of an empty string, so that a field sent empty is told from one not sent.
  return "<none>";
}

void ServerTest::ExpectWire(const std::vector<WireCase>& cases) {
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearReceived();
    c.call();
    ASSERT_TRUE(PumpUntilIdle());
    const auto sent = server_.received();
    // Fatal because the lines below index the list; a wrong count also ends the remaining cases.
    ASSERT_EQ(sent.size(), c.requests);
    EXPECT_EQ(sent[0].method, c.method);
    EXPECT_EQ(sent[0].path, c.path);
    EXPECT_EQ(sent[0].query, c.query);
    EXPECT_EQ(sent[0].fields, c.fields);
    // A case of two requests is a call followed by a profile read, and the second must be exactly
    // that.
    if (c.requests == 2) {
      EXPECT_EQ(sent[1].method, "GET");
      EXPECT_EQ(sent[1].path, "/api/me/profile");
      EXPECT_EQ(sent[1].query, "all=0");
    }
  }
}

ServerTest::CallOutcome ServerTest::Await(const std::function<void(APICaller::Action, APICaller::OnError)>& call) {
  CallOutcome out;
  call([&out] { out.succeeded = true; },
       [this, &out](int code, const std::string& message) {
         // The last value tells whether the error was in the log by the time the callback ran.
         // Logged() searches the whole test's lines, so an equal message from an earlier call
         // counts as well.
         out = {false, true, code, message, Logged("Error api returns: " + message)};
       });
  EXPECT_TRUE(PumpUntil([&] { return out.succeeded || out.failed; }));
  // Either callback ends the first wait; this one lets follow-up requests finish, so they do not
  // run into the next call.
  EXPECT_TRUE(PumpUntilIdle());
  return out;
}

bool ServerTest::ReadCurrencies() {
  bool done = false;
  api_->GetProfile_UpdateCurrency([&] { done = true; });
  return PumpUntil([&] { return done; });
}

std::int64_t ServerTest::ServerShells() {
  // Reading the profile overwrites the client's amounts, so both are saved and put back: with 120
  // shown locally and 100 on the server, this returns 100 and the client still shows 120.
  const std::int64_t local = data_->shell;
  const std::int64_t old = data_->oldShell;
  EXPECT_TRUE(ReadCurrencies());
  const std::int64_t server = data_->shell;
  data_->shell = local;
  data_->oldShell = old;
  return server;
}

bool ServerTest::InFlight(const std::string& fragment) const {
  return std::any_of(api_->connectionDatas.begin(), api_->connectionDatas.end(),
                     [&](const ConnectionData& d) { return d.url.find(fragment) != std::string::npos; });
}

int ServerTest::Shown(ViewId id) const {
  // Looked up with find, so asking about a view that never opened gives 0 and adds no entry.
  auto it = gShownStorage.find(id);
  return it == gShownStorage.end() ? 0 : it->second;
}

std::string ServerTest::SignInDirect(const std::string& email) {
  // A blocking client of its own, apart from the game's, so signing in needs no frames and leaves
  // the API caller's state alone.
  httplib::Client client("127.0.0.1", server_.port());
  client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
  auto sent = client.Post("/api/auth/send-email-otp", httplib::Params{{"email", email}});
  EXPECT_TRUE(sent && sent->status == 200);
  // The code is read from the outbox in the server's data folder, where a player would open the
  // mail.
  const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
  EXPECT_TRUE(code.has_value());
  auto verified = client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", email}, {"otp_token", *code}});
  EXPECT_TRUE(verified && verified->status == 200);
  if (!verified) return {};
  // Parsing without exceptions turns a malformed body into a value that is no object, and so into
  // an empty token.
  const auto answer = nlohmann::json::parse(verified->body, nullptr, false);
  return answer.is_object() ? answer["data"].value("accessToken", std::string()) : std::string();
}

std::string ServerTest::SignIn(const std::string& email) {
  // The token goes straight into the data manager, past the game's sign-in views.
  data_->bearerTokenSaved = SignInDirect(email);
  EXPECT_FALSE(data_->bearerTokenSaved.empty());
  return data_->bearerTokenSaved;
}

void ServerTest::OnServer(const std::function<void(localserver::Database&)>& change) {
  testsupport::WithServerRecords(server_, change);
}

void ServerTest::BuyTheTutorialsChilli() {
  OnServer([](localserver::Database& db) {
    // Every player on the server gets 30: one without the item gets a new row, one with 10 ends at
    // 40. SQLite needs the "WHERE true", or it would read ON CONFLICT as a join condition of the
    // SELECT.
    db.Prepare(
          "INSERT INTO player_items (player_id, item_id, quantity) SELECT id, ?1, 30 FROM players WHERE true "
          "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = quantity + 30")
        .Bind(kChilli)
        .Run();
  });
}

std::int64_t ServerTest::StartVisit(int customerId) {
  std::int64_t visit = 0;
  bool done = false;
  api_->StartSpecialVisit(
      customerId,
      [&](std::int64_t id) {
        visit = id;
        done = true;
      },
      [&](int, const std::string& message) {
        ADD_FAILURE() << "no visit of customer " << customerId << ": " << message;
        // A refusal also ends the wait, at once instead of when the frames run out; the visit then
        // stays 0.
        done = true;
      });
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  return visit;
}

// Also the way back to the local server after UsePeer, since the base URL is one setting for the
// whole process.
void ServerTest::UseLocalServer() { ConstAPI::SetBaseUrl(server_.baseUrl()); }

void ServerTest::UsePeer(ScriptedPeer& peer) { ConstAPI::SetBaseUrl(peer.baseUrl()); }

}  // namespace servertest
