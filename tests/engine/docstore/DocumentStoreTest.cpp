#include "engine/docstore/DocumentStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "tests/support/EngineFixture.h"

namespace {

// A document feed on loopback: documents by path, readable with one token.
class Feed {
 public:
  Feed() {
    server_.set_keep_alive_max_count(1);  // no idle connection holds up the stop
    server_.Get(R"(/api/docs/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++reads_;
      lastAuth_ = req.get_header_value("Authorization");
      if (lastAuth_ != "Bearer good") {
        res.status = 403;
        res.set_content(R"({"code":403,"message":"no","data":null})", "application/json");
        return;
      }
      const std::string path = "/" + std::string(req.matches[1]);
      auto it = docs_.find(path);
      nlohmann::json data = {{"exists", it != docs_.end()},
                             {"fields", it != docs_.end() ? it->second : nlohmann::json::object()}};
      res.set_content(nlohmann::json{{"code", 200}, {"message", "Success"}, {"data", data}}.dump(), "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Feed() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/docs/"; }
  void Put(const std::string& path, nlohmann::json fields) {
    std::lock_guard lock(mutex_);
    docs_[path] = std::move(fields);
  }
  int reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::json> docs_;
  int reads_ = 0;
  std::string lastAuth_;
};

struct Stats {
  int current_level = 0;
  std::string name;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("current_level", &Stats::current_level), Field("name", &Stats::name)};
  }
};

class DocumentStoreTest : public testsupport::EngineTest {
 protected:
  bool PumpUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      engine::HttpClient::WaitForActivity(10);
      eng().Step(1 / 60.f);
    }
    return done();
  }
  // Game time passes in frames; requests in flight are waited for in between.
  void RunGameSeconds(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
      engine::HttpClient::WaitForActivity(5);
      eng().Step(0.1f);
    }
  }
  bool Idle() { return !engine::HttpClient::Exists() || engine::HttpClient::Current().activeCount() == 0; }

  Feed feed_;
  engine::DocumentStoreSettings Settings(std::string token = "good") {
    return {feed_.url(), std::move(token), 1.f};
  }
};

TEST_F(DocumentStoreTest, DependencyCheckWantsAWebFeed) {
  EXPECT_EQ(engine::DocumentStore::CheckDependencies(Settings()), engine::DependencyStatus::Available);
  EXPECT_EQ(engine::DocumentStore::CheckDependencies({"", "good", 1.f}), engine::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(engine::DocumentStore::CheckDependencies({"file:///tmp/", "good", 1.f}),
            engine::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(engine::DocumentStore::Document("kavra_staging", "data"), "/kavra_staging/data");
}

TEST_F(DocumentStoreTest, GetOnceReadsExistingMissingAndRefusedDocuments) {
  feed_.Put("/c/d", {{"current_level", 4}, {"name", "Ana"}, {"extra", true}});
  engine::DocumentStore store(Settings());
  std::optional<engine::DocumentSnapshot> found, missing;
  store.GetOnce("/c/d", [&](const engine::DocumentSnapshot& s) { found = s; });
  store.GetOnce("/c/none", [&](const engine::DocumentSnapshot& s) { missing = s; });
  ASSERT_TRUE(PumpUntil([&] { return found && missing; }));
  ASSERT_TRUE(found->ok()) << found->error;
  EXPECT_TRUE(found->exists);
  EXPECT_EQ(found->path, "/c/d");
  EXPECT_EQ(found->GetInt("current_level"), 4);
  EXPECT_EQ(found->GetInt("name"), std::nullopt);
  EXPECT_EQ(found->GetInt("absent"), std::nullopt);
  const Stats stats = found->ConvertTo<Stats>();
  EXPECT_EQ(stats.current_level, 4);
  EXPECT_EQ(stats.name, "Ana");
  EXPECT_TRUE(missing->ok());
  EXPECT_FALSE(missing->exists);

  engine::DocumentStore stranger(Settings("bad"));
  std::optional<engine::DocumentSnapshot> refused;
  stranger.GetOnce("/c/d", [&](const engine::DocumentSnapshot& s) { refused = s; });
  ASSERT_TRUE(PumpUntil([&] { return refused.has_value(); }));
  EXPECT_FALSE(refused->ok());
  EXPECT_EQ(refused->status, 403);
  EXPECT_FALSE(refused->exists);
}

TEST_F(DocumentStoreTest, ListenDeliversTheFirstSnapshotThenOnlyChanges) {
  feed_.Put("/c/d", {{"current_level", 1}});
  engine::DocumentStore store(Settings());
  std::vector<int> levels;
  auto reg = store.Listen("/c/d", [&](const engine::DocumentSnapshot& s) {
    levels.push_back(static_cast<int>(s.GetInt("current_level").value_or(-1)));
  });
  ASSERT_TRUE(PumpUntil([&] { return levels.size() == 1; }));
  RunGameSeconds(3.f);  // polls of an unchanged document deliver nothing
  EXPECT_EQ(levels, std::vector<int>{1});
  EXPECT_GE(feed_.reads(), 2);

  feed_.Put("/c/d", {{"current_level", 2}});
  ASSERT_TRUE(PumpUntil([&] { return levels.size() == 2; }, 200));
  EXPECT_EQ(levels, (std::vector<int>{1, 2}));

  EXPECT_TRUE(reg.isActive());
  store.Stop(reg);
  EXPECT_FALSE(reg.isActive());
  store.Stop(reg);  // twice is harmless
  feed_.Put("/c/d", {{"current_level", 3}});
  RunGameSeconds(3.f);
  EXPECT_EQ(levels, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Idle());
}

TEST_F(DocumentStoreTest, ListenPollsOnGameTimeAtTheSetInterval) {
  feed_.Put("/c/d", {{"current_level", 1}});
  engine::DocumentStore store({feed_.url(), "good", 10.f});
  int snapshots = 0;
  auto reg = store.Listen("/c/d", [&](const engine::DocumentSnapshot&) { ++snapshots; });
  ASSERT_TRUE(PumpUntil([&] { return snapshots == 1; }));
  const int afterFirst = feed_.reads();
  RunGameSeconds(5.f);
  EXPECT_EQ(feed_.reads(), afterFirst);  // the next poll is 10 s of game time away
  RunGameSeconds(6.f);
  ASSERT_TRUE(PumpUntil([&] { return feed_.reads() > afterFirst; }, 100));
}

TEST_F(DocumentStoreTest, ACallbackMayStopItsOwnListenAndTheStoreEndsItsListens) {
  feed_.Put("/c/d", {{"current_level", 1}});
  int calls = 0;
  {
    engine::DocumentStore store(Settings());
    engine::ListenerRegistration reg;
    reg = store.Listen("/c/d", [&](const engine::DocumentSnapshot&) {
      ++calls;
      store.Stop(reg);
    });
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    EXPECT_FALSE(reg.isActive());

    // A listen still polling when its store goes is stopped with it.
    store.Listen("/c/d", [&](const engine::DocumentSnapshot&) { ++calls; });
  }
  feed_.Put("/c/d", {{"current_level", 5}});
  RunGameSeconds(3.f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Idle());
}

TEST_F(DocumentStoreTest, AFailedPollIsSkippedAndTheListenGoesOn) {
  engine::DocumentStore store({"http://127.0.0.1:1/api/docs/", "good", 1.f});
  int calls = 0;
  auto reg = store.Listen("/c/d", [&](const engine::DocumentSnapshot&) { ++calls; });
  RunGameSeconds(2.5f);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(reg.isActive());
  EXPECT_TRUE(Logged("Document listen on /c/d", engine::LogType::Warning));
  store.Stop(reg);
}

}  // namespace
